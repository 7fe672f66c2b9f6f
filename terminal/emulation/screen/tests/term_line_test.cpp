// Tests of TermLine: erasing, moving cells, plain text, double-byte cells and searching.
#include "terminal/emulation/screen/term_line.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TermLine MakeLine(std::string_view text, int cells = 80, bool colors = false) {
    TermLine line(cells, colors);
    for (std::size_t i = 0; i < text.size(); ++i) {
        line.PutCell(static_cast<int>(i), static_cast<platform::BYTE>(text[i]), 0, 7, 0);
    }
    return line;
}

std::string Text(const TermLine& line) {
    return line.GetText(0, line.GetLastUsedColumn());
}

TEST(TermLine, NewLineIsBlank) {
    TermLine line(132, true);
    EXPECT_EQ(line.GetLastUsedColumn(), -1);
    EXPECT_EQ(line.GetChar(131), ' ');
    EXPECT_EQ(line.GetForeground(5), 7);
    EXPECT_EQ(line.GetBackground(5), 0);
    EXPECT_FALSE(line.IsWrapped());
    // Columns outside the line read as blank and are never written.
    line.SetChar(132, 'x');
    line.SetChar(-1, 'x');
    EXPECT_EQ(line.GetChar(132), ' ');
    EXPECT_EQ(line.GetChar(-1), ' ');
}

TEST(TermLine, SelectiveEraseKeepsProtectedCharactersAndAttributes) {
    TermLine line = MakeLine("abcdef");
    line.SetAttributes(1, TERM_ATTR_PROTECTED | TERM_ATTR_BOLD);
    line.SetAttributes(2, TERM_ATTR_UNDERLINE);
    line.SetWrapped(true);
    line.Erase(0, 79, 7, 0, false);
    EXPECT_EQ(line.GetText(0, 5), " b    ");
    EXPECT_EQ(line.GetAttributes(1), TERM_ATTR_PROTECTED | TERM_ATTR_BOLD);
    EXPECT_EQ(line.GetAttributes(2), TERM_ATTR_UNDERLINE);
    EXPECT_EQ(line.GetLastUsedColumn(), 5);
    EXPECT_FALSE(line.IsWrapped());

    // A full erase clears the protection too.
    line.Erase(0, 79, 7, 0, true);
    EXPECT_EQ(line.GetChar(1), ' ');
    EXPECT_EQ(line.GetAttributes(1), 0);
    EXPECT_EQ(line.GetLastUsedColumn(), -1);
}

TEST(TermLine, FullEraseMovesLastUsedColumnOnlyWhenItEndsInside) {
    TermLine line = MakeLine("abcdefgh");
    line.SetAttributes(7, TERM_ATTR_BLINK);
    line.SetHasBlink(true);
    line.Erase(2, 3, 7, 0, true);  // inside: last used stays
    EXPECT_EQ(line.GetLastUsedColumn(), 7);
    line.Erase(5, 79, 7, 0, true);
    EXPECT_EQ(line.GetLastUsedColumn(), 4);
    EXPECT_TRUE(line.HasBlink());
    line.Erase(0, 79, 7, 0, true);
    EXPECT_FALSE(line.HasBlink());
}

