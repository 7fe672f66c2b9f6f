// The main frame: its bars, its tabs, closing, and the requests of other instances.
#include "terminal/frame/main/main_frame.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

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
#include "terminal/frame/customize/customization_dialog.h"
#include "terminal/frame/keymap_editor/keymap_editor_dialog.h"
#include "terminal/frame/main/control_bar_shown.h"
#include "terminal/frame/main/handover_buffer.h"
#include "terminal/frame/main/instance_config_folder.h"
#include "terminal/frame/terminal_frame_registration.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/session/host/chat_document.h"
#include "terminal/session/host/document_roles.h"
#include "terminal/session/host/find_document.h"
#include "terminal/session/host/frame_commands_document.h"
#include "terminal/session/host/recent_lists.h"
#include "terminal/session/host/session_opening.h"
#include "terminal/session/host/settings_in_window.h"
#include "terminal/session/host/tab_strip_document.h"

using namespace platform;

namespace {

// The timer whose ticks only wake the thread, so that the status panes are updated.
constexpr UINT_PTR kWakeTimerId = 1;
// In milliseconds, so the thread wakes about once a second even without input.
constexpr UINT kWakeTimerPeriod = 1000;

}  // namespace

// Ties messages and command ids to the handlers, with FrameWnd's map as the base for what is not
// listed. WindowProc sees each message before this table does, so the registered messages and the
// system commands it answers never get here.
const MessageMap* MainFrame::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&MainFrame::OnCreate>(WM_CREATE),
        MapMessage<&MainFrame::OnClose>(WM_CLOSE),
        MapMessage<&MainFrame::OnDestroy>(WM_DESTROY),
        MapMessage<&MainFrame::OnIdleUpdate>(WM_IDLEUPDATECMDUI),
        MapMessage<&MainFrame::OnTabTitles>(kTabTitlesMessage),
        MapMessage<&MainFrame::OnOpenAsTabs>(kOpenAsTabsMessage),
        MapMessage<&MainFrame::OnOpenInNewWindow>(kOpenInNewWindowMessage),
        MapMessage<&MainFrame::OnTabDropped>(kTabDroppedMessage),
        MapCommand<&MainFrame::OnKeymapEditor>(IDM_FRAME_TOOLS_KEYMAP_EDITOR),
        MapUpdateCommand<&MainFrame::OnUpdateKeymapEditor>(IDM_FRAME_TOOLS_KEYMAP_EDITOR),
        MapCommand<&MainFrame::OnCustomize>(IDM_FRAME_TOOLS_CUSTOMIZE),
        MapMessage<&MainFrame::OnCustomizeDropDown>(platform::kCustomizeDropDownMessage),
        // Sizing and placement (frame_sizing.h).
        MapMessage<&MainFrame::OnGetMinMaxInfo>(WM_GETMINMAXINFO),
        MapMessage<&MainFrame::OnMove>(WM_MOVE),
        MapMessage<&MainFrame::OnSizeChanged>(WM_SIZE),
        MapMessage<&MainFrame::OnActivate>(WM_ACTIVATE),
        MapMessage<&MainFrame::OnMenuSelect>(WM_MENUSELECT),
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
    RegisterTerminalFrameResources();
    // The SSH2 plug-in's key wizards, for the key tools' commands.
    GetSpecialFunctions(static_cast<const char16_t*>(GetModuleDirectory()), u"SSH2.dll");
}

MainFrame::~MainFrame() = default;

bool MainFrame::PreCreateWindow(CREATESTRUCTW& create) {
    create.lpszClass = kWindowClassName;
    // Without this style the framework does not add the document's name to the window title
    // itself.
    create.style &= ~FWS_ADDTOTITLE;
    sizing_.PlaceInitially(create);
    return FrameWnd::PreCreateWindow(create);
}

// Finds the main frame that a window belongs to. The result is null when the handle has no window
// object, or when its top-level frame is of another class.
MainFrame* GetTopLevelMainFrame(HWND window) {
    Wnd* object = Wnd::FromHandle(window);
    return object != nullptr ? dynamic_cast<MainFrame*>(object->GetTopLevelFrame()) : nullptr;
}

