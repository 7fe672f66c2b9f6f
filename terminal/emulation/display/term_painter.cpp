// TermPainter: drawing runs of cells, the window's paint, the cursor and blinking.
#include "terminal/emulation/display/term_painter.h"

#include <algorithm>
#include <optional>

// Draws the terminal's cells, margins and cursor, and records how far right each band of the
// window has ink so that later paints can be narrowed. Paint, RedrawRows and BlinkText pass rows
// to DrawCells, which cuts them into runs, composes each into run_ and hands it to the surface.
// run_ is shared scratch: a composed run lasts only until the next ComposeRun. Paint lends its
// style to the cursor and to the ink cache through paintStyle_, a pointer to a local that it
// clears before returning. cursorShown_ carries over from one paint to the next whether the cursor
// is to be drawn on top.
void TermPainter::ReloadUserFontMap() {
    IDisplaySession* session = viewport_.Session();
    userFontMap_ = session != nullptr ? session->LoadUserFontMap() : nullptr;
}

CellPaintStyle TermPainter::PaintStyle() {
    CellPaintStyle style;
    style.scheme = colorScheme_;
    if (IDisplaySession* session = viewport_.Session()) {
        session->GetPalette(style.palette);
        // Set only when the session has filled the palette; MarginColor falls back to the colour
        // scheme without it.
        style.hasPalette = true;
        const DisplaySessionOptions options = viewport_.SessionOptions();
        style.useCursorColor = options.useCursorColor;
        style.cursorColor = options.cursorColor;
    }
    const TermScreen* screen = viewport_.Screen();
    style.reverseVideo = screen != nullptr && screen->IsReverseVideo();
    style.unicodeLineDrawing = useUnicodeLineDrawing_;
    // A borrowed pointer: the style must not be used after ReloadUserFontMap has replaced the map.
    style.userFontMap = userFontMap_.get();
    style.codePage = viewport_.GetCodePage();
    return style;
}

COLORREF TermPainter::SchemeScreenBackground() const {
    const TermScreen* screen = viewport_.Screen();
    const bool reverse = screen != nullptr && screen->IsReverseVideo();
    return reverse ? colorScheme_.foreground[0] : colorScheme_.background[0];
}

// This colour also serves as the blank colour of the ink record. FindInkEnd compares run
// backgrounds with it, so if it differed from what blank cells are drawn in, empty cells would
// count as ink.
COLORREF TermPainter::MarginColor(const CellPaintStyle& style) const {
    const TermScreen* screen = viewport_.Screen();
    if (screen != nullptr && screen->HasColorArrays() && !screen->GetSchemeOverrides() &&
        style.hasPalette) {
        // The default cell background, which reverse video turns into the default
        // foreground (palette 7), so that margins and blank cells agree.
        const int index =
            screen->IsReverseVideo() ? TERM_DEFAULT_FOREGROUND : TERM_DEFAULT_BACKGROUND;
        return style.palette[static_cast<std::size_t>(index)];
    }
    return SchemeScreenBackground();
}

