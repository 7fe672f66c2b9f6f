// The DEC line-drawing and Wyse graphics glyph tables.
#include "terminal/emulation/display/display_glyphs.h"

namespace {

// Maps a cell's byte to the glyph it shows under the DEC or Wyse graphics attribute, as a Unicode
// character or as a font byte. The DEC functions share these range bounds, which also size the
// Unicode table; the Wyse functions read the two halves of one table entry. No state is kept, and
// bytes outside a range are answered before a table is indexed.
constexpr platform::BYTE kDecFirst = 0x5F;
constexpr platform::BYTE kDecLast = 0x7E;

// 0x5F-0x7E.
constexpr char16_t kDecUnicode[kDecLast - kDecFirst + 1] = {
    0x0020,                                                  // _ blank
    0x2666,                                                  // ` diamond
    0x2592, 0x2409, 0x240C, 0x240D, 0x240A, 0x00B0, 0x00B1,  // a-g
    0x2424, 0x240B, 0x2518, 0x2510, 0x250C, 0x2514, 0x253C,  // h-n
    0x2500, 0x2500, 0x2500, 0x2500, 0x2500,                  // o-s scan lines
    0x251C, 0x2524, 0x2534, 0x252C, 0x2502,                  // t-x
    0x2264, 0x2265, 0x03C0, 0x2260, 0x00A3, 0x00B7,          // y-~
};

struct WyseGlyph {
    char16_t unicode;
    platform::BYTE font;
};

constexpr WyseGlyph kWyse[16] = {
    {0x252C, 0xC2}, {0x2514, 0xC0}, {0x250C, 0xDA}, {0x2510, 0xBF}, {0x251C, 0xC3}, {0x2518, 0xD9},
    {0x2502, 0xB3}, {0x2588, 0xDB}, {0x253C, 0xC5}, {0x2524, 0xB4}, {0x2500, 0xC4}, {0x2593, 0xB0},
    {0x2550, 0xCD}, {0x2534, 0xC1}, {0x2551, 0xBA}, {0x2591, 0xB1},
};

bool IsWyseGraphic(platform::BYTE ch) {
    return ch >= 0x30 && ch <= 0x7F;
}

}  // namespace

char16_t DecLineDrawingToUnicode(platform::BYTE ch) {
    if (ch < kDecFirst || ch > kDecLast) {
        return ch;
    }
    // The index is the distance from 0x5F: 0x71 gives 18, one of the U+2500 entries.
    return kDecUnicode[ch - kDecFirst];
}

platform::BYTE DecLineDrawingToFont(platform::BYTE ch) {
    // Tested apart because the subtraction below would turn 0x5F into slot 0 instead of a space.
    if (ch == kDecFirst) {
        return ' ';
    }
    if (ch > kDecFirst && ch <= kDecLast) {
        return static_cast<platform::BYTE>(ch - kDecFirst);
    }
    return ch;
}

char16_t WyseGraphicsToUnicode(platform::BYTE ch) {
    // The mask keeps the index within the 16 entries, so 0x3A and 0x4A both give entry 10, U+2500.
    return IsWyseGraphic(ch) ? kWyse[ch & 0x0F].unicode : u' ';
}

platform::BYTE WyseGraphicsToFont(platform::BYTE ch) {
    return IsWyseGraphic(ch) ? kWyse[ch & 0x0F].font : static_cast<platform::BYTE>(' ');
}
