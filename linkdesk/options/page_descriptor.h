// A page as data: its template, its rows over the records it edits, its enable rules, its
// custom rows, its rule over several rows and its place in the dialog's tree. One page
// class (descriptor_page.h) makes any page from its descriptor, so that a page subclass
// exists only for behaviour no row can carry:
//
//     constexpr PageRowOf<GlobalScope> kRows[] = {...};
//     constexpr PageRowGroup kGroups[] = {RowsOf<kRows>()};
//     constexpr PageDescriptor kTabsPage{.templateId = 11468, .rows = kGroups,
//                                        .parent = &kTerminalPage};
#pragma once

#include <memory>
#include <span>

#include "linkdesk/options/option_page_enable.h"
#include "linkdesk/options/option_page_rows.h"
#include "platform/types.h"

class GlobalConfig;
class SessionConfig;
class TerminalConfig;
class FirewallConfig;
class FileTypeManager;
class IconManager;
class YOptionPage;

namespace platform {
class DataExchange;
struct MSG;
}  // namespace platform

// The records a dialog's pages edit; a page's rows name the scope of each.
struct PageRecords {
    GlobalConfig* global = nullptr;
    SessionConfig* session = nullptr;
    TerminalConfig* terminal = nullptr;
    FirewallConfig* firewall = nullptr;
    // What a dialog was opened with for its colour pages: the colour scheme the scheme list
    // selects first (the active session's) and the caret blink interval in milliseconds that
    // the scheme editor's preview blinks with (0: the default).
    const char16_t* colorScheme = nullptr;
    unsigned blinkInterval = 0;
    // What the Global Options dialog is given beside the configuration: whether the terminal
    // program has a printer (the printing pages are read-only without one), and the process's
    // file types with their icons, which the File Types page edits in place, raising the flag.
    bool printerAvailable = true;
    FileTypeManager* fileTypes = nullptr;
    IconManager* icons = nullptr;
    bool* fileTypesChanged = nullptr;
    // What the Session Options dialog is given for its terminal pages: the most columns a
    // session may have (0: the global "Max Columns"), and whether the current modes of the
    // session's terminal may be edited.
    int maxColumns = 0;
    bool editCurrentModes = false;
};

// Rows of one scope, bound to that scope's record when the page is made (RowsOf in
// descriptor_page.h makes one).
struct PageRowGroup {
    void (*bind)(YOptionPage& page, const PageRecords& records);
};

// A control with behaviour of its own (a colour button, a font sample, a list view edited in
// place). The page takes its value when it becomes current, exchanges it with the rows,
// stores it only when every check passed, and hands it the page's commands.
class PageCustomControl {
public:
    virtual ~PageCustomControl() = default;
    // The value from the options.
    virtual void Take() = 0;
    // To the control (loading) or back with its checks (saving).
    virtual void Exchange(platform::DataExchange* exchange) = 0;
    // The value into the options.
    virtual void Store() = 0;
    // A command of the page (wParam, lParam of WM_COMMAND); true when it was the control's.
    virtual bool OnCommand(YOptionPage& /*page*/, platform::WPARAM /*wParam*/,
                           platform::LPARAM /*lParam*/) {
        return false;
    }
    // WM_DRAWITEM of the page; true when the item was the control's.
    virtual bool OnDrawItem(const void* /*drawItem*/) { return false; }
    // Another message of the page (a list view's WM_NOTIFY, a track bar's WM_HSCROLL); true
    // when the control answered it with `result`.
    virtual bool OnMessage(YOptionPage& /*page*/, platform::UINT /*message*/,
                           platform::WPARAM /*wParam*/, platform::LPARAM /*lParam*/,
                           platform::LRESULT* /*result*/) {
        return false;
    }
    // A message about to be dispatched inside the page; true when the control consumed it
    // (a key that must not press the dialog's default button).
    virtual bool PreTranslateMessage(YOptionPage& /*page*/, platform::MSG* /*message*/) {
        return false;
    }
    // The page's RefreshPage: what the control shows of data outside its option (another
    // page's choice) is fetched again.
    virtual void Refresh(YOptionPage& /*page*/) {}
};

// A custom row: its control, the option it shows (a row of its scope's table) and the
// function that makes its control object.
struct CustomRow {
    platform::UINT controlId;
    int option;
    std::unique_ptr<PageCustomControl> (*make)(const PageRecords& records, const CustomRow& row);
};

// A custom row's maker for a control made from the dialog's records alone.
template <class Control>
std::unique_ptr<PageCustomControl> MakePageControl(const PageRecords& records, const CustomRow&) {
    return std::make_unique<Control>(records);
}

struct PageDescriptor {
    platform::UINT templateId = 0;
    std::span<const PageRowGroup> rows = {};
    std::span<const EnableRule> rules = {};
    std::span<const CustomRow> customRows = {};
    // A rule over several rows once each has passed its checks (YOptionPage::CheckRules).
    void (*checkRules)(YOptionPage& page, platform::DataExchange* exchange) = nullptr;
    // The page's parent in the tree; null for a top-level page.
    const PageDescriptor* parent = nullptr;
    // Whether the page opens read-only over these records (every bound control disabled,
    // nothing stored); null for never.
    bool (*readOnly)(const PageRecords& records) = nullptr;
};
