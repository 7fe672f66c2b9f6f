// The main frame: its bars, its tabs, closing, and the requests of other instances.
#include "terminal/frame/main_frame.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

#include "foundation/file.h"
#include "foundation/path_variables.h"
#include "foundation/paths.h"
#include "foundation_ui/command_bars_layout_key.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/linkdesk_setup.h"
#include "platform/controls/tab_control.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"
#include "platform/framework/message_map.h"
#include "platform/framework/resource_images.h"
#include "platform/framework/resources.h"
#include "platform/framework/view.h"
#include "platform/window/message_queue.h"
#include "platform/window/top_level_windows.h"
#include "platform/window/window.h"
#include "platform/window/window_cursor.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_timers.h"
#include "profile/profile_store.h"
#include "profile/xml_file_store.h"
#include "terminal/frame/handover_buffer.h"
#include "terminal/frame/instance_config_folder.h"
#include "terminal/frame/keymap_editor_dialog.h"
#include "terminal/frame/terminal_frame_registration.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/session/host/find_document.h"
#include "terminal/session/host/tab_strip_document.h"

using namespace platform;

namespace {

// The timer whose ticks only wake the thread, so that the status panes are updated.
constexpr UINT_PTR kWakeTimerId = 1;
// In milliseconds, as SetTimer takes it, so an otherwise idle window gets one tick a second to
// refresh panes such as the elapsed time.
constexpr UINT kWakeTimerPeriod = 1000;

// The buttons of the main toolbar (0: a group begins).
constexpr std::array<UINT, 15> kMainToolbarButtons{IDM_FRAME_FILE_CONNECT,
                                                   IDM_FRAME_FILE_QUICK_CONNECT,
                                                   IDM_FRAME_FILE_CONNECT_IN_TAB,
                                                   0,
                                                   IDM_FRAME_FILE_RECONNECT,
                                                   IDM_FRAME_FILE_DISCONNECT,
                                                   0,
                                                   IDM_FRAME_EDIT_COPY,
                                                   IDM_FRAME_EDIT_PASTE,
                                                   IDM_FRAME_EDIT_FIND,
                                                   0,
                                                   IDM_FRAME_FILE_PRINT_SCREEN,
                                                   IDM_FRAME_OPTIONS_SESSION,
                                                   IDM_FRAME_OPTIONS_GLOBAL,
                                                   IDM_FRAME_FILE_LOG_SESSION};

// The 0 must stay first: it is the prompt pane, which the rest of the code addresses by index 0.
// The other panes carry a command id, and CreateCommandBars finds their places with
// CommandToIndex, so those may change order.
constexpr UINT kStatusPanes[]{0,
                              IDM_FRAME_PANE_CONNECTION,
                              IDM_FRAME_PANE_CURSOR,
                              IDM_FRAME_PANE_SIZE,
                              IDM_FRAME_PANE_EMULATION,
                              IDM_FRAME_PANE_ELAPSED,
                              ID_INDICATOR_CAPS,
                              ID_INDICATOR_NUM};
constexpr int kPromptPaneMinWidth = 100;
// "Ready", what the prompt pane shows while no menu item is chosen.
constexpr UINT kIdlePromptId = 57345;

// The tab bar's style: along the top, bordered right and below, as wide as the frame.
constexpr DWORD kTabBarStyle = CBRS_ALIGN_TOP | CBRS_BORDER_RIGHT | CBRS_BORDER_BOTTOM |
                               CBRS_SIZE_DYNAMIC | WS_CHILD | WS_VISIBLE;

// Two numbers in a pane's format (digits, blanks and plain letters only).
std::u16string PaneNumbers(const char* format, int first, int second) {
    // Room for 47 characters and the terminating zero, which is where the 47 in the clamp below
    // comes from.
    std::array<char, 48> text{};
    // snprintf returns the length the whole text would need, which can exceed the buffer, or a
    // negative number on failure. The clamp turns the first into a cut text and the second into an
    // empty one. With "%3d, %3d" and 5, 12 the text is "  5,  12" and the length 8.
    const int length = std::snprintf(text.data(), text.size(), format, first, second);
    // Each char is widened to one char16_t on its own, which is why the format has to stay within
    // plain ASCII.
    return std::u16string(text.data(), text.data() + std::clamp(length, 0, 47));
}

}  // namespace

