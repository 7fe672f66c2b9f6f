// The main frame's own commands: bar toggles, themes, transparency, the commands it hands
// to every tab, the tab list, About, and the items of its system menu.
#include "terminal/frame/main/frame_commands.h"

#include <algorithm>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/terminal_config.h"
#include "platform/commandbars/command_bars.h"
#include "platform/commandbars/menus.h"
#include "platform/commandbars/system_menu.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/message_map.h"
#include "terminal/frame/dialogs/about_dialog.h"
#include "terminal/frame/dialogs/quick_connect_dialog.h"
#include "terminal/frame/main/frame_chat.h"
#include "terminal/frame/main/frame_ids.h"
#include "terminal/frame/main/frame_menus.h"
#include "terminal/frame/main/frame_recent_lists.h"
#include "terminal/frame/main/frame_start_options.h"
#include "terminal/frame/main/frame_tabs.h"
#include "terminal/frame/main/frame_window_modes.h"
#include "terminal/frame/main/global_options_apply.h"
#include "terminal/frame/program_launch.h"
#include "terminal/frame/tabs/tab_dialog_bar.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/session/host/document_roles.h"
#include "terminal/session/host/frame_commands_document.h"
#include "terminal/session/host/reconnecting.h"
#include "terminal/session/host/session_opening.h"
#include "terminal/session/host/settings_saving.h"
#include "terminal/session/host/tab_closing.h"

using namespace platform;

