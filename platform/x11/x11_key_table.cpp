// The keysym and key-position tables of virtual keys.
#include "platform/x11/x11_key_table.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>

#include "platform/window/virtual_keys.h"

namespace platform::x11 {
namespace {

// One row of the table that VirtualKeyOfKeysym searches after its range checks; `extended` is
// copied as it stands into the VirtualKey it returns.
struct KeysymEntry {
    std::uint32_t keysym;
    int key;
    bool extended;
};

// Different keysyms may share a virtual key, and then the extended flag can be all that tells them
// apart: Left gives VK_LEFT extended, KP_Left gives VK_LEFT plain. Punctuation is listed by its
// unshifted US symbol only, since Keyboard::Know looks up the first shift level; a symbol without
// a row yields key 0, and Know then goes by position. The size is spelled out, so a new row needs
// the count raised too.
constexpr std::array<KeysymEntry, 63> kNamedKeys{{
    {XKB_KEY_BackSpace, VK_BACK, false},
    {XKB_KEY_Tab, VK_TAB, false},
    {XKB_KEY_ISO_Left_Tab, VK_TAB, false},
    {XKB_KEY_Return, VK_RETURN, false},
    {XKB_KEY_KP_Enter, VK_RETURN, true},
    {XKB_KEY_Escape, VK_ESCAPE, false},
    {XKB_KEY_space, VK_SPACE, false},
    {XKB_KEY_KP_Space, VK_SPACE, false},
    {XKB_KEY_Shift_L, VK_SHIFT, false},
    {XKB_KEY_Shift_R, VK_SHIFT, false},
    {XKB_KEY_Control_L, VK_CONTROL, false},
    {XKB_KEY_Control_R, VK_CONTROL, true},
    {XKB_KEY_Alt_L, VK_MENU, false},
    {XKB_KEY_Meta_L, VK_MENU, false},
    {XKB_KEY_Alt_R, VK_MENU, true},
    {XKB_KEY_Meta_R, VK_MENU, true},
    {XKB_KEY_ISO_Level3_Shift, VK_MENU, true},
    {XKB_KEY_Caps_Lock, VK_CAPITAL, false},
    {XKB_KEY_Num_Lock, VK_NUMLOCK, true},
    {XKB_KEY_Scroll_Lock, VK_SCROLL, false},
    {XKB_KEY_Pause, VK_PAUSE, false},
    {XKB_KEY_Break, VK_CANCEL, true},
    {XKB_KEY_Prior, VK_PRIOR, true},
    {XKB_KEY_Next, VK_NEXT, true},
    {XKB_KEY_End, VK_END, true},
    {XKB_KEY_Home, VK_HOME, true},
    {XKB_KEY_Left, VK_LEFT, true},
    {XKB_KEY_Up, VK_UP, true},
    {XKB_KEY_Right, VK_RIGHT, true},
    {XKB_KEY_Down, VK_DOWN, true},
    {XKB_KEY_Insert, VK_INSERT, true},
    {XKB_KEY_Delete, VK_DELETE, true},
    {XKB_KEY_KP_Prior, VK_PRIOR, false},
    {XKB_KEY_KP_Next, VK_NEXT, false},
    {XKB_KEY_KP_End, VK_END, false},
    {XKB_KEY_KP_Home, VK_HOME, false},
    {XKB_KEY_KP_Left, VK_LEFT, false},
    {XKB_KEY_KP_Up, VK_UP, false},
    {XKB_KEY_KP_Right, VK_RIGHT, false},
    {XKB_KEY_KP_Down, VK_DOWN, false},
    {XKB_KEY_KP_Insert, VK_INSERT, false},
    {XKB_KEY_KP_Delete, VK_DELETE, false},
    {XKB_KEY_KP_Begin, VK_CLEAR, false},
    {XKB_KEY_KP_Multiply, VK_MULTIPLY, false},
    {XKB_KEY_KP_Add, VK_ADD, false},
    {XKB_KEY_KP_Subtract, VK_SUBTRACT, false},
    {XKB_KEY_KP_Decimal, VK_DECIMAL, false},
    {XKB_KEY_KP_Separator, VK_SEPARATOR, false},
    {XKB_KEY_KP_Divide, VK_DIVIDE, true},
    {XKB_KEY_minus, VK_OEM_MINUS, false},
    {XKB_KEY_equal, VK_OEM_PLUS, false},
    {XKB_KEY_bracketleft, VK_OEM_4, false},
    {XKB_KEY_bracketright, VK_OEM_6, false},
    {XKB_KEY_semicolon, VK_OEM_1, false},
    {XKB_KEY_apostrophe, VK_OEM_7, false},
    {XKB_KEY_grave, VK_OEM_3, false},
    {XKB_KEY_backslash, VK_OEM_5, false},
    {XKB_KEY_comma, VK_OEM_COMMA, false},
    {XKB_KEY_period, VK_OEM_PERIOD, false},
    {XKB_KEY_slash, VK_OEM_2, false},
    {XKB_KEY_KP_Equal, VK_OEM_PLUS, false},
    {XKB_KEY_Clear, VK_CLEAR, false},
    {XKB_KEY_Menu, VK_APPS, true},
}};

// Evdev key codes (X key code - 8) of the letter, digit and punctuation rows, and the
// virtual keys a US keyboard has there.
struct PositionRow {
    // Code of the row's first key; the keys after it must have consecutive codes.
    std::uint32_t first;
    // Each character is itself the virtual key, so letters must be upper case; the terminating
    // zero ends the scan.
    const char* keys;
};

// The rows cover codes 2-11, 16-25, 30-38 and 44-50. None of these appears in kPunctuation, so the
// order of the two searches does not affect the result.
constexpr std::array<PositionRow, 4> kRows{{
    {2, "1234567890"},
    {16, "QWERTYUIOP"},
    {30, "ASDFGHJKL"},
    {44, "ZXCVBNM"},
}};

// A single key whose virtual key is no plain character and so cannot stand in a PositionRow
// string.
struct PositionEntry {
    std::uint32_t code;
    int key;
};

constexpr std::array<PositionEntry, 11> kPunctuation{{
    {12, VK_OEM_MINUS},
    {13, VK_OEM_PLUS},
    {26, VK_OEM_4},
    {27, VK_OEM_6},
    {39, VK_OEM_1},
    {40, VK_OEM_7},
    {41, VK_OEM_3},
    {43, VK_OEM_5},
    {51, VK_OEM_COMMA},
    {52, VK_OEM_PERIOD},
    {53, VK_OEM_2},
}};

// Both ends count, which gives 24 keys.
constexpr int kFunctionKeyCount = VK_F24 - VK_F1 + 1;

}  // namespace

// Contiguous keysym ranges are handled by arithmetic and the rest by a linear search of
// kNamedKeys. Both letter cases give the same key: XKB_KEY_c is 2 past XKB_KEY_a, so it becomes
// 'A' + 2, which is 'C'.
VirtualKey VirtualKeyOfKeysym(std::uint32_t keysym) {
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) {
        return {static_cast<int>(keysym - XKB_KEY_a) + 'A', false};
    }
    if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) {
        return {static_cast<int>(keysym - XKB_KEY_A) + 'A', false};
    }
    if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) {
        return {static_cast<int>(keysym - XKB_KEY_0) + '0', false};
    }
    // These keysyms arrive while Num Lock makes the keypad type digits; otherwise the same keys
    // send KP_Home, KP_Left and the like, which the table maps.
    if (keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9) {
        return {static_cast<int>(keysym - XKB_KEY_KP_0) + VK_NUMPAD0, false};
    }
    // Keysyms from F25 up fail this test, have no row in the table and end as key 0.
    if (keysym >= XKB_KEY_F1 && keysym < XKB_KEY_F1 + kFunctionKeyCount) {
        return {static_cast<int>(keysym - XKB_KEY_F1) + VK_F1, false};
    }
    for (const KeysymEntry& entry : kNamedKeys) {
        if (entry.keysym == keysym) {
            return {entry.key, entry.extended};
        }
    }
    // Key 0 is what makes Keyboard::Know try VirtualKeyOfPosition.
    return {};
}

int VirtualKeyOfPosition(std::uint32_t keycode) {
    // The subtraction below is unsigned and would wrap round for these codes.
    if (keycode < 8) {
        return 0;
    }
    // Key code 40, for example, becomes 32, which is two past the row starting at 30 and so gives
    // 'D'.
    const std::uint32_t code = keycode - 8;
    for (const PositionRow& row : kRows) {
        for (std::uint32_t i = 0; row.keys[i] != 0; ++i) {
            if (row.first + i == code) {
                return row.keys[i];
            }
        }
    }
    for (const PositionEntry& entry : kPunctuation) {
        if (entry.code == code) {
            return entry.key;
        }
    }
    return 0;
}

}  // namespace platform::x11