bool MainFrame::PreTranslateMessage(MSG* message) {
    if (message->message == WM_MOUSEMOVE || message->message == WM_NCMOUSEMOVE) {
        const POINT at = message->pt;
        // A move message can arrive although the pointer has not moved, for instance when a window
        // changes beneath it. Comparing with the last position keeps such a message from bringing
        // back a hidden cursor.
        if (at.x != lastMouse_.x || at.y != lastMouse_.y) {
            lastMouse_ = at;
            modes_.ShowMouseCursor(true);
        }
    }
    return FrameWnd::PreTranslateMessage(message);
}

bool MainFrame::OnCmdMsg(CommandRequest& request) {
    // The order is the priority: the frame's own handlers are asked first, then each part in turn,
    // and the first that takes the request ends the search. A command id handled by two parts
    // therefore reaches only the earlier one.
    return FrameWnd::OnCmdMsg(request) || tabs_.OnCmdMsg(request) || chat_.OnCmdMsg(request) ||
           modes_.OnCmdMsg(request) || status_.OnCmdMsg(request) ||
           globalOptions_.OnCmdMsg(request) || commands_.OnCmdMsg(request) ||
           tools_.OnCmdMsg(request);
}

LRESULT MainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A later start hands its work only to an instance of its own configuration folder.
    if (message == ConfigFolderQueryMessage()) {
        // 0 is the mark of no folder, so it must not match: two instances without a folder would
        // otherwise take each other for the same one.
        return wParam != 0 && wParam == ConfigFolderMark(options_.configFolder) ? 1 : 0;
    }
    if (message == GlobalConfig::GetKindrowShowSelectionMessage()) {
        ShowSelectedTab(static_cast<int>(lParam));
        return 0;
    }
    // The message carries a pointer in lParam that is dereferenced below, so a zero one is left to
    // the default handling.
    if (message == FrameFind::Message() && lParam != 0) {
        find_.OnReport(FindDocumentRole<IFindDocument>(document_),
                       *reinterpret_cast<const FINDREPLACEW*>(lParam));
        return 0;
    }
    if (message == GlobalConfig::GetGlobalConfigChangeMessage()) {
        globalOptions_.OnGlobalConfigChange(wParam, reinterpret_cast<HWND>(lParam));
        return 0;
    }
    // A definition file's item chosen in the system menu runs as from the menu bar.
    if (message == WM_SYSCOMMAND &&
        YCustomMenuToolbar::IsCustomCommandId(static_cast<int>(wParam & 0xFFFF))) {
        OnCustomCommand(static_cast<UINT>(wParam & 0xFFFF));
        return 0;
    }
    // The system uses the low four bits of a WM_SYSCOMMAND id for itself, so they are masked off
    // before comparing: 0xF122 counts as SC_RESTORE, 0xF120. This test stands before the general
    // one below, so that restoring goes to the window modes first.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_RESTORE) {
        return modes_.OnSysRestore(wParam, lParam);
    }
    // Any other item of the system menu (the frame's own, or a definition file's naming a
    // built-in command) runs as the command of its id when some handler takes it; the
    // system handles the rest.
    if (message == WM_SYSCOMMAND) {
        CommandRequest request;
        request.id = LOWORD(wParam);
        if (OnCmdMsg(request)) {
            return 0;
        }
    }
    // A nonzero high word marks the window's system menu. Its items are brought up to date here,
    // before the menu is shown.
    if (message == WM_INITMENUPOPUP && HIWORD(lParam) != 0) {
        commands_.UpdateSystemMenu();
    }
    return FrameWnd::WindowProc(message, wParam, lParam);
}

// Gives each part the role of the document that it works with. A role the document does not offer
// arrives as null, and the handlers here test for that. OnCreate takes the tab strip role from the
// document set by then, so this belongs before the window is created.
void MainFrame::SetTermDoc(platform::Document* document) {
    document_ = document;
    frameDocument_ = FindDocumentRole<IFrameDocument>(document);
    toolsDocument_ = FindDocumentRole<IFrameToolsDocument>(document);
    status_.SetDocument(frameDocument_);
    tabs_.SetDocument(frameDocument_);
    sizing_.SetDocument(frameDocument_);
    modes_.SetDocument(frameDocument_);
    menus_.SetDocument(FindDocumentRole<IRecentListsHolder>(document),
                       FindDocumentRole<ISettingsInWindow>(document));
    globalOptions_.SetDocument(frameDocument_);
    chat_.SetDocument(FindDocumentRole<IChatDocument>(document));
    tools_.SetDocument(toolsDocument_);
    buttonBar_.SetDocument(toolsDocument_);
}

void MainFrame::ShowFindDialog() {
    find_.Show(hwnd_, FindDocumentRole<IFindDocument>(document_));
}

