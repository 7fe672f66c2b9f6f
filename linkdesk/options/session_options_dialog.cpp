// The Session Options dialog: its tree from the tree table as the installed products allow,
// the branches and the protocols' pages following the session's protocols, and the
// read-only notice.
#include "linkdesk/options/session_options_dialog.h"

#include <map>
#include <stdexcept>

#include "foundation/locks.h"
#include "foundation/report.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/linkdesk_setup.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/config/user_prompts.h"
#include "linkdesk/messages.h"
#include "linkdesk/options/pages/session_appearance_page.h"
#include "linkdesk/options/pages/session_connect_pages.h"
#include "linkdesk/options/pages/session_emulation_pages.h"
#include "linkdesk/options/pages/session_file_transfer_pages.h"
#include "linkdesk/options/pages/session_log_file_page.h"
#include "linkdesk/options/pages/session_logon_page.h"
#include "linkdesk/options/pages/session_mapped_keys_page.h"
#include "linkdesk/options/pages/session_printing_pages.h"
#include "linkdesk/options/pages/session_terminal_pages.h"
#include "linkdesk/options/pages/session_xyzmodem_page.h"
#include "linkdesk/options/protocol_pages.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/window/window_help.h"
#include "platform/window/window_messages.h"
#include "profile/profile_members.h"
#include "profile/profile_store.h"

using namespace platform;

namespace {

// Builds the page tree from a static table filtered by what is installed, then keeps the branches
// and the plug-ins' pages in line with the session's protocols. The constructor takes a reference
// on the session and makes the page objects; OnInitDialog looks up the protocol rows and shows or
// hides what they call for; later changes go through UpdateSessionProtocolPages. A row is an index
// into the protocol table, -1 when no protocol matches. protocolPages_ owns one reference for each
// filled slot, given back on WM_DESTROY or, failing that, in the destructor.
std::u16string CaptionOf(ISessionConfig* session, int readOnlyMode) {
    if (session == nullptr) {
        return {};
    }
    std::u16string caption = u"Session Options - " + ToU16String(session->GetSessionName());
    if (readOnlyMode == 2) {
        caption += u" (Read Only)";
    }
    return caption;
}

// A row out of range matches no name, not even "None", so a caller that tests for "not None" must
// check the row as well.
bool NameIs(int row, const char16_t* name) {
    return row >= 0 && row < GetConnectProtocolTable().GetSize() &&
           CompareNoCase(ToU16String(GetConnectProtocolTable()[row].protocolName), name) == 0;
}

// "TAPI" and "Serial" sessions have no transfer protocol.
bool IsSerialKind(int row) {
    return row >= 0 && row < GetConnectProtocolTable().GetSize() &&
           (GetConnectProtocolTable()[row].protocolName == u"TAPI" ||
            GetConnectProtocolTable()[row].protocolName == u"Serial");
}

// The last row of the table whose name is `name` ignoring case, or -1.
int RowNamed(const YUnicodeString& name) {
    int found = -1;
    for (int row = 0; row < GetConnectProtocolTable().GetSize(); ++row) {
        if (NameIs(row, name)) {
            found = row;
        }
    }
    return found;
}

// Exactly one of ConnectionSingle and ConnectionMultiple holds, so the tree gets one connection
// root. With a terminal product alone, both is false and the Single, Connection and Terminal lines
// are used.
bool BranchInstalled(SessionOptionsBranch branch) {
    const bool both = IsQuellternOrOndrelInstalled() && CanLaunchFileTransferApp();
    switch (branch) {
        case SessionOptionsBranch::ConnectionSingle:
            return !both;
        case SessionOptionsBranch::ConnectionMultiple:
            return both;
        case SessionOptionsBranch::Connection:
            return true;
        case SessionOptionsBranch::Terminal:
            return IsQuellternOrOndrelInstalled();
        case SessionOptionsBranch::FileTransfer:
            return CanLaunchFileTransferApp();
    }
    return false;
}

bool IsConnectionRoot(SessionOptionsBranch branch) {
    return branch == SessionOptionsBranch::ConnectionSingle ||
           branch == SessionOptionsBranch::ConnectionMultiple;
}

// BuildTree walks the lines in this order, so a parent must stand before its children, and the
// connection lines before the Logon Actions line. A line without a maker becomes a plain
// YDescriptorPage.
constexpr SessionOptionsTreeLine kSessionOptionsTree[] = {
    {&kSessionConnectSinglePage, SessionOptionsBranch::ConnectionSingle, MakeSessionConnectPage},
    {&kSessionConnectMultiplePage, SessionOptionsBranch::ConnectionMultiple,
     MakeSessionConnectPage},
    {&kSessionLogonActionsPage, SessionOptionsBranch::Connection, MakeSessionLogonScriptsPage},
    {&kSessionTerminalPage, SessionOptionsBranch::Terminal},
    {&kSessionEmulationPage, SessionOptionsBranch::Terminal},
    {&kSessionModesPage, SessionOptionsBranch::Terminal},
    {&kSessionEmacsPage, SessionOptionsBranch::Terminal},
    {&kSessionMappedKeysPage, SessionOptionsBranch::Terminal},
    {&kSessionEmulationAdvancedPage, SessionOptionsBranch::Terminal},
    {&kSessionAppearancePage, SessionOptionsBranch::Terminal},
    {&kSessionWindowPage, SessionOptionsBranch::Terminal},
    {&kSessionLogFilePage, SessionOptionsBranch::Terminal},
    {&kSessionPrintingPage, SessionOptionsBranch::Terminal},
    {&kSessionAdvancedPrintingPage, SessionOptionsBranch::Terminal},
    {&kSessionXModemZModemPage, SessionOptionsBranch::Terminal},
    {&kSessionFileTransferPage, SessionOptionsBranch::FileTransfer},
    {&kSessionFtpSftpPage, SessionOptionsBranch::FileTransfer},
};

}  // namespace

