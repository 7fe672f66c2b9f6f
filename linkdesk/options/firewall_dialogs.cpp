// The firewall properties dialog, the credential prompts and their installation as the
// process's firewall credential prompt, and the save of an edited definition.
#include "linkdesk/options/firewall_dialogs.h"

#include "foundation_ui/framework_strings.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/store_names.h"
#include "net/firewall_credentials.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/message_box.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

// The type list's entry for a stored type the table does not offer: it keeps that type.
constexpr LPARAM kStoredTypeEntry = -1;

// The characters a firewall name may not hold, in the order they are looked for.
constexpr char16_t kIllegalNameCharacters[] = u"\\/:*?\"<>|";

// The usual port of a type, or 0 for a type that has none.
int UsualPort(int type) {
    // Type 4 gives 1080, type 6 gives 8080 and type 9 gives 21. Type 1, no selection (0) and the
    // kept stored type (-1) reach the final 0, which ApplyType takes as a sign to leave the port
    // alone.
    if (type >= 2 && type <= 4) {
        return 1080;
    }
    if (type == 5 || type == 6) {
        return 8080;
    }
    if (type >= 7 && type <= 11) {
        return 21;
    }
    return 0;
}

YUnicodeString Formatted(const char16_t* before, const YUnicodeString& inserted,
                         const char16_t* after) {
    return YUnicodeString(before) + inserted + YUnicodeString(after);
}

}  // namespace

const MessageMap* FirewallPropertiesDialog::ThisMessageMap() {
    // The entries and the map are static because the caller receives a pointer that must outlast
    // this call.
    static const MessageMapEntry entries[] = {
        MapControl<&FirewallPropertiesDialog::OnTypeChanged>(CBN_SELCHANGE, kTypeId),
    };
    static const MessageMap map = MessageMap::Of<Dialog>(entries);
    return &map;
}

// The fields are copies of the definition's values. Controls are exchanged with these copies, and
// the definition is written in OnOK alone, so cancelling leaves it as it was.
FirewallPropertiesDialog::FirewallPropertiesDialog(FirewallConfig* definition, bool isNew)
    : YPluginDialog(kTemplateId, nullptr),
      definition_(definition),
      isNew_(isNew),
      originalName_(definition->GetFirewallName()),
      name_(definition->GetFirewallName()),
      host_(definition->Get(opt::FirewallAddress)),
      port_(static_cast<int>(definition->Get(opt::FirewallPort))),
      user_(definition->Get(opt::FirewallUser)),
      password_(definition->Get(opt::FirewallPassword)),
      prompt_(definition->Get(opt::ProxyPrompt)),
      command_(definition->Get(opt::ProxyCommand)) {
    password_.MakeSecure();
}

bool FirewallPropertiesDialog::OnInitDialog() {
    YPluginDialog::OnInitDialog();
    SendMessageW(GetDlgItem(kPasswordId), EM_SETPASSWORDCHAR, u'*', 0);

    const HWND list = GetDlgItem(kTypeId);
    const YUnicodeString stored = definition_->GetFirewallType();
    const FirewallTypeRow* storedRow = FindFirewallType(stored);
    LRESULT selected = -1;
    for (const FirewallTypeRow& row : FirewallTypeTable()) {
        if (row.type == 0) {
            continue;  // "None" is chosen by naming no firewall, not here
        }
        const LRESULT index =
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.displayName));
        // The type travels as item data because positions differ from type numbers: with row 0
        // left out, type 1 sits at position 0.
        SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(index), row.type);
        // Compares addresses, so FindFirewallType has to return a row of this same table rather
        // than a copy.
        if (storedRow == &row) {
            selected = index;
        }
    }
    if (selected < 0 && !isNew_) {
        // A stored type the list does not offer is shown and kept as it is.
        selected = SendMessageW(list, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(static_cast<const char16_t*>(stored)));
        SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(selected), kStoredTypeEntry);
    }
    // A new definition without a matching type starts on the first entry; passing -1 would leave
    // the list without a selection.
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected < 0 ? 0 : selected), 0);
    // Runs while initialised_ is still false, so the stored port is not replaced by the type's
    // usual one. The controls are not read, as the fields hold the values to show.
    ApplyType(false);
    initialised_ = true;
    return true;
}

void FirewallPropertiesDialog::DoDataExchange(DataExchange* exchange) {
    DDX_Text(exchange, kNameId, name_);
    DDX_Text(exchange, kHostId, host_);
    DDX_Text(exchange, kPortId, port_);
    // Follows the port's own exchange directly, so that the number just read is checked and a
    // refusal concerns that control.
    DDV_MinMaxInt(exchange, port_, 1, 65535);
    DDX_Text(exchange, kPromptId, prompt_);
    DDX_Text(exchange, kCommandId, command_);
    DDX_Text(exchange, kUserId, user_);
    DDX_Text(exchange, kPasswordId, password_);
}

