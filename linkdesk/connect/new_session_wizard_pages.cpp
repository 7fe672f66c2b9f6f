// The new-session wizard's own pages (see new_session_wizard_pages.h).
#include "linkdesk/connect/new_session_wizard_pages.h"

#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/session_names.h"
#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/connect/dialog_items.h"
#include "linkdesk/connect/new_session_wizard.h"
#include "linkdesk/messages.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/static_control.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/message_box.h"
#include "platform/framework/message_map.h"
#include "platform/framework/resource_images.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"

using namespace platform;

namespace {

// Lets the user choose a new session's protocols and name, writing the choices straight into the
// configuration the wizard holds. A page's Next step reads the controls, records the page as the
// one to go back to, and asks the wizard for the first settings page of the chosen protocol; an
// answer of 0 means there is none and a fallback page is returned instead. The terminal page tells
// the transfer page through a flag in the wizard whether "None" may still be offered. The last
// page proposes a name from the host entered earlier and refuses to finish until the name passes
// its checks.
constexpr DWORD kBack = 1;
constexpr DWORD kNext = 2;
constexpr DWORD kFinish = 4;

// The entry of the list equal to the text (without regard to case), else the first.
int EntryOf(const std::vector<YUnicodeString>& entries, const YUnicodeString& text) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].CompareNoCase(text) == 0) {
            return static_cast<int>(i);
        }
    }
    // A stored protocol that is not among the rows falls back to row 0, so a list with rows opens
    // with one chosen. The -1 for an empty list matches the negative index the callers read as no
    // selection.
    return entries.empty() ? -1 : 0;
}

// LoadIconW hands out a shared icon, so the page has nothing to destroy afterwards.
void ShowWizardPicture(HWND page) {
    SendMessageW(GetDlgItem(page, IDC_WIZARD_PICTURE), STM_SETICON,
                 reinterpret_cast<WPARAM>(
                     LoadIconW(GetLinkdeskModule(), MAKEINTRESOURCEW(IDI_WIZARD_PICTURE))),
                 0);
}

}  // namespace

// Other names, the empty one included, pass through unchanged. The result is used to look up pages
// and compare protocols; the session itself keeps the name as it stands in the list, so "ssh1.new"
// stays stored while its SSH2 pages are shown.
YUnicodeString WizardProtocolName(const YUnicodeString& protocol) {
    return protocol.CompareNoCase(u"ssh1.new") == 0 ? YUnicodeString(u"SSH2") : protocol;
}

std::vector<YUnicodeString> WizardProtocols(int product, bool withNone) {
    std::vector<YUnicodeString> names;
    const ConnectProtocolTable& table = GetConnectProtocolTable();
    for (int i = 0; i < table.GetSize(); ++i) {
        // With withNone false, a row of the right product named "None" is skipped; with it true,
        // the product alone decides. A product without rows gives an empty list, for which EntryOf
        // answers -1.
        if (table[i].productId == product && (withNone || !(table[i].protocolName == u"None"))) {
            names.push_back(table[i].protocolName);
        }
    }
    return names;
}

// --- The base of the pages --------------------------------------------------------------------

NewSessionWizardPage::NewSessionWizardPage(UINT templateId, NewSessionWizard& wizard)
    : PropertyPage(templateId), wizard_(wizard) {}

// The cast is made anew on every call, so the pages follow whatever the wizard holds at that
// moment. Callers must test the result before using it.
SessionConfig* NewSessionWizardPage::Session() const {
    return dynamic_cast<SessionConfig*>(wizard_.Config());
}

// --- Protocol pages ---------------------------------------------------------------------------

const MessageMap* NewSessionWizardProtocolPage::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapControl<&NewSessionWizardProtocolPage::OnProtocolChosen>(CBN_SELCHANGE,
                                                                    IDC_WIZARD_PROTOCOL),
        MapCommand<&NewSessionWizardProtocolPage::OnDontUseClicked>(IDC_WIZARD_DONT_USE),
    };
    // The entries and the map are static because the address of the map is returned and must stay
    // valid after the call.
    static const MessageMap map = MessageMap::Of<PropertyPage>(entries);
    return &map;
}

NewSessionWizardProtocolPage::NewSessionWizardProtocolPage(UINT templateId,
                                                           NewSessionWizard& wizard, int product,
                                                           bool withNone)
    : NewSessionWizardPage(templateId, wizard), product_(product), withNone_(withNone) {}

