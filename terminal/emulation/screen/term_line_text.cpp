// TermLine: the line's text: copying it out, the cells of double-byte characters, and
// searching. Each reader writes out the blank tail first, since it reads the arrays.
#include <algorithm>
#include <cstring>

#include "platform/text.h"
#include "terminal/emulation/screen/term_line.h"

using platform::BYTE;

namespace {

// Byte classes for searching: ASCII only, whatever the process locale.
bool IsAsciiLetter(BYTE b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}
bool IsAsciiLetterOrDigit(BYTE b) {
    return IsAsciiLetter(b) || (b >= '0' && b <= '9');
}
BYTE FoldAscii(BYTE b) {
    return b >= 'A' && b <= 'Z' ? static_cast<BYTE>(b + ('a' - 'A')) : b;
}

// The plain character of a DEC line-drawing glyph.
char PlainLineDrawing(char c) {
    if ((c >= 'j' && c <= 'n') || (c >= 't' && c <= 'w')) {
        return '+';
    }
    if (c >= 'o' && c <= 'q') {
        return '-';
    }
    if (c == 'r' || c == 's') {
        return '_';
    }
    if (c == 'x') {
        return '|';
    }
    return c;
}

// The plain character of an OEM box-drawing byte.
char PlainBoxDrawing(char c) {
    const auto b = static_cast<BYTE>(c);
    if (b == 0xB3 || b == 0xBA) {
        return '|';
    }
    if (b == 0xC4 || b == 0xCD) {
        return '-';
    }
    if (b >= 0xB4 && b <= 0xDA) {
        return '+';
    }
    return c;
}

}  // namespace

int TermLine::CopyText(char* destination, int first, int maximum) const {
    MaterializeTail();
    if (!destination || first < 0) {
        return 0;
    }
    const int count = std::min(lastUsed_ - first + 1, maximum);
    if (count <= 0) {
        return 0;
    }
    std::memcpy(destination, chars_ + first, static_cast<std::size_t>(count));
    return count;
}

int TermLine::CopyPlainText(char* destination, int first, int maximum, bool translateBox) const {
    const int count = CopyText(destination, first, maximum);
    for (int i = 0; i < count; ++i) {
        if (attrs_[first + i] & TERM_ATTR_LINE_DRAWING) {
            destination[i] = PlainLineDrawing(destination[i]);
        }
        if (translateBox) {
            destination[i] = PlainBoxDrawing(destination[i]);
        }
    }
    return count;
}

std::string TermLine::GetText(int first, int last) const {
    MaterializeTail();
    first = std::max(first, 0);
    last = std::min(last, cellCount_ - 1);
    if (first > last) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(chars_) + first,
                       static_cast<std::size_t>(last - first + 1));
}

namespace {

void AppendCodePoint(std::u16string& text, char32_t ch) {
    if (ch < 0x10000) {
        text += static_cast<char16_t>(ch);
        return;
    }
    ch -= 0x10000;
    text += static_cast<char16_t>(0xD800 + (ch >> 10));
    text += static_cast<char16_t>(0xDC00 + (ch & 0x3FF));
}

}  // namespace

std::u16string TermLine::GetTextW(int first, int last, platform::UINT codePage) const {
    const std::string bytes = GetText(first, last);
    if (codePoints_ == nullptr) {
        return platform::ToUtf16(bytes, codePage);
    }
    first = std::max(first, 0);
    std::u16string text;
    std::size_t plain = 0;  // the first byte not yet converted
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::size_t column = static_cast<std::size_t>(first) + i;
        const char32_t ch = codePoints_[column];
        // The second cell of a wide character whose first cell was overwritten shows its byte.
        const bool orphan = ch == TERM_WIDE_TRAIL && (column == 0 || codePoints_[column - 1] == 0 ||
                                                      codePoints_[column - 1] == TERM_WIDE_TRAIL);
        if (ch == 0 || orphan) {
            continue;
        }
        text += platform::ToUtf16(std::string_view(bytes).substr(plain, i - plain), codePage);
        plain = i + 1;
        if (ch != TERM_WIDE_TRAIL) {
            AppendCodePoint(text, ch);
        }
    }
    text += platform::ToUtf16(std::string_view(bytes).substr(plain), codePage);
    return text;
}

void TermLine::GetDbcsCell(int column, platform::UINT codePage, int& first, int& last) const {
    MaterializeTail();
    first = last = column;
    if (column < 0 || column > lastUsed_) {
        return;
    }
    int at = 0;
    while (at <= lastUsed_) {
        const int width =
            platform::IsDBCSLeadByteEx(codePage, chars_[at]) && at + 1 < cellCount_ ? 2 : 1;
        if (column < at + width) {
            first = at;
            last = at + width - 1;
            return;
        }
        at += width;
    }
}

void TermLine::GetDbcsRange(int firstColumn, int lastColumn, platform::UINT codePage, int& first,
                            int& last) const {
    int ignored = 0;
    GetDbcsCell(firstColumn, codePage, first, ignored);
    GetDbcsCell(lastColumn, codePage, ignored, last);
}

bool TermLine::Find(std::u16string_view pattern, platform::DWORD flags, int step, int& start,
                    int& end, platform::UINT codePage) const {
    return FindBytes(platform::FromUtf16(pattern, codePage), flags, step, start, end);
}

bool TermLine::FindBytes(std::string_view pattern, platform::DWORD flags, int step, int& start,
                         int& end) const {
    if (pattern.empty()) {
        return false;
    }
    MaterializeTail();
    step = step < 0 ? -1 : 1;
    int position = start;
    if (step > 0) {
        if (position > lastUsed_) {
            return false;
        }
        position = std::max(position, 0);
    } else {
        if (position < 0) {
            return false;
        }
        position = std::min(position, lastUsed_);
    }
    const bool matchCase = flags & TERM_FIND_MATCH_CASE;
    const bool wholeWord = flags & TERM_FIND_WHOLE_WORD;
    const int length = static_cast<int>(
        std::min<std::size_t>(pattern.size(), static_cast<std::size_t>(cellCount_) + 1));
    auto same = [matchCase](BYTE a, BYTE b) {
        return a == b || (!matchCase && IsAsciiLetter(a) && FoldAscii(a) == FoldAscii(b));
    };
    // Cells past the last used column count as blanks, never as word characters.
    auto wordAt = [this](int column) {
        return column >= 0 && column <= lastUsed_ && IsAsciiLetterOrDigit(chars_[column]);
    };
    for (; position >= 0 && position <= lastUsed_; position += step) {
        const int last = position + (length - 1) * step;
        if (last < 0 || last > lastUsed_) {
            // Forward, no later position fits either; backward neither.
            break;
        }
        int i = 0;
        while (i < length && same(static_cast<BYTE>(pattern[static_cast<std::size_t>(i)]),
                                  chars_[position + i * step])) {
            ++i;
        }
        if (i < length) {
            continue;
        }
        const int low = std::min(position, last);
        const int high = std::max(position, last);
        // A candidate inside a longer word is no whole-word match; the search goes on.
        if (wholeWord && (wordAt(low - 1) || wordAt(high + 1))) {
            continue;
        }
        start = position;
        end = last;
        return true;
    }
    return false;
}
