// The Global Options pages "Terminal", "Appearance" and the terminal branch's "Advanced".
#include "linkdesk/options/pages/global_terminal_pages.h"

#include "foundation_ui/file_dialog.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/global_terminal_view_value_sets.h"
#include "linkdesk/options/option_page.h"
#include "linkdesk/options/pages/global_page_values.h"
#include "linkdesk/values/application_name.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/system_metrics.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

// "Paste on" with its button: the two paste options as one box and a list.
class PasteControl : public PageCustomControl {
public:
    explicit PasteControl(GlobalConfig& config) : config_(config) {}

    // The list can name just one button, so the middle one wins when both options are on, and
    // Store then turns the right one off. Middle 0 and right 1 select the right button; with both
    // 0 the box is unchecked and the list rests on the middle button.
    void Take() override {
        const int middle = config_.Get(opt::global::PasteOnMiddleButton);
        const int right = config_.Get(opt::global::PasteOnRightButton);
        paste_ = middle != 0 || right != 0;
        button_ = middle == 0 && right != 0 ? kPasteRightButton : kPasteMiddleButton;
    }
    // Saving reads the box and the list into members; loading fills the list and shows the
    // members. List positions are used directly as the button constants, so the order of
    // kPasteButtons must agree with them.
    void Exchange(DataExchange* exchange) override {
        const HWND box = exchange->dialog->GetDlgItem(IDC_GT_PASTE);
        const HWND list = exchange->dialog->GetDlgItem(IDC_GT_PASTE_BUTTON);
        if (exchange->saveAndValidate) {
            paste_ = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
            const LRESULT selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
            // Anything but the right button's position counts as the middle button, including the
            // -1 of a list without a selection.
            button_ = selected == kPasteRightButton ? kPasteRightButton : kPasteMiddleButton;
            return;
        }
        SendMessageW(box, BM_SETCHECK, paste_ ? BST_CHECKED : BST_UNCHECKED, 0);
        // Emptied first, so that loading the page again does not repeat the names. This also drops
        // the selection, which is why it is set after the names are added.
        SendMessageW(list, CB_RESETCONTENT, 0, 0);
        for (const NamedValue& named : kPasteButtons) {
            const std::u16string name = NameOfValue(named);
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        }
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(button_), 0);
    }
    // At most one of the two options ends up as 1. Box checked with the right button gives middle
    // 0 and right 1; box unchecked gives 0 for both, whatever the list shows.
    void Store() override {
        SetGlobalIfChanged(config_, opt::global::PasteOnMiddleButton,
                           paste_ && button_ == kPasteMiddleButton ? 1 : 0);
        SetGlobalIfChanged(config_, opt::global::PasteOnRightButton,
                           paste_ && button_ == kPasteRightButton ? 1 : 0);
        // The right button no longer pastes: its popup menu needs no first-use notice.
        if (!paste_ || button_ == kPasteMiddleButton) {
            SetGlobalIfChanged(config_, opt::global::RightClickPopupShown, true);
        }
    }

private:
    GlobalConfig& config_;
    bool paste_ = false;
    // Keeps its value while the box is unchecked, so the list still shows a button then.
    int button_ = kPasteMiddleButton;
};

// Disables what the running program or the system cannot offer, keeping the values.
class AppearanceLimits : public PageCustomControl {
public:
    void Take() override {}
    // Acts only when the page is loaded and touches nothing but the enabling; the values of these
    // boxes are moved by their own check rows.
    void Exchange(DataExchange* exchange) override {
        if (exchange->saveAndValidate) {
            return;
        }
        // A result of 0 means the names are equal apart from case. In that program both scroll bar
        // boxes are disabled.
        const bool transferProgram = GetLibraryApplicationName().CompareNoCase(u"Ferrowin") == 0;
        for (UINT id : {IDC_GA_HORIZONTAL_SCROLLBAR, IDC_GA_VERTICAL_SCROLLBAR}) {
            EnableWindow(exchange->dialog->GetDlgItem(id), transferProgram ? FALSE : TRUE);
        }
        BOOL smoothing = FALSE;
        // Both halves are needed: the call must succeed and must report smoothing as on. A failed
        // query therefore disables the box just as smoothing switched off does.
        const bool smoothed =
            SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &smoothing, 0) != FALSE &&
            smoothing != FALSE;
        EnableWindow(exchange->dialog->GetDlgItem(IDC_GA_FONT_SMOOTHING), smoothed ? TRUE : FALSE);
    }
    void Store() override {}
};

