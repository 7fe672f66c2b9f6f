// TermSession: one terminal session of a window. It joins the session's configuration to
// a connection object (TermStream), the escape-sequence interpreter (TermEmulator) and its
// screen, the key maps, the encoding transformer and the send road, and runs the receive
// pump that moves received bytes from the connection's buffer to the interpreter.
//
// Faces: the connection calls it back as ITermSession; the interpreter uses it as
// ITermSessionServices; the view and the key handling consult it as IKeymap (the
// session's own key map first, then the emulation's); the send road (SessionSend) reaches
// it as ISendSession, the printer streams as IPrintSession, its pending script command
// as IScriptCommandHost. Its own notification window (created on the constructing thread)
// runs the reconnect countdown (timer 4), the send-string pause and the monitor-server
// notices (messages 1025-1027).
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
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/counted_object.h"
#include "foundation/locks.h"
#include "foundation/notification_sink.h"
#include "foundation/report.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/keymap/keymap.h"
#include "terminal/emulation/emulation_services.h"
#include "terminal/emulation/host_receive_file.h"
#include "terminal/emulation/screen/term_screen.h"
#include "terminal/emulation/term_emulator.h"
#include "terminal/emulation/termcap.h"
#include "terminal/scripting/script_command.h"
#include "terminal/session/connection/term_session_interface.h"
#include "terminal/session/connection/term_stream.h"
#include "terminal/session/log/session_log.h"
#include "terminal/session/log/session_log_control.h"
#include "terminal/session/printing/print_session.h"
#include "terminal/session/send/send_session.h"
#include "terminal/session/session_host.h"
#include "terminal/session/session_transfer.h"
#include "terminal/session/window/chat_history.h"
#include "terminal/session/window/connected_time.h"
#include "terminal/session/window/cursor_look.h"
#include "terminal/session/window/script_recording.h"
#include "terminal/session/window/session_lock.h"
#include "terminal/session/window/session_palette.h"
#include "terminal/session/window/session_title.h"
#include "terminal/session/window/word_classes.h"
#include "terminal/session/zmodem_start_detector.h"

class SessionSend;

