// The Wyse 50 and Wyse 60 emulations: cursor addressing, clears and protection, graphics
// and boxes, attributes, pages and function-key programming.
//
// The byte strings named after a capability ("wy60 cup 5 10") were captured once from
// ncurses' terminfo entries (package ncurses-term 6.4) with
//   tput -T wy60 cup 5 10 | od -c
// and are kept here as data, so that the tests need no terminfo at run time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/recording_display.h"
#include "terminal/emulation/testing/render_stream.h"
#include "terminal/emulation/tests/emulator_cases.h"

namespace {

// Captured from tput (see above).
const std::string kCup5x10 = "\033=%*";                      // wy50, wy60: cup 5 10
const std::string kCup23x79 = "\033=7o";                     // wy50, wy60: cup 23 79
const std::string kWy50Home = "\x1e";                        // wy50: home
const std::string kWy60Home = "\033{";                       // wy60: home
const std::string kClear = "\033+";                          // wy50, wy60: clear
const std::string kEd = "\033Y";                             // ed
const std::string kEl = "\033T";                             // el
const std::string kSmir = "\033q";                           // smir
const std::string kRmir = "\033r";                           // rmir
const std::string kCbt = "\033I";                            // cbt
const std::string kHts = "\0331";                            // hts
const std::string kTbc = "\0330";                            // tbc
const std::string kCivis = "\033`0";                         // civis
const std::string kCnorm = "\033`1";                         // cnorm
const std::string kCuu1 = "\x0b";                            // cuu1
const std::string kCuf1 = "\x0c";                            // cuf1
const std::string kWy50Smacs = "\033H\x02";                  // wy50: smacs
const std::string kWy50Rmacs = "\033H\x03";                  // wy50: rmacs
const std::string kWy50Sgr0 = "\033(\033H\x03";              // wy50: sgr0
const std::string kWy50Smso = "\033`6\033)";                 // wy50: smso
const std::string kWy60Rev = "\033G4";                       // wy60: rev
const std::string kWy60Smso = "\033Gt";                      // wy60: smso
const std::string kWy60Smul = "\033G8";                      // wy60: smul
const std::string kWy60Sgr0 = "\033(\033H\x03\033G0\033cD";  // wy60: sgr0
const std::string kWy60Smcup = "\033w0";                     // wy60: smcup
const std::string kWy60Rmcup = "\033w1";                     // wy60: rmcup
const std::string kWy60Pfx1Hello = "\033Z1@hello\x7f";       // wy60: pfx 1 hello
const std::string kWy60Pln1Label = "\033z0label\r";          // wy60: pln 1 label
// wy60: is2, the initialisation string.
const std::string kWy60Is2 =
    "\033d$\033cD\033'\033r\033H\x03\033d/\033O\033e1\033d*\033`@\033`9\033`1"
    "\x0e\x14\033l";
// wy50: is2.
const std::string kWy50Is2 = "\x0e\x14\033'\033(";

const std::string k80 = Repeat("0123456789", 8);

TEST(WyseTest, CursorAddressing) {
    const EmulatorCase cases[] = {
        {.name = "Wyse 50 wraps as soon as the last column is written",
         .emulation = "WYSE50",
         .input = {k80},
         .expect = {"cursor 1 0", "row 0 " + k80, "wrapped 0 1"}},
        {.name = "cup 5 10", .emulation = "WYSE50", .input = {kCup5x10}, .expect = {"cursor 5 10"}},
        {.name = "cup 23 79",
         .emulation = "WYSE60",
         .input = {kCup23x79},
         .expect = {"cursor 23 79"}},
        {.name = "ESC = SP SP homes",
         .emulation = "WYSE60",
         .input = {kCup5x10 + "\033=  "},
         .expect = {"cursor 0 0"}},
        {.name = "ESC = 7 0",
         .emulation = "WYSE50",
         .input = {"\033=70"},
         .expect = {"cursor 23 16"}},
        {.name = "ESC = beyond the screen is clamped",
         .emulation = "WYSE50",
         .input = {"\033=\x7f\x7f"},
         .expect = {"cursor 23 79"}},
        {.name = "ESC a decimal address",
         .emulation = "WYSE60",
         .input = {"\033a10R20C"},
         .expect = {"cursor 9 19"}},
        {.name = "ESC a ends at a fourth digit without moving",
         .emulation = "WYSE60",
         .input = {kCup5x10 + "\033a1000R"},
         .expect = {"cursor 5 11", "row 5           R"}},
        {.name = "ESC a ends at an unexpected byte",
         .emulation = "WYSE50",
         .input = {"\033a10X5C"},
         .expect = {"row 0 5C", "cursor 0 2"}},
        {.name = "home by RS (wy50) and ESC { (wy60)",
         .emulation = "WYSE60",
         .input = {kCup5x10 + kWy50Home + "a" + kCup5x10 + kWy60Home + "b"},
         .expect = {"row 0 b", "cursor 0 1"}},
        {.name = "FF moves right, VT up and from row 0 to the last row",
         .emulation = "WYSE50",
         .input = {kCuf1 + kCuf1 + kCuu1 + "x" + kCuu1},
         .expect = {"row 23   x", "cursor 22 3"}},
        {.name = "FF stops at the last column",
         .emulation = "WYSE50",
         .input = {kCup23x79 + kCuf1},
         .expect = {"cursor 23 79"}},
        {.name = "tab stops: set, back tab, clear all",
         .emulation = "WYSE50",
         .input = {"\033=  \x0c\x0c\x0c" + kHts + "\r\tA" + "\033= *" + kCbt + "B"},
         .expect = {"row 0    A    B", "cursor 0 9"}},
        {.name = "ESC 0 clears every tab stop",
         .emulation = "WYSE60",
         .input = {kTbc + "\t"},
         .expect = {"cursor 0 79"}},
        {.name = "ESC 2 clears the stop at the cursor",
         .emulation = "WYSE60",
         .input = {"\t\0332\r\t"},
         .expect = {"cursor 0 16"}},
    };
    CheckEmulatorCases(cases);
}

TEST(WyseTest, ClearsInsertAndProtection) {
    const EmulatorCase cases[] = {
        {.name = "clear homes and clears",
         .emulation = "WYSE60",
         .input = {"abc\r\ndef" + kClear},
         .expect = {"row 0 ", "row 1 ", "cursor 0 0"}},
        {.name = "ESC * clears",
         .emulation = "WYSE50",
         .input = {"abc\033*"},
         .expect = {"row 0 ", "cursor 0 0"}},
        {.name = "ed and el",
         .emulation = "WYSE50",
         .input = {"abcdef\r\nghijkl\033=  \x0c\x0c" + kEl + "\033=!\"" + kEd},
         .expect = {"row 0 ab", "row 1 gh"}},
        {.name = "insert mode, replace mode and ESC Q",
         .emulation = "WYSE60",
         .input = {"abc\r" + kSmir + "XY" + kRmir + "Z\033Q"},
         .expect = {"row 0 XYZ bc", "cursor 0 3", "mode insert 0"}},
        {.name = "SUB without protect mode clears every character",
         .emulation = "WYSE50",
         .input = {"\033)P\033(u\x1a"},
         .expect = {"row 0 ", "cursor 0 0"}},
        {.name = "SUB with protect mode keeps protected characters",
         .emulation = "WYSE50",
         .input = {"\033)P\033(u\r\nv\033&\x1a"},
         .expect = {"row 0 P", "row 1 ", "attr 0 0 21", "cursor 0 0", "rendition 00"}},
        {.name = "ESC ; clears unprotected after ESC & and all after ESC '",
         .emulation = "WYSE60",
         .input = {"\033&\033)P\033;", "\033'\033)Q\033;"},
         .expect = {"row 0 ", "rendition 01"}},
        {.name = "write protect is protected and bold",
         .emulation = "WYSE60",
         .input = {"\033)a\033(b"},
         .expect = {"attr 0 0 21", "attr 0 1 00"}},
        {.name = "clearing ends write protect",
         .emulation = "WYSE60",
         .input = {"\033)" + kClear + "a"},
         .expect = {"attr 0 0 01"}},
        {.name = "DCH, IL and DL act on one cell or line",
         .emulation = "WYSE50",
         .input = {"abc\r\ndef\033=  \033W\033=! \033E", "\033=  \033R"},
         .expect = {"row 0 ", "row 1 def", "row 2 "}},
    };
    CheckEmulatorCases(cases);
}

TEST(WyseTest, AttributesAndGraphics) {
    const EmulatorCase cases[] = {
        {.name = "Wyse 50 ESC G 4 takes a cell, then prints in reverse",
         .emulation = "WYSE50",
         .input = {"A\033G4B"},
         .expect = {"row 0 A B", "attr 0 1 00", "attr 0 2 08", "cursor 0 3"}},
        {.name = "Wyse 50 ESC G 0 writes a space in the normal rendition",
         .emulation = "WYSE50",
         .input = {"\033G4A\033G0B"},
         .expect = {"row 0  A B", "attr 0 1 08", "attr 0 2 00", "attr 0 3 00"}},
        {.name = "Wyse 60 ESC G 4 does not use a cell",
         .emulation = "WYSE60",
         .input = {"A" + kWy60Rev + "B"},
         .expect = {"row 0 AB", "attr 0 1 08", "cursor 0 2"}},
        {.name = "Wyse 60 attribute codes",
         .emulation = "WYSE60",
         .input = {kWy60Smso + "a" + kWy60Smul + "b\033G1c\033G2d" + kWy60Sgr0 + "e"},
         .expect = {"attr 0 0 09", "attr 0 1 02", "attr 0 2 10", "attr 0 3 04", "attr 0 4 00"}},
        {.name = "an invalid attribute code changes nothing",
         .emulation = "WYSE60",
         .input = {kWy60Rev + "\033G@a"},
         .expect = {"attr 0 0 08"}},
        {.name = "ESC A 0 sets the attribute, other areas are ignored",
         .emulation = "WYSE60",
         .input = {"\033A14a\033A04b"},
         .expect = {"attr 0 0 00", "attr 0 1 08"}},
        {.name = "wy50 smso is write protect",
         .emulation = "WYSE50",
         .input = {kWy50Smso + "a" + kWy50Sgr0 + "b"},
         .expect = {"row 0 ab", "attr 0 0 21", "attr 0 1 00"}},
        {.name = "graphics on and off",
         .emulation = "WYSE50",
         .input = {kWy50Smacs + "2:3" + kWy50Rmacs + "x"},
         .expect = {"row 0 ┌─┐x", "attr 0 0 80", "attr 0 2 80", "attr 0 3 00"}},
        {.name = "ESC H prints one graphics character",
         .emulation = "WYSE60",
         .input = {"\033H6x"},
         .expect = {"row 0 │x", "attr 0 0 80", "attr 0 1 00", "cursor 0 2"}},
        {.name = "ESC H gives any other byte back",
         .emulation = "WYSE60",
         .input = {"\033Hx\033H\033=!!y"},
         .expect = {"row 0 x", "row 1  y"}},
        {.name = "screen features: cursor, bold, reset",
         .emulation = "WYSE60",
         .input = {kCivis + "\033`7a\033`Ab"},
         .expect = {"mode cursor 0", "attr 0 0 01", "attr 0 1 00"}},
        {.name = "cnorm shows the cursor",
         .emulation = "WYSE60",
         .input = {kCivis + kCnorm},
         .expect = {"mode cursor 1"}},
        {.name = "ESC ` ; switches to 132 columns",
         .emulation = "WYSE60",
         .input = {"abc\033`;"},
         .expect = {"switches 132", "row 0 ", "cursor 0 0"}},
        {.name = "the initialisation strings show nothing",
         .emulation = "WYSE60",
         .input = {"abc" + kWy60Is2 + "d"},
         .expect = {"row 0 abcd", "mode insert 0", "rendition 00", "replies "}},
        {.name = "the wy50 initialisation string shows nothing",
         .emulation = "WYSE50",
         .input = {"abc" + kWy50Is2 + "d"},
         .expect = {"row 0 abcd", "rendition 00"}},
        {.name = "ESC F message text is dropped",
         .emulation = "WYSE60",
         .input = {"\033Fstatus text\rX"},
         .expect = {"row 0 X"}},
        {.name = "ESC F text ends after 100 bytes",
         .emulation = "WYSE60",
         .input = {"\033F" + std::string(100, 'm') + "tail"},
         .expect = {"row 0 tail"}},
        {.name = "ESC e X captures a host command",
         .emulation = "WYSE60",
         .input = {"\033eX&Bversion\nok"},
         .expect = {"row 0 ok", "replies "}},
        {.name = "ESC ~ reads one byte",
         .emulation = "WYSE60",
         .input = {"\033~\"ok"},
         .expect = {"row 0 ok"}},
    };
    CheckEmulatorCases(cases);
}

TEST(WyseTest, Boxes) {
    const std::string top = "     ┌" + Repeat("─", 74);
    const EmulatorCase cases[] = {
        {.name = "a box from the cursor to the corner",
         .emulation = "WYSE60",
         .input = {"\033=\"%\033cG$*"},
         .expect = {"row 2      ┌────┐", "row 3      │    │", "row 4      └────┘", "cursor 2 5",
                    "attr 2 5 80", "attr 3 10 80"}},
        {.name = "corners are ordered",
         .emulation = "WYSE50",
         .input = {"\033=$*\033cG\"%"},
         .expect = {"row 2      ┌────┐", "row 4      └────┘", "cursor 4 10"}},
        {.name = "a corner beyond the right margin: no right edge, the cursor stays",
         .emulation = "WYSE60",
         .input = {"\033=\"%\033cG$~4"},
         .expect = {"row 2 " + top, "row 3      │", "row 4      └" + Repeat("─", 74),
                    "cursor 2 5"}},
        {.name = "a corner beyond the last row: no bottom edge",
         .emulation = "WYSE60",
         .input = {"\033=5%\033cG\x7f*"},
         .expect = {"row 21      ┌────┐", "row 22      │    │", "row 23      │    │",
                    "cursor 21 5"}},
        {.name = "a box in the bottom right corner neither wraps nor scrolls",
         .emulation = "WYSE50",
         .input = {"top" + kCup23x79 + "\033cG4f"},
         .expect = {"row 0 top", "row 20 " + std::string(70, ' ') + "┌────────┐",
                    "row 23 " + std::string(70, ' ') + "└────────┘", "cursor 23 79",
                    "scrollback 0"}},
        {.name = "a far column out of range ends the command",
         .emulation = "WYSE60",
         .input = {"\033cG$~\x7fz"},
         .expect = {"row 0 z"}},
        {.name = "ESC c 2 and other bytes are ignored",
         .emulation = "WYSE60",
         .input = {"\033c2\033cDok"},
         .expect = {"row 0 ok"}},
    };
    CheckEmulatorCases(cases);
}

TEST(WyseTest, PagesKeepTheirScreensAndRenditions) {
    const EmulatorCase cases[] = {
        {.name = "smcup and rmcup switch pages",
         .emulation = "WYSE60",
         .input = {kWy60Rmcup + "one" + kWy60Smcup + "zero" + kWy60Rmcup},
         .expect = {"row 0 one", "cursor 0 3"}},
        {.name = "ESW w C on page 7 goes to page 0",
         .emulation = "WYSE60",
         .input = {"zero\033w7seven\033wC"},
         .expect = {"row 0 zero"}},
        {.name = "ESC w B on page 0 goes to page 7",
         .emulation = "WYSE60",
         .input = {"\033w7seven\033w0\033wB"},
         .expect = {"row 0 seven"}},
        {.name = "each page keeps its rendition",
         .emulation = "WYSE60",
         .input = {kWy60Rev + "\033w1", "a\033w0b"},
         .expect = {"rendition 08", "row 0 b", "attr 0 0 08"}},
        {.name = "page digits 8 and 9 are ignored",
         .emulation = "WYSE60",
         .input = {"zero\033w8\033w9"},
         .expect = {"row 0 zero"}},
        {.name = "ESC - switches the page and addresses the cursor",
         .emulation = "WYSE60",
         .input = {"zero\033-1" + kCup5x10.substr(2) + "x\033-0%*"},
         .expect = {"row 0 zero", "row 5 ", "cursor 5 10"}},
        {.name = "ESC - with an invalid page ends at the page byte",
         .emulation = "WYSE60",
         .input = {"\033-9ab"},
         .expect = {"row 0 ab"}},
        {.name = "Wyse 50 has no pages",
         .emulation = "WYSE50",
         .input = {"\033w1x"},
         .expect = {"row 0 1x"}},
    };
    CheckEmulatorCases(cases);
}

TEST(WyseTest, SwitchingToTheShownPageChangesNothing) {
    FakeSession session;
    RecordingDisplay display;
    session.GetScreen().SetDisplay(&display);
    std::unique_ptr<TermEmulator> emulator = CreateEmulator("WYSE60", session);
    session.Feed("\033w7seven");
    emulator->Run();
    EXPECT_EQ(session.GetScreen().GetCurrentPage(), 7);
    display.Take();
    session.Feed("\033w7");
    emulator->Run();
    EXPECT_TRUE(display.Take().empty());
    EXPECT_EQ(session.GetScreen().GetCurrentPage(), 7);
}

// Function keys go to the session's run-time key map only.
class WyseKeysTest : public ::testing::Test {
protected:
    std::vector<std::string> Program(const std::string& emulation,
                                     std::initializer_list<std::string> chunks) {
        std::unique_ptr<TermEmulator> emulator = CreateEmulator(emulation, session);
        for (const std::string& chunk : chunks) {
            session.Feed(chunk);
            emulator->Run();
        }
        return session.keymap.changes;
    }

