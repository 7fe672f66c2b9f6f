// What the built-in key maps are written with: an entry {key index, function code, text},
// the modifier bits by their letters in ".key" files, the virtual keys and the
// key-function codes they name. Used by keymap_builtin*.cpp only.
#pragma once

#include <span>

#include "linkdesk/keymap/keymap.h"
#include "platform/window/virtual_keys.h"

namespace keymap_builtin {

using namespace platform;

// A key and its function; with code SEND, the text it sends in escape notation.
struct KeymapBuiltinEntry {
    int keyIndex;
    int code;
    const char16_t* text = nullptr;
};

constexpr int N = 0;
constexpr int E = IKeymap::kExtended;
constexpr int C = IKeymap::kCtrl;
constexpr int S = IKeymap::kShift;
constexpr int A = IKeymap::kAlt;

// The digit keys are their characters.
constexpr int VK_0 = '0';
constexpr int VK_1 = '1';
constexpr int VK_2 = '2';
constexpr int VK_3 = '3';
constexpr int VK_4 = '4';
constexpr int VK_5 = '5';
constexpr int VK_6 = '6';
constexpr int VK_7 = '7';
constexpr int VK_8 = '8';
constexpr int VK_9 = '9';
constexpr int VK_NUMPAD1 = VK_NUMPAD0 + 1;
constexpr int VK_NUMPAD2 = VK_NUMPAD0 + 2;
constexpr int VK_NUMPAD3 = VK_NUMPAD0 + 3;
constexpr int VK_NUMPAD4 = VK_NUMPAD0 + 4;
constexpr int VK_NUMPAD5 = VK_NUMPAD0 + 5;
constexpr int VK_NUMPAD6 = VK_NUMPAD0 + 6;
constexpr int VK_NUMPAD7 = VK_NUMPAD0 + 7;
constexpr int VK_NUMPAD8 = VK_NUMPAD0 + 8;
constexpr int VK_F6 = VK_F1 + 5;
constexpr int VK_F7 = VK_F1 + 6;
constexpr int VK_F8 = VK_F1 + 7;
constexpr int VK_F9 = VK_F1 + 8;
constexpr int VK_F11 = VK_F1 + 10;
constexpr int VK_F13 = VK_F1 + 12;
constexpr int VK_F14 = VK_F1 + 13;
constexpr int VK_F15 = VK_F1 + 14;
constexpr int VK_F16 = VK_F1 + 15;
constexpr int VK_F17 = VK_F1 + 16;
constexpr int VK_F18 = VK_F1 + 17;
constexpr int VK_F19 = VK_F1 + 18;
constexpr int VK_F20 = VK_F1 + 19;

// The key-function codes (rows of the code table) that the built-in maps assign.
enum KeymapBuiltinFunction : int {
    NONE = 0,
    SEND = 1,
    DISABLED = 4,
    SB_LINE_UP = 5,
    SB_LINE_DOWN = 6,
    SB_PAGE_UP = 7,
    SB_PAGE_DOWN = 8,
    SB_END = 12,
    MENU_TOGGLE_FULL_SCREEN = 55,
    MENU_TAB_NEXT = 67,
    MENU_TAB_PREV = 68,
    MENU_TAB_CLOSE = 69,
    MENU_TAB_1 = 71,
    MENU_TAB_2,
    MENU_TAB_3,
    MENU_TAB_4,
    MENU_TAB_5,
    MENU_TAB_6,
    MENU_TAB_7,
    MENU_TAB_8,
    MENU_TAB_9,
    MENU_TAB_10,
    TN_BREAK = 109,
    VT_PF1 = 119,
    VT_PF2,
    VT_PF3,
    VT_PF4,
    VT_KEYPAD_0,
    VT_KEYPAD_1,
    VT_KEYPAD_2,
    VT_KEYPAD_3,
    VT_KEYPAD_4,
    VT_KEYPAD_5,
    VT_KEYPAD_6,
    VT_KEYPAD_7,
    VT_KEYPAD_8,
    VT_KEYPAD_9,
    VT_KEYPAD_MINUS,
    VT_KEYPAD_COMMA,
    VT_KEYPAD_PERIOD,
    VT_KEYPAD_ENTER,
    VT_CURSOR_UP,
    VT_CURSOR_DOWN,
    VT_CURSOR_LEFT,
    VT_CURSOR_RIGHT,
    VT_HOLD_SCREEN,
    VT_PRINT_SCREEN,
    VT_AUTO_PRINT,
    VT_F6,
    VT_F7,
    VT_F8,
    VT_F9,
    VT_F10,
    VT_F11,
    VT_F12,
    VT_F13,
    VT_F14,
    VT_F15,
    VT_F16,
    VT_F17,
    VT_F18,
    VT_F19,
    VT_F20,
    VT_FIND,
    VT_INSERT_HERE,
    VT_REMOVE,
    VT_SELECT,
    VT_PREV_SCREEN,
    VT_NEXT_SCREEN,
};
static_assert(MENU_TAB_10 == 80 && VT_KEYPAD_ENTER == 136 && VT_AUTO_PRINT == 143 &&
              VT_F20 == 158 && VT_NEXT_SCREEN == 164);

// Writes the entries into the map: the code, and with code SEND the text.
inline void ApplyKeymapEntries(Keymap& map, std::span<const KeymapBuiltinEntry> entries) {
    for (const KeymapBuiltinEntry& entry : entries) {
        map.SetKeyCode(entry.keyIndex, entry.code);
        if (entry.text != nullptr) {
            map.SetKeyValue(entry.keyIndex, entry.text);
        }
    }
}

}  // namespace keymap_builtin
