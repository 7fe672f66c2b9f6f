// The main frame's own commands: bar toggles, themes, transparency, the commands it hands
// to every tab, the tab list, About, and the items of its system menu.
#include "terminal/frame/frame_commands.h"

#include <algorithm>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/terminal_config.h"
#include "platform/commandbars/menus.h"
#include "platform/commandbars/system_menu.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/message_map.h"
#include "terminal/frame/about_dialog.h"
#include "terminal/frame/main_frame.h"
#include "terminal/frame/program_launch.h"
#include "terminal/frame/quick_connect_dialog.h"

using namespace platform;

namespace {

// The session option and the global option of each bar toggle.
struct BarToggle {
    // The key that FindBarToggle searches for; each command has one row in kBarToggles.
    UINT command;
    // Has three states: on, off, or "use global", in which case the global option below decides.
    OptionKey<TerminalScope, OptionKind::TriState> session;
    OptionKey<GlobalScope, OptionKind::Flag> global;
};

// A new bar needs a row here, its entries in the message map and a case in IsBarShown.
// IsChatWindowOn and IsButtonBarOn use their rows without a null test, so those two must stay in
// the table.
constexpr BarToggle kBarToggles[] = {
    {FrameCommands::kMenuBarCommand, opt::ShowMenuBar, opt::global::ShowMenuBar},
    {FrameCommands::kToolbarCommand, opt::ShowToolbar, opt::global::ShowToolbar},
    {FrameCommands::kChatWindowCommand, opt::ShowChatWindow, opt::global::ShowChatWindow},
    {FrameCommands::kStatusBarCommand, opt::ShowStatusBar, opt::global::ShowStatusBar},
    {FrameCommands::kButtonBarCommand, opt::UserButtonBar, opt::global::UserButtonBar},
};

// The settings of the tab's session, and of the active session (null: none).
SessionConfig* SessionConfigAt(ITermDoc* document, int index) {
    // The cast gives null both for a tab without settings and for settings of another type, so
    // callers have one case to test.
    return document != nullptr ? dynamic_cast<SessionConfig*>(document->GetSessionConfigAt(index))
                               : nullptr;
}

SessionConfig* ActiveSessionConfig(ITermDoc* document) {
    TermSession* active = document != nullptr ? document->GetActiveSession() : nullptr;
    // Settings are looked up by tab index, so the active session is first turned into its index.
    return active != nullptr ? SessionConfigAt(document, document->IndexOfSession(*active))
                             : nullptr;
}

const BarToggle* FindBarToggle(UINT command) {
    for (const BarToggle& toggle : kBarToggles) {
        if (toggle.command == command) {
            return &toggle;
        }
    }
    return nullptr;
}

// The option's value for the session: its own, or the global one when it says so.
bool ShownFor(const SessionConfig* config, const BarToggle& toggle) {
    if (config == nullptr) {
        return GetGlobalConfig()->Get(toggle.global);
    }
    return config->GetTerminalConfig().GetResolved(toggle.session);
}

// The items the frame adds in front of the system menu's "Close", in order (0: a separator).
struct SystemMenuItem {
    UINT id;
    const char16_t* text;
};
// The closing separator sets the added items off from "Close", which stays last.
constexpr SystemMenuItem kSystemMenuItems[] = {
    {MainFrame::kAlwaysOnTopCommand, u"&Always on Top"},
    {FrameCommands::kSaveSettingsNowCommand, u"Save Settings No&w"},
    {FrameCommands::kMenuBarCommand, u"&Toggle Menu Bar"},
    {0, nullptr},
};

}  // namespace

