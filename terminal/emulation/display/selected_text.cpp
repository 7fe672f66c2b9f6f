// Assembling the text of a selection row by row.
#include "terminal/emulation/display/selected_text.h"

#include "platform/text.h"

namespace {

// ASCII white space only, as the narrow text of the cells had it.
bool IsAsciiSpace(char16_t c) {
    // The range test must come before the cast: U+0120 cut to a char would be 0x20 and pass as a
    // space.
    return c < 0x80 && platform::isspace(static_cast<char>(c));
}

void TrimWhiteSpace(std::u16string& text) {
    std::size_t begin = 0;
    while (begin < text.size() && IsAsciiSpace(text[begin])) {
        ++begin;
    }
    std::size_t end = text.size();
    // Stopping at begin keeps the length from going below zero when the whole row is white space;
    // the result is then empty.
    while (end > begin && IsAsciiSpace(text[end - 1])) {
        --end;
    }
    text = text.substr(begin, end - begin);
}

}  // namespace

std::u16string AssembleSelectedText(const TermScreen& screen, const SelectionCells& cells, int mode,
                                    const SelectedTextOptions& options) {
    // Rows outside the screen's stored range, or in reverse order, give an empty text; this also
    // guards the unchecked dereference of GetLine below.
    if (cells.firstRow < screen.GetLowestUsedRow() || cells.lastRow >= screen.GetRows() ||
        cells.firstRow > cells.lastRow) {
        return {};
    }
    std::u16string text;
    for (int row = cells.firstRow; row <= cells.lastRow; ++row) {
        const TermLine& line = *screen.GetLine(row);
        std::u16string part;
        int first = 0;
        int last = 0;
        // A row without a span leaves part empty but can still add its line end below.
        if (SelectionRowSpan(screen, cells, mode, options.codePage, row, first, last)) {
            part = line.GetPlainTextW(first, last, options.translateBox, options.codePage);
        }
        if (options.trim) {
            TrimWhiteSpace(part);
        }
        text += part;
        // A wrapped row runs on into the next without a break, except in block mode: if only the
        // first of three rows wraps, one break follows the second and none the last.
        if (options.lineEnds && row != cells.lastRow &&
            (mode == TERM_SELECT_BLOCK || !line.IsWrapped())) {
            text += u"\r\n";
        }
    }
    return text;
}
