// GlobalOptionsDialog: the modal "Global Options" dialog over the process's GlobalConfig,
// a property-tree dialog whose pages come from the global options' tree table (its branches
// shown as the installed products allow) and from the protocol plug-in's global-pages hook,
// which is called with the dialog and 1 when the dialog is made; the pages object it returns
// is told when the dialog goes and released. Every page of the table is made (and reads the
// configuration), shown or not; only the pages of the shown branches go into the tree. The
// dialog edits the configuration in memory only: its caller checkpoints it first
// (options_checkpoint.h), rolls it back on Cancel and saves it on OK. A caller that holds
// the running dialog (ShowGlobalOptionsDialog's `live`) may end it with
// kGlobalOptionsReopen when another window changed the options, and then opens it again.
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

// The dialog's result when its caller ended it to open it again on reloaded options.
inline constexpr platform::LONG_PTR kGlobalOptionsReopen = 7;

// What the dialog was opened with, for the pages that need more than the configuration.
struct GlobalOptionsArgs {
    GlobalConfig* config = nullptr;
    YUnicodeString schemeName;  // the colour scheme of the caller's active session
    bool trayOptionEnabled = false;
    bool menuBarFixed = false;
    bool toolbarFixed = false;
    unsigned blinkInterval = 0;  // the caret's, in milliseconds
    bool printerAvailable = false;
    bool* fileTypesChanged = nullptr;  // raised when the file types were changed
    FileTypeManager* fileTypes = nullptr;
    IconManager* icons = nullptr;
};

// A line of the global options' tree table: the page and the branch that shows it.
enum class GlobalOptionsBranch : unsigned char {
    Always,        // General, Default Session, Firewall
    Terminal,      // shown when the terminal program or the SSH terminal product is installed
    FileTransfer,  // shown when the file-transfer program can be launched
    FileTypes,     // as FileTransfer, and only with a file-type and an icon manager
};
// Makes a page of a class of its own from its descriptor and the dialog's arguments.
using GlobalPageMaker = std::unique_ptr<YDescriptorPage> (*)(const PageDescriptor& page,
                                                             const GlobalOptionsArgs& args);
struct GlobalOptionsTreeLine {
    const PageDescriptor* page;
    GlobalOptionsBranch branch;
    GlobalPageMaker make = nullptr;  // null: a page made from its descriptor alone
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

    const GlobalOptionsArgs& GetArgs() const { return args_; }
    // Every page of the tree table, in its order, shown or not.
    const std::vector<std::unique_ptr<YDescriptorPage>>& GetOptionPages() const { return pages_; }
    // The page made for the descriptor, or null.
    YDescriptorPage* FindPage(const PageDescriptor& page) const;

private:
    static YPropertyPageStateMap m_pageStateMap;
    // The initial page: never set, so that the state map decides.
    static YPropertyTreePage* m_currentPage;

    GlobalOptionsArgs args_;
    std::vector<std::unique_ptr<YDescriptorPage>> pages_;
    IProtocolPages* protocolPages_ = nullptr;
};

// Runs the dialog on the process's global configuration: `live` (when given) holds the
// running dialog while it runs. IDOK, IDCANCEL or kGlobalOptionsReopen.
platform::LONG_PTR ShowGlobalOptionsDialog(const YUnicodeString& schemeName, bool trayOptionEnabled,
                                           bool menuBarFixed, bool toolbarFixed,
                                           unsigned blinkInterval, bool printerAvailable,
                                           bool* fileTypesChanged, FileTypeManager* fileTypes,
                                           IconManager* icons, GlobalOptionsDialog** live);
