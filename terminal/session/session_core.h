// ISessionCore: what the session's roles (printing, the log, the window services, file
// transfers, the monitor server, the reconnect countdown, the interpreter's emulation link) use
// of the session itself: its window's host, its screen, configuration, connection,
// interpreter and transformer, the connection state, the receive pause, the busy count,
// a reconnect and its reference count. TermSession implements it; a role reaches its
// sibling roles through the references it is given, never through the session.
//
// Every call comes on the session's window thread, except AddRef and Release.
#pragma once

#include "foundation/interfaces.h"
#include "terminal/session/connection/term_stream.h"
#include "terminal/session/transfer/file_transfer.h"

class IEncodingTransformer;
class ISessionHost;
class SessionConfig;
class TermEmulator;
class TermScreen;

// Its transformer and busy count are what a transfer asks of the session itself
// (ITransferSessionCore).
class ISessionCore : public ITransferSessionCore {
public:
    // The host of the window that shows the session now.
    virtual ISessionHost& GetHost() = 0;
    virtual TermScreen& GetScreen() = 0;
    virtual SessionConfig* GetSessionConfigObject() = 0;
    // The connection with a reference for the caller; null when not connected.
    virtual YUnknownPointer<TermStream> GetStream() = 0;
    // The interpreter; null before the first connect.
    virtual TermEmulator* GetEmulator() = 0;

    virtual bool IsConnected() = 0;
    // 1 without a connection, else the state last reported.
    virtual int GetConnectionState() = 0;
    virtual bool Reconnect() = 0;
    // Received data is held back (selection, flow control, a starting print job).
    virtual bool IsInputPaused() = 0;
    virtual void SetInputPaused(bool paused) = 0;

    virtual platform::ULONG AddRef() = 0;
    virtual platform::ULONG Release() = 0;

protected:
    ~ISessionCore() override = default;
};
