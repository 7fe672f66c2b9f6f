// KeymapEditorDialog: "Keymap Editor" (template 102) shows a PC keyboard made of key
// buttons. The user picks a key (a click, or "Ma&p a Key..." and a key press), chooses
// the modifiers with the Alt, Ctrl and Shift check boxes, sees what the combination is
// mapped to, maps it ("&Map Selected Key...", or a second click on the selected key), and
// loads and saves ".key" files.
//
// The map edited starts from the built-in map of the emulation ("VT100", "VT220", "Linux",
// "SCOANSI", "Wyse50", "Wyse60", "Xterm"; any other name the default map) or, for
// "Custom", from the key-map file (the default map when it cannot be read). With
// "N&umlock" set the numeric pad shows its digits in place of its navigation keys.
//
// Edits are never lost without the user's word: a save that fails asks for another file
// name until the user gives up, and the editor stays modified; closing a modified editor
// asks whether to save the changes (Yes saves, with a file name asked for when there is
// none, and closes only once saved; No closes; Cancel stays).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "linkdesk/keymap/keymap.h"
#include "platform/framework/dialog.h"

class GlobalConfig;
class KeyboardButton;
class YReportMessageParams;

class KeymapEditorDialog : public platform::Dialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kTemplateId = 102;
    // The dialog's size in pixels.
    static constexpr int kWidth = 615;
    static constexpr int kHeight = 320;

    // `config` gives the scripting and Unicode-saving options (null: their defaults).
    KeymapEditorDialog(const std::u16string& emulation, const std::u16string& keymapFile,
                       GlobalConfig* config, platform::Wnd* parent = nullptr);
    ~KeymapEditorDialog() override;

    // The file given, or the one last loaded or saved.
    const std::u16string& GetKeymapFileName() const { return fileName_; }
    const Keymap& GetKeymap() const { return *keymap_; }
    bool IsModified() const { return modified_; }

    bool OnInitDialog() override;
    // Enter presses the focused button; the editor ends only through Close.
    void OnOK() override {}
    // Close (and Escape).
    void OnCancel() override;

    // The text shown for the selected key under the modifiers.
    std::u16string MappingText() const;

    // A slot of the picture: the button shown, and for a keypad slot the digit button and
    // the keyboard's navigation button it takes turns with.
    struct Buttons {
        KeyboardButton* shown = nullptr;
        KeyboardButton* digit = nullptr;
        KeyboardButton* navigation = nullptr;
    };

private:
    void BuildKeyboard();
    void LayOutControls();
    platform::LRESULT OnSize(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnPaint(platform::WPARAM wParam, platform::LPARAM lParam);
    void OnKeyButton(platform::UINT id);
    void OnModifierChanged();
    void OnNumlock();
    void OnMapSelectedKey();
    void OnMapAKey();
    void OnLoad();
    void OnSave();
    void OnSaveAs();

    // The button shown in a keyboard slot (a keypad digit in place of its navigation key).
    KeyboardButton* SlotButton(int slot) const;
    // The selected slot's button (null: none selected or not latched).
    KeyboardButton* SelectedButton() const;
    void Select(int slot);
    // Alt 0x800, Ctrl 0x200, Shift 0x400 from the check boxes, 0x100 for an extended key.
    int ModifierBits() const;
    void UpdateMappingText();
    // Saves to the file; on failure asks for another name (through SaveAs) until the user
    // gives up. True when the map was saved.
    bool SaveTo(const std::u16string& path);
    bool SaveAs();
    void ShowLoadReport(const YReportMessageParams& report) const;
    void WarnOfComments() const;

    GlobalConfig* config_;
    std::u16string fileName_;
    std::unique_ptr<Keymap> keymap_;
    bool modified_ = false;
    bool numlock_ = false;
    int displayState_ = 0;
    // The selection: the keyboard slot (-1: none).
    int selectedSlot_ = -1;

    std::vector<std::unique_ptr<KeyboardButton>> ownedButtons_;
    std::array<Buttons, 124> keyboard_{};
    std::array<Buttons, 17> modifierKeys_{};
    std::array<Buttons, 21> keypad_{};
};
