// The cells of a selection (the half-cell rule, the four modes, double-byte characters)
// and the text assembled from them.
#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"
#include "terminal/emulation/display/selected_text.h"
#include "terminal/emulation/display/selection_cells.h"
#include "terminal/emulation/screen/tests/screen_helpers.h"
#include "terminal/emulation/testing/emulator_factory.h"

namespace {

// Assembled text in UTF-8, for comparing.
std::string Assembled(const TermScreen& screen, const SelectionCells& cells, int mode,
                      const SelectedTextOptions& options) {
    return platform::FromUtf16(AssembleSelectedText(screen, cells, mode, options),
                               platform::CP_UTF8);
}

constexpr int kWidth = 8;
constexpr int kHeight = 16;
constexpr int kMargin = 3;

SelectionMetrics Metrics(platform::UINT codePage = 1252) {
    SelectionMetrics metrics;
    metrics.cellWidths = {kWidth, 2 * kWidth, 2 * kWidth, 2 * kWidth};
    metrics.cellHeight = kHeight;
    metrics.leftMargin = kMargin;
    metrics.codePage = codePage;
    return metrics;
}

// A point on the left or right half of a cell.
TermPoint Left(int row, int column) {
    return {kMargin + column * kWidth + 1, row * kHeight + 3};
}
TermPoint Right(int row, int column) {
    return {kMargin + column * kWidth + kWidth - 1, row * kHeight + 3};
}

class SelectionText : public testing::Test {
protected:
    SelectionText() : screen(6, 20, 132, 10, false, false) {}

    std::string Text(TermPoint anchor, TermPoint end, int mode, bool lineEnds = true,
                     bool trim = false) {
        SelectionCells cells;
        if (!ComputeSelectionCells(screen, Metrics(), nullptr, anchor, end, mode, cells)) {
            return "<none>";
        }
        SelectedTextOptions options;
        options.lineEnds = lineEnds;
        options.trim = trim;
        options.codePage = 1252;
        return Assembled(screen, cells, mode, options);
    }

