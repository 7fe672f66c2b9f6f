// TermEmulator: keys defined by the host through device control strings (DECUDK). The
// definitions go into the session's run-time key map only, never into the user's stored
// one.
#include "platform/window/virtual_keys.h"
#include "terminal/emulation/term_emulator.h"

namespace {

using platform::VK_F1;

constexpr int kShiftModifier = IKeymap::kShift;
constexpr int kAltModifier = IKeymap::kAlt;
constexpr int kFunctionKeyCount = 12;

// The F key (1-12) and the modifiers of a key number's plain definition (groups 0-2) and
// its Alt definition (groups 3-4): key numbers 11-24 are F1-F12 with gaps; 25-36 reach the
// Alt layer of F3-F12.
struct UserKey {
    int functionKey = 0;  // 0: the number names no key
    bool altLayer = false;
};

UserKey KeyOfNumber(int keyNumber) {
    if (keyNumber >= 11 && keyNumber <= 15) {
        return {keyNumber - 10, false};
    }
    if (keyNumber >= 17 && keyNumber <= 21) {
        return {keyNumber - 11, false};
    }
    if (keyNumber >= 23 && keyNumber <= 24) {
        return {keyNumber - 12, false};
    }
    if (keyNumber >= 25 && keyNumber <= 26) {
        return {keyNumber - 22, true};
    }
    if (keyNumber >= 28 && keyNumber <= 29) {
        return {keyNumber - 23, true};
    }
    if (keyNumber >= 31 && keyNumber <= 36) {
        return {keyNumber - 24, true};
    }
    return {};
}

// The key index of a key number in a group (the third parameter), or 0 for none:
// group 1 the key itself, 0 and 2 with Shift, 3 with Alt, 4 with Shift and Alt. The keys
// of the Alt layer (25-36) take Alt in groups 0-2 and have no definition in 3 and 4.
int KeyIndex(int keyNumber, int group) {
    const UserKey key = KeyOfNumber(keyNumber);
    if (key.functionKey == 0 || group < 0 || group > 4) {
        return 0;
    }
    int modifiers = 0;
    switch (group) {
        case 0:
        case 2:
            modifiers = kShiftModifier;
            break;
        case 3:
            modifiers = kAltModifier;
            break;
        case 4:
            modifiers = kShiftModifier | kAltModifier;
            break;
        default:
            break;
    }
    if (key.altLayer) {
        if (group >= 3) {
            return 0;
        }
        modifiers |= kAltModifier;
    }
    return (VK_F1 + key.functionKey - 1) | modifiers;
}

}  // namespace

// ESC P 0 ... |: F1-F12, plain and with Shift, Alt and Shift+Alt, lose their definitions
// before new ones are made.
void TermEmulator::ClearUserDefinedKeys() {
    IKeymap& keymap = session_.GetRuntimeKeymap();
    for (int modifiers : {0, kShiftModifier, kAltModifier, kShiftModifier | kAltModifier}) {
        for (int key = 0; key < kFunctionKeyCount; ++key) {
            keymap.SetKeyCode((VK_F1 + key) | modifiers, IKeymap::kFunctionNone);
        }
    }
}

// One key definition of a device control string: the key number (11-36), the group (the
// third parameter) and the bytes the key sends. A number or group outside the table
// defines nothing.
void TermEmulator::DefineUserKey(int keyNumber, int group, const std::string& value) {
    const int keyIndex = KeyIndex(keyNumber, group);
    if (keyIndex == 0) {
        return;
    }
    IKeymap& keymap = session_.GetRuntimeKeymap();
    keymap.SetKeyCode(keyIndex, IKeymap::kFunctionSend);
    keymap.SetKeyValue(keyIndex, value);
}