bool NewSessionWizardProtocolPage::OnInitDialog() {
    PropertyPage::OnInitDialog();
    ShowWizardPicture(hwnd_);
    // Read here and not in the constructor: SessionProtocol is pure virtual in this class, and the
    // derived override cannot be reached while the base is still being built.
    protocol_ = SessionProtocol();
    const std::vector<YUnicodeString> protocols = WizardProtocols(product_, withNone_);
    FillList(hwnd_, IDC_WIZARD_PROTOCOL, protocols);
    // When the stored protocol has no row, the first row is shown but protocol_ keeps the old
    // value until the selection is read.
    SetListSelection(hwnd_, IDC_WIZARD_PROTOCOL, EntryOf(protocols, protocol_));
    SetItemChecked(hwnd_, IDC_WIZARD_DONT_USE, false);
    return true;
}

void NewSessionWizardProtocolPage::ReadControls() {
    const int selected = GetListSelection(hwnd_, IDC_WIZARD_PROTOCOL);
    // With nothing selected, protocol_ keeps its earlier value, and that value is what goes back
    // to the session below.
    if (selected >= 0) {
        protocol_ = GetListText(hwnd_, IDC_WIZARD_PROTOCOL, selected);
    }
    dontUseWizard_ = IsItemChecked(hwnd_, IDC_WIZARD_DONT_USE) ? 1 : 0;
    SetSessionProtocol(protocol_);
}

void NewSessionWizardProtocolPage::ShowButtons() {
    // Exactly one of the two buttons is in the second set: with the box checked it is kFinish (4),
    // otherwise kNext (2), out of the pair 6 in the first.
    wizard_.SetButtons(kNext | kFinish, dontUseWizard_ != 0 ? kFinish : kNext);
}

// The buttons belong to the wizard and other pages set them differently, so they must be set again
// whenever this page comes to the front.
bool NewSessionWizardProtocolPage::OnSetActive() {
    ShowButtons();
    return true;
}

// Stores the choice at once, without waiting for Next or Finish. Windows sends CBN_SELCHANGE for
// the user's choices and not for a selection set by the program, so filling the list does not come
// through here.
void NewSessionWizardProtocolPage::OnProtocolChosen() {
    const int selected = GetListSelection(hwnd_, IDC_WIZARD_PROTOCOL);
    if (selected >= 0) {
        protocol_ = GetListText(hwnd_, IDC_WIZARD_PROTOCOL, selected);
        SetSessionProtocol(protocol_);
    }
}

// The controls are read first because ShowButtons decides from dontUseWizard_, which ReadControls
// has just brought up to date.
void NewSessionWizardProtocolPage::OnDontUseClicked() {
    ReadControls();
    ShowButtons();
}

bool NewSessionWizardProtocolPage::OnWizardFinish() {
    ReadControls();
    return true;
}

NewSessionWizardProtocolSingle::NewSessionWizardProtocolSingle(NewSessionWizard& wizard)
    : NewSessionWizardProtocolPage(NewSessionWizard::kSingleProtocolPage, wizard,
                                   wizard.ProductId(), false) {}

// Without a session the empty name normally matches no row, so the list opens on its first entry.
YUnicodeString NewSessionWizardProtocolSingle::SessionProtocol() const {
    return Session() != nullptr ? Session()->GetRelevantProtocol() : YUnicodeString();
}

void NewSessionWizardProtocolSingle::SetSessionProtocol(const YUnicodeString& protocol) {
    if (Session() != nullptr) {
        Session()->SetRelevantProtocol(protocol);
    }
}

// ReadControls must come first, since the page lookup uses protocol_. The ID recorded next is what
// a later page's Back step gets from GetPreviousID.
LONG_PTR NewSessionWizardProtocolSingle::OnWizardNext() {
    ReadControls();
    wizard_.SetPreviousID(NewSessionWizard::kSingleProtocolPage);
    // A protocol without pages of its own goes on to the name.
    const int first = wizard_.GetNextProtocolResourceID(WizardProtocolName(protocol_));
    return first != 0 ? first : wizard_.GetNextID();
}

// "None" is offered here because a session may do without a terminal side; OnWizardNext then takes
// that choice out of the transfer page.
NewSessionWizardTerminalPage::NewSessionWizardTerminalPage(NewSessionWizard& wizard)
    : NewSessionWizardProtocolPage(NewSessionWizard::kTerminalProtocolPage, wizard,
                                   kProductQuelltern, true) {}

YUnicodeString NewSessionWizardTerminalPage::SessionProtocol() const {
    return Session() != nullptr ? Session()->GetTerminalProtocol() : YUnicodeString();
}

void NewSessionWizardTerminalPage::SetSessionProtocol(const YUnicodeString& protocol) {
    if (Session() != nullptr) {
        Session()->SetTerminalProtocol(protocol);
    }
}

