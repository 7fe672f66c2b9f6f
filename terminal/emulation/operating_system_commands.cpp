// OperatingSystemCommands: collecting a command and applying titles and palette colours.
#include "terminal/emulation/operating_system_commands.h"

#include <algorithm>
#include <string>

#include "platform/hex_digits.h"
#include "terminal/emulation/control_bytes.h"
#include "terminal/emulation/digit_bytes.h"
#include "terminal/emulation/host_text.h"

namespace {

using namespace control_bytes;

// The largest palette index worth parsing; the session refuses every index above 255.
constexpr int kIndexLimit = 100000;

// One colour component of an X11 "rgb:" colour value, 1 to 4 hexadecimal digits, as 8
// bits: the digits are scaled to 16 bits (so "f", "ff", "fff" and "ffff" are all full
// intensity) and the high byte is taken, so "rgb:1234/..." gives 0x12. -1 when malformed.
int ParseComponent(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) {
        return -1;
    }
    int value = 0;
    for (char c : digits) {
        const int digit = platform::HexDigitValue(static_cast<unsigned char>(c));
        if (digit < 0) {
            return -1;
        }
        value = value * 16 + digit;
    }
    switch (digits.size()) {
        case 1:
            value *= 0x1111;
            break;
        case 2:
            value *= 0x101;
            break;
        case 3:
            value = (value << 4) | (value >> 8);
            break;
        default:
            break;
    }
    return value >> 8;
}

// The colour of a colour value "name:R/G/B" (the text after the ':' counts) as
// 0x00BBGGRR; false when it is not three valid components.
bool ParseColor(std::string_view spec, platform::DWORD& color) {
    std::string_view rest = spec.substr(spec.find(':') + 1);
    int components[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::size_t slash = i < 2 ? rest.find('/') : rest.size();
        if (slash == std::string_view::npos) {
            return false;
        }
        components[i] = ParseComponent(rest.substr(0, slash));
        if (components[i] < 0) {
            return false;
        }
        rest.remove_prefix(i < 2 ? slash + 1 : slash);
    }
    color = static_cast<platform::DWORD>(components[0] | components[1] << 8 | components[2] << 16);
    return true;
}

// The palette index of a pair: its leading digits; -1 when it has none.
int ParseIndex(std::string_view text) {
    int index = -1;
    for (char c : text) {
        if (!IsDigit(c)) {
            break;
        }
        index = std::min((index < 0 ? 0 : index) * 10 + (c - '0'), kIndexLimit);
    }
    return index;
}

// The numbers of operating-system commands that set the title.
bool IsTitleNumber(const std::string& number) {
    return number.empty() || number == "0" || number == "1" || number == "2" ||
           (number.size() == 1 && !IsDigit(static_cast<unsigned char>(number[0])));
}

}  // namespace

OperatingSystemCommands::OperatingSystemCommands(ISessionTitles& titles, ISessionSettings& settings,
                                                 const EmulationOptions& options,
                                                 const EmulationHost& host)
    : titles_(titles), settings_(settings), options_(options), host_(host) {}

// The command's number comes first, up to its ';'.
void OperatingSystemCommands::Open() {
    text_.clear();
    afterEscape_ = false;
    state_ = kNumber;
}

void OperatingSystemCommands::Close() {
    state_ = kNone;
    afterEscape_ = false;
    text_.clear();
}

// A command ends at BEL or ST (ESC \). ESC and any other byte, CR and LF abandon it (a
// colour command still applies at ESC) and are then interpreted as usual; CAN and SUB
// cancel it. Text beyond the cap drops the command.
OperatingSystemCommands::Byte OperatingSystemCommands::TakeByte(int b) {
    if (afterEscape_) {
        afterEscape_ = false;
        if (b == '\\') {
            End(true);
            return Byte::Taken;
        }
        End(state_ == kColor);
        return Byte::EscapeAndPassed;
    }
    if (b == BEL) {
        End(true);
        return Byte::Taken;
    }
    if (b == ESC) {
        afterEscape_ = true;
        return Byte::Taken;
    }
    if (IsCancel(b)) {
        End(false);
        return Byte::Taken;
    }
    if (b == LF || b == CR) {
        End(false);
        return Byte::Passed;
    }
    if (state_ == kNumber) {
        if (b == 'R' && text_.empty()) {
            state_ = kNone;
            titles_.ResetPalette();
            return Byte::Taken;
        }
        if (b == ';') {
            state_ = text_ == "4" ? kColor : IsTitleNumber(text_) ? kTitle : kIgnored;
            text_.clear();
            return Byte::Taken;
        }
    }
    if (static_cast<int>(text_.size()) >= SequenceParser::kMaxStringLength) {
        End(false);
        return Byte::Passed;
    }
    text_ += static_cast<char>(b & 0xFF);
    return Byte::Taken;
}

void OperatingSystemCommands::End(bool apply) {
    const int state = state_;
    state_ = kNone;
    afterEscape_ = false;
    std::string text;
    text.swap(text_);
    if (!apply) {
        return;
    }
    if (state == kTitle) {
        ApplyTitle(text);
    } else if (state == kColor) {
        ApplyColorCommand(text);
    }
}

// ESC ] x ; title BEL (or ST): the title of the session, and of the frame when the
// session is the one it shows.
void OperatingSystemCommands::ApplyTitle(const std::string& text) {
    if (options_.ignoreWindowTitleChangeRequests) {
        return;
    }
    std::u16string title = DecodeHostText(settings_.GetEncodingTransformer(), text);
    if (options_.useTitleBar && host_.document != nullptr) {
        const std::string titleBar = settings_.GetEmulationText(EmulationTextOption::TitleBar);
        if (titleBar.find("%x") != std::string::npos || titleBar.find("%X") != std::string::npos) {
            title = host_.document->ExpandTitleBar(title);
        }
    }
    titles_.SetHostTitle(title);
    if (host_.document != nullptr) {
        host_.document->OnTitleChanged();
        if (host_.document->IsActiveSession()) {
            host_.document->SetFrameTitle(titles_.GetWindowTitle());
        }
    }
}

// ESC ] 4 ; index ; spec ; index ; spec ... (BEL or ST): palette entries. A spec without
// ':' ends the list; a pair with a malformed colour or an index the session refuses sets
// nothing.
void OperatingSystemCommands::ApplyColorCommand(const std::string& text) {
    std::string_view rest = text;
    for (;;) {
        const std::size_t separator = rest.find(';');
        if (separator == std::string_view::npos) {
            return;
        }
        const int index = ParseIndex(rest.substr(0, separator));
        rest.remove_prefix(separator + 1);
        const std::size_t end = std::min(rest.find(';'), rest.size());
        const std::string_view spec = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (spec.find(':') == std::string_view::npos) {
            return;
        }
        platform::DWORD color = 0;
        if (index >= 0 && ParseColor(spec, color)) {
            titles_.SetPaletteColor(index, color);
        }
    }
}
