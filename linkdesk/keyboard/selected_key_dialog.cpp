// The "Map Selected Key" dialog: the function kinds and lists filled, the key's assignment
// shown and changed, the default map's assignment, browsing for a file, and OK.
#include "linkdesk/keyboard/selected_key_dialog.h"

#include "foundation/report.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/keyboard/key_function_controls.h"
#include "linkdesk/keyboard/keyboard_button.h"
#include "linkdesk/keyboard/keyboard_registration.h"
#include "linkdesk/keymap/keymap.h"
#include "linkdesk/linkdesk_resources.h"
#include "linkdesk/messages.h"
#include "platform/controls/combo_box.h"
#include "platform/framework/message_box.h"
#include "platform/framework/message_map.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

using namespace platform;

namespace {

// Edits one entry of a key map, addressed by the index KeyIndex() builds from the modifier bits
// and the virtual-key code. DoModal may ask for consent before the window opens, OnInitDialog
// fills the lists and shows the entry through setField, and OnOK reads the controls back. The key
// map itself is written only in OnOK, so choosing another kind or the default changes nothing but
// the controls. Config, key map and button are held as plain pointers and must outlive the dialog.
constexpr KeyFunctionControls kSelectedKeyControls{
    IDC_KEY_FUNCTION, IDC_KEY_VALUE_TITLE,     IDC_KEY_SEND_TEXT, IDC_KEY_PATH,
    IDC_KEY_BROWSE,   IDC_KEY_ARGUMENTS_TITLE, IDC_KEY_ARGUMENTS,
};

}  // namespace

// The button is asked for its key at once and so must not be null, while a null config is allowed.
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

// Without a config, scripting counts as allowed.
bool SelectedKeyDialog::ScriptingDisabled() const {
    return config_ != nullptr && config_->DisableAllScripting();
}

// The key map and the buttons number their modifiers differently: 0x600 (Ctrl and Shift) becomes
// 3. The extended bit has no counterpart and is dropped, so the result stays within 0 to 7.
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

// Every part ends in a hyphen so that a key name can follow directly: 0x700 gives
// "Ctrl-Shift-Extended-", and no bits give an empty string.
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
        // Any answer but OK, closing the box included, gives up before the dialog is created.
        if (MessageBoxW(owner, warning.GetText(), u"Map Selected Key",
                        MB_OKCANCEL | MB_ICONWARNING) != IDOK) {
            return IDABORT;
        }
    }
    return Dialog::DoModal();
}

bool SelectedKeyDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    FillKeyFunctionKinds(GetDlgItem(IDC_KEY_FUNCTION), !ScriptingDisabled(), true);
    FillKeyFunctionLists(*this);
    setField(keymap_->GetKeyCode(KeyIndex()), keymap_->GetKeyValue(KeyIndex()));
    return true;
}

// Serves both the key's own assignment and the default one. The proposal is what the button sends
// under this combination: for the A key with Ctrl, 0x200 maps to 1 and the text is "\001".
void SelectedKeyDialog::setField(int code, const std::u16string& text) {
    const std::u16string proposal = button_->SendText(mapModifiers(modifierBits_));
    const KeyAssignmentForm form = OpenKeyAssignment(code, text, proposal, ScriptingDisabled());
    ShowKeyFunctionForm(*this, kSelectedKeyControls, form);
    ShowKind(form.kind);
}

// Runs after an assignment is shown and again whenever another kind is chosen, so the "Default"
// button comes back once the kind is no longer RunScript.
void SelectedKeyDialog::ShowKind(KeyFunctionKind kind) {
    ShowKeyFunctionKind(*this, kSelectedKeyControls, kind);
    ShowWindow(GetDlgItem(IDC_KEY_DEFAULT), kind == KeyFunctionKind::RunScript ? SW_HIDE : SW_SHOW);
    const std::u16string combination =
        mapModifiersToString(modifierBits_) + VirtualKeyDisplayName(virtualKey_);
    SetWindowTextW(GetDlgItem(IDC_KEY_COMBINATION), combination.c_str());
}

KeyFunctionKind SelectedKeyDialog::SelectedKind() const {
    return SelectedKeyFunctionKind(*this, kSelectedKeyControls);
}

void SelectedKeyDialog::OnSelchangeFunctionList() {
    ShowKind(SelectedKind());
}

void SelectedKeyDialog::OnDefault() {
    // Loaded on the first use and kept, so later clicks reuse the same map.
    if (!defaultMap_) {
        defaultMap_ = std::make_unique<Keymap>();
        defaultMap_->LoadDefault();
    }
    setField(defaultMap_->GetKeyCode(KeyIndex()), defaultMap_->GetKeyValue(KeyIndex()));
}

void SelectedKeyDialog::OnBrowse() {
    BrowseForFunctionFile(GetDlgItem(IDC_KEY_PATH), this,
                          SelectedKind() == KeyFunctionKind::LaunchApplication);
}

void SelectedKeyDialog::OnOK() {
    const int index = KeyIndex();
    const int code = keymap_->GetKeyCode(index);
    // A copy, so the comparisons below still see the old text after the map has been written.
    const std::u16string text = keymap_->GetKeyValue(index);
    const KeyAssignment assignment =
        ApplyKeyAssignment(ReadKeyFunctionForm(*this, kSelectedKeyControls), code, text);
    // Code and text are written separately, each only if it differs; pressing OK on an unchanged
    // assignment leaves the map alone.
    if (assignment.code != code) {
        keymap_->SetKeyCode(index, assignment.code);
    }
    if (assignment.text != text) {
        keymap_->SetKeyValue(index, assignment.text);
    }
    // Compared with the values read at the start, not with the map, which already holds the new
    // ones by now.
    modified_ = assignment.code != code || assignment.text != text;
    Dialog::OnOK();
}

const MessageMap* SelectedKeyDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapControl<&SelectedKeyDialog::OnSelchangeFunctionList>(CBN_SELCHANGE, IDC_KEY_FUNCTION),
        MapCommand<&SelectedKeyDialog::OnDefault>(IDC_KEY_DEFAULT),
        MapCommand<&SelectedKeyDialog::OnBrowse>(IDC_KEY_BROWSE),
    };
    // Static like the entries, so the returned pointer stays valid after the call.
    static const MessageMap map = MessageMap::Of<Dialog>(entries);
    return &map;
}
