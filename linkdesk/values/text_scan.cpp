// Bounded scanf-style reading of UTF-16 option texts.
#include "linkdesk/values/text_scan.h"

#include <algorithm>
#include <limits>

#include "platform/text.h"

// Reads numbers, literal characters and words from a text by moving one position forward. ReadInt
// and ReadUnsigned share ReadMagnitude for the sign and digits, then convert the result by their
// own 32-bit rule. A failed number or character leaves the position where it was, while ReadWord
// keeps the white space it skipped even when it finds no word.
bool YTextScanner::ReadMagnitude(bool& negative, unsigned long long& magnitude) {
    std::size_t at = position_;
    while (at < text_.size() && platform::iswspace(text_[at])) {
        ++at;
    }
    negative = false;
    if (at < text_.size() && (text_[at] == u'+' || text_[at] == u'-')) {
        negative = text_[at++] == u'-';
    }
    // The cap lies above both 32-bit limits, so a capped number still counts as out of range to
    // the converters, and ten times the cap plus a digit fits in 64 bits however many digits
    // follow.
    constexpr unsigned long long kSaturated = 1ULL << 33;
    magnitude = 0;
    const std::size_t digits = at;
    for (; at < text_.size() && text_[at] >= u'0' && text_[at] <= u'9'; ++at) {
        magnitude = std::min(kSaturated, magnitude * 10 + (text_[at] - u'0'));
    }
    if (at == digits) {
        return false;
    }
    position_ = at;
    return true;
}

platform::LONG SignedFromMagnitude(bool negative, unsigned long long magnitude) {
    constexpr unsigned long long kLargest = std::numeric_limits<platform::LONG>::max();
    if (negative) {
        // With a minus sign 2147483648 is exactly the minimum, so only larger magnitudes clamp.
        return magnitude > kLargest + 1
                   ? std::numeric_limits<platform::LONG>::min()
                   : static_cast<platform::LONG>(-static_cast<long long>(magnitude));
    }
    return magnitude > kLargest ? std::numeric_limits<platform::LONG>::max()
                                : static_cast<platform::LONG>(magnitude);
}

platform::DWORD UnsignedFromMagnitude(bool negative, unsigned long long magnitude) {
    // Clamping comes before the sign, so "-5000000000" gives 4294967295 and not 1, while "-1"
    // wraps to 4294967295.
    if (magnitude > std::numeric_limits<platform::DWORD>::max()) {
        return std::numeric_limits<platform::DWORD>::max();
    }
    const auto value = static_cast<platform::DWORD>(magnitude);
    return negative ? 0u - value : value;
}

bool YTextScanner::ReadInt(platform::LONG& value) {
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!ReadMagnitude(negative, magnitude)) {
        return false;
    }
    value = SignedFromMagnitude(negative, magnitude);
    return true;
}

bool YTextScanner::ReadUnsigned(platform::DWORD& value) {
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!ReadMagnitude(negative, magnitude)) {
        return false;
    }
    value = UnsignedFromMagnitude(negative, magnitude);
    return true;
}

bool YTextScanner::ReadChar(char16_t c) {
    if (position_ >= text_.size() || text_[position_] != c) {
        return false;
    }
    ++position_;
    return true;
}

bool YTextScanner::ReadWord(std::u16string& word, std::size_t maxLength) {
    while (position_ < text_.size() && platform::iswspace(text_[position_])) {
        ++position_;
    }
    const std::size_t start = position_;
    while (position_ < text_.size() && position_ - start < maxLength &&
           !platform::iswspace(text_[position_])) {
        ++position_;
    }
    word.assign(text_.substr(start, position_ - start));
    return position_ > start;
}

platform::LONG TextToInt(std::u16string_view text) {
    platform::LONG value = 0;
    // Without a leading number ReadInt leaves the 0 in place; what follows the number is ignored,
    // so "12x" gives 12.
    YTextScanner(text).ReadInt(value);
    return value;
}
