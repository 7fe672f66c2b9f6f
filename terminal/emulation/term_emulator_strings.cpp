// TermEmulator: the string front ends that see a byte before classification: the device
// control string (ESC P ... ST), the operating-system command (ESC ] ...) and the host
// command capture (ESC & ... LF). Each collects at most kMaxStringLength bytes; a longer
// string is dropped and the output after it is interpreted again.
#include "terminal/emulation/term_emulator.h"

#include <algorithm>

#include "platform/hex_digits.h"
#include "terminal/emulation/control_bytes.h"
#include "terminal/emulation/digit_bytes.h"

namespace {

using namespace control_bytes;

// The numbers of operating-system commands that set the title.
bool IsTitleNumber(const std::string& number) {
    return number.empty() || number == "0" || number == "1" || number == "2" ||
           (number.size() == 1 && !IsDigit(static_cast<unsigned char>(number[0])));
}

// CAN and SUB cancel a string in progress.
bool IsCancel(int b) {
    return b == CAN || b == SUB;
}

}  // namespace

void TermEmulator::CloseStrings() {
    dcsState_ = 0;
    dcsLength_ = 0;
    udkNumber_ = 0;
    udkValue_.clear();
    oscState_ = 0;
    oscAfterEscape_ = false;
    oscText_.clear();
    hostCommandCapture_ = false;
    hostCommandText_.clear();
}

// ESC ]: the command's number comes first, up to its ';'. 'R' alone resets the palette at
// once; 0, 1, 2, no number or a single other byte that is no digit open a title, 4 a colour
// command; every other command (3, 7, 8, 10, 11, 52, 104, 112, 133, ...) is collected to
// its terminator and ignored.
TermEmulator::Step TermEmulator::OpenOperatingSystemCommand() {
    oscText_.clear();
    oscAfterEscape_ = false;
    oscState_ = kOscNumber;
    return Step::Done;
}

// A command ends at BEL or ST (ESC \). ESC and any other byte, CR and LF abandon it (a
// colour command still applies at ESC) and are then interpreted as usual; CAN and SUB
// cancel it. Text beyond kMaxStringLength drops the command.
bool TermEmulator::OperatingSystemCommandByte(int b) {
    if (oscAfterEscape_) {
        oscAfterEscape_ = false;
        if (b == '\\') {
            EndOperatingSystemCommand(true);
            return true;
        }
        EndOperatingSystemCommand(oscState_ == kOscColor);
        StepByte(ESC);
        return false;
    }
    if (b == BEL) {
        EndOperatingSystemCommand(true);
        return true;
    }
    if (b == ESC) {
        oscAfterEscape_ = true;
        return true;
    }
    if (IsCancel(b)) {
        EndOperatingSystemCommand(false);
        return true;
    }
    if (b == LF || b == CR) {
        EndOperatingSystemCommand(false);
        return false;
    }
    if (oscState_ == kOscNumber) {
        if (b == 'R' && oscText_.empty()) {
            oscState_ = kOscNone;
            ResetPalette();
            return true;
        }
        if (b == ';') {
            oscState_ = oscText_ == "4"           ? kOscColor
                        : IsTitleNumber(oscText_) ? kOscTitle
                                                  : kOscIgnored;
            oscText_.clear();
            return true;
        }
    }
    if (static_cast<int>(oscText_.size()) >= kMaxStringLength) {
        EndOperatingSystemCommand(false);
        return false;
    }
    oscText_ += static_cast<char>(b & 0xFF);
    return true;
}

// ESC P parameters | key/value;key/value ... ST: user-defined keys. Every byte of the
// string goes here until the terminator.
bool TermEmulator::DeviceControlByte(int b, Step& step) {
    if (++dcsLength_ > kMaxStringLength || IsCancel(b)) {
        // CAN and SUB cancel the string; an unterminated one is dropped at the cap, and the
        // output is interpreted again.
        dcsState_ = 0;
        dcsLength_ = 0;
        udkNumber_ = 0;
        udkValue_.clear();
        return IsCancel(b);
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
            if (second == ESC || second == ST || IsCancel(second)) {
                // A lone digit before the terminator is dropped; the terminator acts.
                --position_;
                break;
            }
            ++dcsLength_;
            const int high = platform::HexDigitValue(b);
            const int low = platform::HexDigitValue(second);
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
    // A text of the full cap still ends at its LF; one byte more drops it.
    if (b != LF && static_cast<int>(hostCommandText_.size()) >= kMaxStringLength) {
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
