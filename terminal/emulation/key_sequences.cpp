// The key-sequence generator.
#include "terminal/emulation/key_sequences.h"

#include <string>

namespace {

// The numbers of F6 to F20 in CSI n ~ (there are gaps where the keyboard had none).
constexpr int kFunctionKeyNumbers[] = {17, 18, 19, 20, 21, 23, 24, 25, 26, 28, 29, 31, 32, 33, 34};

// Copies both parts into a new string, so the result does not depend on how long the introducer's
// storage lives.
std::string Join(std::string_view introducer, std::string_view rest) {
    std::string text(introducer);
    text += rest;
    return text;
}

}  // namespace

std::string MakeKeySequence(int code, const KeySequenceModes& modes) {
    // The four codes map to the letters P to S whatever the keypad mode: VT_PF3 (121) gives 'P' +
    // 2, so ESC O R with the 7-bit introducer.
    if (code >= VT_PF1 && code <= VT_PF4) {
        return Join(modes.ss3, std::string(1, static_cast<char>('P' + code - VT_PF1)));
    }
    if (code >= VT_KEYPAD_0 && code <= VT_KEYPAD_9) {
        const int digit = code - VT_KEYPAD_0;
        // VT_KEYPAD_5 (128) is digit 5: SS3 and "u" in application mode, the plain character "5"
        // otherwise.
        return modes.keypadApplication
                   ? Join(modes.ss3, std::string(1, static_cast<char>('p' + digit)))
                   : std::string(1, static_cast<char>('0' + digit));
    }
    switch (code) {
        case VT_KEYPAD_MINUS:
            return modes.keypadApplication ? Join(modes.ss3, "m") : "-";
        case VT_KEYPAD_COMMA:
            return modes.keypadApplication ? Join(modes.ss3, "l") : ",";
        case VT_KEYPAD_PERIOD:
            return modes.keypadApplication ? Join(modes.ss3, "n") : ".";
        case VT_KEYPAD_ENTER:
            return modes.keypadApplication ? Join(modes.ss3, "M") : "\r";
        case VT_CURSOR_UP:
            // The cursor-key mode changes only the introducer, the final letter stays: ESC O A in
            // application mode, ESC [ A otherwise.
            return Join(modes.cursorKeysApplication ? modes.ss3 : modes.csi, "A");
        case VT_CURSOR_DOWN:
            return Join(modes.cursorKeysApplication ? modes.ss3 : modes.csi, "B");
        case VT_CURSOR_LEFT:
            return Join(modes.cursorKeysApplication ? modes.ss3 : modes.csi, "D");
        case VT_CURSOR_RIGHT:
            return Join(modes.cursorKeysApplication ? modes.ss3 : modes.csi, "C");
        default:
            break;
    }
    if (code >= VT_F6 && code <= VT_F20) {
        // The table needs one entry for each code from VT_F6 to VT_F20, or the index runs past its
        // end. VT_F11 (149) has index 5 and gives 23, so CSI 23 ~.
        return Join(modes.csi, std::to_string(kFunctionKeyNumbers[code - VT_F6]) + "~");
    }
    if (code >= VT_FIND && code <= VT_NEXT_SCREEN) {
        // The six editing keys number from 1 in enum order: VT_SELECT (162) gives CSI 4 ~.
        return Join(modes.csi, std::to_string(code - VT_FIND + 1) + "~");
    }
    return {};
}
