// How cells look: the runs a line is drawn in, each run's colours and text flags, its
// glyphs, and the colour of a cursor shape. Pure functions of a line and the painting
// style, so that the display only places and draws what they compute.
//
// A run is a span of cells with the same attribute byte and, on a line with colour arrays,
// the same foreground and background index: one text-output call of the view.
#pragma once

#include <string>

#include "platform/types.h"
#include "terminal/emulation/display/display_services.h"
#include "terminal/emulation/screen/term_line.h"

// DrawCells flags.
constexpr int TERM_DRAW_INVERSE = 0x01;    // the cells are drawn in inverse video
constexpr int TERM_DRAW_CURSOR = 0x02;     // this is the cursor cell
constexpr int TERM_DRAW_BLINK_ON = 0x04;   // blink phase on: only blinking runs are drawn
constexpr int TERM_DRAW_BLINK_OFF = 0x08;  // blink phase off: blinking text is hidden

// What the look of a cell depends on besides the line.
struct CellPaintStyle {
    TermColorScheme scheme;
    // The session's palette, copied for the pass; without it the scheme's colours serve.
    DisplayPalette palette{};
    bool hasPalette = false;
    bool reverseVideo = false;    // the screen's whole-screen reverse video
    bool useCursorColor = false;  // "Use Cursor Color"
    COLORREF cursorColor = 0;     // "Cursor Color"
    // Line-drawing and Wyse glyphs as Unicode characters rather than font slots.
    bool unicodeLineDrawing = false;
    // The session's user font map (may be null).
    const UserFontMap* userFontMap = nullptr;
    // The code page of bytes drawn as they are inside a Unicode run.
    platform::UINT codePage = 0;
};

// One run, ready for the view's text output.
struct CellRun {
    COLORREF foreground = 0;
    COLORREF background = 0;
    int textFlags = 0;  // TERM_TEXT_...
    // Unicode text when any glyph is a Unicode one, else the bytes of narrowText.
    bool wide = false;
    std::u16string wideText;
    std::string narrowText;
};

// The last column of the run that starts at start, at most last.
int CellRunEnd(const TermLine& line, int start, int last);

// The run of cells first..last of a line drawn with TERM_DRAW_... flags; false when the
// blink phase leaves the run out (a run without blink while the scheme blinks).
bool ComposeCellRun(const TermLine& line, int first, int last, int flags,
                    const CellPaintStyle& style, CellRun& run);

// The column after the last cell of the run first..last whose glyph is not a space, read from
// the cells' bytes where the bytes are the glyphs (no line-drawing or Wyse graphics, no user
// font map, no kept character): first when every cell shows a space, -1 when a cell needs
// the run composed to tell. A byte other than the space is no space in any code page, in a
// run of bytes or of Unicode glyphs alike.
int RunInkEndOfBytes(const TermLine& line, int first, int last, const CellPaintStyle& style);

// The colour that fills a cursor shape other than the block on a cell: the cell's
// foreground as the cursor shows it (the complement of a palette background), or the
// session's cursor colour.
COLORREF CursorShapeColor(const TermLine& line, int column, const CellPaintStyle& style);
