// The Global Options dialog: its pages from the tree table, the plug-in's pages from its hook.
#include "linkdesk/options/global_options_dialog.h"

#include <map>

#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/options/pages/global_auto_session_page.h"
#include "linkdesk/options/pages/global_general_page.h"
#include "linkdesk/options/pages/global_tabs_page.h"
#include "linkdesk/options/pages/global_web_browser_page.h"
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

// The pages in tree order, one line each.
constexpr GlobalOptionsTreeLine kGlobalOptionsTree[] = {
    {&kGlobalGeneralPage, GlobalOptionsBranch::Always, MakeGlobalGeneralPage},
    {&kGlobalAutoSessionPage, GlobalOptionsBranch::Always, MakeGlobalAutoSessionPage},
    {&kGlobalTabsPage, GlobalOptionsBranch::Terminal, MakeGlobalTabsPage},
    {&kGlobalWebBrowserPage, GlobalOptionsBranch::Terminal, MakeGlobalWebBrowserPage},
};

}  // namespace

std::span<const GlobalOptionsTreeLine> GlobalOptionsTree() {
    return kGlobalOptionsTree;
}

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
    const bool withFileTypes = fileTypes != nullptr && icons != nullptr;
    const PageRecords records{config};
    std::map<const PageDescriptor*, YDescriptorPage*> shown;
    for (const GlobalOptionsTreeLine& line : GlobalOptionsTree()) {
        pages_.push_back(line.make != nullptr
                             ? line.make(*line.page, args_)
                             : std::make_unique<YDescriptorPage>(*line.page, records));
        if (!BranchShown(line.branch, withFileTypes)) {
            continue;
        }
        YDescriptorPage* page = pages_.back().get();
        shown[line.page] = page;
        const auto parent = shown.find(line.page->parent);
        if (line.page->parent != nullptr && parent != shown.end()) {
            parent->second->AddChildPage(page);
        } else {
            AddPage(page);
        }
    }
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
    // The pages go in the reverse of their making.
    while (!pages_.empty()) {
        pages_.pop_back();
    }
}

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
