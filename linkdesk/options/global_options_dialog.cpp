// The Global Options dialog: its tree built from the tree table and the plug-in's pages.
#include "linkdesk/options/global_options_dialog.h"

#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/options/pages/global_color_pages.h"
#include "linkdesk/options/pages/global_file_types_page.h"
#include "linkdesk/options/pages/global_firewall_page.h"
#include "linkdesk/options/pages/global_printing_pages.h"
#include "linkdesk/options/pages/global_terminal_pages.h"
#include "linkdesk/options/pages/global_transfer_pages.h"
#include "linkdesk/options/pages/global_transfer_view_pages.h"
#include "linkdesk/options/protocol_pages.h"

using namespace platform;

namespace {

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
    return false;
}

}  // namespace

std::span<const GlobalOptionsTreeLine> GlobalOptionsTree() {
    static constexpr GlobalOptionsTreeLine kTree[] = {
        {&kGlobalTerminalPage, GlobalOptionsBranch::Terminal},
        {&kGlobalAppearancePage, GlobalOptionsBranch::Terminal},
        {&kGlobalAnsiColorPage, GlobalOptionsBranch::Terminal},
        {&kGlobalColorSchemesPage, GlobalOptionsBranch::Terminal},
        {&kGlobalPrintingPage, GlobalOptionsBranch::Terminal},
        {&kGlobalAdvancedPrintingPage, GlobalOptionsBranch::Terminal},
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
    return kTree;
}

YPropertyPageStateMap GlobalOptionsDialog::m_pageStateMap;
YPropertyTreePage* GlobalOptionsDialog::m_currentPage = nullptr;

GlobalOptionsDialog::GlobalOptionsDialog(GlobalConfig* config, const YUnicodeString& /*schemeName*/,
                                         bool /*trayOptionEnabled*/, bool /*menuBarFixed*/,
                                         bool /*toolbarFixed*/, unsigned /*blinkInterval*/,
                                         bool /*printerAvailable*/, bool* /*fileTypesChanged*/,
                                         FileTypeManager* fileTypes, IconManager* icons)
    : YPropertyTreeDialog(u"Global Options", kPropertyTreeDialogIds, m_currentPage, &m_pageStateMap,
                          nullptr),
      config_(config) {
    const bool withFileTypes = fileTypes != nullptr && icons != nullptr;
    std::vector<const PageDescriptor*> shown;
    for (const GlobalOptionsTreeLine& line : GlobalOptionsTree()) {
        if (BranchShown(line.branch, withFileTypes)) {
            shown.push_back(line.page);
        }
    }
    BuildPageTree(*this, shown, PageRecords{config_}, pages_);
    if (const GlobalPageFactory hook = GetGlobalPageFactory()) {
        protocolPages_ = hook(this, 1);
    }
}

GlobalOptionsDialog::~GlobalOptionsDialog() {
    if (protocolPages_ != nullptr) {
        protocolPages_->OnDialogDestroy(this);
        IProtocolPages* pages = protocolPages_;
        protocolPages_ = nullptr;
        pages->Release();
    }
}

void GlobalOptionsDialog::DeleteStateMap() {
    m_pageStateMap.Clear();
}

LONG_PTR ShowGlobalOptionsDialog(const YUnicodeString& schemeName, bool trayOptionEnabled,
                                 bool menuBarFixed, bool toolbarFixed, unsigned blinkInterval,
                                 bool printerAvailable, bool* fileTypesChanged,
                                 FileTypeManager* fileTypes, IconManager* icons,
                                 GlobalOptionsDialog** live) {
    YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    GlobalOptionsDialog dialog(config.Get(), schemeName, trayOptionEnabled, menuBarFixed,
                               toolbarFixed, blinkInterval, printerAvailable, fileTypesChanged,
                               fileTypes, icons);
    if (live != nullptr) {
        *live = &dialog;
    }
    const LONG_PTR result = dialog.DoModal();
    if (live != nullptr) {
        *live = nullptr;
    }
    return result;
}
