// The Global Options dialog: its pages from the tree table, the plug-in's pages from its hook.
#include "linkdesk/options/global_options_dialog.h"

#include <map>

#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/options/pages/global_auto_session_page.h"
#include "linkdesk/options/pages/global_color_pages.h"
#include "linkdesk/options/pages/global_file_types_page.h"
#include "linkdesk/options/pages/global_firewall_page.h"
#include "linkdesk/options/pages/global_general_page.h"
#include "linkdesk/options/pages/global_printing_pages.h"
#include "linkdesk/options/pages/global_tabs_page.h"
#include "linkdesk/options/pages/global_terminal_pages.h"
#include "linkdesk/options/pages/global_transfer_pages.h"
#include "linkdesk/options/pages/global_transfer_view_pages.h"
#include "linkdesk/options/pages/global_web_browser_page.h"
#include "linkdesk/options/protocol_pages.h"

using namespace platform;

namespace {

// Builds the dialog from a constant table: the constructor makes one page per line, places those
// whose branch passes BranchShown into the tree, and then calls the plug-in's page factory if
// there is one. The dialog owns the pages through pages_ and gives the tree plain pointers, so the
// destructor takes the parts down in a fixed order. ShowGlobalOptionsDialog wraps all this in one
// modal run of a dialog on the stack.
bool BranchShown(GlobalOptionsBranch branch, bool withFileTypes) {
    switch (branch) {
        case GlobalOptionsBranch::Always:
            return true;
        case GlobalOptionsBranch::Terminal:
            return IsQuellternOrOndrelInstalled();
        case GlobalOptionsBranch::FileTransfer:
            return CanLaunchFileTransferApp();
        case GlobalOptionsBranch::FileTypes:
            return withFileTypes && CanLaunchFileTransferApp();
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above; such a
    // branch stays hidden.
    return false;
}

// The pages in tree order, one line each.
constexpr GlobalOptionsTreeLine kGlobalOptionsTree[] = {
    {&kGlobalGeneralPage, GlobalOptionsBranch::Always, MakeGlobalGeneralPage},
    {&kGlobalAutoSessionPage, GlobalOptionsBranch::Always, MakeGlobalAutoSessionPage},
    {&kGlobalTerminalPage, GlobalOptionsBranch::Terminal},
    {&kGlobalAppearancePage, GlobalOptionsBranch::Terminal},
    {&kGlobalAnsiColorPage, GlobalOptionsBranch::Terminal},
    {&kGlobalColorSchemesPage, GlobalOptionsBranch::Terminal},
    {&kGlobalTabsPage, GlobalOptionsBranch::Terminal, MakeGlobalTabsPage},
    {&kGlobalPrintingPage, GlobalOptionsBranch::Terminal},
    {&kGlobalAdvancedPrintingPage, GlobalOptionsBranch::Terminal},
    {&kGlobalWebBrowserPage, GlobalOptionsBranch::Terminal, MakeGlobalWebBrowserPage},
    {&kGlobalTerminalAdvancedPage, GlobalOptionsBranch::Terminal},
    {&kGlobalFileTransferPage, GlobalOptionsBranch::FileTransfer},
    {&kGlobalTransferOptionsPage, GlobalOptionsBranch::FileTransfer},
    {&kGlobalTransferAdvancedPage, GlobalOptionsBranch::FileTransfer},
    {&kGlobalViewPage, GlobalOptionsBranch::FileTransfer},
    {&kGlobalFtpPage, GlobalOptionsBranch::FileTransfer},
    {&kGlobalSoundPage, GlobalOptionsBranch::FileTransfer},
    {&kGlobalFileTypesPage, GlobalOptionsBranch::FileTypes},
    {&kGlobalFirewallPage, GlobalOptionsBranch::Always},
};

}  // namespace

// The table has static storage, so the span and the lines in it stay valid for the whole run.
std::span<const GlobalOptionsTreeLine> GlobalOptionsTree() {
    return kGlobalOptionsTree;
}

// One map for all dialogs of the process: each constructor passes its address to the base class,
// so its contents outlast a single dialog.
YPropertyPageStateMap GlobalOptionsDialog::m_pageStateMap;
YPropertyTreePage* GlobalOptionsDialog::m_currentPage = nullptr;

GlobalOptionsDialog::GlobalOptionsDialog(GlobalConfig* config, const YUnicodeString& schemeName,
                                         bool trayOptionEnabled, bool menuBarFixed,
                                         bool toolbarFixed, unsigned blinkInterval,
                                         bool printerAvailable, bool* fileTypesChanged,
                                         FileTypeManager* fileTypes, IconManager* icons)
    : YPropertyTreeDialog(u"Global Options", kPropertyTreeDialogIds, m_currentPage, &m_pageStateMap,
                          nullptr),
      args_{config,        schemeName,       trayOptionEnabled, menuBarFixed, toolbarFixed,
            blinkInterval, printerAvailable, fileTypesChanged,  fileTypes,    icons} {
    // One manager without the other counts as none: the file types page is then made but left out
    // of the tree.
    const bool withFileTypes = fileTypes != nullptr && icons != nullptr;
    PageRecords records{config};
    // The text comes from the dialog's own copy in args_, which outlives the pages, and not from
    // the caller's string.
    records.colorScheme = static_cast<const char16_t*>(args_.schemeName);
    records.blinkInterval = blinkInterval;
    records.printerAvailable = printerAvailable;
    records.fileTypes = fileTypes;
    records.icons = icons;
    records.fileTypesChanged = fileTypesChanged;
    PagesMade shown;
    for (const GlobalOptionsTreeLine& line : GlobalOptionsTree()) {
        pages_.push_back(line.make != nullptr
                             ? line.make(*line.page, args_)
                             : std::make_unique<YDescriptorPage>(*line.page, records));
        // The test follows the making of the page, so pages_ has an entry for each table line and
        // FindPage also reaches hidden pages. With only the terminal branch available, 19 pages
        // are made and 12 placed: 3 Always and 9 Terminal.
        if (!BranchShown(line.branch, withFileTypes)) {
            continue;
        }
        PlaceInTree(*this, shown, *line.page, pages_.back().get());
    }
    // The factory is optional. Without one, or when it returns null, protocolPages_ stays null and
    // the destructor skips the plug-in's part.
    if (const GlobalPageFactory hook = GetGlobalPageFactory()) {
        protocolPages_ = hook(this, 1);
    }
}

GlobalOptionsDialog::~GlobalOptionsDialog() {
    // The plug-in's object is told and released first, while the table's pages still exist.
    if (protocolPages_ != nullptr) {
        protocolPages_->OnDialogDestroy(this);
        IProtocolPages* pages = protocolPages_;
        // Cleared before Release, so that nothing running during that call can reach the object
        // through this member.
        protocolPages_ = nullptr;
        pages->Release();
    }
    // The pages go in the reverse of their making.
    while (!pages_.empty()) {
        // The vector's own destructor does not promise this order. The base class, which was given
        // pointers to the shown pages, is destroyed only after this body ends.
        pages_.pop_back();
    }
}

// Compares the descriptor's address, not its contents, so a copy of a table descriptor finds
// nothing.
YDescriptorPage* GlobalOptionsDialog::FindPage(const PageDescriptor& page) const {
    for (const auto& made : pages_) {
        if (&made->GetDescriptor() == &page) {
            return made.get();
        }
    }
    return nullptr;
}

void GlobalOptionsDialog::DeleteStateMap() {
    m_pageStateMap.Clear();
}

LONG_PTR ShowGlobalOptionsDialog(const YUnicodeString& schemeName, bool trayOptionEnabled,
                                 bool menuBarFixed, bool toolbarFixed, unsigned blinkInterval,
                                 bool printerAvailable, bool* fileTypesChanged,
                                 FileTypeManager* fileTypes, IconManager* icons,
                                 GlobalOptionsDialog** live) {
    // Declared before the dialog and so released after it, which keeps this reference to the
    // configuration until the pages are gone.
    YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    GlobalOptionsDialog dialog(config.Get(), schemeName, trayOptionEnabled, menuBarFixed,
                               toolbarFixed, blinkInterval, printerAvailable, fileTypesChanged,
                               fileTypes, icons);
    if (live != nullptr) {
        *live = &dialog;
    }
    const LONG_PTR result = dialog.DoModal();
    // Cleared before the dialog leaves scope, so the caller is not left with a pointer to a
    // destroyed object.
    if (live != nullptr) {
        *live = nullptr;
    }
    return result;
}
