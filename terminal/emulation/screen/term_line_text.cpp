// TermLine: the line's text: copying it out, the cells of double-byte characters, and
// searching. The readers take the arrays up to the extent and blanks past it, so that a
// compacted line is read as it is, never grown.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/code_page_codec.h"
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

void TermLine::CopyChars(char* destination, int first, int count) const {
    const int stored = std::clamp(extent_ + 1 - first, 0, count);
    std::memcpy(destination, chars_ + first, static_cast<std::size_t>(stored));
    std::memset(destination + stored, ' ', static_cast<std::size_t>(count - stored));
}

int TermLine::CopyText(char* destination, int first, int maximum) const {
    if (!destination || first < 0) {
        return 0;
    }
    const int count = std::min(lastUsed_ - first + 1, maximum);
    if (count <= 0) {
        return 0;
    }
    CopyChars(destination, first, count);
    return count;
}

int TermLine::CopyPlainText(char* destination, int first, int maximum, bool translateBox) const {
    const int count = CopyText(destination, first, maximum);
    for (int i = 0; i < count; ++i) {
        if (GetAttributes(first + i) & TERM_ATTR_LINE_DRAWING) {
            destination[i] = PlainLineDrawing(destination[i]);
        }
        if (translateBox) {
            destination[i] = PlainBoxDrawing(destination[i]);
        }
    }
    return count;
}

std::string TermLine::GetText(int first, int last) const {
    first = std::max(first, 0);
    last = std::min(last, cellCount_ - 1);
    if (first > last) {
        return {};
    }
    std::string text(static_cast<std::size_t>(last - first + 1), ' ');
    CopyChars(text.data(), first, last - first + 1);
    return text;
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
    return WithCodePoints(GetText(first, last), std::max(first, 0), codePage);
}

std::u16string TermLine::GetPlainTextW(int first, int last, bool translateBox,
                                       platform::UINT codePage) const {
    first = std::max(first, 0);
    if (last < first) {
        return {};
    }
    std::string bytes(static_cast<std::size_t>(last - first + 1), '\0');
    bytes.resize(static_cast<std::size_t>(
        CopyPlainText(bytes.data(), first, static_cast<int>(bytes.size()), translateBox)));
    return WithCodePoints(bytes, first, codePage);
}

std::u16string TermLine::WithCodePoints(std::string_view bytes, int first,
                                        platform::UINT codePage) const {
    if (codePoints_ == nullptr) {
        return platform::ToUtf16(bytes, codePage);
    }
    std::u16string text;
    std::size_t plain = 0;  // the first byte not yet converted
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::size_t column = static_cast<std::size_t>(first) + i;
        const int cell = static_cast<int>(column);
        const char32_t ch = GetCodePoint(cell);
        // The second cell of a wide character whose first cell was overwritten shows its byte.
        const bool orphan = ch == TERM_WIDE_TRAIL && (GetCodePoint(cell - 1) == 0 ||
                                                      GetCodePoint(cell - 1) == TERM_WIDE_TRAIL);
        if (ch == 0 || orphan) {
            continue;
        }
        text += platform::ToUtf16(bytes.substr(plain, i - plain), codePage);
        plain = i + 1;
        if (ch != TERM_WIDE_TRAIL) {
            AppendCodePoint(text, ch);
        }
    }
    text += platform::ToUtf16(bytes.substr(plain), codePage);
    return text;
}