void TermPainter::DrawCells(TermDC dc, const CellPaintStyle& style, int row, const TermLine& line,
                            int firstColumn, int lastColumn, int flags) {
    const TermScreen* screen = viewport_.Screen();
    // Without font metrics there is no cell height to divide by below.
    if (screen == nullptr || !viewport_.HasFontMetrics()) {
        return;
    }
    // The origins must be up to date before RowTop and GetXOrigin are used for placing.
    viewport_.UpdateOrigins();
    const int height = viewport_.KeptCellHeight();
    // Rows outside the view are not drawn.
    const int scrollPosition = viewport_.GetScrollPosition();
    const int hidden = viewport_.KeptHiddenRows();
    // With scroll position 100, a client height of 480, rows of 16 pixels and 2 hidden rows, rows
    // 100 to 131 pass and 132 is left out.
    if (row < scrollPosition ||
        row >= scrollPosition + viewport_.GetClientHeight() / height + hidden ||
        row >= screen->GetRows()) {
        return;
    }
    const int lineSize = line.GetLineSize();
    const int width = viewport_.GetCellWidth(lineSize);
    if (width <= 0) {
        return;
    }
    // The first column in view on a line of this size.
    const int firstVisible = viewport_.GetFirstColumn() * viewport_.GetCellWidth(0) / width;
    // The first visible column is counted in cells of this line's width: scrolled by 10 cells of 8
    // pixels, a line with cells of 16 starts at 5. The division rounds down, so a cell cut by the
    // edge is still drawn.
    firstColumn = std::max({firstColumn, firstVisible, 0});
    // A line can hold fewer cells than the caller asked for.
    lastColumn = std::min(lastColumn, line.GetCellCount() - 1);
    if (firstColumn > lastColumn) {
        return;
    }

    ITermSurface& surface = viewport_.Surface();
    surface.SelectTermFont(dc, lineSize);
    const int y = viewport_.RowTop(row);
    const int left = viewport_.GetXOrigin() + viewport_.GetLeftMargin();
    CellRun& run = run_;
    // Each pass takes one run of cells that can be drawn with a single call. A run that ComposeRun
    // turns down is skipped, and the loop goes on after it.
    for (int start = firstColumn; start <= lastColumn;) {
        const int end = CellRunEnd(line, start, lastColumn);
        if (ComposeRun(line, start, end, flags, style)) {
            const int x = start * width + left;
            const int count = end - start + 1;
            if (run.wide) {
                surface.DrawTextRunW(dc, run.foreground, run.background, run.textFlags, x, y, width,
                                     height, run.wideText.data(), count);
            } else {
                surface.DrawTextRunA(dc, run.foreground, run.background, run.textFlags, x, y, width,
                                     height, run.narrowText.data(), count);
            }
        }
        start = end + 1;
    }
    surface.RestoreFont(dc);
    if (surface.DeferringPass() == 0) {
        // Drawn on the window (a receive pass only marks the cells for its paint), within
        // a clip that may leave some of the cells as they were.
        shownInk_.Use(InkGeometry(style));
        const int right = (lastColumn + 1) * width + left;
        // InkEnd judges the cells as drawn without flags. Drawn with flags, a blank cell can show,
        // as under an inverse cursor, so the whole span then counts as ink.
        shownInk_.Reaches(BandAt(y),
                          flags != 0 ? right : std::min(InkEnd(line, style) * width + left, right));
    }
}

void TermPainter::Paint(TermDC dc) {
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr || !viewport_.HasFontMetrics()) {
        return;
    }
    // The rows are placed, and the style taken, once for the whole paint.
    const TermViewport::PlacingHold placing(viewport_);
    ITermSurface& surface = viewport_.Surface();
    const int height = viewport_.KeptCellHeight();
    const int yOrigin = viewport_.GetYOrigin();
    const int leftMargin = viewport_.GetLeftMargin();
    // Starts at the first row below the hidden ones; a clip box may move it further up or down.
    int firstRow = viewport_.KeptHiddenRows() + viewport_.GetScrollPosition();
    int lastRow =
        std::min(firstRow + viewport_.GetClientHeight() / height - 1, screen->GetRows() - 1);
    const int paintedWidth = viewport_.PaintedWidth();

    TermRect clip;
    int bottom = viewport_.GetClientHeight();
    const bool clipped = surface.GetSimpleClipBox(dc, clip);
    if (clipped) {
        // Turns pixels into rows. Floor division matters above the origin, where plain division
        // would round -3 / 16 to row 0 instead of -1. The lower bound keeps GetLine to rows that
        // are in use.
        firstRow = std::max(FloorDivide(clip.top - yOrigin, height), screen->GetLowestUsedRow());
        // The clip's bottom is exclusive, hence the - 1: with rows of 16 pixels from origin 0, a
        // bottom of 32 ends at row 1, not row 2.
        lastRow = std::min(FloorDivide(clip.bottom - 1 - yOrigin, height), lastRow);
        bottom = clip.bottom;
    }

    const CellPaintStyle style = PaintStyle();
    // From here DrawCursorSpan reuses this style and InkEnd may cache. The remembered line is
    // reset with it, so that an address left from an earlier paint cannot match.
    paintStyle_ = &style;
    paintInkLine_ = nullptr;
    const COLORREF margin = MarginColor(style);
    // Must come before BandAt, which reads the geometry set here.
    shownInk_.Use(InkGeometry(style));
    const int columns = screen->GetColumns();
    for (int row = firstRow; row <= lastRow; ++row) {
        const TermLine& line = *screen->GetLine(row);
        int firstColumn = 0;
        int lastColumn = columns - 1;
        if (clipped) {
            // Only the cells the paint covers: an echo paints a cell or two, not its row.
            ClipColumns(line, clip, firstColumn, lastColumn);
        }
        DrawCells(dc, style, row, line, firstColumn, lastColumn, 0);
        const int top = viewport_.RowTop(row);
        if (leftMargin > 0) {
            // Filled after the cells, so the margin covers whatever a cell drew into it.
            surface.FillSolidRect(dc, {0, top, leftMargin, top + height}, margin);
        }
        // 80 columns of 8 pixels after a margin of 4 end at 644 when the origin is 0; with a
        // painted width of 650 the strip from 644 to 650 is filled.
        const int cellsEnd = columns * viewport_.GetCellWidth(line.GetLineSize()) +
                             viewport_.GetXOrigin() + leftMargin;
        if (cellsEnd < paintedWidth) {
            surface.FillSolidRect(dc, {cellsEnd, top, paintedWidth, top + height}, margin);
        }
        // A band that the clip covers only in part may keep older pixels in the rest of its
        // height, so its record is not replaced.
        if (clipped && clip.top <= top && top + height <= clip.bottom) {
            // The whole band within the clip rectangle is drawn again: cells and margins.
            const int ink = InkEnd(line, style) * viewport_.GetCellWidth(line.GetLineSize()) +
                            viewport_.GetXOrigin() + leftMargin;
            shownInk_.Drawn(BandAt(top), std::max(clip.left, 0), std::min(clip.right, paintedWidth),
                            ink);
        }
    }
    // The area below the last row.
    const int below = viewport_.RowTop(std::max(lastRow, firstRow - 1) + 1);
    if (below < bottom) {
        surface.FillSolidRect(dc, {0, below, paintedWidth, bottom}, margin);
    }

    // Comes last, because the rows above were drawn without the cursor and have painted over it.
    if (cursorShown_) {
        ShowCursor(dc);
    }
    // The style is about to go out of scope, and a line's address identifies a row only during the
    // paint; neither pointer may survive it.
    paintStyle_ = nullptr;
    paintInkLine_ = nullptr;
}