// Maps messages and commands to the frame's handlers, with FrameWnd as the base map. Some entries
// are ranges whose two ends are the same id: a range handler is given the id, so that one method
// can serve several commands, as OnScrollbar does for both scroll bars.
const MessageMap* MainFrame::ThisMessageMap() {
    // Static, like the map below, so both are built on the first call and the returned pointer
    // stays valid after the function ends.
    static const MessageMapEntry entries[] = {
        MapMessage<&MainFrame::OnCreate>(WM_CREATE),
        MapMessage<&MainFrame::OnClose>(WM_CLOSE),
        MapMessage<&MainFrame::OnDestroy>(WM_DESTROY),
        MapMessage<&MainFrame::OnIdleUpdate>(WM_IDLEUPDATECMDUI),
        MapMessage<&MainFrame::OnTabTitles>(kTabTitlesMessage),
        MapMessage<&MainFrame::OnOpenAsTabs>(kOpenAsTabsMessage),
        MapMessage<&MainFrame::OnOpenInNewWindow>(kOpenInNewWindowMessage),
        MapMessage<&MainFrame::OnTabDropped>(kTabDroppedMessage),
        MapNotify<&MainFrame::OnTabSelChange>(TCN_SELCHANGE, TabDialogBar::kStripId),
        MapCommandRange<&MainFrame::OnSelectTab>(IDM_FRAME_TAB_SELECT_1, IDM_FRAME_TAB_SELECT_10),
        MapUpdateCommandRange<&MainFrame::OnUpdateSelectTab>(IDM_FRAME_TAB_SELECT_1,
                                                             IDM_FRAME_TAB_SELECT_10),
        MapUpdateCommandRange<&MainFrame::OnUpdatePane>(IDM_FRAME_PANE_EMULATION,
                                                        IDM_FRAME_PANE_ELAPSED),
        MapCommand<&MainFrame::OnKeymapEditor>(IDM_FRAME_TOOLS_KEYMAP_EDITOR),
        MapUpdateCommand<&MainFrame::OnUpdateKeymapEditor>(IDM_FRAME_TOOLS_KEYMAP_EDITOR),
        MapCommand<&MainFrame::OnCustomize>(IDM_FRAME_TOOLS_CUSTOMIZE),
        MapCommand<&MainFrame::OnGlobalOptions>(IDM_FRAME_OPTIONS_GLOBAL),
        MapUpdateCommand<&MainFrame::OnUpdateGlobalOptions>(IDM_FRAME_OPTIONS_GLOBAL),
        MapMessage<&MainFrame::OnCustomizeDropDown>(platform::kCustomizeDropDownMessage),
        // Sizing, placement and window modes (main_frame_sizing.cpp, main_frame_modes.cpp).
        MapMessage<&MainFrame::OnGetMinMaxInfo>(WM_GETMINMAXINFO),
        MapMessage<&MainFrame::OnMove>(WM_MOVE),
        MapMessage<&MainFrame::OnSizeChanged>(WM_SIZE),
        MapMessage<&MainFrame::OnActivate>(WM_ACTIVATE),
        MapMessage<&MainFrame::OnMenuSelect>(WM_MENUSELECT),
        MapCommand<&MainFrame::OnFullScreen>(IDM_FRAME_VIEW_FULL_SCREEN),
        MapUpdateCommand<&MainFrame::OnUpdateFullScreen>(IDM_FRAME_VIEW_FULL_SCREEN),
        MapCommand<&MainFrame::OnAlwaysOnTop>(IDM_FRAME_VIEW_ALWAYS_ON_TOP),
        MapCommandRange<&MainFrame::OnNeighbourWindow>(IDM_FRAME_WINDOW_NEXT,
                                                       IDM_FRAME_WINDOW_NEXT),
        MapCommandRange<&MainFrame::OnNeighbourWindow>(IDM_FRAME_WINDOW_PREVIOUS,
                                                       IDM_FRAME_WINDOW_PREVIOUS),
        MapUpdateCommand<&MainFrame::OnUpdateAlwaysOnTop>(IDM_FRAME_VIEW_ALWAYS_ON_TOP),
        MapCommandRange<&MainFrame::OnScrollbar>(IDM_FRAME_VIEW_VERT_SCROLL_BAR,
                                                 IDM_FRAME_VIEW_VERT_SCROLL_BAR),
        MapCommandRange<&MainFrame::OnScrollbar>(IDM_FRAME_VIEW_HORZ_SCROLL_BAR,
                                                 IDM_FRAME_VIEW_HORZ_SCROLL_BAR),
        MapUpdateCommandRange<&MainFrame::OnUpdateScrollbar>(IDM_FRAME_VIEW_VERT_SCROLL_BAR,
                                                             IDM_FRAME_VIEW_VERT_SCROLL_BAR),
        MapUpdateCommandRange<&MainFrame::OnUpdateScrollbar>(IDM_FRAME_VIEW_HORZ_SCROLL_BAR,
                                                             IDM_FRAME_VIEW_HORZ_SCROLL_BAR),
        MapCommandRange<&MainFrame::OnCustomCommand>(YCustomMenuToolbar::kFirstCustomId,
                                                     YCustomMenuToolbar::kLastCustomId),
        MapCommandRange<&MainFrame::OnUserButton>(IDM_FRAME_BUTTON_FIRST, IDM_FRAME_BUTTON_LAST),
        MapUpdateCommandRange<&MainFrame::OnUpdateUserButton>(IDM_FRAME_BUTTON_FIRST,
                                                              IDM_FRAME_BUTTON_LAST),
    };
    static const MessageMap map = MessageMap::Of<FrameWnd>(entries);
    return &map;
}

MainFrame::MainFrame() {
    // Done in the constructor, before the window exists, because OnCreate goes on to look up the
    // accelerators, the menu and the prompt strings by id.
    RegisterTerminalFrameResources();
    // The SSH2 plug-in's key wizards, for the key tools' commands.
    GetSpecialFunctions(static_cast<const char16_t*>(GetModuleDirectory()), u"SSH2.dll");
}

MainFrame::~MainFrame() = default;

// The class name, the style and the placement are written into the structure before the base class
// sees it, so that the base works with the final values.
bool MainFrame::PreCreateWindow(CREATESTRUCTW& create) {
    create.lpszClass = kWindowClassName;
    create.style &= ~FWS_ADDTOTITLE;
    PlaceInitially(create);
    return FrameWnd::PreCreateWindow(create);
}

MainFrame* GetTopLevelMainFrame(HWND window) {
    Wnd* object = Wnd::FromHandle(window);
    // A dynamic_cast of a null pointer gives null, so a window without a top-level frame ends the
    // same way as one whose top-level frame is of another type.
    return object != nullptr ? dynamic_cast<MainFrame*>(object->GetTopLevelFrame()) : nullptr;
}

bool MainFrame::PreTranslateMessage(MSG* message) {
    if (message->message == WM_MOUSEMOVE || message->message == WM_NCMOUSEMOVE) {
        const POINT at = message->pt;
        // Windows also sends mouse-move messages when the pointer has not moved, for instance when
        // a window appears under it. Comparing positions keeps such a message from showing a
        // hidden pointer again. The position is in screen coordinates, so client and non-client
        // moves compare directly.
        if (at.x != lastMouse_.x || at.y != lastMouse_.y) {
            lastMouse_ = at;
            ShowMouseCursor(true);
        }
    }
    return FrameWnd::PreTranslateMessage(message);
}

bool MainFrame::OnCmdMsg(CommandRequest& request) {
    // The chain stops at the first part that takes the request, so the order is also the
    // precedence: an id handled by the base's routing does not reach commands_, and one handled
    // there does not reach tools_.
    return FrameWnd::OnCmdMsg(request) || commands_.OnCmdMsg(request) || tools_.OnCmdMsg(request);
}

