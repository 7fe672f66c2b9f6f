// TermEmulator: the string front ends that see a byte before classification: the device
// control string (ESC P ... ST), the operating-system command (ESC ] ...) and the host
// command capture (ESC & ... LF). Each collects at most kMaxStringLength bytes; a longer
// string is dropped and the output after it is interpreted again.
#include "terminal/emulation/term_emulator.h"

#include <algorithm>

namespace {

constexpr int BEL = 0x07;
constexpr int LF = 0x0A;
constexpr int CR = 0x0D;
constexpr int ESC = 0x1B;
constexpr int ST = 0x9C;

bool IsDigit(int b) {
    return b >= '0' && b <= '9';
}

int HexDigit(int b) {
    if (b >= '0' && b <= '9') {
        return b - '0';
    }
    if (b >= 'a' && b <= 'f') {
        return b - 'a' + 10;
    }
    if (b >= 'A' && b <= 'F') {
        return b - 'A' + 10;
    }
    return -1;
}

}  // namespace

void TermEmulator::CloseStrings() {
    dcsState_ = 0;
    dcsLength_ = 0;
    udkNumber_ = 0;
    udkValue_.clear();
    oscState_ = 0;
    oscText_.clear();
    hostCommandCapture_ = false;
    hostCommandText_.clear();
}

// ESC ]: 'R' resets the palette; "4;" opens a colour command; ';' or another byte and ';'
// open a title; anything else ends the command. When the data ends after the first byte,
// the command waits for its ';'.
TermEmulator::Step TermEmulator::OpenOperatingSystemCommand() {
    oscText_.clear();
    int x = 0;
    if (!NextByte(x)) {
        FlushPending();
        return Step::Incomplete;
    }
    if (x == 'R') {
        ResetPalette();
        return Step::Done;
    }
    if (x == ';') {
        oscState_ = 1;
        return Step::Done;
    }
    int y = 0;
    if (!NextByte(y)) {
        oscState_ = x == '4' ? 4 : 2;
        return Step::Done;
    }
    if (y == ';') {
        oscState_ = x == '4' ? 3 : 1;
    }
    return Step::Done;
}

bool TermEmulator::OperatingSystemCommandByte(int b) {
    switch (oscState_) {
        case 2:
        case 4:
            oscState_ = b == ';' ? oscState_ - 1 : 0;
            return true;
        case 1:
            if (b == BEL) {
                oscState_ = 0;
                ApplyTitle(oscText_);
                oscText_.clear();
                return true;
            }
            if (b == ESC || b == LF || b == CR) {
                // Abandons the title; the byte is interpreted as usual.
                oscState_ = 0;
                oscText_.clear();
                return false;
            }
            break;
        case 3:
            if (b == ESC) {
                oscState_ = 5;
                return true;
            }
            break;
        case 5:
            // The byte after ESC ends the colour command, whatever it is.
            oscState_ = 0;
            ApplyColorCommand(oscText_);
            oscText_.clear();
            return true;
        default:
            oscState_ = 0;
            return false;
    }
    if (static_cast<int>(oscText_.size()) >= kMaxStringLength) {
        oscState_ = 0;
        oscText_.clear();
        return false;
    }
    oscText_ += static_cast<char>(b & 0xFF);
    return true;
}

// ESC P parameters | key/value;key/value ... ST: user-defined keys. Every byte of the
// string goes here until the terminator.
bool TermEmulator::DeviceControlByte(int b, Step& step) {
    if (++dcsLength_ > kMaxStringLength) {
        // An unterminated string: dropped, and the output is interpreted again.
        dcsState_ = 0;
        dcsLength_ = 0;
        udkNumber_ = 0;
        udkValue_.clear();
        return false;
    }
    if (b == ESC) {
        dcsState_ = 5;
    } else if (b == ST || (b == '\\' && dcsState_ == 5)) {
        dcsState_ = 6;
    }
    switch (dcsState_) {
        case 1:
            if (IsDigit(b)) {
                int& parameter = params_[paramIndex_];
                parameter = std::min(parameter * 10 + (b - '0'), kMaxParameterValue);
            } else if (b == ';') {
                if (paramIndex_ < kParameterCount - 1) {
                    ++paramIndex_;
                }
                params_[paramIndex_] = 0;
            } else if (b == '|') {
                dcsState_ = 2;
                if (params_[0] == 0) {
                    ClearUserDefinedKeys();
                }
            } else {
                dcsState_ = 4;
            }
            break;
        case 2:
            if (IsDigit(b)) {
                udkNumber_ = std::min(udkNumber_ * 10 + (b - '0'), kMaxParameterValue);
            } else if (b == '/') {
                dcsState_ = 3;
            } else {
                dcsState_ = 4;
            }
            break;
        case 3: {
            if (b == ';') {
                DefineUserKey(udkNumber_, params_[2], udkValue_);
                udkNumber_ = 0;
                udkValue_.clear();
                dcsState_ = 2;
                break;
            }
            int second = 0;
            if (!NextByte(second)) {
                // The pair is read again when its second digit has arrived.
                --dcsLength_;
                FlushPending();
                step = Step::Incomplete;
                return true;
            }
            if (second == ESC || second == ST) {
                // A lone digit before the terminator is dropped; the terminator acts.
                --position_;
                break;
            }
            ++dcsLength_;
            const int high = HexDigit(b);
            const int low = HexDigit(second);
            if (high >= 0 && low >= 0) {
                udkValue_ += static_cast<char>(high * 16 + low);
            }
            break;
        }
        case 6:
            DefineUserKey(udkNumber_, params_[2], udkValue_);
            udkNumber_ = 0;
            udkValue_.clear();
            dcsState_ = 0;
            dcsLength_ = 0;
            break;
        default:  // 4: ignoring; 5: after ESC
            break;
    }
    return true;
}

// ESC & text LF: a host command; with "Execute Escape Sequence" on, text that begins with
// "&B" is executed. Everything else is swallowed.
bool TermEmulator::HostCommandByte(int b) {
    if (static_cast<int>(hostCommandText_.size()) >= kMaxStringLength) {
        hostCommandCapture_ = false;
        hostCommandText_.clear();
        return true;
    }
    if (b == LF) {
        hostCommandCapture_ = false;
        if (options_.executeEscapeSequence && hostCommandText_.starts_with("&B")) {
            ExecuteHostCommand(std::string_view(hostCommandText_).substr(2));
        }
        hostCommandText_.clear();
        return true;
    }
    hostCommandText_ += static_cast<char>(b & 0xFF);
    return true;
}
