// The keymap editor's keyboard tables and their layout.
#include "terminal/frame/keymap_editor/keymap_editor_layout.h"

#include <iterator>
#include <vector>

namespace {

// Holds three constant tables that together describe one picture of a PC keyboard, and turns such
// a table into rectangles. Small constexpr helpers build the slots, so that a table reads row by
// row like the picture itself. LayOutKeySlots walks a table from the same origin each time, so the
// tables line up only because their gaps and row breaks add up to the same offsets. Slot numbers
// tie everything together: FindKeyboardSlot returns one, and the numeric pad's digits name the
// slots they cover by number.
constexpr int kSmall = 1;
constexpr int kNormal = 2;
constexpr int kGlyph = 3;

// Keys whose caption follows the modifiers (letters, digits, punctuation, Tab, Backspace,
// Enter, Space), keys that always show their caption, gaps and row breaks.
constexpr KeySlot Typing(const char16_t* caption, int width, int scanCode, int style = kNormal) {
    // Extended and fixedCaption are false, so the caption follows the modifiers. The last two
    // values, 0 and -1, mean that the key is no keypad digit and covers no slot.
    return {KeySlot::Key, caption, width, 24, scanCode, false, false, style, 0, -1};
}
constexpr KeySlot Fixed(const char16_t* caption, int width, int scanCode, bool extended = false,
                        int style = kNormal, int height = 24) {
    // The default height of 24 is one row. A key of 48 reaches into the row below, and the tables
    // must leave that place free there.
    return {KeySlot::Key, caption, width, height, scanCode, extended, true, style, 0, -1};
}
constexpr KeySlot Gap(int width) {
    // The scan code 0 is only a filler, so a lookup has to test the slot's kind before its scan
    // code.
    return {KeySlot::Gap, nullptr, width, 0, 0, false, true, 0, 0, -1};
}
constexpr KeySlot Break(int amount) {
    // The amount travels in the width field, which LayOutKeySlots adds to y for a row break
    // instead of to x.
    return {KeySlot::RowBreak, nullptr, amount, 0, 0, false, true, 0, 0, -1};
}
constexpr KeySlot Digit(const char16_t* caption, int scanCode, int virtualKey, int overlays,
                        int width = 24) {
    // Takes the scan code of the navigation key it covers: the digit 7 and the keypad's Home both
    // have 71. The virtual key and the covered slot are what tell a digit from other keys.
    return {KeySlot::Key, caption, width, 24, scanCode, false, true, kNormal, virtualKey, overlays};
}

// The Symbol font's glyphs: left arrow (also Backspace), right, up, down, Enter, Tab.
constexpr const char16_t* kLeft = u"\u00AC";
constexpr const char16_t* kRight = u"\u00AE";
constexpr const char16_t* kUp = u"\u00AD";
constexpr const char16_t* kDown = u"\u00AF";
constexpr const char16_t* kEnter = u"\u00BF";
constexpr const char16_t* kTab = u"\u00DE";

// The main block ends at x 370 in each row, the navigation block starts at 382 and the keypad at
// 502. Row 4, for example, starts at 10 and adds a gap of 40, eleven keys of 24, Enter's 56 and
// gaps of 96 and 36, which gives 502. A changed width must be made up for in the same row, or the
// blocks to its right shift.
constexpr KeySlot kKeyboard[] = {
    // Row 1: Esc, the function keys, Print, Scroll, Pause.
    Fixed(u"Esc", 24, 1, false, kSmall), Gap(24), Fixed(u"F1", 24, 59), Fixed(u"F2", 24, 60),
    Fixed(u"F3", 24, 61), Fixed(u"F4", 24, 62), Gap(12), Fixed(u"F5", 24, 63), Fixed(u"F6", 24, 64),
    Fixed(u"F7", 24, 65), Fixed(u"F8", 24, 66), Gap(12), Fixed(u"F9", 24, 67),
    Fixed(u"F10", 24, 68), Fixed(u"F11", 24, 87), Fixed(u"F12", 24, 88), Gap(12),
    Fixed(u"Print", 36, 55, true), Fixed(u"Scroll", 36, 70), Fixed(u"Pause", 36, 69), Break(12),
    Break(24),
    // Row 2: the digits, the navigation block's top row, the keypad's top row.
    Typing(u"`", 24, 41), Typing(u"1", 24, 2), Typing(u"2", 24, 3), Typing(u"3", 24, 4),
    Typing(u"4", 24, 5), Typing(u"5", 24, 6), Typing(u"6", 24, 7), Typing(u"7", 24, 8),
    Typing(u"8", 24, 9), Typing(u"9", 24, 10), Typing(u"0", 24, 11), Typing(u"-", 24, 12),
    Typing(u"=", 24, 13), Typing(kLeft, 48, 14, kGlyph), Gap(12), Fixed(u"Ins", 36, 82, true),
    Fixed(u"Home", 36, 71, true), Fixed(u"PgUp", 36, 73, true), Gap(12),
    Fixed(u"Num", 24, 69, true, kSmall), Fixed(u"/", 24, 53, true), Fixed(u"*", 24, 55),
    Fixed(u"-", 24, 74), Break(24),
    // Row 3.
    Typing(kTab, 36, 15, kGlyph), Typing(u"Q", 24, 16), Typing(u"W", 24, 17), Typing(u"E", 24, 18),
    Typing(u"R", 24, 19), Typing(u"T", 24, 20), Typing(u"Y", 24, 21), Typing(u"U", 24, 22),
    Typing(u"I", 24, 23), Typing(u"O", 24, 24), Typing(u"P", 24, 25), Typing(u"[", 24, 26),
    Typing(u"]", 24, 27), Typing(u"\\", 36, 43), Gap(12), Fixed(u"Del", 36, 83, true),
    Fixed(u"End", 36, 79, true), Fixed(u"PgDn", 36, 81, true), Gap(12),
    Fixed(u"Home", 24, 71, false, kSmall), Fixed(kUp, 24, 72, false, kGlyph),
    Fixed(u"PgUp", 24, 73, false, kSmall), Fixed(u"+", 24, 78, false, kNormal, 48), Break(24),
    // Row 4.
    Gap(40), Typing(u"A", 24, 30), Typing(u"S", 24, 31), Typing(u"D", 24, 32), Typing(u"F", 24, 33),
    Typing(u"G", 24, 34), Typing(u"H", 24, 35), Typing(u"J", 24, 36), Typing(u"K", 24, 37),
    Typing(u"L", 24, 38), Typing(u";", 24, 39), Typing(u"'", 24, 40),
    Typing(kEnter, 56, 28, kGlyph), Gap(96), Gap(36), Fixed(kLeft, 24, 75, false, kGlyph),
    Fixed(u" ", 24, 76), Fixed(kRight, 24, 77, false, kGlyph), Fixed(u"-", 0, 78, true, kNormal, 0),
    Break(24),
    // Row 5.
    Gap(56), Typing(u"Z", 24, 44), Typing(u"X", 24, 45), Typing(u"C", 24, 46), Typing(u"V", 24, 47),
    Typing(u"B", 24, 48), Typing(u"N", 24, 49), Typing(u"M", 24, 50), Typing(u",", 24, 51),
    Typing(u".", 24, 52), Typing(u"/", 24, 53), Gap(64), Gap(36), Gap(18),
    Fixed(kUp, 24, 72, true, kGlyph), Gap(36), Gap(18), Fixed(u"End", 24, 79, false, kSmall),
    Fixed(kDown, 24, 80, false, kGlyph), Fixed(u"PgDn", 24, 81, false, kSmall),
    Fixed(kEnter, 24, 28, true, kGlyph, 48), Break(24),
    // Row 6.
    Gap(100), Typing(u"Space", 160, 57), Gap(100), Gap(12), Gap(18),
    Fixed(kLeft, 24, 75, true, kGlyph), Fixed(kDown, 24, 80, true, kGlyph),
    Fixed(kRight, 24, 77, true, kGlyph), Gap(12), Gap(18), Fixed(u"Ins", 48, 82, false, kSmall),
    Fixed(u"Del", 24, 83, false, kSmall)};
// The dialog's button array has this size too. Inserting or removing a slot also moves the command
// ids of the later keys and the covered slot numbers written out in kKeypad, so those must change
// with it.
static_assert(std::size(kKeyboard) == 124);

// These keys fill gaps that kKeyboard leaves. The first four breaks add up to 84, so Caps sits at
// y 94 and takes the 40 pixels left free in front of A. The left SHIFT takes the 56 in front of Z,
// and the right one starts at 306, where the "/" key ends.
constexpr KeySlot kModifierKeys[] = {Break(24),
                                     Break(12),
                                     Break(24),
                                     Break(24),
                                     Fixed(u"Caps", 40, 0),
                                     Break(24),
                                     Fixed(u"SHIFT", 56, 0),
                                     Gap(240),
                                     Fixed(u"SHIFT", 64, 0),
                                     Break(24),
                                     Fixed(u"CTRL", 40, 0),
                                     Gap(20),
                                     Fixed(u"ALT", 40, 0),
                                     Gap(160),
                                     Fixed(u"ALT", 40, 0),
                                     Gap(20),
                                     Fixed(u"CTRL", 40, 0)};
static_assert(std::size(kModifierKeys) == 17);

// The gap of 492 from the left edge at 10 puts each row at x 502, exactly over the navigation
// keys. The last number of a digit is the slot it covers: 7 covers slot 65, the keypad's Home. The
// virtual keys of the digits are 96 plus the digit, so 7 has 103.
constexpr KeySlot kKeypad[] = {Break(24),
                               Break(12),
                               Break(24),
                               Gap(492),
                               Digit(u"7", 71, 103, 65),
                               Digit(u"8", 72, 104, 66),
                               Digit(u"9", 73, 105, 67),
                               Break(24),
                               Gap(492),
                               Digit(u"4", 75, 100, 85),
                               Digit(u"5", 76, 101, 86),
                               Digit(u"6", 77, 102, 87),
                               Break(24),
                               Gap(492),
                               Digit(u"1", 79, 97, 107),
                               Digit(u"2", 80, 98, 108),
                               Digit(u"3", 81, 99, 109),
                               Break(24),
                               Gap(492),
                               Digit(u"0", 82, 96, 122, 48),
                               Digit(u".", 83, 110, 123)};
// The dialog's keypad array is sized to this count.
static_assert(std::size(kKeypad) == 21);

}  // namespace