std::span<const SessionOptionsTreeLine> SessionOptionsTree() {
    return kSessionOptionsTree;
}

// Static, so the pages' states outlast each dialog object and are there at the next opening.
YPropertyPageStateMap SessionOptionsDialog::m_pageStateMap;
YPropertyTreePage* SessionOptionsDialog::m_currentPage = nullptr;

// The base is built before the session is checked, which is why CaptionOf has to accept null. The
// slots are sized once, from the table as it is now; a row beyond them is ignored by the range
// checks in the methods below.
SessionOptionsDialog::SessionOptionsDialog(GlobalConfig* global, ISessionConfig* session,
                                           IUnknown* liveSession, int readOnlyMode,
                                           bool isNewSession, bool nameFixed, int maxColumns,
                                           bool editCurrentModes, int blinkInterval,
                                           bool printerAvailable)
    : YPropertyTreeDialog(CaptionOf(session, readOnlyMode), kPropertyTreeDialogIds, m_currentPage,
                          &m_pageStateMap, nullptr),
      session_(dynamic_cast<SessionConfig*>(session)),
      global_(global),
      liveSession_(liveSession),
      readOnlyMode_(readOnlyMode),
      protocolPages_(static_cast<std::size_t>(GetConnectProtocolTable().GetSize()), nullptr) {
    // Null here means either no session or one of another class. Throwing before AddRef matters:
    // the destructor does not run for a half-built object, so a reference taken earlier would
    // never be released.
    if (session_ == nullptr) {
        throw std::invalid_argument("the Session Options dialog edits a SessionConfig");
    }
    session_->AddRef();
    SetSelectFirstPage(isNewSession);
    BuildTree(SessionPageArgs{global_, session_, readOnlyMode_, isNewSession, nameFixed, maxColumns,
                              editCurrentModes, blinkInterval, printerAvailable});
}

SessionOptionsDialog::~SessionOptionsDialog() {
    // The pages objects were made with the session and the connection page, so they go before
    // both. After WM_DESTROY the slots are already null and this does nothing.
    ReleaseProtocolPages(false);
    session_->Release();
    while (!pages_.empty()) {
        pages_.pop_back();  // in reverse order of construction
    }
}

void SessionOptionsDialog::BuildTree(const SessionPageArgs& args) {
    PageRecords records{global_, session_};
    records.blinkInterval = static_cast<unsigned>(args.blinkInterval);
    records.printerAvailable = args.printerAvailable;
    records.maxColumns = args.maxColumns;
    records.editCurrentModes = args.editCurrentModes;
    PagesMade made;
    for (const SessionOptionsTreeLine& line : SessionOptionsTree()) {
        if (!BranchInstalled(line.branch)) {
            continue;
        }
        pages_.push_back(line.make != nullptr
                             ? line.make(*line.page, args)
                             : std::make_unique<YDescriptorPage>(*line.page, records));
        // Pushed together with the page, and skipped together with it above, because other methods
        // use one index for both vectors.
        branches_.push_back(line.branch);
        YDescriptorPage* page = pages_.back().get();
        // Both read-only modes, 1 and 2, lock the page.
        page->SetLocked(readOnlyMode_ != 0);
        PlaceInTree(*this, made, *line.page, page);
        if (IsConnectionRoot(line.branch)) {
            // Pages under the connection page name the single page as their parent.
            connectionPage_ = page;
            // In the two-list layout this files the multiple page under the single page's
            // descriptor as well, so a child that names the single page as its parent finds the
            // root that was really made.
            made[&kSessionConnectSinglePage] = page;
        }
    }
}

