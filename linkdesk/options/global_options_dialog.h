// GlobalOptionsDialog: the modal "Global Options" dialog over the process's GlobalConfig,
// a property-tree dialog whose pages come from the global options' tree table (its branches
// shown as the installed products allow) and from the protocol plug-in's global-pages hook,
// which is called with the dialog and 1 when the dialog is made; the pages object it returns
// is told when the dialog goes and released. The dialog edits the configuration in memory
// only: its caller checkpoints it first (options_checkpoint.h), rolls it back on Cancel and
// saves it on OK.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "foundation/strings.h"
#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/property_tree_dialog.h"

class FileTypeManager;
class IconManager;
class IProtocolPages;

// A line of the global options' tree table: the page and the branch that shows it.
enum class GlobalOptionsBranch : unsigned char {
    Always,        // General, Default Session, Firewall
    Terminal,      // shown when the terminal program or the SSH terminal product is installed
    FileTransfer,  // shown when the file-transfer program can be launched
    FileTypes,     // as FileTransfer, and only with a file-type and an icon manager
};
struct GlobalOptionsTreeLine {
    const PageDescriptor* page;
    GlobalOptionsBranch branch;
};

// The global options' pages in tree order (each page's parent comes before it).
std::span<const GlobalOptionsTreeLine> GlobalOptionsTree();

class GlobalOptionsDialog : public YPropertyTreeDialog {
public:
    GlobalOptionsDialog(GlobalConfig* config, const YUnicodeString& schemeName,
                        bool trayOptionEnabled, bool menuBarFixed, bool toolbarFixed,
                        unsigned blinkInterval, bool printerAvailable, bool* fileTypesChanged,
                        FileTypeManager* fileTypes, IconManager* icons);
    ~GlobalOptionsDialog() override;

    // Empties the page-state map; called once when the program ends.
    static void DeleteStateMap();

    const std::vector<std::unique_ptr<YDescriptorPage>>& GetOptionPages() const { return pages_; }

private:
    static YPropertyPageStateMap m_pageStateMap;
    // The initial page: never set, so that the state map decides.
    static YPropertyTreePage* m_currentPage;

    GlobalConfig* config_;
    std::vector<std::unique_ptr<YDescriptorPage>> pages_;
    IProtocolPages* protocolPages_ = nullptr;
};

// Runs the dialog on the process's global configuration: `live` (when given) holds the
// running dialog while it runs. IDOK or IDCANCEL.
platform::LONG_PTR ShowGlobalOptionsDialog(const YUnicodeString& schemeName, bool trayOptionEnabled,
                                           bool menuBarFixed, bool toolbarFixed,
                                           unsigned blinkInterval, bool printerAvailable,
                                           bool* fileTypesChanged, FileTypeManager* fileTypes,
                                           IconManager* icons, GlobalOptionsDialog** live);
