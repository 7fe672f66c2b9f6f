// Tests of TermScreen printing: the pending run and its one notification, character sets and
// display flags, the bound at the last column, and local text.
#include <gtest/gtest.h>

#include <array>

#include "terminal/emulation/testing/recording_display.h"
#include "terminal/emulation/tests/screen_helpers.h"

namespace {

using Calls = std::vector<std::string>;

// Five characters from column 5 fill columns 5 to 9 and leave the cursor at 10. PutChar only
// gathers them into the pending run, so the display hears nothing until FlushRun.
TEST(TermScreenPrint, OneNotificationPerRun) {
    TermScreen screen(3, 80, 132, 0, false, false);
    RecordingDisplay display;
    screen.SetDisplay(&display);
    screen.SetCursorColumn(5, true);
    for (char c : std::string("hello"))
        screen.PutChar(c, TERM_ATTR_BOLD, false, nullptr, nullptr);
    EXPECT_TRUE(display.calls.empty());
    EXPECT_EQ(screen.GetCursorColumn(), 10);
    // The return value is the number of cells that were pending. The flush empties the run, so the
    // second call returns 0 and adds no notification: Take still finds a single entry.
    EXPECT_EQ(screen.FlushRun(), 5);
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
    // Discards the notifications of the setup text, so that the last comparison sees just those of
    // the insertion.
    display.Take();
    for (char c : std::string("hi "))
        screen.PutChar(c, 0, true, nullptr, nullptr);
    // Each insertion shifts "world" to the right, so more cells change than the three typed. With
    // true the notification reaches the end of the text: 3 + 5 cells, columns 0 to 7, where the
    // typed run alone covers 0 to 2.
    screen.FlushRun(true);
    EXPECT_EQ(RowText(screen, 0), "hi world");
    EXPECT_EQ(display.Take(), Calls{"cells 0 0..7"});
}

// Whatever the caller does, nothing is stored past the last column.
TEST(TermScreenPrint, NeverWritesPastTheLastColumn) {
    TermScreen screen(2, 10, 10, 0, true, false);
    screen.SetCursorColumn(8, true);
    // Two of the fifty characters fit, at columns 8 and 9. The cursor then stands at 10, one past
    // the last column, and the remaining 48 leave it there; PutChar itself does not wrap.
    for (int i = 0; i < 50; ++i)
        screen.PutChar('x', 0, false, nullptr, nullptr);
    EXPECT_EQ(screen.GetCursorColumn(), 10);
    screen.FlushRun();
    EXPECT_EQ(RowText(screen, 0), "        xx");
    screen.PutChar('y', 0, true, nullptr, nullptr);  // at the pending-wrap column
    EXPECT_EQ(screen.GetCursorColumn(), 10);
}

TEST(TermScreenPrint, CharacterSetsAndDisplayFlags) {
    TermScreen screen(2, 20, 20, 0, false, false);
    std::array<platform::BYTE, 128> upper{};
    // Maps small letters to capitals and every other byte to itself: 'a' is 97 and becomes 65,
    // 'A'. The table has 128 entries, so it covers bytes below 0x80.
    for (int i = 0; i < 128; ++i)
        upper[std::size_t(i)] = platform::BYTE(i >= 'a' && i <= 'z' ? i - 32 : i);
    const auto dec = TermScreen::GetDecSpecialGraphics();

    screen.PutChar('q', 0, false, dec, nullptr);           // line drawing, byte kept
    // 0xF1 - 0x80 is 0x71, 'q', so the second set yields the same cell as the line above.
    screen.PutChar(0xF1, 0, false, nullptr, dec);          // right set: byte - 0x80
    screen.PutChar('a', 0, false, upper.data(), nullptr);  // mapped
    // With the display flag a control byte is stored as a visible cell 0x80 higher, here 0x05 as
    // 0x85. Adding TERM_PUT_GRAPHICS_ALL does the same to 'A', while the space stays a space.
    screen.PutChar(0x05, TERM_PUT_DISPLAY_CONTROLS, false, nullptr, nullptr);
    screen.PutChar('A', TERM_PUT_DISPLAY_CONTROLS | TERM_PUT_GRAPHICS_ALL, false, nullptr, nullptr);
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
    // PutChar takes no colour argument: the cell gets the colours current in the screen, so both
    // must be set before the character is put.
    screen.SetForegroundColor(2);
    screen.SetBackgroundColor(5);
    screen.PutChar('b', TERM_ATTR_BLINK, false, nullptr, nullptr);
    screen.FlushRun();
    EXPECT_TRUE(screen.GetLine(0)->HasBlink());
    EXPECT_EQ(screen.GetLine(0)->GetForeground(0), 2);
    EXPECT_EQ(screen.GetLine(0)->GetBackground(0), 5);
}

TEST(TermScreenWriteText, WrapsAtTheLastColumn) {
    TermScreen screen(24, 80, 132, 0, false, false);
    // 80 of the 100 characters fill row 0 and 20 go on to row 1. The wrapped mark belongs to the
    // row that continues, not to the one that receives the rest.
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
    // Each row is reported once, because the line break ends the run: 26 characters on row 0 and 5
    // on row 1.
    EXPECT_EQ(display.Take(), (Calls{"cells 0 0..25", "cells 1 0..4"}));
    // A malformed insert writes nothing.
    screen.WriteFormatted(u"%1!", {1});
    EXPECT_EQ(RowText(screen, 2), "");
}

TEST(TermScreenWriteText, ScrollsAtTheBottom) {
    TermScreen screen(2, 10, 10, 5, false, false);
    // The third line does not fit on two rows, so "a" moves into the scrollback, where row -1 is
    // the line just above the screen.
    screen.WriteFormatted(u"a\r\nb\r\nc");
    EXPECT_EQ(RowText(screen, -1), "a");
    EXPECT_EQ(RowText(screen, 0), "b");
    EXPECT_EQ(RowText(screen, 1), "c");
}

}  // namespace
