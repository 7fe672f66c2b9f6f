// MainFrame: the top-level window of the terminal program, one per window thread. Its
// document template makes it together with the window's document and view; the frame
// lives and dies with that thread.
//
// The frame owns what surrounds the terminal view: its command bars (the menu bar from menu
// 128, the main toolbar 133, the shortcuts of table 128 with Alt+1 .. Alt+0 for the first
// ten tabs, and the status bar with its panes), and the tab bar (tab_dialog_bar.h) in a
// rebar along the top. The document tells it of every tab to add, label, mark or remove,
// and the frame forwards that to the tab bar; the user's choice of a tab comes back through
// the frame to the document. Commands 59000 to 59009 select tabs 1 to 10.
//
// Status bar panes, in order: the prompt (stretching), the connection, the cursor position
// ("%3d, %3d", row and column counted from 1), the terminal size ("%3d Rows, %3d Cols"), the
// emulation, the connected time, Caps Lock and Num Lock. The cursor position, the size and
// the connected time show only while their global indicators are on; the view and the
// document tell the frame what the panes show.
//
// Closing (WM_CLOSE) runs once: a window whose document is already closing ignores it;
// otherwise the document is marked closing, the theme and the toolbar's visibility are kept
// in the global options, the bars' layout is written to "OndrelMenuToolbar.xml" of the
// configuration folder when it changed, and the framework asks the document whether the
// window may close ("Disable Close", the confirmation). A close the document refuses leaves
// the window open and not closing, so that a later close is asked again.
//
// The frame's window class is "Yorlith Software - Ondrel", which the application registers
// and by which later starts of the program find a running window (FindWindowW, across the
// user's processes). The frame answers their requests (messages 1056 to 1058) on its own
// thread, through its document (IFrameDocument, frame_document.h):
//   1056 (lParam: the size of the tab-title mapping, or 0 to ask for it): the window's tab
//        titles written to the mapping (handover_buffer.h); the bytes written or needed, 0
//        when the mapping is too small;
//   1057 (lParam: the bytes of the hand-over mapping): one string, another start's command
//        line, whose sessions open here (the first in place of a fresh window's initial
//        session, the others as tabs) and whose script runs with its own arguments;
//   1058 (wParam: the number of strings, lParam: their bytes): session paths that open
//        together in a new window.
// 1057 and 1058 answer 1 when the window took the request, 0 when it could not (no
// document, a window that is closing, a mapping that could not be read): the sender then
// starts on its own, so nothing it asked for is lost. A tab of another window of the
// process dropped on this one arrives as 1044 (tab_control.h). The frame's title is not
// extended with the document's name.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/counted_object.h"
#include "linkdesk/config/color_scheme.h"
#include "linkdesk/values/profile_records.h"
#include "platform/commandbars/command_bars.h"
#include "platform/controls/rebar.h"
#include "platform/controls/toolbar_bar.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/window/stored_records.h"
#include "terminal/frame/chat_dialog_bar.h"
#include "terminal/frame/customization_dialog.h"
#include "terminal/frame/frame_chat_host.h"
#include "terminal/frame/frame_commands.h"
#include "terminal/frame/frame_find.h"
#include "terminal/frame/frame_menu_definitions.h"
#include "terminal/frame/frame_recent_lists.h"
#include "terminal/frame/frame_tool_commands.h"
#include "terminal/frame/tab_dialog_bar.h"
#include "terminal/frame/user_button_bar.h"
#include "terminal/session/host/document_roles.h"
#include "terminal/session/host/frame_document.h"
#include "terminal/session/host/frame_tools_document.h"

class GlobalConfig;
class GlobalOptionsDialog;
class SessionConfig;

// The MainFrame of a window's top level; null when that frame is not one.
class MainFrame;
MainFrame* GetTopLevelMainFrame(platform::HWND window);