// The erase of a whole line only touches the used part; whatever came before, the result
// must equal a line erased cell by cell.
TEST(TermLine, EraseToEndMatchesCellByCellErase) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        TermLine line(40, true);
        const int steps = static_cast<int>(random() % 8);
        for (int step = 0; step < steps; ++step) {
            const int a = static_cast<int>(random() % 40), b = static_cast<int>(random() % 40);
            const int fg = static_cast<int>(random() % 3), bg = static_cast<int>(random() % 3);
            switch (random() % 5) {
                case 0:
                    line.PutCell(a, 'x', static_cast<platform::BYTE>(random() % 3), fg, bg);
                    break;
                case 1:
                    line.Erase(std::min(a, b), std::max(a, b), fg, bg, true);
                    break;
                case 2:
                    line.Erase(a, 39, fg, bg, true);
                    break;
                case 3:
                    line.InsertCells(a, b, 39, fg, bg);
                    break;
                default:
                    line.DeleteCells(a, b, 40, fg, bg);
                    break;
            }
        }
        const int first = static_cast<int>(random() % 40);
        const int fg = static_cast<int>(random() % 3), bg = static_cast<int>(random() % 3);
        TermLine expected(line);
        line.Erase(first, 39, fg, bg, true);
        for (int column = first; column < 40; ++column) {
            SCOPED_TRACE("round " + std::to_string(round) + " column " + std::to_string(column));
            ASSERT_EQ(line.GetChar(column), ' ');
            ASSERT_EQ(line.GetAttributes(column), 0);
            ASSERT_EQ(line.GetForeground(column), fg);
            ASSERT_EQ(line.GetBackground(column), bg);
        }
        for (int column = 0; column < first; ++column) {
            ASSERT_EQ(line.GetChar(column), expected.GetChar(column));
            ASSERT_EQ(line.GetForeground(column), expected.GetForeground(column));
        }
    }
}

// An erase to the end of the line leaves the erased cells in the arrays and only records
// where the blank tail starts. A line that writes its tail out after every step must read
// the same, cell by cell and through the raw arrays and the text readers, whatever the
// steps were.
TEST(TermLine, LazyBlankTailReadsLikeAWrittenOutTail) {
    constexpr int kCells = 24;
    std::mt19937 random(11);
    const auto* text = reinterpret_cast<const platform::BYTE*>("0123456789abcdefghijklmn");
    for (int round = 0; round < 400; ++round) {
        TermLine lazy(kCells, round % 4 != 0);
        TermLine eager(kCells, round % 4 != 0);
        std::string steps;
        for (int step = 0; step < 12; ++step) {
            const int a = static_cast<int>(random() % kCells);
            const int b = static_cast<int>(random() % kCells);
            const int fg = static_cast<int>(random() % 3), bg = static_cast<int>(random() % 3);
            const auto attribute = static_cast<platform::BYTE>(random() % 2 ? 0 : TERM_ATTR_BOLD);
            const int kind = static_cast<int>(random() % 9);
            steps += std::to_string(kind) + ":" + std::to_string(a) + "," + std::to_string(b) + " ";
            for (TermLine* line : {&lazy, &eager}) {
                switch (kind) {
                    case 0:
                        line->PutCell(a, 'x', attribute, fg, bg);
                        break;
                    case 1:
                        line->PutCells(a, text + a, b, attribute, fg, bg);
                        break;
                    case 2:
                        line->SetChar(a, 'y');
                        line->SetAttributes(b, TERM_ATTR_UNDERLINE);
                        line->SetCellColors(b, fg, bg);
                        break;
                    case 3:
                    case 4:
                        line->Erase(a, kCells - 1, fg, bg, true);
                        break;
                    case 5:
                        line->Erase(std::min(a, b), std::max(a, b), fg, bg, attribute == 0);
                        break;
                    case 6:
                        line->InsertCells(a, b, kCells - 1, fg, bg);
                        break;
                    case 7:
                        line->DeleteCells(a, b, kCells, fg, bg);
                        break;
                    default:
                        line->Erase(a, kCells - 1, fg, bg, false);
                        break;
                }
            }
            eager.GetChars();
            SCOPED_TRACE("round " + std::to_string(round) + " steps " + steps);
            ASSERT_EQ(lazy.GetLastUsedColumn(), eager.GetLastUsedColumn());
            for (int column = 0; column < kCells; ++column) {
                SCOPED_TRACE("column " + std::to_string(column));
                ASSERT_EQ(lazy.GetChar(column), eager.GetChar(column));
                ASSERT_EQ(lazy.GetAttributes(column), eager.GetAttributes(column));
                ASSERT_EQ(lazy.GetForeground(column), eager.GetForeground(column));
                ASSERT_EQ(lazy.GetBackground(column), eager.GetBackground(column));
            }
        }
        // The readers of the arrays see the blanks too, in the line and in a copy of it.
        const TermLine copy(lazy);
        ASSERT_EQ(copy.GetText(0, kCells - 1), eager.GetText(0, kCells - 1));
        ASSERT_EQ(lazy.GetText(0, kCells - 1), eager.GetText(0, kCells - 1));
        for (int column = 0; column < kCells; ++column) {
            ASSERT_EQ(lazy.GetAttributeArray()[column], eager.GetAttributes(column));
            if (eager.HasColorArrays()) {
                ASSERT_EQ(lazy.GetForegroundArray()[column], eager.GetForeground(column));
                ASSERT_EQ(copy.GetBackgroundArray()[column], eager.GetBackground(column));
            }
        }
    }
}