// Parents are matched by the address of their descriptor. If A has no parent, B names A, and both
// are in the branch, only A is returned. Logon Actions counts as a root of Connection, because its
// parent belongs to one of the two connection root branches. A branch that is not installed gives
// an empty list.
std::vector<YDescriptorPage*> SessionOptionsDialog::BranchRoots(SessionOptionsBranch branch) const {
    std::vector<YDescriptorPage*> roots;
    for (std::size_t index = 0; index < pages_.size(); ++index) {
        if (branches_[index] != branch) {
            continue;
        }
        bool parentInBranch = false;
        for (std::size_t other = 0; other < pages_.size(); ++other) {
            parentInBranch = parentInBranch || (branches_[other] == branch &&
                                                &pages_[other]->GetDescriptor() ==
                                                    pages_[index]->GetDescriptor().parent);
        }
        if (!parentInBranch) {
            roots.push_back(pages_[index].get());
        }
    }
    return roots;
}

void SessionOptionsDialog::ShowHideTerminalPages(bool show) {
    for (SessionOptionsBranch branch :
         {SessionOptionsBranch::Connection, SessionOptionsBranch::Terminal}) {
        // Only the roots are handled here, as a page's own tree methods carry its children along.
        for (YDescriptorPage* page : BranchRoots(branch)) {
            show ? ShowPage(page) : HidePage(page);
        }
    }
}

void SessionOptionsDialog::ShowHideFileTransferPages(bool show) {
    for (YDescriptorPage* page : BranchRoots(SessionOptionsBranch::FileTransfer)) {
        show ? ShowPage(page) : HidePage(page);
    }
}

void SessionOptionsDialog::ShowSessionProtocolPages(int row) {
    // Callers may pass -1 for a protocol that was not found; nothing is made or shown then.
    if (row < 0 || static_cast<std::size_t>(row) >= protocolPages_.size()) {
        return;
    }
    // A reference to the slot itself, so the object made below is kept for later calls.
    IProtocolPages*& pages = protocolPages_[static_cast<std::size_t>(row)];
    if (pages == nullptr) {
        pages = GetConnectProtocolTable()[row].createSessionPages(this, readOnlyMode_, session_,
                                                                  liveSession_, connectionPage_);
    }
    if (pages != nullptr) {
        pages->ShowPages(this, session_);
    }
}

// True only once the row has been shown and its factory gave an object, so hiding a row never
// makes one.
bool SessionOptionsDialog::HasPages(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < protocolPages_.size() &&
           protocolPages_[static_cast<std::size_t>(row)] != nullptr;
}

void SessionOptionsDialog::HideSessionProtocolPages(int row) {
    if (HasPages(row)) {
        protocolPages_[static_cast<std::size_t>(row)]->HidePages(this);
    }
}

// Say SSH2 is row 2, SFTP row 5 and another protocol row 3. Picking 2 beside 5 shows 2 and hides
// 5; picking 5 beside 2 shows nothing new, as the pages of 2 stand for both; picking 5 beside 3
// shows 5. Going from 2 to 3 beside 5 hides 2, then shows 3 and brings 5 back through the last
// branch.
void SessionOptionsDialog::UpdateSessionProtocolPages(int oldRow, int newRow, int otherRow) {
    // Hiding comes before any showing, so a row that is both the old one and the other one can be
    // shown again by the last branch.
    HideSessionProtocolPages(oldRow);
    SetUpdatingPages(true);
    if (otherRow < 0) {
        ShowSessionProtocolPages(newRow);
    } else if (newRow == ssh2Row_) {
        ShowSessionProtocolPages(newRow);
        if (otherRow == sftpRow_) {
            HideSessionProtocolPages(otherRow);  // the SSH2 pages serve SFTP too
        }
    } else if (newRow == sftpRow_) {
        if (otherRow != ssh2Row_) {
            ShowSessionProtocolPages(newRow);
        }
    } else {
        ShowSessionProtocolPages(newRow);
        if (IsSerialKind(newRow)) {
            HideSessionProtocolPages(otherRow);
        } else {
            ShowSessionProtocolPages(otherRow);
        }
    }
    // Ends the state begun above; a return added between the two calls would leave it switched on.
    SetUpdatingPages(false);
    for (std::size_t index = 0; index < pages_.size(); ++index) {
        const bool follows =
            branches_[index] == SessionOptionsBranch::Connection ||
            (branches_[index] == SessionOptionsBranch::FileTransfer && CanLaunchFileTransferApp());
        // A page whose window has not been made yet is passed over.
        if (follows && pages_[index]->GetSafeHwnd() != nullptr) {
            pages_[index]->RefreshPage();
        }
    }
}

void SessionOptionsDialog::DeleteStateMap() {
    m_pageStateMap.Clear();
}

