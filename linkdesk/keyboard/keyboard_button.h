// KeyboardButton: one key of the on-screen keyboard of the key-map editor, an owner-drawn
// button that shows the character its key makes under the editor's current modifier
// combination. NumpadButton: a key of the numeric pad, which always shows its own label.
//
// Each button computes eight key caps, one per combination of Ctrl (1), Shift (2) and Alt
// (4), from its scan code on the keyboard layout: the character the key makes (Alt alone
// and Shift+Alt make none), else the button's label; the keypad's "/", Pause and Print
// Screen are known by scan code. The text a key sends under a combination, offered for a
// key without an assignment, follows from its cap.
//
// The editor's modifier combination and the one pressed button are shared by the buttons
// of a thread (one editor per window thread).
#pragma once

#include <array>
#include <string>

#include "platform/framework/dialog_controls.h"
#include "platform/framework/message_map.h"
#include "platform/framework/wnd.h"

// The cap texts of a key, indexed by KeyboardButton::Modifier.
using KeyCaps = std::array<std::u16string, 8>;
KeyCaps ComputeKeyCaps(int scanCode, bool extended, const std::u16string& label);

// The arrow glyphs of the "Symbol" font that labels use (Tab, Enter, Backspace, the
// arrows), and the character a screen font shows for each.
bool IsSymbolArrow(char16_t character);
char16_t SymbolGlyphToUnicode(char16_t character);

class KeyboardButton : public platform::Wnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    enum Modifier { Ctrl = 1, Shift = 2, Alt = 4 };
    // The font a cap is drawn in.
    enum FontKind { DialogFont = 0, SmallModern = 1, Modern = 2, Symbol = 3 };

    KeyboardButton(int scanCode, bool extended, std::u16string label, int fontKind,
                   bool numericPad = false);
    ~KeyboardButton() override;

    // The cap text under a combination (0-7).
    virtual std::u16string CapText(int modifier) const;
    // What the key sends under a combination when nothing is assigned to it: empty for a
    // cap that is empty, longer than one character or an arrow glyph; a printable
    // character as it is; a control character as a three-digit octal escape ("\001").
    virtual std::u16string SendText(int modifier) const;
    // The editor's combination, shared by the thread's buttons.
    static void SetModifier(int modifier);
    static int GetModifier();
    // The key's virtual-key code (that of its plain cap).
    virtual int VirtualKey() const;
    // Creates the button window (an owner-drawn "Button"); a style with WS_DISABLED gives
    // the disabled look.
    virtual bool Create(platform::DWORD style, const platform::RECT& rect, platform::Wnd* parent,
                        platform::UINT id);

    int ScanCode() const { return scanCode_; }
    bool IsExtended() const { return extended_; }
    const std::u16string& Label() const { return label_; }

    // Pressed (1) or not (0). Setting a state releases the thread's pressed button first,
    // so that one button at most is pressed, and makes this one the pressed button.
    int state() const { return state_; }
    void SetState(int state);
    // The thread's pressed button, or null.
    static KeyboardButton* PressedButton();

protected:
    // Draws the face: the cap of the shared combination (NumpadButton: its label).
    virtual void DrawCap(const platform::DRAWITEMSTRUCT& item);

private:
    platform::LRESULT OnDrawItem(platform::WPARAM, platform::LPARAM lParam);
    platform::LRESULT OnLButtonDown(platform::WPARAM, platform::LPARAM lParam);
    platform::LRESULT OnMouseMove(platform::WPARAM, platform::LPARAM lParam);
    platform::LRESULT OnLButtonUp(platform::WPARAM, platform::LPARAM lParam);
    bool Contains(platform::LPARAM point) const;

    int scanCode_;
    bool extended_;
    std::u16string label_;
    int fontKind_;
    bool numericPad_;
    platform::UINT controlId_ = 0;
    bool disabledLook_ = false;
    int state_ = 0;
    bool mouseDown_ = false;
    int virtualKey_;
    KeyCaps caps_;
};

class NumpadButton : public KeyboardButton {
public:
    NumpadButton(int scanCode, bool extended, std::u16string label, int fontKind, int virtualKey);

    std::u16string CapText(int modifier) const override;
    std::u16string SendText(int modifier) const override;
    int VirtualKey() const override { return virtualKey_; }

private:
    int virtualKey_;
};
