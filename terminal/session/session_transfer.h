// ISessionTransfer: what the receive pump needs of a running file transfer. A transfer
// reads the session's receive buffer itself; while it runs, received bytes go to it and
// not to the interpreter.
#pragma once

#include <functional>
#include <memory>

class TermSession;

class ISessionTransfer {
public:
    virtual ~ISessionTransfer() = default;

    // Starts the transfer (the first step follows at once).
    virtual void Start() = 0;
    // Takes what it can of the received bytes and sends what it must.
    virtual void Step() = 0;
    virtual bool IsFinished() = 0;
    // The connection can take more output.
    virtual void OnReadyToSend() = 0;
    // The user cancelled the transfer.
    virtual void Cancel() = 0;
};

// Makes the receiving side of a transfer for a session (the Zmodem receive that a
// sender's start pattern starts).
using SessionTransferFactory = std::function<std::unique_ptr<ISessionTransfer>(TermSession&)>;