// Gives a role of the document for a request from outside, or null once closing has begun. OnClose
// sets the closing mark before it takes anything down, so a request that arrives during the close
// finds no document and is answered with 0.
template <class Role>
Role* MainFrame::TakingDocument() const {
    return frameDocument_ != nullptr && !frameDocument_->IsClosing()
               ? FindDocumentRole<Role>(document_)
               : nullptr;
}

// --- Creation ---------------------------------------------------------------------------

LRESULT MainFrame::OnCreate(WPARAM wParam, LPARAM lParam) {
    // The base must have created its part before any bar is added. Here and below, -1 makes the
    // creation of the window fail.
    if (FrameWnd::OnCreate(wParam, lParam) != 0) {
        return -1;
    }
    // The ticks only wake the message loop, and with it the idle updates of the panes.
    if (GetGlobalConfig()->Get(opt::global::UseOldIcons) == 0) {
        // When the icon cannot be loaded, the window keeps the one it has.
        if (const HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(static_cast<WORD>(kIconId)))) {
            SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        }
    }
    SetTimer(hwnd_, kWakeTimerId, kWakeTimerPeriod, nullptr);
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
    if (!chat_.Create(commands_.IsChatWindowOn())) {
        return -1;
    }
    // The temporary pointer returned by GetGlobalConfig holds the options until this whole
    // condition has been evaluated, so the reference passed is valid for the call.
    if (!tabs_.Create(FindDocumentRole<ITabStripDocument>(document_), *GetGlobalConfig().Get())) {
        return -1;
    }
    // The application orders its windows by when they were made.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, static_cast<LONG_PTR>(std::time(nullptr)));
    sizing_.RecordCreatedPlace();
    // Applied only after all the bars exist, because it shows or hides them by their options. This
    // also records the first set of applied values, against which later changes are judged.
    globalOptions_.ApplyGlobalOptionsToFrame();
    commands_.AddSystemMenuItems();
    RecalcLayout();
    if (GetActiveView() != nullptr) {
        SetFocus(GetActiveView()->GetSafeHwnd());
    }
    return 0;
}

// Builds the command bars and then hands them to the frame. The status bar and the menus fill them
// first, then theme and visibility are set, and SetFrameBars comes last so that the frame receives
// finished bars. A false result makes OnCreate fail.
bool MainFrame::CreateCommandBars() {
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    commandBars_ = std::make_unique<CommandBars>(hwnd_);
    commandBars_->SetAccelerators(FindAcceleratorTable(nullptr, kResourceId));

    status_.Create(hwnd_, *commandBars_);
    StatusBarPanes& status = commandBars_->GetStatusBar();
    status.visible = config->Get(opt::global::ShowStatusBar);

    // A definition file replaces the default bars; its bars are never laid out from the file
    // of the default ones.
    std::u16string menuFile = options_.menuToolbarFile;
    // The file named in this window's start options wins over the global option. Only the global
    // one has its path variables expanded here.
    if (menuFile.empty()) {
        menuFile = static_cast<const char16_t*>(
            ExpandPath(YUnicodeString(config->Get(opt::global::MenuToolbarFile))));
    }
    if (!menus_.Create(*commandBars_, menuFile, options_.configFolder, options_.BarLayoutFile())) {
        return false;
    }
    modes_.SetCommandBars(commandBars_.get());
    // Set through the member so that theme_ holds the value too: OnClose writes theme_ back to the
    // options.
    SetTheme(static_cast<int>(config->Get(opt::global::QuellternToolbarTheme)));
    // The start options can only hide a bar, never force one to show: with noMenu set the menu bar
    // stays hidden whatever ShowMenuBar says.
    commandBars_->GetMenuBar()->visible = !options_.noMenu && config->Get(opt::global::ShowMenuBar);
    // A definition file may define no main toolbar, so the pointer is tested here and wherever the
    // toolbar is looked up.
    if (CommandBar* toolbar = commandBars_->FindCommandBar(kMainToolbarId)) {
        toolbar->visible = !options_.noToolbar && config->Get(opt::global::ShowToolbar);
    }
    SetFrameBars(commandBars_.get());
    return true;
}

LRESULT MainFrame::OnDestroy(WPARAM, LPARAM) {
    // The cursor may be hidden at this moment, so it is brought back before the window goes.
    modes_.ShowMouseCursor(true);
    return Default();
}

