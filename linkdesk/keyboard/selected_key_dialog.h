// SelectedKeyDialog: "Map Selected Key" (template 11446) edits what one key does under
// one modifier combination in a key map: send a string, carry out a menu, scroll-bar,
// Telnet, VT or SSH function, run a script, launch a program, or nothing at all.
//
// It opens on the key's assignment (a key without one proposes the character it types);
// "&Default" shows the default map's assignment of the key; OK writes the shown
// assignment into the map. When scripting is administratively disabled, "Run Script" is
// never offered, and a key that runs a script first shows warning 0xA1090009 (OK opens
// the dialog, Cancel returns IDABORT without it).
#pragma once

#include <memory>
#include <string>

#include "linkdesk/keyboard/key_assignment.h"
#include "platform/framework/dialog.h"

class GlobalConfig;
class Keymap;
class KeyboardButton;

class SelectedKeyDialog : public platform::Dialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kTemplateId = 11446;

    // `modifierBits`: Ctrl 0x200, Shift 0x400, Alt 0x800 and the extended bit 0x100.
    SelectedKeyDialog(GlobalConfig* config, Keymap* keymap, KeyboardButton* button,
                      int modifierBits, platform::Wnd* parent = nullptr);
    ~SelectedKeyDialog() override;

    platform::LONG_PTR DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;

    // After OK: whether the key's code or text changed.
    bool keymapWasModified() const { return modified_; }

    // The key button's combination of the modifier bits (Ctrl 1, Shift 2, Alt 4).
    static int mapModifiers(int bits);
    // "Alt-", "Ctrl-", "Shift-" and "Extended-", in that order, for the bits set.
    static std::u16string mapModifiersToString(int bits);

private:
    void OnSelchangeFunctionList();
    void OnDefault();
    void OnBrowse();

    int KeyIndex() const { return modifierBits_ | virtualKey_; }
    bool ScriptingDisabled() const;
    // Shows an assignment in the controls.
    void setField(int code, const std::u16string& text);
    void ShowKind(KeyFunctionKind kind);
    KeyFunctionKind SelectedKind() const;

    GlobalConfig* config_;
    Keymap* keymap_;
    KeyboardButton* button_;
    int modifierBits_;
    int virtualKey_;
    std::unique_ptr<Keymap> defaultMap_;
    bool modified_ = false;
};