const MessageMap* FrameCommands::ThisMessageMap() {
    // The bar commands share one handler pair, which tells them apart by the id it is given. The
    // ranges do the same for themes and tabs, where the id's distance from the first one is the
    // index. The recent session list has only an update entry here.
    static const MessageMapEntry entries[] = {
        MapCommand<&FrameCommands::OnBarToggle>(kMenuBarCommand),
        MapCommand<&FrameCommands::OnBarToggle>(kToolbarCommand),
        MapCommand<&FrameCommands::OnBarToggle>(kChatWindowCommand),
        MapCommand<&FrameCommands::OnBarToggle>(kStatusBarCommand),
        MapCommand<&FrameCommands::OnBarToggle>(kButtonBarCommand),
        MapUpdateCommand<&FrameCommands::OnUpdateBarToggle>(kMenuBarCommand),
        MapUpdateCommand<&FrameCommands::OnUpdateBarToggle>(kToolbarCommand),
        MapUpdateCommand<&FrameCommands::OnUpdateBarToggle>(kChatWindowCommand),
        MapUpdateCommand<&FrameCommands::OnUpdateBarToggle>(kStatusBarCommand),
        MapUpdateCommand<&FrameCommands::OnUpdateBarToggle>(kButtonBarCommand),
        MapCommand<&FrameCommands::OnSessionTabs>(kSessionTabsCommand),
        MapUpdateCommand<&FrameCommands::OnUpdateSessionTabs>(kSessionTabsCommand),
        MapCommandRange<&FrameCommands::OnTheme>(kFirstThemeCommand, kLastThemeCommand),
        MapUpdateCommandRange<&FrameCommands::OnUpdateTheme>(kFirstThemeCommand, kLastThemeCommand),
        MapCommand<&FrameCommands::OnTransparency>(kTransparencyCommand),
        MapUpdateCommand<&FrameCommands::OnUpdateTransparency>(kTransparencyCommand),
        MapCommand<&FrameCommands::OnReconnectAll>(kReconnectAllCommand),
        MapUpdateCommand<&FrameCommands::OnUpdateReconnectAll>(kReconnectAllCommand),
        MapCommand<&FrameCommands::OnDisconnectAll>(kDisconnectAllCommand),
        MapUpdateCommand<&FrameCommands::OnUpdateDisconnectAll>(kDisconnectAllCommand),
        MapCommand<&FrameCommands::OnCloseActiveTab>(kCloseActiveTabCommand),
        MapUpdateCommand<&FrameCommands::OnUpdateCloseActiveTab>(kCloseActiveTabCommand),
        MapCommandRange<&FrameCommands::OnTabList>(kFirstTabListCommand, kLastTabListCommand),
        MapUpdateCommandRange<&FrameCommands::OnUpdateTabList>(kFirstTabListCommand,
                                                               kLastTabListCommand),
        MapCommand<&FrameCommands::OnAbout>(kAboutCommand),
        MapCommand<&FrameCommands::OnQuickConnect>(kQuickConnectCommand),
        MapCommand<&FrameCommands::OnGoToChat>(kGoToChatCommand),
        MapCommand<&FrameCommands::OnWebPage>(kWebPageCommand),
        MapUpdateCommand<&FrameCommands::OnUpdateRecentSessions>(
            FrameRecentLists::kSessionListCommand),
    };
    static const MessageMap map = MessageMap::Of<CmdTarget>(entries);
    return &map;
}

// --- Bars ---------------------------------------------------------------------------------

bool FrameCommands::IsBarShown(UINT id) const {
    // Asks the bars themselves, not the options, so the answer is what the window shows now. An
    // option can be on while its bar is hidden, as in full screen; IsChatWindowOn and
    // IsButtonBarOn answer from the options instead.
    CommandBars* bars = frame_.GetCommandBars();
    if (bars == nullptr) {
        return false;
    }
    switch (id) {
        case kMenuBarCommand:
            return bars->GetMenuBar() != nullptr && bars->GetMenuBar()->visible;
        case kToolbarCommand: {
            const CommandBar* toolbar = bars->FindCommandBar(MainFrame::kMainToolbarId);
            return toolbar != nullptr && toolbar->visible;
        }
        case kStatusBarCommand:
            return bars->GetStatusBar().visible;
        case kChatWindowCommand:
            return frame_.IsChatBarVisible();
        case kButtonBarCommand:
            return frame_.IsButtonBarVisible();
        default:
            return false;
    }
}

