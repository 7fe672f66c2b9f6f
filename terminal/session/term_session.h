// TermSession: one terminal session of a window. It joins the session's configuration to
// a connection object (TermStream), the escape-sequence interpreter (TermEmulator) and its
// screen, and keeps the session's life cycle, its connection and its receive pump, which
// moves received bytes from the connection's buffer to a running transfer or the
// interpreter.
//
// Everything else is a role of its own, each an object the session holds and hands out:
// the send road (Send) with the key input the view types into (Keys), the key maps
// (Keymaps), what the interpreter asks that no other role owns (SessionEmulationLink, inside),
// printing (Printing), the window services (Window), the script host (Script), the log and
// the text capture (Log), file transfers (Transfers), the SSH monitor server (Monitor) and
// the reconnect countdown (Countdown).
// What the session asks of its window goes to its host (ISessionHost), which the window
// gives it (SetDocument).
//
// Faces: the connection calls the session back as ITermSession (its operations are the
// plug-in contract, reached through that interface; the few the window uses as well are
// public here); the send road reaches it as ISendSession, the script roles as IScriptedSession,
// the interpreter asks it whether input is paused (IReceivePause), and the other roles reach
// it as ISessionCore, each with the sibling roles it uses. Its own notification
// window (created on the constructing thread) runs its timers: the script wait (3), the reconnect
// countdown (4), the send-string pause (5) and the connect time-out (7), and receives the
// monitor server's notices (1025-1027).
//
// Threads: everything runs on the user-interface thread of the session's window, except
// what the connection may call from its own threads (the configuration getters, the
// receive room, the sends, Disconnect), which take the session's lock where they read the
// connection or configuration pointer. The lock guards those two pointers only; no call
// into the connection is made while it is held.
//
// The session is counted: the document holds it, and so may scripts; it is deleted by
// its last Release.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/counted_object.h"
#include "foundation/locks.h"
#include "foundation/notification_sink.h"
#include "foundation/report.h"
#include "linkdesk/config/session_config.h"
#include "terminal/emulation/screen/term_screen.h"
#include "terminal/emulation/term_emulator.h"
#include "terminal/scripting/script_session.h"
#include "terminal/session/connection/term_session_interface.h"
#include "terminal/session/connection/term_stream.h"
#include "terminal/session/host/session_host.h"
#include "terminal/session/reconnect_countdown.h"
#include "terminal/session/scripted_session.h"
#include "terminal/session/send/key_input_interface.h"
#include "terminal/session/send/send_session.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/session_core.h"
#include "terminal/session/session_emulation_link.h"
#include "terminal/session/session_keymaps.h"
#include "terminal/session/session_logging.h"
#include "terminal/session/session_monitor.h"
#include "terminal/session/session_printing.h"
#include "terminal/session/session_script_host.h"
#include "terminal/session/session_transfers.h"
#include "terminal/session/session_window_services.h"
#include "terminal/session/zmodem_start_detector.h"

