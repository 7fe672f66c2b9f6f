// The Session Options dialog: its tree from the tree table, the protocols' pages from the
// plug-ins.
#include "linkdesk/options/session_options_dialog.h"

#include <stdexcept>

#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/options/pages/session_appearance_page.h"
#include "linkdesk/options/pages/session_emulation_pages.h"
#include "linkdesk/options/pages/session_file_transfer_pages.h"
#include "linkdesk/options/pages/session_log_file_page.h"
#include "linkdesk/options/pages/session_mapped_keys_page.h"
#include "linkdesk/options/pages/session_printing_pages.h"
#include "linkdesk/options/pages/session_terminal_pages.h"
#include "linkdesk/options/pages/session_xyzmodem_page.h"
#include "linkdesk/options/protocol_pages.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"

using namespace platform;

namespace {

std::u16string CaptionOf(ISessionConfig* session, int readOnlyMode) {
    std::u16string caption = u"Session Options - " + ToU16String(session->GetSessionName());
    if (readOnlyMode == 2) {
        caption += u" (Read Only)";
    }
    return caption;
}

// The last row of the table whose name is `name` ignoring case, or -1.
int RowNamed(const YUnicodeString& name) {
    const ConnectProtocolTable& table = GetConnectProtocolTable();
    int found = -1;
    for (int row = 0; row < table.GetSize(); ++row) {
        if (CompareNoCase(ToU16String(table[row].protocolName), ToU16String(name)) == 0) {
            found = row;
        }
    }
    return found;
}

}  // namespace

std::span<const PageDescriptor* const> SessionOptionsTree() {
    // The pages come with the issues that build them, one line each.
    static const PageDescriptor* const kTree[] = {
        &kSessionTerminalPage,     &kSessionEmulationPage,        &kSessionModesPage,
        &kSessionEmacsPage,        &kSessionMappedKeysPage,       &kSessionEmulationAdvancedPage,
        &kSessionAppearancePage,   &kSessionWindowPage,           &kSessionLogFilePage,
        &kSessionPrintingPage,     &kSessionAdvancedPrintingPage, &kSessionXModemZModemPage,
        &kSessionFileTransferPage, &kSessionFtpSftpPage,
    };
    return kTree;
}

YPropertyPageStateMap SessionOptionsDialog::m_pageStateMap;
YPropertyTreePage* SessionOptionsDialog::m_currentPage = nullptr;

SessionOptionsDialog::SessionOptionsDialog(GlobalConfig* global, ISessionConfig* session,
                                           IUnknown* liveSession, int readOnlyMode,
                                           bool isNewSession, bool /*nameFixed*/,
                                           int /*maxColumns*/, bool /*editCurrentModes*/,
                                           int /*blinkInterval*/, bool /*printerAvailable*/)
    : YPropertyTreeDialog(CaptionOf(session, readOnlyMode), kPropertyTreeDialogIds, m_currentPage,
                          &m_pageStateMap, nullptr),
      session_(dynamic_cast<SessionConfig*>(session)),
      global_(global),
      liveSession_(liveSession),
      readOnlyMode_(readOnlyMode),
      protocolPages_(static_cast<std::size_t>(GetConnectProtocolTable().GetSize()), nullptr) {
    if (session_ == nullptr) {
        throw std::invalid_argument("the Session Options dialog edits a SessionConfig");
    }
    session_->AddRef();
    SetSelectFirstPage(isNewSession);
    BuildPageTree(*this, SessionOptionsTree(), PageRecords{global_, session_}, pages_);
    // Modes 1 and 2 lock the settings that define the connection.
    for (const auto& page : pages_) {
        page->SetLocked(readOnlyMode_ != 0);
    }
}

SessionOptionsDialog::~SessionOptionsDialog() {
    ReleaseProtocolPages(false);
    session_->Release();
}

void SessionOptionsDialog::ShowSessionProtocolPages(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= protocolPages_.size()) {
        return;
    }
    IProtocolPages*& pages = protocolPages_[static_cast<std::size_t>(row)];
    if (pages == nullptr) {
        pages = GetConnectProtocolTable()[row].createSessionPages(this, readOnlyMode_, session_,
                                                                  liveSession_, nullptr);
    }
    if (pages != nullptr) {
        pages->ShowPages(this, session_);
    }
}

void SessionOptionsDialog::DeleteStateMap() {
    m_pageStateMap.Clear();
}

bool SessionOptionsDialog::OnInitDialog() {
    const bool result = YPropertyTreeDialog::OnInitDialog();
    const int terminalRow = RowNamed(session_->GetTerminalProtocol());
    const int transferRow = RowNamed(session_->GetTransferProtocol());
    const int ssh2Row = CanLaunchTerminalApp() ? RowNamed(YUnicodeString(u"SSH2")) : -1;
    const int sftpRow = CanLaunchFileTransferApp() ? RowNamed(YUnicodeString(u"SFTP")) : -1;
    ShowSessionProtocolPages(terminalRow);
    // The SSH2 plug-in's pages serve an SFTP transfer beside it.
    if (transferRow != terminalRow && !(terminalRow == ssh2Row && transferRow == sftpRow)) {
        ShowSessionProtocolPages(transferRow);
    }
    if (readOnlyMode_ == 2) {
        EnableWindow(GetDlgItem(IDOK), FALSE);
    }
    return result;
}

bool SessionOptionsDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const bool handled = YPropertyTreeDialog::OnWndMsg(message, wParam, lParam, result);
    if (message == WM_DESTROY) {
        ReleaseProtocolPages(true);
    }
    return handled;
}

void SessionOptionsDialog::ReleaseProtocolPages(bool dialogDestroyed) {
    for (IProtocolPages*& slot : protocolPages_) {
        if (slot == nullptr) {
            continue;
        }
        IProtocolPages* pages = slot;
        slot = nullptr;
        if (dialogDestroyed) {
            pages->OnDialogDestroy(this);
        }
        pages->Release();
    }
}
