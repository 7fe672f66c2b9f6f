// The width of characters and the cells that a character takes on the screen.
#include "terminal/emulation/character_cells.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "terminal/emulation/character_width_ranges.h"

using namespace character_width_data;

namespace {

// The first character that the width ranges may name.
constexpr char32_t kFirstNarrowException = kWidthRanges[0].first;
constexpr char32_t kBasicPlaneEnd = 0x10000;

// The widths of the basic plane, two bits a character, so that the common characters take
// one look-up instead of a search of the ranges.
constexpr std::array<std::uint8_t, kBasicPlaneEnd / 4> kBasicPlaneWidths = [] {
    std::array<std::uint8_t, kBasicPlaneEnd / 4> widths{};
    for (std::uint8_t& four : widths) {
        four = 0x55;  // four characters of width 1
    }
    for (const WidthRange& range : kWidthRanges) {
        for (char32_t ch = range.first; ch <= range.last && ch < kBasicPlaneEnd; ++ch) {
            const unsigned shift = (ch & 3) * 2;
            std::uint8_t& four = widths[ch >> 2];
            four = static_cast<std::uint8_t>((four & ~(3u << shift)) | (range.width << shift));
        }
    }
    return widths;
}();

}  // namespace

int CharacterWidth(char32_t ch) {
    if (ch < kFirstNarrowException) {
        return 1;
    }
    if (ch < kBasicPlaneEnd) {
        return (kBasicPlaneWidths[ch >> 2] >> ((ch & 3) * 2)) & 3;
    }
    const WidthRange* const end = std::end(kWidthRanges);
    const WidthRange* range =
        std::upper_bound(std::begin(kWidthRanges), end, ch,
                         [](char32_t value, const WidthRange& r) { return value < r.first; });
    if (range == std::begin(kWidthRanges)) {
        return 1;
    }
    --range;
    return ch <= range->last ? range->width : 1;
}

char BoxDrawingGlyph(char32_t ch) {
    return ch >= 0x2500 && ch <= 0x257F ? kBoxGlyphs[ch - 0x2500] : 0;
}

CharacterCells CellsOfOtherCharacter(char32_t ch, const char* bytes, int count) {
    CharacterCells cells;
    const int width = CharacterWidth(ch);
    if (width == 0) {
        return cells;
    }
    const bool lacking = count < 1 || (count == 1 && bytes[0] == '?');
    if (lacking) {
        const char glyph = BoxDrawingGlyph(ch);
        if (glyph != 0) {
            cells.bytes[0] = glyph;
            cells.count = 1;
            cells.lineDrawing = true;
            return cells;
        }
        cells.bytes[0] = cells.bytes[1] = '?';
        cells.count = width;
        if (ch != 0xFFFD) {
            cells.character = ch;
        }
        return cells;
    }
    cells.bytes[0] = bytes[0];
    cells.bytes[1] = count > 1 ? bytes[1] : ' ';
    // A double-byte character keeps its two cells; a wide one the code page holds in one
    // byte gets a blank second cell.
    cells.count = std::max(std::min(count, 2), width);
    return cells;
}