// The "..." of the menu and toolbar file.
class MenuToolbarBrowse : public PageCustomControl {
public:
    // This control has no value of its own. The path belongs to the text row of the neighbouring
    // edit, which loads and stores it, so only the button's click is handled here.
    void Take() override {}
    void Exchange(DataExchange*) override {}
    void Store() override {}
    bool OnCommand(YOptionPage& page, WPARAM wParam, LPARAM) override {
        if (LOWORD(wParam) != IDC_GTA_MENU_TOOLBAR_BROWSE || HIWORD(wParam) != BN_CLICKED) {
            return false;
        }
        // The dialog works on behalf of the edit whose handle is passed. In the filter text, bars
        // separate each description from its pattern and a double bar ends the list.
        BrowseForFile(page.GetDlgItem(IDC_GTA_MENU_TOOLBAR_FILE), &page, true, YUnicodeString(),
                      YUnicodeString(u"Select Menu Toolbar File"), YUnicodeString(),
                      YUnicodeString(u"*.mnu"), OFN_HIDEREADONLY | OFN_SHOWHELP,
                      YUnicodeString(u"Menu Toolbar Files (*.mnu)|*.mnu|All Files (*.*)|*.*||"));
        return true;
    }
};

// Factory for controls that need neither the records nor the row. Each instantiation has the
// signature a custom row expects, so its address can stand in the table.
template <class Control>
std::unique_ptr<PageCustomControl> MakeControl(const PageRecords&, const CustomRow&) {
    return std::make_unique<Control>();
}

// Paste needs its own factory because it reads and writes the configuration; records.global must
// be set and must outlive the control.
std::unique_ptr<PageCustomControl> MakePaste(const PageRecords& records, const CustomRow&) {
    return std::make_unique<PasteControl>(*records.global);
}

constexpr PageRowOf<GlobalScope> kTerminalRows[] = {
    CheckRow(IDC_GT_SAVE_WINDOW_STATE, opt::global::SaveSessionWindowState),
    CheckRow(IDC_GT_AUTO_RECONNECT, opt::global::AutoReconnect),
    CheckRow(IDC_GT_COPY_ON_SELECT, opt::global::CopyOnSelect),
    CheckRow(IDC_GT_HIDE_MOUSE_POINTER, opt::global::HideMousePointerOnKeypress),
};
// The button list can be used only while the paste box is checked. The rule affects the enabling
// alone, so the chosen button survives switching the box off and on.
constexpr EnableRule kTerminalRules[] = {
    EnabledWhenChecked(IDC_GT_PASTE_BUTTON, IDC_GT_PASTE),
};
// One row covers both paste options, though it carries only the index of the middle button's
// option; the control reads and writes the other itself.
constexpr CustomRow kTerminalCustomRows[] = {
    {IDC_GT_PASTE, opt::global::PasteOnMiddleButton.index, &MakePaste},
};