void TermPainter::ClipColumns(const TermLine& line, const TermRect& clip, int& firstColumn,
                              int& lastColumn) const {
    const int width = viewport_.GetCellWidth(line.GetLineSize());
    if (width <= 0) {
        return;
    }
    const int left = viewport_.GetXOrigin() + viewport_.GetLeftMargin();
    // With cells of 8 pixels starting at 4, a clip from 20 to 37 gives columns 2 to 4: (20 - 4) /
    // 8 = 2 and (37 - 1 - 4) / 8 = 4.
    firstColumn = std::max(firstColumn, FloorDivide(clip.left - left, width));
    lastColumn = std::min(lastColumn, FloorDivide(clip.right - 1 - left, width));
    // An empty range is handed back as it is, and DrawCells then draws nothing. Returning here
    // also avoids looking up characters at columns outside the line.
    if (firstColumn > lastColumn) {
        return;
    }
    // A double-byte character at either edge is drawn whole, from its first byte.
    int first = firstColumn;
    int last = firstColumn;
    line.GetDbcsCell(firstColumn, viewport_.GetCodePage(), first, last);
    firstColumn = first;
    // Looks up the character at the right edge; only its last cell is used, since firstColumn has
    // already been taken from the left one.
    line.GetDbcsCell(lastColumn, viewport_.GetCodePage(), first, last);
    lastColumn = last;
}

// Draws the cells without the cursor, unlike Paint. The rows must exist on the screen, because
// GetLine's result is dereferenced untested.
void TermPainter::RedrawRows(TermDC dc, int firstRow, int lastRow) {
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr || !viewport_.HasFontMetrics()) {
        return;
    }
    const int columns = screen->GetColumns();
    if (!screen->HasColorArrays()) {
        // Without colour arrays the cells past a row's last used column are the screen's
        // background: fill the rows first and draw only the used cells.
        const TermRect rows = viewport_.RegionRect(firstRow, lastRow);
        viewport_.Surface().FillSolidRect(dc, rows, SchemeScreenBackground());
    }
    // Taken once for all the rows, so they share one palette and colour scheme.
    const CellPaintStyle style = PaintStyle();
    for (int row = firstRow; row <= lastRow; ++row) {
        const TermLine& line = *screen->GetLine(row);
        const int last = screen->HasColorArrays() ? columns - 1 : line.GetLastUsedColumn();
        DrawCells(dc, style, row, line, 0, last, 0);
    }
}

