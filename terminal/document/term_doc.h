// TermDoc: the document of one program window. It holds the window's sessions, one per
// tab, in tab order and in most-recently-used order, with the active tab; it is the hub
// through which the sessions (each through its tab's host, tab_session_host.h), the view,
// the frame and scripts reach each other (each through its role interface of
// terminal/session/host: IViewDocument, IScriptWindow, ITabStripDocument, IFrameDocument,
// IFrameCommandsDocument, IChatDocument, IFindDocument, IFrameToolsDocument). The window never
// holds zero tabs: until a session of its own opens, and whenever the last tab goes, a placeholder
// session of the "Default" configuration stands in.
//
// The frame and the view are reached through IDocumentWindow, the program around the
// window through IDocumentServices; until they are given, a document has neither (it
// shows nothing and starts no windows).
//
// Sessions are held by counted references wherever they outlive a call: the tabs, the
// pending reconnects, the linked session, and the records that move a session to another
// window. Every save of settings files goes through the save lock (save_lock.h), and
// nothing is saved that the user did not ask for while "Auto Save Options" is off.
//
// Every call comes on the window's thread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/counted_object.h"
#include "foundation/report.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/connect/session_renames.h"
#include "platform/framework/document.h"
#include "terminal/document/document_services.h"
#include "terminal/document/document_window.h"
#include "terminal/document/mru_list.h"
#include "terminal/document/window_titles.h"
#include "terminal/session/host/chat_document.h"
#include "terminal/session/host/find_document.h"
#include "terminal/session/host/frame_commands_document.h"
#include "terminal/session/host/frame_document.h"
#include "terminal/session/host/frame_tools_document.h"
#include "terminal/session/host/recent_lists.h"
#include "terminal/session/host/script_window.h"
#include "terminal/session/host/session_host.h"
#include "terminal/session/host/tab_strip_document.h"
#include "terminal/session/host/view_document.h"
#include "terminal/session/term_session.h"

class TabSessionHost;
class TermView;

