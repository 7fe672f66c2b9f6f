// Bounded scanf-style reading of UTF-16 option texts.
#include "linkdesk/values/text_scan.h"

#include <algorithm>
#include <limits>

#include "platform/text.h"

bool YTextScanner::ReadMagnitude(bool& negative, unsigned long long& magnitude) {
    std::size_t at = position_;
    while (at < text_.size() && platform::iswspace(text_[at])) {
        ++at;
    }
    negative = false;
    if (at < text_.size() && (text_[at] == u'+' || text_[at] == u'-')) {
        negative = text_[at++] == u'-';
    }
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

bool YTextScanner::ReadInt(platform::LONG& value) {
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!ReadMagnitude(negative, magnitude)) {
        return false;
    }
    const long long signedValue =
        negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    value = static_cast<platform::LONG>(
        std::clamp<long long>(signedValue, std::numeric_limits<platform::LONG>::min(),
                              std::numeric_limits<platform::LONG>::max()));
    return true;
}

bool YTextScanner::ReadUnsigned(platform::DWORD& value) {
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!ReadMagnitude(negative, magnitude)) {
        return false;
    }
    if (magnitude > std::numeric_limits<platform::DWORD>::max()) {
        value = std::numeric_limits<platform::DWORD>::max();
    } else {
        value = static_cast<platform::DWORD>(magnitude);
        if (negative) {
            value = 0u - value;
        }
    }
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
    YTextScanner(text).ReadInt(value);
    return value;
}
