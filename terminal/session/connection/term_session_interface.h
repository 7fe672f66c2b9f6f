// ITermSession: the session interface that a connection object calls back.
//
// A protocol plug-in's connection (term_stream.h) is made for one session and talks to it
// only through these operations: it reads the session's settings, reports the states of
// the connection and its end, asks how many received bytes it may append, and hands the
// session output to send. The session (TermSession) implements it; tests use a recording
// stand-in.
//
// Threads: a connection may call the getters, GetReceiveRoom, the send operations,
// OnReadyToSend and Disconnect from any thread of its own; they take the session's lock
// where they need it, and the session never holds that lock while it calls into the
// connection, so callbacks cannot deadlock. OnConnectionStateChanged and
// OnConnectionClosed change what the session holds and must be called on the session's
// user-interface thread: a connection whose events happen on its own threads posts them to
// its notification sink (which belongs to that thread) and reports them from there.
#pragma once

#include "foundation/strings.h"
#include "platform/types.h"
#include "platform/unknown.h"

class ConnectConfig;
class IReportMessageParams;
class ISessionConfig;

// The states a connection reports through ITermSession::OnConnectionStateChanged. A
// connection reports kTermStateSettingUp while the link exists but is still being set up
// (authenticating, negotiating), kTermStateConnected once it is fully usable, and
// kTermStateNotConnected when it has ended or never came up. There is no other
// "connecting" state: any state other than 2 and 4 makes the session release the
// connection.
inline constexpr int kTermStateNotConnected = 1;
inline constexpr int kTermStateConnected = 2;
inline constexpr int kTermStateSettingUp = 4;

// Why a connection closed (ITermSession::OnConnectionClosed): the session asked for it.
inline constexpr int kTermCloseRequested = 1;

// Counted like every interface that crosses the plug-in boundary: AddRef and Release,
// QueryInterface offers nothing.
class ITermSession : public platform::IUnknown {
public:
    // Hands out the session's configuration with a reference added (null when it has none).
    virtual void GetSessionConfig(ISessionConfig** config) = 0;
    // False when the session has no configuration or no valid terminal connect
    // configuration; else hands that out with a reference added and answers true.
    virtual bool GetConnectConfig(ConnectConfig** config) = 0;
    // The terminal type to announce to the host, lower-cased in the ANSI code page: the
    // "Terminal Type" option when "Use Terminal Type" is on and it is not empty, else the
    // emulation's name. Returns `type`.
    virtual YString& GetTerminalType(YString& type) = 0;
    // The screen's size.
    virtual int GetRows() = 0;
    virtual int GetColumns() = 0;
    // Asks the window to show the given icon for the connection.
    virtual void SetWindowIcon(int index) = 0;
    // True for a tab opened as a file-transfer channel of another session's connection.
    virtual bool IsSftpTab() = 0;
    // Unless the session is locked: flushes the connection's pending output and releases
    // the session's Ctrl+S hold.
    virtual void FlushOutput() = 0;
    // Output is held by the hold-screen key.
    virtual bool IsHoldScreen() = 0;
    // Ctrl+S and Ctrl+Q hold and release output locally; turning it off releases the hold.
    virtual void SetLocalFlowControl(bool on) = 0;
    // Output is held (Ctrl+S hold or a mouse selection).
    virtual bool IsInputPaused() = 0;
    // While busy (counted; any thread), typed keys are held back.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    // Ends the connection as the user would: the session drops it and then calls
    // TermStream::Disconnect outside its lock; the state change follows.
    virtual void Disconnect() = 0;
    // The connection can take more output: the session passes the news to a running
    // transfer or a waiting script, else flushes its queued output. False when there was
    // nothing to do.
    virtual bool OnReadyToSend() = 0;
    // The connection's state (kTermState*) with a text for the user and a report (null or
    // code 0 for none); the session keeps a copy of what it needs. User-interface thread.
    virtual void OnConnectionStateChanged(int state, const YUnicodeString& text,
                                          IReportMessageParams* report) = 0;
    // Asks the window to open a new tab on a second channel of this connection.
    virtual void OpenChannelTab(int a, int b) = 0;
    // The connection has closed, with a report (null for none) and a reason
    // (kTermCloseRequested when the session asked for it). The session closes down and
    // then reports state kTermStateNotConnected itself. User-interface thread.
    virtual void OnConnectionClosed(IReportMessageParams* report, int reason) = 0;
    // The configuration without a reference added (valid while the session holds it).
    virtual ISessionConfig* GetConfig() = 0;
    // The session holds a connection object.
    virtual bool IsConnected() = 0;
    // Sends bytes (in the display code page) through the session's transformer and send
    // queue; the answer is how many bytes the session took on (0 when it cannot queue
    // them now).
    virtual int SendBytes(const char* bytes, int count) = 0;
    // Sends text; the answer is `count` once the session took it on.
    virtual int SendText(const char16_t* text, int count) = 0;
    // Writes bytes straight to the connection (TermStream::WriteDirect), unconverted and
    // unqueued; the answer is what the connection accepted.
    virtual int SendBytesDirect(const char* bytes, int count) = 0;
    // How many bytes the connection may append to the receive buffer now; 0 means wait
    // for the consumption notice (kTermStreamConsumedNotice). Any thread.
    virtual int GetReceiveRoom() = 0;
    // Holds or releases output (hold-screen key); a release while connected posts the
    // consumption notice to the connection.
    virtual void SetHoldScreen(bool hold) = 0;
    virtual bool IsLocalFlowControl() = 0;
    // Holds or releases output (Ctrl+S, Ctrl+Q); a release while connected posts the
    // consumption notice to the connection.
    virtual void SetFlowHold(bool hold) = 0;

protected:
    // Sessions end through their last Release.
    ~ITermSession() = default;
};
