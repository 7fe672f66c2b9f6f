// The key-sequence generator: the bytes that a VT key function sends, which depend on the
// interpreter's keypad and cursor-key modes and on its 7-bit or 8-bit introducers.
#pragma once

#include <string>
#include <string_view>

// The VT key functions of the key map's function table.
enum VtKeyFunction {
    VT_PF1 = 119,
    VT_PF2 = 120,
    VT_PF3 = 121,
    VT_PF4 = 122,
    VT_KEYPAD_0 = 123,
    VT_KEYPAD_1 = 124,
    VT_KEYPAD_2 = 125,
    VT_KEYPAD_3 = 126,
    VT_KEYPAD_4 = 127,
    VT_KEYPAD_5 = 128,
    VT_KEYPAD_6 = 129,
    VT_KEYPAD_7 = 130,
    VT_KEYPAD_8 = 131,
    VT_KEYPAD_9 = 132,
    VT_KEYPAD_MINUS = 133,
    VT_KEYPAD_COMMA = 134,
    VT_KEYPAD_PERIOD = 135,
    VT_KEYPAD_ENTER = 136,
    VT_CURSOR_UP = 137,
    VT_CURSOR_DOWN = 138,
    VT_CURSOR_LEFT = 139,
    VT_CURSOR_RIGHT = 140,
    VT_HOLD_SCREEN = 141,
    VT_PRINT_SCREEN = 142,
    VT_AUTO_PRINT = 143,
    VT_F6 = 144,
    VT_F7 = 145,
    VT_F8 = 146,
    VT_F9 = 147,
    VT_F10 = 148,
    VT_F11 = 149,
    VT_F12 = 150,
    VT_F13 = 151,
    VT_F14 = 152,
    VT_F15 = 153,
    VT_F16 = 154,
    VT_F17 = 155,
    VT_F18 = 156,
    VT_F19 = 157,
    VT_F20 = 158,
    VT_FIND = 159,
    VT_INSERT_HERE = 160,
    VT_REMOVE = 161,
    VT_SELECT = 162,
    VT_PREV_SCREEN = 163,
    VT_NEXT_SCREEN = 164,
};

// The modes the key sequences depend on.
struct KeySequenceModes {
    bool keypadApplication = false;
    bool cursorKeysApplication = false;
    std::string_view csi = "\033[";  // or "\x9B"
    std::string_view ss3 = "\033O";  // or "\x8F"
};

// The bytes of a key function code; empty for every code outside 119-164 and for the hold
// screen, print screen and auto print keys.
std::string MakeKeySequence(int code, const KeySequenceModes& modes);