class TermDoc : public platform::Document,
                public IViewDocument,
                public IScriptWindow,
                public ITabStripDocument,
                public IFrameDocument,
                public IFrameCommandsDocument,
                public IChatDocument,
                public IFindDocument,
                public IFrameToolsDocument {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // Reports of the document.
    static constexpr platform::DWORD kUnknownProtocolReport = 0xE1000001;
    static constexpr platform::DWORD kSessionClosedReport = 0xE1000008;
    static constexpr platform::DWORD kConnectionFailedReport = 0xE1000009;
    static constexpr platform::DWORD kSessionsLockedReport = 0xA100004A;
    static constexpr platform::DWORD kCannotSendTabReport = 0xE100004B;
    static constexpr platform::DWORD kFontCharsetReport = 0xE100001B;
    static constexpr platform::DWORD kSessionNotFoundReport = 0xE100001F;
    static constexpr platform::DWORD kScriptMissingReport = 0xE1000046;
    static constexpr platform::DWORD kUnlockMismatchReport = 0xE1000047;
    static constexpr platform::DWORD kSomeAlreadyLockedReport = 0xA1000048;
    static constexpr platform::DWORD kSomeNotUnlockedReport = 0xA1000049;
    // The notice that a session joins a window whose first tab has another geometry, and
    // the check box that switches such notices off.
    static constexpr platform::DWORD kDifferentGeometryReport = 0x61000021;
    static constexpr platform::DWORD kDoNotDisplayAgainReport = 0x61000022;
    // Reports of a connection's end that carry a text of their own.
    static constexpr platform::DWORD kConnectionResetCode = 0xE104000A;
    static constexpr platform::DWORD kConnectionAbortedCode = 0xE104000C;
    static constexpr const char16_t* kConnectionReset = u"Connection reset.";
    static constexpr const char16_t* kConnectionAborted = u"Connection aborted.";
    static constexpr const char16_t* kPressEnterToReconnect = u"\r\n%1  Press Enter to reconnect.";
    static constexpr const char16_t* kNotConnectedTitle = u"not connected - ";
    static constexpr const char16_t* kConnectingPrefix = u"connect: ";
    // Key functions the document takes.
    static constexpr int kNextSessionFunction = 113;
    static constexpr int kPreviousSessionFunction = 114;
    // The frame's icons for a session that is not connected.
    static constexpr int kIcon = 129;
    static constexpr int kOldIcon = 141;
    // The most paint messages one PumpPaintMessages dispatches (a window that never
    // validates would otherwise keep it going).
    static constexpr int kMaxPaintsPerPump = 64;
    // View update kinds (with their argument, UpdateView).
    enum ViewUpdate {
        kUpdateNone = 0,
        kUpdateResizeMode,
        kUpdateColumns,
        kUpdateColorScheme,
        kUpdateFont,
        kUpdateFound
    };

    TermDoc();
    ~TermDoc() override;

    // --- The window around the document

    // The frame and view (null: none), the program's services (null: none) and the host
    // that answers a session's requests of the view and the application (null: one that
    // shows nothing). Given before the first session opens.
    void SetWindow(IDocumentWindow* window);
    void SetServices(IDocumentServices* services);
    void SetWindowHost(ISessionHost* host);
    IDocumentWindow& GetWindow() { return *window_; }
    // The window's terminal view (the first of the views that is one); null without one.
    TermView* GetTermView();
    ISessionHost& GetWindowHost() { return *windowHost_; }

    // Made once by the window's thread: the configuration becomes the opening configuration
    // and its placeholder session the first tab; the result is the configuration's "CUA
    // Copy Paste" (the accelerator kind).
    bool SetOpeningConfig(ISessionConfig& config);

    // --- sessions and their states
    void OnSessionStateChanged(TermSession& session, int state, const std::u16string& statusText,
                               const IReportMessageParams& report);
    void CloseSession(TermSession& session) override;
    bool CloneSessionInTab(TermSession& source, bool sftp, TermStream** outConnection);
    int IndexOfSession(const TermSession& session) override;
    bool IsTraceEnabled() { return traceFlag_ != 0; }
    void PrintScreen(TermSession& session) override;
    bool HandleKeyFunction(int code);
    bool IsActiveSession(const TermSession& session) override;
    bool HasFrame() { return window_->HasFrame(); }
    bool IsClosing() override { return closing_; }
    void MarkTabActivity(TermSession& session);
    int GetSessionCount() override { return sessions_.GetCount(); }
    TermSession* GetSessionAt(int index) override;

    // --- tabs
    void SetTabText(TermSession& session, const std::u16string& text) override;
    void ActivateSession(TermSession& session) override;
    void SelectTab(TermSession& session);
    bool HandleTabRequest(TermSession& requester, int code, ISessionConfig* config) override;
    // Closes the tab when CanCloseTabAt allows it; every close of a single tab comes here.
    void CloseTabAt(int index) override;
    // Whether the tab may be closed: the window has two or more tabs, the tab's session is
    // not locked, and not both "Disable Close" on and the session connected.
    bool CanCloseTabAt(int index);

    // --- opening and connecting (term_doc_connect.cpp)
    bool WasOpened() override { return opened_; }
    bool OpenSession(ISessionConfig& config, TermStream* cloneFrom, bool clone);
    void QueueConnectInTab(ISessionConfig& config) override;
    bool ConnectInTab(ISessionConfig& config, bool forceNewTab,
                      const std::u16string& title) override;
    void RunScript(TermSession& session, const std::u16string& path, bool synchronous);
    void SetColumns80() { SetColumns(80); }
    void SetColumns132() { SetColumns(132); }
    bool OpenUrl(const std::u16string& url);

    // --- printing and saving
    std::shared_ptr<IPrinterStream> CreatePassThroughPrinter(TermSession& session);
    std::shared_ptr<IPrinterStream> CreatePagePrinter(TermSession& session);
    void SaveSessionConfig(ISessionConfig* config) override;

    // --- the chat window (term_doc_chat.cpp)
    bool StartChatSend(int index, std::u16string_view text) override;
    void AddChatHistory(int index, std::u16string_view text) override;
    bool GetOlderChatHistory(int index, std::u16string& text) override;
    bool GetNewerChatHistory(int index, std::u16string& text) override;
    bool IsChatHistoryReset(int index) override;
    bool GetMappedKeyText(int keyCode, std::u16string& text) override;

    // --- the frame's closing and the requests of other instances
    void SetClosing(bool closing) override { closing_ = closing; }
    std::vector<std::u16string> GetTabTitles() override;
    bool OpenHandedOverCommandLine(const std::u16string& commandLine) override;
    bool OpenSessionsInNewWindow(const std::vector<std::u16string>& sessionPaths) override;

    // --- what the frame and its tab bar ask (term_doc_commands.cpp)
    void SetActiveSession(TermSession& session) override { ActivateSession(session); }
    std::u16string GetSessionTitle(const TermSession& session) override;
    bool IsSessionConnected(const TermSession& session) override;
    bool HasNewOutput(const TermSession& session) override;
    void ReportClosedUnseen(TermSession& session) override;
    void SetUserTitle(TermSession& session, const std::u16string& label) override;
    // The text the active session received with its last state change (its connection's
    // description); empty without a session.
    std::u16string GetActiveStatusText();
    TabCommandState GetTabCommandState(int index, platform::UINT command) override;
    void RunTabCommand(int index, platform::UINT command) override;

    // --- the frame's find dialog and recent lists
    bool Find(const std::u16string& text, platform::DWORD flags, int& row, int& column) override;
    void GetLastPosition(int& row, int& column) override;
    void SetActiveInputPaused(bool paused) override;
    IdleState GetActiveIdleState() override;
    void HomeActiveCursor() override;
    int GetFirstLineIndex() override;
    void SetRecentLists(IRecentLists* lists) override {
        recentLists_ = lists != nullptr ? lists : &noRecentLists_;
    }

    // --- what a session's script asks of the window (term_doc_scripts.cpp)
    platform::HWND GetFrameWindow() override { return window_->GetFrameHandle(); }
    bool PromptForText(const std::u16string& prompt, const std::u16string& title,
                       const std::u16string& defaultText, bool password,
                       std::u16string& answer) override;
    bool GetClipboardText(const std::u16string& formatName, std::u16string& text,
                          IReportMessageParams& report) override;
    bool SetClipboardText(const std::u16string& text, IReportMessageParams& report) override;
    std::u16string GetSelectedText(TermSession& session) override;
    std::vector<std::u16string> GetScriptArguments() override {
        return services_->GetScriptArguments();
    }
    std::u16string TakeScriptPath() override { return services_->TakeScriptPath(); }
    bool ReadConnectArguments(const std::u16string& arguments,
                              std::vector<YUnknownPointer<ISessionConfig>>& configs) override {
        return services_->ReadHandedOverCommandLine(arguments, configs);
    }

    // --- the frame's key tools
    IPublicKeyAssistant* GetPublicKeyAssistant() override;

    // --- what the view asks
    void NextMruTab();
    void PreviousMruTab();
    void EndMruCycle() { cycler_.reset(); }
    bool ResizeTerminal(int rows, int columns);
    int GetViewUpdate(int& value, std::u16string& name) override;
    bool IsColumnMode132() override { return columnMode132_; }
    void TickSessions() override;
    bool CanReconnect() override;
    void ReloadDefaultAccelerator() override;
    bool ApplySessionSettings(TermSession& session) override;
    bool GetActiveKeymap(std::u16string& name, std::u16string& file) override;
    void LoadActiveCustomKeymap(const std::u16string& file) override;
    bool RunButtonFunction(int code, const std::u16string& text) override;
    void SetActiveButtonBarName(const std::u16string& name) override;

    // --- Sessions and tabs
    TermSession* GetActiveSession() override;
    SessionConfig* GetActiveSessionConfig();
    ISessionConfig* GetSessionConfigAt(int index) override;
    int GetActiveIndex() const { return sessions_.GetActive(); }
    // The idle service: the next session round robin that has work does it; true when one
    // had work (at most one per call).
    bool ProcessPendingInput();
    void SelectSessionAt(int index, bool touchMru);
    void NextTab();
    void PreviousTab();
    void MoveTab(int to, int from, int newActive) override;
    // The tab goes, and its session ends with it (its connection too).
    void RemoveSessionAt(int index);
    void RemoveSessionAtAndSave(int index, bool save);
    bool NeedsTabBar() override { return GetSessionCount() > 1 || keepTabBar_; }
    // kind 1: some tab is not connected; kind 2: some tab is connected (locked tabs only
    // with includeLocked). False before the document was opened.
    bool AnySessionInState(int kind, bool includeLocked) override;
    bool IsSessionLocked(const TermSession& session) override;
    int CountConnected();
    int CountLocked();
    bool IsReusable();
    // Bytes as if the active session's connection had received them (nothing without one).
    void InjectReceivedData(const char* bytes, int length);
    // The four modes of the active session's interpreter, 0 or 1 (0 without a session; a
    // setter takes any non-zero value as 1 and does nothing without a session).
    int GetKeypadMode();
    int GetLineWrap();
    int GetCursorKeyMode();
    int GetNewLineMode();
    void SetKeypadMode(int mode);
    void SetLineWrap(int mode);
    void SetCursorKeyMode(int mode);
    void SetNewLineMode(int mode);

    // --- Connecting, cloning and moving (term_doc_connect.cpp, term_doc_moves.cpp)
    void ConnectSession(ISessionConfig& config, bool inTab, bool forceNewTab) override;
    // Before a session joins this window as a tab: unless "Suppress Different Geometry
    // Dialog" is set, tells the user (an optional box bound to that option) when its rows,
    // columns, fonts or resize mode differ from the first tab's, whose geometry it takes.
    void NoteDifferentGeometry(ISessionConfig& config);
    // The connect dialog (caption "Connect" or "Connect in Tab"), then the chosen sessions
    // open (OpenChosenSessions).
    void ConnectFromDialog(const std::u16string& caption, bool inTab);
    // Sessions chosen together: several of them from a busy window, not in tabs, open as the
    // tabs of one new window (or one new instance); else each opens as ConnectSession says,
    // one after the other while connections are serialised.
    void OpenChosenSessions(const std::vector<YUnknownPointer<ISessionConfig>>& configs,
                            bool inTab);
    bool ResetToConfig(ISessionConfig& config);
    void ConnectNextQueued();
    void ReconnectAll() override;
    void CloneOrSftpTab(TermSession& session, bool sftp);
    // Where a new window for the configuration starts: its own position with "Use
    // Position", its saved placement with "Save Session Window State", else 22 pixels right
    // of and below this window (the window manager's choice in full screen).
    WindowPlacement PlaceNewWindow(SessionConfig& config);
    void CloneInNewWindow(TermSession& session);
    void SendToNewWindow(int index);
    // Takes the session out of this window; a reference for the receiver.
    YUnknownPointer<TermSession> DetachSession(int index, bool& wasLast);
    void OnTabDropped(int index, int position, platform::DWORD threadId) override;
    void AdoptSession(TermSession& session, int position);
    // The frame's client area, at the origin.
    platform::RECT ClientArea();
    // After a disconnect: the reconnect countdown, or the reconnect prompt.
    void OnSessionDisconnected(TermSession& session, const std::u16string& text, bool start);

    // --- Disconnecting and closing (term_doc_close.cpp)
    bool ConfirmDisconnect(TermSession* session, bool askForSeveral);
    void DisconnectTabAt(int index);
    void DisconnectAll() override;
    void StopScriptRecording(TermSession* session);
    // The session's tab goes, or (null) the window: the session's script, or every tab's,
    // is stopped with kScriptErrorStopped, which ends it without a word to the user.
    void CancelScripts(TermSession* session);
    bool CanCloseFrame(platform::FrameWnd* frame) override;
    bool SaveModified() override;
    // The framework opens a session path: the stored session opens as the window's session;
    // false when the session database has none of that path.
    bool OnOpenDocument(const std::u16string& path) override;

    // --- Saving (term_doc_save.cpp)
    // Every tab's configuration and the global settings, when forced or when "Auto Save
    // Options" is on; false when the save lock was not had (the user has been told).
    bool SaveSessions(bool force) override;
    // The global settings and the protocols' global settings; the number of protocol rows.
    int SaveGlobalConfig();

    // --- Settings in the window (term_doc_settings.cpp)
    bool ApplySessionSettings(TermSession& session, SessionConfig& config, bool force,
                              bool geometryFromConfig);
    void SetTerminalSize(int rows, int columns, int scrollback);
    // A session that arrives from another window takes this window's geometry: the opening
    // configuration's "Rows", "Cols" and "Scrollback"; in a maximised window, which keeps
    // no size in its configuration, the rows and columns its other tabs show.
    void ResizeToWindowGeometry(TermSession& session);
    void UpdateWindowIcon(TermSession& session);
    int GetAcceleratorKind() const { return acceleratorKind_; }

    // The configuration's font against the session's encoding: 0xE100001B when the
    // encoding cannot show the font's character set (the settings stay applied).
    void CheckFontCharset(TermSession& session, SessionConfig& config,
                          const platform::LOGFONTW& font);
    // The frame's shortcuts for the active session's "CUA Copy Paste" (table 131 with it,
    // 128 without) and the window's custom shortcuts; built again only when that option
    // changed or the session's terminal settings have not had them built yet.
    void UpdateDefaultAccelerator();

    // --- Commands (term_doc_commands.cpp)
    // A connected, unlocked session of a window with other tabs can go to a new window.
    bool CanSendToNewWindow(TermSession* session);
    // The lock or unlock dialog for the session, and the locks of the other tabs when the
    // user asks for all of them (term_doc_lock.cpp).
    void LockOrUnlockSession(TermSession& session);
    // A session path chosen from the recent list opens; false, with 0xE100001F shown and
    // the entry removed, when the session database has no such session.
    bool OpenRecentSession(const std::u16string& path);
    // Starts the file-transfer program on the configuration folder and, when given, the
    // session path.
    void LaunchFileTransfer(const std::u16string& sessionPath);
    // The path the tab menu's "Open Ferrowin" opens the tab's session by: empty for the
    // default session and for a session without a path (the item is then disabled).
    static std::u16string FileTransferSessionPath(TermSession& session);
    // The session path goes to the frame's recent-session list.
    void AddToRecentFileList(const std::u16string& path);
    // Sessions and folders renamed in the session database since the last call (by a
    // connect dialog of any window): each tab of a renamed session takes its new path and
    // name, and its label the new name where it showed the old one; the recent-session
    // list follows, in its order (term_doc_renames.cpp).
    void FollowSessionRenames();
    // Removes and dispatches the thread's pending paint messages, so that what changed shows
    // before a long operation goes on.
    void PumpPaintMessages();

private:
    friend class TabSessionHost;

    // Command handlers and update rules.
    bool ActiveUnlocked();
    bool ActiveConnectedUnlocked();
    bool HasDefaultPrinter();
    bool ActiveHasPrintSink();
    void OnConnect();
    void OnConnectInTab();
    void OnDisconnect();
    void OnUpdateDisconnect(platform::CmdUI* ui);
    void OnCloneSession();
    void OnSftpTab();
    void OnUpdateClone(platform::CmdUI* ui);
    void OnUpdateSftpTab(platform::CmdUI* ui);
    void OnCloneInNewWindow();
    void OnSendToNewWindow();
    void OnUpdateSendToNewWindow(platform::CmdUI* ui);
    void OnCloseTab();
    void OnSelectTab(platform::UINT id);
    void OnExit();
    void OnUpdateExit(platform::CmdUI* ui);
    void OnUpdateSessionList(platform::CmdUI* ui);
    void OnAutoPrint();
    void OnUpdateAutoPrint(platform::CmdUI* ui);
    void OnEjectPage();
    void OnUpdateEjectPage(platform::CmdUI* ui);
    void OnCancelPrint();
    void OnUpdateCancelPrint(platform::CmdUI* ui);
    void OnLogSession();
    void OnUpdateLogSession(platform::CmdUI* ui);
    void OnRawLogSession();
    void OnUpdateRawLogSession(platform::CmdUI* ui);
    void OnTraceOptions();
    void OnUpdateTraceOptions(platform::CmdUI* ui);
    void OnSaveSettingsNow();
    void OnUpdateSessionOptions(platform::CmdUI* ui);
    void OnClearScreen();
    void OnClearScrollback();
    void OnClearBoth();
    void OnReset();
    void OnUpdateUnlocked(platform::CmdUI* ui);
    void OnReceiveAscii();
    void OnUpdateReceiveAscii(platform::CmdUI* ui);
    void OnSendXmodem();
    void OnReceiveXmodem();
    void OnSendYmodem();
    void OnReceiveYmodem();
    void OnUpdateTransfer(platform::CmdUI* ui);
    void OnStartZmodemUpload();
    void OnUpdateStartZmodemUpload(platform::CmdUI* ui);
    void OnStartRecording();
    void OnUpdateStartRecording(platform::CmdUI* ui);
    void OnStopRecording();
    void OnCancelRecording();
    void OnUpdateRecording(platform::CmdUI* ui);
    void OnLaunchFileTransfer();
    void OnUpdateLaunchFileTransfer(platform::CmdUI* ui);
    void OnConnectionCommand();
    void OnSendAscii();
    void OnUpdateConnectedUnlocked(platform::CmdUI* ui);
    void OnRunScript();
    void OnUpdateRunScript(platform::CmdUI* ui);
    void OnCancelScript();
    void OnUpdateCancelScript(platform::CmdUI* ui);
    void OnRecentScript(platform::UINT id);
    void OnUpdateRecentScript(platform::CmdUI* ui);
    void OnRecentSession(platform::UINT id);
    void OnLockSession();
    void OnUpdateLockSession(platform::CmdUI* ui);
    void OnRenameTab();
    void OnPrintSetup();
    // Print set-up is offered only when the system has a default printer; printing the
    // screen (the view's command) also needs a session whose host is not printing through
    // the printer controller.
    void OnUpdatePrintSetup(platform::CmdUI* ui);
    void OnUpdatePrintScreen(platform::CmdUI* ui);
    void OnZmodemUploadList();
    // The status bar's connection, emulation and connected-time panes of the active session:
    // their texts go to the frame, which shows them as its options say.
    void OnUpdateStatusPane(platform::CmdUI* ui);
    // Lock all and unlock all: the number of tabs locked, and of those not unlocked.
    int LockAll(const YUnicodeString& password);
    int UnlockAll(const YUnicodeString& password);

    struct Tab;
    using TabRef = std::shared_ptr<Tab>;

    // A new tab for the session (the document's reference, its host).
    TabRef MakeTab(TermSession& session);
    // Removes the tab; with `endSession` its session is closed down once it has left the
    // window, else it keeps its connection for a window that takes it over.
    void RemoveTabAt(int index, bool endSession);
    TermSession& SessionOf(int index);
    int IndexOfTab(const TermSession& session);
    // A new session of the document for the configuration with the given screen.
    YUnknownPointer<TermSession> CreateSession(SessionConfig& config, int rows, int columns);
    // Saves the configuration (null: none) and, with `global`, the global settings, under
    // the save lock; false when the lock was not had or a save failed (each failed file
    // is reported).
    bool SaveUnderLock(const std::vector<ISessionConfig*>& configs, bool global);
    // The global options and every protocol's global save; false when the options did not
    // reach their file (reported).
    bool SaveGlobalOptions();
    bool IsAutoSaveOn();
    void SetColumns(int columns);
    // Stores the hint the views read (GetViewUpdate) and updates them.
    void UpdateViews(int kind, int value, const std::u16string& name = {});
    void ShowSessionInView(TermSession* session);
    void ClearScreenAndScrollback(TermSession& session);
    YUnknownPointer<TermSession> TakeLinkedSession();
    // The active session's interpreter; null without one.
    TermEmulator* ActiveEmulator();

    NullDocumentWindow noWindow_;
    NullDocumentServices noServices_;
    NullSessionHost noWindowHost_;
    IDocumentWindow* window_ = &noWindow_;
    IDocumentServices* services_ = &noServices_;
    ISessionHost* windowHost_ = &noWindowHost_;
    // The frame's recent lists; until it gives them, lists that hold nothing.
    struct NoRecentLists final : IRecentLists {
        void AddRecentSession(const std::u16string&) override {}
        void RemoveRecentSession(const std::u16string&) override {}
        std::u16string GetRecentSession(int) override { return {}; }
        void AddRecentScript(const std::u16string&) override {}
        void RemoveRecentScript(const std::u16string&) override {}
        std::u16string GetRecentScript(int) override { return {}; }
        int GetRecentScriptCount() override { return 0; }
    };
    NoRecentLists noRecentLists_;
    IRecentLists* recentLists_ = &noRecentLists_;
    // The tabs' labels and the window title.
    WindowTitles titles_{static_cast<IViewDocument&>(*this)};

    int acceleratorKind_ = 0;
    MruList<TabRef> sessions_;
    std::unique_ptr<MruListIterator<TabRef>> cycler_;
    bool opened_ = false;
    bool columnMode132_ = false;
    bool closing_ = false;
    bool keepTabBar_ = false;
    int traceFlag_ = 0;
    YUnknownPointer<TermSession> linkedSession_;
    std::deque<YUnknownPointer<ISessionConfig>> pendingConnections_;
    std::deque<YUnknownPointer<TermSession>> pendingReconnects_;
    // The renames of the session database this window has followed (renames made before it
    // opened concern none of its tabs).
    std::uint64_t renamesSeen_ = LatestSessionRename();
    YUnknownPointer<ISessionConfig> openingConfig_;
    unsigned roundRobin_ = 0;
    int viewUpdateKind_ = kUpdateNone;
    int viewUpdateValue_ = 0;
    std::u16string viewUpdateName_;
    bool titlePrefixShown_ = false;
    std::u16string configName_;
    bool lockAllDefault_ = false;
};
