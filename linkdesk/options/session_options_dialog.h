// SessionOptionsDialog: the modal dialog that edits every setting of one session, a
// property-tree dialog whose pages come from the session options' tree table and, for the
// session's protocols, from the protocol plug-ins (each row's session-pages factory makes a
// pages object the first time the row is shown; the objects are told when the dialog's
// window goes and released). Its caption is "Session Options - NAME", with " (Read Only)"
// in read-only mode 2, which also disables OK. The dialog edits the session in memory only:
// its caller checkpoints it (options_checkpoint.h), rolls it back unless OK, and saves it.
//
// The tree: the connection page (one protocol list, or a terminal and a file-transfer list
// when both the terminal products and the file-transfer program are installed) with the
// Logon Actions page under it; the Terminal branch when a terminal product is installed;
// the File Transfer branch when the file-transfer program can be launched. While the
// session's terminal protocol is "None" (or no loaded protocol) the Logon Actions page and
// the Terminal branch are out of the tree, and the File Transfer branch likewise follows
// the transfer protocol; the connection page moves them as the user picks protocols.
//
// Read-only modes: 1 locks the settings that define the connection (name and protocols);
// 2 does that too, disables OK and, unless the global option "Suppress Read Only Session
// Options Warning" is set, shows a notice once the dialog is up whose check box sets that
// option when the notice is closed with OK (saved at once, as nothing else would save it).
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/property_tree_dialog.h"

class IProtocolPages;
class ISessionConfig;
class SessionLogonScriptsPage;
namespace platform {
class IUnknown;
}

// What the dialog was opened with, for the pages that need more than their records.
struct SessionPageArgs {
    GlobalConfig* global = nullptr;
    SessionConfig* session = nullptr;
    int readOnlyMode = 0;  // 0 editable; 1 connection locked; 2 also read-only
    bool isNewSession = false;
    bool nameFixed = false;
    int maxColumns = 0;
    bool editCurrentModes = false;
    int blinkInterval = 0;
    bool printerAvailable = false;
};

// Where a page of the tree table goes.
enum class SessionOptionsBranch : unsigned char {
    ConnectionSingle,    // the first root unless both products below are installed
    ConnectionMultiple,  // the first root when a terminal product and file transfer are
    Connection,          // under the connection page (Logon Actions); follows the terminal protocol
    Terminal,      // shown when a terminal product is installed; follows the terminal protocol
    FileTransfer,  // shown when file transfer can be launched; follows the transfer protocol
};

// A page class of its own for a line; null makes a plain YDescriptorPage.
using SessionPageMaker = std::unique_ptr<YDescriptorPage> (*)(const PageDescriptor& descriptor,
                                                              const SessionPageArgs& args);

struct SessionOptionsTreeLine {
    const PageDescriptor* page;
    SessionOptionsBranch branch;
    SessionPageMaker make = nullptr;
};

// The session options' pages in tree order (each page's parent comes before it; a page
// under the connection page names the single connection page as its parent).
std::span<const SessionOptionsTreeLine> SessionOptionsTree();

class SessionOptionsDialog : public YPropertyTreeDialog {
public:
    // The window message the dialog posts to itself to show the read-only notice.
    static constexpr platform::UINT kReadOnlyPromptMessage = 1040;

    // `session` must be a SessionConfig: anything else is a programming error (thrown).
    SessionOptionsDialog(GlobalConfig* global, ISessionConfig* session,
                         platform::IUnknown* liveSession, int readOnlyMode, bool isNewSession,
                         bool nameFixed, int maxColumns, bool editCurrentModes, int blinkInterval,
                         bool printerAvailable);
    ~SessionOptionsDialog() override;

    // Shows (or hides) the Logon Actions page, then the Terminal branch.
    void ShowHideTerminalPages(bool show);
    // Shows (or hides) the File Transfer branch.
    void ShowHideFileTransferPages(bool show);
    // Makes the row's pages object when it has none (a factory answering null is asked again
    // next time), then shows its pages.
    void ShowSessionProtocolPages(int row);
    // After the user picked the protocol of `newRow` in place of `oldRow`: hides the old
    // row's pages and shows the new row's, with those of `otherRow` (the protocol of the
    // other side, -1 for the single list) as the pair allows: the SSH2 pages serve an SFTP
    // transfer beside them, and a "TAPI" or "Serial" terminal has no transfer protocol.
    // Then the pages that follow the protocol refresh.
    void UpdateSessionProtocolPages(int oldRow, int newRow, int otherRow);
    // Empties the page-state map; called once when the program ends.
    static void DeleteStateMap();

    const std::vector<std::unique_ptr<YDescriptorPage>>& GetOptionPages() const { return pages_; }
    YDescriptorPage* GetConnectionPage() const { return connectionPage_; }
    int GetReadOnlyMode() const { return readOnlyMode_; }

    bool OnInitDialog() override;
    bool OnWndMsg(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam,
                  platform::LRESULT* result) override;

private:
    // Makes the pages of the tree table's lines that the installed products show.
    void BuildTree(const SessionPageArgs& args);
    // The pages at the top of a branch (those whose parent is not of the branch).
    std::vector<YDescriptorPage*> BranchRoots(SessionOptionsBranch branch) const;
    bool HasPages(int row) const;
    void HideSessionProtocolPages(int row);
    // The read-only notice and its check box.
    void OnReadOnlyPrompt();
    // Tells each pages object that the dialog goes and releases it.
    void ReleaseProtocolPages(bool dialogDestroyed);

    static YPropertyPageStateMap m_pageStateMap;
    static YPropertyTreePage* m_currentPage;

    SessionConfig* session_;
    GlobalConfig* global_;
    platform::IUnknown* liveSession_;
    int readOnlyMode_;
    int ssh2Row_ = -1;
    int sftpRow_ = -1;
    std::vector<std::unique_ptr<YDescriptorPage>> pages_;
    std::vector<SessionOptionsBranch> branches_;  // of each page in pages_
    YDescriptorPage* connectionPage_ = nullptr;
    std::vector<IProtocolPages*> protocolPages_;  // one slot per protocol-table row
};