bool MainFrame::IsButtonBarVisible() const {
    return IsControlBarShown(buttonBar_);
}

void MainFrame::ShowButtonBar(bool show) {
    ShowControlBarOf(*this, buttonBar_, show);
}

void MainFrame::SetTheme(int theme) {
    // Kept even when no bars exist yet, so that the chosen theme is known without them.
    theme_ = theme;
    if (commandBars_ != nullptr) {
        commandBars_->SetTheme(theme);
    }
}

int MainFrame::GetToolbarHeight() const {
    const CommandBar* toolbar =
        commandBars_ != nullptr ? commandBars_->FindCommandBar(kMainToolbarId) : nullptr;
    // A hidden toolbar keeps its rectangle but takes no room, so it counts as 0. A visible one
    // from top 24 to bottom 52 gives 28.
    if (toolbar == nullptr || !toolbar->visible) {
        return 0;
    }
    return toolbar->rect.bottom - toolbar->rect.top;
}

// --- Tabs -------------------------------------------------------------------------------

void MainFrame::OnTabsChanged() {
    commands_.AddSystemMenuItems();
}

void MainFrame::OnActiveTabChanged() {
    globalOptions_.FollowActiveSessionBars();
}

void MainFrame::ShowSelectedTab(int index) {
    // SW_RESTORE would shrink a maximized window to its normal size, so that case is shown as
    // maximized again. In the other cases SW_RESTORE also brings back a minimized window, so the
    // chosen tab can be seen.
    ShowWindow(hwnd_, IsZoomed(hwnd_) != FALSE ? SW_SHOWMAXIMIZED : SW_RESTORE);
    tabs_.SelectTabAt(index);
}

LRESULT MainFrame::OnTabDropped(WPARAM, LPARAM lParam) {
    tabs_.OnTabDropped(lParam);
    return 0;
}

// --- Status bar -------------------------------------------------------------------------

LRESULT MainFrame::OnMenuSelect(WPARAM wParam, LPARAM lParam) {
    status_.OnMenuSelect(wParam, lParam);
    return 0;
}

LRESULT MainFrame::OnIdleUpdate(WPARAM wParam, LPARAM lParam) {
    // The command handlers are updated first and the status bar after them; the caller gets the
    // result of the first step.
    const LRESULT result = OnIdleUpdateCmdUI(wParam, lParam);
    status_.OnIdleUpdate();
    return result;
}

// --- Closing ----------------------------------------------------------------------------

void MainFrame::SaveBarLayout() {
    // Writes only when there is something to keep and a place for it: a changed layout, a
    // configuration folder and existing bars. Bars from a definition file are left out, since
    // their layout would overwrite the one stored for the default bars.
    if (!barLayoutChanged_ || options_.configFolder.empty() || commandBars_ == nullptr ||
        !menus_.UsesDefaultMenus()) {
        return;
    }
    // The store keeps working through this factory, so the factory is declared first and is
    // destroyed last.
    YXmlFileStoreFactory factory(ToYUnicodeString(options_.configFolder), u"Settings", u"1.0");
    YProfileStore store(&factory);
    SaveCommandBarsState(*commandBars_, *OpenCommandBarsLayoutKey(store));
    // OnClose can run more than once when the document refuses to close, and the cleared mark
    // keeps the same layout from being written again.
    barLayoutChanged_ = false;
}

LRESULT MainFrame::OnClose(WPARAM wParam, LPARAM lParam) {
    IFrameDocument* document = frameDocument_;
    if (document != nullptr) {
        // A second close that arrives while the first is still running, for instance from a
        // message box of the document, is dropped. The mark is set before any other step so that
        // this holds from the start.
        if (document->IsClosing()) {
            return 0;
        }
        document->SetClosing(true);
    }
    {
        // The inner block releases this pointer to the options before the rest of the close goes
        // on.
        const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
        config->Set(opt::global::QuellternToolbarTheme, theme_);
        const CommandBar* toolbar =
            commandBars_ != nullptr ? commandBars_->FindCommandBar(kMainToolbarId) : nullptr;
        // With noToolbar the toolbar was hidden by the start options, not by the user, so its
        // state is not stored as the user's choice.
        if (!options_.noToolbar && toolbar != nullptr) {
            config->Set(opt::global::ShowToolbar, toolbar->visible);
        }
    }
    if (auto* recentListsHolder = FindDocumentRole<IRecentListsHolder>(document_)) {
        // The document lets go of the lists before they are destroyed, so that it does not keep a
        // pointer to them.
        recentListsHolder->SetRecentLists(nullptr);
    }
    recentLists_.Destroy();
    SaveBarLayout();
    // The base call may destroy the window and this object with it, so the handle is copied and
    // only local variables are used afterwards. The document, too, is touched only if the window
    // still exists.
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
    auto* tabStrip = TakingDocument<ITabStripDocument>();
    if (tabStrip == nullptr) {
        return 0;
    }
    // With lParam 0 the answer is the size needed. The sender can then make a mapping of that size
    // and ask again with it to get the titles written.
    return static_cast<LRESULT>(
        WriteTabTitles(tabStrip->GetTabTitles(), static_cast<DWORD>(lParam)));
}