// The numbers are bounded by their rows, for example 132 to 1024 columns. The seconds box names
// the elapsed time box as its condition in the row itself, so this page needs no separate rule
// table.
constexpr PageRowOf<GlobalScope> kAppearanceRows[] = {
    CheckRow(IDC_GA_SESSION_TABS, opt::global::ShowSessionTabs),
    CheckRow(IDC_GA_HORIZONTAL_SCROLLBAR, opt::global::HorizontalScrollbar),
    CheckRow(IDC_GA_CHAT_WINDOW, opt::global::ShowChatWindow),
    CheckRow(IDC_GA_VERTICAL_SCROLLBAR, opt::global::VerticalScrollbar),
    CheckRow(IDC_GA_BUTTON_BAR, opt::global::UserButtonBar),
    CheckRow(IDC_GA_FONT_SMOOTHING, opt::global::EnableFontSmoothing),
    NumberRow(IDC_GA_LEFT_MARGIN, opt::global::ViewLeftMargin).Range(0, 1024),
    NumberRow(IDC_GA_MAX_COLUMNS, opt::global::MaxColumns).Range(132, 1024),
    NumberRow(IDC_GA_CHAT_HISTORY, opt::global::MaxChatWindowHistory).Range(0, 1000),
    CheckRow(IDC_GA_CURSOR_POSITION, opt::global::ShowCursorPositionIndicator),
    CheckRow(IDC_GA_ELAPSED_TIME, opt::global::ShowElapsedTime),
    CheckRow(IDC_GA_WINDOW_SIZE, opt::global::ShowWindowSizeIndicator),
    CheckRow(IDC_GA_NEVER_SECONDS, opt::global::NeverShowSeconds).EnabledBy(IDC_GA_ELAPSED_TIME),
    CheckRow(IDC_GA_SYSTEM_CARET, opt::global::UseSystemCaret),
};
// The font smoothing box appears in both tables: its check row moves the value, and this row adds
// the enabling, which also covers the two scroll bar boxes.
constexpr CustomRow kAppearanceCustomRows[] = {
    {IDC_GA_FONT_SMOOTHING, opt::global::EnableFontSmoothing.index, &MakeControl<AppearanceLimits>},
};

// The menu and toolbar file is a plain text row, so a path typed by hand is stored the same way as
// any other value of the page.
constexpr PageRowOf<GlobalScope> kTerminalAdvancedRows[] = {
    CheckRow(IDC_GTA_EXECUTE_ESCAPE, opt::global::ExecuteEscapeSequence),
    CheckRow(IDC_GTA_DISABLE_RESIZE, opt::global::DisableResize),
    CheckRow(IDC_GTA_SERIALIZE, opt::global::SerializeConnections),
    TextRow(IDC_GTA_MENU_TOOLBAR_FILE, opt::global::MenuToolbarFile),
};
constexpr CustomRow kTerminalAdvancedCustomRows[] = {
    {IDC_GTA_MENU_TOOLBAR_BROWSE, opt::global::MenuToolbarFile.index,
     &MakeControl<MenuToolbarBrowse>},
};

constexpr PageRowGroup kTerminalGroups[] = {RowsOf<kTerminalRows>()};
constexpr PageRowGroup kAppearanceGroups[] = {RowsOf<kAppearanceRows>()};
constexpr PageRowGroup kTerminalAdvancedGroups[] = {RowsOf<kTerminalAdvancedRows>()};

}  // namespace

// This page has no parent and is the root of the branch: the two pages below point to it, as do
// the Printing and Tabs pages. Its address must stay valid as long as theirs, which its static
// storage ensures.
constexpr PageDescriptor kGlobalTerminalPage{.templateId = IDD_GLOBAL_TERMINAL,
                                             .rows = kTerminalGroups,
                                             .rules = kTerminalRules,
                                             .customRows = kTerminalCustomRows};
constexpr PageDescriptor kGlobalAppearancePage{.templateId = IDD_GLOBAL_APPEARANCE,
                                               .rows = kAppearanceGroups,
                                               .customRows = kAppearanceCustomRows,
                                               .parent = &kGlobalTerminalPage};
constexpr PageDescriptor kGlobalTerminalAdvancedPage{.templateId = IDD_GLOBAL_TERMINAL_ADVANCED,
                                                     .rows = kTerminalAdvancedGroups,
                                                     .customRows = kTerminalAdvancedCustomRows,
                                                     .parent = &kGlobalTerminalPage};
