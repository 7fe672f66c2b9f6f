// The Connection page of the Session Options dialog: the session's name with its checks, its
// protocol lists and their choreography with the dialog, and its description.
#include "linkdesk/options/pages/session_connect_pages.h"

#include "foundation/paths.h"
#include "foundation/report.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/session_names.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/messages.h"
#include "linkdesk/options/session_connection_pages_resources.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/message_box.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"

using namespace platform;

namespace {

// Runs the Connection page in its one-list and two-list forms. The base class carries the
// session's name from the control through a check into `name_`, and writes it to the session only
// in the store step; a protocol pick goes into the session straight away and is then reported to
// the dialog. The derived forms decide which setter and which branch a list belongs to. Each list
// keeps the index of its last accepted entry in `remembered`, and the later checks read that
// instead of the control. The lists can be filled only after the base's OnInitDialog, when the
// controls exist.
constexpr PageRowOf<SessionScope> kDescriptionRows[] = {
    TextRow(IDC_SESSION_DESCRIPTION, opt::Description),
};
constexpr PageRowGroup kDescriptionGroups[] = {RowsOf<kDescriptionRows>()};

constexpr EnableRule kSingleRules[] = {
    EnabledWhenUnlocked(IDC_SESSION_PROTOCOL_LABEL).Controls(2),
};
constexpr EnableRule kMultipleRules[] = {
    EnabledWhenUnlocked(IDC_SESSION_TERMINAL_LABEL).Controls(2),
    EnabledWhenUnlocked(IDC_SESSION_TRANSFER_LABEL),
};

// This text is compared with list entries, searched for in the transfer list and stored as a
// protocol name, so it has to stay the same as the name the protocol table uses.
const char16_t kNone[] = u"None";

// The comparison is exact, including case. The empty text EntryText gives for a list with nothing
// remembered counts as not serial.
bool IsSerialKind(const std::u16string& name) {
    return name == u"TAPI" || name == u"Serial";
}

// Used both when such an entry is picked and when the page is left with one selected, so the user
// reads the same text in both cases.
std::u16string ProtocolNotSupported(const std::u16string& name) {
    YReportMessageParams report(LDK_E_PROTOCOL_NOT_SUPPORTED, GetLinkdeskModule());
    report.AddInsert(YUnicodeString(name.c_str()));
    return ToU16String(report.GetText());
}

}  // namespace

const PageDescriptor kSessionConnectSinglePage{
    .templateId = IDD_SESSION_CONNECT_SINGLE, .rows = kDescriptionGroups, .rules = kSingleRules};
const PageDescriptor kSessionConnectMultiplePage{.templateId = IDD_SESSION_CONNECT_MULTIPLE,
                                                 .rows = kDescriptionGroups,
                                                 .rules = kMultipleRules};

std::unique_ptr<YDescriptorPage> MakeSessionConnectPage(const PageDescriptor& descriptor,
                                                        const SessionPageArgs& args) {
    // The form is chosen by the descriptor's address, not its contents: a copy of the multiple
    // descriptor would get the single-list class.
    if (&descriptor == &kSessionConnectMultiplePage) {
        return std::make_unique<SessionConnectPageMultiple>(descriptor, args);
    }
    return std::make_unique<SessionConnectPageSingle>(descriptor, args);
}