LRESULT MainFrame::OnOpenAsTabs(WPARAM, LPARAM lParam) {
    auto* opening = TakingDocument<ISessionOpening>();
    if (opening == nullptr) {
        return 0;
    }
    // lParam is the packed length in bytes. Exactly one string is asked for, so front() below is
    // valid whenever the read succeeds.
    const auto strings = ReadHandoverStrings(static_cast<DWORD>(lParam), 1);
    // A sender that no longer waits opens the sessions itself.
    return strings && platform::ClaimSentMessage() &&
                   opening->OpenHandedOverCommandLine(strings->front())
               ? 1
               : 0;
}

LRESULT MainFrame::OnOpenInNewWindow(WPARAM wParam, LPARAM lParam) {
    auto* opening = TakingDocument<ISessionOpening>();
    if (opening == nullptr) {
        return 0;
    }
    const auto strings =
        ReadHandoverStrings(static_cast<DWORD>(lParam), static_cast<DWORD>(wParam));
    // The order matters. The strings are read before the message is claimed, so an unreadable
    // hand-over is never claimed, and the claim comes before opening, so that sender and receiver
    // do not both open the sessions. 1 is returned only when all three steps succeed.
    return strings && platform::ClaimSentMessage() && opening->OpenSessionsInNewWindow(*strings)
               ? 1
               : 0;
}

// --- The keymap editor and the customisation sheet ---------------------------------------

void MainFrame::OnUpdateKeymapEditor(CmdUI* ui) {
    std::u16string name;
    std::u16string file;
    // The name and file are only there to receive the answer; what counts is whether the active
    // session has a keymap.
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
    const std::u16string edited = editor.GetKeymapFileName();
    // The editor may end on another file than it began with, for instance after saving under a new
    // name. Yes makes that file the active one and ends here, while No goes on to reload the
    // original.
    if (edited != file) {
        const std::u16string question = u"Change active keymap file to: " + edited;
        if (MessageBoxW(hwnd_, question.c_str(), u"Keymap Editor", MB_YESNO | MB_ICONQUESTION) ==
            IDYES) {
            toolsDocument_->LoadActiveCustomKeymap(edited);
            return;
        }
    }
    // The session's own file is read again, so that the edits take effect.
    if (!file.empty()) {
        toolsDocument_->LoadActiveCustomKeymap(file);
    }
}

// Stands between the customisation sheet and the frame. It is nested in MainFrame so that it
// reaches the private bars and lists, and it holds plain references, so it must not outlive the
// frame. OnCustomize makes it on the stack for the duration of the sheet call.
class MainFrame::CustomizeSite final : public ICustomizeFrame {
public:
    CustomizeSite(MainFrame& frame, FrameMenus& menus) : frame_(frame), menus_(menus) {}
    CommandBars& GetCommandBars() override { return *frame_.commandBars_; }

    void ResetCommandBar(CommandBar& bar) override {
        // The menu bar is recognised by its address and the main toolbar by its id. Any other bar
        // has no default contents to load here and is left as it is.
        if (&bar == frame_.commandBars_->GetMenuBar()) {
            menus_.LoadMainMenu();
        } else if (bar.GetBarId() == kMainToolbarId) {
            menus_.LoadMainToolbar(bar);
        }
    }

    void OnCommandBarsCustomized() override {
        // The recent lists find their controls again: the menus may have been rebuilt.
        frame_.recentLists_.Rebind(*frame_.commandBars_, menus_.GetContextMenuBar());
        // Without this mark SaveBarLayout would skip the write when the window closes, and the
        // customisation would be lost.
        frame_.MarkBarLayoutChanged();
        frame_.RecalcLayout();
    }

private:
    MainFrame& frame_;
    FrameMenus& menus_;
};

