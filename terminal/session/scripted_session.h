// IScriptedSession: what the session's script roles (the script host and the handlers of a
// script's requests) use of the session: the core every role uses (ISessionCore), the sibling
// roles a request reaches (the keys, the log, printing, transfers, the window services), the
// connection operations a script's Session object drives (connect, reconnect with a new
// configuration, disconnect), a receive pass once a script lets held data go, and what a
// script asks the window about the session's own tab, which the session names to the window
// itself. TermSession implements it; only the script host, which hands the script between
// tabs, holds the session as a tab.
//
// Everything runs on the session's window thread.
#pragma once

#include <string>

#include "terminal/session/session_core.h"

class ISessionConfig;
class SessionLogging;
class SessionPrinting;
class SessionSend;
class SessionTransfers;
class SessionWindowServices;
class YReportMessageParams;

class IScriptedSession : public ISessionCore {
public:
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

    // The session's own tab in its window (without a window: nothing, false or empty): the
    // view's selection in it, whether it is the active tab, making it the active one, its
    // label, the session's changed settings applied to it and its window, and a tab the
    // script asks for from it (57 a clone, 58 an SFTP tab, 59 `config` in a new tab).
    virtual std::u16string GetTabSelectedText() = 0;
    virtual bool IsActiveTab() = 0;
    virtual void ActivateTab() = 0;
    virtual void SetTabText(const std::u16string& text) = 0;
    virtual void ApplySettingsToTab() = 0;
    virtual void RequestTab(int code, ISessionConfig* config) = 0;
    // The session as a script's Session object holds it (counted).
    virtual platform::IUnknown* GetSessionObject() = 0;

protected:
    ~IScriptedSession() = default;
};
