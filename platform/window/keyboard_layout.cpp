// The US keyboard layout: scan codes to virtual keys and back, and the character each key
// makes under Shift, Ctrl and Caps Lock.
#include "platform/window/keyboard_layout.h"

#include <array>

#include "platform/window/virtual_keys.h"

namespace platform {
namespace {

// The virtual key of each scan code from 0x00 to 0x5D (0: none).
constexpr std::array<BYTE, 0x5E> kScanCodeKeys{
    0,           VK_ESCAPE,    '1',           '2',         '3',
    '4',         '5',          '6',           '7',         '8',
    '9',         '0',          VK_OEM_MINUS,  VK_OEM_PLUS, VK_BACK,
    VK_TAB,      'Q',          'W',           'E',         'R',
    'T',         'Y',          'U',           'I',         'O',
    'P',         VK_OEM_4,     VK_OEM_6,      VK_RETURN,   VK_CONTROL,
    'A',         'S',          'D',           'F',         'G',
    'H',         'J',          'K',           'L',         VK_OEM_1,
    VK_OEM_7,    VK_OEM_3,     VK_SHIFT,      VK_OEM_5,    'Z',
    'X',         'C',          'V',           'B',         'N',
    'M',         VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2,    VK_SHIFT,
    VK_MULTIPLY, VK_MENU,      VK_SPACE,      VK_CAPITAL,  VK_F1,
    VK_F1 + 1,   VK_F1 + 2,    VK_F1 + 3,     VK_F1 + 4,   VK_F1 + 5,
    VK_F1 + 6,   VK_F1 + 7,    VK_F1 + 8,     VK_F10,      VK_NUMLOCK,
    VK_SCROLL,   VK_HOME,      VK_UP,         VK_PRIOR,    VK_SUBTRACT,
    VK_LEFT,     VK_CLEAR,     VK_RIGHT,      VK_ADD,      VK_END,
    VK_DOWN,     VK_NEXT,      VK_INSERT,     VK_DELETE,   0,
    0,           VK_OEM_102,   VK_F1 + 10,    VK_F12,      0,
    0,           VK_LWIN,      VK_RWIN,       VK_APPS,
};

// One key's characters. Ctrl is looked at before Shift, so `control` holds for Ctrl with Shift
// too.
struct KeyCharacters {
    int key;
    char16_t plain;
    char16_t shifted;
    char16_t control;  // 0: none
};

// Keys whose character is not a letter.
constexpr std::array<KeyCharacters, 34> kKeys{{
    {'0', u'0', u')', 0},
    {'1', u'1', u'!', 0},
    {'2', u'2', u'@', 0},
    {'3', u'3', u'#', 0},
    {'4', u'4', u'$', 0},
    {'5', u'5', u'%', 0},
    {'6', u'6', u'^', 0x1E},
    {'7', u'7', u'&', 0},
    {'8', u'8', u'*', 0},
    {'9', u'9', u'(', 0},
    {VK_SPACE, u' ', u' ', u' '},
    {VK_RETURN, u'\r', u'\r', u'\n'},
    {VK_BACK, 0x08, 0x08, 0x7F},
    {VK_TAB, u'\t', u'\t', 0},
    {VK_ESCAPE, 0x1B, 0x1B, 0x1B},
    {VK_OEM_1, u';', u':', 0},
    {VK_OEM_PLUS, u'=', u'+', 0},
    {VK_OEM_COMMA, u',', u'<', 0},
    {VK_OEM_MINUS, u'-', u'_', 0x1F},
    {VK_OEM_PERIOD, u'.', u'>', 0},
    {VK_OEM_2, u'/', u'?', 0},
    {VK_OEM_3, u'`', u'~', 0},
    {VK_OEM_4, u'[', u'{', 0x1B},
    {VK_OEM_7, u'\'', u'"', 0},
    {VK_OEM_5, u'\\', u'|', 0x1C},
    {VK_OEM_6, u']', u'}', 0x1D},
    {VK_OEM_102, u'\\', u'|', 0x1C},
    {VK_MULTIPLY, u'*', u'*', 0},
    {VK_ADD, u'+', u'+', 0},
    {VK_SUBTRACT, u'-', u'-', 0},
    {VK_DECIMAL, u'.', u'.', 0},
    {VK_DIVIDE, u'/', u'/', 0},
    {VK_SEPARATOR, u',', u',', 0},
    {VK_CANCEL, 0x03, 0x03, 0x03},
}};

}  // namespace

// Letters and keypad digits are computed, and other keys are looked up in kKeys. Caps Lock changes
// letters only: with it on, the 1 key still gives '1'.
char16_t KeyboardLayoutCharacter(int key, bool shift, bool control, bool capsLock) {
    if (key >= 'A' && key <= 'Z') {
        if (control) {
            // Ctrl with a letter gives the control characters 1 to 26: for 'C', 'C' - 'A' + 1 is
            // 3.
            return static_cast<char16_t>(key - 'A' + 1);
        }
        // Shift and Caps Lock cancel each other, so a capital needs exactly one of them. The key
        // code of a letter is its capital: with both on, 'Q' becomes 'q'.
        return static_cast<char16_t>(shift != capsLock ? key : key - 'A' + 'a');
    }
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        return control ? 0 : static_cast<char16_t>(u'0' + (key - VK_NUMPAD0));
    }
    for (const KeyCharacters& entry : kKeys) {
        if (entry.key == key) {
            if (control) {
                return entry.control;
            }
            return shift ? entry.shifted : entry.plain;
        }
    }
    return 0;
}