namespace {

// The session option and the global option of each bar toggle.
struct BarToggle {
    UINT command;
    // The session's option has a third state that defers to the global flag, which is why each
    // toggle carries both keys.
    OptionKey<TerminalScope, OptionKind::TriState> session;
    OptionKey<GlobalScope, OptionKind::Flag> global;
};

// Found by command, so the order is free. IsChatWindowOn and IsButtonBarOn dereference the entry
// they look up, so their two entries must stay. A new bar also needs its lines in the message map
// and a case in IsBarShown.
constexpr BarToggle kBarToggles[] = {
    {IDM_FRAME_VIEW_MENU_BAR, opt::ShowMenuBar, opt::global::ShowMenuBar},
    {IDM_FRAME_VIEW_TOOLBAR, opt::ShowToolbar, opt::global::ShowToolbar},
    {IDM_FRAME_VIEW_CHAT_WINDOW, opt::ShowChatWindow, opt::global::ShowChatWindow},
    {IDM_FRAME_VIEW_STATUS_BAR, opt::ShowStatusBar, opt::global::ShowStatusBar},
    {IDM_FRAME_VIEW_BUTTON_BAR, opt::UserButtonBar, opt::global::UserButtonBar},
};

// The settings of the tab's session, and of the active session (null: none).
SessionConfig* SessionConfigAt(IFrameCommandsDocument* document, int index) {
    // The result is null for a missing document, and also when the settings at that index are not
    // a SessionConfig.
    return document != nullptr ? dynamic_cast<SessionConfig*>(document->GetSessionConfigAt(index))
                               : nullptr;
}

// Goes from the active session to its index and from there to its settings. ShownFor and
// OnBarToggle take null as "use the global option".
SessionConfig* ActiveSessionConfig(IFrameCommandsDocument* document) {
    TermSession* active = document != nullptr ? document->GetActiveSession() : nullptr;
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
    // A window without an active session follows the global option alone.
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
constexpr SystemMenuItem kSystemMenuItems[] = {
    {IDM_FRAME_VIEW_ALWAYS_ON_TOP, u"&Always on Top"},
    {IDM_FRAME_OPTIONS_SAVE_NOW, u"Save Settings No&w"},
    {IDM_FRAME_VIEW_MENU_BAR, u"&Toggle Menu Bar"},
    {0, nullptr},
};

}  // namespace

// The five bar commands share one handler pair, which tells them apart by the id. The themes and
// the tab list are mapped as ranges, and their handlers subtract the first id to get an index, so
// the ids of a range must stay consecutive.
const MessageMap* FrameCommands::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommand<&FrameCommands::OnBarToggle>(IDM_FRAME_VIEW_MENU_BAR),
        MapCommand<&FrameCommands::OnBarToggle>(IDM_FRAME_VIEW_TOOLBAR),
        MapCommand<&FrameCommands::OnBarToggle>(IDM_FRAME_VIEW_CHAT_WINDOW),
        MapCommand<&FrameCommands::OnBarToggle>(IDM_FRAME_VIEW_STATUS_BAR),
        MapCommand<&FrameCommands::OnBarToggle>(IDM_FRAME_VIEW_BUTTON_BAR),
        MapUpdateCommand<&FrameCommands::OnUpdateBarToggle>(IDM_FRAME_VIEW_MENU_BAR),
        MapUpdateCommand<&FrameCommands::OnUpdateBarToggle>(IDM_FRAME_VIEW_TOOLBAR),
        MapUpdateCommand<&FrameCommands::OnUpdateBarToggle>(IDM_FRAME_VIEW_CHAT_WINDOW),
        MapUpdateCommand<&FrameCommands::OnUpdateBarToggle>(IDM_FRAME_VIEW_STATUS_BAR),
        MapUpdateCommand<&FrameCommands::OnUpdateBarToggle>(IDM_FRAME_VIEW_BUTTON_BAR),
        MapCommand<&FrameCommands::OnSessionTabs>(IDM_FRAME_VIEW_SESSION_TABS),
        MapUpdateCommand<&FrameCommands::OnUpdateSessionTabs>(IDM_FRAME_VIEW_SESSION_TABS),
        MapCommandRange<&FrameCommands::OnTheme>(IDM_FRAME_VIEW_THEME_SHADED,
                                                 IDM_FRAME_VIEW_THEME_2003),
        MapUpdateCommandRange<&FrameCommands::OnUpdateTheme>(IDM_FRAME_VIEW_THEME_SHADED,
                                                             IDM_FRAME_VIEW_THEME_2003),
        MapCommand<&FrameCommands::OnTransparency>(IDM_FRAME_VIEW_TRANSPARENCY),
        MapUpdateCommand<&FrameCommands::OnUpdateTransparency>(IDM_FRAME_VIEW_TRANSPARENCY),
        MapCommand<&FrameCommands::OnReconnectAll>(IDM_FRAME_FILE_RECONNECT_ALL),
        MapUpdateCommand<&FrameCommands::OnUpdateReconnectAll>(IDM_FRAME_FILE_RECONNECT_ALL),
        MapCommand<&FrameCommands::OnDisconnectAll>(IDM_FRAME_FILE_DISCONNECT_ALL),
        MapUpdateCommand<&FrameCommands::OnUpdateDisconnectAll>(IDM_FRAME_FILE_DISCONNECT_ALL),
        MapCommand<&FrameCommands::OnCloseActiveTab>(IDM_FRAME_TAB_CLOSE_ACTIVE),
        MapUpdateCommand<&FrameCommands::OnUpdateCloseActiveTab>(IDM_FRAME_TAB_CLOSE_ACTIVE),
        MapCommandRange<&FrameCommands::OnTabList>(IDM_FRAME_WINDOW_TAB_LIST,
                                                   IDM_FRAME_WINDOW_TAB_LIST_LAST),
        MapUpdateCommandRange<&FrameCommands::OnUpdateTabList>(IDM_FRAME_WINDOW_TAB_LIST,
                                                               IDM_FRAME_WINDOW_TAB_LIST_LAST),
        MapCommand<&FrameCommands::OnAbout>(IDM_FRAME_APP_ABOUT),
        MapCommand<&FrameCommands::OnQuickConnect>(IDM_FRAME_FILE_QUICK_CONNECT),
        MapCommand<&FrameCommands::OnWebPage>(IDM_FRAME_HELP_WEB_PAGE),
        MapUpdateCommand<&FrameCommands::OnUpdateRecentSessions>(IDM_FRAME_FILE_RECENT_SESSION),
    };
    static const MessageMap map = MessageMap::Of<CmdTarget>(entries);
    return &map;
}

// --- Bars ---------------------------------------------------------------------------------

namespace {

// The role the window's document plays for the frame's commands (null: none).
template <class Role>
Role* CommandsDocumentRole(const IFrameCommandsSite& site) {
    // The role is looked up at each call and not kept, so the commands follow the document the
    // site has at that moment.
    return FindDocumentRole<Role>(site.GetWindowDocument());
}

}  // namespace

// Null when the window has no document or the document does not play this role; each caller has to
// allow for that.
IFrameCommandsDocument* FrameCommands::Document() const {
    return CommandsDocumentRole<IFrameCommandsDocument>(site_);
}