ShownInk::Geometry TermPainter::InkGeometry(const CellPaintStyle& style) {
    const int height = viewport_.KeptCellHeight();
    ShownInk::Geometry geometry;
    geometry.cellHeight = height;
    // The offset of the row grid within the window, from 0 up to one less than the height: an
    // origin of -5 with rows of 16 gives -5 + 16 = 11. Scrolling by whole rows leaves it
    // unchanged, so bands keep their numbers.
    geometry.phase =
        height > 0 ? viewport_.GetYOrigin() - FloorDivide(viewport_.GetYOrigin(), height) * height
                   : 0;
    geometry.cellsLeft = viewport_.GetXOrigin() + viewport_.GetLeftMargin();
    geometry.cellWidth = viewport_.GetCellWidth(0);
    geometry.paintedWidth = viewport_.PaintedWidth();
    // Part of the geometry because ink is judged against this colour; what counts as blank changes
    // with it.
    geometry.blank = MarginColor(style);
    return geometry;
}

// Numbers the window's row-high bands by pixel, not by screen row: with phase 11 and height 16, y
// = 11 is band 0 and y = 27 is band 1. shownInk_.Use must already have been given the present
// geometry.
int TermPainter::BandAt(int y) const {
    const ShownInk::Geometry& geometry = shownInk_.Current();
    return geometry.cellHeight > 0 ? FloorDivide(y - geometry.phase, geometry.cellHeight) : -1;
}

int TermPainter::InkEnd(const TermLine& line, const CellPaintStyle& style) {
    // A paint asks for a row's ink as it draws the row's cells and again for the row's band;
    // the row does not change within the paint.
    if (paintStyle_ == &style && paintInkLine_ == &line) {
        return paintInkEnd_;
    }
    const int end = FindInkEnd(line, style);
    // Outside a paint nothing is remembered, as the line could change between two calls.
    if (paintStyle_ == &style) {
        paintInkLine_ = &line;
        paintInkEnd_ = end;
    }
    return end;
}

// Returns the column just past the last ink, or 0 for a row that is blank throughout. Runs can
// only be found from left to right, so their starts are collected first and then examined from the
// right, stopping at the first run with ink.
int TermPainter::FindInkEnd(const TermLine& line, const CellPaintStyle& style) {
    const TermScreen* screen = viewport_.Screen();
    // A line may have more or fewer cells than the screen has columns; the smaller count applies.
    // With no cells the result is 0.
    const int last = std::min(line.GetCellCount(), screen->GetColumns()) - 1;
    runStarts_.clear();
    for (int start = 0; start <= last; start = CellRunEnd(line, start, last) + 1) {
        runStarts_.push_back(start);
    }
    // From the last run back: spaces on the blank colour, without a line under them, draw
    // nothing but that colour. A run's text has one character for each of its cells.
    int end = last + 1;
    for (auto start = runStarts_.rbegin(); start != runStarts_.rend(); ++start) {
        CellRun& run = run_;
        // The cells of a run share their colours and flags: its first cell tells them.
        if (!ComposeRun(line, *start, *start, 0, style) ||
            run.background != shownInk_.Current().blank ||
            (run.textFlags & TERM_TEXT_UNDERLINE) != 0) {
            // A run that cannot be composed, has another background or is underlined counts as ink
            // up to its end, spaces included.
            return end;
        }
        // The result is read in three ways: beyond the run's start it is the end of the ink, a
        // negative value means the bytes do not settle it, and anything else means the run is
        // blank.
        const int ofBytes = RunInkEndOfBytes(line, *start, end - 1, style);
        if (ofBytes > *start) {
            return ofBytes;
        }
        if (ofBytes < 0) {
            // Only now is the whole run composed, overwriting the single cell that was probed in
            // run_.
            ComposeRun(line, *start, end - 1, 0, style);
            const std::size_t inked = run.wide ? run.wideText.find_last_not_of(u' ')
                                               : run.narrowText.find_last_not_of(' ');
            // The test serves both text types: npos is the largest size_t for either string.
            if (inked != std::string::npos) {
                // For a run starting at column 10 with the text "ab" and two spaces, the last
                // inked index is 1 and the result is 12.
                return *start + static_cast<int>(inked) + 1;
            }
        }
        // The run is blank, so the ink can end no later than where it starts; the run before it is
        // looked at next.
        end = *start;
    }
    return end;
}

