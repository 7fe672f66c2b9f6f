// Tests of TermScreen printing: the pending run and its one notification, character sets and
// display flags, the bound at the last column, and local text.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "terminal/emulation/screen/tests/screen_helpers.h"
#include "terminal/emulation/testing/recording_display.h"

namespace {

using Calls = std::vector<std::string>;

// Prints characters and runs into a TermScreen and checks cells, cursor and notifications. PutChar
// and PutRun move the cursor at once but stay silent; they extend one pending run that FlushRun
// reports in a single call, returning its length. Code that prints must therefore flush before it
// expects the display to be told. WriteFormatted does the flushing itself and also handles
// wrapping, line ends and scrolling.
TEST(TermScreenPrint, OneNotificationPerRun) {
    TermScreen screen(3, 80, 132, 0, false, false);
    RecordingDisplay display;
    screen.SetDisplay(&display);
    screen.SetCursorColumn(5, true);
    for (char c : std::string("hello")) {
        screen.PutChar(c, TERM_ATTR_BOLD, false, nullptr, nullptr);
    }
    EXPECT_TRUE(display.calls.empty());
    EXPECT_EQ(screen.GetCursorColumn(), 10);
    EXPECT_EQ(screen.FlushRun(), 5);
    // The first flush emptied the run, so another has nothing to report and adds no notification.
    EXPECT_EQ(screen.FlushRun(), 0);
    EXPECT_EQ(display.Take(), Calls{"cells 0 5..9"});
    EXPECT_EQ(screen.GetLine(0)->GetAttributes(7), TERM_ATTR_BOLD);
    EXPECT_EQ(screen.GetLine(0)->GetLastUsedColumn(), 9);
}

TEST(TermScreenPrint, InsertModeFlushesToTheEndOfTheLine) {
    TermScreen screen(3, 80, 132, 0, false, false);
    RecordingDisplay display;
    screen.SetDisplay(&display);
    WriteAt(screen, 0, 0, "world");
    screen.SetCursorColumn(0, true);
    display.Take();
    for (char c : std::string("hi ")) {
        screen.PutChar(c, 0, true, nullptr, nullptr);
    }
    // Inserting three characters moves "world" to columns 3 to 7, so the report must reach the
    // last used column. Reporting only the run, 0 to 2, would leave the moved text stale on the
    // display.
    screen.FlushRun(true);
    EXPECT_EQ(RowText(screen, 0), "hi world");
    EXPECT_EQ(display.Take(), Calls{"cells 0 0..7"});
}

// Whatever the caller does, nothing is stored past the last column.
TEST(TermScreenPrint, NeverWritesPastTheLastColumn) {
    // The line capacity equals the width here, so there is no spare cell behind column 9 to take a
    // stray write.
    TermScreen screen(2, 10, 10, 0, true, false);
    screen.SetCursorColumn(8, true);
    // Only the first two characters fit, in columns 8 and 9; the other 48 are dropped and the
    // cursor stays at 10.
    for (int i = 0; i < 50; ++i) {
        screen.PutChar('x', 0, false, nullptr, nullptr);
    }
    EXPECT_EQ(screen.GetCursorColumn(), 10);
    screen.FlushRun();
    EXPECT_EQ(RowText(screen, 0), "        xx");
    screen.PutChar('y', 0, true, nullptr, nullptr);  // at the pending-wrap column
    EXPECT_EQ(screen.GetCursorColumn(), 10);
}

TEST(TermScreenPrint, CharacterSetsAndDisplayFlags) {
    TermScreen screen(2, 20, 20, 0, false, false);
    // A character set has 128 entries. Bytes from 0x80 up use the right set with 0x80 subtracted,
    // so 0xF1 looks up 0x71, which is 'q'.
    std::array<platform::BYTE, 128> upper{};
    for (int i = 0; i < 128; ++i) {
        upper[static_cast<std::size_t>(i)] =
            static_cast<platform::BYTE>(i >= 'a' && i <= 'z' ? i - 32 : i);
    }
    // Unlike a table such as upper, which replaces the byte, this set leaves the byte alone and
    // marks the cell with the line drawing attribute.
    const auto dec = TermScreen::GetDecSpecialGraphics();

    screen.PutChar('q', 0, false, dec, nullptr);           // line drawing, byte kept
    screen.PutChar(0xF1, 0, false, nullptr, dec);          // right set: byte - 0x80
    screen.PutChar('a', 0, false, upper.data(), nullptr);  // mapped
    // With this flag a control byte is stored as a visible cell, raised by 0x80: 0x05 becomes
    // 0x85.
    screen.PutChar(0x05, TERM_PUT_DISPLAY_CONTROLS, false, nullptr, nullptr);
    screen.PutChar('A', TERM_PUT_DISPLAY_CONTROLS | TERM_PUT_GRAPHICS_ALL, false, nullptr, nullptr);
    // The space is the exception: with the same flags that turn 'A' into 'A' + 0x80, it stays a
    // plain space.
    screen.PutChar(' ', TERM_PUT_DISPLAY_CONTROLS | TERM_PUT_GRAPHICS_ALL, false, nullptr, nullptr);
    screen.FlushRun();
    const TermLine& line = *screen.GetLine(0);
    EXPECT_EQ(line.GetChar(0), 'q');
    EXPECT_EQ(line.GetAttributes(0), TERM_ATTR_LINE_DRAWING);
    EXPECT_EQ(line.GetChar(1), 'q');
    EXPECT_EQ(line.GetAttributes(1), TERM_ATTR_LINE_DRAWING);
    EXPECT_EQ(line.GetChar(2), 'A');
    EXPECT_EQ(line.GetChar(3), 0x85);
    EXPECT_EQ(line.GetChar(4), 'A' + 0x80);
    EXPECT_EQ(line.GetChar(5), ' ');
    EXPECT_EQ(line.GetAttributes(3), 0);  // flag bits above the byte are not stored
}

TEST(TermScreenPrint, BlinkAndColoursAreStored) {
    TermScreen screen(2, 20, 20, 0, true, false);
    screen.SetForegroundColor(2);
    screen.SetBackgroundColor(5);
    // The cell takes the colours current at this moment, so they have to be set first. Blink is
    // also noted on the line as a whole.
    screen.PutChar('b', TERM_ATTR_BLINK, false, nullptr, nullptr);
    screen.FlushRun();
    EXPECT_TRUE(screen.GetLine(0)->HasBlink());
    EXPECT_EQ(screen.GetLine(0)->GetForeground(0), 2);
    EXPECT_EQ(screen.GetLine(0)->GetBackground(0), 5);
}

// A run stores what PutChar stores byte by byte: cells, attributes, colours, the blink flag,
// the last used column, the cursor and the one notification of the flush.
struct PutRunCase {
    const char* name;
    bool colorArrays;
    int column;
    // Attribute bits and TERM_PUT flags share this one value, as in the call to PutChar.
    int flags;
    std::string text;
};

class TermScreenPutRun : public testing::TestWithParam<PutRunCase> {};

// Two identical screens get the same text, one through PutRun and the other byte by byte, and must
// end up alike. PutRun takes neither character sets nor insert mode, so PutChar is called without
// them.
TEST_P(TermScreenPutRun, StoresWhatPutCharStores) {
    const PutRunCase& c = GetParam();
    TermScreen byRun(2, 10, 16, 0, c.colorArrays, false);
    TermScreen byChar(2, 10, 16, 0, c.colorArrays, false);
    RecordingDisplay runDisplay, charDisplay;
    for (TermScreen* screen : {&byRun, &byChar}) {
        WriteAt(*screen, 0, 0, "0123456789abcdef");  // what the run writes over
        screen->SetForegroundColor(3);
        screen->SetBackgroundColor(4);
        // Not clamped, so that a case can start at column 10, the pending-wrap position.
        screen->SetCursorColumn(c.column, false);
    }
    // Attached only after the preparation, so each display records nothing but the run's own
    // notification.
    byRun.SetDisplay(&runDisplay);
    byChar.SetDisplay(&charDisplay);

    const auto* bytes = reinterpret_cast<const platform::BYTE*>(c.text.data());
    const int stored = byRun.PutRun(bytes, static_cast<int>(c.text.size()), c.flags);
    for (const platform::BYTE b : c.text) {
        byChar.PutChar(b, c.flags, false, nullptr, nullptr);
    }
    // PutRun returns the number of characters stored, not the number offered; the pending length
    // of the other screen gives the expected value.
    EXPECT_EQ(stored, byChar.GetPendingRunLength());
    EXPECT_EQ(byRun.GetPendingRunLength(), byChar.GetPendingRunLength());
    EXPECT_TRUE(runDisplay.calls.empty());
    byRun.FlushRun();
    byChar.FlushRun();
    EXPECT_EQ(runDisplay.Take(), charDisplay.Take());
    EXPECT_EQ(byRun.GetCursorColumn(), byChar.GetCursorColumn());

    const TermLine& run = *byRun.GetLine(0);
    const TermLine& chars = *byChar.GetLine(0);
    EXPECT_EQ(run.GetLastUsedColumn(), chars.GetLastUsedColumn());
    EXPECT_EQ(run.HasBlink(), chars.HasBlink());
    // Goes through all 16 cells of capacity, not just the ten visible columns, so that a write
    // past the last column would show up.
    for (int column = 0; column < 16; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(run.GetChar(column), chars.GetChar(column));
        EXPECT_EQ(run.GetAttributes(column), chars.GetAttributes(column));
        EXPECT_EQ(run.GetForeground(column), chars.GetForeground(column));
        EXPECT_EQ(run.GetBackground(column), chars.GetBackground(column));
    }
}

// CutAtTheLastColumn starts at column 7: "wxy" fills 7 to 9, the other two characters are dropped
// and 3 is returned. At column 10 nothing is stored. In "a\x01 b" the space also ends the hex
// escape, which would otherwise swallow the 'b' as another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, TermScreenPutRun,
    testing::Values(PutRunCase{"Plain", false, 2, 0, "hello"},
                    PutRunCase{"ColoursAndBlink", true, 0, TERM_ATTR_BLINK | TERM_ATTR_BOLD, "abc"},
                    PutRunCase{"CutAtTheLastColumn", true, 7, TERM_ATTR_UNDERLINE, "wxyz!"},
                    PutRunCase{"AtThePendingWrapColumn", false, 10, 0, "lost"},
                    PutRunCase{"Empty", true, 3, 0, ""},
                    PutRunCase{"DisplayControls", false, 1, TERM_PUT_DISPLAY_CONTROLS,
                               std::string("a\x01 b", 4)},
                    PutRunCase{"GraphicsAll", true, 1,
                               TERM_PUT_DISPLAY_CONTROLS | TERM_PUT_GRAPHICS_ALL, "a b"}),
    [](const testing::TestParamInfo<PutRunCase>& info) { return info.param.name; });