SessionNameRefusal RefuseSessionName(const YUnicodeString& name, const SessionConfig& session,
                                     bool isNewSession) {
    // The form of the name is checked before the database is asked, so the lookups below deal only
    // with names that passed.
    const SessionNameCheck check = CheckSessionName(name);
    if (!check.Passed()) {
        return {ToU16String(NameRefusalText(
                    check, {u"The session name must be specified",
                            u"The session name contains an illegal character:", u"session"})),
                false};
    }
    bool inUse = false;
    if (isNewSession) {
        inUse = SessionDatabase::Exists(session.GetSessionPath(), name);
    } else if (name != session.GetSessionName()) {
        // An existing session's path ends in its own name, so the last part is swapped for the new
        // one. With path "Servers\alpha" and name "beta", the backslash is at 7, Left(8) gives
        // "Servers\" and the lookup is for "Servers\beta". Without a backslash the session is at
        // the top level and the name alone is the path.
        const YUnicodeString& path = session.GetSessionPath();
        const int slash = path.ReverseFind(u'\\');
        const YUnicodeString renamed = slash < 0 ? name : path.Left(slash + 1) + name;
        // A change of case only renames the session in place.
        inUse = CompareNoCase(ToU16String(name), ToU16String(session.GetSessionName())) != 0 &&
                SessionDatabase::Exists(renamed);
    }
    // The default result has an empty message, which is what the caller tests for acceptance.
    if (!inUse) {
        return {};
    }
    YReportMessageParams report(LDK_E_NAME_IN_USE, GetLinkdeskModule());
    report.AddInsert(name);
    return {ToU16String(report.GetText()), true};
}

// --- Both forms ------------------------------------------------------------------------------

SessionConnectPage::SessionConnectPage(const PageDescriptor& descriptor,
                                       const SessionPageArgs& args)
    : YDescriptorPage(descriptor, PageRecords{args.global, args.session}),
      session_(args.session),
      isNewSession_(args.isNewSession),
      nameFixed_(args.nameFixed),
      locked_(args.readOnlyMode != 0),
      name_(args.session->GetSessionName()) {
    // Keeps the session alive as long as the page; the destructor gives this reference back.
    session_->AddRef();
    SetLocked(locked_);
}

SessionConnectPage::~SessionConnectPage() {
    session_->Release();
}

// The name's controls appear in none of the descriptors' enable rules, so EnableControls sets them
// by hand after the base has set up the page, and again at each activation.
bool SessionConnectPage::OnInitDialog() {
    const bool focus = YDescriptorPage::OnInitDialog();
    EnableControls();
    return focus;
}

bool SessionConnectPage::OnSetActive() {
    const bool loaded = YDescriptorPage::OnSetActive();
    EnableControls();
    return loaded;
}

void SessionConnectPage::EnableControls() {
    const BOOL nameEditable = !locked_ && !nameFixed_ ? TRUE : FALSE;
    EnableWindow(GetDlgItem(IDC_SESSION_NAME_LABEL), nameEditable);
    EnableWindow(GetDlgItem(IDC_SESSION_NAME), nameEditable);
}

// Gives null when the page's parent is not a Session Options dialog. Callers test for that and
// then still store the pick, leaving out only the page changes.
SessionOptionsDialog* SessionConnectPage::ParentDialog() const {
    return dynamic_cast<SessionOptionsDialog*>(GetParentTreeDialog());
}

void SessionConnectPage::TakeExtra() {
    name_ = session_->GetSessionName();
}

void SessionConnectPage::ExchangeExtra(DataExchange* exchange) {
    if (!exchange->saveAndValidate) {
        SetWindowTextW(GetDlgItem(IDC_SESSION_NAME), name_);
        return;
    }
    // The trimmed text is both what is checked and what is kept, so blanks around a name never
    // reach the session.
    YUnicodeString name(WindowText(GetDlgItem(IDC_SESSION_NAME)).c_str());
    name.TrimLeft();
    name.TrimRight();
    // A name the user could not edit is not checked, so a locked or fixed session can be left even
    // if its name would be refused today.
    if (!locked_ && !nameFixed_) {
        const SessionNameRefusal refusal = RefuseSessionName(name, *session_, isNewSession_);
        if (!refusal.message.empty()) {
            exchange->PrepareCtrl(IDC_SESSION_NAME);
            // A name in use gets its own box with a warning icon. This path does not go through
            // Fail, so it has to move the focus and set `failed` itself; without the flag the
            // exchange would count as passed.
            if (refusal.warning) {
                AfxMessageBox(refusal.message, MB_OK | MB_ICONWARNING);
                GotoDlgCtrl(GetDlgItem(IDC_SESSION_NAME));
                exchange->failed = true;
            } else {
                exchange->Fail(refusal.message);
            }
            return;
        }
    }
    // Reached only when the name was accepted or was not editable. A refusal returns earlier and
    // leaves the previous `name_` in place.
    name_ = name;
}