    TermScreen screen;
};

TEST_F(SelectionText, HalfCellRule) {
    WriteAt(screen, 0, 0, "0123456789abcdef");
    // From the right half of column 5 to the left half of column 9: columns 6 to 8.
    EXPECT_EQ(Text(Right(0, 5), Left(0, 9), TERM_SELECT_STREAM), "678");
    // Dragged leftwards, the same cells.
    EXPECT_EQ(Text(Left(0, 9), Right(0, 5), TERM_SELECT_STREAM), "678");
    EXPECT_EQ(Text(Left(0, 5), Right(0, 9), TERM_SELECT_STREAM), "56789");
    // A click and release at one pixel selects nothing; within one cell's halves neither.
    EXPECT_EQ(Text(Left(0, 5), Left(0, 5), TERM_SELECT_STREAM), "<none>");
    EXPECT_EQ(Text(Right(0, 5), Left(0, 6), TERM_SELECT_STREAM), "<none>");
    // A block takes the cells under both corners whatever the halves.
    EXPECT_EQ(Text(Right(0, 5), Left(0, 9), TERM_SELECT_BLOCK), "56789");
    EXPECT_EQ(Text(Left(0, 5), Left(0, 5), TERM_SELECT_BLOCK), "5");
}

TEST_F(SelectionText, LeftMarginIsColumnZero) {
    WriteAt(screen, 0, 0, "abc");
    EXPECT_EQ(Text(TermPoint{0, 3}, Right(0, 1), TERM_SELECT_STREAM), "ab");
}

TEST_F(SelectionText, WrappedLinesJoinAndBrokenLinesGetCrLf) {
    WriteAt(screen, 0, 0, "first half of a long");
    screen.GetLine(0)->SetWrapped(true);
    WriteAt(screen, 1, 0, " line");
    WriteAt(screen, 2, 0, "next");
    EXPECT_EQ(Text(Left(0, 0), Right(2, 3), TERM_SELECT_STREAM),
              "first half of a long line\r\nnext");
    EXPECT_EQ(Text(Left(0, 0), Right(2, 3), TERM_SELECT_STREAM, false),
              "first half of a long linenext");
    // A block keeps a line end after every row, wrapped or not.
    EXPECT_EQ(Text(Left(0, 0), Right(2, 3), TERM_SELECT_BLOCK), "firs\r\n lin\r\nnext");
}

TEST_F(SelectionText, TrailingBlanksAreNotCopiedAndTrimRemovesSpaces) {
    WriteAt(screen, 0, 0, "  ab");
    WriteAt(screen, 1, 0, "cd");
    // Line mode: whole rows, the cells after the last written column left out.
    EXPECT_EQ(Text(Left(0, 0), Left(1, 0), TERM_SELECT_LINE), "  ab\r\ncd");
    EXPECT_EQ(Text(Left(0, 0), Left(1, 0), TERM_SELECT_LINE, true, true), "ab\r\ncd");
    // Dragging past the end of the text copies no blanks either.
    EXPECT_EQ(Text(Left(0, 2), Right(0, 15), TERM_SELECT_STREAM), "ab");
}

TEST_F(SelectionText, RowsKeepTheirWholeTextAfterANarrowingResize) {
    WriteAt(screen, 0, 0, "abcdefghijklmnopqr");
    WriteAt(screen, 1, 0, "stuvwxyz0123456789");
    screen.Resize(6, 8, 10);
    // The lines keep their cells beyond the new column count.
    const SelectionCells cells{0, 0, 1, 100};
    SelectedTextOptions options;
    options.codePage = 1252;
    EXPECT_EQ(Assembled(screen, cells, TERM_SELECT_STREAM, options),
              "abcdefghijklmnopqr\r\nstuvwxyz0123456789");
}

TEST_F(SelectionText, RowsOutsideTheKeptScrollbackGiveEmptyText) {
    WriteAt(screen, 0, 0, "text");
    SelectedTextOptions options;
    // No scrollback line is in use yet: row -1 holds nothing that was ever shown.
    EXPECT_EQ(Assembled(screen, SelectionCells{-1, 0, 0, 3}, TERM_SELECT_STREAM, options), "");
    EXPECT_EQ(Assembled(screen, SelectionCells{0, 0, 6, 3}, TERM_SELECT_STREAM, options), "");
    EXPECT_EQ(Assembled(screen, SelectionCells{0, 0, 0, 3}, TERM_SELECT_STREAM, options), "text");
}

TEST_F(SelectionText, LineDrawingGlyphsAndBoxBytesBecomeAscii) {
    WriteAt(screen, 0, 0, "lqk", TERM_ATTR_LINE_DRAWING);
    WriteAt(screen, 1, 0, "\xC4\xB3");
    SelectionCells cells{0, 0, 1, 5};
    SelectedTextOptions options;
    EXPECT_EQ(Assembled(screen, cells, TERM_SELECT_STREAM, options), "+-+\r\n\xC3\x84\xC2\xB3");
    options.translateBox = true;
    EXPECT_EQ(Assembled(screen, cells, TERM_SELECT_STREAM, options), "+-+\r\n-|");
}

// A UTF-8 host draws a frame with box-drawing characters that the code page lacks: they
// are stored as line-drawing cells and copy as line-drawing cells do.
TEST(SelectionOfReceivedBoxes, BoxDrawingCharactersCopyAsLineDrawing) {
    FakeSessionSettings settings;
    settings.encoding = TestEncoding::Utf8;
    FakeSession session(settings);
    std::unique_ptr<TermEmulator> emulator = CreateEmulator("Xterm", session);
    session.Feed(
        "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\r\n\xE2\x94\x82x\xE2\x94\x82\r\n"
        "\xE2\x94\x94\xE2\x94\x80\xE2\x94\x98");
    emulator->RunReceived(session);
    SelectedTextOptions options;
    options.codePage = 1252;
    EXPECT_EQ(
        Assembled(session.GetScreen(), SelectionCells{0, 0, 2, 2}, TERM_SELECT_STREAM, options),
        "+-+\r\n|x|\r\n+-+");
}

TEST(SelectionDoubleByte, SpansCoverWholeCharacters) {
    // Code page 932: 0x82 0xA0 is one character in two cells (columns 2 and 3).
    TermScreen screen(2, 20, 132, 0, false, false);
    WriteAt(screen, 0, 0,
            "ab\x82\xA0"
            "cd");
    int first = 0;
    int last = 0;
    const SelectionCells block{0, 3, 0, 4};
    ASSERT_TRUE(SelectionRowSpan(screen, block, TERM_SELECT_BLOCK, 932, 0, first, last));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 4);
    // A point anywhere on the character's first cell is on its left half.
    SelectionPointCell cell;
    ASSERT_TRUE(PointToCell(screen, Metrics(932), Right(0, 2), cell));
    EXPECT_TRUE(cell.leftHalf);
    ASSERT_TRUE(PointToCell(screen, Metrics(932), Left(0, 3), cell));
    EXPECT_FALSE(cell.leftHalf);
}

}  // namespace
