// IScriptedSession: what the session's script roles (the script host and the handlers of a
// script's requests) use of the session: the core every role uses (ISessionCore), the sibling
// roles a request reaches (the keys, the log, printing, transfers, the window services), the
// connection operations a script's Session object drives (connect, reconnect with a new
// configuration, disconnect), a receive pass once a script lets held data go, and the session
// as the window's document and the other tabs' script hosts name it. TermSession implements
// it.
//
// Everything runs on the session's window thread.
#pragma once

#include "terminal/session/session_core.h"

class SessionLogging;
class SessionPrinting;
class SessionSend;
class SessionTransfers;
class SessionWindowServices;
class TermSession;
class YReportMessageParams;

class IScriptedSession : public ISessionCore {
public:
    // The session as a tab: what the window's document and the script hosts of other tabs
    // take to name it (compared, handed on, counted), never to reach its parts through.
    virtual TermSession& Tab() = 0;

    virtual SessionSend& Send() = 0;
    virtual SessionLogging& Log() = 0;
    virtual SessionPrinting& Printing() = 0;
    virtual SessionTransfers& Transfers() = 0;
    virtual SessionWindowServices& Window() = 0;

    // The connection operations of a script's Session object (see TermSession).
    virtual bool Connect() = 0;
    virtual void Disconnect() = 0;
    virtual bool ReconnectSession(YReportMessageParams& report, bool byName) = 0;
    virtual void ApplySessionConfig(SessionConfig* config, bool resetFlags) = 0;
    virtual bool WasDisconnectRequested() const = 0;
    virtual bool IsSftpTab() = 0;
    // One receive pass: what a script held back is shown.
    virtual void PumpReceivedData(bool drain) = 0;

protected:
    ~IScriptedSession() = default;
};