// Answers from the bars themselves, not from the options, so the result can differ from
// IsChatWindowOn or IsButtonBarOn. Without command bars each bar counts as hidden, the chat window
// and the button bar included.
bool FrameCommands::IsBarShown(UINT id) const {
    CommandBars* bars = site_.GetCommandBars();
    if (bars == nullptr) {
        return false;
    }
    switch (id) {
        case IDM_FRAME_VIEW_MENU_BAR:
            return bars->GetMenuBar() != nullptr && bars->GetMenuBar()->visible;
        case IDM_FRAME_VIEW_TOOLBAR: {
            const CommandBar* toolbar = bars->FindCommandBar(kMainToolbarId);
            return toolbar != nullptr && toolbar->visible;
        }
        case IDM_FRAME_VIEW_STATUS_BAR:
            return bars->GetStatusBar().visible;
        case IDM_FRAME_VIEW_CHAT_WINDOW:
            return parts_.chat.IsChatBarVisible();
        case IDM_FRAME_VIEW_BUTTON_BAR:
            return site_.IsButtonBarVisible();
        default:
            return false;
    }
}

// Tells what the options ask for, whether or not the chat window is on the screen now; IsBarShown
// tells the latter.
bool FrameCommands::IsChatWindowOn() const {
    return ShownFor(ActiveSessionConfig(Document()), *FindBarToggle(IDM_FRAME_VIEW_CHAT_WINDOW));
}

bool FrameCommands::IsButtonBarOn() const {
    return ShownFor(ActiveSessionConfig(Document()), *FindBarToggle(IDM_FRAME_VIEW_BUTTON_BAR));
}

// Changes the option that is in force for the active session. If the session has its own value, On
// becomes Off and only that session changes. If it defers to the global option, the global flag is
// flipped and the session keeps deferring, so other sessions that defer change too.
void FrameCommands::OnBarToggle(UINT id) {
    const BarToggle* toggle = FindBarToggle(id);
    SessionConfig* config = ActiveSessionConfig(Document());
    if (toggle == nullptr) {
        return;
    }
    const bool global =
        config == nullptr || config->GetTerminalConfig().Get(toggle->session) == YTriStateUseGlobal;
    if (global) {
        const YUnknownPointer<GlobalConfig> options = GetGlobalConfig();
        options->Set(toggle->global, !options->Get(toggle->global));
    } else {
        TerminalConfig& terminal = config->GetTerminalConfig();
        // The deferring state was ruled out above, so this swaps Off and On and never hands the
        // session back to the global option.
        terminal.Set(toggle->session,
                     terminal.Get(toggle->session) == YTriStateOff ? YTriStateOn : YTriStateOff);
    }
    AfterOptionsChanged(global);
    // The real state is tested, so this has to follow AfterOptionsChanged. When the chat window is
    // no longer shown, the focus goes to the frame so that it does not stay with a hidden edit
    // box.
    if (id == IDM_FRAME_VIEW_CHAT_WINDOW && !IsBarShown(id) && frame_.GetSafeHwnd() != nullptr) {
        SetFocus(frame_.GetSafeHwnd());
    }
}

void FrameCommands::OnUpdateBarToggle(CmdUI* ui) {
    const FrameStartOptions& options = site_.GetStartOptions();
    // Full screen hides the menu bar, toolbar and status bar until it ends.
    const bool fullScreen = parts_.modes.IsFullScreen();
    switch (ui->id) {
        case IDM_FRAME_VIEW_MENU_BAR:
            ui->Enable(!options.noMenu && !fullScreen);
            break;
        case IDM_FRAME_VIEW_TOOLBAR:
            ui->Enable(!options.noToolbar && !fullScreen);
            break;
        case IDM_FRAME_VIEW_STATUS_BAR:
            ui->Enable(!fullScreen);
            break;
        // The chat window and the button bar can be toggled in full screen too.
        default:
            ui->Enable(true);
            break;
    }
    // The check mark shows whether the bar is visible now, so in full screen it can be off
    // although the option is on.
    ui->SetCheck(IsBarShown(ui->id) ? 1 : 0);
}

// Every handler here that changes an option ends with this call. A changed session option only
// needs the bars brought up to date, while a global one goes through the full applying of the
// options.
void FrameCommands::AfterOptionsChanged(bool globalChanged) {
    // A global option changed here is applied, saved and announced like the dialog's.
    if (globalChanged) {
        parts_.globalOptions.ApplyGlobalOptions(false);
    } else {
        parts_.globalOptions.UpdateBars();
    }
    auto* saving = CommandsDocumentRole<ISettingsSaving>(site_);
    // The sessions are saved after the change has been applied, and only when the window state is
    // to be kept with them.
    if (saving != nullptr && GetGlobalConfig()->Get(opt::global::SaveSessionWindowState) != 0) {
        saving->SaveSessions(false);
    }
}

