// The "Map Selected Key" dialog: the function kinds and lists filled, the key's assignment
// shown and changed, the default map's assignment, browsing for a file, and OK.
#include "linkdesk/keyboard/selected_key_dialog.h"

#include "foundation/report.h"
#include "foundation_ui/file_dialog.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/keyboard/keyboard_button.h"
#include "linkdesk/keyboard/keyboard_registration.h"
#include "linkdesk/keymap/keymap.h"
#include "linkdesk/linkdesk_resources.h"
#include "linkdesk/messages.h"
#include "platform/controls/combo_box.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/message_box.h"
#include "platform/framework/message_map.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

using namespace platform;

namespace {

// The controls that show a kind's value; all are hidden before a kind shows its own.
constexpr UINT kValueControls[] = {
    IDC_KEY_SEND_TEXT,
    IDC_KEY_MENU_FUNCTIONS,
    IDC_KEY_SCROLLBAR_FUNCTIONS,
    IDC_KEY_TELNET_FUNCTIONS,
    IDC_KEY_VT_FUNCTIONS,
    IDC_KEY_SSH_FUNCTIONS,
    IDC_KEY_PATH,
    IDC_KEY_BROWSE,
    IDC_KEY_ARGUMENTS_TITLE,
    IDC_KEY_ARGUMENTS,
};

int FindItemByData(HWND combo, LPARAM data) {
    const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        if (SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0) == data) {
            return index;
        }
    }
    return -1;
}

void AddItem(HWND combo, const std::u16string& text, LPARAM data) {
    const LRESULT index =
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
}

LPARAM SelectedData(HWND combo) {
    const LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return index < 0 ? -1 : SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
}

const KeyFunctionList* ListOfKind(KeyFunctionKind kind) {
    for (const KeyFunctionList& list : KeyFunctionLists()) {
        if (list.kind == kind) {
            return &list;
        }
    }
    return nullptr;
}

}  // namespace

SelectedKeyDialog::SelectedKeyDialog(GlobalConfig* config, Keymap* keymap, KeyboardButton* button,
                                     int modifierBits, Wnd* parent)
    : Dialog(kTemplateId, parent),
      config_(config),
      keymap_(keymap),
      button_(button),
      modifierBits_(modifierBits),
      virtualKey_(button->VirtualKey()) {
    RegisterKeyboardDialogs();
}

SelectedKeyDialog::~SelectedKeyDialog() = default;

bool SelectedKeyDialog::ScriptingDisabled() const {
    return config_ != nullptr && config_->DisableAllScripting();
}

int SelectedKeyDialog::mapModifiers(int bits) {
    int modifier = 0;
    if ((bits & IKeymap::kAlt) != 0) {
        modifier |= KeyboardButton::Alt;
    }
    if ((bits & IKeymap::kShift) != 0) {
        modifier |= KeyboardButton::Shift;
    }
    if ((bits & IKeymap::kCtrl) != 0) {
        modifier |= KeyboardButton::Ctrl;
    }
    return modifier;
}

std::u16string SelectedKeyDialog::mapModifiersToString(int bits) {
    std::u16string text;
    if ((bits & IKeymap::kAlt) != 0) {
        text += u"Alt-";
    }
    if ((bits & IKeymap::kCtrl) != 0) {
        text += u"Ctrl-";
    }
    if ((bits & IKeymap::kShift) != 0) {
        text += u"Shift-";
    }
    if ((bits & IKeymap::kExtended) != 0) {
        text += u"Extended-";
    }
    return text;
}

LONG_PTR SelectedKeyDialog::DoModal() {
    if (ScriptingDisabled() && keymap_->GetKeyCode(KeyIndex()) == IKeymap::kFunctionRun) {
        YReportMessageParams warning(LDK_W_SCRIPTING_DISABLED, GetLinkdeskModule());
        const HWND owner = parentWnd_ != nullptr ? parentWnd_->GetSafeHwnd() : nullptr;
        if (MessageBoxW(owner, warning.GetText(), u"Map Selected Key",
                        MB_OKCANCEL | MB_ICONWARNING) != IDOK) {
            return IDABORT;
        }
    }
    return Dialog::DoModal();
}

bool SelectedKeyDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    const HWND functions = GetDlgItem(IDC_KEY_FUNCTION);
    for (int kind = 0; kind < kKeyFunctionKindCount; ++kind) {
        const auto entry = static_cast<KeyFunctionKind>(kind);
        if (entry != KeyFunctionKind::RunScript || !ScriptingDisabled()) {
            AddItem(functions, KeyFunctionKindName(entry), kind);
        }
    }
    for (const KeyFunctionList& list : KeyFunctionLists()) {
        const HWND combo = GetDlgItem(static_cast<UINT>(list.controlId));
        for (const Keymap::code_tuple& row : Keymap::code_table()) {
            if (row.code >= list.firstCode && row.code <= list.lastCode) {
                AddItem(combo, KeyFunctionItemText(row.code), row.code);
            }
        }
    }
    setField(keymap_->GetKeyCode(KeyIndex()), keymap_->GetKeyValue(KeyIndex()));
    return true;
}