void MainFrame::OnCustomize() {
    if (commandBars_ == nullptr) {
        return;
    }
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    CustomizeSite site(*this, menus_);
    ShowCustomizationSheet(site, kResourceId, config->DisableAllScripting(),
                           config->Get(opt::global::EnableTermcapEditing), this);
}

// --- The user button bar ---------------------------------------------------------------------

void MainFrame::OnUserButton(UINT id) {
    // The ids of the buttons run without gaps from IDM_FRAME_BUTTON_FIRST, so the third one, FIRST
    // + 2, has index 2.
    const int index = static_cast<int>(id - IDM_FRAME_BUTTON_FIRST);
    ProfileUserButtonMap* map = buttonBar_.GetButtonMap();
    // The button is tested before GetAt uses the index, and a bar locked with its session runs
    // nothing, even if the command arrives by another way than a click.
    if (toolsDocument_ == nullptr || map == nullptr || !buttonBar_.IsButtonActive(index)) {
        return;
    }
    const ProfileUserButtonMap::Item& button = map->GetAt(index);
    toolsDocument_->RunButtonFunction(button.functionCode, ToU16String(button.runText));
}

void MainFrame::OnUpdateUserButton(CmdUI* ui) {
    // The bar is locked with the active session: its list disabled, its buttons inert.
    TermSession* active = frameDocument_ != nullptr ? frameDocument_->GetActiveSession() : nullptr;
    // Set before IsButtonActive is asked below, since that answer depends on the lock. It is
    // refreshed with each button's update, so a change of session or of its lock shows at the next
    // one.
    buttonBar_.SetLocked(active != nullptr && frameDocument_->IsSessionLocked(*active));
    ui->Enable(buttonBar_.IsButtonActive(static_cast<int>(ui->id - IDM_FRAME_BUTTON_FIRST)));
}

void MainFrame::OnCustomCommand(UINT id) {
    menus_.RunCustomCommand(id, toolsDocument_);
}

// --- Sizing and window modes (frame_sizing.h, frame_window_modes.h) -------------------------

void MainFrame::RecalcLayout() {
    // Laying out can cause another call of this method, for instance through the size messages it
    // sends. The nested call is dropped and the outer one finishes the work.
    if (inLayout_) {
        return;
    }
    inLayout_ = true;
    FrameWnd::RecalcLayout();
    inLayout_ = false;
    // Runs after the guard is cleared, so a layout that the refit asks for is not dropped. While
    // the window is still hidden, as during OnCreate, no refit is made.
    if (hwnd_ != nullptr && IsWindowVisible(hwnd_) != FALSE) {
        sizing_.RefitToTerminal();
    }
}

void MainFrame::ActivateFrame(int showCommand) {
    // The first showing may need another command than the caller's. The replaced value is used for
    // the base call and for the step after it, so both see the same one.
    showCommand = sizing_.FirstShowCommand(showCommand);
    FrameWnd::ActivateFrame(showCommand);
    sizing_.AfterActivateFrame(showCommand);
}

LRESULT MainFrame::OnGetMinMaxInfo(WPARAM, LPARAM lParam) {
    sizing_.OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
    return 0;
}

LRESULT MainFrame::OnActivate(WPARAM wParam, LPARAM) {
    const bool active = LOWORD(wParam) != WA_INACTIVE;
    sizing_.OnActivate(active);
    modes_.ApplyTransparency();
    // Default handling of WM_ACTIVATE moves the keyboard focus. The chat focus is therefore
    // restored after it, and only on activation; done earlier, it would be overwritten.
    const LRESULT result = Default();
    if (active) {
        chat_.RestoreChatFocus();
    }
    return result;
}

LRESULT MainFrame::OnMove(WPARAM, LPARAM) {
    sizing_.OnMove();
    return Default();
}

LRESULT MainFrame::OnSizeChanged(WPARAM wParam, LPARAM lParam) {
    // A minimized window has no size worth keeping, so only the tray mode is looked at. Any other
    // size change stores the placement. The base gets the message in both cases, so the bars are
    // still laid out.
    if (wParam == SIZE_MINIMIZED) {
        modes_.UpdateTrayMode();
    } else {
        sizing_.SavePlacement();
    }
    return FrameWnd::OnSize(wParam, lParam);
}

LRESULT MainFrame::OnCustomizeDropDown(WPARAM, LPARAM lParam) {
    return FrameMenus::FillCustomizeDropDown(lParam);
}
