// UserDefinedKeys: the device control string's bytes and the key definitions they make.
#include "terminal/emulation/user_defined_keys.h"

#include <algorithm>

#include "platform/hex_digits.h"
#include "platform/window/virtual_keys.h"
#include "terminal/emulation/control_bytes.h"
#include "terminal/emulation/digit_bytes.h"

namespace {

using namespace control_bytes;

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

void UserDefinedKeys::Open() {
    Close();
    state_ = kParameters;
}

void UserDefinedKeys::Close() {
    state_ = kClosed;
    length_ = 0;
    params_.Clear();
    keyNumber_ = 0;
    value_.clear();
    highDigit_ = -1;
}

// ESC P parameters | key/value;key/value ... ST: user-defined keys. Every byte of the
// string goes here until the terminator.
bool UserDefinedKeys::TakeByte(int b) {
    // The second digit of a value byte was counted with the first.
    const bool secondDigit = highDigit_ >= 0 && b != ESC && b != ST && !IsCancel(b);
    if (secondDigit) {
        ++length_;
    } else if (++length_ > SequenceParser::kMaxStringLength || IsCancel(b)) {
        // CAN and SUB cancel the string; an unterminated one is dropped at the cap, and the
        // output is interpreted again.
        const bool cancel = IsCancel(b);
        Close();
        return cancel;
    }
    if (secondDigit) {
        const int high = platform::HexDigitValue(highDigit_);
        const int low = platform::HexDigitValue(b);
        if (high >= 0 && low >= 0) {
            value_ += static_cast<char>(high * 16 + low);
        }
        highDigit_ = -1;
        return true;
    }
    // A lone digit before the terminator is dropped; the terminator acts.
    highDigit_ = -1;
    if (b == ESC) {
        state_ = kAfterEscape;
    } else if (b == ST || (b == '\\' && state_ == kAfterEscape)) {
        state_ = kTerminated;
    }
    switch (state_) {
        case kParameters:
            if (IsDigit(b)) {
                params_.CollectDigit(b);
            } else if (b == ';') {
                params_.NextParameter();
            } else if (b == '|') {
                state_ = kKeyNumber;
                if (params_.Parameter(0) == 0) {
                    ClearKeys();
                }
            } else {
                state_ = kIgnoring;
            }
            break;
        case kKeyNumber:
            if (IsDigit(b)) {
                keyNumber_ =
                    std::min(keyNumber_ * 10 + (b - '0'), SequenceParameters::kMaxParameterValue);
            } else if (b == '/') {
                state_ = kKeyValue;
            } else {
                state_ = kIgnoring;
            }
            break;
        case kKeyValue: {
            if (b == ';') {
                DefineKey(keyNumber_, params_.Parameter(2), value_);
                keyNumber_ = 0;
                value_.clear();
                state_ = kKeyNumber;
                break;
            }
            // The first digit of a value byte; the pair is complete with the next byte.
            highDigit_ = b;
            break;
        }
        case kTerminated:
            DefineKey(keyNumber_, params_.Parameter(2), value_);
            Close();
            break;
        default:  // ignoring, after ESC
            break;
    }
    return true;
}

void UserDefinedKeys::ClearKeys() {
    for (int modifiers : {0, kShiftModifier, kAltModifier, kShiftModifier | kAltModifier}) {
        for (int key = 0; key < kFunctionKeyCount; ++key) {
            keymap_.SetKeyCode((VK_F1 + key) | modifiers, IKeymap::kFunctionNone);
        }
    }
}

void UserDefinedKeys::DefineKey(int keyNumber, int group, const std::string& value) {
    const int keyIndex = KeyIndex(keyNumber, group);
    if (keyIndex == 0) {
        return;
    }
    keymap_.SetKeyCode(keyIndex, IKeymap::kFunctionSend);
    keymap_.SetKeyValue(keyIndex, KeymapTextFromBytes(value));
}