int FirewallPropertiesDialog::SelectedType() const {
    const HWND list = GetDlgItem(kTypeId);
    const LRESULT index = SendMessageW(list, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL answers -1 for no selection, which becomes 0 here. A result of -1 is therefore
    // the item data of the kept stored type, and positive results are table types.
    return index < 0 ? 0
                     : static_cast<int>(
                           SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

void FirewallPropertiesDialog::OnTypeChanged() {
    ApplyType(true);
}

void FirewallPropertiesDialog::ApplyType(bool readControls) {
    // The controls are read first because the UpdateData(false) at the end writes the fields back
    // and would otherwise discard what the user has typed.
    if (readControls) {
        UpdateData(true);  // the fields, with the port's check; nothing reaches the definition
    }
    const int type = SelectedType();
    const bool generic = type == 1;
    // The type is also the row's index in the table. For 0 and -1 the row stays null, so the
    // labels and the user and password boxes are disabled.
    const FirewallTypeRow* row =
        type > 0 && static_cast<std::size_t>(type) < FirewallTypeTable().size()
            ? &FirewallTypeTable()[static_cast<std::size_t>(type)]
            : nullptr;
    // The generic type reuses the two labels for its prompt and command, so they must be enabled
    // whatever its row says about credentials.
    const bool credentials = generic || (row != nullptr && row->needsCredentials);
    ShowWindow(GetDlgItem(kPromptId), generic ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(kCommandId), generic ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(kUserId), generic ? SW_HIDE : SW_SHOW);
    ShowWindow(GetDlgItem(kPasswordId), generic ? SW_HIDE : SW_SHOW);
    SetWindowTextW(GetDlgItem(kUserLabelId), generic ? u"&Proxy prompt:" : u"&Username:");
    SetWindowTextW(GetDlgItem(kPasswordLabelId), generic ? u"P&roxy command:" : u"&Password:");
    for (UINT id : {kUserLabelId, kPasswordLabelId, kUserId, kPasswordId}) {
        EnableWindow(GetDlgItem(id), credentials ? TRUE : FALSE);
    }
    // Going from type 2 to type 5 sets 8080 even over a port typed by hand; going to type 1 keeps
    // the current port. This has to precede the final UpdateData, which shows the number.
    if (initialised_ && UsualPort(type) != 0) {
        port_ = UsualPort(type);
    }
    UpdateData(false);
}

void FirewallPropertiesDialog::RefuseName(const YUnicodeString& message) {
    AfxMessageBox(ToU16String(message), MB_OK | MB_ICONEXCLAMATION);
    // The focus is set after the message box has closed, since closing it hands the focus back to
    // the dialog. Callers return right afterwards, which keeps the dialog open.
    GotoDlgCtrl(GetDlgItem(kNameId));
}

void FirewallPropertiesDialog::OnOK() {
    // The checks come before the first write to the definition, so a refusal leaves it unchanged.
    if (!UpdateData(true)) {
        return;
    }
    // Trimming works on a copy; name_ takes the trimmed text only once the name is accepted.
    YUnicodeString name = name_;
    name.TrimLeft();
    name.TrimRight();
    if (name.IsEmpty()) {
        RefuseName(YUnicodeString(u"The firewall name must be specified"));
        return;
    }
    // The order of the array decides which character is reported: "a?b:c" names the colon, which
    // stands before the question mark there.
    for (const char16_t* illegal = kIllegalNameCharacters; *illegal != 0; ++illegal) {
        if (name.Find(*illegal) >= 0) {
            RefuseName(Formatted(u"The firewall name contains an illegal character: ' ",
                                 YUnicodeString(illegal, 1), u" '"));
            return;
        }
    }
    if (!CheckStoreName(name, nullptr)) {
        YReportMessageParams unsound(LDK_E_INVALID_STORE_NAME, GetLinkdeskModule());
        unsound.AddInsert(name);
        RefuseName(YUnicodeString(unsound.GetText()));
        return;
    }
    // A definition keeps its own name (in any case); another definition's name is taken.
    const bool renamed = isNew_ || name.CompareNoCase(originalName_) != 0;
    // The store is asked only about a changed name, because an existing definition would otherwise
    // collide with itself. "Proxy" changed to "proxy" skips the lookup.
    if (renamed && SessionDatabase::FirewallExists(name)) {
        RefuseName(Formatted(u"The firewall name '", name, u"' already exists"));
        return;
    }

    name_ = name;
    definition_->SetFirewallName(name_);
    definition_->Set(opt::FirewallAddress, host_);
    definition_->Set(opt::FirewallPort, static_cast<unsigned int>(port_));
    definition_->Set(opt::ProxyPrompt, prompt_);
    definition_->Set(opt::ProxyCommand, command_);
    definition_->Set(opt::FirewallUser, user_);
    // An unchanged password is not set again, so the definition's entry stays as it was.
    if (definition_->Get(opt::FirewallPassword) != password_) {
        definition_->Set(opt::FirewallPassword, password_);
    }
    const int type = SelectedType();
    // The kept stored type (-1) and no selection (0) write nothing, which preserves a type text
    // the table does not know.
    if (type > 0 && static_cast<std::size_t>(type) < FirewallTypeTable().size()) {
        definition_->Set(
            opt::FirewallType,
            YUnicodeString(FirewallTypeTable()[static_cast<std::size_t>(type)].storedName));
    }
    EndDialog(IDOK);
}

// Only constants of the two derived classes are used, so this class can be created directly for
// either credential, as AskFirewallCredential does.
FirewallCredentialDialog::FirewallCredentialDialog(FirewallCredential which, bool saveAllowed)
    : YPluginDialog(which == FirewallCredential::Username ? FirewallUsernameDialog::kTemplateId
                                                          : FirewallPasswordDialog::kTemplateId,
                    nullptr),
      editId_(which == FirewallCredential::Username ? FirewallUsernameDialog::kUsernameId
                                                    : FirewallPasswordDialog::kPasswordId),
      saveId_(which == FirewallCredential::Username ? FirewallUsernameDialog::kSaveId
                                                    : FirewallPasswordDialog::kSaveId),
      saveAllowed_(saveAllowed) {
    entered.MakeSecure();
}

bool FirewallCredentialDialog::OnInitDialog() {
    YPluginDialog::OnInitDialog();
    if (!saveAllowed_) {
        // The member and the box are both cleared: a disabled box still takes part in the exchange
        // and has to read as unchecked.
        save = 0;
        SendMessageW(GetDlgItem(saveId_), BM_SETCHECK, BST_UNCHECKED, 0);
        EnableWindow(GetDlgItem(saveId_), FALSE);
    }
    return true;
}

void FirewallCredentialDialog::DoDataExchange(DataExchange* exchange) {
    DDX_Text(exchange, editId_, entered);
    DDX_Check(exchange, saveId_, save);
}

bool SaveEditedFirewall(FirewallConfig& definition, const YUnicodeString& originalName,
                        IReportMessageParams* report, bool* originalKept) {
    SessionDatabase database;
    // Saving comes before deleting, so a failure at either step leaves at least one stored
    // definition. On this early return `originalKept` is not written, so callers must not read it
    // after false.
    if (!database.SaveFirewall(&definition, true, report)) {
        return false;
    }
    const bool renamed =
        !originalName.IsEmpty() && definition.GetFirewallName().CompareNoCase(originalName) != 0;
    // An empty original name or a mere change of case makes `renamed` false, and nothing is
    // deleted. Renaming A to B with a failed deletion still returns true, with `originalKept` set
    // to true.
    const bool deleted = renamed && database.DeleteFirewall(originalName);
    if (originalKept != nullptr) {
        *originalKept = renamed && !deleted;
    }
    return true;
}

namespace {

// The dialogs as the process's firewall credential prompt, from the library's loading.
class FirewallCredentialDialogs final : public IFirewallCredentialPrompt {
public:
    bool AskFirewallCredential(FirewallCredential which, bool saveAllowed, YUnicodeString& text,
                               bool& save) override {
        FirewallCredentialDialog dialog(which, saveAllowed);
        // On any other answer the caller's text and flag stay untouched.
        if (dialog.DoModal() != IDOK) {
            return false;
        }
        text = dialog.entered;
        save = saveAllowed && dialog.save != 0;
        return true;
    }
};

IFirewallCredentialPrompt* InstallFirewallCredentialDialogs() {
    // A local static is built on the first call and lasts until the program's teardown, so the
    // registered pointer does not dangle in between.
    static FirewallCredentialDialogs prompt;
    SetFirewallCredentialPrompt(&prompt);
    return &prompt;
}

// The initialiser is what matters: it registers the prompt during static initialisation, and the
// variable itself is not read. The order between source files is not fixed then, so the
// registration must not depend on another file's dynamically initialised objects.
[[maybe_unused]] IFirewallCredentialPrompt* const firewallCredentialDialogs =
    InstallFirewallCredentialDialogs();

}  // namespace
