// The actions of the emulation tables, one case table per group, in the fixture format:
// cursor moves, tabs, erases, cell and line edits, scrolling, SGR, modes, character sets,
// the SCO additions, the VT52 mode and ESC #. Every case is also run one byte per run.
#include <gtest/gtest.h>

#include <string>

#include "terminal/emulation/testing/emulator_fixture.h"

namespace {

// Runs each case whole and, if the case allows it, again in single bytes. RunEmulatorCase answers
// with an empty string when the expectations held, so a failure prints whatever it returned.
// EXPECT rather than ASSERT lets the rest of the table run after a failure.
void CheckCases(std::span<const EmulatorCase> cases) {
    for (const EmulatorCase& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(RunEmulatorCase(c), "") << c.name;
        // The second run cuts every sequence between its bytes, so the parser must carry its state
        // from run to run. A case whose result depends on the grouping has to clear
        // splitInvariant; no case here does.
        if (c.splitInvariant) {
            EXPECT_EQ(RunEmulatorCase(c, true), "") << c.name << " (one byte per run)";
        }
    }
}

// Sequences count rows and columns from 1, expectations from 0. Region 3;20 is therefore rows 2 to
// 19: from row 3, five up would be row -2, and the margin holds the cursor at 2. Below region 3;10
// the screen edge holds it instead, so row 14 plus 20 gives 23.
TEST(EmulatorActionsTest, CursorMoves) {
    // After 80 characters the cursor is past the last cell, and moving left counts from column 79,
    // so CUB and BS land on 78. Literals are split after \x1b where the next letter is a
    // hexadecimal digit, or the escape would swallow it. In the IND case b is at row 1, column 1,
    // NEL puts c at row 2, column 0, and RI returns to row 1, column 1, where d replaces b.
    const EmulatorCase cases[] = {
        {.name = "CUU stops at the region top",
         .input = {"\x1b[3;20r\x1b[4;1H\x1b[5A"},
         .expect = {"cursor 2 0"}},
        {.name = "CUU above the region stops at row 0",
         .input = {"\x1b[3;20r\x1b[2;1H\x1b[5A"},
         .expect = {"cursor 0 0"}},
        {.name = "CUD stops at the region bottom",
         .input = {"\x1b[3;10r\x1b[5;1H\x1b[20B"},
         .expect = {"cursor 9 0"}},
        {.name = "CUD below the region stops at the last row",
         .input = {"\x1b[3;10r\x1b[15;1H\x1b[20B"},
         .expect = {"cursor 23 0"}},
        {.name = "CUF is clamped", .input = {"\x1b[200C"}, .expect = {"cursor 0 79"}},
        {.name = "CUB from past the last column",
         .input = {k80 + "\x1b[D"},
         .expect = {"cursor 0 78"}},
        {.name = "BS from past the last column",
         .input = {k80 + "\bx"},
         .expect = {"row 0 " + k80.substr(0, 78) + "x9", "cursor 0 79"}},
        {.name = "BS stops at column 0", .input = {"\b\b"}, .expect = {"cursor 0 0"}},
        {.name = "CUP and HVP, 0 taken as 1", .input = {"\x1b[5;10H"}, .expect = {"cursor 4 9"}},
        {.name = "HVP", .input = {"\x1b[3;4f"}, .expect = {"cursor 2 3"}},
        {.name = "CUP without parameters homes",
         .input = {"\x1b[5;5H\x1b[0;0H"},
         .expect = {"cursor 0 0"}},
        {.name = "CUP in origin mode is relative to the region",
         .input = {"\x1b[5;10r\x1b[?6h\x1b[2;3H"},
         .expect = {"cursor 5 2"}},
        {.name = "VT220 CHA, HPA form and VPA",
         .emulation = "VT220",
         .input = {"\x1b[10G\x1b[5d"},
         .expect = {"cursor 4 9"}},
        {.name = "VT220 CHA by grave accent",
         .emulation = "VT220",
         .input = {"\x1b[7`"},
         .expect = {"cursor 0 6"}},
        {.name = "VT220 HPR and VPR",
         .emulation = "VT220",
         .input = {"\x1b[3a\x1b[2e"},
         .expect = {"cursor 2 3"}},
        {.name = "VT100 has no CHA: the final is dropped",
         .input = {"\x1b[10Gx"},
         .expect = {"row 0 x", "cursor 0 1"}},
        {.name = "IND, NEL and RI",
         .input = {"a\x1b"
                   "Db\x1b"
                   "Ec\x1bMd"},
         .expect = {"row 0 a", "row 1  d", "row 2 c", "cursor 1 2"}},
        {.name = "RI at the top scrolls down",
         .input = {"a\x1bM"},
         .expect = {"row 0 ", "row 1 a", "cursor 0 1"}},
        {.name = "DECSC and DECRC",
         .input = {"\x1b[5;6H\x1b[1m\x1b"
                   "7\x1b[H\x1b[m\x1b"
                   "8"},
         .expect = {"cursor 4 5", "rendition 01"}},
        {.name = "newline mode returns the carriage",
         .input = {"\x1b[20hab\ncd"},
         .expect = {"row 1 cd", "mode newline 1"}},
    };
    CheckCases(cases);
}

// HT looks right for the next stop: from column 0 it finds 8, A moves the cursor to 9, and the
// next HT finds 16. CBT looks left, so from column 19 it finds 16 and then 8, and from column 3 it
// ends at 0.
TEST(EmulatorActionsTest, TabStops) {
    // TBC 0 clears the stop under the cursor, so the two-part case relies on its first part
    // leaving the cursor on the new stop at column 4.
    const EmulatorCase cases[] = {
        {.name = "tab stops every 8 columns",
         .input = {"\tA\tB"},
         .expect = {"row 0         A       B", "cursor 0 17"}},
        {.name = "TBC 3 clears all: HT goes to the last column",
         .input = {"\x1b[3g\t"},
         .expect = {"cursor 0 79"}},
        {.name = "HTS sets a stop and TBC 0 clears it",
         .input = {"\x1b[1;5H\x1bH\x1b[1;1H\t", "\x1b[g\x1b[1;1H\t"},
         .expect = {"cursor 0 8"}},
        {.name = "HTS at column 4",
         .input = {"\x1b[1;5H\x1bH\x1b[1;1H\t"},
         .expect = {"cursor 0 4"}},
        {.name = "CBT goes back to stops, then column 0",
         .emulation = "VT220",
         .input = {"\x1b[1;20H\x1b[Z"},
         .expect = {"cursor 0 16"}},
        {.name = "CBT by two",
         .emulation = "VT220",
         .input = {"\x1b[1;20H\x1b[2Z"},
         .expect = {"cursor 0 8"}},
        {.name = "CBT from column 3",
         .emulation = "VT220",
         .input = {"\x1b[1;4H\x1b[Z"},
         .expect = {"cursor 0 0"}},
        {.name = "Display Tab prints the tab string",
         .setup =
             [](FakeSession& s) {
                 s.options.displayTab = true;
                 s.displayTabString = "->";
             },
         .input = {"a\tb"},
         .expect = {"row 0 a->b", "cursor 0 4"}},
    };
    CheckCases(cases);
}

TEST(EmulatorActionsTest, Erases) {
    // Three rows of four letters, with the cursor left at row 1, column 2, show which side of the
    // cursor an erase took. ED 0 leaves bb and ED 1 only the last b, because both include the
    // cursor's own cell.
    const std::string filled = "\x1b[1;1Haaaa\x1b[2;1Hbbbb\x1b[3;1Hcccc\x1b[2;3H";
    // Expected rows leave out trailing blanks, so a cleared row is empty text. Bit 20
    // (hexadecimal) marks characters written under DECSCA 1; the ? forms of ED and EL spare them,
    // plain EL does not. ED 1000 must not reach the screen as a raw value: here both rows are
    // cleared and the screen's 24 rows go to the scrollback.
    const EmulatorCase cases[] = {
        {.name = "ED 0",
         .input = {filled + "\x1b[J"},
         .expect = {"row 0 aaaa", "row 1 bb", "row 2 ", "cursor 1 2"}},
        {.name = "ED 1",
         .input = {filled + "\x1b[1J"},
         .expect = {"row 0 ", "row 1    b", "row 2 cccc"}},
        {.name = "ED 2 keeps the cursor in VT220",
         .emulation = "VT220",
         .input = {filled + "\x1b[2J"},
         .expect = {"row 0 ", "row 2 ", "cursor 1 2"}},
        {.name = "ED 2 homes the cursor in ANSI",
         .emulation = "ANSI",
         .input = {filled + "\x1b[2J"},
         .expect = {"row 2 ", "cursor 0 0"}},
        {.name = "EL 0, 1 and 2",
         .input = {filled + "\x1b[K\x1b[3;2H\x1b[1K\x1b[1;1H\x1b[2K"},
         .expect = {"row 0 ", "row 1 bb", "row 2   cc"}},
        {.name = "ECH erases without moving",
         .emulation = "VT220",
         .input = {filled + "\x1b[1;2H\x1b[2X"},
         .expect = {"row 0 a  a", "cursor 0 1"}},
        {.name = "ECH count is limited to the line",
         .emulation = "VT220",
         .input = {filled + "\x1b[1;2H\x1b[65535X"},
         .expect = {"row 0 a"}},
        {.name = "selective erase keeps protected characters",
         .emulation = "VT220",
         .input = {"\x1b[1\"qAB\x1b[0\"qCD\x1b[?2K"},
         .expect = {"row 0 AB", "attr 0 0 20", "attr 0 2 00"}},
        {.name = "DECSED keeps protected characters",
         .emulation = "VT220",
         .input = {"\x1b[1\"qAB\x1b[0\"qCD\r\nEF\x1b[H\x1b[?J"},
         .expect = {"row 0 AB", "row 1 "}},
        {.name = "a full EL erases protected characters",
         .emulation = "VT220",
         .input = {"\x1b[1\"qAB\x1b[2K"},
         .expect = {"row 0 "}},
        {.name = "the host cannot choose the screen's scrollback-only erase",
         .scrollback = 100,
         .input = {"a\r\nb\x1b[1000J"},
         .expect = {"row 0 ", "row 1 ", "scrollback 24"}},
    };
    CheckCases(cases);
}

// ICH and DCH shift the cells from the cursor to the end of the row: at column 1, inserting two
// gives a, two blanks and bcdef, and deleting two gives adef. IL and DL do the same with rows, so
// rows above the cursor stay.
TEST(EmulatorActionsTest, CellAndLineEdits) {
    // Counts of 65535 have to be cut to what is left from the cursor, here 79 cells or 23 rows, or
    // the shift would address cells outside the screen.
    const EmulatorCase cases[] = {
        {.name = "ICH", .input = {"abcdef\x1b[1;2H\x1b[2@"}, .expect = {"row 0 a  bcdef"}},
        {.name = "DCH", .input = {"abcdef\x1b[1;2H\x1b[2P"}, .expect = {"row 0 adef"}},
        {.name = "ICH with a huge count blanks to the end",
         .input = {"abcdef\x1b[1;2H\x1b[65535@"},
         .expect = {"row 0 a"}},
        {.name = "insert mode",
         .input = {"abc\r\x1b[4hX\x1b[4l"},
         .expect = {"row 0 Xabc", "mode insert 0"}},
        {.name = "IL",
         .input = {"1\r\n2\r\n3\x1b[2;1H\x1b[L"},
         .expect = {"row 0 1", "row 1 ", "row 2 2", "row 3 3"}},
        {.name = "DL returns to column 0",
         .input = {"1\r\n2\r\n3\x1b[1;1H\x1b[2M"},
         .expect = {"row 0 3", "row 1 ", "cursor 0 0"}},
        {.name = "DL with a huge count",
         .input = {"1\r\n2\r\n3\x1b[2;1H\x1b[65535M"},
         .expect = {"row 0 1", "row 1 ", "row 2 "}},
    };
    CheckCases(cases);
}

// Region 5;10 is reported as 4 9. Setting it homes the cursor, which in origin mode means the
// region top, row 4. A top below the bottom, as in 10;5, selects the full screen, 0 to 23.
TEST(EmulatorActionsTest, Scrolling) {
    // Four lines on three rows need one scroll, so one row goes to the scrollback. In the region
    // case rows 1 to 3 scroll: b is lost, c and d move up, row 3 becomes blank, and a and e
    // outside stay.
    const EmulatorCase cases[] = {
        {.name = "Xterm SU and SD",
         .emulation = "Xterm",
         .rows = 4,
         .input = {"1\r\n2\r\n3\r\n4\x1b[S"},
         .expect = {"row 0 2", "row 2 4", "row 3 "}},
        {.name = "Xterm SD",
         .emulation = "Xterm",
         .rows = 4,
         .input = {"1\r\n2\x1b[2T"},
         .expect = {"row 0 ", "row 2 1", "row 3 2"}},
        {.name = "VT220 has no SU",
         .emulation = "VT220",
         .rows = 4,
         .input = {"1\x1b[S"},
         .expect = {"row 0 1"}},
        {.name = "line feed at the bottom scrolls into the scrollback",
         .rows = 3,
         .scrollback = 10,
         .input = {"1\r\n2\r\n3\r\n4"},
         .expect = {"row 0 2", "row 2 4", "scrollback 1"}},
        {.name = "DECSTBM homes the cursor",
         .input = {"\x1b[5;5H\x1b[5;10r"},
         .expect = {"cursor 0 0", "region 4 9"}},
        {.name = "DECSTBM in origin mode goes to the region top",
         .input = {"\x1b[?6h\x1b[5;10r"},
         .expect = {"cursor 4 0"}},
        {.name = "an empty region is the whole screen",
         .input = {"\x1b[10;5r"},
         .expect = {"region 0 23"}},
        {.name = "line feed at the region bottom scrolls the region only",
         .rows = 5,
         .input = {"a\r\nb\r\nc\r\nd\r\ne\x1b[2;4r\x1b[4;1H\n"},
         .expect = {"row 0 a", "row 1 c", "row 2 d", "row 3 ", "row 4 e"}},
    };
    CheckCases(cases);
}

// rendition is the emulator's current state, while attr, fg and bg are read from a printed cell,
// so cases with an X also show that the state reaches the screen. Renditions are hexadecimal bit
// sets in which 1 sets 01, 4 sets 02 and 5 sets 04: 1;4;22 gives 03 and then 02.
TEST(EmulatorActionsTest, SelectGraphicRendition) {
    // Parameters are walked from left to right, and 38 and 48 must take theirs with them: after
    // 38;2;255;0;0 the next 1 is bold, and the zeros must not act as resets. Red is 16 + 36 * 5 =
    // 196 in the colour cube; grey 128 is 232 + 12 = 244, as the ramp rises from 8 by 10. The SCO
    // walk does not know 38, so 38;5;1;4 sets 04, 01 and 02, together 07.
    const EmulatorCase cases[] = {
        {.name = "1;4;22 leaves underline on and bold off",
         .input = {"\x1b[1;4;22m"},
         .expect = {"rendition 02"}},
        {.name = "attributes reach the cell",
         .input = {"\x1b[1;5;7;8mX"},
         .expect = {"attr 0 0 1d"}},
        {.name = "0 clears the attributes",
         .input = {"\x1b[1;4m\x1b[mX"},
         .expect = {"attr 0 0 00"}},
        {.name = "colours 30-37 and 40-47",
         .input = {"\x1b[31;42mX"},
         .expect = {"fg 0 0 1", "bg 0 0 2"}},
        {.name = "39 and 49 restore the defaults",
         .input = {"\x1b[31;42m\x1b[39;49mX"},
         .expect = {"fg 0 0 7", "bg 0 0 0"}},
        {.name = "38;5;n selects palette entry n",
         .input = {"\x1b[38;5;200;48;5;17mX"},
         .expect = {"fg 0 0 200", "bg 0 0 17"}},
        {.name = "an index outside the palette is ignored",
         .input = {"\x1b[38;5;300mX"},
         .expect = {"fg 0 0 7"}},
        {.name = "38;2;r;g;b selects the nearest palette entry",
         .input = {"\x1b[38;2;255;0;0mX"},
         .expect = {"fg 0 0 196"}},
        {.name = "38;2 skips its four parameters",
         .input = {"\x1b[38;2;255;0;0;1m\x1b[48;2;0;0;95mX"},
         .expect = {"fg 0 0 196", "bg 0 0 17", "attr 0 0 01"}},
        {.name = "38;2 grey goes to the grey ramp",
         .input = {"\x1b[38;2;128;128;128mX"},
         .expect = {"fg 0 0 244"}},
        {.name = "38 with sub-parameters not received is ignored",
         .input = {"\x1b[38;5mX"},
         .expect = {"fg 0 0 7"}},
        {.name = "38;2 with too few parameters ends the walk",
         .input = {"\x1b[38;2;10;1mX"},
         .expect = {"fg 0 0 7", "attr 0 0 00"}},
        {.name = "SGR 0 resets the colours", .input = {"\x1b[31m\x1b[0mX"}, .expect = {"fg 0 0 7"}},
        {.name = "SGR 0 keeps the colours without the option",
         .setup = [](FakeSession& s) { s.options.sgrZeroResetsAnsiColor = false; },
         .input = {"\x1b[31m\x1b[0mX"},
         .expect = {"fg 0 0 1"}},
        {.name = "SCOANSI: SGR 0 keeps the colours",
         .emulation = "SCOANSI",
         .input = {"\x1b[31m\x1b[0mX"},
         .expect = {"fg 0 0 1"}},
        {.name = "ANSI: SGR 0 clears the colours",
         .emulation = "ANSI",
         .input = {"\x1b[31m\x1b[0mX"},
         .expect = {"fg 0 0 7"}},
        {.name = "11 displays controls, 10 ends it",
         .input = {"\x1b[11m"},
         .expect = {"rendition 400"}},
        {.name = "SCO 12 and 10",
         .emulation = "ANSI",
         .input = {"\x1b[12m", "\x1b[1;10m"},
         .expect = {"rendition 01"}},
        {.name = "SCO 12", .emulation = "ANSI", .input = {"\x1b[12m"}, .expect = {"rendition 500"}},
        {.name = "SCO ignores 38 and walks on",
         .emulation = "ANSI",
         .input = {"\x1b[38;5;1;4mX"},
         .expect = {"fg 0 0 7", "attr 0 0 07"}},
        {.name = "ANSI ESC m resets the rendition",
         .emulation = "ANSI",
         .input = {"\x1b[1m\x1bm"},
         .expect = {"rendition 00"}},
        {.name = "DECSCA protects what follows",
         .emulation = "VT220",
         .input = {"\x1b[1\"qA"},
         .expect = {"attr 0 0 20"}},
    };
    CheckCases(cases);
}

// The key cases look at the introducer: 9b is CSI in one byte, 1b5b the same in two, and 8f is
// SS3. The last switch counts, so ESC SP F after ESC SP G brings 1b5b41 back. One DECSTR is cut
// before its final byte, so the ! must survive between runs.
TEST(EmulatorActionsTest, Modes) {
    // Each option gates its own sequences. With column switching off, CSI ? 3 h must lose its side
    // effects too: no window switch is recorded, and abc stays because the erase is part of the
    // same action.
    const auto noSwitching = [](FakeSession& s) {
        s.options.enableCursorKeyModeSwitching = false;
        s.options.enableLineWrapModeSwitching = false;
        s.options.enableKeypadModeSwitching = false;
        s.options.enable80132ColumnSwitching = false;
    };
    // Leaving 1049 brings the cursor back to column 4, after main; leaving 1047 keeps it where the
    // other text ended, at 4 + 5 = 9. Both must leave the scrollback empty. Sequences with no
    // visible effect, such as DECELR, are followed by an x: a byte not consumed would appear
    // beside it in row 0.
    const EmulatorCase cases[] = {
        {.name = "DECCKM, DECKPAM",
         .input = {"\x1b[?1h\x1b="},
         .expect = {"mode cursorkeys 1", "mode keypad 1"}},
        {.name = "DECKPNM", .input = {"\x1b=\x1b>"}, .expect = {"mode keypad 0"}},
        {.name = "switching disabled by the options",
         .setup = noSwitching,
         .input = {"abc\x1b[?1h\x1b=\x1b[?7l\x1b[?3h"},
         .expect = {"mode cursorkeys 0", "mode keypad 0", "mode wrap 1", "switches ", "row 0 abc"}},
        {.name = "DECCOLM erases, homes and switches the window",
         .input = {"abc\x1b[5;10r\x1b[?3h", "\x1b[?3l"},
         .expect = {"row 0 ", "cursor 0 0", "region 0 23", "switches 132,80"}},
        {.name = "DECSCNM", .input = {"\x1b[?5h"}, .expect = {"mode reverse 1"}},
        {.name = "DECOM on and off",
         .input = {"\x1b[5;10r\x1b[?6h", "\x1b[?6l"},
         .expect = {"cursor 0 0", "mode origin 0"}},
        {.name = "DECTCEM", .input = {"\x1b[?25l"}, .expect = {"mode cursor 0"}},
        {.name = "several modes in one sequence",
         .input = {"\x1b[?25;5;1000l\x1b[?1;1002h"},
         .expect = {"mode cursor 0", "mode cursorkeys 1", "mouse 1002"}},
        {.name = "mouse tracking 9 and off", .input = {"\x1b[?9h"}, .expect = {"mouse 9"}},
        {.name = "mouse tracking off", .input = {"\x1b[?1000h\x1b[?1000l"}, .expect = {"mouse 0"}},
        {.name = "1049 restores the screen and the cursor, without scrollback",
         .scrollback = 100,
         .input = {"main\x1b[?1049h\x1b[10;10Hfull screen\r\n", "\x1b[?1049l"},
         .expect = {"row 0 main", "row 9 ", "cursor 0 4", "scrollback 0"}},
        {.name = "1047 restores the screen",
         .scrollback = 100,
         .input = {"main\x1b[?1047hother", "\x1b[?1047l"},
         .expect = {"row 0 main", "cursor 0 9", "scrollback 0"}},
        {.name = "47 saves and restores",
         .input = {"main\x1b[?47h\x1b[2Jx\x1b[?47l"},
         .expect = {"row 0 main"}},
        {.name = "1048 saves and restores the cursor",
         .input = {"\x1b[5;5H\x1b[?1048h\x1b[H\x1b[?1048l"},
         .expect = {"cursor 4 4"}},
        {.name = "DECSTR resets the modes",
         .emulation = "VT220",
         .input = {"\x1b[4h\x1b[?6h\x1b[!p"},
         .expect = {"mode insert 0", "mode origin 0"}},
        {.name = "DECSTR waits for its final",
         .emulation = "VT220",
         .input = {"\x1b[4h\x1b[!", "p"},
         .expect = {"mode insert 0"}},
        {.name = "VT220 RIS resets and erases",
         .emulation = "VT220",
         .input = {"abc\x1b[4h\x1b"
                   "cd"},
         .expect = {"row 0 d", "mode insert 0"}},
        {.name = "VT100 has no RIS",
         .input = {"abc\x1b"
                   "cd"},
         .expect = {"row 0 abcd"}},
        {.name = "ESC SP G and ESC SP F switch the introducers",
         .emulation = "VT220",
         .input = {"\x1b G"},
         .expect = {"key 137 9b41", "key 119 8f50"}},
        {.name = "ESC SP F",
         .emulation = "VT220",
         .input = {"\x1b G\x1b F"},
         .expect = {"key 137 1b5b41"}},
        {.name = "DECSCL 62;2 is 8-bit",
         .emulation = "VT220",
         .input = {"\x1b[62;2\"p"},
         .expect = {"key 137 9b41"}},
        {.name = "DECSCL 62;1 is 7-bit",
         .emulation = "VT220",
         .input = {"\x1b[62;2\"p\x1b[62;1\"p"},
         .expect = {"key 137 1b5b41"}},
        {.name = "DECELR and DECSLE read their last byte",
         .emulation = "VT220",
         .input = {"\x1b[1'z\x1b[{}x"},
         .expect = {"row 0 x"}},
        {.name = "CSI > 4 ; m is read whole",
         .emulation = "Xterm",
         .input = {"\x1b[>4;mx"},
         .expect = {"row 0 x", "cursor 0 1"}},
    };
    CheckCases(cases);
}

// Sets are designated into G0 to G3 and work once shifted in. Expected rows are UTF-8: line
// drawing turns q into E2 94 80, and attribute 40 marks the cell. SS2 and SS3 reach G2 and G3 for
// one character, so the q after them is plain; LS2 and LS3 hold until the next shift.
TEST(EmulatorActionsTest, CharacterSets) {
    // In the LS3 case ESC ( A changes only G0, which is not shifted in, so # stays as it is. After
    // DECSTR the default set K must be back in place of ASCII; the case moves to column 2 itself,
    // so it does not depend on where the reset leaves the cursor. Starting with DEC Supplemental
    // would turn plain letters into accented ones, hence the plain a.
    const EmulatorCase cases[] = {
        {.name = "ESC ( 0 line drawing",
         .input = {"\x1b(0lqk\x1b(Bq"},
         .expect = {"row 0 \xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90q", "attr 0 1 40", "attr 0 3 00"}},
        {.name = "SO with the default G1",
         .input = {"\x0eq\x0fq"},
         .expect = {"row 0 \xE2\x94\x80q"}},
        {.name = "United Kingdom", .input = {"\x1b(A#"}, .expect = {"row 0 \xC2\xA3"}},
        {.name = "VT100 knows no German set", .input = {"\x1b(K[x"}, .expect = {"row 0 [x"}},
        {.name = "VT220 German",
         .emulation = "VT220",
         .input = {"\x1b(K[|~"},
         .expect = {"row 0 \xC3\x84\xC3\xB6\xC3\x9F"}},
        {.name = "VT220 Norwegian/Danish",
         .emulation = "VT220",
         .input = {"\x1b(E[\x1b(6}"},
         .expect = {"row 0 \xC3\x86\xC3\xA5"}},
        {.name = "DEC Supplemental in GR",
         .emulation = "VT220",
         .input = {"\x1b)<\x1b~\xA8\xD7"},
         .expect = {"row 0 \xC2\xA4\xC5\x92"}},
        {.name = "Default SCS",
         .setup = [](FakeSession& s) { s.defaultScs = "0"; },
         .input = {"q"},
         .expect = {"row 0 \xE2\x94\x80"}},
        {.name = "Default SCS German, again after a soft reset",
         .emulation = "VT220",
         .setup = [](FakeSession& s) { s.defaultScs = "K"; },
         .input = {"[", "\x1b(B[", "\x1b[!p\x1b[1;3H["},
         .expect = {"row 0 \xC3\x84[\xC3\x84"}},
        {.name = "Default SCS cannot start with DEC Supplemental",
         .emulation = "VT220",
         .setup = [](FakeSession& s) { s.defaultScs = "<"; },
         .input = {"a"},
         .expect = {"row 0 a"}},
        {.name = "VT220 SS2 and SS3 apply to one character",
         .emulation = "VT220",
         .input = {"\x1bNq\x1bOxq"},
         .expect = {"row 0 \xE2\x94\x80\xE2\x94\x82q"}},
        {.name = "VT220 LS2 and LS3",
         .emulation = "VT220",
         .input = {"\x1bnq\x1b(A\x1bo#"},
         .expect = {"row 0 \xE2\x94\x80#"}},
        {.name = "DECRC restores the designations",
         .input = {"\x1b(0\x1b"
                   "7\x1b(B\x1b"
                   "8q"},
         .expect = {"row 0 \xE2\x94\x80"}},
        {.name = "Linux prints C0 controls",
         .emulation = "Linux",
         .input = {"a\x01"
                   "b"},
         .expect = {"cursor 0 3"}},
    };
    CheckCases(cases);
}

// SCO colour numbers have red and blue the other way round from ANSI, so =1F becomes foreground 4
// and =4G background 1. CSI n g takes a byte value: 65 prints A, but 300 does not fit in a byte,
// so it prints nothing and the cursor stays at column 1.
TEST(EmulatorActionsTest, ScoAdditions) {
    // A CSI = sequence that does nothing must still be read to its final letter, or that letter
    // would show beside the x. FF brings the cursor's row 5 up to row 0 and keeps the cursor at
    // column 3.
    const EmulatorCase cases[] = {
        {.name = "SCOSC and SCORC",
         .emulation = "ANSI",
         .input = {"\x1b[5;5H\x1b[s\x1b[H\x1b[u"},
         .expect = {"cursor 4 4"}},
        {.name = "CSI n g prints the byte",
         .emulation = "ANSI",
         .input = {"\x1b[65g\x1b[300g"},
         .expect = {"row 0 A", "cursor 0 1"}},
        {.name = "CSI = n F and G exchange red and blue",
         .emulation = "ANSI",
         .input = {"\x1b[=1F\x1b[=4G"},
         .expect = {"colors 4 1"}},
        {.name = "CSI = A..E and H..M are ignored",
         .emulation = "ANSI",
         .input = {"\x1b[=1Ax\x1b[=2Mx"},
         .expect = {"row 0 xx"}},
        {.name = "ESC inside CSI = is invalid",
         .emulation = "ANSI",
         .input = {"\x1b[=1\x1bx"},
         .expect = {"row 0 x"}},
        {.name = "ANSI FF scrolls the cursor line to the top",
         .emulation = "ANSI",
         .input = {"top\x1b[6;3Hx\f"},
         .expect = {"row 0   x", "cursor 0 3"}},
        {.name = "ANSI SD by caret",
         .emulation = "ANSI",
         .rows = 3,
         .input = {"1\x1b[^"},
         .expect = {"row 0 ", "row 1 1"}},
        {.name = "ANSI prints SO",
         .emulation = "ANSI",
         .input = {"\x0eq"},
         .expect = {"row 0 \x0eq"}},
    };
    CheckCases(cases);
}

// VT52 gives letters another meaning: ESC D is cursor left, not index. The long case goes from
// column 3 left to 1, clears the rest so that a remains, goes down and right to row 1, column 2
// for x, and then up and home, where y replaces a.
TEST(EmulatorActionsTest, Vt52Mode) {
    // ESC Y takes two bytes, row then column, each with 32 added: % is 37 and gives row 5, * is 42
    // and gives column 10, and two spaces mean 0 0. Entering the mode keeps the cursor, which the
    // ESC J case needs: it erases from row 0, column 1.
    const EmulatorCase cases[] = {
        {.name = "CSI ? 2 l enters VT52; ESC Y addresses",
         .emulation = "VT220",
         .input = {"\x1b[5;5H\x1b[?2l\x1bY  "},
         .expect = {"cursor 0 0"}},
        {.name = "ESC Y row and column",
         .emulation = "VT220",
         .input = {"\x1b[?2l\x1bY%*"},
         .expect = {"cursor 5 10"}},
        {.name = "VT52 moves and erases",
         .emulation = "VT220",
         .input = {"abc\x1b[?2l\x1b"
                   "D\x1b"
                   "D\x1bK\x1b"
                   "B\x1b"
                   "Cx\x1b"
                   "A\x1bHy"},
         .expect = {"row 0 y", "row 1   x", "cursor 0 1"}},
        {.name = "VT52 graphics by ESC F",
         .emulation = "VT220",
         .input = {"\x1b[?2l\x1b"
                   "Fq\x1bGq"},
         .expect = {"row 0 \xE2\x94\x80q"}},
        {.name = "VT52 CSI is not a sequence",
         .emulation = "VT220",
         .input = {"\x1b[?2l\x1b[A"},
         .expect = {"row 0 A"}},
        {.name = "ESC < restores the emulation",
         .emulation = "VT220",
         .input = {"\x1b[?2l\x1b<\x1b[5;5H"},
         .expect = {"cursor 4 4"}},
        {.name = "VT52 ESC J erases to the end",
         .emulation = "VT220",
         .input = {"ab\r\ncd\x1b[1;2H\x1b[?2l\x1bJ"},
         .expect = {"row 0 a", "row 1 "}},
    };
    CheckCases(cases);
}

// Each ESC # digit sets the size of the cursor's row alone: 6 gives size 1, 3 gives 2, 4 gives 3
// and 5 returns to 0. The line feeds between them step to the next row.
TEST(EmulatorActionsTest, LineSizesAndAlignment) {
    // Double-width characters halve the usable columns: of 10 only 5 are left, so f starts row 1
    // and row 0 is marked as wrapped.
    const EmulatorCase cases[] = {
        {.name = "DECALN fills the screen with E",
         .rows = 3,
         .cols = 5,
         .input = {"ab\x1b#8"},
         .expect = {"row 0 EEEEE", "row 2 EEEEE", "cursor 0 0"}},
        {.name = "line sizes",
         .input = {"\x1b#6\n\x1b#3\n\x1b#4\n\x1b#6\x1b#5"},
         .expect = {"size 0 1", "size 1 2", "size 2 3", "size 3 0"}},
        {.name = "a double-width line wraps at half the columns",
         .cols = 10,
         .input = {"\x1b#6abcdefg"},
         .expect = {"row 0 abcde", "row 1 fg", "wrapped 0 1"}},
    };
    CheckCases(cases);
}

}  // namespace
