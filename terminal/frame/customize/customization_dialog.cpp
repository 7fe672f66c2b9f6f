// The customisation sheet: its toolbars page and commands page acting on the frame's
// command bars, and the sheet as the frame's "&Customize..." command shows it.
#include "terminal/frame/customize/customization_dialog.h"

#include "platform/commandbars/command_bars.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/controls/tab_control.h"
#include "platform/framework/message_map.h"
#include "platform/framework/resources.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "terminal/frame/customize/command_bars_snapshot.h"
#include "terminal/frame/terminal_frame_registration.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// Lets the user edit the frame's live command bars in a modal sheet with a row of tabs, and undoes
// the edits if the sheet is cancelled. The toolbar and command pages look up the selected bar at
// each action, change it directly and report through ICustomizeChanges. The sheet receives that
// report, remembers that something changed and passes it on to the frame. ShowCustomizationSheet
// builds the categories first, takes a snapshot of the bars before the sheet opens, and on a
// cancel replays the toggles and restores the snapshot.
constexpr char16_t kMenuBarName[] = u"Menu Bar";
constexpr char16_t kMainToolbarName[] = u"Main Toolbar";

// A command put on a bar, as a toolbar's own buttons are made: its icon when there is
// one, its prompt and tooltip from its string; a popup with its items.
void AddCommandToBar(CommandBar& bar, const CustomizeCommand& command) {
    CommandBarControl* control =
        bar.Add(command.popup ? BarControlType::Popup : BarControlType::Button, command.id,
                command.caption);
    if (control == nullptr) {
        return;
    }
    // The new control is already counted here, so a count of 1 means it stands first, where a
    // group has nothing to be set apart from.
    control->beginGroup = command.beginGroup && bar.GetCount() > 1;
    if (command.popup) {
        for (const CustomizeCommand& item : command.items) {
            // The items go into the popup's own bar by the same path, so nested popups are filled
            // to any depth and the items keep their group starts.
            AddCommandToBar(*control->GetCommandBar(), item);
        }
        return;
    }
    if (FindImageTemplate(nullptr, ImageKind::Icon, command.id) != nullptr) {
        control->iconId = command.id;
    }
    const std::u16string prompt = LoadResourceString(command.id);
    const std::size_t lineFeed = prompt.rfind(u'\n');
    // The text up to the first line feed is the description and the text after the last one the
    // tooltip: "Opens a file\nOpen" gives "Opens a file" and "Open". Without a line feed the whole
    // string is the description and the tooltip stays empty.
    control->description = prompt.substr(0, prompt.find(u'\n'));
    control->tooltip = lineFeed == std::u16string::npos ? u"" : prompt.substr(lineFeed + 1);
}

// How a bar's control is named in the page's lists: its caption, its tooltip, the caption
// of the menu item with its command, or its command's number.
std::u16string ControlName(const CommandBarControl& control, const CommandBars& bars) {
    if (!control.caption.empty()) {
        return DisplayCaption(control.caption);
    }
    if (!control.tooltip.empty()) {
        return control.tooltip;
    }
    const CommandBar* menu = bars.GetMenuBar();
    // A button without a caption or tooltip borrows the name of the menu item that has the same
    // command id, if there is a menu bar and it has one.
    const CommandBarControl* item = menu != nullptr ? menu->FindControl(control.id) : nullptr;
    if (item != nullptr && !item->caption.empty()) {
        return DisplayCaption(item->caption);
    }
    const std::string id = std::to_string(control.id);
    // Decimal digits are plain ASCII, so widening them one by one gives the right text: 32911
    // becomes "32911".
    return std::u16string(id.begin(), id.end());
}

int ListSelection(HWND list) {
    // Answers -1 when nothing is selected; the callers check for that or pass it on to clear a
    // selection.
    return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
}

void AddListItem(HWND list, const std::u16string& text) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace

// --- Toolbars ---------------------------------------------------------------------------------

CustomizeToolBarPage::CustomizeToolBarPage(ICustomizeFrame& frame, ICustomizeChanges& changes)
    : PropertyPage(kTemplateId), frame_(frame), changes_(changes) {
    RegisterTerminalFrameResources();
}