    FakeSession session;
};

TEST_F(WyseKeysTest, EscZProgramsAKey) {
    EXPECT_EQ(Program("WYSE60", {"\033z@hello\x7f"}),
              (std::vector<std::string>{"key 112 code 1", "key 112 value hello"}));
}

TEST_F(WyseKeysTest, AnEmptyTextMakesTheKeySendNothing) {
    EXPECT_EQ(Program("WYSE60", {"\033z@\x7f"}),
              (std::vector<std::string>{"key 112 code 0", "key 112 value "}));
}

TEST_F(WyseKeysTest, PfxProgramsTheKeyWithEscZ) {
    EXPECT_EQ(Program("WYSE60", {kWy60Pfx1Hello}),
              (std::vector<std::string>{"key 112 code 1", "key 112 value hello"}));
}

TEST_F(WyseKeysTest, TheIdentifiersNameTheirKeys) {
    const std::pair<char, int> keys[] = {{'O', 0x7F},  {'`', 0x470}, {'o', 0x47F}, {' ', 0x1B},
                                         {'%', 0x41B}, {'#', 0x12E}, {'(', 0x52E}, {'$', 0x0D},
                                         {'s', 0x10D}, {'4', 0x50D}, {'-', 0x125}, {'3', 0x527},
                                         {'q', 0x12D}, {'p', 0x52D}, {'r', 0x122}, {'w', 0x121}};
    std::string stream;
    std::vector<std::string> expected;
    for (const auto& [identifier, code] : keys) {
        stream += std::string("\033z") + identifier + "x\x7f";
        expected.push_back("key " + std::to_string(code) + " code 1");
        expected.push_back("key " + std::to_string(code) + " value x");
    }
    EXPECT_EQ(Program("WYSE60", {stream}), expected);
}

TEST_F(WyseKeysTest, AKeySplitBetweenRunsIsProgrammedOnce) {
    EXPECT_EQ(Program("WYSE60", {"\033Z0@he", "llo", "\x7f"}),
              (std::vector<std::string>{"key 112 code 1", "key 112 value hello"}));
    EXPECT_EQ(session.Unconsumed(), "");
}

TEST_F(WyseKeysTest, LabelsUnknownKeysAndEscZTildeChangeNothing) {
    EXPECT_TRUE(Program("WYSE60", {kWy60Pln1Label + "\033z\x01x\x7f\033Z~!\033Z9"}).empty());
    EXPECT_EQ(RenderLine(session.GetScreen(), 0), "");
}

TEST_F(WyseKeysTest, AnUnterminatedTextIsDroppedAtItsCap) {
    EXPECT_TRUE(Program("WYSE60", {"\033z@" + std::string(300, 'x') + "end"}).empty());
    EXPECT_EQ(RenderLine(session.GetScreen(), 0), std::string(44, 'x') + "end");
}

TEST_F(WyseKeysTest, Wyse50HasNoKeyProgramming) {
    EXPECT_TRUE(Program("WYSE50", {"\033z@hello\x7f"}).empty());
}

TEST(WyseScreenFeaturesTest, CursorShapesReachTheSession) {
    const struct {
        char feature;
        bool blink;
        int style;
    } shapes[] = {{'2', false, 0}, {'3', true, 2}, {'4', false, 2}, {'5', true, 0}};
    for (const auto& shape : shapes) {
        for (const bool systemCaret : {false, true}) {
            SCOPED_TRACE(std::string(1, shape.feature) + (systemCaret ? " system caret" : ""));
            FakeSession session;
            session.options.useSystemCaret = systemCaret;
            std::unique_ptr<TermEmulator> emulator = CreateEmulator("WYSE60", session);
            session.Feed(kCivis + "\033`" + shape.feature);
            emulator->Run();
            EXPECT_TRUE(session.GetScreen().IsCursorVisible());
            EXPECT_EQ(session.cursorBlink, systemCaret ? false : shape.blink);
            EXPECT_EQ(session.cursorStyle, systemCaret ? -1 : shape.style);
        }
    }
}

}  // namespace
