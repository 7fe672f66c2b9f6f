// TermEventHandler: drawing runs of cells (colours, glyphs, text flags) and painting the
// window.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "terminal/emulation/display/display_glyphs.h"
#include "terminal/emulation/display/term_event_handler.h"

bool TermEventHandler::MapGlyph(platform::BYTE attributes, platform::BYTE ch, char16_t& wide,
                                platform::BYTE& narrow) const {
    if (attributes & TERM_ATTR_LINE_DRAWING) {
        if (ch > 0x7F) {
            narrow = ch;
            return false;
        }
        if (useUnicodeLineDrawing_) {
            wide = DecLineDrawingToUnicode(ch);
            return true;
        }
        narrow = DecLineDrawingToFont(ch);
        return false;
    }
    if (attributes & TERM_ATTR_WYSE_GRAPHICS) {
        if (useUnicodeLineDrawing_) {
            wide = WyseGraphicsToUnicode(ch);
            return true;
        }
        narrow = WyseGraphicsToFont(ch);
        return false;
    }
    if (userFontMap_) {
        wide = (*userFontMap_)[ch];
        return true;
    }
    narrow = ch;
    return false;
}

void TermEventHandler::DrawCells(TermDC dc, int row, const TermLine& line, int firstColumn,
                                 int lastColumn, int flags) {
    TermScreen* screen = Screen();
    if (screen == nullptr || !HasFontMetrics())
        return;
    RecomputeOrigins();
    // Rows outside the view are not drawn.
    const int hidden = GetHiddenRows();
    if (row < scrollPosition_ || row >= scrollPosition_ + clientHeight_ / cellHeight_ + hidden ||
        row >= screen->GetRows())
        return;
    const int lineSize = line.GetLineSize();
    const int width = GetCellWidth(lineSize);
    if (width <= 0)
        return;
    // The first column in view on a line of this size.
    const int firstVisible = firstColumn_ * GetCellWidth(0) / width;
    firstColumn = std::max({firstColumn, firstVisible, 0});
    lastColumn = std::min(lastColumn, line.GetCellCount() - 1);
    if (firstColumn > lastColumn)
        return;

    view_.SelectTermFont(dc, lineSize);
    const platform::BYTE* attrs = line.GetAttributeArray();
    const std::int16_t* foregrounds = line.GetForegroundArray();
    const std::int16_t* backgrounds = line.GetBackgroundArray();
    const bool colors = line.HasColorArrays();
    for (int start = firstColumn; start <= lastColumn;) {
        int end = start;
        while (end < lastColumn && attrs[end + 1] == attrs[start] &&
               (!colors || (foregrounds[end + 1] == foregrounds[start] &&
                            backgrounds[end + 1] == backgrounds[start])))
            ++end;
        DrawRun(dc, row, line, start, end, flags, width);
        start = end + 1;
    }
    view_.RestoreFont(dc);
}