void FrameCommands::OnSessionTabs() {
    {
        // The inner block ends the pointer's life before the options are applied.
        const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        // The option is a number, not a flag: any value other than 0 becomes 0, and 0 becomes 1.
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
    // The first theme id gives index 0. kThemes must have an entry for each id of the mapped
    // range, in the same order, since the index is not tested here.
    site_.SetTheme(kThemes[id - IDM_FRAME_VIEW_THEME_SHADED]);
    if (frame_.GetSafeHwnd() != nullptr) {
        // The null rectangle means the whole client area, and FALSE leaves the background unerased
        // before the repaint.
        InvalidateRect(frame_.GetSafeHwnd(), nullptr, FALSE);
    }
}

void FrameCommands::OnUpdateTheme(CmdUI* ui) {
    // Uses the same index as OnTheme, so just the item of the current theme gets the check mark.
    ui->SetCheck(site_.GetTheme() == kThemes[ui->id - IDM_FRAME_VIEW_THEME_SHADED] ? 1 : 0);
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
    // The item is grayed when the configuration is always opaque, but its check mark still shows
    // the stored option.
    ui->Enable(!global->IsAlwaysOpaque());
    ui->SetCheck(global->Get(opt::global::AlphaTransparency) ? 1 : 0);
}

// --- Every tab ----------------------------------------------------------------------------

void FrameCommands::OnReconnectAll() {
    // Without a document that can reconnect, the command does nothing.
    if (auto* reconnecting = CommandsDocumentRole<IReconnecting>(site_)) {
        reconnecting->ReconnectAll();
    }
}

void FrameCommands::OnUpdateReconnectAll(CmdUI* ui) {
    IFrameCommandsDocument* document = Document();
    // Grayed without a document; otherwise the document's sessions decide at each update.
    ui->Enable(document != nullptr && document->AnySessionInState(1, false));
}

void FrameCommands::OnDisconnectAll() {
    if (auto* closing = CommandsDocumentRole<ITabClosing>(site_)) {
        closing->DisconnectAll();
    }
}

void FrameCommands::OnUpdateDisconnectAll(CmdUI* ui) {
    IFrameCommandsDocument* document = Document();
    ui->Enable(document != nullptr && document->AnySessionInState(2, false));
}

void FrameCommands::OnCloseActiveTab() {
    IFrameCommandsDocument* document = Document();
    auto* closing = CommandsDocumentRole<ITabClosing>(site_);
    TermSession* active = document != nullptr ? document->GetActiveSession() : nullptr;
    // Both roles are needed: one document role finds the active session, the other closes its tab.
    if (active == nullptr || closing == nullptr) {
        return;
    }
    closing->CloseTabAt(document->IndexOfSession(*active));
    // The focus returns to the frame after the close, if the frame still has a window.
    if (frame_.GetSafeHwnd() != nullptr) {
        SetFocus(frame_.GetSafeHwnd());
    }
    // The system menu is made anew from its default, so calling this after each closed tab adds no
    // second set of items.
    AddSystemMenuItems();
}

void FrameCommands::OnUpdateCloseActiveTab(CmdUI* ui) {
    IFrameCommandsDocument* document = Document();
    TermSession* active = document != nullptr ? document->GetActiveSession() : nullptr;
    // The last tab cannot be closed with this command, nor can a locked one. Testing the active
    // session first also covers a null document, because there is no active session without one.
    bool enable = active != nullptr && document->GetSessionCount() >= 2 &&
                  !document->IsSessionLocked(*active);
    // With closing disabled by the option, the tab of a connected session stays open to the user
    // but a disconnected one can still be closed. Two tabs with the active one connected therefore
    // gray the item.
    if (enable && GetGlobalConfig()->Get(opt::global::DisableClose) != 0) {
        enable = !document->IsSessionConnected(*active);
    }
    ui->Enable(enable);
}

// --- The tab list -------------------------------------------------------------------------

std::u16string FrameCommands::TabListText(int index, const std::u16string& title) {
    // The access key is the last digit of the tab's number: index 0 gives "&1 title", index 9
    // gives "&0 title", and index 10 gives "&1 title" again.
    return u"&" + std::u16string(1, static_cast<char16_t>(u'0' + (index + 1) % 10)) + u" " + title;
}

void FrameCommands::OnTabList(UINT id) {
    // The first id of the range stands for tab 0.
    parts_.tabs.SelectTabAt(static_cast<int>(id - IDM_FRAME_WINDOW_TAB_LIST));
}

// Makes sure that the popup has an item for each id of the range, then shows the first ones and
// hides the rest. Items are kept and reused, so after the first run this only changes their
// visibility.
void FrameCommands::MakeTabListItems(int shown) {
    CommandBars* bars = site_.GetCommandBars();
    CommandBarControl* first =
        bars != nullptr ? bars->FindControl(IDM_FRAME_WINDOW_TAB_LIST) : nullptr;
    // Without the first item, or when it sits in no popup, there is no place to put the others.
    if (first == nullptr || first->GetParent() == nullptr) {
        return;
    }
    // The items follow the first one in its popup, in id order.
    CommandBar& popup = *first->GetParent();
    // The first item's position anchors the rest: the item for id first + 3 is expected three
    // places after it.
    int at = popup.IndexOf(first);
    for (UINT id = IDM_FRAME_WINDOW_TAB_LIST + 1; id <= IDM_FRAME_WINDOW_TAB_LIST_LAST; ++id) {
        ++at;
        CommandBarControl* item = popup.GetAt(at);
        // Another id at this place means that the item was not made yet, and that something else
        // follows the list.
        if (item == nullptr || item->id != id) {
            // The new item goes in at this place, which pushes what follows back. With nothing
            // left at that place, -1 is passed instead of a position.
            item = popup.Add(BarControlType::Button, id, {}, at < popup.GetCount() ? at : -1);
        }
        // With three tabs, the items at offsets 1 and 2 are shown and those from 3 on are hidden.
        // The first item is not touched by this loop.
        item->visible = static_cast<int>(id - IDM_FRAME_WINDOW_TAB_LIST) < shown;
    }
}

void FrameCommands::OnUpdateTabList(CmdUI* ui) {
    const int index = static_cast<int>(ui->id - IDM_FRAME_WINDOW_TAB_LIST);
    IFrameCommandsDocument* document = Document();
    TabDialogBar& tabs = parts_.tabs.GetTabBar();
    const int count = tabs.GetTabCount();
    // Only the update of the first item builds the list, so the work is done once for each pass
    // over the items and not once for each item.
    if (index == 0) {
        MakeTabListItems(std::max(count, 1));
    }
    if (count == 0 && index == 0) {
        // A window without tabs lists itself.
        std::u16string title(256, u'\0');
        const int length =
            frame_.GetSafeHwnd() != nullptr
                ? GetWindowTextW(frame_.GetSafeHwnd(), title.data(), static_cast<int>(title.size()))
                : 0;
        // Cuts the buffer to the copied length; otherwise the unused null characters would become
        // part of the item's text. A window with no title leaves just the number.
        title.resize(static_cast<std::size_t>(std::max(length, 0)));
        ui->SetText(TabListText(0, title));
        ui->SetCheck(1);
        return;
    }
    // An item past the last tab gets no session, and is then grayed and unchecked below.
    TermSession* session = index < count ? tabs.GetTabSession(index) : nullptr;
    if (session == nullptr || document == nullptr) {
        ui->Enable(false);
        ui->SetCheck(0);
        return;
    }
    ui->Enable(true);
    ui->SetText(TabListText(index, document->GetSessionTitle(*session)));
    // The item of the selected tab gets the check mark.
    ui->SetCheck(tabs.GetCurSel() == index ? 1 : 0);
}

// --- About --------------------------------------------------------------------------------

void FrameCommands::OnAbout() {
    // The frame is the dialog's parent, and the version text comes from the options the window was
    // started with.
    AboutDialog about(site_.GetStartOptions().versionText, &frame_);
    about.DoModal();
}

void FrameCommands::OnWebPage() {
    OpenUrlInBrowser(AboutDialog::kWebPage);
}

// --- Quick Connect ------------------------------------------------------------------------

void FrameCommands::OnQuickConnect() {
    IFrameCommandsDocument* document = Document();
    auto* opening = CommandsDocumentRole<ISessionOpening>(site_);
    // Tested before the dialog opens, so the user is not asked for a connection that could not be
    // made.
    if (document == nullptr || opening == nullptr) {
        return;
    }
    // The folder of the active session's path ("Folder\\Session"), the root without one.
    std::u16string folder;
    if (const SessionConfig* active = ActiveSessionConfig(document)) {
        const std::u16string path(active->GetSessionPath());
        // The last backslash ends the folder: "Work\Lab\Host" gives "Work\Lab", and "Host" without
        // a backslash gives the empty string, the root.
        const std::size_t slash = path.rfind(u'\\');
        folder = slash != std::u16string::npos ? path.substr(0, slash) : std::u16string();
    }
    QuickConnectDialog dialog(ToYUnicodeString(folder), &frame_);
    // Cancel ends here, and so does an OK that left no settings.
    if (dialog.DoModal() != IDOK || dialog.GetSessionConfig() == nullptr) {
        return;
    }
    // The dialog holds the connection only while it lives.
    const YUnknownPointer<ISessionConfig> config(dialog.GetSessionConfig());
    opening->ConnectSession(*config.Get(), GetGlobalConfig()->Get(opt::global::OpenSessionsInTab),
                            false);
}

// --- The recent sessions -------------------------------------------------------------------

void FrameCommands::OnUpdateRecentSessions(CmdUI* ui) {
    // The list is read again, since another window may have changed it.
    ui->Enable(site_.GetRecentLists().ReloadSessions());
}

// --- The system menu ----------------------------------------------------------------------

void FrameCommands::AddSystemMenuItems() {
    // Puts the frame's own items into the system menu, always starting from the system's default
    // menu, and then sets their states. It can be called repeatedly for that reason.
    const HWND window = frame_.GetSafeHwnd();
    // A definition file's "[system]" section makes the system menu instead.
    if (window == nullptr || site_.GetCommandBars() == nullptr ||
        !parts_.menus.UsesDefaultMenus()) {
        return;
    }
    // TRUE throws away the window's changed menu and goes back to the default, which removes items
    // added earlier. A menu handle obtained before this must not be used afterwards.
    GetSystemMenu(window, TRUE);
    // FALSE returns the window's own copy of the menu, which may be changed.
    const HMENU menu = GetSystemMenu(window, FALSE);
    const int count = GetMenuItemCount(menu);
    // The count is -1 when the call fails, for example for a window without a system menu.
    // Converted to unsigned, the position would then be a huge number.
    if (count <= 0) {
        return;
    }
    // In front of the last item ("Close").
    UINT position = static_cast<UINT>(count - 1);
    // In a menu of 7 items, "Close" is at position 6. The four entries go in at 6 to 9, in the
    // order of the table, and "Close" ends up at 10 behind the separator.
    for (const SystemMenuItem& item : kSystemMenuItems) {
        MENUITEMINFOW info{};
        // The call needs the structure's size to be set; the remaining fields were zeroed above.
        info.cbSize = sizeof(info);
        if (item.id == 0) {
            // A separator needs only its type, so no id or text is announced in the mask.
            info.fMask = MIIM_FTYPE;
            info.fType = MFT_SEPARATOR;
        } else {
            info.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE;
            info.fType = MFT_STRING;
            info.wID = item.id;
            // The field is not const because the same structure also serves for reading a menu's
            // text. Inserting only reads the string, so the cast does not lead to a write into the
            // literal.
            info.dwTypeData = const_cast<char16_t*>(item.text);
        }
        // TRUE makes the number a position and not a command id. Moving it on after each item
        // keeps the table's order.
        InsertMenuItemW(menu, position++, TRUE, &info);
    }
    // The reset above also dropped the check mark and the graying, so they are set again on the
    // new items.
    UpdateSystemMenu();
}

// Brings the check mark and the sizing item in line with the active session and the window's mode.
// It changes the menu in place and adds no items, so it suits a menu made from a definition file
// as well.
void FrameCommands::UpdateSystemMenu() {
    const HWND window = frame_.GetSafeHwnd();
    if (window == nullptr) {
        return;
    }
    const HMENU menu = GetSystemMenu(window, FALSE);
    const SessionConfig* config = ActiveSessionConfig(Document());
    // Without an active session the item is unchecked.
    const bool onTop = config != nullptr && config->Get(opt::AlwaysOnTop);
    // The item is found by its command id, so its place in the menu does not matter; a menu
    // without it is left as it is.
    CheckMenuItem(menu, IDM_FRAME_VIEW_ALWAYS_ON_TOP,
                  MF_BYCOMMAND | (onTop ? MF_CHECKED : MF_UNCHECKED));
    // A window whose size is fixed offers no sizing.
    if (parts_.modes.IsResizeDisabled()) {
        EnableMenuItem(menu, static_cast<UINT>(SC_SIZE), MF_BYCOMMAND | MF_GRAYED);
    }
}