void SelectedKeyDialog::setField(int code, const std::u16string& text) {
    const std::u16string proposal = button_->SendText(mapModifiers(modifierBits_));
    const KeyAssignmentForm form = OpenKeyAssignment(code, text, proposal, ScriptingDisabled());
    SetWindowTextW(GetDlgItem(IDC_KEY_SEND_TEXT), form.sendText.c_str());
    SetWindowTextW(GetDlgItem(IDC_KEY_PATH), form.path.c_str());
    SetWindowTextW(GetDlgItem(IDC_KEY_ARGUMENTS), form.arguments.c_str());
    if (const KeyFunctionList* list = ListOfKind(form.kind)) {
        const HWND combo = GetDlgItem(static_cast<UINT>(list->controlId));
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(FindItemByData(combo, form.listCode)),
                     0);
    }
    const HWND functions = GetDlgItem(IDC_KEY_FUNCTION);
    SendMessageW(functions, CB_SETCURSEL,
                 static_cast<WPARAM>(FindItemByData(functions, static_cast<LPARAM>(form.kind))), 0);
    ShowKind(form.kind);
}

void SelectedKeyDialog::ShowKind(KeyFunctionKind kind) {
    for (UINT id : kValueControls) {
        ShowWindow(GetDlgItem(id), SW_HIDE);
    }
    ShowWindow(GetDlgItem(IDC_KEY_DEFAULT), SW_SHOW);
    auto show = [this](UINT id) { ShowWindow(GetDlgItem(id), SW_SHOW); };
    if (kind == KeyFunctionKind::SendString) {
        show(IDC_KEY_SEND_TEXT);
    } else if (const KeyFunctionList* list = ListOfKind(kind)) {
        show(static_cast<UINT>(list->controlId));
    } else if (kind == KeyFunctionKind::RunScript || kind == KeyFunctionKind::LaunchApplication) {
        show(IDC_KEY_PATH);
        show(IDC_KEY_BROWSE);
        if (kind == KeyFunctionKind::RunScript) {
            ShowWindow(GetDlgItem(IDC_KEY_DEFAULT), SW_HIDE);
        } else {
            show(IDC_KEY_ARGUMENTS_TITLE);
            show(IDC_KEY_ARGUMENTS);
        }
    }
    SetWindowTextW(GetDlgItem(IDC_KEY_VALUE_TITLE), KeyFunctionKindTitle(kind));
    const std::u16string combination =
        mapModifiersToString(modifierBits_) + LookupVirtualKeyName(virtualKey_);
    SetWindowTextW(GetDlgItem(IDC_KEY_COMBINATION), combination.c_str());
}

KeyFunctionKind SelectedKeyDialog::SelectedKind() const {
    const LPARAM kind = SelectedData(GetDlgItem(IDC_KEY_FUNCTION));
    return kind < 0 ? KeyFunctionKind::SendString : static_cast<KeyFunctionKind>(kind);
}

std::u16string SelectedKeyDialog::ItemText(UINT id) const {
    return WindowText(GetDlgItem(id));
}

KeyAssignmentForm SelectedKeyDialog::ReadForm() const {
    KeyAssignmentForm form;
    form.kind = SelectedKind();
    if (const KeyFunctionList* list = ListOfKind(form.kind)) {
        form.listCode =
            static_cast<int>(SelectedData(GetDlgItem(static_cast<UINT>(list->controlId))));
    }
    form.sendText = ItemText(IDC_KEY_SEND_TEXT);
    form.path = ItemText(IDC_KEY_PATH);
    form.arguments = ItemText(IDC_KEY_ARGUMENTS);
    return form;
}

void SelectedKeyDialog::OnSelchangeFunctionList() {
    ShowKind(SelectedKind());
}

void SelectedKeyDialog::OnDefault() {
    if (!defaultMap_) {
        defaultMap_ = std::make_unique<Keymap>();
        defaultMap_->LoadDefault();
    }
    setField(defaultMap_->GetKeyCode(KeyIndex()), defaultMap_->GetKeyValue(KeyIndex()));
}

void SelectedKeyDialog::OnBrowse() {
    const bool launch = SelectedKind() == KeyFunctionKind::LaunchApplication;
    const YUnicodeString title(launch ? u"Select Executable" : u"Select Script File");
    const YUnicodeString filter(launch ? u"All Files (*)|*||"
                                       : u"Script Files (*.vbs;*.vbe;*.js;*.pl)|*.vbs;*.vbe;*.js;"
                                         u"*.pl|All Files (*.*)|*.*||");
    const YUnicodeString defaultName(launch ? u"" : u"*.vbs; *.vbe; *.js; *.pl");
    BrowseForFile(GetDlgItem(IDC_KEY_PATH), this, true, defaultName, title, YUnicodeString(),
                  YUnicodeString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter);
}

void SelectedKeyDialog::OnOK() {
    const int index = KeyIndex();
    const int code = keymap_->GetKeyCode(index);
    const std::u16string text = keymap_->GetKeyValue(index);
    const KeyAssignment assignment = ApplyKeyAssignment(ReadForm(), code, text);
    if (assignment.code != code) {
        keymap_->SetKeyCode(index, assignment.code);
    }
    if (assignment.text != text) {
        keymap_->SetKeyValue(index, assignment.text);
    }
    modified_ = assignment.code != code || assignment.text != text;
    Dialog::OnOK();
}

const MessageMap* SelectedKeyDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapControl<&SelectedKeyDialog::OnSelchangeFunctionList>(CBN_SELCHANGE, IDC_KEY_FUNCTION),
        MapCommand<&SelectedKeyDialog::OnDefault>(IDC_KEY_DEFAULT),
        MapCommand<&SelectedKeyDialog::OnBrowse>(IDC_KEY_BROWSE),
    };
    static const MessageMap map = MessageMap::Of<Dialog>(entries);
    return &map;
}