std::span<const KeySlot> KeyboardSlots() {
    // The tables have static storage, so the spans stay valid for the whole run.
    return kKeyboard;
}

std::span<const KeySlot> ModifierKeySlots() {
    return kModifierKeys;
}

std::span<const KeySlot> KeypadSlots() {
    return kKeypad;
}

// Returns one rectangle for each slot, gaps and breaks included, so that a rectangle's index is
// its slot number. The position moves right by each key or gap and returns to the left edge at a
// break. Key heights never move it, which lets a tall key overlap the next row.
std::vector<platform::RECT> LayOutKeySlots(std::span<const KeySlot> slots) {
    constexpr int kOrigin = 10;
    std::vector<platform::RECT> rects;
    rects.reserve(slots.size());
    int x = kOrigin;
    int y = kOrigin;
    for (const KeySlot& slot : slots) {
        switch (slot.kind) {
            case KeySlot::Key:
                rects.push_back({x, y, x + slot.width, y + slot.height});
                x += slot.width;
                break;
            case KeySlot::Gap:
                rects.push_back({x, y, x, y});
                x += slot.width;
                break;
            case KeySlot::RowBreak:
                // A break of 24 in row 2 takes y from 46 to 70; the empty rectangle is stored with
                // the position before the move.
                rects.push_back({x, y, x, y});
                y += slot.width;
                x = kOrigin;
                break;
        }
    }
    return rects;
}

int FindKeyboardSlot(int scanCode, bool extended) {
    for (std::size_t slot = 0; slot < std::size(kKeyboard); ++slot) {
        const KeySlot& key = kKeyboard[slot];
        // The extended flag tells apart keys that share a scan code: 72 without it is the keypad's
        // up arrow, slot 66, and 72 with it is the separate arrow key, slot 104. Testing the kind
        // keeps a scan code of 0 from matching a gap.
        if (key.kind == KeySlot::Key && key.scanCode == scanCode && key.extended == extended) {
            return static_cast<int>(slot);
        }
    }
    return -1;
}
