// TermPainter: puts the shown session's cells on the view: runs of cells in their colours
// and glyphs, the window's paint, the cursor (five shapes, or the system caret) and blinking
// text and cursor. How a cell looks is cell_painting's; the painter places the runs and
// draws them through the view's surface.
//
// A drawing pass takes one CellPaintStyle (PaintStyle), which copies the session's palette
// once: the cells of the pass read their colours from that copy.
//
// Used only on the user-interface thread of the view's window.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/types.h"
#include "terminal/emulation/display/cell_painting.h"
#include "terminal/emulation/display/display_services.h"
#include "terminal/emulation/display/shown_ink.h"
#include "terminal/emulation/display/term_viewport.h"
#include "terminal/emulation/screen/term_line.h"

class TermPainter {
public:
    explicit TermPainter(TermViewport& viewport) : viewport_(viewport) {}
    TermPainter(const TermPainter&) = delete;
    TermPainter& operator=(const TermPainter&) = delete;

    // --- How cells look -------------------------------------------------------------------

    // Takes a copy of the scheme.
    void SetColorScheme(const TermColorScheme& scheme) { colorScheme_ = scheme; }
    // The scheme in use is this one, all 68 bytes of it.
    bool ColorSchemeEquals(const TermColorScheme& scheme) const { return colorScheme_ == scheme; }
    // Set by the view: "Use Unicode Line Drawing" is on and the font has no line-drawing
    // glyphs of its own.
    void SetUnicodeLineDrawing(bool on) { useUnicodeLineDrawing_ = on; }
    // Loads the shown session's user font map (none without a session).
    void ReloadUserFontMap();
    // The look of the cells of one drawing pass, with the session's palette copied in.
    CellPaintStyle PaintStyle();
    // The colour behind the cells: the scheme's normal background, or its normal
    // foreground under whole-screen reverse video.
    COLORREF SchemeScreenBackground() const;
    // The colour of the margins and of the area below the rows, in a pass's style.
    COLORREF MarginColor(const CellPaintStyle& style) const;

    // --- Drawing --------------------------------------------------------------------------

    // The one routine that puts cells on the screen: columns first..last of the row's
    // line, with TERM_DRAW_... flags, in the pass's style. Rows out of view are not drawn.
    void DrawCells(TermDC dc, const CellPaintStyle& style, int row, const TermLine& line,
                   int firstColumn, int lastColumn, int flags);
    // The window's paint: the rows the clip box touches, their margins and the area below
    // them, then the cursor when it is shown.
    void Paint(TermDC dc);
    // Rows first..last drawn again, as a screen notification asks: over the whole width
    // with colour arrays, else on the screen background up to each row's last used column.
    void RedrawRows(TermDC dc, int firstRow, int lastRow);
    // The part of `area` (output kept for the next paint) that can show anything new: a
    // row whose line is blank from some column on, and which the window shows blank from
    // there too, keeps that part as it is. Empty when nothing can have changed.
    TermRect OutputToPaint(const TermRect& area);

    // --- The cursor -----------------------------------------------------------------------

    // Marks the cursor shown (when the screen's cursor is visible) and draws it when the
    // view may show a cursor.
    void ShowCursor(TermDC dc);
    // Removes the cursor; with clearShown it is no longer meant to be on screen.
    void HideCursor(TermDC dc, bool clearShown);
    void DrawCursor(TermDC dc, bool show);
    // The cursor's rectangle in client pixels; false when there is no session or font.
    bool GetCursorRect(TermRect& rect);
    bool IsCursorShown() const { return cursorShown_; }

    // The cells whose runs were composed so far, drawn or looked at for their ink.
    std::size_t ComposedCells() const { return composedCells_; }
    // The caret takes the cursor's cell size at its next use (new fonts, a new style).
    void RecreateCaret() { recreateCaret_ = true; }

    // --- Focus and blinking ---------------------------------------------------------------

    // The window got or lost the focus: the caret or the blink timer and the cursor follow.
    void OnSetFocus();
    void OnKillFocus();
    // A tick of the blink timer: draws the lines with blinking cells in the next phase;
    // true when it drew any.
    bool BlinkText(TermDC dc);
    // The cursor's part of the tick (after BlinkText): blinks it, or stops the timer when the
    // window has no focus and the focus counts.
    void BlinkCursor(TermDC dc);

private:
    void DrawCursorSpan(TermDC dc, const TermRect& rect, bool show);
    // The geometry and blank colour the window is drawn in now.
    ShownInk::Geometry InkGeometry(const CellPaintStyle& style);
    // The band of the window that the row at y lies in.
    int BandAt(int y) const;
    // The column after the line's last cell that shows anything but the blank colour.
    int InkEnd(const TermLine& line, const CellPaintStyle& style);
    // InkEnd found from the line's runs.
    int FindInkEnd(const TermLine& line, const CellPaintStyle& style);
    // Composes cells first..last into run_ (ComposeCellRun), counting them.
    bool ComposeRun(const TermLine& line, int first, int last, int flags,
                    const CellPaintStyle& style);
    // Narrows first..last to the columns of the line whose cells meet the clip's width.
    void ClipColumns(const TermLine& line, const TermRect& clip, int& firstColumn,
                     int& lastColumn) const;

    TermViewport& viewport_;
    TermColorScheme colorScheme_;
    bool useUnicodeLineDrawing_ = false;
    // The session's user font map, loaded when the session is shown or its options change.
    std::shared_ptr<const UserFontMap> userFontMap_;
    bool cursorShown_ = false;
    // While a paint runs: its style, which the cursor's cells take, and the last row whose
    // ink it found.
    const CellPaintStyle* paintStyle_ = nullptr;
    const TermLine* paintInkLine_ = nullptr;
    int paintInkEnd_ = 0;
    bool recreateCaret_ = true;
    bool hasFocus_ = false;
    platform::DWORD blinkCount_ = 0;
    // The run being drawn, kept so that its text keeps its room from row to row.
    CellRun run_;
    std::size_t composedCells_ = 0;
    // How far right the window's rows show ink, from what was drawn on them.
    ShownInk shownInk_;
    // Kept from line to line: the columns where the runs of a line start.
    std::vector<int> runStarts_;
};
