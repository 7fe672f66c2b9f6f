// TermDoc: the document of one program window. It holds the window's sessions, one per
// tab (TabList: tab order, most-recently-used order, the active tab), and the parts that
// work on them, each with one responsibility: selecting tabs (WindowTabs), connecting
// (SessionConnector), cloning and moving sessions between windows (SessionMoves),
// disconnecting and closing (DocumentClosing), saving (SettingsSaver), locks (SessionLocks),
// a session's settings in the window (WindowSettings), files and recent lists
// (DocumentFiles), printing (DocumentPrinting), renames (RenameFollower), the active
// session's modes (ActiveTerminalModes), connection states (ConnectionStates), the commands
// (DocumentCommands) and the titles (WindowTitles). The sessions (each through its tab's
// host, tab_session_host.h), the view, the frame and scripts reach it through the role
// interfaces of terminal/session/host, each played by a part the document hands out
// (IDocumentRoles): the callers' roles IViewDocument, IScriptWindow, ITabStripDocument,
// IFrameDocument, IFrameCommandsDocument, IChatDocument, IFindDocument, IFrameToolsDocument,
// and the narrow roles played by the part that owns their work: ITabClosing (DocumentClosing),
// ITabSelection (WindowTabs), ISettingsInWindow (WindowSettings), ISettingsSaving
// (SettingsSaver), ISessionOpening (SessionConnector), IReconnecting (ConnectionStates),
// IScreenPrinting (DocumentPrinting), IRecentListsHolder (DocumentFiles) and
// IScriptCommandLine (the program's services). Every role shows the tabs' sessions
// (IDocumentSessions, answered from the tab list by TabListSessions), as the document itself
// does. The window
// never holds zero tabs: until a session of its own opens, and whenever the last tab goes, a
// placeholder session of the "Default" configuration stands in.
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

#include <string>

#include "foundation/counted_object.h"
#include "linkdesk/config/session_config.h"
#include "platform/framework/document.h"
#include "terminal/document/active_terminal_modes.h"
#include "terminal/document/connection_states.h"
#include "terminal/document/document_chat.h"
#include "terminal/document/document_closing.h"
#include "terminal/document/document_commands.h"
#include "terminal/document/document_files.h"
#include "terminal/document/document_find.h"
#include "terminal/document/document_frame.h"
#include "terminal/document/document_frame_commands.h"
#include "terminal/document/document_printing.h"
#include "terminal/document/document_script_window.h"
#include "terminal/document/document_services.h"
#include "terminal/document/document_tab_strip.h"
#include "terminal/document/document_tools.h"
#include "terminal/document/document_view.h"
#include "terminal/document/document_window.h"
#include "terminal/document/rename_follower.h"
#include "terminal/document/session_connector.h"
#include "terminal/document/session_locks.h"
#include "terminal/document/session_moves.h"
#include "terminal/document/settings_saver.h"
#include "terminal/document/tab_list.h"
#include "terminal/document/tab_list_sessions.h"
#include "terminal/document/window_settings.h"
#include "terminal/document/window_tabs.h"
#include "terminal/document/window_titles.h"
#include "terminal/session/host/document_roles.h"
#include "terminal/session/host/recent_lists.h"
#include "terminal/session/host/session_host.h"
#include "terminal/session/term_session.h"

class TabSessionHost;
class TermView;