void SessionConnectPage::StoreExtra() {
    session_->SetSessionName(name_);
}

void SessionConnectPage::FillList(ProtocolList& list, std::initializer_list<std::intptr_t> products,
                                  const YUnicodeString& stored, bool alwaysShowStored) {
    const HWND combo = GetDlgItem(list.id);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    const ConnectProtocolTable& table = GetConnectProtocolTable();
    const std::vector<std::intptr_t> wanted(products);
    std::vector<int> rows;
    if (wanted.empty()) {
        for (int row = 0; row < table.GetSize(); ++row) {
            rows.push_back(row);
        }
    }
    // The outer loop runs over the products, so rows come out grouped in the order the caller
    // names them. With table rows of products F, O, Q, O and a wish for {O, Q}, `rows` becomes 1,
    // 3, 2.
    for (const std::intptr_t product : wanted) {
        for (int row = 0; row < table.GetSize(); ++row) {
            if (table[row].productId == product) {
                rows.push_back(row);
            }
        }
    }
    list.remembered = -1;
    for (const int row : rows) {
        const auto index = static_cast<int>(SendMessageW(
            combo, CB_ADDSTRING, 0,
            reinterpret_cast<LPARAM>(static_cast<const char16_t*>(table[row].protocolName))));
        // The entry carries its table row because the position in the list and the row differ once
        // rows are filtered or regrouped.
        SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), row);
        if (CompareNoCase(ToU16String(table[row].protocolName), ToU16String(stored)) == 0) {
            list.remembered = index;
        }
    }
    // With no rows listed and `alwaysShowStored` false the list stays empty and `remembered` stays
    // -1. In the other unmatched cases the stored name is appended, so the user sees what the
    // session really holds.
    if (list.remembered < 0 && (!rows.empty() || alwaysShowStored)) {
        list.remembered = static_cast<int>(
            SendMessageW(combo, CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(static_cast<const char16_t*>(stored))));
        SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(list.remembered),
                     static_cast<LPARAM>(-1));
    }
    // An index of -1 clears the selection. Setting the selection by message sends no
    // CBN_SELCHANGE, so filling a list does not count as a pick.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(list.remembered), 0);
}