TEST(TermLine, PutCellsStoresARunInsideTheLine) {
    TermLine line(8, true);
    const auto* text = reinterpret_cast<const platform::BYTE*>("abcdefghij");
    line.PutCells(5, text, 10, TERM_ATTR_BLINK, 2, 3);  // cut at the end of the line
    EXPECT_EQ(line.GetText(0, 7), "     abc");
    EXPECT_EQ(line.GetAttributes(7), TERM_ATTR_BLINK);
    EXPECT_EQ(line.GetForeground(6), 2);
    EXPECT_EQ(line.GetBackground(6), 3);
    EXPECT_EQ(line.GetForeground(4), 7);
    EXPECT_EQ(line.GetLastUsedColumn(), 7);
    EXPECT_TRUE(line.HasBlink());
    // Outside the line, or nothing to store: no change.
    line.PutCells(-1, text, 3, 0, 7, 0);
    line.PutCells(8, text, 3, 0, 7, 0);
    line.PutCells(0, text, 0, 0, 7, 0);
    EXPECT_EQ(line.GetText(0, 7), "     abc");
    // A run before the last used column leaves it where it is; an erase after the run
    // still sees the run's cells.
    line.PutCells(0, text, 2, 0, 1, 1);
    EXPECT_EQ(line.GetLastUsedColumn(), 7);
    line.Erase(1, 7, 4, 5, true);
    EXPECT_EQ(line.GetText(0, 7), "a       ");
    EXPECT_EQ(line.GetBackground(1), 5);
    EXPECT_EQ(line.GetLastUsedColumn(), 0);
}

TEST(TermLine, InsertCellsAtColumn78LosesTheTail) {
    TermLine line = MakeLine(std::string(78, '.') + "YZ");
    line.InsertCells(78, 82, 79, 7, 0);
    EXPECT_EQ(line.GetChar(78), ' ');
    EXPECT_EQ(line.GetChar(79), ' ');
    EXPECT_EQ(line.GetChar(80), ' ');  // nothing moved past the last column
    EXPECT_EQ(line.GetLastUsedColumn(), 79);
}

TEST(TermLine, InsertCellsMovesRightAndTakesTheAttributeAtFirst) {
    TermLine line = MakeLine("abcdef");
    line.SetAttributes(2, TERM_ATTR_REVERSE);
    line.InsertCells(2, 3, 79, 7, 0);
    EXPECT_EQ(Text(line), "ab  cdef");
    EXPECT_EQ(line.GetAttributes(2), TERM_ATTR_REVERSE);
    EXPECT_EQ(line.GetAttributes(3), TERM_ATTR_REVERSE);
    EXPECT_EQ(line.GetAttributes(4), TERM_ATTR_REVERSE);  // 'c' moved with its attribute
}

TEST(TermLine, DeleteCells) {
    TermLine line = MakeLine("abcdef");
    line.DeleteCells(1, 2, 80, 7, 0);
    EXPECT_EQ(line.GetText(0, 5), "adef  ");
    EXPECT_EQ(line.GetLastUsedColumn(), 5);
    // Past the last used column without colour arrays: nothing.
    line.DeleteCells(10, 12, 80, 7, 0);
    EXPECT_EQ(line.GetText(0, 5), "adef  ");
}

// An empty line with colour arrays has no last used cell to take the attribute from.
TEST(TermLine, DeleteCellsOnEmptyColourLineUsesAttributeZero) {
    TermLine line(80, true);
    line.DeleteCells(0, 4, 80, 3, 4);
    EXPECT_EQ(line.GetAttributes(79), 0);
    EXPECT_EQ(line.GetBackground(79), 4);
    EXPECT_EQ(line.GetLastUsedColumn(), -1);
}