bool FrameCommands::IsChatWindowOn() const {
    // Gives the wanted state: the active session's resolved option, or the global one without a
    // session.
    return ShownFor(ActiveSessionConfig(frame_.GetTermDoc()), *FindBarToggle(kChatWindowCommand));
}

bool FrameCommands::IsButtonBarOn() const {
    return ShownFor(ActiveSessionConfig(frame_.GetTermDoc()), *FindBarToggle(kButtonBarCommand));
}

void FrameCommands::OnBarToggle(UINT id) {
    const BarToggle* toggle = FindBarToggle(id);
    SessionConfig* config = ActiveSessionConfig(frame_.GetTermDoc());
    if (toggle == nullptr) {
        return;
    }
    // Decides which option the toggle writes. A session that follows the global option, or no
    // session at all, changes the global one, which reaches the other sessions that follow it; a
    // session with its own value changes just that value.
    const bool global =
        config == nullptr || config->GetTerminalConfig().Get(toggle->session) == YTriStateUseGlobal;
    if (global) {
        const YUnknownPointer<GlobalConfig> options = GetGlobalConfig();
        options->Set(toggle->global, !options->Get(toggle->global));
    } else {
        TerminalConfig& terminal = config->GetTerminalConfig();
        // "Use global" was ruled out above, so this swaps on and off. The toggle does not bring a
        // session back to following the global option.
        terminal.Set(toggle->session,
                     terminal.Get(toggle->session) == YTriStateOff ? YTriStateOn : YTriStateOff);
    }
    AfterOptionsChanged(global);
    // Must come after AfterOptionsChanged, which brings the bars up to date, because IsBarShown
    // reads the bars. If the chat window has just gone, the frame takes the focus so that typing
    // does not go to a hidden edit box.
    if (id == kChatWindowCommand && !IsBarShown(id) && frame_.GetSafeHwnd() != nullptr) {
        SetFocus(frame_.GetSafeHwnd());
    }
}

void FrameCommands::OnUpdateBarToggle(CmdUI* ui) {
    const MainFrame::StartOptions& options = frame_.GetStartOptions();
    // Full screen hides the menu bar, toolbar and status bar until it ends.
    const bool fullScreen = frame_.IsFullScreen();
    // A bar switched off by a start option cannot be toggled at all. The chat window and the
    // button bar fall to the default case and stay available in full screen.
    switch (ui->id) {
        case kMenuBarCommand:
            ui->Enable(!options.noMenu && !fullScreen);
            break;
        case kToolbarCommand:
            ui->Enable(!options.noToolbar && !fullScreen);
            break;
        case kStatusBarCommand:
            ui->Enable(!fullScreen);
            break;
        default:
            ui->Enable(true);
            break;
    }
    // The check mark follows the screen: in full screen the hidden menu bar is unchecked even when
    // its option is on.
    ui->SetCheck(IsBarShown(ui->id) ? 1 : 0);
}

void FrameCommands::AfterOptionsChanged(bool globalChanged) {
    // A global option changed here is applied, saved and announced like the dialog's.
    if (globalChanged) {
        frame_.ApplyGlobalOptions(false);
    } else {
        // A session's own option concerns this window's bars, so updating them is enough.
        frame_.UpdateBars();
    }
    ITermDoc* document = frame_.GetTermDoc();
    // Runs after either kind of change, so a session's own bar setting is saved too when this
    // option is on.
    if (document != nullptr && GetGlobalConfig()->Get(opt::global::SaveSessionWindowState) != 0) {
        document->SaveSessions(false);
    }
}

void FrameCommands::OnSessionTabs() {
    {
        const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        // The option is a number: 0 becomes 1, and anything else becomes 0. It has no session
        // counterpart, so the change is always passed on as a global one.
        global->Set(opt::global::ShowSessionTabs,
                    global->Get(opt::global::ShowSessionTabs) == 0 ? 1 : 0);
    }
    AfterOptionsChanged(true);
}

