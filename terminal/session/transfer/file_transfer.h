// FileTransfer and IFileTransferSink: what a session and its running X/Y/Zmodem transfer
// say to each other.
//
// A session runs at most one transfer. Starting one always goes in this order: the
// progress display is made, then the engine with the session's sink and its options; the
// session makes it its transfer (TermSession::StartTransfer), which calls Begin and hands
// it what has been received so far; a transfer that is finished then is deleted again.
// While it runs, every pass of the session's receive pump hands it the received bytes
// instead of the interpreter, the connection's readiness reaches it first, and the
// user's Ctrl+C cancels it. The session deletes it after the first call that left it
// finished.
//
// Everything runs on the user-interface thread of the session's window, and moves with the
// session when it goes to another window (MoveToThread).
#pragma once

#include <cstddef>

#include "platform/types.h"
#include "terminal/emulation/encoding_transformer.h"
#include "terminal/emulation/receive_source.h"

class FileTransfer {
public:
    virtual ~FileTransfer() = default;

    // True once the engine reached its done or aborted state.
    virtual bool IsFinished() = 0;
    // The user (or a failed write) ends the transfer; the engine tells the remote.
    virtual void Cancel() = 0;
    // The engine reads and consumes what it needs of the received bytes, and answers.
    virtual void OnDataReceived(IReceiveSource& received) = 0;
    // The connection can take more output: the engine sends what waited.
    virtual void OnReadyToSend() = 0;
    // The transfer starts: the engine tells its progress display and sends its first
    // output (a sender its header, a receiver its first request).
    virtual void Begin() = 0;
    // The session moves to the thread of another window: the engine's timers and own
    // messages go there with it (what waits for them too). Called by the thread the
    // engine runs on, between its messages; false when the thread is gone. An engine
    // without a window of its own has nothing to move.
    virtual bool MoveToThread(platform::DWORD /*threadId*/) { return true; }
};

// What an engine uses of its session's connection (TermSession's transfer role implements
// it).
class IFileTransferSink {
public:
    virtual ~IFileTransferSink() = default;

    // True when the connection can take output now.
    virtual bool CanTransferSend() = 0;
    // Writes bytes to the connection as they are: the number it took (all of them without
    // a connection). The engine keeps the rest and sends it when the connection is ready.
    virtual int TransferWrite(const char* bytes, int count) = 0;
    // Tells the connection that a transfer runs (true) or not.
    virtual void SetTransferMode(bool on) = 0;
};

// What an engine and its progress display use of the session itself (TermSession plays it):
// its encoding transformer, for file names (TransformTextToBytes and back), and its busy
// count, which holds typed keys back while the progress shows.
class ITransferSessionCore {
public:
    virtual ~ITransferSessionCore() = default;

    virtual IEncodingTransformer& GetTransformer() = 0;
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
};

// Hears that an engine reached its done or aborted state: a script that started the
// transfer then has its answer (the session's script host plays it).
class ITransferEndListener {
public:
    virtual ~ITransferEndListener() = default;

    virtual void OnTransferEnded() = 0;
};