class TermSession : public YUnknown<ITermSession>,
                    public ITermSessionServices,
                    public IKeymap,
                    public ISendSession,
                    public IPrintSession,
                    public IScriptCommandHost {
public:
    // The timer of the reconnect countdown and the messages of the monitor server.
    static constexpr platform::UINT_PTR kReconnectTimerId = 4;
    static constexpr platform::UINT_PTR kScriptWaitTimerId = 3;
    static constexpr platform::UINT kMonitorReadyMessage = 1025;
    static constexpr platform::UINT kMonitorClientMessage = 1026;
    static constexpr platform::UINT kMonitorStoppedMessage = 1027;
    // The frame message that shows or hides the hold indicator.
    static constexpr platform::UINT kHoldIndicatorMessage = 867;
    // Reports of the session.
    static constexpr platform::DWORD kSessionClosedReport = 0xE1000008;
    static constexpr platform::DWORD kSessionNotFoundReport = 0xE1000045;
    static constexpr platform::DWORD kMonitorStoppedReport = 0xE100004C;
    // The banner a traced connection starts with.
    static constexpr const char16_t* kTraceBanner = u"Ondrel - Version %1\r\n";

    // The window side of the session (any may be null in tests and local screens).
    struct Host {
        ITermDoc* document = nullptr;
        ITermView* view = nullptr;
        ITermApp* app = nullptr;
    };

    // Takes a reference on the configuration; loads the termcap file of the program's
    // folder, the key map, the screen of rows x columns and the transformer, and makes
    // the notification window on the calling thread.
    TermSession(const Host& host, SessionConfig* config, int rows, int columns);
    TermSession(const TermSession&) = delete;
    TermSession& operator=(const TermSession&) = delete;

    // --- Connecting (term_session_connection.cpp) -------------------------------------------

    // The first protocol-table row whose name equals the name without regard to case makes
    // the connection; false (no connection) when none does or its factory gives null.
    bool CreateConnection(const YUnicodeString& protocolName);
    // Makes the connection of the configuration's terminal protocol and starts it.
    bool Connect();
    // A second channel of another session's connection for this session.
    bool CloneConnection(TermStream& other, bool sftpTab);
    // Applies a (new) configuration; closes the session down (keeping the log).
    virtual void ApplySessionConfig(SessionConfig* config, bool resetFlags, bool unlock);
    // Releases the connection (disconnecting it when it is still held), the paste, the
    // transfer and, unless keepLog, the log.
    virtual void CloseDown(bool keepLog);
    // The screen's size changed; with tellConnection the connection hears it first.
    void Resize(int rows, int columns, int scrollback, bool tellConnection);

    // --- Reconnecting (term_session_reconnect.cpp) ------------------------------------------

    bool ReconnectSession(YReportMessageParams& report, bool byName);
    bool Reconnect() override;
    void StartReconnectCountdown(const char16_t* message);
    void StartReconnectTimer();
    void CancelReconnect(bool quiet) override;
    void ReconnectNow() override;
    bool IsReconnectPending() override { return reconnectSeconds_ > 0; }
    bool CanDisconnect();
    bool CanReconnect();
    // Once a second (the document's timer): the idle string, the protocol no-op and the
    // print tick.
    void OnIdleCheck();

    // --- The monitor server's notices (any thread): posted to the session's window ------------

    void OnMonitorReady();
    void OnMonitorClientConnected();
    // A report that carries an error, with stopped set, reaches the user as 0xE100004C.
    void OnMonitorStopped(const IReportMessageParams* report, bool stopped);

    // --- Receive pump (term_session_pump.cpp) -----------------------------------------------

    // The document's idle visit: advances a paste, runs a pass when new bytes arrived.
    bool DoIdleWork();
    // One pass; drain is true when a disconnect or close-down empties what is left.
    void PumpReceivedData(bool drain);
    // Receive ASCII: stops a running capture, else asks for a file and starts one.
    void ToggleReceiveCapture();
    bool IsReceiveCaptureOn() const { return hostReceiveFile_.IsOpen(); }
    platform::ULONGLONG GetReceiveCaptureLastSize() const {
        return hostReceiveFile_.GetLastByteCount();
    }
    // The strip passes become 2 (a Zmodem transfer ended).
    void StripCancelBytesNextPasses() { stripPasses_ = 2; }
    // The Zmodem receive that the pump starts at a sender's start pattern; without one the
    // pattern is not looked for.
    void SetZmodemReceiveFactory(SessionTransferFactory factory) {
        zmodemFactory_ = std::move(factory);
    }
    bool HasTransfer() const { return transfer_ != nullptr; }
    // Starts a transfer that reads the receive buffer itself (it is deleted when done).
    void StartTransfer(std::unique_ptr<ISessionTransfer> transfer);

    // --- Auto print (term_session_printing.cpp) ----------------------------------------------

    // File > Print > Auto Print: a page printer from the document takes each finished line
    // while it is on; with "Buffer Pass Through Printing" the job stays open when it is
    // turned off, until Eject Page, Cancel or the close-down.
    void ToggleAutoPrint() override;
    bool IsAutoPrinting() const { return autoPrint_; }
    void CancelPrinting();
    void EjectPage();
    // The stream of the host's printer-controller data, by the print options in force:
    // none (disabled), the raw printer, a printer port or a page printer. The document
    // hands it to the interpreter.
    std::shared_ptr<IPrinterStream> CreatePassThroughPrinter();

    // --- IPrintSession (term_session_print_service.cpp) ---------------------------------------

    PrintSettings GetPrintSettings() override;
    void ReportPrintFailure(platform::DWORD code, std::u16string_view text) override;
    void ShowPrintMessage(std::u16string_view text) override;
    void SetSelectionPause(bool paused) override;

    // --- Keys and sending (term_session_send.cpp) -------------------------------------------

    SessionSend& GetSend() { return *send_; }
    void SendString(std::u16string_view text);
    // The keymap by name ("VT100" ... "Custom" with a file, else "Default").
    void LoadKeymap(const YUnicodeString& name, const YUnicodeString& file);
    // The emulator replaces the emulation key map when it selects an emulation.
    void SetEmulationKeymap(std::unique_ptr<Keymap> keymap);

    // --- Accessors ----------------------------------------------------------------------------

    TermStream* GetStream();
    TermScreen& GetScreen() override { return *screen_; }
    TermEmulator* GetEmulator() { return emulator_.get(); }
    SessionConfig* GetSessionConfigObject();
    int GetConnectionState();
    int GetCursorRow() const { return screen_->GetCursorRow(); }
    int GetCursorColumn() const;
    bool IsSecureConnection();
    bool HasConnectedOnce() const { return connectedOnce_; }
    bool WasDisconnectRequested() const { return disconnectRequested_; }
    void SetStatusText(const std::u16string& text) { statusText_ = text; }
    const std::u16string& GetStatusText() const { return statusText_; }
    void SetNewOutput(bool on);
    bool HasNewOutput() const { return newOutput_; }
    void MarkClosedUnseen() { closedUnseen_ = true; }
    void ReportClosedUnseen();
    std::int64_t GetConnectTime() const { return connectedTime_.GetConnectTime(); }
    const std::u16string& GetTitle() const { return title_.GetTitle(); }
    // A title the user or a script gives: the host cannot replace it.
    void SetLockedTitle(std::u16string_view title);
    int GetMonitorState() const { return monitorState_; }
    // Holds output while the mouse selects.
    void SetInputPaused(bool paused);
    int GetIdleSeconds() const { return idleSeconds_; }
    // The session log (null: not logging); the session writes screen lines or, for a raw
    // log, the received bytes to it.
    void SetLog(std::unique_ptr<SessionLog> log);
    SessionLog* GetLog() { return log_.get(); }

    // --- The log commands (term_session_log.cpp) ----------------------------------------------

    // File > Log Session (also at connect): closes a running log, else starts one with the
    // session's settings (asking for another file while the file cannot be opened; no log
    // when the user cancels).
    void ToggleLog();
    // File > Raw Log Session: closes a running log, else starts a raw one.
    void ToggleRawLog();
    LogMenuState GetLogMenuState() const;
    LogMenuState GetRawLogMenuState() const;

    // --- Window services (term_session_window.cpp) --------------------------------------------

    // The connected-time pane's text (the last one outside the connected state).
    const std::u16string& GetConnectedTimeText();
    // The user's lock: both empty the status text, so the frame shows the session's own.
    void Lock(std::u16string_view password);
    // True (and unlocked) when the text equals the password, letter case included.
    bool Unlock(std::u16string_view text);
    // The chat window's history, bounded by the global "Max Chat Window History".
    void AddChatHistory(std::u16string_view text);
    bool GetOlderChatHistory(std::u16string& text);
    bool GetNewerChatHistory(std::u16string& text);
    bool IsChatHistoryReset() const { return chat_.IsReset(); }
    bool GetCursorBlink() const { return cursor_.GetBlink(); }
    int GetCursorStyle() const { return cursor_.GetStyle(); }
    // The Script menu's recording commands; StopRecorderAsking also runs when the
    // connection leaves the connected states and when the session goes.
    void StartRecording();
    void StopRecording() { recording_.Stop(); }
    void CancelRecording() { recording_.Cancel(); }
    void StopRecorderAsking() { recording_.StopAsking(title_.GetTitle()); }
    bool IsRecordingScript() const { return recording_.IsRecording(); }
    // The first and last column of the word at (row, column) of the screen, by the
    // session's word classes ("Use Word Delimiter Chars") or the default ones.
    int FindWordStart(int row, int column);
    int FindWordEnd(int row, int column);
    // The palette entry, 0 outside 0-255.
    platform::DWORD GetPaletteColor(int index) const { return palette_.GetColor(index); }

    // --- The pending script command (term_session_script.cpp) ---------------------------------

    IScriptThread* GetScriptReplyChannel() override { return replyChannel_; }
    // Replaces the pending command (null clears it and stops the wait timer).
    void SetPendingCommand(std::unique_ptr<ScriptCommand> command) override;
    ScriptCommand* GetPendingCommand() { return pendingCommand_.get(); }
    // The script that the session answers (null: none).
    void SetScriptReplyChannel(IScriptThread* channel) { replyChannel_ = channel; }
    // While set, received data waits for the script unless its pending command lets it
    // flow.
    void SetSynchronous(bool on) { synchronous_ = on; }
    bool IsSynchronous() const { return synchronous_; }
    // Starts the wait timer of a pending command (0: no time-out).
    bool SetWaitTimeout(platform::UINT milliseconds);

    // --- ITermSession -------------------------------------------------------------------------

    platform::HRESULT QueryInterface(platform::REFIID riid, void** object) override;
    platform::ULONG AddRef() override { return YUnknown<ITermSession>::AddRef(); }
    platform::ULONG Release() override { return YUnknown<ITermSession>::Release(); }
    void GetSessionConfig(ISessionConfig** config) override;
    bool GetConnectConfig(ConnectConfig** config) override;
    YString& GetTerminalType(YString& type) override;
    int GetRows() override { return screen_->GetRows(); }
    int GetColumns() override { return screen_->GetColumns(); }
    void SetWindowIcon(int index) override;
    bool IsSftpTab() override { return sftpTab_; }
    void FlushOutput() override;
    bool IsHoldScreen() override { return holdScreen_; }
    void SetLocalFlowControl(bool on) override;
    bool IsInputPaused() override { return flowHold_ || selectionPause_; }
    void BeginBusy() override { ++busyCount_; }
    void EndBusy() override { --busyCount_; }
    void Disconnect() override;
    bool OnReadyToSend() override;
    void OnConnectionStateChanged(int state, const YUnicodeString& text,
                                  IReportMessageParams* report) override;
    void OpenChannelTab(int a, int b) override;
    void OnConnectionClosed(IReportMessageParams* report, int reason) override;
    ISessionConfig* GetConfig() override;
    bool IsConnected() override;
    int SendBytes(const char* bytes, int count) override;
    int SendText(const char16_t* text, int count) override;
    int SendBytesDirect(const char* bytes, int count) override;
    int GetReceiveRoom() override;
    void SetHoldScreen(bool hold) override;
    bool IsLocalFlowControl() override { return localFlowControl_; }
    void SetFlowHold(bool hold) override;

    // --- IKeymap: the session's key map over the emulation's ---------------------------------

    int GetKeyCode(int keyIndex) const override;
    std::u16string GetKeyValue(int keyIndex) const override;
    void SetKeyCode(int keyIndex, int functionCode) override;
    void SetKeyValue(int keyIndex, std::u16string_view text) override;
    const Keymap& GetEmulationKeymap() const { return *emulationKeymap_; }
    // The word classes of double-click selection (custom ones from "Word Delimiter Chars").
    const WordClasses& GetWordClasses() const { return wordClasses_; }

    // --- ITermSessionServices (term_session_services.cpp) -----------------------------------

    std::span<const platform::BYTE> GetReceivedBytes() override;
    void ConsumeReceivedBytes(std::size_t count) override;
    void SendBytes(const char* bytes, std::size_t length) override;
    IEncodingTransformer& GetEncodingTransformer() override { return *transformer_; }
    void GetEmulationOptions(EmulationOptions& options) override;
    std::string GetEmulationText(EmulationTextOption option) override;
    void PrintCursorLine(platform::BYTE terminator) override;
    bool IsLoggingText() override;
    void LogScreenLine() override;
    void ContinueLogLine() override;
    void StartPrinting() override;
    void StopPrinting() override;
    void SetTitle(std::u16string_view title) override;
    std::u16string GetWindowTitle() override;
    bool SetPaletteColor(int index, platform::DWORD color) override;
    void ResetPalette() override;
    void SetCursorBlink(bool on) override { cursor_.SetBlink(on); }
    void SetCursorStyle(int style) override { cursor_.SetStyle(style); }
    void PassHostCommand(std::string_view command) override;
    std::u16string GetDownloadFolder() override;
    HostReceiveFile& GetHostReceiveFile() override { return hostReceiveFile_; }
    void StartPacedSend(std::unique_ptr<YTextFile> file) override;
    Termcap* GetTermcap() override { return termcap_.get(); }
    bool IsValidTermcap(std::string_view name) override;
    void SetKeymap(std::unique_ptr<Keymap> keymap) override;
    bool IsTracing() override;
    void Trace(std::string_view text) override;
    IKeymap& GetRuntimeKeymap() override { return runtimeKeymap_; }
    std::string ExpandSendString(std::string_view text) override;

    // --- ISendSession (term_session_send.cpp) -----------------------------------------------

    YUnknownPointer<TermStream> TakeConnection() override;
    IEncodingTransformer& GetTransformer() override { return *transformer_; }
    SendSettings GetSendSettings() override;
    IKeymap& GetKeymap() override { return *this; }
    bool IsLocked() override { return userLock_.IsLocked(); }
    void ClearIdleCounters() override;
    void RecordSentText(std::u16string_view text) override;
    std::u16string GetSessionUserName() override;
    void ShowReport(IReportMessageParams& report) override;
    int GetBusyCount() override { return busyCount_; }
    bool CanReconnectOnEnter() override;
    void ToggleMonitorServer() override {}
    bool CancelTransfer() override;
    void NotifyScriptKeyPressed() override;
    std::string GetKeySequence(int code) override;
    bool IsNewlineMode() override;
    int GetNumLockSync() override { return numLockSync_; }
    void SetNumLockSync(int state) override { numLockSync_ = state; }
    bool GetSuppressNextChar() override { return suppressNextChar_; }
    void SetSuppressNextChar(bool suppress) override { suppressNextChar_ = suppress; }
    bool IsTabSwitching() override { return tabSwitching_; }
    void SetTabSwitching(bool switching) override { tabSwitching_ = switching; }
    bool ScrollView(int code) override;
    void ShowMouseCursor(bool) override {}
    void TrackContextMenu(int, int) override {}
    void RunScript(std::u16string_view path) override;
    bool LaunchCommand(std::u16string_view command) override;
    bool PostMenuFunction(int) override { return false; }
    void SwitchToNextTab() override {}
    void SwitchToPreviousTab() override {}
    void EndTabSwitching() override {}
    void ViewPrintScreen() override {}
    void Paste(std::u16string_view linePrefix) override;
    bool DocumentKeyFunction(int) override { return false; }
    void DocumentPrintScreen() override;
    void PressNumLock() override {}
    void Sleep(platform::DWORD milliseconds) override;
    int WaitForSession() override;
    bool SetSendPauseTimer(platform::UINT milliseconds) override;
    void KillSendPauseTimer() override;

protected:
    ~TermSession() override;

    // The scripting side's hooks of the receive pump (a script session overrides them):
    // a script thread is held; received data is held for a script (the bytes stay
    // unread); the pass starts with these bytes; the pass has ended (the logon list); a
    // pending command's after-pass check.
    virtual bool HasScriptThread() { return replyChannel_ != nullptr; }
    virtual bool HoldsReceivedData();
    virtual void OnReceivedDataStart() {}
    virtual void RunLogonList() {}
    virtual void AfterReceivePass();
    // The observer of the current script command (null: none).
    virtual IReceiveObserver* GetReceiveObserver();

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

    // Offers each character the interpreter hands on to the pending command.
    class CommandObserver : public IReceiveObserver {
    public:
        explicit CommandObserver(TermSession& session) : session_(session) {}
        bool OnCharacterReceived(char16_t ch) override;

    private:
        TermSession& session_;
    };

    // term_session_script.cpp
    bool OfferReadyToSendToCommand();
    void OfferStateToCommand(int state, const YUnicodeString& text,
                             const IReportMessageParams* report);
    // term_session_connection.cpp
    void MakeEmulator();
    void ReleaseConnection(bool disconnect);
    void ResetTransformerState();
    void ReloadCachedOptions();
    void ApplyWordDelimiters();
    bool UsesWordDelimiters();
    // term_session_log.cpp
    using LogStarter = std::unique_ptr<SessionLog> (*)(const SessionLogSettings&,
                                                       ILogFileNameStore&);
    SessionLogSettings GetLogSettings();
    void ToggleLogWith(LogStarter start);
    // term_session_reconnect.cpp
    void OnReconnectTick();
    void OnMonitorMessage(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam);
    // term_session_pump.cpp
    bool RunTransferStep();
    void SetTransfer(std::unique_ptr<ISessionTransfer> transfer);
    void RunEmulator(TermStream& stream);
    // Writes bytes into the receive capture; a write failure is told to the user.
    std::size_t CaptureReceivedData(std::span<const platform::BYTE> bytes);
    void PostConsumedNotice();
    void LoadTermcap();

    Host host_;
    YCriticalSection lock_;
    YUnknownPointer<SessionConfig> config_;
    YUnknownPointer<TermStream> connection_;
    std::unique_ptr<Termcap> termcap_;
    std::unique_ptr<TermScreen> screen_;
    std::unique_ptr<Keymap> emulationKeymap_;
    Keymap runtimeKeymap_;
    std::unique_ptr<IEncodingTransformer> transformer_;
    std::unique_ptr<TermEmulator> emulator_;
    SessionTitle title_;
    ConnectedTime connectedTime_;
    SessionLock userLock_;
    ChatHistory chat_;
    CursorLook cursor_{false, 0};
    ScriptRecording recording_;
    // Reset in the destructor's body: its paste and pause call back into the session.
    std::unique_ptr<SessionSend> send_;
    std::unique_ptr<ISessionTransfer> transfer_;
    // Whether a transfer runs, for the receive room asked on the connection's thread.
    std::atomic<bool> transferRunning_{false};
    SessionTransferFactory zmodemFactory_;
    HostReceiveFile hostReceiveFile_;
    ZmodemStartDetector zmodem_;
    EmulationOptions options_;
    SessionPalette palette_;
    WordClasses wordClasses_;
    std::unique_ptr<SessionLog> log_;
    std::shared_ptr<IPrinterStream> printer_;
    std::u16string statusText_;
    std::atomic<int> busyCount_{0};
    int lastAppendCount_ = -1;
    int state_ = kTermStateNotConnected;
    int reconnectSeconds_ = 0;
    int idleSeconds_ = 0;
    int noOpSeconds_ = 0;
    int stripPasses_ = 0;
    // Unread bytes at the front of the buffer that an earlier pass already handed to the
    // raw log and the capture (the interpreter left them unread).
    int seenUnread_ = 0;
    int monitorState_ = 0;
    int numLockSync_ = 0;
    bool localFlowControl_ = false;
    bool holdScreen_ = false;
    bool flowHold_ = false;
    bool selectionPause_ = false;
    bool disconnectRequested_ = false;
    bool sftpTab_ = false;
    bool closedUnseen_ = false;
    bool newOutput_ = false;
    bool connectedOnce_ = false;
    bool suppressNextChar_ = false;
    bool tabSwitching_ = false;
    bool autoPrint_ = false;
    bool captureFailureReported_ = false;
    std::unique_ptr<ScriptCommand> pendingCommand_;
    IScriptThread* replyChannel_ = nullptr;
    CommandObserver commandObserver_{*this};
    bool synchronous_ = false;
    NotificationWindow window_{*this};
};