bool CustomizeToolBarPage::OnInitDialog() {
    PropertyPage::OnInitDialog();
    // The list must be attached before FillList, which works through list_.
    list_.SubclassDlgItem(IDC_CUSTOMIZE_TOOLBAR_LIST, this);
    SetWindowTextW(GetDlgItem(IDC_CUSTOMIZE_RESET), u"Reset to Default");
    FillList();
    // FillList puts back the earlier selection, and at the first fill there is none, so the first
    // row is chosen here.
    SendMessageW(list_.GetSafeHwnd(), LB_SETCURSEL, 0, 0);
    return true;
}

CommandBar* CustomizeToolBarPage::BarAt(int index) const {
    // The list's row number is the bar's index, because FillList adds one row for each bar in
    // order. A list that sorted its rows would break this.
    return index >= 0 ? frame_.GetCommandBars().GetAt(index) : nullptr;
}

void CustomizeToolBarPage::FillList() {
    // Emptying the list loses the selection, so it is read before and set again after the fill; -1
    // leaves no row selected.
    const int selected = list_.GetCurSel();
    SendMessageW(list_.GetSafeHwnd(), LB_RESETCONTENT, 0, 0);
    const CommandBars& bars = frame_.GetCommandBars();
    for (int index = 0; index < bars.GetCount(); ++index) {
        list_.AddItem(bars.GetAt(index)->GetTitle(), bars.GetAt(index)->visible);
    }
    SendMessageW(list_.GetSafeHwnd(), LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void CustomizeToolBarPage::OnCheckChange() {
    // The changed row is the selected one: a click selects the row before its mark turns, and
    // Space acts on the selection.
    const int index = list_.GetCurSel();
    CommandBar* bar = BarAt(index);
    if (bar == nullptr) {
        return;
    }
    const HWND owner = frame_.GetCommandBars().GetOwner();
    const std::u16string& title = bar->GetTitle();
    // These two are recognised by title, so the constants must match the titles the frame gives
    // its bars. Their visibility is left to the frame's command, which also keeps the option
    // behind it.
    if (title == kMenuBarName || title == kMainToolbarName) {
        const UINT toggle =
            title == kMenuBarName ? IDM_FRAME_VIEW_MENU_BAR : IDM_FRAME_VIEW_TOOLBAR;
        // Sent, not posted, so the command has run by the time FillList reads the bars'
        // visibility.
        SendMessageW(owner, WM_COMMAND, toggle, 0);
        // Each run is recorded so that a cancel can run the same toggles again and bring the
        // options back.
        togglesRun_.push_back(toggle);
    } else {
        bar->visible = list_.GetCheck(index);
    }
    changes_.OnCommandBarsCustomized();
    // The marks tell what the bars show now.
    FillList();
}

void CustomizeToolBarPage::OnReset() {
    if (CommandBar* bar = BarAt(list_.GetCurSel())) {
        frame_.ResetCommandBar(*bar);
        changes_.OnCommandBarsCustomized();
    }
}

const MessageMap* CustomizeToolBarPage::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapControl<&CustomizeToolBarPage::OnCheckChange>(CLBN_CHKCHANGE,
                                                         IDC_CUSTOMIZE_TOOLBAR_LIST),
        MapCommand<&CustomizeToolBarPage::OnReset>(IDC_CUSTOMIZE_RESET),
    };
    static const MessageMap map = MessageMap::Of<PropertyPage>(entries);
    return &map;
}

// --- Commands ---------------------------------------------------------------------------------

CustomizeCommandsPage::CustomizeCommandsPage(ICustomizeFrame& frame, ICustomizeChanges& changes,
                                             const CommandCategories& categories)
    : PropertyPage(kTemplateId), frame_(frame), changes_(changes), categories_(categories) {
    RegisterTerminalFrameResources();
}