LONG_PTR NewSessionWizardTerminalPage::OnWizardNext() {
    ReadControls();
    wizard_.SetPreviousID(NewSessionWizard::kTerminalProtocolPage);
    // Cleared first because the user may have chosen "None", gone back and picked a real protocol;
    // a flag left set would keep "None" out of the transfer list.
    wizard_.IsOndrelProtocolNone(false);
    const YUnicodeString name = WizardProtocolName(protocol_);
    if (name.CompareNoCase(u"None") == 0) {
        // No terminal protocol means no settings pages to look up, so the wizard goes directly to
        // the transfer page, which reads this flag when it becomes active.
        wizard_.IsOndrelProtocolNone(true);
        return NewSessionWizard::kTransferProtocolPage;
    }
    const int first = wizard_.GetNextProtocolResourceID(name);
    return first != 0 ? first : NewSessionWizard::kTransferProtocolPage;
}

// --- The file-transfer protocol page ----------------------------------------------------------

NewSessionWizardTransferPage::NewSessionWizardTransferPage(NewSessionWizard& wizard)
    : NewSessionWizardPage(NewSessionWizard::kTransferProtocolPage, wizard) {
    // Read once, when the page object is made. From then on protocol_ carries the choice from one
    // visit to the next, and ReadControls keeps it current.
    if (Session() != nullptr) {
        protocol_ = Session()->GetTransferProtocol();
    }
}

// The list is filled on each activation and not once at creation, because the terminal choice that
// decides about the "None" row can change between two visits.
bool NewSessionWizardTransferPage::OnSetActive() {
    ShowWizardPicture(hwnd_);
    // A session needs one protocol at least: without a terminal side, "None" is no choice.
    const std::vector<YUnicodeString> protocols =
        WizardProtocols(kProductFerrowin, !wizard_.IsOndrelProtocolNone());
    FillList(hwnd_, IDC_WIZARD_PROTOCOL, protocols);
    // If protocol_ is "None" and that row has just been left out, EntryOf finds no match and the
    // first real protocol is selected.
    SetListSelection(hwnd_, IDC_WIZARD_PROTOCOL, EntryOf(protocols, protocol_));
    wizard_.SetButtons(kBack | kNext, kBack | kNext);
    return true;
}

void NewSessionWizardTransferPage::ReadControls() {
    const int selected = GetListSelection(hwnd_, IDC_WIZARD_PROTOCOL);
    if (selected >= 0) {
        protocol_ = GetListText(hwnd_, IDC_WIZARD_PROTOCOL, selected);
    }
    if (Session() != nullptr) {
        Session()->SetTransferProtocol(protocol_);
    }
}

// Keeps the choice when the page is left by Back as well, since OnWizardBack reads no controls
// itself.
bool NewSessionWizardTransferPage::OnKillActive() {
    ReadControls();
    return true;
}

LONG_PTR NewSessionWizardTransferPage::OnWizardNext() {
    ReadControls();
    wizard_.SetPreviousID(NewSessionWizard::kTransferProtocolPage);
    // Normalised so that a terminal protocol of "ssh1.new" counts as SSH2 in the test below.
    // Without a session the name is empty and matches nothing.
    const YUnicodeString terminal =
        WizardProtocolName(Session() != nullptr ? Session()->GetTerminalProtocol() : u"");
    // Zero leads to the finish page. SFTP beside an SSH2 terminal gives 0, SFTP with the terminal
    // set to "None" asks the wizard for the SFTP pages, and a transfer choice of "None" gives 0 at
    // once.
    int first = 0;
    if (protocol_.CompareNoCase(u"None") == 0) {
        first = 0;
    } else if (protocol_.CompareNoCase(u"SFTP") == 0) {
        // The SSH2 pages asked for the connection already.
        first =
            terminal.CompareNoCase(u"SSH2") == 0 ? 0 : wizard_.GetNextProtocolResourceID(u"SFTP");
    } else {
        first = wizard_.GetNextProtocolResourceID(protocol_);
    }
    return first != 0 ? first : wizard_.GetFinishPage();
}

LONG_PTR NewSessionWizardTransferPage::OnWizardBack() {
    return wizard_.GetPreviousID();
}

// --- The name and description -----------------------------------------------------------------

const MessageMap* NewSessionWizardFinishPage::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapControl<&NewSessionWizardFinishPage::OnNameChanged>(EN_CHANGE, IDC_WIZARD_NAME),
    };
    static const MessageMap map = MessageMap::Of<PropertyPage>(entries);
    return &map;
}

NewSessionWizardFinishPage::NewSessionWizardFinishPage(NewSessionWizard& wizard)
    : NewSessionWizardPage(NewSessionWizard::kFinishPage, wizard) {}