bool SessionOptionsDialog::OnInitDialog() {
    const bool result = YPropertyTreeDialog::OnInitDialog();
    const int terminalRow = RowNamed(session_->GetTerminalProtocol());
    const int transferRow = RowNamed(session_->GetTransferProtocol());
    // Both rows are set before the first protocol page is shown, and keep -1 when the program
    // cannot be launched or the table has no such name.
    ssh2Row_ = CanLaunchTerminalApp() ? RowNamed(YUnicodeString(u"SSH2")) : -1;
    sftpRow_ = CanLaunchFileTransferApp() ? RowNamed(YUnicodeString(u"SFTP")) : -1;
    // The row is tested too, since NameIs is false for -1: a protocol missing from the table hides
    // the branch just as "None" does.
    ShowHideTerminalPages(terminalRow >= 0 && !NameIs(terminalRow, u"None"));
    ShowHideFileTransferPages(transferRow >= 0 && !NameIs(transferRow, u"None"));
    if (session_->IsDefaultSession()) {
        // Each configuration found learns that it belongs to the Default session.
        for (ConnectConfig* connect :
             {terminalRow >= 0 ? session_->GetTermConnectConfig() : nullptr,
              transferRow >= 0 ? session_->GetTransferConnectConfig() : nullptr}) {
            // Null stands for a protocol without a row as well as for a session without that
            // configuration.
            if (connect != nullptr) {
                connect->SetDefaultSession(1);
            }
        }
    }
    ShowSessionProtocolPages(terminalRow);
    // The SSH2 plug-in's pages serve an SFTP transfer beside it.
    if (transferRow != terminalRow && !(terminalRow == ssh2Row_ && transferRow == sftpRow_)) {
        // Equal rows share one pages object, which the call above has already shown.
        ShowSessionProtocolPages(transferRow);
    }
    if (readOnlyMode_ == 2) {
        EnableWindow(GetDlgItem(IDOK), FALSE);
        // Without global options there is no stored choice to read, so the notice is shown.
        if (global_ == nullptr ||
            global_->Get(opt::global::SuppressReadOnlySessionOptionsWarning) == 0) {
            // Posted, not sent: the modal notice then opens from the message loop after this
            // method has returned, instead of holding up the dialog's initialization.
            PostMessageW(GetSafeHwnd(), kReadOnlyPromptMessage, 0, 0);
        }
    }
    return result;
}

void SessionOptionsDialog::OnReadOnlyPrompt() {
    // The posted message may be handled before the dialog is on screen, and the notice should
    // appear over a visible dialog.
    ShowWindow(GetSafeHwnd(), SW_SHOWNORMAL);
    YProfile<int> suppress;  // the check box, unticked
    const int answer = GetUserPrompts().ShowOptionalMessage(
        YReportMessageParams(LDK_I_SESSION_OPTIONS_READ_ONLY, GetLinkdeskModule()).GetText(),
        YReportMessageParams(LDK_I_DO_NOT_SHOW_AGAIN, GetLinkdeskModule()).GetText(), suppress,
        u"OK", MB_ICONINFORMATION);
    // The tick counts only when the notice is closed with OK, and only when there are global
    // options to keep it.
    if (answer != IDOK || suppress.GetValue() == 0 || global_ == nullptr) {
        return;
    }
    // The dialog cannot end with OK in this mode, so the choice is stored here and now.
    YLock lock(global_);
    // The lock taken above lasts to the end of the method, so it covers the change and the save
    // together.
    global_->Set(opt::global::SuppressReadOnlySessionOptionsWarning, 1);
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), u"Global");
    // Saves this single option under the "Global" key, leaving the other global options unwritten.
    FinishProfileSave(
        key, global_->Option(opt::global::SuppressReadOnlySessionOptionsWarning).Save(&key, false));
}

bool SessionOptionsDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == kReadOnlyPromptMessage) {
        OnReadOnlyPrompt();
        *result = 0;
        return true;
    }
    if (message == WM_HELP) {
        // The help message is reported as handled even when no callback is set, and so never
        // reaches the base class.
        if (const HelpCallback help = GetHelpCallback()) {
            help(GetSafeHwnd(), 0, 0);
        }
        *result = TRUE;
        return true;
    }
    const bool handled = YPropertyTreeDialog::OnWndMsg(message, wParam, lParam, result);
    // The base class handles the destruction first; the pages objects are told afterwards, while
    // this dialog object still exists.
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
        // The slot is emptied before calling out, so if the object calls back into the dialog,
        // HasPages already says no for this row. It also lets the method run twice: the
        // destructor's call after WM_DESTROY finds only null slots and releases nothing again.
        slot = nullptr;
        if (dialogDestroyed) {
            pages->OnDialogDestroy(this);
        }
        // Last, because this may be the final reference and OnDialogDestroy needs a living object.
        pages->Release();
    }
}