// Takes the messages whose numbers are obtained from a function, and the system menu's commands,
// before the base class dispatches through the message map. A branch that returns keeps its
// message from the base; whatever falls through ends at FrameWnd::WindowProc.
LRESULT MainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A later start hands its work only to an instance of its own configuration folder.
    if (message == ConfigFolderQueryMessage()) {
        // A wParam of 0 is refused before the comparison, so a sender without a mark gets 0
        // whatever this window's own mark is.
        return wParam != 0 && wParam == ConfigFolderMark(options_.configFolder) ? 1 : 0;
    }
    if (message == GlobalConfig::GetKindrowShowSelectionMessage()) {
        ShowSelectedTab(static_cast<int>(lParam));
        return 0;
    }
    // lParam points to the dialog's FINDREPLACEW. A null one is not dereferenced but goes on to
    // the base class like an unknown message.
    if (message == FrameFind::Message() && lParam != 0) {
        find_.OnReport(DocumentAs<IFindDocument>(), *reinterpret_cast<const FINDREPLACEW*>(lParam));
        return 0;
    }
    if (message == GlobalConfig::GetGlobalConfigChangeMessage()) {
        OnGlobalConfigChange(wParam, reinterpret_cast<HWND>(lParam));
        return 0;
    }
    // A definition file's item chosen in the system menu runs as from the menu bar.
    if (message == WM_SYSCOMMAND &&
        YCustomMenuToolbar::IsCustomCommandId(static_cast<int>(wParam & 0xFFFF))) {
        // Custom ids are picked out ahead of the general system-menu branch further down, so the
        // view and the document are not asked about them first.
        OnCustomCommand(static_cast<UINT>(wParam & 0xFFFF));
        return 0;
    }
    // Windows uses the low four bits of a WM_SYSCOMMAND wParam internally, so they are masked off
    // before comparing: 0xF122 & 0xFFF0 gives 0xF120, which is SC_RESTORE.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_RESTORE) {
        return OnSysRestore(wParam, lParam);
    }
    // Any other item of the system menu (the frame's own, or a definition file's naming a
    // built-in command) runs as the command of its id when some handler takes it; the
    // system handles the rest.
    if (message == WM_SYSCOMMAND) {
        CommandRequest request;
        // Here the whole low word is kept, because the frame's command ids use the low four bits
        // that the test for SC_RESTORE drops.
        request.id = LOWORD(wParam);
        if (OnCmdMsg(request)) {
            return 0;
        }
    }
    // A non-zero high word of lParam says that the popup about to open is the system menu. Its
    // items are brought up to date at this point, before they are seen, and the message still goes
    // on to the base class.
    if (message == WM_INITMENUPOPUP && HIWORD(lParam) != 0) {
        commands_.UpdateSystemMenu();
    }
    return FrameWnd::WindowProc(message, wParam, lParam);
}

void MainFrame::SetTermDoc(platform::Document* document) {
    // Set first, since DocumentAs is given no document and the two roles below are to come from
    // the new one. Call this before the window is created: CreateCommandBars hands the document
    // its recent lists and CreateTabBar passes it to the tab bar, and setting a document later
    // repeats neither.
    document_ = document;
    frameDocument_ = DocumentAs<IFrameDocument>();
    toolsDocument_ = DocumentAs<IFrameToolsDocument>();
}

void MainFrame::ShowFindDialog() {
    find_.Show(hwnd_, DocumentAs<IFindDocument>());
}

IFrameDocument* MainFrame::TakingDocument() const {
    // The closing mark is set by OnClose and taken back when the document refuses the close, so a
    // window that stayed open takes requests again without further steps.
    return frameDocument_ != nullptr && !frameDocument_->IsClosing() ? frameDocument_ : nullptr;
}

// --- Creation ---------------------------------------------------------------------------

LRESULT MainFrame::OnCreate(WPARAM wParam, LPARAM lParam) {
    // The base goes first because the bars need the finished frame window. A result of -1 from
    // WM_CREATE, here or at any later step, makes the system destroy the window and the creation
    // fail.
    if (FrameWnd::OnCreate(wParam, lParam) != 0) {
        return -1;
    }
    // The ticks only wake the message loop, and with it the idle updates of the panes.
    if (GetGlobalConfig()->Get(opt::global::UseOldIcons) == 0) {
        if (const HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(static_cast<WORD>(kIconId)))) {
            SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        }
    }
    SetTimer(hwnd_, kWakeTimerId, kWakeTimerPeriod, nullptr);
    // Set before the bars are built, so GetResizeFlag already answers true to code that asks while
    // the steps below run.
    created_ = true;
    if (!CreateCommandBars()) {
        return -1;
    }
    // The user button bar, shown by "User Button Bar".
    if (!buttonBar_.Create(this) || !buttonBar_.LoadButtons()) {
        return -1;
    }
    ShowButtonBar(commands_.IsButtonBarOn());
    // The chat window, docked at the bottom above the status bar, before the tab bar.
    if (!chatBar_.Create(this, commands_.IsChatWindowOn())) {
        return -1;
    }
    if (!CreateTabBar()) {
        return -1;
    }
    // The application orders its windows by when they were made.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, static_cast<LONG_PTR>(std::time(nullptr)));
    RECT window{};
    GetWindowRect(hwnd_, &window);
    createdAt_ = POINT{window.left, window.top};
    // This comes once every bar exists, so the options can reach all of them. The system menu
    // items follow, and a layout at the end covers everything that was added or shown before it.
    ApplyGlobalOptionsToFrame();
    commands_.AddSystemMenuItems();
    RecalcLayout();
    if (GetActiveView() != nullptr) {
        SetFocus(GetActiveView()->GetSafeHwnd());
    }
    return 0;
}