int SessionConnectPage::RowOf(const ProtocolList& list, int index) const {
    // Without this test a list with nothing remembered would send -1 as an entry index. The result
    // -1 thus stands for "no entry" as well as for an extra entry.
    if (index < 0) {
        return -1;
    }
    return static_cast<int>(
        SendMessageW(GetDlgItem(list.id), CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

std::u16string SessionConnectPage::EntryText(const ProtocolList& list, int index) const {
    return index < 0 ? std::u16string() : ComboItemText(GetDlgItem(list.id), index);
}

void SessionConnectPage::OnListPicked(ProtocolList& list, const ProtocolList* other) {
    const HWND combo = GetDlgItem(list.id);
    const auto index = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    // Picking the entry that is already current is ignored, so the dialog does not rebuild pages
    // for nothing.
    if (index < 0 || index == list.remembered) {
        return;
    }
    const std::u16string name = EntryText(list, index);
    // An extra entry has no table row behind it. The list is put back to the last accepted entry,
    // and neither the session nor the dialog hears of the attempt.
    if (RowOf(list, index) == -1) {
        AfxMessageBox(ProtocolNotSupported(name), MB_OK);
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(list.remembered), 0);
        return;
    }
    // The session gets the new protocol before the dialog is told, so the dialog's page changes
    // run with the session already up to date.
    StoreProtocol(list, YUnicodeString(name.c_str()));
    if (SessionOptionsDialog* dialog = ParentDialog()) {
        // The dialog receives the old row, the new row and the other list's row, or -1 when there
        // is no other list. The old row comes from `remembered`, which is why that is updated only
        // at the end.
        dialog->UpdateSessionProtocolPages(
            RowOf(list, list.remembered), RowOf(list, index),
            other != nullptr ? RowOf(*other, other->remembered) : -1);
        ShowBranchOf(*dialog, list, name != kNone);
    }
    list.remembered = index;
}

void SessionConnectPage::RefuseUnsupported(DataExchange* exchange, const ProtocolList& list) {
    // Does nothing once the exchange has failed, so the user gets one message at a time and
    // callers can run several checks in a row.
    if (exchange->failed || RowOf(list, list.remembered) != -1) {
        return;
    }
    exchange->PrepareCtrl(list.id);
    exchange->Fail(ProtocolNotSupported(EntryText(list, list.remembered)));
}

bool SessionConnectPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // When the page itself gets the focus it passes it to the name box and selects the whole text
    // (0 to -1), so typing replaces the name at once.
    if (message == WM_SETFOCUS) {
        const HWND edit = GetDlgItem(IDC_SESSION_NAME);
        SetFocus(edit);
        SendMessageW(edit, EM_SETSEL, 0, -1);
        SendMessageW(edit, EM_SCROLLCARET, 0, 0);
        *result = 0;
        return true;
    }
    return YDescriptorPage::OnWndMsg(message, wParam, lParam, result);
}

// --- One protocol list -----------------------------------------------------------------------

SessionConnectPageSingle::SessionConnectPageSingle(const PageDescriptor& descriptor,
                                                   const SessionPageArgs& args)
    : SessionConnectPage(descriptor, args), protocol_{IDC_SESSION_PROTOCOL} {}

bool SessionConnectPageSingle::OnInitDialog() {
    const bool focus = SessionConnectPage::OnInitDialog();
    // The empty product list asks for every table row, and `true` keeps the stored protocol
    // visible even when the table is empty.
    FillList(protocol_, {}, session_->GetRelevantProtocol(), true);
    return focus;
}

void SessionConnectPageSingle::StoreProtocol(const ProtocolList&, const YUnicodeString& name) {
    session_->SetRelevantProtocol(name);
}

void SessionConnectPageSingle::ShowBranchOf(SessionOptionsDialog& dialog, const ProtocolList&,
                                            bool show) {
    // The one list serves whichever kind of product is installed, so the branch that follows it is
    // the terminal one or the file-transfer one accordingly.
    if (IsQuellternOrOndrelInstalled()) {
        dialog.ShowHideTerminalPages(show);
    } else {
        dialog.ShowHideFileTransferPages(show);
    }
}

void SessionConnectPageSingle::ExchangeExtra(DataExchange* exchange) {
    SessionConnectPage::ExchangeExtra(exchange);
    // A locked session may keep a protocol that is not supported, since the user has no way to
    // choose another.
    if (exchange->saveAndValidate && !locked_) {
        RefuseUnsupported(exchange, protocol_);
    }
}

bool SessionConnectPageSingle::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == CBN_SELCHANGE && LOWORD(wParam) == protocol_.id) {
        OnListPicked(protocol_, nullptr);
    }
    return YDescriptorPage::OnCommand(wParam, lParam);
}

// --- A terminal and a file-transfer list -------------------------------------------------------

SessionConnectPageMultiple::SessionConnectPageMultiple(const PageDescriptor& descriptor,
                                                       const SessionPageArgs& args)
    : SessionConnectPage(descriptor, args),
      terminal_{IDC_SESSION_TERMINAL_PROTOCOL},
      transfer_{IDC_SESSION_TRANSFER_PROTOCOL} {}

