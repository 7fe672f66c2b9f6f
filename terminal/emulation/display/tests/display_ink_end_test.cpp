// How far right a row shows anything but the blank colour, as the output kept for a paint is
// narrowed to it: the blank cells at the end of a row are found from their bytes where the
// bytes are the glyphs, so that an echo on a short line composes a cell of each run it looks
// at rather than the whole row.
#include <vector>

#include "terminal/emulation/display/tests/display_fixture.h"

namespace {

class DisplayInkEndTest : public DisplayFixture {};

TEST_F(DisplayInkEndTest, TheOutputKeptForAPaintEndsWhereTheRowsInkEnds) {
    constexpr int kRow = 2;
    struct Cell {
        int column;
        const char* text;
        platform::BYTE attributes;
        int background;
    };
    struct Case {
        const char* name;
        std::vector<Cell> cells;
        int inkEnd;        // the column after the row's last inked cell
        int mostComposed;  // the cells composed to find it
    };
    const Case cases[] = {
        {"text then blank cells", {{0, "abc", 0, TERM_DEFAULT_BACKGROUND}}, 3, 1},
        {"spaces on a coloured background",
         {{0, "ab", 0, TERM_DEFAULT_BACKGROUND}, {2, "   ", 0, 4}},
         5,
         2},
        {"underlined spaces", {{0, "  ", TERM_ATTR_UNDERLINE, TERM_DEFAULT_BACKGROUND}}, 2, 2},
        {"line-drawing glyphs", {{5, "qq", TERM_ATTR_LINE_DRAWING, TERM_DEFAULT_BACKGROUND}}, 7, 4},
        {"a blank row", {}, 0, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Build({});
        for (const Cell& cell : test.cells) {
            Put(kRow, cell.column, cell.text, cell.attributes, TERM_DEFAULT_FOREGROUND,
                cell.background);
        }
        Screen().SetCursorRow(20);
        PaintAll();
        const TermRect row{0, kRow * RecordingView::kCellHeight, view.clientWidth,
                           (kRow + 1) * RecordingView::kCellHeight};
        const std::size_t composedBefore = handler->Painter().ComposedCells();
        const TermRect narrowed = handler->Painter().OutputToPaint(row);
        EXPECT_EQ(narrowed.right,
                  RecordingView::kLeftMargin + test.inkEnd * RecordingView::kCellWidth);
        EXPECT_LE(handler->Painter().ComposedCells() - composedBefore,
                  static_cast<std::size_t>(test.mostComposed));
    }
}

}  // namespace