void TermEventHandler::DrawRun(TermDC dc, int row, const TermLine& line, int first, int last,
                               int flags, int cellWidth) {
    const platform::BYTE attributes = line.GetAttributes(first);
    const bool colors = line.HasColorArrays();
    const ColorScheme& scheme = colorScheme_;
    // The blink phases count only when the scheme blinks.
    const int blinkFlags =
        scheme.enableBlink ? flags & (TERM_DRAW_BLINK_ON | TERM_DRAW_BLINK_OFF) : 0;
    if (blinkFlags != 0 && !(attributes & TERM_ATTR_BLINK))
        return;

    int foregroundIndex = colors ? line.GetForeground(first) : -1;
    const int backgroundIndex = colors ? line.GetBackground(first) : -1;
    // The cursor cell shows the complement of its background.
    if (colors && (flags & TERM_DRAW_CURSOR) && foregroundIndex != -1 && backgroundIndex != -1)
        foregroundIndex = backgroundIndex ^ 0xFF;

    const int schemeIndex = attributes & 0x07;
    COLORREF foreground = scheme.foreground[schemeIndex];
    if (colors && foregroundIndex >= 0) {
        // Bold shows the bright colour.
        const int bright = (attributes & TERM_ATTR_BOLD) && foregroundIndex < 8 ? 8 : 0;
        foreground = PaletteColor(foregroundIndex + bright, foreground);
    }
    COLORREF background = scheme.background[schemeIndex];
    if (colors && backgroundIndex >= 0) {
        // Blink that the scheme does not show as blinking shows a bright background.
        const int bright =
            (attributes & TERM_ATTR_BLINK) && !scheme.enableBlink && backgroundIndex < 8 ? 8 : 0;
        background = PaletteColor(backgroundIndex + bright, background);
    }
    if (attributes & TERM_ATTR_REVERSE)
        std::swap(foreground, background);
    if (flags & TERM_DRAW_INVERSE)
        std::swap(foreground, background);
    if (Screen()->IsReverseVideo())
        std::swap(foreground, background);
    if ((blinkFlags & TERM_DRAW_BLINK_OFF) || (attributes & TERM_ATTR_INVISIBLE))
        foreground = background;
    if (flags & TERM_DRAW_CURSOR) {
        const DisplaySessionOptions options = SessionOptions();
        if (options.useCursorColor)
            background = options.cursorColor;
    }

    int textFlags = 0;
    if ((attributes & TERM_ATTR_BOLD) && scheme.overstrikeBold && !colors)
        textFlags |= TERM_TEXT_OVERSTRIKE;
    if ((attributes & TERM_ATTR_UNDERLINE) && scheme.showUnderline)
        textFlags |= TERM_TEXT_UNDERLINE;

    const int count = last - first + 1;
    const int x = first * cellWidth + xOrigin_ + leftMargin_;
    const int y = RowTop(row);
    const platform::BYTE* chars = line.GetChars() + first;
    // One run is one text call: wide text when any glyph is a Unicode one.
    std::u16string wide(std::size_t(count), u' ');
    std::string narrow(std::size_t(count), ' ');
    std::vector<bool> isWide(std::size_t(count), false);
    bool anyWide = false;
    for (int i = 0; i < count; ++i) {
        char16_t w = 0;
        platform::BYTE n = 0;
        if (MapGlyph(attributes, chars[i], w, n)) {
            wide[std::size_t(i)] = w;
            isWide[std::size_t(i)] = true;
            anyWide = true;
        } else {
            narrow[std::size_t(i)] = char(n);
        }
    }
    if (!anyWide) {
        view_.DrawTextRunA(dc, foreground, background, textFlags, x, y, cellWidth, cellHeight_,
                           narrow.data(), count);
        return;
    }
    // Bytes drawn as they are inside a wide run keep their meaning in the code page.
    for (int i = 0; i < count; ++i) {
        if (isWide[std::size_t(i)])
            continue;
        const std::u16string converted =
            platform::ToUtf16(std::string_view(&narrow[std::size_t(i)], 1), codePage_);
        wide[std::size_t(i)] = converted.size() == 1 ? converted[0] : u'?';
    }
    view_.DrawTextRunW(dc, foreground, background, textFlags, x, y, cellWidth, cellHeight_,
                       wide.data(), count);
}

void TermEventHandler::Paint(TermDC dc) {
    TermScreen* screen = Screen();
    if (screen == nullptr || !HasFontMetrics())
        return;
    RecomputeOrigins();
    const int height = cellHeight_;
    const int hidden = GetHiddenRows();
    int firstRow = hidden + scrollPosition_;
    int lastRow = std::min(firstRow + clientHeight_ / height - 1, screen->GetRows() - 1);
    const int paintedWidth = PaintedWidth();

    TermRect clip;
    int bottom = clientHeight_;
    if (view_.GetSimpleClipBox(dc, clip)) {
        firstRow = std::max(FloorDivide(clip.top - yOrigin_, height), screen->GetLowestUsedRow());
        lastRow = std::min(FloorDivide(clip.bottom - 1 - yOrigin_, height), lastRow);
        bottom = clip.bottom;
    }

    const COLORREF margin = MarginColor();
    const int columns = screen->GetColumns();
    for (int row = firstRow; row <= lastRow; ++row) {
        const TermLine& line = *screen->GetLine(row);
        DrawCells(dc, row, line, 0, columns - 1, 0);
        const int top = RowTop(row);
        if (leftMargin_ > 0)
            view_.FillSolidRect(dc, {0, top, leftMargin_, top + height}, margin);
        const int cellsEnd = columns * GetCellWidth(line.GetLineSize()) + xOrigin_ + leftMargin_;
        if (cellsEnd < paintedWidth)
            view_.FillSolidRect(dc, {cellsEnd, top, paintedWidth, top + height}, margin);
    }
    // The area below the last row.
    const int below = RowTop(std::max(lastRow, firstRow - 1) + 1);
    if (below < bottom)
        view_.FillSolidRect(dc, {0, below, paintedWidth, bottom}, margin);

    if (cursorShown_)
        ShowCursor(dc);
    if (selectionExists_ || selecting_)
        HighlightSelection(dc);
}