class MainFrame : public platform::FrameWnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // The window class the application registers for its frames.
    static constexpr char16_t kWindowClassName[] = u"Yorlith Software - Ondrel";
    // The frame's resources (menu, accelerators, icon) and the window style it is made with.
    static constexpr platform::UINT kResourceId = 128;
    static constexpr platform::DWORD kFrameStyle = 0x00CF0000;
    static constexpr platform::UINT kMainToolbarId = 133;
    // The window's icon (none of the frame's own with "Use Old Icons").
    static constexpr platform::UINT kIconId = 129;
    static constexpr platform::UINT kRebarId = 59396;
    // The flat toolbar that shares the rebar with the tab bar, hidden.
    static constexpr platform::UINT kHiddenToolbarId = 256;
    static constexpr platform::UINT kContextMenuId = 132;
    // The requests of other instances.
    static constexpr platform::UINT kTabTitlesMessage = 1056;
    static constexpr platform::UINT kOpenAsTabsMessage = 1057;
    static constexpr platform::UINT kOpenInNewWindowMessage = 1058;
    // The file of the bars' layout, in the configuration folder.
    static constexpr char16_t kLayoutFileName[] = u"OndrelMenuToolbar.xml";

    // What the command line and the application tell a frame before it is made.
    struct StartOptions {
        bool noMenu = false;     // "/NOMENU": the menu bar stays hidden
        bool noToolbar = false;  // "/NOTOOLBAR": the main toolbar starts hidden
        // The instance's configuration folder, its variables substituted: where the bars'
        // layout is kept (empty: nowhere), and what a later start that hands over its
        // sessions must use too.
        std::u16string configFolder;
        // "/POS" or "/POS_INTERNAL": the global "X Position" and "Y Position" place the window,
        // measured from the left (top) edge unless the flag says from the right (bottom).
        bool positionGiven = false;
        bool xRelativeLeft = true;
        bool yRelativeTop = true;
        // The program's version as the About box shows it.
        std::u16string versionText;
        // "/MENU_TOOLBAR": the menu and toolbar definition file (empty: the global "Menu
        // Toolbar File" with its path variables expanded; both empty: the default bars).
        std::u16string menuToolbarFile;
    };

    MainFrame();
    ~MainFrame() override;

    // The window's document (null: none). Each part of the frame asks it for the role it
    // uses (null when the document does not play it).
    void SetTermDoc(platform::Document* document);
    template <class Role>
    Role* DocumentAs() const {
        return FindDocumentRole<Role>(document_);
    }
    void SetStartOptions(const StartOptions& options) { options_ = options; }
    // The window opens with a session moved from another window: its cursor stays where it
    // is when the window first shows (otherwise the active session's cursor goes home).
    void SetKeepTabs(bool keep) { keepCursor_ = keep; }
    const StartOptions& GetStartOptions() const { return options_; }

    bool PreCreateWindow(platform::CREATESTRUCTW& create) override;
    // The frame's own commands (frame_commands.h) come after those of its view, its document
    // and its own map.
    bool OnCmdMsg(platform::CommandRequest& request) override;
    // A mouse move to a new place brings a hidden mouse pointer back.
    bool PreTranslateMessage(platform::MSG* message) override;
    // The tray launcher's registered request to show a tab (lParam: its index) comes here.
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;

    // --- Bars

    platform::CommandBars* GetCommandBars() const { return commandBars_.get(); }
    TabDialogBar& GetTabBar() { return tabBar_; }
    TabControl& GetTabControl() { return tabBar_.GetTabControl(); }
    platform::ReBar& GetRebar() { return rebar_; }
    // The height of the main toolbar while it shows, else 0.
    int GetToolbarHeight() const;
    // True once the frame's window was made (the view asks before it has the frame refit).
    bool GetResizeFlag() const { return created_; }
    // The customisation changed the bars: their layout is written when the window closes.
    void MarkBarLayoutChanged() { barLayoutChanged_ = true; }
    // The terminal's right-click menu (menu 132).
    platform::CommandBar* GetContextMenuBar() const;
    // The command bars' theme number, kept in "Quelltern Toolbar Theme" when the window
    // closes.
    int GetTheme() const { return theme_; }
    // The theme number of the bars' look (CommandBars::SetTheme), which they take at once.
    void SetTheme(int theme);
    FrameToolCommands& GetToolCommands() { return tools_; }

    // --- The recent-session and recent-script lists (frame_recent_lists.h)
    YXTToolkitRecentFileList* GetRecentSessionList() const { return recentLists_.GetSessionList(); }
    FrameRecentLists& GetRecentLists() { return recentLists_; }
    // Lists a session that was opened (not the Default session, nor a path that names none).
    virtual void AddToRecentSessions(const YUnicodeString& path);

    // --- The chat window, docked at the bottom, shown while "Show Chat Window" is on
    ChatDialogBar& GetChatBar() { return chatBar_; }
    bool IsChatBarVisible() const;
    void ShowChatBar(bool show);
    // Moves the focus from the chat window to the view, or from anywhere else to the chat
    // window while it shows.
    void SetFocusToSessionOrChat();
    // A focus change between the chat window and the view: the chat keeps a claim on the
    // focus for the window's next activation when it lost the focus to anything but the view.
    void UpdateChatFocus(platform::HWND losing, platform::HWND gaining);
    // On activation: the chat window gets the focus back when it held it last.
    void RestoreChatFocus();

    // --- Bars from a definition file (frame_menu_definitions.h)
    // True while no definition file makes the bars.
    bool UsesDefaultMenus() const { return !menuDefinitions_.InUse(); }
    // The custom commands the file's items added (ids, items, accelerators).
    YCustomMenuToolbar& GetCustomCommands() { return menuDefinitions_.GetCustomCommands(); }
    // The user button bar (user_button_bar.h), along the top while "User Button Bar" is on;
    // its buttons' commands run through the document, and it is locked while the active
    // session is.
    UserDefinedButtonBar& GetButtonBar() { return buttonBar_; }
    bool IsButtonBarVisible() const;
    void ShowButtonBar(bool show);

    // --- The default bars back, or another definition file's (main_frame_menus.cpp)

    // The default menu bar (menu 128, without "&Script" while scripting is off) with the
    // recent lists bound to it again, while a definition file makes the bars; afterwards
    // the frame uses the default menus.
    void LoadDefaultMenuBar();
    // The system menu's standard items, with the frame's own added.
    void LoadDefaultSystemMenu();
    // The main toolbar's default buttons (toolbar 133).
    void LoadDefaultToolbar();
    // The terminal's context menu made from menu 132 again.
    void LoadDefaultContextMenu();
    // The bars of a definition file (empty: the default bars): the four bars go back to
    // their defaults, then the file's sections replace them; a file that cannot be used
    // leaves the defaults.
    void ReloadMenus(const std::u16string& fileName);

    // --- Window services the view and the document ask for

    // Shows or hides the mouse pointer (hidden while a key is typed, say).
    void ShowMouseCursor(bool show);
    bool IsMouseCursorShown() const { return cursorCount_ >= 0; }
    // Asks for the user's attention (the window manager's urgency hint) while the window is
    // minimized or another window is active.
    void FlashIfEnabled();

    // --- Sizing, placement and window modes (main_frame_sizing.cpp, main_frame_modes.cpp)

    // The tray mode's word at offset 0 of the window's extra bytes.
    static constexpr platform::DWORD kTrayModeOn = 0x80000000;
    static constexpr platform::DWORD kTrayModeOff = 0x80000001;

    // The outer size of the window around a terminal area of width x height pixels, with the
    // bars shown now; (0, 0) while the window is minimized.
    platform::SIZE CalcFrameSizeForTerminal(int width, int height);
    // Remembers the terminal's size (when both are non-zero) and fits the window around it;
    // with dontMove it only computes the size.
    void ResizeToTerminal(int width, int height, bool dontMove);
    void RefitToTerminal();
    // The modeless find dialog over the document's active session (its window: null while
    // it is closed).
    void ShowFindDialog();
    platform::HWND GetFindDialog() const { return find_.GetDialog(); }
    // Lays the bars out, then fits the window to the terminal again.
    void RecalcLayout() override;
    // The first activation shows the window as its placement was saved.
    void ActivateFrame(int showCommand) override;
    bool IsPlacing() const { return placing_; }
    bool IsFullScreen() const { return fullScreen_; }
    // "Disable Resize" of the first session (its own value, or the global one for 2).
    bool IsResizeDisabled() const;
    // Takes the placement saved for the active session (or the global one); with usePosition
    // the session's fixed position. A session saved in full screen opens in full screen.
    void SetWindowPlacementFromConfig(bool usePosition);
    // The window's maximize box follows "Disable Resize" of the first session; a window
    // without one keeps the size the terminal gives it.
    void ApplyDisableResize();
    void SetMaximizeBox(bool offered);
    void SetAlwaysOnTop(bool on);
    void ToggleFullScreen();
    // The window's opacity by the global alpha options and where the focus is.
    void ApplyTransparency();
    // The tray mode's word by "Minimize To Tray" (no tray launcher runs here: the window only
    // minimizes).
    void UpdateTrayMode();

    // --- Global options (global_options_apply.cpp)

    // Shows each bar by its option (its own value, or the global one for 2): the menu bar,
    // toolbar and status bar by the first tab's session (never against "/NOMENU" and
    // "/NOTOOLBAR"), the chat window and the button bar by the active session, the tab bar by
    // the tab options; then lays the frame out again. In full screen the menu bar, toolbar
    // and status bar stay out of sight and show as the options say when it ends.
    void UpdateBars();
    // While the status bar shows the idle prompt, the next idle update shows the active
    // session's state ("Locked", ...) again, or "Ready" when it has none.
    void RefreshIdlePrompt();
    // After this window changed the global options: applies them here, saves them when
    // "Auto Save Options" is on and announces the change to every top-level window of every
    // instance (wParam: reloadFileTypes, lParam: this window).
    void ApplyGlobalOptions(bool reloadFileTypes);
    // Applies what changed since the options this window last applied: "Disable Resize", the
    // scroll bars, the bars, the tray mode, the ANSI colours, the opacity and the tab bar.
    void ApplyGlobalOptionsToFrame();

    // --- Tabs (the document calls them)

    void AddTab(TermSession& session, const std::u16string& title);
    void InsertTab(int index, TermSession& session, const std::u16string& title);
    // Selects the session's tab; a connected session's tab loses its new-output mark.
    void SelectTab(TermSession& session);
    // Deletes the session's tab, lays the tabs out again and selects the first.
    void RemoveTab(TermSession& session);
    void SetTabItem(int index, TermSession& session, const std::u16string& text);
    void MarkTabDisconnected(TermSession& session);
    void MarkTabConnected(TermSession& session);
    void MarkTabActivity(TermSession& session);
    // Makes the session's tab blink, with a warning beep.
    void AlertTab(TermSession& session);
    // Asks for a new label of the tab at the index (the tab bar's rename).
    void RenameTab(int index) { tabBar_.RenameTab(index); }
    // Shows the tab bar when "Show Session Tabs" is on and either "Show Multiple Tabs Only"
    // is off or the document needs the bar; hides it otherwise.
    void UpdateTabBarVisibility();
    bool IsTabBarVisible() const;
    // Makes the tab at the index (when there is one) the document's active session.
    void SelectTabAt(int index);

    // --- Status bar (the view and the document tell it what to show)

    // The prompt pane's message; null shows the idle message ("Ready"). When the pane comes
    // back to "Ready", the next idle update shows instead, for the active session, the first
    // that holds of: "Hold screen", "Suspend output", "Locked", its monitor server's state.
    void SetStatusText(const char16_t* text);
    std::u16string GetStatusText() const;
    void SetStatusWindowSize(int rows, int columns);
    int GetStatusRows() const { return statusRows_; }
    int GetStatusColumns() const { return statusColumns_; }
    // The cursor's row and column, counted from 0.
    void SetStatusCursorPosition(int row, int column);
    // The text of the connection, emulation or connected-time pane.
    void SetStatusPaneText(platform::UINT paneId, const std::u16string& text);
    // What a pane shows now (empty while it is disabled or unknown).
    std::u16string GetStatusPaneText(platform::UINT paneId) const;

    // The texts of the cursor and size panes.
    static std::u16string FormatCursorPosition(int row, int column);
    static std::u16string FormatWindowSize(int rows, int columns);