void FrameCommands::OnUpdateSessionTabs(CmdUI* ui) {
    ui->SetCheck(GetGlobalConfig()->Get(opt::global::ShowSessionTabs) != 0 ? 1 : 0);
}

// --- Themes and transparency --------------------------------------------------------------

void FrameCommands::OnTheme(UINT id) {
    // The id's offset picks the theme: kFirstThemeCommand is entry 0. kThemes must therefore have
    // an entry for each id up to kLastThemeCommand, in the order of the ids.
    frame_.SetTheme(kThemes[id - kFirstThemeCommand]);
    if (frame_.GetSafeHwnd() != nullptr) {
        // Repaints the whole client area without erasing it first.
        InvalidateRect(frame_.GetSafeHwnd(), nullptr, FALSE);
    }
}

void FrameCommands::OnUpdateTheme(CmdUI* ui) {
    ui->SetCheck(frame_.GetTheme() == kThemes[ui->id - kFirstThemeCommand] ? 1 : 0);
}

void FrameCommands::OnTransparency() {
    {
        const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        global->Set(opt::global::AlphaTransparency, !global->Get(opt::global::AlphaTransparency));
    }
    AfterOptionsChanged(true);
}

void FrameCommands::OnUpdateTransparency(CmdUI* ui) {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    // When windows are always opaque the item is greyed, but its check mark still shows the stored
    // option.
    ui->Enable(!global->IsAlwaysOpaque());
    ui->SetCheck(global->Get(opt::global::AlphaTransparency) ? 1 : 0);
}

// --- Every tab ----------------------------------------------------------------------------

void FrameCommands::OnReconnectAll() {
    if (ITermDoc* document = frame_.GetTermDoc()) {
        document->ReconnectAll();
    }
}

void FrameCommands::OnUpdateReconnectAll(CmdUI* ui) {
    ITermDoc* document = frame_.GetTermDoc();
    ui->Enable(document != nullptr && document->AnySessionInState(1, false));
}

void FrameCommands::OnDisconnectAll() {
    if (ITermDoc* document = frame_.GetTermDoc()) {
        document->DisconnectAll();
    }
}

void FrameCommands::OnUpdateDisconnectAll(CmdUI* ui) {
    ITermDoc* document = frame_.GetTermDoc();
    ui->Enable(document != nullptr && document->AnySessionInState(2, false));
}

void FrameCommands::OnCloseActiveTab() {
    ITermDoc* document = frame_.GetTermDoc();
    TermSession* active = document != nullptr ? document->GetActiveSession() : nullptr;
    if (active == nullptr) {
        return;
    }
    // CloseTabAt takes an index, so it is looked up just before the call. The session pointer is
    // not used afterwards, since closing the tab may end the session.
    document->CloseTabAt(document->IndexOfSession(*active));
    if (frame_.GetSafeHwnd() != nullptr) {
        SetFocus(frame_.GetSafeHwnd());
    }
    // Builds the system menu afresh, so that its check mark matches the session that is active
    // now.
    AddSystemMenuItems();
}

void FrameCommands::OnUpdateCloseActiveTab(CmdUI* ui) {
    ITermDoc* document = frame_.GetTermDoc();
    TermSession* active = document != nullptr ? document->GetActiveSession() : nullptr;
    // The last remaining tab is not offered for closing, nor is a locked one. The count and the
    // lock are asked for only when there is an active session, which also proves the document is
    // there.
    bool enable = active != nullptr && document->GetSessionCount() >= 2 &&
                  !document->IsSessionLocked(*active);
    // With this option on, a connected session's tab cannot be closed by this command; a
    // disconnected one still can.
    if (enable && GetGlobalConfig()->Get(opt::global::DisableClose) != 0) {
        enable = !document->IsSessionConnected(*active);
    }
    ui->Enable(enable);
}

// --- The tab list -------------------------------------------------------------------------

std::u16string FrameCommands::TabListText(int index, const std::u16string& title) {
    // The ampersand makes the digit the item's access key. Index 0 gives "&1 title", index 8 "&9
    // title", index 9 "&0 title", and index 10 starts again with "&1 title".
    return u"&" + std::u16string(1, static_cast<char16_t>(u'0' + (index + 1) % 10)) + u" " + title;
}