bool CustomizeCommandsPage::OnInitDialog() {
    PropertyPage::OnInitDialog();
    const HWND categories = GetDlgItem(IDC_CUSTOMIZE_CATEGORIES);
    for (const CommandCategory& category : categories_.Get()) {
        AddListItem(categories, category.name);
    }
    SendMessageW(categories, LB_SETCURSEL, 0, 0);
    // Called directly because LB_SETCURSEL sends no LBN_SELCHANGE; the commands of the first
    // category would otherwise not be listed. FillButtons below is called for the same reason.
    OnCategoryChange();
    const HWND toolbars = GetDlgItem(IDC_CUSTOMIZE_TOOLBAR);
    const CommandBars& bars = frame_.GetCommandBars();
    for (int index = 0; index < bars.GetCount(); ++index) {
        const CommandBar* bar = bars.GetAt(index);
        // Only toolbars are offered, so a row here is not the bar's index: with the menu bar at
        // index 0 and a toolbar at 1, the toolbar is row 0. The bar's id is therefore stored with
        // the row, at the position the combo box returned.
        if (bar->GetType() == CommandBarType::Toolbar) {
            const auto at = SendMessageW(toolbars, CB_ADDSTRING, 0,
                                         reinterpret_cast<LPARAM>(bar->GetTitle().c_str()));
            SendMessageW(toolbars, CB_SETITEMDATA, static_cast<WPARAM>(at),
                         static_cast<LPARAM>(bar->GetBarId()));
        }
    }
    SendMessageW(toolbars, CB_SETCURSEL, 0, 0);
    FillButtons();
    return true;
}

const CommandCategory* CustomizeCommandsPage::SelectedCategory() const {
    const int index = ListSelection(GetDlgItem(IDC_CUSTOMIZE_CATEGORIES));
    if (index < 0 || static_cast<std::size_t>(index) >= categories_.Get().size()) {
        return nullptr;
    }
    // The pointer goes into the category list, so it holds only while no category is added or
    // removed.
    return &categories_.Get()[static_cast<std::size_t>(index)];
}