protected:
    platform::LRESULT OnCreate(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnClose(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnTabTitles(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnOpenAsTabs(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnOpenInNewWindow(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnTabDropped(platform::WPARAM wParam, platform::LPARAM lParam);
    void OnTabSelChange(platform::NMHDR* header, platform::LRESULT* result);
    void OnSelectTab(platform::UINT id);
    void OnUpdateSelectTab(platform::CmdUI* ui);
    void OnUpdatePane(platform::CmdUI* ui);
    platform::LRESULT OnDestroy(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnIdleUpdate(platform::WPARAM wParam, platform::LPARAM lParam);
    void OnKeymapEditor();
    void OnUpdateKeymapEditor(platform::CmdUI* ui);
    void OnCustomize();
    // Fills a toolbar's customise drop-down (lParam: its popup).
    platform::LRESULT OnCustomizeDropDown(platform::WPARAM wParam, platform::LPARAM lParam);
    // Sizing and window modes.
    platform::LRESULT OnGetMinMaxInfo(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnMove(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnSizeChanged(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnActivate(platform::WPARAM wParam, platform::LPARAM lParam);
    // The highlighted menu item's prompt in the status bar's first pane, "Ready" again when
    // the menus close.
    platform::LRESULT OnMenuSelect(platform::WPARAM wParam, platform::LPARAM lParam);
    void OnFullScreen();
    void OnUpdateFullScreen(platform::CmdUI* ui);
    void OnAlwaysOnTop();
    void OnNeighbourWindow(platform::UINT id);
    void OnUpdateAlwaysOnTop(platform::CmdUI* ui);
    void OnScrollbar(platform::UINT id);
    void OnUpdateScrollbar(platform::CmdUI* ui);
    void OnUserButton(platform::UINT id);
    void OnCustomCommand(platform::UINT id);
    void OnUpdateUserButton(platform::CmdUI* ui);

private:
    // What the customisation sheet asks of the frame.
    class CustomizeSite final : public ICustomizeFrame {
    public:
        explicit CustomizeSite(MainFrame& frame) : frame_(frame) {}
        platform::CommandBars& GetCommandBars() override { return *frame_.commandBars_; }
        void ResetCommandBar(platform::CommandBar& bar) override;
        void OnCommandBarsCustomized() override;

    private:
        MainFrame& frame_;
    };

    // The document, when it takes requests now.
    IFrameDocument* TakingDocument() const;
    bool CreateCommandBars();
    bool CreateTabBar();
    // Gives the main toolbar its default buttons.
    void LoadMainToolbar(platform::CommandBar& toolbar);
    void SaveBarLayout();
    std::u16string LayoutFilePath() const;
    // Gives the menu bar its default menus again (without "&Script" while scripting is off).
    void LoadMainMenu();
    bool IsPaneShown(platform::UINT paneId) const;
    // Shows the window and the tab at the index when there is one.
    void ShowSelectedTab(int index);
    // Another tab became active: the chat window and the button bar show as its options say.
    void FollowActiveSessionBars();

    // The settings of the active and of the first tab's session (null: none).
    SessionConfig* ActiveSessionConfig() const;
    SessionConfig* FirstSessionConfig() const;
    // The initial size and position of the window (PreCreateWindow).
    void PlaceInitially(platform::CREATESTRUCTW& create);
    // The window's placement into the session's and the global "Window Placement".
    void SavePlacement();
    // The window's client size minus the terminal's area, and the cell the terminal counts in.
    void UpdateResizeIncrements();
    void SetFullScreenBars(bool fullScreen);
    // The window manager's full-screen state, with the window over its whole monitor.
    void CoverMonitor();
    // The system menu's Restore: a full-screen window stays full screen; a minimized one comes
    // back with the focus in the view.
    platform::LRESULT OnSysRestore(platform::WPARAM wParam, platform::LPARAM lParam);
    // Once, when the window is first activated: the placement the document asked for while
    // the window was not shown yet, or the Default session's saved placement.
    void OnFirstActivation();
    // Another window's announcement of changed global options.
    void OnGlobalConfigChange(platform::WPARAM reloadFileTypes, platform::HWND sender);
    // Options > Global Options (global_options_command.h).
    void OnGlobalOptions();
    void OnUpdateGlobalOptions(platform::CmdUI* ui);

    platform::Document* document_ = nullptr;
    // The roles of the document the frame itself uses.
    IFrameDocument* frameDocument_ = nullptr;
    IFrameToolsDocument* toolsDocument_ = nullptr;
    // The Global Options dialog while it runs from this window.
    GlobalOptionsDialog* globalOptionsDialog_ = nullptr;
    FrameFind find_;
    StartOptions options_;
    bool created_ = false;
    bool barLayoutChanged_ = false;
    // What the last ShowCursor answered: the pointer is hidden while it is negative.
    int cursorCount_ = 0;
    platform::POINT lastMouse_{-1, -1};
    std::unique_ptr<platform::CommandBars> commandBars_;
    FrameMenuDefinitions menuDefinitions_;
    int theme_ = 0;
    // Set while the chat window should get the focus at the next activation.
    bool chatFocus_ = false;
    FrameCommands commands_{*this};
    FrameToolCommands tools_{*this};
    FrameChatHost chatHost_{*this};
    FrameRecentLists recentLists_;
    ChatDialogBar chatBar_{chatHost_};
    TabDialogBar tabBar_;
    platform::ReBar rebar_;
    platform::ToolBar hiddenToolbar_;
    UserDefinedButtonBar buttonBar_;
    // What the prompt pane shows (57345: the idle message, 0: another text), and what the
    // last idle update saw.
    platform::UINT promptId_ = 57345;
    platform::UINT lastIdlePrompt_ = 0;
    int statusRows_ = 0;
    int statusColumns_ = 0;
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    std::u16string connectionText_;
    std::u16string emulationText_;
    std::u16string elapsedText_;
    // Sizing: the terminal's area the window fits, and the re-entry guards of moving it.
    platform::SIZE terminalSize_{};
    platform::SIZE computedSize_{};
    bool refitting_ = false;
    bool inLayout_ = false;
    bool placing_ = false;
    bool activated_ = false;
    bool updatingBars_ = false;
    // A placement the document asked for before the first activation (usePosition then).
    std::optional<bool> pendingPlacement_;
    // Set for a window opened with a moved session (SetKeepTabs).
    bool keepCursor_ = false;
    // Where the window was made: one its opener moved elsewhere keeps that place.
    platform::POINT createdAt_{};
    // Full screen: the placement to come back to, and the bars hidden meanwhile.
    bool fullScreen_ = false;
    bool maximizedBeforeFullScreen_ = false;
    platform::WINDOWPLACEMENT placementBeforeFullScreen_{};
    bool barsBeforeFullScreen_[3] = {false, false, false};
    // The global options as this window last applied them: the instance (every window of
    // the process shares one, changed in place) and the values compared with it.
    YUnknownPointer<GlobalConfig> appliedOptions_;
    struct AppliedValues {
        bool disableResize = false;
        bool horizontalScrollbar = false;
        bool verticalScrollbar = false;
        bool minimizeToTray = false;
        CustomColors ansiColors;
        YUnicodeString menuToolbarFile;
        int mruCount = 0;
        ColorScheme activeScheme;
    };
    std::optional<AppliedValues> appliedValues_;
};
