// Tests of the storage a line keeps once it scrolls into the scrollback: only the cells up to
// its extent, read back exactly as before, and grown back whole by any write.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/emulation/screen/term_line.h"
#include "terminal/emulation/screen/term_screen.h"

#if defined(__SANITIZE_ADDRESS__)
#define TERM_LINE_STORAGE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TERM_LINE_STORAGE_ASAN 1
#endif
#endif
#if defined(TERM_LINE_STORAGE_ASAN)
// The address checker's count of the bytes allocated and not yet freed (its run-time library
// has it; not every compiler ships its header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// The bytes the process's heap holds for it now: what was asked for under the address
// checker, the blocks with the allocator's own headers and rounding otherwise.
std::size_t HeapBytesInUse() {
#if defined(TERM_LINE_STORAGE_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

constexpr int kCapacity = 132;
constexpr int kLast = kCapacity - 1;

void Put(TermLine& line, int column, std::string_view text, platform::BYTE attributes = 0,
         int foreground = TERM_DEFAULT_FOREGROUND, int background = TERM_DEFAULT_BACKGROUND) {
    line.PutCells(column, reinterpret_cast<const platform::BYTE*>(text.data()),
                  static_cast<int>(text.size()), attributes, foreground, background);
}

// A line as the screen leaves it, written on a screen with or without colour arrays.
struct LineCase {
    const char* name;
    bool colors;
    std::function<void(TermLine&)> write;
    // The most cells it keeps in the scrollback.
    int kept;
};

const std::vector<LineCase>& LineCases() {
    static const std::vector<LineCase> cases = {
        {"plain text", false, [](TermLine& line) { Put(line, 0, "hello"); }, 5},
        {"empty", true, [](TermLine&) {}, 0},
        {"coloured text", true,
         [](TermLine& line) {
             Put(line, 0, "red", TERM_ATTR_BOLD, 1, 0);
             Put(line, 4, "on blue", TERM_ATTR_UNDERLINE | TERM_ATTR_BLINK, 7, 4);
         },
         11},
        {"erased to the end with a background colour", true,
         [](TermLine& line) {
             Put(line, 0, "abcdef");
             line.Erase(3, kCapacity - 1, 7, 4, true);
         },
         3},
        {"erased whole with a background colour", true,
         [](TermLine& line) {
             Put(line, 0, "gone");
             line.Erase(0, kCapacity - 1, 2, 5, true);
         },
         0},
        {"erased in the middle with a background colour", true,
         [](TermLine& line) {
             Put(line, 0, "abc");
             line.Erase(10, 20, 3, 6, true);
         },
         21},
        {"filled, then erased to the end", false,
         [](TermLine& line) {
             Put(line, 0, std::string(kCapacity, 'E'));
             line.Erase(5, kCapacity - 1, 7, 0, true);
         },
         5},
        {"wide characters and code points", true,
         [](TermLine& line) {
             Put(line, 0, "a??b?");
             line.SetCodePoint(1, U'\u4E2D');
             line.SetCodePoint(2, TERM_WIDE_TRAIL);
             line.SetCodePoint(4, U'\U0001F600');
         },
         5},
        {"wrapped", false,
         [](TermLine& line) {
             Put(line, 0, std::string(kCapacity, 'w'));
             line.SetWrapped(true);
         },
         kCapacity},
        {"double-width line size", true,
         [](TermLine& line) {
             Put(line, 0, "tall", 0, 3, 0);
             line.SetLineSize(2);
         },
         4},
        {"protected cells after a selective erase", false,
         [](TermLine& line) {
             Put(line, 0, "keep", TERM_ATTR_PROTECTED);
             Put(line, 4, "drop");
             line.Erase(0, kCapacity - 1, 7, 0, false);
         },
         8},
    };
    return cases;
}

// Every cell and every reading of the two lines is the same.
void ExpectSameLine(const TermLine& line, const TermLine& expected, const std::string& name) {
    SCOPED_TRACE(name);
    ASSERT_EQ(line.GetCellCount(), expected.GetCellCount());
    for (int column = 0; column < expected.GetCellCount(); ++column) {
        SCOPED_TRACE(column);
        ASSERT_EQ(line.GetChar(column), expected.GetChar(column));
        ASSERT_EQ(line.GetAttributes(column), expected.GetAttributes(column));
        ASSERT_EQ(line.GetForeground(column), expected.GetForeground(column));
        ASSERT_EQ(line.GetBackground(column), expected.GetBackground(column));
        ASSERT_EQ(line.GetCodePoint(column), expected.GetCodePoint(column));
    }
    EXPECT_EQ(line.GetLastUsedColumn(), expected.GetLastUsedColumn());
    EXPECT_EQ(line.IsWrapped(), expected.IsWrapped());
    EXPECT_EQ(line.HasBlink(), expected.HasBlink());
    EXPECT_EQ(line.GetLineSize(), expected.GetLineSize());
    const int last = expected.GetCellCount() - 1;
    EXPECT_EQ(line.GetText(0, last), expected.GetText(0, last));
    EXPECT_EQ(line.GetTextW(0, last, 1252), expected.GetTextW(0, last, 1252));
    EXPECT_EQ(line.GetPlainTextW(2, last, true, 1252), expected.GetPlainTextW(2, last, true, 1252));
    std::string copied(kCapacity, '\0'), copiedExpected(kCapacity, '\0');
    EXPECT_EQ(line.CopyPlainText(copied.data(), 1, kCapacity, false),
              expected.CopyPlainText(copiedExpected.data(), 1, kCapacity, false));
    EXPECT_EQ(copied, copiedExpected);
    int start = 0, end = 0, expectedStart = 0, expectedEnd = 0;
    EXPECT_EQ(line.Find(u" ", 0, 1, start, end, 1252),
              expected.Find(u" ", 0, 1, expectedStart, expectedEnd, 1252));
    EXPECT_EQ(start, expectedStart);
    EXPECT_EQ(end, expectedEnd);
}

// The raw arrays that drawing reads: every cell, as the getters report it.
void ExpectSameArrays(const TermLine& line, const TermLine& expected) {
    const int cells = expected.GetCellCount();
    const std::string chars(reinterpret_cast<const char*>(line.GetChars()), cells);
    EXPECT_EQ(chars, std::string(reinterpret_cast<const char*>(expected.GetChars()), cells));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(line.GetAttributeArray()), cells),
              std::string(reinterpret_cast<const char*>(expected.GetAttributeArray()), cells));
    ASSERT_EQ(line.GetForegroundArray() != nullptr, expected.GetForegroundArray() != nullptr);
    if (expected.GetForegroundArray() != nullptr) {
        EXPECT_TRUE(std::equal(line.GetForegroundArray(), line.GetForegroundArray() + cells,
                               expected.GetForegroundArray()));
        EXPECT_TRUE(std::equal(line.GetBackgroundArray(), line.GetBackgroundArray() + cells,
                               expected.GetBackgroundArray()));
    }
}