bool SessionConnectPageMultiple::OnInitDialog() {
    const bool focus = SessionConnectPage::OnInitDialog();
    FillList(transfer_, {kProductFerrowin}, session_->GetTransferProtocol(), false);
    FillList(terminal_, {kProductOndrel, kProductQuelltern}, session_->GetTerminalProtocol(),
             false);
    // Both lists must be filled first, because this reads the remembered entry of each. `false`
    // leaves the dialog's branches alone.
    FollowTerminal(false);
    return focus;
}

bool SessionConnectPageMultiple::OnSetActive() {
    const bool loaded = SessionConnectPage::OnSetActive();
    // Runs after the base's activation, so that the transfer list's enabled state is the one set
    // here.
    FollowTerminal(false);
    return loaded;
}

void SessionConnectPageMultiple::FollowTerminal(bool asPicked) {
    const bool serial = IsSerialKind(EntryText(terminal_, terminal_.remembered));
    // Leaving a serial terminal only enables the transfer list again: it stays at "None", and the
    // earlier transfer protocol is not brought back.
    EnableWindow(GetDlgItem(transfer_.id), !locked_ && !serial ? TRUE : FALSE);
    if (!serial || EntryText(transfer_, transfer_.remembered) == kNone) {
        return;
    }
    // As if the user had picked "None": stored, remembered and the branch hidden, so that
    // what the list shows is what the session has and the old transfer's pages stay away.
    const HWND combo = GetDlgItem(transfer_.id);
    // The search starts at -1 to cover the whole list. As a selection set by message raises no
    // notification, the steps that OnListPicked would take are done by hand below.
    const auto none = static_cast<int>(SendMessageW(
        combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(kNone)));
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(none), 0);
    transfer_.remembered = none;
    session_->SetTransferProtocol(kNone);
    if (SessionOptionsDialog* dialog = ParentDialog(); dialog != nullptr && asPicked) {
        dialog->ShowHideFileTransferPages(false);
    }
}

void SessionConnectPageMultiple::StoreProtocol(const ProtocolList& list,
                                               const YUnicodeString& name) {
    // The lists are told apart by address, so callers must pass the member itself and not a copy.
    if (&list == &terminal_) {
        session_->SetTerminalProtocol(name);
    } else {
        session_->SetTransferProtocol(name);
    }
}

void SessionConnectPageMultiple::ShowBranchOf(SessionOptionsDialog& dialog,
                                              const ProtocolList& list, bool show) {
    if (&list == &terminal_) {
        dialog.ShowHideTerminalPages(show);
    } else {
        dialog.ShowHideFileTransferPages(show);
    }
}

void SessionConnectPageMultiple::ExchangeExtra(DataExchange* exchange) {
    SessionConnectPage::ExchangeExtra(exchange);
    if (!exchange->saveAndValidate || exchange->failed || locked_) {
        return;
    }
    // This is tested before the support checks, which look at each list alone and cannot see that
    // the two choices together leave nothing to connect with.
    if (EntryText(terminal_, terminal_.remembered) == kNone &&
        EntryText(transfer_, transfer_.remembered) == kNone) {
        exchange->PrepareCtrl(terminal_.id);
        exchange->Fail(u"Both selected protocols cannot be 'None'.");
        return;
    }
    RefuseUnsupported(exchange, terminal_);
    RefuseUnsupported(exchange, transfer_);
}

bool SessionConnectPageMultiple::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == CBN_SELCHANGE && LOWORD(wParam) == terminal_.id) {
        OnListPicked(terminal_, &transfer_);
        // Must follow OnListPicked, which updates the terminal's remembered entry. After a refused
        // pick it works with the old entry.
        FollowTerminal(true);
    } else if (HIWORD(wParam) == CBN_SELCHANGE && LOWORD(wParam) == transfer_.id) {
        OnListPicked(transfer_, &terminal_);
    }
    return YDescriptorPage::OnCommand(wParam, lParam);
}