// Builds the bars in a fixed order: the default status bar, menu, context menu and toolbar first,
// then a definition file or a saved layout over them, then the steps that depend on the result
// (the recent lists' controls, the theme, the visibility). The frame gets the set when it is
// complete. A missing menu bar is a failure.
bool MainFrame::CreateCommandBars() {
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    commandBars_ = std::make_unique<CommandBars>(hwnd_);
    commandBars_->SetAccelerators(FindAcceleratorTable(nullptr, kResourceId));

    StatusBarPanes& status = commandBars_->GetStatusBar();
    status.SetIndicators(kStatusPanes, static_cast<int>(std::size(kStatusPanes)));
    // The prompt pane takes the width the other panes leave, so it is the one that shrinks in a
    // narrow window; the minimum set on the next line is its floor.
    status.SetPaneInfo(0, 0, SBPS_NOBORDERS | SBPS_STRETCH, 0);
    status.GetPane(0)->minWidth = kPromptPaneMinWidth;
    status.SetPaneText(0, LoadResourceString(kIdlePromptId));
    // The sample texts only size the panes: the session's fields show once they are known.
    for (const UINT pane : {IDM_FRAME_PANE_CONNECTION, IDM_FRAME_PANE_CURSOR, IDM_FRAME_PANE_SIZE,
                            IDM_FRAME_PANE_EMULATION, IDM_FRAME_PANE_ELAPSED}) {
        status.SetPaneText(status.CommandToIndex(pane), u"");
    }
    status.visible = config->Get(opt::global::ShowStatusBar);

    LoadMainMenu();
    CommandBar* menuBar = commandBars_->GetMenuBar();
    // LoadMainMenu returns nothing, so a menu resource that could not be loaded shows up here as a
    // missing menu bar.
    if (menuBar == nullptr) {
        return false;
    }
    CommandBar* context = commandBars_->AddContextMenu(kContextMenuId);
    recentLists_.Create(hwnd_, *commandBars_, context);
    if (frameDocument_ != nullptr) {
        // The document holds a pointer to a member of the frame from here on. OnClose takes it
        // back with a null before the lists are destroyed.
        frameDocument_->SetRecentLists(&recentLists_);
    }
    CommandBar* toolbar = commandBars_->AddToolbar(u"Main Toolbar", kMainToolbarId);
    LoadMainToolbar(*toolbar);
    // A definition file replaces the default bars; its bars are never laid out from the file
    // of the default ones.
    std::u16string menuFile = options_.menuToolbarFile;
    // The start option wins over the global option. The path from the global option has its
    // variables expanded, while the one from the start options is used as given.
    if (menuFile.empty()) {
        menuFile = static_cast<const char16_t*>(
            ExpandPath(YUnicodeString(config->Get(opt::global::MenuToolbarFile))));
    }
    // There are three outcomes: a definition file that loads builds the bars; otherwise a layout
    // file that exists in the configuration folder is applied to the default bars; otherwise the
    // defaults stay as they are. A definition file needs the context menu, so without one the
    // first case is skipped.
    if (context != nullptr && menuDefinitions_.Load(menuFile, hwnd_, LayoutFilePath())) {
        menuDefinitions_.Build(*commandBars_, *context, *toolbar, hwnd_);
    } else if (!options_.configFolder.empty() &&
               YFileStatus(ToYUnicodeString(LayoutFilePath())).Exists()) {
        // Only a saved layout is read: the XML library is not loaded for a window whose bars
        // keep their defaults.
        YXmlFileStoreFactory factory(ToYUnicodeString(options_.configFolder), u"Settings", u"1.0");
        // The store works through the factory's address, so the factory is declared first and
        // therefore destroyed last.
        YProfileStore store(&factory);
        LoadCommandBarsState(*commandBars_, *OpenCommandBarsLayoutKey(store));
    }
    // Building from a definition file or loading a layout may have replaced the controls the lists
    // were created with, so they are looked up again. The context menu is fetched anew for the
    // same reason.
    recentLists_.Rebind(*commandBars_, GetContextMenuBar());
    // SetTheme also fills theme_, the value OnClose writes back to the global option. It passes
    // the theme on because commandBars_ exists by now.
    SetTheme(static_cast<int>(config->Get(opt::global::QuellternToolbarTheme)));
    // The visibility comes after the layout is loaded, so these options decide over whatever the
    // layout contained. The start options can hide a bar that the global options show, but not
    // show one that those hide.
    menuBar->visible = !options_.noMenu && config->Get(opt::global::ShowMenuBar);
    toolbar->visible = !options_.noToolbar && config->Get(opt::global::ShowToolbar);
    // The frame gets a plain pointer; commandBars_ keeps the ownership, so the bars have to stay
    // alive as long as the frame uses them.
    SetFrameBars(commandBars_.get());
    return true;
}

bool MainFrame::CreateTabBar() {
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    if (!rebar_.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, kRebarId)) {
        return false;
    }
    if (!tabBar_.Create(this, DocumentAs<ITabStripDocument>(), *config.Get(), kTabBarStyle)) {
        return false;
    }
    rebar_.AddBar(&tabBar_, RBBS_NOGRIPPER);
    // Created without WS_VISIBLE, unlike the rebar and the tab bar, so it takes its place in the
    // rebar without being shown.
    if (!hiddenToolbar_.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | CBRS_TOP, kHiddenToolbarId) ||
        !rebar_.AddBar(&hiddenToolbar_, RBBS_NOGRIPPER)) {
        return false;
    }
    UpdateTabBarVisibility();
    return true;
}

// Loads the default menu, at creation and again when the customisation sheet resets the menu bar.
// The visibility is read before SetMenu and put back afterwards, so a reset does not bring back a
// hidden menu; on the first load there is no bar yet and it counts as visible.
void MainFrame::LoadMainMenu() {
    const bool visible =
        commandBars_->GetMenuBar() == nullptr || commandBars_->GetMenuBar()->visible;
    CommandBar* menuBar = commandBars_->SetMenu(u"Menu Bar", kResourceId);
    if (menuBar == nullptr) {
        return;
    }
    menuBar->visible = visible;
    // Repeated on each load, so a reset cannot bring the Script menu back while scripting is
    // disabled. The caption is compared with its ampersand. The loop ends at the removal, because
    // the items after it move down by one.
    if (GetGlobalConfig()->DisableAllScripting()) {
        for (int i = 0; i < menuBar->GetCount(); ++i) {
            if (menuBar->GetAt(i)->caption == u"&Script") {
                menuBar->Remove(i);
                break;
            }
        }
    }
}

void MainFrame::LoadMainToolbar(CommandBar& toolbar) {
    commandBars_->LoadToolbar(&toolbar, kMainToolbarButtons.data(),
                              static_cast<int>(kMainToolbarButtons.size()));
    // Buttons without an image show their tooltip's text.
    for (int i = 0; i < toolbar.GetCount(); ++i) {
        // A button that has neither an icon nor a caption would be blank, so its tooltip text
        // becomes its caption. One with either of them is left as loaded.
        CommandBarControl* button = toolbar.GetAt(i);
        if (button->iconId == 0 && button->caption.empty()) {
            button->caption = button->tooltip;
        }
    }
}

CommandBar* MainFrame::GetContextMenuBar() const {
    return commandBars_ != nullptr ? commandBars_->FindContextMenu(kContextMenuId) : nullptr;
}

void MainFrame::ShowMouseCursor(bool show) {
    // The display count moves one step per call; a few steps always reach the wanted side.
    for (int step = 0; step < 16 && (cursorCount_ < 0) == show; ++step) {
        cursorCount_ = ShowCursor(show ? TRUE : FALSE);
    }
}

void MainFrame::FlashIfEnabled() {
    // What is tested is the window's state: it flashes when it is minimised or another window is
    // in the foreground, and a window the user is working in is left alone.
    if (IsIconic(hwnd_) != FALSE || GetForegroundWindow() != hwnd_) {
        FlashWindow(hwnd_, TRUE);
    }
}

