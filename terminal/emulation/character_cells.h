// The cells that one received character takes on a screen that keeps one byte per cell in
// the session's code page: as many cells as the host counts for it (two for East Asian wide
// and fullwidth characters, none for combining marks and other zero-width characters), so
// that the rest of the line stays where the host put it. A character that the code page
// lacks is '?' in each of its byte cells and is kept as a code point beside them, except the
// box-drawing characters, which become the DEC line-drawing cell of the same shape (double
// and heavy lines as single ones).
#pragma once

#include <cstdint>

// The display width the host gives a character: 0, 1 or 2 (characters below U+0300 other
// than combining marks take 1).
int CharacterWidth(char32_t ch);

// The DEC Special Graphics code ('q', 'x', 'l' ...) of a box-drawing character U+2500 to
// U+257F, or 0 for every other character and the diagonals.
char BoxDrawingGlyph(char32_t ch);

// What a character shows as: no cell, or one or two cells of display bytes.
struct CharacterCells {
    char bytes[2] = {};
    int count = 0;
    // The bytes are DEC Special Graphics codes, stored as line-drawing cells.
    bool lineDrawing = false;
    // The character itself when the code page lacks it (the bytes are then '?'), else 0.
    char32_t character = 0;
};

// The cells of a character that is not one of the plain ones below.
CharacterCells CellsOfOtherCharacter(char32_t ch, const char* bytes, int count);

// The cells of a decoded character whose display bytes in the session's code page are
// `bytes` (count 1 or 2; a lone '?' for a character that the code page lacks).
inline CharacterCells CellsOfCharacter(char32_t ch, const char* bytes, int count) {
    // Below the combining marks every character that the code page holds takes one cell
    // (or, in a double-byte code page, its two): the display bytes as they are.
    if (ch < 0x300 && count >= 1 && (bytes[0] != '?' || ch == '?')) {
        CharacterCells cells;
        cells.bytes[0] = bytes[0];
        cells.bytes[1] = count > 1 ? bytes[1] : '\0';
        cells.count = count > 1 ? 2 : 1;
        return cells;
    }
    return CellsOfOtherCharacter(ch, bytes, count);
}