void FrameCommands::OnTabList(UINT id) {
    frame_.SelectTabAt(static_cast<int>(id - kFirstTabListCommand));
}

void FrameCommands::MakeTabListItems(int shown) {
    CommandBars* bars = frame_.GetCommandBars();
    CommandBarControl* first = bars != nullptr ? bars->FindControl(kFirstTabListCommand) : nullptr;
    // The first item marks the place for the others, so without it, or without a popup around it,
    // nothing is built.
    if (first == nullptr || first->GetParent() == nullptr) {
        return;
    }
    // The items follow the first one in its popup, in id order.
    CommandBar& popup = *first->GetParent();
    int at = popup.IndexOf(first);
    // Can run again and again: an item already in its place is kept, and a missing one is put in
    // front of whatever stands there, or appended (-1) at the end of the popup. If the first item
    // is at 2 and a foreign item at 3, the second tab item goes in at 3 and the foreign one moves
    // to 4.
    for (UINT id = kFirstTabListCommand + 1; id <= kLastTabListCommand; ++id) {
        ++at;
        CommandBarControl* item = popup.GetAt(at);
        if (item == nullptr || item->id != id) {
            item = popup.Add(BarControlType::Button, id, {}, at < popup.GetCount() ? at : -1);
        }
        // Unused items are hidden, not removed. With three tabs the items at offsets 1 and 2 are
        // visible and the later ones are not; the first item's visibility is left alone.
        item->visible = static_cast<int>(id - kFirstTabListCommand) < shown;
    }
}

void FrameCommands::OnUpdateTabList(CmdUI* ui) {
    const int index = static_cast<int>(ui->id - kFirstTabListCommand);
    ITermDoc* document = frame_.GetTermDoc();
    TabDialogBar& tabs = frame_.GetTabBar();
    const int count = tabs.GetTabCount();
    // The update of the first item also prepares the rest, so they exist and have the right
    // visibility before their own updates. At least one is counted, because a window without tabs
    // still lists itself.
    if (index == 0) {
        MakeTabListItems(std::max(count, 1));
    }
    if (count == 0 && index == 0) {
        // A window without tabs lists itself.
        std::u16string title(256, u'\0');
        // The buffer's 256 characters include the terminator, so a longer title is cut to 255.
        // Without a window the length is 0 and the item reads "&1 " alone.
        const int length =
            frame_.GetSafeHwnd() != nullptr
                ? GetWindowTextW(frame_.GetSafeHwnd(), title.data(), static_cast<int>(title.size()))
                : 0;
        title.resize(static_cast<std::size_t>(std::max(length, 0)));
        ui->SetText(TabListText(0, title));
        ui->SetCheck(1);
        return;
    }
    // The tab bar is asked only for an index it has; items beyond the last tab end up disabled and
    // unchecked.
    TermSession* session = index < count ? tabs.GetTabSession(index) : nullptr;
    if (session == nullptr || document == nullptr) {
        ui->Enable(false);
        ui->SetCheck(0);
        return;
    }
    ui->Enable(true);
    ui->SetText(TabListText(index, document->GetSessionTitle(*session)));
    ui->SetCheck(tabs.GetCurSel() == index ? 1 : 0);
}

// --- About --------------------------------------------------------------------------------

void FrameCommands::OnAbout() {
    AboutDialog about(frame_.GetStartOptions().versionText, &frame_);
    about.DoModal();
}

void FrameCommands::OnWebPage() {
    OpenUrlInBrowser(AboutDialog::kWebPage);
}

// --- Quick Connect ------------------------------------------------------------------------