LRESULT MainFrame::OnDestroy(WPARAM, LPARAM) {
    // A hidden pointer is normally brought back by the next mouse move in PreTranslateMessage. A
    // window that is going away gets no more of those, so it is restored here.
    ShowMouseCursor(true);
    return Default();
}

void MainFrame::AddToRecentSessions(const YUnicodeString& path) {
    recentLists_.AddSession(path);
}

bool MainFrame::IsChatBarVisible() const {
    return chatBar_.GetSafeHwnd() != nullptr && IsWindowVisible(chatBar_.GetSafeHwnd()) != FALSE;
}

void MainFrame::ShowChatBar(bool show) {
    if (chatBar_.GetSafeHwnd() != nullptr && show != IsChatBarVisible()) {
        ShowControlBar(&chatBar_, show, false);
    }
}

bool MainFrame::IsButtonBarVisible() const {
    return buttonBar_.GetSafeHwnd() != nullptr &&
           IsWindowVisible(buttonBar_.GetSafeHwnd()) != FALSE;
}

void MainFrame::ShowButtonBar(bool show) {
    if (buttonBar_.GetSafeHwnd() != nullptr && show != IsButtonBarVisible()) {
        ShowControlBar(&buttonBar_, show, false);
    }
}

void MainFrame::SetFocusToSessionOrChat() {
    const HWND edit = chatBar_.GetEditWindow();
    View* view = GetActiveView();
    // Works as a toggle. With the focus in the chat's edit field it goes to the view; from
    // anywhere else it goes to the chat when that is visible. With the chat hidden, or without a
    // view to go back to, the focus stays where it is.
    if (edit != nullptr && GetFocus() == edit) {
        if (view != nullptr) {
            SetFocus(view->GetSafeHwnd());
        }
    } else if (edit != nullptr && IsChatBarVisible()) {
        chatBar_.FocusEdit();
    }
}

void MainFrame::UpdateChatFocus(HWND losing, HWND gaining) {
    View* view = GetActiveView();
    // Records on a focus change whether the chat is the place to return to; RestoreChatFocus uses
    // the answer later. Without an active view a null handle is passed in the view's place.
    chatFocus_ = ChatFocusAfter(losing, gaining, chatBar_.GetEditWindow(),
                                view != nullptr ? view->GetSafeHwnd() : nullptr);
}

void MainFrame::RestoreChatFocus() {
    const HWND edit = chatBar_.GetEditWindow();
    // Nothing is restored when the edit field already has the focus, and the remembered state is
    // then kept for a later call.
    if (edit == nullptr || GetFocus() == edit || !chatFocus_) {
        return;
    }
    // The memory is used up even when the chat turns out to be hidden, so showing it later does
    // not make an old focus change pull the focus away from the session.
    chatFocus_ = false;
    if (IsChatBarVisible()) {
        chatBar_.FocusEdit();
    }
}

void MainFrame::SetTheme(int theme) {
    // Remembered even while there are no bars. CreateCommandBars sets the theme from the global
    // options, though, so a number given before the window is created does not last.
    theme_ = theme;
    if (commandBars_ != nullptr) {
        commandBars_->SetTheme(theme);
    }
}

int MainFrame::GetToolbarHeight() const {
    const CommandBar* toolbar =
        commandBars_ != nullptr ? commandBars_->FindCommandBar(kMainToolbarId) : nullptr;
    if (toolbar == nullptr || !toolbar->visible) {
        return 0;
    }
    // The rectangle comes from the bar's last layout, so a change to the toolbar shows in this
    // height after the next RecalcLayout.
    return toolbar->rect.bottom - toolbar->rect.top;
}

// --- Tabs -------------------------------------------------------------------------------

void MainFrame::AddTab(TermSession& session, const std::u16string& title) {
    tabBar_.AddTab(&session, title);
    // The tab has to be in the bar before this call: without a document the number of tabs decides
    // whether the bar shows.
    UpdateTabBarVisibility();
    commands_.AddSystemMenuItems();
}

void MainFrame::InsertTab(int index, TermSession& session, const std::u16string& title) {
    tabBar_.InsertTab(index, &session, title);
    UpdateTabBarVisibility();
    commands_.AddSystemMenuItems();
}

void MainFrame::SelectTab(TermSession& session) {
    // Changes the strip but does not tell the document; a caller that also wants the session made
    // active does that first, as SelectTabAt does.
    tabBar_.SelectTab(&session);
    IFrameDocument* document = frameDocument_;
    if (document != nullptr && document->IsSessionConnected(session)) {
        // Puts the connected image back in place of the activity image. A session that is not
        // connected keeps the image it has.
        tabBar_.SetTabImage(&session, 1);
    }
    commands_.AddSystemMenuItems();
    FollowActiveSessionBars();
}

void MainFrame::RemoveTab(TermSession& session) {
    // A session without a tab leaves the selection, the layout and the system menu untouched.
    if (!tabBar_.DeleteTab(&session)) {
        return;
    }
    tabBar_.LayoutTabs();
    // The strip goes to its first tab whichever one was removed. The document's active session is
    // not changed here.
    tabBar_.SelectTabAt(0);
    UpdateTabBarVisibility();
    commands_.AddSystemMenuItems();
}

void MainFrame::SetTabItem(int index, TermSession& session, const std::u16string& text) {
    tabBar_.SetTabItem(index, &session, text);
}

void MainFrame::MarkTabDisconnected(TermSession& session) {
    // The tab images by number: 0 for disconnected, 1 for connected, 2 for activity.
    tabBar_.SetTabImage(&session, 0);
}

void MainFrame::MarkTabConnected(TermSession& session) {
    tabBar_.SetTabImage(&session, 1);
}

void MainFrame::MarkTabActivity(TermSession& session) {
    tabBar_.SetTabImage(&session, 2);
}

void MainFrame::AlertTab(TermSession& session) {
    // The alert runs until StopTabAlert, which OnTabSelChange calls when the user turns to the
    // tab.
    tabBar_.StartTabAlert(&session);
}

bool MainFrame::IsTabBarVisible() const {
    return tabBar_.GetSafeHwnd() != nullptr && IsWindowVisible(tabBar_.GetSafeHwnd()) != FALSE;
}