// A screen whose row 0 holds the case's line, and a copy of it taken before it scrolls.
struct ScrolledLine {
    explicit ScrolledLine(const LineCase& lineCase)
        : screen(4, 80, kCapacity, 10, lineCase.colors, false) {
        TermLine* line = screen.GetLine(0);
        lineCase.write(*line);
        before = std::make_unique<TermLine>(*line);
        screen.ScrollUp(1);
    }
    const TermLine& Scrolled() const { return *screen.GetLine(-1); }

    TermScreen screen;
    std::unique_ptr<TermLine> before;
};

TEST(TermLineStorage, ScrolledLinesReadAsBefore) {
    for (const LineCase& lineCase : LineCases()) {
        ScrolledLine scrolled(lineCase);
        ExpectSameLine(scrolled.Scrolled(), *scrolled.before, lineCase.name);
        // A copy of a scrollback line (the saved screen, a page) reads the same too.
        ExpectSameLine(TermLine(scrolled.Scrolled()), *scrolled.before, lineCase.name);
        ExpectSameArrays(scrolled.Scrolled(), *scrolled.before);
    }
}

TEST(TermLineStorage, ShortScrolledLineKeepsOnlyItsCells) {
    for (const LineCase& lineCase : LineCases()) {
        ScrolledLine scrolled(lineCase);
        const TermLine& line = scrolled.Scrolled();
        const std::string text = line.GetText(0, kCapacity - 1);
        line.GetTextW(0, kCapacity - 1, 1252);
        int start = 0, end = 0;
        line.Find(u"x", 0, 1, start, end, 1252);
        // Text and find read it as it is: it stays compacted.
        EXPECT_EQ(line.GetStoredCellCount(), lineCase.kept) << lineCase.name;
        EXPECT_EQ(text, scrolled.before->GetText(0, kCapacity - 1)) << lineCase.name;
    }
    // The whole screen pushed into the scrollback by a full erase keeps as little.
    TermScreen screen(3, 80, kCapacity, 10, true, false);
    Put(*screen.GetLine(0), 0, "top");
    Put(*screen.GetLine(2), 0, "bottom");
    screen.EraseInDisplay(2, true);
    for (int row = -3; row < 0; ++row) {
        EXPECT_LE(screen.GetLine(row)->GetStoredCellCount(), 6) << row;
    }
    EXPECT_EQ(screen.GetLine(-3)->GetText(0, 3), "top ");
    EXPECT_EQ(screen.GetLine(-1)->GetText(0, 6), "bottom ");
}

