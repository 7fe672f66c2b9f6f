// Assembling the text of a selection row by row.
#include "terminal/emulation/display/selected_text.h"

#include "platform/text.h"

namespace {

void TrimWhiteSpace(std::string& text) {
    std::size_t begin = 0;
    while (begin < text.size() && platform::isspace(text[begin])) {
        ++begin;
    }
    std::size_t end = text.size();
    while (end > begin && platform::isspace(text[end - 1])) {
        --end;
    }
    text = text.substr(begin, end - begin);
}

}  // namespace

std::string AssembleSelectedText(const TermScreen& screen, const SelectionCells& cells, int mode,
                                 const SelectedTextOptions& options) {
    if (cells.firstRow < screen.GetLowestUsedRow() || cells.lastRow >= screen.GetRows() ||
        cells.firstRow > cells.lastRow) {
        return {};
    }
    std::string text;
    for (int row = cells.firstRow; row <= cells.lastRow; ++row) {
        const TermLine& line = *screen.GetLine(row);
        std::string part;
        int first = 0;
        int last = 0;
        if (SelectionRowSpan(screen, cells, mode, options.codePage, row, first, last)) {
            part.resize(static_cast<std::size_t>(last - first + 1));
            const int copied = line.CopyPlainText(part.data(), first, static_cast<int>(part.size()),
                                                  options.translateBox);
            part.resize(static_cast<std::size_t>(copied));
        }
        if (options.trim) {
            TrimWhiteSpace(part);
        }
        text += part;
        if (options.lineEnds && row != cells.lastRow &&
            (mode == TERM_SELECT_BLOCK || !line.IsWrapped())) {
            text += "\r\n";
        }
    }
    return text;
}