// Runs KeyboardLayoutCharacter backwards by trying keys until one makes the character, so the two
// cannot disagree. Caps Lock is taken as off.
short VkKeyScanW(char16_t character) {
    struct Modifiers {
        bool shift;
        bool control;
        int bits;
    };
    for (const Modifiers m :
         {Modifiers{false, false, 0}, Modifiers{true, false, 1}, Modifiers{false, true, 2}}) {
        // The lowest key code wins within one set of modifiers: '5' is found on the digit row
        // (0x35) before the keypad's VK_NUMPAD5 (0x65).
        for (int key = 1; key < 0xFF; ++key) {
            if (KeyboardLayoutCharacter(key, m.shift, m.control, false) == character) {
                // For 'A' the pass without modifiers finds nothing, and the Shift pass stops at
                // key 0x41, giving 0x141. For 'a' the first pass gives 0x41.
                return static_cast<short>((m.bits << 8) | key);
            }
        }
    }
    return -1;
}

UINT MapVirtualKeyW(UINT code, UINT mapType) {
    if (mapType == MAPVK_VSC_TO_VK) {
        // The bound keeps the index inside the table, whose last scan code is 0x5D.
        return code < kScanCodeKeys.size() ? kScanCodeKeys[code] : 0;
    }
    // 0 marks an empty slot in the table, so it is not searched for as a key.
    if (mapType == MAPVK_VK_TO_VSC && code != 0) {
        // The lowest scan code wins where a key stands twice: VK_SHIFT is at 0x2A and 0x36, and
        // 0x2A is returned.
        for (std::size_t scan = 0; scan < kScanCodeKeys.size(); ++scan) {
            if (kScanCodeKeys[scan] == code) {
                return static_cast<UINT>(scan);
            }
        }
    }
    return 0;
}

int ToUnicode(UINT virtualKey, UINT, const BYTE* keyState, char16_t* buffer, int size, UINT) {
    if (keyState == nullptr || buffer == nullptr || size < 1 || virtualKey > 0xFF) {
        return 0;
    }
    const bool control = (keyState[VK_CONTROL] & 0x80) != 0;
    // Tested here because KeyboardLayoutCharacter is not told about Alt. Alt without Ctrl goes on
    // and gives the key's usual character.
    if (control && (keyState[VK_MENU] & 0x80) != 0) {
        return 0;
    }
    // Shift and Ctrl count while held down (0x80), but Caps Lock counts by its toggle (0x01), so
    // holding that key makes no difference.
    const char16_t character =
        KeyboardLayoutCharacter(static_cast<int>(virtualKey), (keyState[VK_SHIFT] & 0x80) != 0,
                                control, (keyState[VK_CAPITAL] & 0x01) != 0);
    if (character == 0) {
        return 0;
    }
    // No terminating zero is written, so the caller must go by the returned count. When 0 is
    // returned, the buffer is left untouched.
    buffer[0] = character;
    return 1;
}

}  // namespace platform
