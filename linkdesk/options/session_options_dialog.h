// SessionOptionsDialog: the modal dialog that edits every setting of one session, a
// property-tree dialog whose pages come from the session options' tree table and, for the
// session's protocols, from the protocol plug-ins (each row's session-pages factory makes a
// pages object the first time the row is shown; the objects are told when the dialog's
// window goes and released). Its caption is "Session Options - NAME", with " (Read Only)"
// in read-only mode 2, which also disables OK. The dialog edits the session in memory only:
// its caller checkpoints it (options_checkpoint.h), rolls it back unless OK, and saves it.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/property_tree_dialog.h"

class IProtocolPages;
class ISessionConfig;
namespace platform {
class IUnknown;
}

// The session options' pages in tree order (each page's parent comes before it).
std::span<const PageDescriptor* const> SessionOptionsTree();

class SessionOptionsDialog : public YPropertyTreeDialog {
public:
    SessionOptionsDialog(GlobalConfig* global, ISessionConfig* session,
                         platform::IUnknown* liveSession, int readOnlyMode, bool isNewSession,
                         bool nameFixed, int maxColumns, bool editCurrentModes, int blinkInterval,
                         bool printerAvailable);
    ~SessionOptionsDialog() override;

    // Makes the row's pages object when it has none (a factory answering null is asked again
    // next time), then shows its pages.
    void ShowSessionProtocolPages(int row);
    // Empties the page-state map; called once when the program ends.
    static void DeleteStateMap();

    const std::vector<std::unique_ptr<YDescriptorPage>>& GetOptionPages() const { return pages_; }
    int GetReadOnlyMode() const { return readOnlyMode_; }

    bool OnInitDialog() override;
    bool OnWndMsg(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam,
                  platform::LRESULT* result) override;

private:
    // Tells each pages object that the dialog goes and releases it.
    void ReleaseProtocolPages(bool dialogDestroyed);

    static YPropertyPageStateMap m_pageStateMap;
    static YPropertyTreePage* m_currentPage;

    SessionConfig* session_;
    GlobalConfig* global_;
    platform::IUnknown* liveSession_;
    int readOnlyMode_;
    std::vector<std::unique_ptr<YDescriptorPage>> pages_;
    std::vector<IProtocolPages*> protocolPages_;  // one slot per protocol-table row
};