void MainFrame::UpdateTabBarVisibility() {
    if (tabBar_.GetSafeHwnd() == nullptr) {
        return;
    }
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    IFrameDocument* document = frameDocument_;
    // The document decides whether the bar is needed; without one, more than one tab does.
    const bool needed = document != nullptr ? document->NeedsTabBar() : tabBar_.GetTabCount() > 1;
    // "Show Session Tabs" off hides the bar in every case. With it on, one tab shows the bar
    // unless the option for multiple tabs is also on, in which case the bar waits until it is
    // needed.
    const bool show = config->Get(opt::global::ShowSessionTabs) != 0 &&
                      (!config->Get(opt::global::ShowMultipleTabsOnly) || needed);
    // Leaving early when nothing changes matters because this runs with each tab added or removed,
    // and RecalcLayout also fits the window to the terminal again.
    if (show == IsTabBarVisible()) {
        return;
    }
    // The tab bar and the rebar around it change together, so that a hidden tab bar leaves no
    // empty strip. The tab control is resized after the layout, when the bar has its new size.
    ShowWindow(tabBar_.GetSafeHwnd(), show ? SW_SHOW : SW_HIDE);
    ShowWindow(rebar_.GetSafeHwnd(), show ? SW_SHOW : SW_HIDE);
    RecalcLayout();
    if (show) {
        tabBar_.ResizeTabControl();
    }
}

void MainFrame::OnTabSelChange(NMHDR*, LRESULT* result) {
    *result = 0;
    // TCN_SELCHANGE arrives after the strip has changed its selection, so the current one is the
    // tab the user chose. The document then follows the strip, the reverse of the order in
    // SelectTabAt.
    const int index = static_cast<int>(GetTabControl().SendMessage(TCM_GETCURSEL));
    TermSession* session = tabBar_.GetTabSession(index);
    IFrameDocument* document = frameDocument_;
    if (session == nullptr) {
        return;
    }
    if (document != nullptr) {
        document->SetActiveSession(*session);
    }
    tabBar_.StopTabAlert(session);
    commands_.AddSystemMenuItems();
    FollowActiveSessionBars();
}

void MainFrame::SelectTabAt(int index) {
    // The index can come from a tab command or from the tray launcher's message, so one that names
    // no tab is ignored.
    TermSession* session = index >= 0 ? tabBar_.GetTabSession(index) : nullptr;
    if (session == nullptr) {
        return;
    }
    if (IFrameDocument* document = frameDocument_; document != nullptr) {
        // The document switches first, so that the bars brought into line at the end of SelectTab
        // follow the new session and not the one being left.
        document->SetActiveSession(*session);
    }
    SelectTab(*session);
}

void MainFrame::ShowSelectedTab(int index) {
    // SW_RESTORE would take a maximised window out of that state, so such a window is shown
    // maximised again; a minimised one is brought back. The window comes up even when the index
    // names no tab.
    ShowWindow(hwnd_, IsZoomed(hwnd_) != FALSE ? SW_SHOWMAXIMIZED : SW_RESTORE);
    SelectTabAt(index);
}

void MainFrame::OnSelectTab(UINT id) {
    // The ids run in tab order, so the difference is the zero-based index: 59003 - 59000 = 3, the
    // fourth tab.
    SelectTabAt(static_cast<int>(id - IDM_FRAME_TAB_SELECT_1));
}

void MainFrame::OnUpdateSelectTab(CmdUI* ui) {
    // With three tabs, 59002 gives 2 < 3 and is enabled, while 59003 gives 3 and is greyed.
    ui->Enable(static_cast<int>(ui->id - IDM_FRAME_TAB_SELECT_1) < tabBar_.GetTabCount());
}

LRESULT MainFrame::OnTabDropped(WPARAM, LPARAM lParam) {
    // The record belongs to the receiver from here on and is freed on every way out, including the
    // early return without a document. The sender has to allocate it with new and leave it alone
    // once it is sent.
    const std::unique_ptr<TabMoveRecord> move(reinterpret_cast<TabMoveRecord*>(lParam));
    IFrameDocument* document = frameDocument_;
    if (move == nullptr || document == nullptr) {
        return 0;
    }
    // The tab is found by its session: one closed since the drop moves nothing.
    const int index = tabBar_.FindTab(move->session);
    if (index >= 0) {
        document->OnTabDropped(index, move->insertPosition, move->destinationThreadId);
    }
    return 0;
}

// --- Status bar -------------------------------------------------------------------------

std::u16string MainFrame::FormatCursorPosition(int row, int column) {
    // Positions are kept zero-based and shown from 1: row 0, column 0 appears as "  1,   1".
    return PaneNumbers("%3d, %3d", row + 1, column + 1);
}

std::u16string MainFrame::FormatWindowSize(int rows, int columns) {
    // These are counts, so nothing is added: 24 and 80 give " 24 Rows,  80 Cols".
    return PaneNumbers("%3d Rows, %3d Cols", rows, columns);
}

void MainFrame::SetStatusText(const char16_t* text) {
    if (commandBars_ == nullptr) {
        return;
    }
    StatusBarPanes& status = commandBars_->GetStatusBar();
    // Records what the pane stands for, which OnIdleUpdate and RefreshIdlePrompt test. Null asks
    // for the idle prompt. An empty string is a text like any other: it blanks the pane and counts
    // as not idle.
    promptId_ = text != nullptr ? 0 : kIdlePromptId;
    status.SetPaneText(0,
                       text != nullptr ? std::u16string(text) : LoadResourceString(kIdlePromptId));
    if (hwnd_ != nullptr) {
        InvalidateRect(hwnd_, &status.rect, FALSE);
    }
}

LRESULT MainFrame::OnMenuSelect(WPARAM wParam, LPARAM lParam) {
    // This pair of values is how WM_MENUSELECT reports that the menu has closed.
    if (HIWORD(wParam) == 0xFFFF && lParam == 0) {
        SetStatusText(nullptr);
        return 0;
    }
    // A definition file's item carries its own prompt; a built-in one has the string of its id.
    const auto* item = reinterpret_cast<const CommandBarControl*>(lParam);
    std::u16string prompt = item != nullptr ? item->description : std::u16string();
    if (prompt.empty() && LOWORD(wParam) != 0) {
        prompt = LoadResourceString(LOWORD(wParam));
        // The string may hold the prompt, a line break and then a tooltip, of which the first part
        // is shown: "Copy the selection\nCopy" gives "Copy the selection". Without a line break
        // find returns npos and substr keeps the whole text.
        prompt = prompt.substr(0, prompt.find(u'\n'));
    }
    // The pointer is not null even for an empty prompt, so an item without one blanks the pane
    // instead of showing "Ready".
    SetStatusText(prompt.c_str());
    return 0;
}