bool TermPainter::ComposeRun(const TermLine& line, int first, int last, int flags,
                             const CellPaintStyle& style) {
    // Counted before composing, so runs that are turned down and single-cell probes are included.
    composedCells_ += static_cast<std::size_t>(last - first + 1);
    return ComposeCellRun(line, first, last, flags, style, run_);
}

// Moves the right edge of an area in to the furthest ink, old or new, and leaves the other three
// edges alone. Whenever that cannot be worked out, the area comes back whole, which costs time but
// leaves nothing unpainted.
TermRect TermPainter::OutputToPaint(const TermRect& area) {
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr || !viewport_.HasFontMetrics() || area.IsEmpty()) {
        return area;
    }
    const TermViewport::PlacingHold placing(viewport_);
    const CellPaintStyle style = PaintStyle();
    shownInk_.Use(InkGeometry(style));
    const int height = viewport_.KeptCellHeight();
    const int firstRow = std::max(viewport_.KeptHiddenRows() + viewport_.GetScrollPosition(),
                                  screen->GetLowestUsedRow());
    const int lastRow = std::min(viewport_.KeptHiddenRows() + viewport_.GetScrollPosition() +
                                     viewport_.GetClientHeight() / height - 1,
                                 screen->GetRows() - 1);
    const int left = viewport_.GetXOrigin() + viewport_.GetLeftMargin();
    TermRect cursor{};
    // A shown cursor whose place is unknown could lie anywhere in the area, so nothing is cut.
    if (cursorShown_ && !GetCursorRect(cursor)) {
        return area;
    }
    // Starting at the left edge, an area with no ink in it ends up with no width.
    int right = area.left;
    for (int band = BandAt(area.top); band * height + shownInk_.Current().phase < area.bottom;
         ++band) {
        // Only the rows of the screen in view: the area below them, or rows not yet used,
        // are painted as they are.
        const int top = band * height + shownInk_.Current().phase;
        const int row = FloorDivide(top - viewport_.GetYOrigin(), height);
        if (row < firstRow || row > lastRow) {
            return area;
        }
        const TermLine& line = *screen->GetLine(row);
        const int ink = InkEnd(line, style) * viewport_.GetCellWidth(line.GetLineSize()) + left;
        // Old ink counts as well as new: if the row now ends at 200 but the window still shows ink
        // up to 320, the paint must reach 320 to erase it.
        right = std::max({right, ink, shownInk_.Right(band)});
        if (cursorShown_ && cursor.top < top + height && top < cursor.bottom) {
            right = std::max(right, cursor.right);
        }
    }
    TermRect narrowed = area;
    // The area is only ever made narrower, even where ink reaches beyond it.
    narrowed.right = std::min(area.right, right);
    return narrowed;
}

// --- The cursor --------------------------------------------------------------------------------

bool TermPainter::GetCursorRect(TermRect& rect) {
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr || !viewport_.HasFontMetrics()) {
        return false;
    }
    viewport_.UpdateOrigins();
    const int row = screen->GetCursorRow();
    // Past the last column the cursor is shown on the last column.
    const int column = std::min(screen->GetCursorColumn(), screen->GetColumns() - 1);
    const TermLine& line = *screen->GetLine(row);
    const int width = viewport_.GetCellWidth(line.GetLineSize());
    if (width <= 0) {
        return false;
    }
    // A double-byte character is covered whole.
    int first = column;
    int last = column;
    line.GetDbcsCell(column, viewport_.GetCodePage(), first, last);

    const int left = viewport_.GetXOrigin() + viewport_.GetLeftMargin();
    // With cells of 8 pixels starting at 4, a cursor on column 10 spans 84 to 92; a character of
    // two cells spans 84 to 100.
    rect.left = first * width + left;
    rect.right = (last + 1) * width + left;
    const int top = viewport_.RowTop(row);
    rect.top = top;
    rect.bottom = top + viewport_.KeptCellHeight();
    // Every shape stays inside its row, however small the font.
    switch (viewport_.Session()->GetCursorStyle()) {
        case TERM_CURSOR_SHORT_BLOCK:
            // In a row 16 pixels high at 100, the block starts at 110. In a row of 5 pixels it
            // would start at 99, above the row, so 100 is kept.
            rect.top = std::max(top, rect.bottom - 6);
            break;
        case TERM_CURSOR_UNDERLINE:
            rect.top = std::max(top, rect.bottom - 3);
            break;
        case TERM_CURSOR_VERTICAL_BAR:
            rect.right = std::min(rect.right, rect.left + 2);
            break;
        case TERM_CURSOR_WIDE_VERTICAL_BAR:
            rect.right = std::min(rect.right, rect.left + 4);
            break;
        // The block cursor, and any style not listed, keeps the full cell.
        default:
            break;
    }
    return true;
}

