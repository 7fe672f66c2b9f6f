// Reading the lines of user font map files.
#include "linkdesk/config/user_font_map.h"

#include <algorithm>
#include <cstdint>

#include "platform/hex_digits.h"
#include "platform/text.h"

namespace {

// A hexadecimal number at the start of the text as "%x" reads it: a sign, an optional "0x",
// digits (saturating at 32 bits). False when no digit begins the number.
bool ReadFontMapNumber(std::string_view text, std::uint32_t& number) {
    const bool negative = text.starts_with('-');
    std::size_t at = negative || text.starts_with('+') ? 1 : 0;
    const std::string_view prefix = text.substr(at, 2);
    if ((prefix == "0x" || prefix == "0X") && at + 2 < text.size() &&
        platform::HexDigitValue(text[at + 2]) >= 0) {
        at += 2;
    }
    if (at >= text.size() || platform::HexDigitValue(text[at]) < 0) {
        return false;
    }
    std::uint64_t value = 0;
    for (; at < text.size() && platform::HexDigitValue(text[at]) >= 0; ++at) {
        const auto digit = static_cast<std::uint64_t>(platform::HexDigitValue(text[at]));
        value = std::min<std::uint64_t>(value * 16 + digit, 0xFFFFFFFFu);
    }
    number = static_cast<std::uint32_t>(value);
    if (negative) {
        number = 0u - number;
    }
    return true;
}

}  // namespace

bool UserFontMapReader::AddLine(std::string_view line) {
    if (next_ >= map_.size()) {
        return false;
    }
    if (line.empty()) {
        return true;
    }
    std::size_t start = 0;
    while (start < line.size() && platform::isspace(line[start])) {
        ++start;
    }
    std::uint32_t number = 0;
    if (ReadFontMapNumber(line.substr(start), number)) {
        map_[next_] = static_cast<char16_t>(number & 0xFFFFu);
    }
    ++next_;
    return next_ < map_.size();
}