void TermLine::GetDbcsCell(int column, platform::UINT codePage, int& first, int& last) const {
    first = last = column;
    if (column < 0 || column > lastUsed_) {
        return;
    }
    // The code page's codec is found once for the line rather than for each of its bytes;
    // without one every byte is a character of its own.
    const platform::CodePageCodec* codec = platform::FindCodePageCodec(codePage);
    if (codec == nullptr) {
        return;
    }
    int at = 0;
    while (at <= lastUsed_) {
        const int width = codec->IsLeadByte(GetChar(at)) && at + 1 < cellCount_ ? 2 : 1;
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

namespace {

// A character of a line as a search sees it: a byte cell, or a character kept as a code
// point (TERM_FIND_CODE_POINT | it) over its one or two cells.
struct SearchUnit {
    char32_t unit;
    int first;
    int last;
};

bool IsByteUnit(char32_t unit) {
    return unit <= 0xFF;
}

}  // namespace

bool TermLine::Find(std::u16string_view pattern, platform::DWORD flags, int step, int& start,
                    int& end, platform::UINT codePage) const {
    return FindCells(FindPatternOf(pattern, codePage), flags, step, start, end);
}

bool TermLine::FindBytes(std::string_view pattern, platform::DWORD flags, int step, int& start,
                         int& end) const {
    std::u32string units;
    units.reserve(pattern.size());
    for (char byte : pattern) {
        units += static_cast<char32_t>(static_cast<BYTE>(byte));
    }
    return FindCells(units, flags, step, start, end);
}

std::u32string TermLine::FindPatternOf(std::u16string_view pattern, platform::UINT codePage) {
    std::u32string units;
    for (std::size_t i = 0; i < pattern.size();) {
        const bool pair = pattern[i] >= 0xD800 && pattern[i] < 0xDC00 && i + 1 < pattern.size() &&
                          pattern[i + 1] >= 0xDC00 && pattern[i + 1] < 0xE000;
        const std::u16string_view character = pattern.substr(i, pair ? 2 : 1);
        i += character.size();
        // A character the code page lacks does not come back from its bytes.
        const std::string bytes = platform::FromUtf16(character, codePage);
        if (!bytes.empty() && platform::ToUtf16(bytes, codePage) == character) {
            for (char byte : bytes) {
                units += static_cast<char32_t>(static_cast<BYTE>(byte));
            }
        } else if (pair) {
            units += TERM_FIND_CODE_POINT |
                     (0x10000 + ((static_cast<char32_t>(character[0]) - 0xD800) << 10) +
                      (static_cast<char32_t>(character[1]) - 0xDC00));
        } else {
            units += TERM_FIND_CODE_POINT | character[0];
        }
    }
    return units;
}

bool TermLine::FindCells(std::u32string_view pattern, platform::DWORD flags, int step, int& start,
                         int& end) const {
    if (pattern.empty()) {
        return false;
    }
    std::vector<SearchUnit> units;
    units.reserve(static_cast<std::size_t>(lastUsed_ + 1));
    for (int column = 0; column <= lastUsed_; ++column) {
        const char32_t kept = GetCodePoint(column);
        if (kept == TERM_WIDE_TRAIL && !units.empty() && !IsByteUnit(units.back().unit) &&
            units.back().last == units.back().first) {
            units.back().last = column;
            continue;
        }
        const bool isKept = kept != 0 && kept != TERM_WIDE_TRAIL;
        units.push_back(
            {isKept ? TERM_FIND_CODE_POINT | kept : char32_t{GetChar(column)}, column, column});
    }
    const int count = static_cast<int>(units.size());
    step = step < 0 ? -1 : 1;
    // The first character from the start column on (forward), or the last one that begins
    // at or before it (backward).
    int position = 0;
    if (step > 0) {
        if (start > lastUsed_) {
            return false;
        }
        while (position < count && units[static_cast<std::size_t>(position)].first < start) {
            ++position;
        }
    } else {
        if (start < 0) {
            return false;
        }
        position = count - 1;
        while (position >= 0 && units[static_cast<std::size_t>(position)].first > start) {
            --position;
        }
    }
    const bool matchCase = flags & TERM_FIND_MATCH_CASE;
    const bool wholeWord = flags & TERM_FIND_WHOLE_WORD;
    const int length = static_cast<int>(
        std::min<std::size_t>(pattern.size(), static_cast<std::size_t>(cellCount_) + 1));
    auto same = [matchCase](char32_t a, char32_t b) {
        return a == b || (!matchCase && IsByteUnit(a) && IsByteUnit(b) &&
                          IsAsciiLetter(static_cast<BYTE>(a)) &&
                          FoldAscii(static_cast<BYTE>(a)) == FoldAscii(static_cast<BYTE>(b)));
    };
    auto unitAt = [&units](int index) -> const SearchUnit& {
        return units[static_cast<std::size_t>(index)];
    };
    // Characters past the last used column count as blanks, never as word characters.
    auto wordAt = [&](int index) {
        return index >= 0 && index < count && IsByteUnit(unitAt(index).unit) &&
               IsAsciiLetterOrDigit(static_cast<BYTE>(unitAt(index).unit));
    };
    for (; position >= 0 && position < count; position += step) {
        const int last = position + (length - 1) * step;
        if (last < 0 || last >= count) {
            // Forward, no later position fits either; backward neither.
            break;
        }
        int i = 0;
        while (i < length &&
               same(pattern[static_cast<std::size_t>(i)], unitAt(position + i * step).unit)) {
            ++i;
        }
        if (i < length) {
            continue;
        }
        // A candidate inside a longer word is no whole-word match; the search goes on.
        if (wholeWord &&
            (wordAt(std::min(position, last) - 1) || wordAt(std::max(position, last) + 1))) {
            continue;
        }
        start = unitAt(position).first;
        end = step > 0 ? unitAt(last).last : unitAt(last).first;
        return true;
    }
    return false;
}