class TermDoc : public platform::Document,
                public IDocumentRoles,
                public TabListSessions<IDocumentSessions> {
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

    // The document's commands (document_commands.h) come before the framework's routing.
    bool OnCmdMsg(platform::CommandRequest& request) override;

    // The document's parts by responsibility.
    WindowTabs& Tabs() { return windowTabs_; }
    SessionConnector& Connector() { return connector_; }
    SessionMoves& Moves() { return moves_; }
    DocumentClosing& Closing() { return closer_; }
    SettingsSaver& Saver() { return saver_; }
    SessionLocks& Locks() { return locks_; }
    WindowSettings& Settings() { return settings_; }
    DocumentFiles& Files() { return files_; }
    ActiveTerminalModes& Modes() { return modes_; }
    ConnectionStates& States() { return states_; }

    // The frame and view (null: none), the program's services (null: none) and the host
    // that answers a session's requests of the view and the application (null: one that
    // shows nothing). Given before the first session opens.
    void SetWindow(IDocumentWindow* window);
    void SetServices(IDocumentServices* services);
    void SetWindowHost(ISessionHost* host);
    // The window's terminal view (the first of the views that is one); null without one.
    TermView* GetTermView();
    // Made once by the window's thread: the configuration becomes the opening configuration
    // and its placeholder session the first tab; the result is the configuration's "CUA
    // Copy Paste" (the accelerator kind).
    bool SetOpeningConfig(ISessionConfig& config);

    // The tabs' sessions are the document's IDocumentSessions; the active tab's index.
    int GetActiveIndex() const { return tabs_.GetActive(); }
    // The active session's configuration (null without a session).
    SessionConfig* GetActiveSessionConfig();
    int CountConnected();
    // The window traces its connections (the File menu's trace switch).
    bool IsTraceEnabled() { return traceFlag_ != 0; }
    // The idle service: the next session round robin that has work does it; true when one
    // had work (at most one per call).
    bool ProcessPendingInput();

    // The framework's questions: closing the frame, saving, opening a path.
    bool CanCloseFrame(platform::FrameWnd* frame) override;
    bool SaveModified() override;
    // The framework opens a session path: the stored session opens as the window's session;
    // false when the session database has none of that path.
    bool OnOpenDocument(const std::u16string& path) override;

private:
    // The parts that play the callers' roles (IDocumentRoles): callers reach them through
    // FindDocumentRole.
    void FindRole(IViewDocument*& role) override { role = &view_; }
    void FindRole(IScriptWindow*& role) override { role = &scriptWindow_; }
    void FindRole(ITabStripDocument*& role) override { role = &tabStrip_; }
    void FindRole(IFrameDocument*& role) override { role = &frame_; }
    void FindRole(IFrameCommandsDocument*& role) override { role = &frameCommands_; }
    void FindRole(IChatDocument*& role) override { role = &chat_; }
    void FindRole(IFindDocument*& role) override { role = &find_; }
    void FindRole(IFrameToolsDocument*& role) override { role = &tools_; }
    void FindRole(ITabClosing*& role) override { role = &closer_; }
    void FindRole(ISettingsInWindow*& role) override { role = &settings_; }
    void FindRole(ISettingsSaving*& role) override { role = &saver_; }
    void FindRole(ISessionOpening*& role) override { role = &connector_; }
    void FindRole(IReconnecting*& role) override { role = &states_; }
    void FindRole(IScreenPrinting*& role) override { role = &printing_; }
    void FindRole(IRecentListsHolder*& role) override { role = &files_; }
    void FindRole(ITabSelection*& role) override { role = &windowTabs_; }
    void FindRole(IScriptCommandLine*& role) override { role = services_; }

    // The parts work on the document's shared state.
    friend class ConnectionStates;
    friend class DocumentClosing;
    friend class DocumentCommands;
    friend class DocumentFrame;
    friend class DocumentFrameCommands;
    friend class DocumentScriptWindow;
    friend class DocumentTabStrip;
    friend class RenameFollower;
    friend class SessionConnector;
    friend class SessionLocks;
    friend class SessionMoves;
    friend class SettingsSaver;
    friend class TabSessionHost;
    friend class WindowSettings;
    friend class WindowTabs;

    using TabRef = TabList::TabRef;

    // For the parts: the window and the window's host.
    IDocumentWindow& GetWindow() { return *window_; }
    ISessionHost& GetWindowHost() { return *windowHost_; }
    // A new tab for the session (the document's reference, its host).
    TabRef MakeTab(TermSession& session);
    TermSession& SessionOf(int index);
    // A new session of the document for the configuration with the given screen.
    YUnknownPointer<TermSession> CreateSession(SessionConfig& config, int rows, int columns);

    // The state the parts share.
    NullDocumentWindow noWindow_;
    NullDocumentServices noServices_;
    NullSessionHost noWindowHost_;
    IDocumentWindow* window_ = &noWindow_;
    IDocumentServices* services_ = &noServices_;
    ISessionHost* windowHost_ = &noWindowHost_;
    int acceleratorKind_ = 0;
    bool opened_ = false;
    bool closing_ = false;
    bool keepTabBar_ = false;
    int traceFlag_ = 0;
    YUnknownPointer<TermSession> linkedSession_;
    YUnknownPointer<ISessionConfig> openingConfig_;
    unsigned roundRobin_ = 0;

    // The tabs first: the parts that play a role show them (as does the document's own
    // IDocumentSessions, made before them).
    TabList tabs_;
    WindowTabs windowTabs_{*this};
    SessionConnector connector_{*this};
    SessionMoves moves_{*this};
    DocumentClosing closer_{*this};
    SettingsSaver saver_{*this};
    SessionLocks locks_{*this};
    WindowSettings settings_{*this};
    DocumentFiles files_;
    DocumentPrinting printing_;
    RenameFollower renames_{*this};
    ActiveTerminalModes modes_{*this};
    ConnectionStates states_{*this};
    DocumentCommands commands_{*this};
    DocumentView view_{tabs_};
    DocumentScriptWindow scriptWindow_{*this, tabs_};
    DocumentTabStrip tabStrip_{*this, tabs_};
    DocumentFrame frame_{*this, tabs_};
    DocumentFrameCommands frameCommands_{*this, tabs_};
    DocumentChat chat_{tabs_};
    DocumentFind find_{*this};
    DocumentTools tools_{*this};
    // The tabs' labels and the window title.
    WindowTitles titles_{view_};
};