TEST(TermScreenPrint, RunsAndCharactersJoinInOnePendingRun) {
    TermScreen screen(2, 20, 20, 0, false, false);
    RecordingDisplay display;
    screen.SetDisplay(&display);
    const auto* text = reinterpret_cast<const platform::BYTE*>("abcdef");
    EXPECT_EQ(screen.PutRun(text, 3, 0), 3);
    // A change of attributes does not split the run: 3 + 1 + 3 characters are flushed as one.
    screen.PutChar('-', TERM_ATTR_BOLD, false, nullptr, nullptr);
    EXPECT_EQ(screen.PutRun(text + 3, 3, 0), 3);
    EXPECT_EQ(screen.GetCursorColumn(), 7);
    // A negative length is treated as an empty run: nothing is stored and the cursor stays.
    EXPECT_EQ(screen.PutRun(text, -5, 0), 0);
    EXPECT_EQ(screen.FlushRun(), 7);
    EXPECT_EQ(RowText(screen, 0), "abc-def");
    EXPECT_EQ(display.Take(), Calls{"cells 0 0..6"});
}

// The text wraps at the 80 visible columns, not at the capacity of 132: 80 characters on row 0 and
// 20 on row 1. The wrap mark goes on the line that continues, not on the one that ends the text.
TEST(TermScreenWriteText, WrapsAtTheLastColumn) {
    TermScreen screen(24, 80, 132, 0, false, false);
    screen.WriteFormatted(u"%1", {std::string(100, 'x')});
    EXPECT_TRUE(screen.GetLine(0)->IsWrapped());
    EXPECT_FALSE(screen.GetLine(1)->IsWrapped());
    EXPECT_EQ(RowText(screen, 0), std::string(80, 'x'));
    EXPECT_EQ(RowText(screen, 1), std::string(20, 'x'));
    EXPECT_EQ(screen.GetCursorRow(), 1);
    EXPECT_EQ(screen.GetCursorColumn(), 20);
}