// The terminal host has precedence, and the transfer host is tried when the first is missing or
// empty. With no host at all the session's present name is returned as it is, without the search
// for a free one.
YUnicodeString NewSessionWizardFinishPage::DefaultName() const {
    SessionConfig* session = Session();
    if (session == nullptr) {
        return YUnicodeString();
    }
    YUnicodeString host;
    if (session->HasValidTerminalConfig() && session->GetTermConnectConfig() != nullptr) {
        host = session->GetTermConnectConfig()->GetHostname();
    }
    if (host.IsEmpty() && session->HasValidTransferConfig() &&
        session->GetTransferConnectConfig() != nullptr) {
        host = session->GetTransferConnectConfig()->GetHostname();
    }
    if (host.IsEmpty()) {
        return session->GetSessionName();
    }
    const YUnicodeString folder = session->GetSessionPath();
    YUnicodeString name = host;
    // For a host "alpha" already in the folder the next tries are "alpha (1)", then "alpha (2)".
    // Each try is built from host and not from the last name, so the suffixes do not pile up.
    for (int n = 1; SessionDatabase::Exists(folder, name); ++n) {
        name.Format(u"%1 (%2!d!)", host, n);
    }
    return name;
}

bool NewSessionWizardFinishPage::OnInitDialog() {
    PropertyPage::OnInitDialog();
    ShowWizardPicture(hwnd_);
    // EM_LIMITTEXT restricts what the user types but not text set by the program, which is why
    // ReadControls cuts the description again.
    SendMessageW(GetDlgItem(IDC_WIZARD_DESCRIPTION), EM_LIMITTEXT, kDescriptionLimit, 0);
    // OnSetActive leaves this field alone, so a name the user has typed survives going back and
    // returning.
    SetDialogItemText(hwnd_, IDC_WIZARD_NAME, DefaultName());
    if (SessionConfig* session = Session()) {
        SetDialogItemText(hwnd_, IDC_WIZARD_DESCRIPTION,
                          session->Option(opt::Description).GetText(true));
    }
    return true;
}

bool NewSessionWizardFinishPage::OnSetActive() {
    validateName_ = true;
    // Called directly so that the Finish button fits the text already in the field, without
    // waiting for the user to edit it.
    OnNameChanged();
    return true;
}

// Tests the length alone: an empty field takes kFinish out of the second set. Illegal characters
// and names in use are left to CheckName.
void NewSessionWizardFinishPage::OnNameChanged() {
    const bool named = GetWindowTextLengthW(GetDlgItem(IDC_WIZARD_NAME)) > 0;
    wizard_.SetButtons(kBack | kFinish, kBack | (named ? kFinish : 0));
}

LONG_PTR NewSessionWizardFinishPage::OnWizardBack() {
    // With this off, ReadControls skips CheckName, so a half-typed name brings up no message;
    // OnSetActive turns it on again.
    validateName_ = false;
    return wizard_.GetPreviousID();
}

bool NewSessionWizardFinishPage::OnWizardFinish() {
    return ReadControls();
}

bool NewSessionWizardFinishPage::CheckName(const YUnicodeString& typed) {
    const SessionNameCheck check = CheckSessionName(typed);
    YUnicodeString refusal =
        NameRefusalText(check, {u"The session name must be specified",
                                u"The session name contains an illegal character:", u"session"});
    UINT icon = 0;
    // The folder is searched only for a name that passed the first check, and with check.name, not
    // the raw text. A clash replaces the empty refusal with its own message and adds the warning
    // icon, which the other refusals do not have.
    if (check.Passed() && Session() != nullptr &&
        SessionDatabase::Exists(Session()->GetSessionPath(), check.name)) {
        YReportMessageParams report(LDK_E_NAME_IN_USE, GetLinkdeskModule());
        report.AddInsert(check.name);
        refusal = report.GetText();
        icon = MB_ICONWARNING;
    }
    if (refusal.IsEmpty()) {
        return true;
    }
    ShowMessage(hwnd_, refusal, MB_OK | icon);
    // Puts the user back in the field to correct; the false result then travels through
    // ReadControls and OnWizardFinish.
    SetFocus(GetDlgItem(IDC_WIZARD_NAME));
    return false;
}

bool NewSessionWizardFinishPage::ReadControls() {
    const YUnicodeString name = GetDialogItemText(hwnd_, IDC_WIZARD_NAME);
    YUnicodeString description = GetDialogItemText(hwnd_, IDC_WIZARD_DESCRIPTION);
    if (description.GetLength() > kDescriptionLimit) {
        description = description.Left(kDescriptionLimit);
    }
    // Checked before anything is written, so a refused name leaves both the session's name and its
    // description as they were.
    if (validateName_ && !CheckName(name)) {
        return false;
    }
    if (SessionConfig* session = Session()) {
        session->SetSessionName(TrimName(name));
        session->Option(opt::Description).SetText(description);
    }
    return true;
}