CommandBar* CustomizeCommandsPage::SelectedToolbar() const {
    const HWND toolbars = GetDlgItem(IDC_CUSTOMIZE_TOOLBAR);
    const auto index = SendMessageW(toolbars, CB_GETCURSEL, 0, 0);
    if (index < 0) {
        return nullptr;
    }
    const auto barId =
        static_cast<UINT>(SendMessageW(toolbars, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
    // The bar is looked up by id at each call, so no pointer to a bar is kept between messages.
    return frame_.GetCommandBars().FindCommandBar(barId);
}

void CustomizeCommandsPage::OnCategoryChange() {
    const HWND commands = GetDlgItem(IDC_CUSTOMIZE_COMMANDS);
    SendMessageW(commands, LB_RESETCONTENT, 0, 0);
    if (const CommandCategory* category = SelectedCategory()) {
        // Rows follow the order of the category's commands, and OnAdd uses the row number as an
        // index into them.
        for (const CustomizeCommand& command : category->commands) {
            AddListItem(commands, DisplayCaption(command.caption));
        }
    }
    SendMessageW(commands, LB_SETCURSEL, 0, 0);
}

void CustomizeCommandsPage::OnToolbarChange() {
    FillButtons();
}

void CustomizeCommandsPage::FillButtons() {
    const HWND buttons = GetDlgItem(IDC_CUSTOMIZE_BUTTONS);
    const int selected = ListSelection(buttons);
    SendMessageW(buttons, LB_RESETCONTENT, 0, 0);
    if (const CommandBar* toolbar = SelectedToolbar()) {
        for (int index = 0; index < toolbar->GetCount(); ++index) {
            AddListItem(buttons, ControlName(*toolbar->GetAt(index), frame_.GetCommandBars()));
        }
    }
    // Keeps the row number, not the button. After the last of five buttons is removed, row 4 no
    // longer exists and nothing is selected.
    SendMessageW(buttons, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void CustomizeCommandsPage::OnAdd() {
    const CommandCategory* category = SelectedCategory();
    CommandBar* toolbar = SelectedToolbar();
    const int index = ListSelection(GetDlgItem(IDC_CUSTOMIZE_COMMANDS));
    // Nothing is added unless a category, a toolbar and a command are all selected.
    if (category == nullptr || toolbar == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= category->commands.size()) {
        return;
    }
    // A copy, so that clearing the group start leaves the category's own entry as it was. The flag
    // describes the command's place in its menu and means nothing at the end of a toolbar.
    CustomizeCommand command = category->commands[static_cast<std::size_t>(index)];
    command.beginGroup = false;
    AddCommandToBar(*toolbar, command);
    changes_.OnCommandBarsCustomized();
    FillButtons();
    // FillButtons has put back the earlier selection; the new button stands last, so it is
    // selected in its place.
    SendMessageW(GetDlgItem(IDC_CUSTOMIZE_BUTTONS), LB_SETCURSEL,
                 static_cast<WPARAM>(toolbar->GetCount() - 1), 0);
}

void CustomizeCommandsPage::OnRemove() {
    CommandBar* toolbar = SelectedToolbar();
    const int index = ListSelection(GetDlgItem(IDC_CUSTOMIZE_BUTTONS));
    // The index may be -1 when no button is selected; Remove must answer false for it, and then
    // nothing is reported as changed.
    if (toolbar == nullptr || !toolbar->Remove(index)) {
        return;
    }
    changes_.OnCommandBarsCustomized();
    FillButtons();
}

const MessageMap* CustomizeCommandsPage::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapControl<&CustomizeCommandsPage::OnCategoryChange>(LBN_SELCHANGE,
                                                             IDC_CUSTOMIZE_CATEGORIES),
        MapControl<&CustomizeCommandsPage::OnToolbarChange>(CBN_SELCHANGE, IDC_CUSTOMIZE_TOOLBAR),
        MapCommand<&CustomizeCommandsPage::OnAdd>(IDC_CUSTOMIZE_ADD),
        MapCommand<&CustomizeCommandsPage::OnRemove>(IDC_CUSTOMIZE_REMOVE),
    };
    static const MessageMap map = MessageMap::Of<PropertyPage>(entries);
    return &map;
}

// --- The sheet --------------------------------------------------------------------------------

CustomizationDialog::CustomizationDialog(ICustomizeFrame& frame,
                                         const CommandCategories& categories, Wnd* parent)
    : PropertySheet(u"Customize", parent),
      frame_(frame),
      toolbars_(frame, *this),
      commands_(frame, *this, categories),
      keyboard_(frame, *this, categories) {
    RegisterTerminalFrameResources();
    // The order of these calls gives the pages their indexes. The array of pages in OnInitDialog
    // must keep the same order, since OnTabChange uses a tab's index as the page's.
    AddPage(&toolbars_);
    AddPage(&commands_);
    AddPage(&keyboard_);
}

bool CustomizationDialog::OnInitDialog() {
    const bool result = PropertySheet::OnInitDialog();
    // Room for the tabs above the pages: everything moves down by their height.
    tabHeight_ = GetBaseUnits().cy + 10;
    RECT window{};
    GetWindowRect(hwnd_, &window);
    // The window grows by what its contents move down: with base units 16 high, tabHeight_ is 26
    // and a sheet 400 high becomes 426.
    SetWindowPos(hwnd_, nullptr, 0, 0, window.right - window.left,
                 window.bottom - window.top + tabHeight_, SWP_NOMOVE | SWP_NOZORDER);
    // Runs before the tab control is created, so that the tabs are not moved down themselves.
    for (HWND child = GetWindow(hwnd_, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect{};
        GetWindowRect(child, &rect);
        POINT origin{rect.left, rect.top};
        // GetWindowRect gives screen coordinates, while MoveWindow places a child relative to its
        // parent's client area.
        ScreenToClient(hwnd_, &origin);
        MoveWindow(child, origin.x, origin.y + tabHeight_, rect.right - rect.left,
                   rect.bottom - rect.top, FALSE);
    }
    RECT client{};
    GetClientRect(hwnd_, &client);
    const RECT margin = PageMargin();
    // The tabs take the place where the pages began, with the left margin kept on both sides: a
    // client width of 400 and a margin of 14 give 372.
    tabs_ =
        CreateWindowExW(0, WC_TABCONTROL, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, margin.left,
                        margin.top, client.right - 2 * margin.left, tabHeight_, hwnd_,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kTabsId)), nullptr, nullptr);
    const PropertyPage* pages[] = {&toolbars_, &commands_, &keyboard_};
    for (int index = 0; index < static_cast<int>(std::size(pages)); ++index) {
        const DialogTemplate* page = FindDialogTemplate(nullptr, pages[index]->GetTemplateId());
        // The tab shows the caption of the page's dialog template, or nothing when there is none.
        // The text is copied because pszText needs a writable buffer.
        std::u16string text = page != nullptr && page->caption != nullptr ? page->caption : u"";
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        SendMessageW(tabs_, TCM_INSERTITEMW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item));
    }
    SendMessageW(tabs_, TCM_SETCURSEL, 0, 0);
    PlaceActivePage();
    return result;
}