TEST(TermLine, CopyPlainTextTranslatesLineDrawing) {
    TermLine line = MakeLine(
        "jqx\xB3\xC4\xC5"
        "a");
    for (int column = 0; column < 3; ++column) {
        line.SetAttributes(column, TERM_ATTR_LINE_DRAWING);
    }
    char text[16] = {};
    ASSERT_EQ(line.CopyPlainText(text, 0, 16, false), 7);
    EXPECT_EQ(std::string(text, 7),
              "+-|\xB3\xC4\xC5"
              "a");
    ASSERT_EQ(line.CopyPlainText(text, 0, 16, true), 7);
    EXPECT_EQ(std::string(text, 7), "+-||-+a");
    EXPECT_EQ(line.CopyText(text, 5, 1), 1);
    EXPECT_EQ(line.CopyText(text, 7, 10), 0);
}

TEST(TermLine, DbcsCellsOfCodePage932) {
    // 0x82 is a lead byte of page 932: "a" + one double-byte character + "b".
    TermLine line = MakeLine(
        "a\x82\xA0"
        "b");
    int first = 0, last = 0;
    line.GetDbcsCell(2, 932, first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    line.GetDbcsCell(3, 932, first, last);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 3);
    line.GetDbcsCell(40, 932, first, last);  // past the last used column
    EXPECT_EQ(first, 40);
    EXPECT_EQ(last, 40);
    line.GetDbcsRange(2, 2, 932, first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    // In a single-byte page every byte is one character.
    line.GetDbcsCell(2, 1252, first, last);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 2);
}

struct FindCase {
    const char* line;
    const char16_t* pattern;
    platform::DWORD flags;
    int step;
    int start;
    bool found;
    int matchStart;
    int matchEnd;
};

class TermLineFind : public testing::TestWithParam<FindCase> {};

TEST_P(TermLineFind, Finds) {
    const FindCase& c = GetParam();
    TermLine line = MakeLine(c.line);
    int start = c.start, end = -99;
    ASSERT_EQ(line.Find(c.pattern, c.flags, c.step, start, end, 1252), c.found);
    if (c.found) {
        EXPECT_EQ(start, c.matchStart);
        EXPECT_EQ(end, c.matchEnd);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TermLineFind,
    testing::Values(FindCase{"hello world", u"world", 0, 1, 0, true, 6, 10},
                    FindCase{"hello world", u"WORLD", 0, 1, 0, true, 6, 10},
                    FindCase{"hello world", u"WORLD", TERM_FIND_MATCH_CASE, 1, 0, false, 0, 0},
                    FindCase{"hello world", u"world", 0, 1, 7, false, 0, 0},
                    FindCase{"hello world", u"o", 0, 1, 5, true, 7, 7},
                    // Backward: the pattern comes reversed and the match runs from its last cell.
                    FindCase{"abc abc", u"cba", 0, -1, 100, true, 6, 4},
                    FindCase{"abc abc", u"cba", 0, -1, 5, true, 2, 0},
                    FindCase{"abc abc", u"cba", 0, -1, -1, false, 0, 0},
                    // A whole-word candidate inside a longer word does not end the search.
                    FindCase{"xabc abc", u"abc", TERM_FIND_WHOLE_WORD, 1, 0, true, 5, 7},
                    FindCase{"xabc abcd", u"abc", TERM_FIND_WHOLE_WORD, 1, 0, false, 0, 0},
                    FindCase{"abc", u"abc", TERM_FIND_WHOLE_WORD, 1, 0, true, 0, 2},
                    FindCase{"abc xabc", u"cba", TERM_FIND_WHOLE_WORD, -1, 7, true, 2, 0},
                    // Letters fold as ASCII only; other bytes compare exactly.
                    FindCase{"caf\xC9", u"caf\u00E9", 0, 1, 0, false, 0, 0},
                    FindCase{"[x]", u"[X]", 0, 1, 0, true, 0, 2},
                    FindCase{"", u"a", 0, 1, 0, false, 0, 0},
                    FindCase{"abc", u"", 0, 1, 0, false, 0, 0},
                    FindCase{"ab", u"abc", 0, 1, 0, false, 0, 0}));

}  // namespace