void MainFrame::RefreshIdlePrompt() {
    // Leaves a menu item's prompt alone. When the pane is idle, the remembered id is set to 0 so
    // that it differs from promptId_, and the next OnIdleUpdate asks the document for its state
    // again.
    if (promptId_ == kIdlePromptId) {
        SetStatusText(nullptr);
        lastIdlePrompt_ = 0;
    }
}

LRESULT MainFrame::OnIdleUpdate(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = OnIdleUpdateCmdUI(wParam, lParam);
    // The document is asked when the prompt id has changed since the last pass, not on every one.
    // A menu item sets the id to 0 and closing the menu sets it back to 57345, so the pass after
    // that looks the state up again.
    if (promptId_ == lastIdlePrompt_ || commandBars_ == nullptr) {
        return result;
    }
    lastIdlePrompt_ = promptId_;
    IFrameDocument* document = frameDocument_;
    if (promptId_ != kIdlePromptId || document == nullptr) {
        return result;
    }
    const IFrameDocument::IdleState state = document->GetActiveIdleState();
    std::u16string prompt;
    // The first state that applies wins: a session that is both held and locked shows "Hold
    // screen". The monitor's text appears when none of the three is set.
    if (state.screenHeld) {
        prompt = u"Hold screen";
    } else if (state.outputSuspended) {
        prompt = u"Suspend output";
    } else if (state.locked) {
        prompt = u"Locked";
    } else {
        prompt = state.monitorStatus;
        // Line ends are stripped at the end of the text; those inside it stay.
        while (!prompt.empty() && (prompt.back() == u'\n' || prompt.back() == u'\r')) {
            prompt.pop_back();
        }
    }
    if (!prompt.empty()) {
        // Shown in place of "Ready", which it still stands for.
        StatusBarPanes& status = commandBars_->GetStatusBar();
        // Written to the pane directly, because SetStatusText would set promptId_ to 0 and the
        // pane would no longer count as idle.
        status.SetPaneText(0, prompt);
        InvalidateRect(hwnd_, &status.rect, FALSE);
    }
    return result;
}

std::u16string MainFrame::GetStatusText() const {
    return commandBars_ != nullptr ? commandBars_->GetStatusBar().GetShownText(0)
                                   : std::u16string();
}

void MainFrame::SetStatusWindowSize(int rows, int columns) {
    // The numbers are just stored; OnUpdatePane formats them when the panes are next updated, so
    // frequent changes cost little.
    statusRows_ = rows;
    statusColumns_ = columns;
}

void MainFrame::SetStatusCursorPosition(int row, int column) {
    cursorRow_ = row;
    cursorColumn_ = column;
}

void MainFrame::SetStatusPaneText(UINT paneId, const std::u16string& text) {
    // Three panes keep a text of their own. The cursor and size panes are formatted from numbers,
    // so a text for them, or for any other id, is dropped.
    switch (paneId) {
        case IDM_FRAME_PANE_CONNECTION:
            connectionText_ = text;
            break;
        case IDM_FRAME_PANE_EMULATION:
            emulationText_ = text;
            break;
        case IDM_FRAME_PANE_ELAPSED:
            elapsedText_ = text;
            break;
        default:
            break;
    }
}

bool MainFrame::IsPaneShown(UINT paneId) const {
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    switch (paneId) {
        case IDM_FRAME_PANE_CURSOR:
            return config->Get(opt::global::ShowCursorPositionIndicator) != 0;
        case IDM_FRAME_PANE_SIZE:
            return config->Get(opt::global::ShowWindowSizeIndicator) != 0;
        case IDM_FRAME_PANE_ELAPSED:
            return config->Get(opt::global::ShowElapsedTime);
        default:
            return true;
    }
}

std::u16string MainFrame::GetStatusPaneText(UINT paneId) const {
    // A pane that its option turns off gives an empty text, while its stored value stays and is
    // shown again once the option is back on.
    if (!IsPaneShown(paneId)) {
        return {};
    }
    switch (paneId) {
        case IDM_FRAME_PANE_CONNECTION:
            return connectionText_;
        case IDM_FRAME_PANE_CURSOR:
            return FormatCursorPosition(cursorRow_, cursorColumn_);
        case IDM_FRAME_PANE_SIZE:
            return FormatWindowSize(statusRows_, statusColumns_);
        case IDM_FRAME_PANE_EMULATION:
            return emulationText_;
        case IDM_FRAME_PANE_ELAPSED:
            return elapsedText_;
        default:
            return {};
    }
}

void MainFrame::OnUpdatePane(CmdUI* ui) {
    // The options are read at each update, so a changed indicator option takes effect at the next
    // pass without anyone telling the status bar.
    ui->Enable(IsPaneShown(ui->id));
    ui->SetText(GetStatusPaneText(ui->id));
}

// --- Closing ----------------------------------------------------------------------------

std::u16string MainFrame::LayoutFilePath() const {
    // An empty result means there is no configuration folder and so no layout to read or write.
    return options_.configFolder.empty() ? std::u16string()
                                         : options_.configFolder + u"/" + kLayoutFileName;
}

void MainFrame::SaveBarLayout() {
    // Bars built from a definition file are not written, since the layout file belongs to the
    // default ones.
    if (!barLayoutChanged_ || options_.configFolder.empty() || commandBars_ == nullptr ||
        !UsesDefaultMenus()) {
        return;
    }
    YXmlFileStoreFactory factory(ToYUnicodeString(options_.configFolder), u"Settings", u"1.0");
    YProfileStore store(&factory);
    SaveCommandBarsState(*commandBars_, *OpenCommandBarsLayoutKey(store));
    // Cleared so that, after a close the document refused, the next one does not write the same
    // layout again.
    barLayoutChanged_ = false;
}