RECT CustomizationDialog::PageMargin() const {
    // The margin is 7 dialog units each way; with base units of 8 by 16 that is 14 pixels across
    // and 14 down.
    return DialogUnitsToPixels(RECT{7, 7, 0, 0}, GetBaseUnits());
}

void CustomizationDialog::PlaceActivePage() {
    const PropertyPage* page = GetActivePage();
    if (page == nullptr) {
        return;
    }
    const RECT margin = PageMargin();
    // The position is absolute, so placing the same page again does not push it further down. The
    // size stays as it is.
    SetWindowPos(page->GetSafeHwnd(), nullptr, margin.left, margin.top + tabHeight_, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CustomizationDialog::OnTabChange(NMHDR*, LRESULT*) {
    const auto index = static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0));
    // The tab control has already moved to the new tab when TCN_SELCHANGE arrives, so a refusal
    // has to be undone by hand. TCM_SETCURSEL sends no such notice, so this does not call itself.
    if (!SetActivePage(index)) {
        // A page that refused to go keeps its tab.
        SendMessageW(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(GetActiveIndex()), 0);
        return;
    }
    // The sheet puts a page at the plain margin, where the tabs are, so the page is moved below
    // them after each switch.
    PlaceActivePage();
}

const MessageMap* CustomizationDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapNotify<&CustomizationDialog::OnTabChange>(TCN_SELCHANGE, kTabsId),
    };
    static const MessageMap map = MessageMap::Of<PropertySheet>(entries);
    return &map;
}

// Every change of the pages reports itself here.
void CustomizationDialog::OnCommandBarsCustomized() {
    // Stays set once a change was made; ShowCustomizationSheet reads it to leave the bars alone
    // when a cancelled sheet changed nothing.
    changed_ = true;
    frame_.OnCommandBarsCustomized();
}

LONG_PTR ShowCustomizationSheet(ICustomizeFrame& frame, UINT mainMenuId, bool scriptingDisabled,
                                bool termcapEditing, Wnd* parent) {
    // Filled before the sheet is built and declared ahead of it, so the categories are complete
    // when the pages list them and outlive the sheet.
    CommandCategories categories(scriptingDisabled, termcapEditing);
    categories.AddMenuCategories(mainMenuId);
    categories.AddAllCommandsCategory(IDS_CUSTOMIZE_ALL_COMMANDS);
    categories.AddBuiltInMenusCategory(mainMenuId, IDS_CUSTOMIZE_BUILT_IN_MENUS, -1);
    categories.AddNewMenuCategory(IDS_CUSTOMIZE_NEW_MENU);
    CustomizationDialog sheet(frame, categories, parent);
    // Must be taken before DoModal, because the pages change the live bars at once.
    const CommandBarsSnapshot before(frame.GetCommandBars());
    const LONG_PTR result = sheet.DoModal();
    // With any other result the changes simply stay, as they are already in the bars.
    if (result == IDCANCEL && sheet.HasChanged()) {
        // The toggles first (they change options besides their bars), then the bars.
        const std::vector<UINT>& toggles = sheet.GetToolBarPage().GetTogglesRun();
        const HWND owner = frame.GetCommandBars().GetOwner();
        // Each toggle flips its state, so running it as often again brings the state back: menu
        // bar, toolbar, menu bar is replayed as the same three in reverse, and each command has
        // then run an even number of times.
        for (auto toggle = toggles.rbegin(); toggle != toggles.rend(); ++toggle) {
            SendMessageW(owner, WM_COMMAND, *toggle, 0);
        }
        // Comes after the toggles because they show and hide bars too; restored earlier, the bars
        // would be flipped again.
        before.Restore(frame.GetCommandBars());
        // The restore changed the bars behind the frame's back, so the frame is told to lay itself
        // out again and keep this layout.
        frame.OnCommandBarsCustomized();
    }
    return result;
}