namespace {

// A line that FillCells filled from column 0 answers IsFilledWith from what it remembers;
// every change of a cell, the used columns or the size must make it look at its cells
// again, and each of these changes leaves a line that is no longer filled.
TEST(TermLine, AFillIsForgottenWhenTheLineChanges) {
    CellPattern pattern;
    pattern.bytes[0] = 'x';
    pattern.attributes = TERM_ATTR_BOLD;
    pattern.foreground = 3;
    pattern.background = 4;
    const struct {
        const char* name;
        void (*change)(TermLine&);
    } changes[] = {
        {"SetChar", [](TermLine& line) { line.SetChar(3, 'y'); }},
        {"SetAttributes", [](TermLine& line) { line.SetAttributes(3, 0); }},
        {"SetCellColors", [](TermLine& line) { line.SetCellColors(3, 1, 2); }},
        {"PutCell", [](TermLine& line) { line.PutCell(3, 'y', 0, 3, 4); }},
        {"PutCells",
         [](TermLine& line) {
             const platform::BYTE text[] = {'y'};
             line.PutCells(3, text, 1, TERM_ATTR_BOLD, 3, 4);
         }},
        {"Erase", [](TermLine& line) { line.Erase(2, 3, 7, 0, true); }},
        {"SelectiveErase", [](TermLine& line) { line.Erase(2, 3, 7, 0, false); }},
        {"InsertCells", [](TermLine& line) { line.InsertCells(2, 2, 79, 7, 0); }},
        {"DeleteCells", [](TermLine& line) { line.DeleteCells(2, 2, 8, 7, 0); }},
        {"SetLineSize", [](TermLine& line) { line.SetLineSize(1); }},
        {"SetLastUsedColumn", [](TermLine& line) { line.SetLastUsedColumn(9); }},
        {"SetColorArrays",
         [](TermLine& line) {
             line.SetColorArrays(false);
             line.SetColorArrays(true);
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        TermLine line(80, true);
        line.FillCells(0, 8, pattern);
        ASSERT_TRUE(line.IsFilledWith(pattern, 7));
        c.change(line);
        EXPECT_FALSE(line.IsFilledWith(pattern, 7));
    }
}

// A line filled by several runs one after another (FillCells, PutCells, PutCell) is known
// to be filled only while each run continues the pattern from where the last one ended.
TEST(TermLine, AFillContinuedByLaterRunsIsKnownOnlyWhenTheCellsHoldIt) {
    CellPattern x;
    x.bytes[0] = 'x';
    x.foreground = 3;
    CellPattern red = x;
    red.foreground = 1;
    CellPattern ab;
    ab.bytes[0] = 'a';
    ab.bytes[1] = 'b';
    ab.length = 2;
    CellPattern ba = ab;
    ba.bytes[0] = 'b';
    ba.bytes[1] = 'a';
    const struct {
        const char* name;
        void (*write)(TermLine&);
        const CellPattern* pattern;
        bool filled;
    } cases[] = {
        {"two fills", [](TermLine&) {}, &x, true},
        {"fill then cell then fill",
         [](TermLine& line) { line.PutCell(3, 'x', 0, 3, TERM_DEFAULT_BACKGROUND); }, &x, true},
        {"a cell of another colour",
         [](TermLine& line) { line.PutCell(3, 'x', 0, 1, TERM_DEFAULT_BACKGROUND); }, &x, false},
        {"a cell of another character",
         [](TermLine& line) { line.PutCell(3, 'y', 0, 3, TERM_DEFAULT_BACKGROUND); }, &x, false},
        {"a run with another character",
         [](TermLine& line) {
             const platform::BYTE text[] = {'x', 'y'};
             line.PutCells(3, text, 2, 0, 3, TERM_DEFAULT_BACKGROUND);
         },
         &x, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TermLine line(80, true);
        line.FillCells(0, 3, x);
        c.write(line);
        const int from = line.GetLastUsedColumn() + 1;
        line.FillCells(from, 8 - from, x);
        EXPECT_EQ(line.IsFilledWith(*c.pattern, 7), c.filled);
    }
    // Another pattern after the fill, and a two-byte pattern continued out of step.
    TermLine coloured(80, true);
    coloured.FillCells(0, 4, x);
    coloured.FillCells(4, 4, red);
    EXPECT_FALSE(coloured.IsFilledWith(x, 7));
    EXPECT_FALSE(coloured.IsFilledWith(red, 7));
    TermLine inStep(80, true);
    inStep.FillCells(0, 4, ab);
    inStep.FillCells(4, 4, ab);
    EXPECT_TRUE(inStep.IsFilledWith(ab, 7));
    TermLine outOfStep(80, true);
    outOfStep.FillCells(0, 3, ab);
    outOfStep.FillCells(3, 5, ba);
    EXPECT_TRUE(outOfStep.IsFilledWith(ab, 7));
    TermLine wrongStep(80, true);
    wrongStep.FillCells(0, 3, ab);
    wrongStep.FillCells(3, 5, ab);
    EXPECT_FALSE(wrongStep.IsFilledWith(ab, 7));
}

TEST(TermLine, IsFilledWithReadsCellsWrittenOtherwise) {
    CellPattern pattern;
    pattern.bytes[0] = 'a';
    pattern.bytes[1] = 'b';
    pattern.length = 2;
    TermLine line = MakeLine("ababab", 80, true);
    EXPECT_TRUE(line.IsFilledWith(pattern, 5));
    // A longer used part, or other colours, is not the fill.
    EXPECT_FALSE(line.IsFilledWith(pattern, 3));
    pattern.foreground = 1;
    EXPECT_FALSE(line.IsFilledWith(pattern, 5));
}

}  // namespace

namespace {

// Every cell of a line: character, attribute and colours.
std::string LineCells(const TermLine& line) {
    std::string cells;
    for (int column = 0; column < line.GetCellCount(); ++column) {
        cells += static_cast<char>(line.GetChar(column));
        cells += std::to_string(line.GetAttributes(column)) + "/" +
                 std::to_string(line.GetForeground(column)) + "/" +
                 std::to_string(line.GetBackground(column)) + " ";
    }
    return cells + std::to_string(line.GetLastUsedColumn());
}

// PutCells stores a short run sixteen bytes at a time when it may: the cells after the run
// must come out as if each cell of the run had been put alone, at any column and length,
// also near the end of the line where there is no room for sixteen.
TEST(TermLine, ShortRunsLeaveTheCellsAfterThemAlone) {
    constexpr int kCells = 40;
    const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int column : {0, 3, 22, 24, 30, 38}) {
        for (int count = 1; count <= 18; ++count) {
            SCOPED_TRACE("column " + std::to_string(column) + ", count " + std::to_string(count));
            TermLine runs(kCells, true);
            TermLine cells(kCells, true);
            for (TermLine* line : {&runs, &cells}) {
                for (int i = 0; i < kCells; ++i) {
                    line->PutCell(i, static_cast<platform::BYTE>('a' + i % 26), 0x08, 3, 4);
                }
            }
            runs.PutCells(column, reinterpret_cast<const platform::BYTE*>(text.data()), count,
                          TERM_ATTR_BOLD, 1, 2, text.size());
            for (int i = 0; i < count && column + i < kCells; ++i) {
                cells.PutCell(column + i, static_cast<platform::BYTE>(text[i]), TERM_ATTR_BOLD, 1,
                              2);
            }
            EXPECT_EQ(LineCells(runs), LineCells(cells));
        }
    }
}

}  // namespace

// Characters beyond the code page: '?' in their byte cells and their code points beside them,
// which every edit of the line moves, keeps or forgets with the cells.
namespace kept_characters {

// "ab", a Greek lambda, "c", a wide CJK character in two cells, "d".
TermLine LineWithKeptCharacters() {
    TermLine line = MakeLine("ab?c??d");
    line.SetCodePoint(2, U'\u03BB');
    line.SetCodePoint(4, U'\u4E2D');
    line.SetCodePoint(5, TERM_WIDE_TRAIL);
    return line;
}

std::u16string TextW(const TermLine& line) {
    return line.GetTextW(0, line.GetLastUsedColumn(), 1252);
}

struct Edit {
    const char* name;
    void (*apply)(TermLine&);
    std::u16string text;
};

const Edit kEdits[] = {
    {"None", [](TermLine&) {}, u"ab\u03BBc\u4E2Dd"},
    {"InsertMovesThemRight", [](TermLine& l) { l.InsertCells(1, 1, 79, 7, 0); },
     u"a b\u03BBc\u4E2Dd"},
    {"DeleteMovesThemLeft", [](TermLine& l) { l.DeleteCells(0, 0, 80, 7, 0); },
     u"b\u03BBc\u4E2Dd "},
    {"AByteOverwritesOne", [](TermLine& l) { l.PutCell(2, 'x', 0, 7, 0); }, u"abxc\u4E2Dd"},
    {"ARunOverwritesThem",
     [](TermLine& l) { l.PutCells(1, reinterpret_cast<const platform::BYTE*>("xyz"), 3, 0, 7, 0); },
     u"axyz\u4E2Dd"},
    {"AFillOverwritesThem", [](TermLine& l) { l.FillCells(0, 6, CellPattern{{'-'}}); }, u"------d"},
    {"SetCharOverwritesOne", [](TermLine& l) { l.SetChar(2, 'x'); }, u"abxc\u4E2Dd"},
    {"EraseBlanksThem", [](TermLine& l) { l.Erase(2, 4, 7, 0, true); }, u"ab   ?d"},
    {"EraseToTheEnd", [](TermLine& l) { l.Erase(3, 79, 7, 0, true); }, u"ab\u03BB"},
    // The second cell of a wide character whose first cell was overwritten shows its byte.
    {"OverwrittenWideLeavesItsByte", [](TermLine& l) { l.PutCell(4, 'y', 0, 7, 0); },
     u"ab\u03BBcy?d"},
    {"SelectiveEraseKeepsProtected",
     [](TermLine& l) {
         l.SetAttributes(2, TERM_ATTR_PROTECTED);
         l.Erase(0, 79, 7, 0, false);
     },
     u"  \u03BB    "},
};

TEST(TermLineKeptCharacters, EditsMoveKeepAndForgetThemWithTheirCells) {
    for (const Edit& edit : kEdits) {
        TermLine line = LineWithKeptCharacters();
        edit.apply(line);
        EXPECT_EQ(TextW(line), edit.text) << edit.name;
        // A copy of the line (scrollback, resize) holds the same.
        EXPECT_EQ(TermLine(line).GetTextW(0, line.GetLastUsedColumn(), 1252), edit.text)
            << edit.name << " (copy)";
    }
}

TEST(TermLineKeptCharacters, AWholeEraseFreesThemAndAFillOfQuestionMarksIsNotThem) {
    TermLine line = LineWithKeptCharacters();
    EXPECT_TRUE(line.HasCodePoints());
    // Question marks in every byte cell, but three of them are other characters.
    TermLine marks = MakeLine("???");
    marks.SetCodePoint(1, U'\u2192');
    EXPECT_FALSE(marks.IsFilledWith(CellPattern{{'?'}}, 2));
    EXPECT_EQ(marks.GetTextW(0, 2, 1252), u"?\u2192?");

    line.Erase(0, 79, 7, 0, true);
    EXPECT_FALSE(line.HasCodePoints());
    EXPECT_EQ(line.GetCodePoint(2), 0u);
    // A character beyond the basic plane comes back as its surrogate pair.
    line.PutCell(0, '?', 0, 7, 0);
    line.SetCodePoint(0, U'\U0001F600');
    EXPECT_EQ(line.GetTextW(0, 0, 1252), u"\U0001F600");
}

}  // namespace kept_characters