LRESULT MainFrame::OnClose(WPARAM wParam, LPARAM lParam) {
    IFrameDocument* document = frameDocument_;
    if (document != nullptr) {
        // The confirmation can keep a message loop running, so another WM_CLOSE may arrive during
        // it; the mark makes that one return at once.
        if (document->IsClosing()) {
            return 0;
        }
        document->SetClosing(true);
    }
    {
        // The block ends the hold on the configuration before the framework's close below, which
        // may take the window down.
        const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
        config->Set(opt::global::QuellternToolbarTheme, theme_);
        const CommandBar* toolbar =
            commandBars_ != nullptr ? commandBars_->FindCommandBar(kMainToolbarId) : nullptr;
        // With the toolbar hidden by a start option, its state says nothing about the user's
        // choice, so the saved option is left as it was.
        if (!options_.noToolbar && toolbar != nullptr) {
            config->Set(opt::global::ShowToolbar, toolbar->visible);
        }
    }
    if (document != nullptr) {
        // The document lets go of the lists before they are destroyed on the next step.
        document->SetRecentLists(nullptr);
    }
    recentLists_.Destroy();
    SaveBarLayout();
    // Copied because the base's close can end the frame itself. After that call no member is
    // touched, and the document is used only if IsWindow finds the window still there.
    const HWND window = hwnd_;
    FrameWnd::OnClose(wParam, lParam);
    // A close the document refused leaves the window open: a later close asks again.
    if (IsWindow(window) != FALSE && document != nullptr) {
        document->SetClosing(false);
    }
    return 0;
}

// --- Requests of other instances --------------------------------------------------------

LRESULT MainFrame::OnTabTitles(WPARAM, LPARAM lParam) {
    IFrameDocument* document = TakingDocument();
    if (document == nullptr) {
        return 0;
    }
    return static_cast<LRESULT>(
        WriteTabTitles(document->GetTabTitles(), static_cast<DWORD>(lParam)));
}

LRESULT MainFrame::OnOpenAsTabs(WPARAM, LPARAM lParam) {
    IFrameDocument* document = TakingDocument();
    if (document == nullptr) {
        return 0;
    }
    const auto strings = ReadHandoverStrings(static_cast<DWORD>(lParam), 1);
    // A sender that no longer waits opens the sessions itself.
    return strings && platform::ClaimSentMessage() &&
                   document->OpenHandedOverCommandLine(strings->front())
               ? 1
               : 0;
}

LRESULT MainFrame::OnOpenInNewWindow(WPARAM wParam, LPARAM lParam) {
    IFrameDocument* document = TakingDocument();
    if (document == nullptr) {
        return 0;
    }
    // wParam is the number of strings expected in the mapping, unlike the request above, which
    // carries exactly one.
    const auto strings =
        ReadHandoverStrings(static_cast<DWORD>(lParam), static_cast<DWORD>(wParam));
    return strings && platform::ClaimSentMessage() && document->OpenSessionsInNewWindow(*strings)
               ? 1
               : 0;
}

// --- The keymap editor and the customisation sheet ---------------------------------------

void MainFrame::OnUpdateKeymapEditor(CmdUI* ui) {
    std::u16string name;
    std::u16string file;
    // The name and the file are needed to make the call, but just its result counts here.
    ui->Enable(toolsDocument_ != nullptr && toolsDocument_->GetActiveKeymap(name, file));
}

void MainFrame::OnKeymapEditor() {
    std::u16string name;
    std::u16string file;
    if (toolsDocument_ == nullptr || !toolsDocument_->GetActiveKeymap(name, file)) {
        return;
    }
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    KeymapEditorDialog editor(name, file, config.Get(), this);
    editor.DoModal();
    // Read however the dialog was closed; a name that differs from the session's file is what
    // leads to the question.
    const std::u16string edited = editor.GetKeymapFileName();
    if (edited != file) {
        const std::u16string question = u"Change active keymap file to: " + edited;
        if (MessageBoxW(hwnd_, question.c_str(), u"Keymap Editor", MB_YESNO | MB_ICONQUESTION) ==
            IDYES) {
            // The return skips the reload below, which would put the old file back. Answering No
            // falls through to it, and the session keeps its file with the edits read in.
            toolsDocument_->LoadActiveCustomKeymap(edited);
            return;
        }
    }
    // The session's own file is read again, so that the edits take effect.
    if (!file.empty()) {
        toolsDocument_->LoadActiveCustomKeymap(file);
    }
}

void MainFrame::OnCustomize() {
    if (commandBars_ == nullptr) {
        return;
    }
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    CustomizeSite site(*this);
    ShowCustomizationSheet(site, kResourceId, config->DisableAllScripting(),
                           config->Get(opt::global::EnableTermcapEditing), this);
}

void MainFrame::CustomizeSite::ResetCommandBar(CommandBar& bar) {
    // The menu bar is recognised by its identity and the main toolbar by its id. For any other bar
    // there are no defaults to load, so it stays as it is.
    if (&bar == frame_.commandBars_->GetMenuBar()) {
        frame_.LoadMainMenu();
    } else if (bar.GetBarId() == kMainToolbarId) {
        frame_.LoadMainToolbar(bar);
    }
}

void MainFrame::CustomizeSite::OnCommandBarsCustomized() {
    // The recent lists find their controls again: the menus may have been rebuilt.
    frame_.recentLists_.Rebind(*frame_.commandBars_, frame_.GetContextMenuBar());
    // Marks the layout as changed; SaveBarLayout writes it when the window closes, not now.
    frame_.MarkBarLayoutChanged();
    frame_.RecalcLayout();
}

// --- The user button bar ---------------------------------------------------------------------

void MainFrame::OnUserButton(UINT id) {
    const int index = static_cast<int>(id - IDM_FRAME_BUTTON_FIRST);
    ProfileUserButtonMap* map = buttonBar_.GetButtonMap();
    // The map is checked before GetAt uses it, and an inactive button is refused here too, so the
    // command does nothing even if it arrives while the button is not greyed.
    if (toolsDocument_ == nullptr || map == nullptr || !buttonBar_.IsButtonActive(index)) {
        return;
    }
    const ProfileUserButtonMap::Item& button = map->GetAt(index);
    toolsDocument_->RunButtonFunction(button.functionCode, ToU16String(button.runText));
}

void MainFrame::OnUpdateUserButton(CmdUI* ui) {
    // The bar is locked with the active session: its list disabled, its buttons inert.
    TermSession* active = frameDocument_ != nullptr ? frameDocument_->GetActiveSession() : nullptr;
    // The lock is set before the next line, since whether a button is active depends on it.
    // Without an active session the bar is unlocked.
    buttonBar_.SetLocked(active != nullptr && frameDocument_->IsSessionLocked(*active));
    ui->Enable(buttonBar_.IsButtonActive(static_cast<int>(ui->id - IDM_FRAME_BUTTON_FIRST)));
}

void MainFrame::OnCustomCommand(UINT id) {
    // Reached through the command map and also straight from WindowProc for the system menu. The
    // tools role is passed on even when the document does not play it, and is then null.
    menuDefinitions_.RunCustomCommand(id, toolsDocument_, hwnd_);
}