// Rows that a smaller screen pushes into the scrollback keep as little; pulled back onto a
// larger screen and written at their last column, they read as lines that never left.
TEST(TermLineStorage, ResizedScreenCompactsAndGrowsItsLines) {
    TermScreen screen(6, 80, kCapacity, 10, true, false);
    for (int row = 0; row < 6; ++row) {
        Put(*screen.GetLine(row), 0, "row " + std::to_string(row), 0, 2, row);
    }
    std::vector<std::unique_ptr<TermLine>> before;
    for (int row = 0; row < 6; ++row) {
        before.push_back(std::make_unique<TermLine>(*screen.GetLine(row)));
    }
    screen.SetCursorRow(5);
    screen.Resize(2, 80, 10);
    for (int row = -4; row < 0; ++row) {
        EXPECT_EQ(screen.GetLine(row)->GetStoredCellCount(), 5) << row;
    }
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(screen.GetLine(row)->GetStoredCellCount(), kCapacity) << row;
    }

    screen.Resize(6, 80, 10);
    for (int row = 0; row < 6; ++row) {
        const std::string name = "row " + std::to_string(row);
        ExpectSameLine(*screen.GetLine(row), *before[static_cast<std::size_t>(row)], name);
        screen.SetCursorRow(row);
        screen.SetCursorColumn(79, false);
        screen.PutChar('$', 0, false, nullptr, nullptr);
        screen.FlushRun();
        before[static_cast<std::size_t>(row)]->PutCell(79, '$', 0, TERM_DEFAULT_FOREGROUND,
                                                       TERM_DEFAULT_BACKGROUND);
        ExpectSameLine(*screen.GetLine(row), *before[static_cast<std::size_t>(row)], name);
        ExpectSameArrays(*screen.GetLine(row), *before[static_cast<std::size_t>(row)]);
    }
}

// A write of each kind on a scrolled line (one brought back onto the screen) grows it first:
// the result equals the same write on a line that never scrolled.
TEST(TermLineStorage, WritesOnAScrolledLineMatchAWholeLine) {
    const std::vector<std::pair<const char*, std::function<void(TermLine&)>>> writes = {
        {"cell at the last column", [](TermLine& line) { line.PutCell(kLast, 'z', 0, 2, 3); }},
        {"run to the last column", [](TermLine& line) { Put(line, kLast - 2, "xyz", 0, 5, 1); }},
        {"short run near the end", [](TermLine& line) { Put(line, kLast - 20, "short", 0, 1, 2); }},
        {"fill",
         [](TermLine& line) {
             line.FillCells(100, 32, CellPattern{{'-'}, 1, 0, 7, 0});
         }},
        {"character", [](TermLine& line) { line.SetChar(kLast, 'c'); }},
        {"attribute", [](TermLine& line) { line.SetAttributes(kLast, TERM_ATTR_REVERSE); }},
        {"colours", [](TermLine& line) { line.SetCellColors(kLast, 4, 4); }},
        {"code point", [](TermLine& line) { line.SetCodePoint(kLast, U'\u00E9'); }},
        {"erase of a middle part", [](TermLine& line) { line.Erase(2, 60, 1, 6, true); }},
        {"insert", [](TermLine& line) { line.InsertCells(1, 3, kLast, 2, 2); }},
        {"delete", [](TermLine& line) { line.DeleteCells(0, 1, kCapacity, 3, 3); }},
        {"colours off and on",
         [](TermLine& line) {
             line.SetColorArrays(!line.HasColorArrays());
             line.SetColorArrays(!line.HasColorArrays());
         }},
    };
    for (const LineCase& lineCase : LineCases()) {
        for (const auto& [name, write] : writes) {
            ScrolledLine scrolled(lineCase);
            TermLine& line = *scrolled.screen.GetLine(-1);
            write(line);
            write(*scrolled.before);
            ExpectSameLine(line, *scrolled.before, std::string(lineCase.name) + ", " + name);
            ExpectSameArrays(line, *scrolled.before);
        }
    }
}

// A scrollback of short lines, as a program that prints numbers leaves it, costs little heap
// per line: the line's record and one small block that holds all its cells.
TEST(TermLineStorage, ShortScrollbackLinesTakeLittleHeap) {
    constexpr int kLines = 2000;
    constexpr std::size_t kMostBytesPerLine = 128;
    for (const bool colors : {false, true}) {
        TermScreen screen(24, 80, kCapacity, kLines, colors, false);
        const std::size_t before = HeapBytesInUse();
        for (int number = 1000; number < 1000 + kLines; ++number) {
            const std::string text = std::to_string(number);
            Put(*screen.GetLine(23), 0, text);
            screen.ScrollUp(1);
        }
        const std::size_t perLine = (HeapBytesInUse() - before) / kLines;
        EXPECT_LE(perLine, kMostBytesPerLine) << (colors ? "with colours" : "without colours");
        // Each number reached the scrollback 24 lines after it was written on the last row.
        EXPECT_EQ(screen.GetLine(22)->GetText(0, 4), "2999 ");
        EXPECT_EQ(screen.GetLine(-1)->GetText(0, 4), "2976 ");
        EXPECT_EQ(screen.GetLine(-1 - (2976 - 1000))->GetText(0, 4), "1000 ");
    }
}

}  // namespace