class TermSession : public YUnknown<ITermSession>,
                    public IScriptSession,
                    private ISendSession,
                    private IScriptedSession,
                    private IReceivePause {
public:
    // The timers of the session's notification window.
    static constexpr platform::UINT_PTR kScriptWaitTimerId = 3;
    static constexpr platform::UINT_PTR kReconnectTimerId = 4;
    static constexpr platform::UINT_PTR kConnectTimerId = 7;
    // The frame message that shows or hides the hold indicator.
    static constexpr platform::UINT kHoldIndicatorMessage = 867;
    // Reports of the session.
    static constexpr platform::DWORD kSessionNotFoundReport = 0xE1000045;
    // A connection that did not come up within "Connect Timeout" seconds.
    static constexpr platform::DWORD kConnectTimedOutReport = 0xE1040004;
    // The banner a traced connection starts with.
    static constexpr const char16_t* kTraceBanner = u"Ondrel - Version %1\r\n";

    // Takes a reference on the configuration; loads the termcap file of the program's
    // folder, the key map, the screen of rows x columns and the transformer, and makes
    // the notification window on the calling thread. Without a host (null) the session
    // has a host of its own that shows nothing.
    TermSession(ISessionHost* host, SessionConfig* config, int rows, int columns);
    TermSession(const TermSession&) = delete;
    TermSession& operator=(const TermSession&) = delete;

    // --- Counting, and IScriptSession, the face a script's objects reach (any thread) -------
    platform::ULONG AddRef() override { return YUnknown::AddRef(); }
    platform::ULONG Release() override { return YUnknown::Release(); }
    void GetScriptSessionConfig(ISessionConfig** config) override { GetSessionConfig(config); }

    // --- The window (term_session.cpp) ---------------------------------------------------

    // The session now belongs to this window's host (null: none); the interpreter follows.
    void SetDocument(ISessionHost* host);
    // Hands the session's notification windows (its own, its script's, its running
    // transfer's and its connection's) to another window's thread, which takes the session over:
    // timers keep running, and notices that wait or come meanwhile are delivered there. Called by
    // the thread that holds them (the window the session leaves, between its messages), or while
    // that thread serves none of them; nobody waits. False when the thread has no queue or has
    // ended.
    bool MoveToThread(platform::DWORD threadId);
    ISessionHost& GetHost() override { return *host_; }

    // --- Connecting (term_session_connection.cpp) -------------------------------------------

    // Makes the connection of the configuration's terminal protocol (the first protocol
    // row whose name equals it without regard to case) and starts it, bounded by the global
    // "Connect Timeout"; false (no connection) when no row or factory makes one.
    bool Connect() override;
    // A second channel of another session's connection for this session.
    bool CloneConnection(TermStream& other, bool sftpTab);
    // Applies a (new) configuration; closes the session down (keeping the log). With
    // unlock (and no reconnect countdown) the user's lock is cleared.
    void ApplySessionConfig(SessionConfig* config, bool resetFlags, bool unlock);
    // The same, unlocking when the session holds no running script: what the window, a
    // reconnect and a script's Connect apply with.
    void ApplySessionConfig(SessionConfig* config, bool resetFlags) override;
    // Releases the connection (disconnecting it when it is still held), the paste, the
    // transfer, the monitor server and, unless keepLog, the log.
    void CloseDown(bool keepLog);
    // The screen's size changed; with tellConnection the connection hears it first.
    void Resize(int rows, int columns, int scrollback, bool tellConnection);
    // The transformer of that name ("Output Transformer Name"); a connected session hands
    // it to its connection.
    void SetTransformerByName(const YUnicodeString& name);
    // Whether a tab can be opened on a second channel of the connection (with sftpOnly,
    // only for an "SSH2" session).
    bool CanOpenSftpTab(bool sftpOnly);
    bool IsSecureConnection();
    // The connection with a reference for the caller, taken under the session's lock;
    // null when not connected.
    YUnknownPointer<TermStream> GetStream() override;
    // The session's encoding transformer (it always has one).
    IEncodingTransformer& GetTransformer() override { return *transformer_; }
    // 1 without a connection, else the state last reported.
    int GetConnectionState() override;
    bool IsConnected() override;
    void Disconnect() override;
    bool IsSftpTab() override { return sftpTab_; }
    bool HasConnectedOnce() const { return connectedOnce_; }
    // Whether received bytes have gone through the emulator onto the screen.
    bool HasShownOutput() const { return outputShown_; }
    bool WasDisconnectRequested() const override { return disconnectRequested_; }

    // --- Reconnecting and the idle checks (term_session_reconnect.cpp) ----------------------

    bool ReconnectSession(YReportMessageParams& report, bool byName) override;
    bool Reconnect() override;
    bool CanDisconnect();
    bool CanReconnect();
    // Once a second (the document's timer): the idle string, the protocol no-op and the
    // print tick.
    void OnIdleCheck();

    // --- Receive pump (term_session_pump.cpp) -----------------------------------------------

    // The document's idle visit: advances a paste, runs a pass when new bytes arrived.
    bool DoIdleWork();
    // One pass; drain is true when a disconnect or close-down empties what is left.
    void PumpReceivedData(bool drain) override;
    // Holds received data while the mouse selects (and while a print job starts).
    void SetInputPaused(bool paused) override;
    // Bytes taken as if the connection had received them; nothing without a connection.
    void InjectReceivedData(std::string_view bytes);
    // The echo of typed bytes is awaited from their send until the connection hands over
    // bytes again, for kEchoWaitMilliseconds at most: the milliseconds of that wait still
    // left (0: no echo is awaited). The window brings its bars up to date once the echo is
    // shown, not between the key and its echo.
    static constexpr platform::DWORD kEchoWaitMilliseconds = 50;
    platform::DWORD EchoWaitLeft();
    // Whether bytes came while the echo was awaited that no pass has taken yet: the window
    // runs their pass at once rather than after the messages queued behind their delivery.
    bool HasUntakenEcho();
    // HasUntakenEcho, answered true once per typed send: the pass about to run takes the
    // first bytes that came after the key, which the window shows at once, however soon
    // after its last frame (keys typed faster than frames are not paced as a stream is).
    bool TakeTypedEcho();

    // --- The roles --------------------------------------------------------------------------

    TermScreen& GetScreen() override { return *screen_; }
    // The interpreter (replaced at every connect, clone and configuration change).
    TermEmulator* GetEmulator() override { return emulator_.get(); }
    SessionConfig* GetSessionConfigObject() override;
    // The interpreter's keypad (application), line-wrap, cursor-key (application) and
    // new-line modes, all off without an interpreter; setting changes only the modes that
    // differ (and nothing without an interpreter).
    struct TerminalModes {
        bool keypad = false;
        bool lineWrap = false;
        bool cursorKeys = false;
        bool newLine = false;
    };
    TerminalModes GetTerminalModes();
    void SetTerminalModes(const TerminalModes& modes);
    // The options the interpreter runs with, as the configuration gives them.
    const EmulationOptions& GetEmulationOptions() const { return emulationLink_.GetOptions(); }
    SessionKeymaps& Keymaps() { return keymaps_; }
    SessionSend& Send() override { return *send_; }
    // The key input, which the window's view hands the active tab's keys to.
    IKeyInput& Keys() { return send_->Keys(); }
    SessionPrinting& Printing() override { return printing_; }
    SessionWindowServices& Window() override { return window_; }
    SessionScriptHost& Script() { return script_; }
    // The face the script roles answer a script's requests with.
    IScriptedSession& Scripted() { return *this; }
    SessionLogging& Log() override { return log_; }
    SessionTransfers& Transfers() override { return transfers_; }
    SessionMonitor& Monitor() { return monitor_; }
    // The user suspended the output (Ctrl+S) until Ctrl+Q.
    bool IsOutputSuspended() const { return flowHold_; }
    ReconnectCountdown& Countdown() { return countdown_; }

protected:
    ~TermSession() override;

private:
    class NotificationWindow : public YNotificationSink {
    public:
        explicit NotificationWindow(TermSession& session) : session_(session) {}
        ~NotificationWindow() override { Destroy(); }
        platform::LRESULT OnNotify(platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam) override;
        platform::LRESULT OnTimer(platform::UINT_PTR id) override;

    private:
        TermSession& session_;
    };

    // --- ITermSession: the connection's face (term_session.cpp, term_session_connection.cpp,
    //     term_session_send_face.cpp); QueryInterface answers the script objects' face ---
    platform::HRESULT QueryInterface(platform::REFIID riid, void** object) override;
    void GetSessionConfig(ISessionConfig** config) override;
    bool GetConnectConfig(ConnectConfig** config) override;
    YString& GetTerminalType(YString& type) override;
    int GetRows() override { return screen_->GetRows(); }
    int GetColumns() override { return screen_->GetColumns(); }
    void SetWindowIcon(int index) override { host_->SetFrameIcon(index); }
    void FlushOutput() override;
    bool IsHoldScreen() override { return holdScreen_; }
    void SetLocalFlowControl(bool on) override;
    bool IsInputPaused() override { return flowHold_ || selectionPause_; }
    void BeginBusy() override { ++busyCount_; }
    void EndBusy() override { --busyCount_; }
    bool OnReadyToSend() override;
    void OnConnectionStateChanged(int state, const YUnicodeString& text,
                                  IReportMessageParams* report) override;
    void OpenChannelTab(int a, int b) override { host_->OpenChannelTab(a, b); }
    void OnConnectionClosed(IReportMessageParams* report, int reason) override;
    ISessionConfig* GetConfig() override;
    int SendBytes(const char* bytes, int count) override;
    int SendText(const char16_t* text, int count) override;
    int SendBytesDirect(const char* bytes, int count) override;
    int GetReceiveRoom() override;
    void SetHoldScreen(bool hold) override;
    bool IsLocalFlowControl() override { return localFlowControl_; }
    void SetFlowHold(bool hold) override;

    // --- ISendSession: the send road's face (term_session_send_face.cpp) ---
    YUnknownPointer<TermStream> TakeConnection() override { return GetStream(); }
    SendSettings GetSendSettings() override;
    IKeymap& GetKeymap() override { return keymaps_; }
    bool IsLocked() override { return window_.IsLocked(); }
    void ClearIdleCounters() override;
    void RecordSentText(std::u16string_view text) override;
    std::u16string GetSessionUserName() override;
    int GetBusyCount() override { return busyCount_; }
    bool CanReconnectOnEnter() override;
    void ToggleMonitorServer() override { monitor_.Toggle(); }
    bool CancelTransfer() override { return transfers_.Cancel(); }
    void NotifyScriptKeyPressed() override { script_.OnKeyPressed(); }
    void NoteTypedSend() override;
    std::string GetKeySequence(int code) override;
    bool IsNewlineMode() override;
    void Sleep(platform::DWORD milliseconds) override;
    bool WaitForSession(int& outcome) override;
    bool SetSendPauseTimer(platform::UINT milliseconds) override;
    void KillSendPauseTimer() override;

    // The face the session's roles are made with.
    ISessionCore& Core() { return *this; }

    // --- IScriptedSession: the session's own tab (term_session_script_tab.cpp) ---
    std::u16string GetTabSelectedText() override;
    bool IsActiveTab() override;
    void ActivateTab() override;
    void SetTabText(const std::u16string& text) override;
    void ApplySettingsToTab() override;
    void RequestTab(int code, ISessionConfig* config) override;
    platform::IUnknown* GetSessionObject() override;

    // term_session_connection.cpp
    bool CreateConnection(const YUnicodeString& protocolName);
    // The connection's protocol asks for its logon prompts in the terminal: logon actions
    // start while it is still being set up.
    bool AsksForLogonInWindow();
    void MakeEmulator();
    void ReleaseConnection(bool disconnect);
    void ResetTransformerState();
    void ApplyWordDelimiters();
    void StartConnectTimer();
    void StopConnectTimer();
    void OnConnectTimeout();
    // term_session_pump.cpp
    void RunEmulator(TermStream& stream);
    // The receive buffer as a pass found it: its unread bytes and the notices it had posted.
    struct PassStart {
        int unread = 0;
        int notices = 0;
    };
    // Posts the consumption notice when a pass brought the unread bytes down to where the
    // connection has room again and the buffer posted none meanwhile.
    void WakeReaderWhenRoomReopened(const TermStreamBuffer& buffer, PassStart start);
    void PostConsumedNotice();

    ISessionHost* host_;
    NullSessionHost noHost_;
    // The interpreter's document and application: the current host.
    EmulationHost emulationHost_{host_, host_};
    YCriticalSection lock_;
    YUnknownPointer<SessionConfig> config_;
    YUnknownPointer<TermStream> connection_;
    std::unique_ptr<TermScreen> screen_;
    std::unique_ptr<IEncodingTransformer> transformer_;
    NotificationWindow notifications_{*this};
    // The roles the keys reach, made before the send road that is given them.
    SessionPrinting printing_;
    ReconnectCountdown countdown_;
    // Made before the other roles, since they write through its send path; reset in the
    // destructor's body: its paste and pause call back into the session.
    std::unique_ptr<SessionSend> send_;
    SessionKeymaps keymaps_;
    SessionWindowServices window_;
    SessionLogging log_;
    SessionScriptHost script_;
    SessionTransfers transfers_;
    SessionMonitor monitor_;
    SessionEmulationLink emulationLink_;
    std::unique_ptr<TermEmulator> emulator_;
    // Also counts the unread bytes at the front of the buffer that an earlier pass already
    // handed to the raw log, the recorder and the capture (the interpreter left them unread).
    ZmodemStartDetector zmodem_;
    std::atomic<int> busyCount_{0};
    int lastAppendCount_ = -1;
    bool outputShown_ = false;
    // A typed send whose echo is awaited: when it went, and the buffer's append count then.
    bool echoAwaited_ = false;
    bool typedEchoTaken_ = false;
    platform::DWORD typedSentAt_ = 0;
    int appendCountAtTypedSend_ = 0;
    int state_ = kTermStateNotConnected;
    int idleSeconds_ = 0;
    int noOpSeconds_ = 0;
    bool localFlowControl_ = false;
    bool holdScreen_ = false;
    bool flowHold_ = false;
    bool selectionPause_ = false;
    bool disconnectRequested_ = false;
    bool sftpTab_ = false;
    bool connectedOnce_ = false;
    // A connect waits for the connection's first state, bounded by "Connect Timeout".
    bool awaitingConnection_ = false;
    // The connection did not come up in time and was ended: its close is reported as the
    // time-out.
    bool connectTimedOut_ = false;
};