void FrameCommands::OnQuickConnect() {
    ITermDoc* document = frame_.GetTermDoc();
    if (document == nullptr) {
        return;
    }
    // The folder of the active session's path ("Folder\\Session"), the root without one.
    std::u16string folder;
    // "Work\\Lab\\Router" gives the folder "Work\\Lab", and "Router" alone gives the root. The
    // dialog starts with this folder.
    if (const SessionConfig* active = ActiveSessionConfig(document)) {
        const std::u16string path(active->GetSessionPath());
        const std::size_t slash = path.rfind(u'\\');
        folder = slash != std::u16string::npos ? path.substr(0, slash) : std::u16string();
    }
    QuickConnectDialog dialog(ToYUnicodeString(folder), &frame_);
    // OK alone is not enough: without settings from the dialog there is nothing to connect.
    if (dialog.DoModal() != IDOK || dialog.GetSessionConfig() == nullptr) {
        return;
    }
    // The dialog holds the connection only while it lives.
    const YUnknownPointer<ISessionConfig> config(dialog.GetSessionConfig());
    document->ConnectSession(*config.Get(), GetGlobalConfig()->Get(opt::global::OpenSessionsInTab),
                             false);
}

// --- The chat window ----------------------------------------------------------------------

void FrameCommands::OnGoToChat() {
    frame_.SetFocusToSessionOrChat();
}

// --- The recent sessions -------------------------------------------------------------------

void FrameCommands::OnUpdateRecentSessions(CmdUI* ui) {
    // The list is read again, since another window may have changed it.
    ui->Enable(frame_.GetRecentLists().ReloadSessions());
}

// --- The system menu ----------------------------------------------------------------------

void FrameCommands::AddSystemMenuItems() {
    const HWND window = frame_.GetSafeHwnd();
    // A definition file's "[system]" section makes the system menu instead.
    if (window == nullptr || frame_.GetCommandBars() == nullptr || !frame_.UsesDefaultMenus()) {
        return;
    }
    // Passing TRUE throws away the window's changed menu and restores the default, so calling this
    // again does not add the items twice. That call returns no menu, hence the second one, which
    // gives a copy that may be changed.
    GetSystemMenu(window, TRUE);
    const HMENU menu = GetSystemMenu(window, FALSE);
    const int count = GetMenuItemCount(menu);
    // The count is -1 on failure. Stopping at zero or below also keeps count - 1 from wrapping
    // around as an unsigned position.
    if (count <= 0) {
        return;
    }
    // In front of the last item ("Close").
    UINT position = static_cast<UINT>(count - 1);
    // With a default menu of seven items "Close" is at position 6; the four rows go in at 6, 7, 8
    // and 9 in table order, and "Close" ends at 10.
    for (const SystemMenuItem& item : kSystemMenuItems) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        if (item.id == 0) {
            info.fMask = MIIM_FTYPE;
            info.fType = MFT_SEPARATOR;
        } else {
            info.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE;
            info.fType = MFT_STRING;
            info.wID = item.id;
            // The structure's field is not const because it also serves for reading text back;
            // inserting an item only reads the text.
            info.dwTypeData = const_cast<char16_t*>(item.text);
        }
        InsertMenuItemW(menu, position++, TRUE, &info);
    }
    // The restored menu has lost its check mark and any greying, so both are applied again.
    UpdateSystemMenu();
}

void FrameCommands::UpdateSystemMenu() {
    const HWND window = frame_.GetSafeHwnd();
    if (window == nullptr) {
        return;
    }
    const HMENU menu = GetSystemMenu(window, FALSE);
    const SessionConfig* config = ActiveSessionConfig(frame_.GetTermDoc());
    // Without an active session the item is shown unchecked.
    const bool onTop = config != nullptr && config->Get(opt::AlwaysOnTop);
    // Finds the item by its command, not its position, so it does not depend on where the items
    // were inserted. If the menu has no such item, the call changes nothing.
    CheckMenuItem(menu, MainFrame::kAlwaysOnTopCommand,
                  MF_BYCOMMAND | (onTop ? MF_CHECKED : MF_UNCHECKED));
    // A window whose size is fixed offers no sizing.
    if (frame_.IsResizeDisabled()) {
        EnableMenuItem(menu, static_cast<UINT>(SC_SIZE), MF_BYCOMMAND | MF_GRAYED);
    }
}
