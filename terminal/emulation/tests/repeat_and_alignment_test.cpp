// REP and DECALN store their cells a run at a time and leave out work that cannot change
// the screen. REP must leave every visible cell and the cursor exactly as printing the
// character that many times does, in each mode that decides where characters go; DECALN
// must fill every cell again after anything changed the screen since the last one.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/render_stream.h"

namespace {
namespace repeat_and_alignment {

struct Screenful {
    std::string_view emulation = "Xterm";
    int rows = 5;
    int cols = 8;
    int scrollback = 0;
    TestEncoding encoding = TestEncoding::Ansi;
};

// Every visible cell and the cursor after the bytes, in one run.
std::string CellsAfter(const Screenful& screen, const std::string& bytes) {
    FakeSession session(FakeSessionSettings{.rows = screen.rows,
                                            .columns = screen.cols,
                                            .scrollback = screen.scrollback,
                                            .encoding = screen.encoding});
    std::unique_ptr<TermEmulator> emulator = CreateEmulator(screen.emulation, session);
    session.Feed(bytes);
    emulator->RunReceived(session);
    return DumpCells(session.GetScreen());
}

struct RepeatCase {
    const char* name;
    Screenful screen;
    // Bytes before the character, the character's bytes, and REP's count.
    std::string before;
    std::string character;
    int count;
};

void PrintTo(const RepeatCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Times(const std::string& text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) {
        repeated += text;
    }
    return repeated;
}

class RepeatTest : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatTest, LeavesTheScreenAsTheRepeatedCharacterWould) {
    const RepeatCase& c = GetParam();
    const std::string repeated = c.before + c.character + "\x1b[" + std::to_string(c.count) + "b";
    const std::string printed = c.before + Times(c.character, c.count + 1);
    EXPECT_EQ(CellsAfter(c.screen, repeated), CellsAfter(c.screen, printed));
}

const std::string kWide = "\xE4\xB8\xAD";        // a two-cell character
const std::string kBeyondCodePage = "\xCE\xB1";  // one cell, kept by its code point
const Screenful kUtf8{.encoding = TestEncoding::Utf8};
const Screenful kUtf8OddWidth{.cols = 7, .encoding = TestEncoding::Utf8};
const Screenful kUtf8WithScrollback{.scrollback = 10, .encoding = TestEncoding::Utf8};
const Screenful kUtf8SixRows{.rows = 6, .encoding = TestEncoding::Utf8};
const Screenful kScoAnsiUtf8{.emulation = "SCOANSI", .encoding = TestEncoding::Utf8};

const RepeatCase kRepeatCases[] = {
    {"WrapsOverLines", {}, "ab", "x", 20},
    {"ScrollsIntoTheScrollback", {.scrollback = 10}, "", "x", 39},
    {"ScrollsTheRegionOnly", {.rows = 6}, "top\x1b[2;4r\x1b[4;1H", "x", 30},
    {"OverAScreenFullOfIt", {.scrollback = 3}, std::string(40, 'x'), "x", 39},
    {"OverARegionFullOfIt", {.rows = 6}, "\x1b[2;4r\x1b[2;1H" + std::string(24, 'x'), "x", 35},
    {"OverAScreenOfItInAnotherColour", {}, std::string(40, 'x') + "\x1b[31m", "x", 39},
    {"EndsOnAFullLine", {}, std::string(40, 'x'), "x", 23},
    {"WithoutAutomaticWrap", {}, "\x1b[?7lab", "x", 20},
    {"InInsertMode", {}, "abcdef\r\x1b[4h", "x", 3},
    {"InInsertModePastTheEnd", {}, "abcdef\r\x1b[4h", "x", 20},
    {"WithAnEagerWrap", {.emulation = "SCOANSI"}, "ab", "x", 20},
    {"WithAnEagerWrapOverAFullScreen", {.emulation = "SCOANSI"}, std::string(40, 'x'), "x", 39},
    {"AWideCharacter", kUtf8, "a", kWide, 9},
    {"AWideCharacterOnAnOddWidth", kUtf8OddWidth, "a", kWide, 9},
    {"AWideCharacterOverAScreenOfIt", kUtf8, Times(kWide, 20), kWide, 19},
    {"AWideCharacterIntoTheScrollback", kUtf8WithScrollback, "a", kWide, 39},
    {"AWideCharacterInTheScrollRegion", kUtf8SixRows, "top\x1b[2;4r\x1b[4;1H", kWide, 30},
    {"AWideCharacterFromTheMargin", kUtf8, "abcdef", kWide, 9},
    {"AWideCharacterWithoutAutomaticWrap", kUtf8, "\x1b[?7lab", kWide, 20},
    {"AWideCharacterInInsertMode", kUtf8, "abcdef\r\x1b[4h", kWide, 2},
    {"AWideCharacterInInsertModePastTheEnd", kUtf8, "abcdef\r\x1b[4h", kWide, 20},
    {"AWideCharacterWithAnEagerWrap", kScoAnsiUtf8, "ab", kWide, 20},
    {"AWideCharacterWithAnEagerWrapFromTheMargin", kScoAnsiUtf8, "abcdef", kWide, 9},
    {"ALineDrawingCharacter", {}, "\x1b(0", "q", 20},
    {"ACharacterBeyondTheCodePage", kUtf8, "ab", kBeyondCodePage, 20},
    {"ACharacterBeyondTheCodePageWithoutAutomaticWrap", kUtf8, "\x1b[?7lab", kBeyondCodePage, 20},
    {"ACharacterBeyondTheCodePageInInsertModePastTheEnd", kUtf8, "abcdef\r\x1b[4h", kBeyondCodePage,
     20},
    {"ACharacterBeyondTheCodePageInTheScrollRegion", kUtf8SixRows, "top\x1b[2;4r\x1b[4;1H",
     kBeyondCodePage, 30},
    {"ACharacterBeyondTheCodePageWithAnEagerWrap", kScoAnsiUtf8, "ab", kBeyondCodePage, 20},
    {"OnADoubleWidthLine", {}, "\x1b#6", "x", 10},
    {"WithRenditionAndColours", {}, "\x1b[1;31;44m", "x", 12},
};

INSTANTIATE_TEST_SUITE_P(Cases, RepeatTest, ::testing::ValuesIn(kRepeatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A character that keeps its code point (a wide one here) is repeated a line at a time too:
// the screen's lines change a few times for each line the repetitions fill, not once or
// twice for every cell.
TEST(RepeatLineAtATimeTest, StoresACharacterKeptByItsCodePointALineAtATime) {
    FakeSession session(FakeSessionSettings{.encoding = TestEncoding::Utf8});
    std::unique_ptr<TermEmulator> emulator = CreateEmulator("Xterm", session);
    session.Feed(kWide);
    emulator->RunReceived(session);
    const std::uint64_t before = session.GetScreen().GetChangeCount();
    constexpr int kRepeats = 1000;
    session.Feed("\x1b[" + std::to_string(kRepeats) + "b");
    emulator->RunReceived(session);

    const int lines = kRepeats * 2 / session.GetScreen().GetColumns() + 1;
    constexpr std::uint64_t kChangesPerLine = 8;
    EXPECT_LE(session.GetScreen().GetChangeCount() - before, lines * kChangesPerLine);
}

// What changes the screen between two alignment tests.
struct AlignmentChange {
    const char* name;
    std::function<void(FakeSession&, TermEmulator&)> change;
};

void PrintTo(const AlignmentChange& c, std::ostream* os) {
    *os << c.name;
}

std::function<void(FakeSession&, TermEmulator&)> Receive(std::string bytes) {
    return [bytes](FakeSession& session, TermEmulator& emulator) {
        session.Feed(bytes);
        emulator.RunReceived(session);
    };
}

class AlignmentTest : public ::testing::TestWithParam<AlignmentChange> {};

// The second DECALN leaves each cell as filling it with 'E' one character at a time does.
TEST_P(AlignmentTest, FillsEveryCellAgainAfterAChange) {
    FakeSession session(FakeSessionSettings{.rows = 5, .columns = 8, .scrollback = 4});
    std::unique_ptr<TermEmulator> emulator = CreateEmulator("VT220", session);
    session.Feed("\x1b[33m\x1b#8");
    emulator->RunReceived(session);
    GetParam().change(session, *emulator);
    session.Feed("\x1b#8");
    emulator->RunReceived(session);

    TermScreen& screen = session.GetScreen();
    const std::string aligned = DumpCells(screen);
    for (int row = 0; row < screen.GetRows(); ++row) {
        screen.SetCursorRow(row);
        screen.SetCursorColumn(0, true);
        for (int column = 0; column < screen.GetColumns(); ++column) {
            screen.PutChar('E', 0, false, nullptr, nullptr);
        }
    }
    screen.SetCursorRow(0);
    screen.SetCursorColumn(0, true);
    EXPECT_EQ(aligned, DumpCells(screen));
}

const AlignmentChange kAlignmentChanges[] = {
    {"Nothing", Receive("")},
    {"ACharacter", Receive("\x1b[3;3Hx")},
    {"AnErase", Receive("\x1b[2;5H\x1b[K")},
    {"AScroll", Receive("\x1b[5;1H\n")},
    {"AnInsertedLine", Receive("\x1b[2L")},
    {"DeletedCells", Receive("\x1b[P")},
    {"OtherColours", Receive("\x1b[41m")},
    {"ALineSize", Receive("\x1b[2;1H\x1b#6")},
    {"TheAlternateScreen", Receive("\x1b[?1049h\x1b[?1049l")},
    {"AResize", [](FakeSession& session, TermEmulator&) { session.GetScreen().Resize(5, 6, 4); }},
    {"TheColourMode",
     [](FakeSession& session, TermEmulator&) { session.GetScreen().SetColorMode(false, false); }},
    {"ACellThroughItsLine",
     [](FakeSession& session, TermEmulator&) { session.GetScreen().GetLine(1)->SetChar(2, 'z'); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, AlignmentTest, ::testing::ValuesIn(kAlignmentChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace repeat_and_alignment
}  // namespace
