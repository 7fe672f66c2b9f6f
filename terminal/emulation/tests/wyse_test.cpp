// The Wyse 50 and Wyse 60 emulations as their neighbours see them: a page switch that the
// display does not see, function-key programming and cursor shapes. The cases that the
// screen shows (addressing, clears, attributes, boxes, pages) are in cases/wyse_*.txt.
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

namespace {

// Captured from tput (see above).
const std::string kCivis = "\033`0";                    // civis
const std::string kWy60Pfx1Hello = "\033Z1@hello\x7f";  // wy60: pfx 1 hello
const std::string kWy60Pln1Label = "\033z0label\r";     // wy60: pln 1 label

TEST(WyseTest, SwitchingToTheShownPageChangesNothing) {
    FakeSession session;
    RecordingDisplay display;
    session.GetScreen().SetDisplay(&display);
    std::unique_ptr<TermEmulator> emulator = CreateEmulator("WYSE60", session);
    session.Feed("\033w7seven");
    emulator->RunReceived(session);
    EXPECT_EQ(session.GetScreen().GetCurrentPage(), 7);
    display.Take();
    session.Feed("\033w7");
    emulator->RunReceived(session);
    EXPECT_EQ(display.Take(), (std::vector<std::string>{"batch begin", "batch end"}));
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
            emulator->RunReceived(session);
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
            emulator->RunReceived(session);
            EXPECT_TRUE(session.GetScreen().IsCursorVisible());
            EXPECT_EQ(session.cursorBlink, systemCaret ? false : shape.blink);
            EXPECT_EQ(session.cursorStyle, systemCaret ? -1 : shape.style);
        }
    }
}

}  // namespace
