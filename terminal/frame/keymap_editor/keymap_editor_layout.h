// The picture of a PC keyboard that the keymap editor shows: three tables of slots (the
// keyboard, the modifier keys drawn for the picture only, and the numeric pad's digits
// that take the place of its navigation keys while Num Lock is on) and where each key of
// them sits.
//
// A slot is a key, a gap (its width left free) or a row break (down by its amount and
// back to the left edge). Slot numbers count gaps and row breaks too: the keyboard's key
// button of slot i has the command id kFirstKeyButtonId + i. Each table is laid out from
// (10, 10).
#pragma once

#include <span>
#include <vector>

#include "platform/types.h"
#include "platform/window/window_types.h"

// The command ids of the key buttons: kFirstKeyButtonId + keyboard slot.
constexpr platform::UINT kFirstKeyButtonId = 20480;

struct KeySlot {
    enum Kind { Key, Gap, RowBreak };
    Kind kind;
    const char16_t* caption;  // keys only
    int width;                // a key's or gap's width; a row break's amount
    int height;               // keys only
    int scanCode;
    bool extended;
    bool fixedCaption;  // shows its plain caption whatever the modifiers
    int captionStyle;   // 1 small text, 2 normal text, 3 a glyph of the Symbol font
    // A keypad digit: its virtual key and the keyboard slot whose navigation key it covers.
    int virtualKey;
    int overlaysSlot;
};

// The 124 slots of the keyboard, the 17 of the modifier keys and the 21 of the keypad.
std::span<const KeySlot> KeyboardSlots();
std::span<const KeySlot> ModifierKeySlots();
std::span<const KeySlot> KeypadSlots();

// Where each slot of a table sits: a key's rectangle, an empty rectangle for a gap or a
// row break.
std::vector<platform::RECT> LayOutKeySlots(std::span<const KeySlot> slots);

// The first keyboard slot of a key with that scan code and extended flag, or -1.
int FindKeyboardSlot(int scanCode, bool extended);
