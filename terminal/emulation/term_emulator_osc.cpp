// TermEmulator: window titles and palette changes from the host's operating-system
// commands.
#include <algorithm>
#include <string>

#include "platform/hex_digits.h"
#include "terminal/emulation/digit_bytes.h"
#include "terminal/emulation/term_emulator.h"

namespace {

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

}  // namespace

void TermEmulator::EndOperatingSystemCommand(bool apply) {
    const int state = oscState_;
    oscState_ = kOscNone;
    oscAfterEscape_ = false;
    std::string text;
    text.swap(oscText_);
    if (!apply) {
        return;
    }
    if (state == kOscTitle) {
        ApplyTitle(text);
    } else if (state == kOscColor) {
        ApplyColorCommand(text);
    }
}

std::u16string TermEmulator::DecodeText(std::string_view bytes) {
    IEncodingTransformer& transformer = session_.GetEncodingTransformer();
    transformer.Reset();
    std::u16string text;
    for (char byte : bytes) {
        const auto b = static_cast<platform::BYTE>(byte);
        if (!transformer.PutByte(b)) {
            transformer.Reset();
            transformer.PutByte(b);
        }
        char32_t ch = 0;
        if (!transformer.GetChar(ch)) {
            continue;
        }
        if (ch > 0xFFFF) {
            ch -= 0x10000;
            text += static_cast<char16_t>(0xD800 + (ch >> 10));
            text += static_cast<char16_t>(0xDC00 + (ch & 0x3FF));
        } else {
            text += static_cast<char16_t>(ch);
        }
        transformer.Reset();
    }
    // An incomplete character at the end is dropped.
    transformer.Reset();
    return text;
}

// ESC ] x ; title BEL (or ST): the title of the session, and of the frame when the
// session is the one it shows.
void TermEmulator::ApplyTitle(const std::string& text) {
    if (options_.ignoreWindowTitleChangeRequests) {
        return;
    }
    std::u16string title = DecodeText(text);
    if (options_.useTitleBar && document_ != nullptr) {
        const std::string titleBar = session_.GetEmulationText(EmulationTextOption::TitleBar);
        if (titleBar.find("%x") != std::string::npos || titleBar.find("%X") != std::string::npos) {
            title = document_->ExpandTitleBar(title);
        }
    }
    session_.SetTitle(title);
    if (document_ != nullptr) {
        document_->OnTitleChanged();
        if (document_->IsActiveSession()) {
            document_->SetFrameTitle(session_.GetWindowTitle());
        }
    }
}

// ESC ] 4 ; index ; spec ; index ; spec ... (BEL or ST): palette entries. A spec without
// ':' ends the list; a pair with a malformed colour or an index the session refuses sets
// nothing.
void TermEmulator::ApplyColorCommand(const std::string& text) {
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
            session_.SetPaletteColor(index, color);
        }
    }
}

// ESC ] R: the configured colours back.
void TermEmulator::ResetPalette() {
    session_.ResetPalette();
}