// Shows or removes the cursor at its present cell, by the system caret or by painting. It tests
// neither the focus nor cursorShown_; callers decide on those.
void TermPainter::DrawCursor(TermDC dc, bool show) {
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr) {
        return;
    }
    ITermPointer& pointer = viewport_.Pointer();
    const bool systemCaret = viewport_.Options().GetUseSystemCaret();
    const int row = screen->GetCursorRow();
    const int scrollPosition = viewport_.GetScrollPosition();
    TermRect rect;
    if (row < scrollPosition || row > scrollPosition + screen->GetRows() - 1 ||
        !GetCursorRect(rect)) {
        if (systemCaret) {
            // The caret is an object of the window and would otherwise stay at its last place
            // after the row has left the view.
            pointer.HideCaret();
        }
        return;
    }
    if (systemCaret) {
        if (!show) {
            pointer.HideCaret();
            return;
        }
        // The size is fixed when a caret is created, so a new one is made when asked for, as after
        // a loss of focus. It starts hidden, which is why ShowCaret follows the positioning.
        if (recreateCaret_) {
            recreateCaret_ = false;
            pointer.DestroyCaret();
            pointer.CreateCaret(rect.Width(), rect.Height());
        }
        pointer.SetCaretPos(rect.left, rect.top);
        pointer.ShowCaret();
        return;
    }
    DrawCursorSpan(dc, rect, show);
}

// Relies on DrawCursor having checked the screen and worked out the rectangle.
void TermPainter::DrawCursorSpan(TermDC dc, const TermRect& rect, bool show) {
    const TermScreen* screen = viewport_.Screen();
    const int row = screen->GetCursorRow();
    const int column = std::min(screen->GetCursorColumn(), screen->GetColumns() - 1);
    const TermLine& line = *screen->GetLine(row);
    int first = column;
    int last = column;
    line.GetDbcsCell(column, viewport_.GetCodePage(), first, last);
    if (viewport_.Surface().DrawsLater()) {
        // A pass over received output only marks the cells for its paint, which draws them
        // and the cursor as they are then: nothing to compose here.
        viewport_.InvalidateCells(row, first, last);
        return;
    }
    std::optional<CellPaintStyle> ownStyle;
    // Within a paint the lent style is used. Otherwise one is built in ownStyle, which lives to
    // the end of the method and so keeps the reference valid.
    const CellPaintStyle& style =
        paintStyle_ != nullptr ? *paintStyle_ : ownStyle.emplace(PaintStyle());
    const int cursorStyle = viewport_.Session()->GetCursorStyle();
    if (!show || cursorStyle == TERM_CURSOR_BLOCK) {
        // The block cursor is the cell in inverse; hiding any shape redraws the cells.
        DrawCells(dc, style, row, line, first, last,
                  show ? TERM_DRAW_INVERSE | TERM_DRAW_CURSOR : 0);
        return;
    }
    // The thin shapes are filled over a cell that is already drawn; the text under them is not
    // drawn again.
    viewport_.Surface().FillSolidRect(dc, rect, CursorShapeColor(line, column, style));
    // Only direct drawing changes the window now, so only then is the ink record extended. The
    // block cursor needs no such step, since DrawCells records it.
    if (viewport_.Surface().DeferringPass() == 0) {
        shownInk_.Use(InkGeometry(style));
        shownInk_.Reaches(BandAt(rect.top), rect.right);
    }
}

void TermPainter::ShowCursor(TermDC dc) {
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr || !screen->IsCursorVisible()) {
        return;
    }
    // Set before the focus is tested, so a cursor shown while the window is inactive appears once
    // OnSetFocus runs.
    cursorShown_ = true;
    if (viewport_.Pointer().IsFocusedAndConnected()) {
        DrawCursor(dc, true);
    }
}