TEST(TermScreenWriteText, FormatsInsertsAndHandlesCrLf) {
    TermScreen screen(5, 40, 40, 0, false, false);
    RecordingDisplay display;
    screen.SetDisplay(&display);
    screen.WriteFormatted(u"Reconnecting in %1!d! seconds\r\nbye \u00E9", {42});
    EXPECT_EQ(RowText(screen, 0), "Reconnecting in 42 seconds");
    EXPECT_EQ(RowText(screen, 1), "bye \xE9");  // the ANSI code page
    // Each line is flushed as its own run: 26 characters, then 5, with the accented letter taking
    // one cell. The line end itself sends nothing.
    EXPECT_EQ(display.Take(), (Calls{"cells 0 0..25", "cells 1 0..4"}));
    // A malformed insert writes nothing.
    screen.WriteFormatted(u"%1!", {1});
    EXPECT_EQ(RowText(screen, 2), "");
}

TEST(TermScreenWriteText, ScrollsAtTheBottom) {
    TermScreen screen(2, 10, 10, 5, false, false);
    // The second line end comes on the last row and scrolls: "a" moves to row -1, "b" to row 0,
    // and "c" is written on the freed row 1.
    screen.WriteFormatted(u"a\r\nb\r\nc");
    EXPECT_EQ(RowText(screen, -1), "a");
    EXPECT_EQ(RowText(screen, 0), "b");
    EXPECT_EQ(RowText(screen, 1), "c");
}

}  // namespace
