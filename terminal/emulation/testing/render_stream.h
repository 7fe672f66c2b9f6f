// Renders what an emulation makes of a byte stream: the screen's lines as UTF-8, the
// cursor and the replies. The termscreen tool, the oracle comparisons, the benchmark and
// the fuzz target build on it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "terminal/emulation/screen/term_screen.h"
#include "terminal/emulation/testing/fake_encodings.h"

struct RenderedScreen {
    // One entry per row, UTF-8, trailing blanks removed; cells with the line-drawing or
    // the Wyse graphics attribute as their Unicode box-drawing characters.
    std::vector<std::string> lines;
    int cursorRow = 0;
    int cursorCol = 0;  // the column count when the cursor stands past the last column
    std::string replies;
    bool valid = true;  // false for an unknown emulation name (nothing rendered)
};

// A fresh session of rows x cols in that encoding, fed the bytes in one run.
RenderedScreen RenderStream(std::string_view emulationName, int rows, int cols,
                            TestEncoding encoding, std::string_view bytes);

// The Unicode character a DEC Special Graphics code 0x5F-0x7E shows; other codes map to
// themselves.
char32_t DecSpecialGraphicsToUnicode(char32_t code);

// The Unicode character a Wyse graphics character '0'-'?' shows (the box corners, tees
// and lines); other codes map to themselves.
char32_t WyseGraphicsToBoxDrawing(char32_t code);

// Appends the UTF-8 form of a code point (an invalid one as U+FFFD).
void AppendUtf8(std::string& text, char32_t codePoint);

// The text of a visible row of a screen (as in RenderedScreen::lines).
std::string RenderLine(const TermScreen& screen, int row);

// The cursor and every visible row of a screen.
RenderedScreen RenderScreen(const TermScreen& screen);

// One line per row, then "cursor: ROW COL", then "replies: " and the replies as
// two-digit lower-case hexadecimal bytes separated by spaces; each line ends with '\n'.
std::string FormatRenderedScreen(const RenderedScreen& screen);

// Everything the visible rows hold, cell by cell (characters, attributes, colours, line
// sizes, wrap flags) and the cursor: for comparing two screens exactly.
std::string DumpCells(const TermScreen& screen);

// Bytes as lower-case hexadecimal, separated by `separator`.
std::string HexBytes(std::string_view bytes, std::string_view separator = " ");