// With clearShown false the cursor is taken away only for the moment: cursorShown_ stays set and
// the next paint draws it again.
void TermPainter::HideCursor(TermDC dc, bool clearShown) {
    if (clearShown) {
        cursorShown_ = false;
    }
    if (viewport_.Screen() != nullptr && viewport_.Pointer().IsFocusedAndConnected()) {
        DrawCursor(dc, false);
    }
}

// --- Focus and blinking --------------------------------------------------------------------------

void TermPainter::OnSetFocus() {
    hasFocus_ = true;
    ITermPointer& pointer = viewport_.Pointer();
    if (viewport_.Options().GetUseSystemCaret()) {
        IDisplaySession* session = viewport_.Session();
        TermRect rect;
        if (session != nullptr && session->IsConnected() && GetCursorRect(rect)) {
            // The caret created next already has the right size, so DrawCursor need not make
            // another.
            recreateCaret_ = false;
            pointer.CreateCaret(rect.Width(), rect.Height());
            pointer.SetCaretPos(rect.left, rect.top);
            pointer.ShowCaret();
        }
        // The platform blinks its own caret, so the blink timer is not started on this path.
        return;
    }
    pointer.StartBlinkTimer();
    if (cursorShown_) {
        ScopedClientDC dc(viewport_.Surface());
        ShowCursor(dc.Get());
    }
}

void TermPainter::OnKillFocus() {
    if (viewport_.Options().GetUseSystemCaret()) {
        viewport_.Pointer().DestroyCaret();
        recreateCaret_ = true;
    } else if (cursorShown_ && viewport_.Screen() != nullptr) {
        ScopedClientDC dc(viewport_.Surface());
        // Calls DrawCursor directly, because HideCursor would first ask whether the window still
        // has the focus. cursorShown_ stays set, so OnSetFocus can bring the cursor back.
        DrawCursor(dc.Get(), false);
    }
    hasFocus_ = false;
}

bool TermPainter::BlinkText(TermDC dc) {
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr) {
        return false;
    }
    // Advanced even when nothing is drawn below, because BlinkCursor takes its phase from the same
    // counter without advancing it.
    ++blinkCount_;
    viewport_.RecomputeOrigins();
    const bool odd = (blinkCount_ & 1) != 0;
    const bool focusIndependent = viewport_.Options().GetFocusDoesNotAffectBlink();
    // Without the focus only odd ticks pass, and those draw the text in its on state, so blinking
    // text comes to rest visible.
    if (!colorScheme_.enableBlink ||
        !(focusIndependent || viewport_.Pointer().IsFocusedAndConnected() || odd) ||
        !viewport_.HasFontMetrics()) {
        return false;
    }
    // Only lines with blinking cells are drawn again.
    const int first = viewport_.GetHiddenRows() + viewport_.GetScrollPosition();
    const int last = std::min(first + viewport_.RowsThatFit() - 1, screen->GetRows() - 1);
    const CellPaintStyle style = PaintStyle();
    bool drawn = false;
    for (int row = first; row <= last; ++row) {
        const TermLine& line = *screen->GetLine(row);
        if (!line.HasBlink()) {
            continue;
        }
        // Ends at the last used column, as the cells after it have nothing that could blink.
        DrawCells(dc, style, row, line, 0, line.GetLastUsedColumn(),
                  odd ? TERM_DRAW_BLINK_ON : TERM_DRAW_BLINK_OFF);
        drawn = true;
    }
    return drawn;
}

void TermPainter::BlinkCursor(TermDC dc) {
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr) {
        return;
    }
    // Losing the focus does not stop the timer itself; the next tick ends it here, unless the
    // option keeps blinking going.
    if (!hasFocus_ && !viewport_.Options().GetFocusDoesNotAffectBlink()) {
        viewport_.Pointer().StopBlinkTimer();
        return;
    }
    if (cursorShown_ && screen->IsCursorVisible()) {
        const bool odd = (blinkCount_ & 1) != 0;
        // A cursor that does not blink is drawn at each tick. A blinking one follows the count:
        // shown at 7, hidden at 8.
        DrawCursor(dc, !viewport_.Session()->GetCursorBlink() || odd);
    }
}
