// Jump scroll: with it on, the screen after any host output is the screen without it (the
// cells with their attributes and colours, the wrapped flags and line sizes, the
// scrollback and the cursor), for every byte that feeds a line (LF, and FF and VT where
// they feed lines); the scan ahead costs time linear in the input whatever the host
// sends, and the sequences that it reads are not read again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/emulator_fixture.h"
#include "terminal/emulation/testing/fake_session.h"
#include "terminal/emulation/testing/recording_display.h"
#include "terminal/emulation/testing/render_stream.h"
#include "terminal/emulation/testing/termcap_emulator.h"

namespace {

// The emulations in which FF and VT feed lines, as LF does.
constexpr std::string_view kLineFeedingFfVt[] = {"VT100", "VT102", "VT220", "Linux", "Xterm"};

struct Screen {
    int rows = 24;
    int cols = 80;
    int scrollback = 100;
    TestEncoding encoding = TestEncoding::Ansi;
};

// Everything of a screen that jump scroll could change, one line per row from the oldest
// scrollback line down: the row's size and wrapped flag, then each used cell as character,
// attributes and colours; then the cursor and the current colours.
std::vector<std::string> Dump(const TermScreen& screen) {
    std::vector<std::string> lines;
    for (int row = screen.GetLowestUsedRow(); row < screen.GetRows(); ++row) {
        const TermLine* line = screen.GetLine(row);
        char head[64];
        std::snprintf(head, sizeof head, "row %d size %d wrapped %d:", row, line->GetLineSize(),
                      line->IsWrapped() ? 1 : 0);
        std::string text = head;
        for (int column = 0; column < screen.GetColumns(); ++column) {
            char cell[32];
            std::snprintf(cell, sizeof cell, " %02x/%02x/%d/%d", line->GetChar(column),
                          line->GetAttributes(column), line->GetForeground(column),
                          line->GetBackground(column));
            text += cell;
        }
        lines.push_back(text);
    }
    char tail[96];
    std::snprintf(tail, sizeof tail, "cursor %d %d colours %d %d", screen.GetCursorRow(),
                  screen.GetCursorColumn(), screen.GetForegroundColor(),
                  screen.GetBackgroundColor());
    lines.emplace_back(tail);
    return lines;
}

using SessionSetup = std::function<void(FakeSession&)>;

// Runs that end before the bytes received do: at every `every`-th character that a script's
// observer is offered, the run stops (a wait for a string matched), or with `byPause` the
// input pauses, which ends the run at the next line feed. 0: runs end with the bytes.
struct RunStops {
    int every = 0;
    bool byPause = false;
};

class StoppingObserver final : public IReceiveObserver {
public:
    StoppingObserver(RunStops stops, FakeSession& session) : stops_(stops), session_(session) {}
    bool OnCharacterReceived(char16_t) override {
        if (++offered_ % stops_.every != 0) {
            return true;
        }
        session_.inputPaused = stops_.byPause;
        return stops_.byPause;
    }

private:
    RunStops stops_;
    FakeSession& session_;
    int offered_ = 0;
};

// The screen after the bytes, received `chunk` bytes per run (0: all in one run) and each
// run stopped as `stops` says, the rest run again until all is read; counts the scrolls of
// more than one line in `jumps`.
std::vector<std::string> ScreenAfter(std::string_view emulation, bool jumpScroll,
                                     std::string_view bytes, const SessionSetup& setup = {},
                                     std::size_t chunk = 0, Screen size = {}, int* jumps = nullptr,
                                     Termcap* termcap = nullptr, RunStops stops = {}) {
    FakeSessionSettings settings;
    settings.rows = size.rows;
    settings.columns = size.cols;
    settings.scrollback = size.scrollback;
    settings.encoding = size.encoding;
    FakeSession session(settings);
    session.options.jumpScroll = jumpScroll;
    if (setup) {
        setup(session);
    }
    std::unique_ptr<TermEmulator> emulator =
        termcap != nullptr ? CreateTermcapEmulator(*termcap, emulation, session)
                           : CreateEmulator(emulation, session);
    RecordingSleeper sleeper;
    emulator->SetSleeper(sleeper);
    RecordingDisplay display;
    session.GetScreen().SetDisplay(&display);
    StoppingObserver observer(stops, session);
    const std::size_t step = chunk == 0 ? bytes.size() : chunk;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        session.Feed(bytes.substr(at, step));
        // A run paused at its first line feed reads nothing; the next one reads on. A
        // sequence that the bytes cut stays unread.
        for (int idle = 0; !session.Unconsumed().empty() && idle < 2;) {
            const std::size_t unread = session.Unconsumed().size();
            session.inputPaused = false;
            emulator->RunReceived(session, stops.every > 0 ? &observer : nullptr);
            if (jumps != nullptr) {
                for (const std::string& scroll : display.Take()) {
                    *jumps += scroll.starts_with("scrolledUp ") && scroll != "scrolledUp 1" ? 1 : 0;
                }
            }
            if (stops.every == 0) {
                break;
            }
            idle = session.Unconsumed().size() < unread ? 0 : idle + 1;
        }
    }
    return Dump(session.GetScreen());
}

// "" when both screens are equal, else the first difference.
std::string Difference(const std::vector<std::string>& with,
                       const std::vector<std::string>& without) {
    for (std::size_t i = 0; i < std::max(with.size(), without.size()); ++i) {
        const std::string a = i < with.size() ? with[i] : "(none)";
        const std::string b = i < without.size() ? without[i] : "(none)";
        if (a != b) {
            return "with jump scroll:    " + a.substr(0, 400) +
                   "\nwithout jump scroll: " + b.substr(0, 400);
        }
    }
    return "";
}

// The cursor on the bottom row, where jump scroll starts.
const std::string kToBottom = "\x1b[24;1H";
const std::string k100 = Repeat("0123456789", 10);

struct JumpCase {
    std::string_view name;
    std::string input;
    SessionSetup setup = {};
};

const JumpCase kJumpScrollCases[] = {
    {"text ended by LF", kToBottom + Repeat("a line\n", 60)},
    {"text ended by FF", kToBottom + Repeat("a line\f", 60)},
    {"text ended by VT", kToBottom + Repeat("a line\v", 60)},
    {"text ended by CR LF", kToBottom + Repeat("a line\r\n", 60)},
    {"text ended by CR FF", kToBottom + Repeat("a line\r\f", 60)},
    {"text ended by CR VT", kToBottom + Repeat("a line\r\v", 60)},
    {"LF, FF and VT mixed", kToBottom + Repeat("one\r\ntwo\r\fthree\r\v\n\f\v", 20)},
    {"a burst of FF", kToBottom + "top" + std::string(40, '\f') + "end"},
    {"a burst of VT", kToBottom + "top" + std::string(40, '\v') + "end"},
    {"lines that wrap, ended by CR FF", kToBottom + Repeat(k100 + "\r\f", 30)},
    {"lines that wrap, ended by VT", kToBottom + Repeat(k100 + "x\v", 30)},
    {"SGR attributes between FFs", kToBottom + Repeat("\x1b[1mbold\x1b[0m\r\f\x1b[4;7mx\r\v", 20)},
    {"a background colour set between FFs",
     kToBottom + "a\f\x1b[44mb\f\x1b[0mc\f\x1b[41m\f\f\x1b[49m\fd" + std::string(30, '\f')},
    {"colours set and reset within each line",
     kToBottom + Repeat("\x1b[0m\x1b[01;34mname\x1b[0m\r\f", 40)},
    {"coloured lines that wrap", kToBottom + Repeat("\x1b[45m" + k100 + "\x1b[0m\r\f", 20)},
    {"palette colours between FFs",
     kToBottom + Repeat("\x1b[48;5;19mx\f\x1b[38;2;1;2;3;48;5;300my\v\x1b[m\f", 15)},
    {"colon forms of the palette colours between FFs",
     kToBottom + Repeat("\x1b[48:5:19mx\f\x1b[38:2::1:2:3;4:3my\v\x1b[1:2;m\f", 15)},
    {"a scrolling region set between FFs", kToBottom + Repeat("a\f", 10) + "\x1b[5;20r\x1b[20;1H" +
                                               Repeat("b\f", 10) + "\x1b[r" + kToBottom +
                                               Repeat("c\f", 30)},
    {"cursor moves between FFs", kToBottom + Repeat("a\f\x1b[A\fb\x1bM\f\x1b"
                                                    "D\f\x1b"
                                                    "E\f",
                                                    10)},
    {"8-bit IND, NEL and RI between FFs", kToBottom + Repeat("a\f\x8d\f\x84"
                                                             "b\f\x85"
                                                             "c\f\f",
                                                             10)},
    {"an erase between FFs", kToBottom + Repeat("a\f\f\x1b[2Kb\f\x1b[J\f", 10)},
    {"a double-width line between FFs", kToBottom + Repeat("a\f\x1b#6wide\f\f", 10)},
    {"a sequence cut by an FF", kToBottom + Repeat("a\f\x1b[1\f;4m\f\x1b[2\fA\f", 10)},
    {"CR translated to CR LF", kToBottom + Repeat("a line\r", 60),
     [](FakeSession& s) { s.options.translateIncomingCrToCrlf = true; }},
    {"newline mode", kToBottom + Repeat("a line\f", 60),
     [](FakeSession& s) { s.options.newlineMode = true; }},
    {"displayed tabs", kToBottom + Repeat("\x1b[42m\t\t\t\t\t\t\t\t\t\tx\x1b[0m\f", 30),
     [](FakeSession& s) { s.options.displayTab = true; }},
    {"SCO line wrap", kToBottom + Repeat("\x1b[43m" + k100.substr(0, 80) + "\x1b[0m\f", 30),
     [](FakeSession& s) { s.options.scoLineWrap = true; }},
    {"SGR 0 keeps the colours", kToBottom + Repeat("\x1b[44ma\x1b[0m\f", 30),
     [](FakeSession& s) { s.options.sgrZeroResetsAnsiColor = false; }},
    {"words in colours, each line reset",
     kToBottom + Repeat("\x1b[1;31malpha \x1b[32mbeta \x1b[22;33mgamma\x1b[0m\r\n", 60)},
    {"words in colours that wrap",
     kToBottom + Repeat("\x1b[1;31m" + k100 + "\x1b[44m" + k100 + "\x1b[0m\r\n", 20)},
    {"true and palette colours in each line",
     kToBottom + Repeat("\x1b[38;2;10;20;30m\x1b[48;5;17mx\x1b[38;5;300;1my\x1b[m\r\n", 40)},
    {"coloured lines, then cursor moves and erases",
     kToBottom + Repeat("\x1b[35mab\x1b[0m\r\n\x1b[1;5H\x1b[Kc\x1b[24;1H\r\n", 30)},
    {"backgrounds changing at every line feed",
     kToBottom + Repeat("\x1b[41mred\r\n\x1b[42mgreen\n\x1b[0mplain\r\f\x1b[7;44mx\v", 20)},
    {"foregrounds changing at every line feed",
     kToBottom + Repeat("\x1b[31mx\n\x1b[38;5;200my\n\x1b[39mz\n", 20)},
    {"lines that wrap in one background and end in another",
     kToBottom + Repeat("\x1b[44m" + k100 + "\x1b[45mx\r\n", 20)},
    {"colours changing between the wraps of a long line",
     kToBottom + Repeat("\x1b[41m" + k100 + "\x1b[42m" + k100 + "\x1b[43m" + k100 + "\r\n", 8)},
    {"displayed tabs in changing backgrounds",
     kToBottom + Repeat("\x1b[42m\t\t\t\t\t\t\t\t\t\tx\x1b[43m\t\t\ty\f", 20),
     [](FakeSession& s) { s.options.displayTab = true; }},
    {"changing backgrounds with CR translated to CR LF",
     kToBottom + Repeat("\x1b[46ma\r\x1b[47mb\r\x1b[0mc\r", 30),
     [](FakeSession& s) { s.options.translateIncomingCrToCrlf = true; }},
};

void PrintTo(const JumpCase& c, std::ostream* os) {
    *os << c.name;
}

class JumpScrollCaseTest : public ::testing::TestWithParam<JumpCase> {};

// The emulations in which FF and VT feed lines, whole and in small runs.
TEST_P(JumpScrollCaseTest, ScreenIsTheScreenWithoutJumpScroll) {
    const JumpCase& c = GetParam();
    for (std::string_view emulation : kLineFeedingFfVt) {
        for (std::size_t chunk : {std::size_t{0}, std::size_t{7}}) {
            const std::string difference =
                Difference(ScreenAfter(emulation, true, c.input, c.setup, chunk),
                           ScreenAfter(emulation, false, c.input, c.setup, chunk));
            EXPECT_EQ(difference, "") << emulation << ", runs of " << chunk;
        }
    }
}

// Every other emulation, where FF and VT do other things.
TEST_P(JumpScrollCaseTest, ScreenIsTheScreenWithoutJumpScrollInTheOtherEmulations) {
    const JumpCase& c = GetParam();
    for (std::string_view emulation : EmulationNames()) {
        const std::string difference = Difference(ScreenAfter(emulation, true, c.input, c.setup),
                                                  ScreenAfter(emulation, false, c.input, c.setup));
        EXPECT_EQ(difference, "") << emulation;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JumpScrollCaseTest, ::testing::ValuesIn(kJumpScrollCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Jump scroll does scroll a burst of FF or VT at once, as it does a burst of LF.
TEST(JumpScrollTest, FfAndVtScrollABurstAtOnce) {
    for (std::string_view emulation : kLineFeedingFfVt) {
        for (const char feed : {'\n', '\f', '\v'}) {
            FakeSession session;
            session.options.jumpScroll = true;
            std::unique_ptr<TermEmulator> emulator = CreateEmulator(emulation, session);
            RecordingDisplay display;
            TermScreen& screen = session.GetScreen();
            screen.SetDisplay(&display);
            session.Feed(kToBottom + "top");
            emulator->RunReceived(session);
            display.calls.clear();
            session.Feed("\r" + std::string(10, feed) + "end");
            emulator->RunReceived(session);
            EXPECT_EQ(display.Matching("scrolledUp"), std::vector<std::string>{"scrolledUp 10"})
                << emulation << " " << static_cast<int>(feed);
            EXPECT_EQ(screen.GetLine(13)->GetText(0, 2), "top")
                << emulation << " " << static_cast<int>(feed);
            EXPECT_EQ(screen.GetLine(23)->GetText(0, 2), "end")
                << emulation << " " << static_cast<int>(feed);
        }
    }
}

// Random host output of line feeds, text, colours and sequences: the same screen with and
// without jump scroll, in every emulation and on small and large screens.
TEST(JumpScrollTest, RandomOutputGivesTheScreenWithoutJumpScroll) {
    // clang-format off
    static const std::string kPieces[] = {
        // Controls and text (k100 wraps).
        "\n", "\f", "\v", "\r", "\r\n", "\r\f", "\t", "\b", "\a", "\x0e", "\x0f", "word ", k100,
        // SGR: attributes and colours, 8-bit CSI.
        "\x1b[0m", "\x1b[m", "\x1b[1m", "\x1b[44m", "\x1b[31;42m", "\x1b[39;49m",
        "\x1b[38;5;9m", "\x1b[48;2;9;9;9m", "\x9b" "44m", "\x9b" "0m", "\x1b[38:5:9m",
        "\x1b[48:2::9:9:9;4:0m",
        // Moves, scrolls, erases, regions, line sizes, modes, a cut sequence, SCO colours.
        "\x1b[A", "\x1bM", "\x1b" "D", "\x1b" "E", "\x1b[2J", "\x1b[K", "\x1b[24H",
        "\x1b[2;22r", "\x1b[r", "\x1b#6", "\x1b[4h", "\x1b[4l", "\x1b[?7l", "\x1b[?7h",
        "\x1b[1", "\x1b(0", "\x1b(B", "\x1b[=2F", "\x1b[=4G", "\x1b[s", "\x1b[u", "\x1b[M",
        // 8-bit IND, NEL, RI; UTF-8 characters, whole and cut (a C1 byte inside one prints).
        "\x84", "\x85", "\x8d", "\xc3\xa9", "\xc5", "\xe2\x94", "\xc5\x9b" "0m"};
    // clang-format on
    std::uint32_t seed = 2024;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    const Screen sizes[] = {{24, 80, 50}, {5, 12, 3}, {6, 10, 0, TestEncoding::Utf8}};
    int jumps = 0;
    int streams = 0;
    for (const Screen& size : sizes) {
        for (std::string_view emulation : EmulationNames()) {
            for (int stream = 0; stream < 12; ++stream) {
                std::string bytes = "\x1b[" + std::to_string(size.rows) + "H";
                while (bytes.size() < 1500) {
                    const std::uint32_t r = next();
                    // Line feeds most of the time, so that bursts form.
                    if (r % 2 == 0) {
                        bytes += "\n\f\v"[r / 2 % 3];
                    } else {
                        bytes += kPieces[r / 2 % std::size(kPieces)];
                    }
                }
                const std::uint32_t options = next();
                const SessionSetup setup = [options](FakeSession& s) {
                    s.options.translateIncomingCrToCrlf = (options & 1) != 0;
                    s.options.newlineMode = (options & 2) != 0;
                    s.options.scoLineWrap = (options & 4) != 0;
                    s.options.displayTab = (options & 8) != 0;
                };
                const std::size_t chunk = (options >> 4) % 3 == 0 ? 0 : 1 + (options >> 6) % 200;
                const std::string difference =
                    Difference(ScreenAfter(emulation, true, bytes, setup, chunk, size, &jumps),
                               ScreenAfter(emulation, false, bytes, setup, chunk, size));
                ASSERT_EQ(difference, "")
                    << emulation << " stream " << stream << " on " << size.rows << "x" << size.cols;
                ++streams;
            }
        }
    }
    // The streams do jump (a few times each on average), or the comparison would say little.
    EXPECT_GT(jumps, 3 * streams);
}

// A termcap entry whose scroll-forward is FF and whose cursor-up is VT, as some terminals
// have them, and the sample entry (scroll-forward LF, cursor-down ESC B, SGR renditions).
constexpr std::string_view kFeedTermcap =
    "feeds|scrolls with FF:co#80:li#24:am:sf=^L:up=^K:cr=^M:le=^H:ta=^I:bl=^G:\\\n"
    "\t:cl=\\E*:ce=\\ET:md=\\E(:me=\\E):\n";

TEST(JumpScrollTest, TermcapScreenIsTheScreenWithoutJumpScroll) {
    Termcap termcap;
    termcap.LoadText(std::string(kFeedTermcap) + std::string(SampleTermcapText()));
    const std::string toBottom(23, '\n');
    const std::string inputs[] = {
        toBottom + Repeat("a line\f", 60),
        toBottom + Repeat("a line\r\n", 60),
        toBottom + "top" + std::string(40, '\f') + "end",
        toBottom + Repeat("one\r\ftwo\v\fthree\n\n\v\f", 20),
        toBottom + Repeat(k100 + "\r\f\x1b(bold\x1b)\f\f\x1bT\f\x1b*\f\f", 10),
        toBottom + Repeat("a\x1b[1mb\x1b[0m\r\n\x1b"
                          "B\n\x1b"
                          "A\n\n\x1b[5;1H\n\t\b\a\n",
                          10)};
    int jumps = 0;
    for (std::string_view entry : {"feeds", "sample"}) {
        for (const std::string& input : inputs) {
            for (std::size_t chunk : {std::size_t{0}, std::size_t{5}}) {
                const std::string difference =
                    Difference(ScreenAfter(entry, true, input, {}, chunk, {}, &jumps, &termcap),
                               ScreenAfter(entry, false, input, {}, chunk, {}, nullptr, &termcap));
                EXPECT_EQ(difference, "")
                    << entry << ", runs of " << chunk << ": " << HexBytes(input.substr(23, 24));
            }
        }
    }
    EXPECT_GT(jumps, 20);
}

// Runs that stop short of the bytes received and go on later, stopped after every
// character in turn: the rows that a jump freed take the colours of the line feeds that
// reach them in the later runs. The UTF-8 lines hold characters whose continuation bytes
// are the bytes of C1 controls (х, ф, υ, 国, 本, “), others (и, α), U+0085 as a character,
// real C1 controls (IND, NEL, an 8-bit CSI) and malformed sequences, on which the screens
// must agree too.
TEST(JumpScrollTest, RunsStoppedAnywhereGiveTheScreenWithoutJumpScroll) {
    const Screen small{8, 20, 10};
    const Screen smallUtf8{8, 20, 10, TestEncoding::Utf8};
    const std::string toBottom = "\x1b[8H";
    struct Stream {
        std::string_view name;
        std::string bytes;
        Screen size;
    };
    const Stream streams[] = {
        {"backgrounds changing at every line feed",
         toBottom + Repeat("\x1b[41mred\r\n\x1b[42mgreen\r\n\x1b[0mplain\r\n", 4), small},
        {"foregrounds and attributes between line feeds",
         toBottom + Repeat("\x1b[31;1mx\n\x1b[38;5;200;7my\f\x1b[m\x1b[44mz\v\x1b[49m\r\n", 3),
         small},
        {"UTF-8 lines in changing colours",
         toBottom + Repeat("\x1b[44m\xd1\x85\xd1\x84\xd0\xb8\r\n\x1b[0m\xce\xb1\xcf\x85\r\n"
                           "\x1b[45m\xe5\x9b\xbd\xe6\x9c\xac\xe2\x80\x9c\r\n\x1b[m\xc2\x85!\r\n",
                           3),
         smallUtf8},
        {"UTF-8 lines with C1 controls and malformed bytes",
         toBottom + Repeat("\x1b[42m\xd1\x88\x84\r\n\x1b[43m\xe2\x94\x85\r\n\x1b[0m\xe2\x82"
                           "\r\n\xc5\x9b\x9b"
                           "44m\xe5\xad\r\n\xa0\x85\xd1\r\n",
                           3),
         smallUtf8},
    };
    for (const Stream& stream : streams) {
        for (const bool byPause : {false, true}) {
            for (int every = 1; every <= static_cast<int>(stream.bytes.size()); ++every) {
                const RunStops stops{every, byPause};
                const std::string difference =
                    Difference(ScreenAfter("Xterm", true, stream.bytes, {}, 0, stream.size, nullptr,
                                           nullptr, stops),
                               ScreenAfter("Xterm", false, stream.bytes, {}, 0, stream.size,
                                           nullptr, nullptr, stops));
                ASSERT_EQ(difference, "") << stream.name << ", stopped every " << every
                                          << (byPause ? " by a pause" : " by the observer");
            }
        }
    }
}

// What an interpreter read to carry out the stream, received `chunk` bytes per run (0: all
// in one run): the bytes of control sequences, and the SGR sequences of the common forms
// whose parameters it worked out.
struct SequenceReads {
    std::uint64_t bytes = 0;
    std::uint64_t commonSgrs = 0;
};

SequenceReads ReadsOf(bool jumpScroll, std::string_view bytes, std::size_t chunk) {
    FakeSession session;
    session.options.jumpScroll = jumpScroll;
    std::unique_ptr<TermEmulator> emulator = CreateEmulator("Xterm", session);
    const std::size_t step = chunk == 0 ? bytes.size() : chunk;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        session.Feed(bytes.substr(at, step));
        emulator->RunReceived(session);
    }
    return {emulator->GetParsedSequenceBytes(), emulator->GetCommonSgrReads()};
}

// The scan ahead reads the SGR sequences before the run carries them out; the run takes
// what the scan read, and the change that a common SGR makes, instead of reading and
// working them out again. Whole in one run, every sequence is read once; in small runs, as
// often with jump scroll as without.
TEST(JumpScrollTest, TheScanAndTheRunReadEachSequenceOnce) {
    struct Stream {
        std::string_view name;
        std::string bytes;
        std::size_t sequenceBytes;  // of the CSI sequences after kToBottom
        std::size_t commonSgrs;
    };
    const Stream streams[] = {
        {"words in colours", Repeat("\x1b[1;31malpha \x1b[32mbeta\x1b[0m\r\n", 60),
         60 * (7 + 5 + 4), 60 * 3},
        {"true colours and sub-parameters", Repeat("\x1b[38;2;1;2;3mx\x1b[48:5:17my\x1b[m\r\n", 60),
         60 * (13 + 10 + 3), 60 * 2},
        {"a cursor move ends each scan", Repeat("\x1b[33ma\r\n\r\n\x1b[24;1H", 60), 60 * (5 + 7),
         60},
    };
    for (const Stream& stream : streams) {
        const std::string bytes = kToBottom + stream.bytes;
        const std::uint64_t whole = stream.sequenceBytes + kToBottom.size();
        for (const bool jumpScroll : {false, true}) {
            const SequenceReads reads = ReadsOf(jumpScroll, bytes, 0);
            EXPECT_EQ(reads.bytes, whole) << stream.name << ", jump scroll " << jumpScroll;
            EXPECT_EQ(reads.commonSgrs, stream.commonSgrs)
                << stream.name << ", jump scroll " << jumpScroll;
        }
        const SequenceReads jumping = ReadsOf(true, bytes, 7);
        const SequenceReads plain = ReadsOf(false, bytes, 7);
        EXPECT_EQ(jumping.bytes, plain.bytes) << stream.name;
        EXPECT_EQ(jumping.commonSgrs, plain.commonSgrs) << stream.name;
    }
}

// The scrolls that the display hears for the stream after the cursor is on the bottom row.
int ScrollsOf(bool jumpScroll, std::string_view bytes, TestEncoding encoding = TestEncoding::Ansi) {
    FakeSessionSettings settings;
    settings.encoding = encoding;
    FakeSession session(settings);
    session.options.jumpScroll = jumpScroll;
    std::unique_ptr<TermEmulator> emulator = CreateEmulator("Xterm", session);
    session.Feed(kToBottom);
    emulator->RunReceived(session);
    RecordingDisplay display;
    session.GetScreen().SetDisplay(&display);
    session.Feed(bytes);
    emulator->RunReceived(session);
    return static_cast<int>(display.Matching("scrolledUp").size());
}

// Lines whose line feeds come under other colours than those of the jump still scroll in
// bursts of a screen (the rows above the bottom one): a freed row that the cursor enters
// takes the colours of that moment, as a line that scrolled in then would.
TEST(JumpScrollTest, LinesInChangingColoursScrollInBursts) {
    struct Stream {
        std::string_view name;
        std::string bytes;
        int lines;
    };
    const Stream streams[] = {
        {"backgrounds changing at every line feed",
         Repeat("\x1b[41mred\r\n\x1b[42mgreen\r\n\x1b[0mplain\r\n", 60), 180},
        {"foregrounds changing at every line feed",
         Repeat("\x1b[31mx\r\n\x1b[38;5;200my\r\n\x1b[39mz\r\n", 60), 180},
    };
    for (const Stream& stream : streams) {
        EXPECT_EQ(ScrollsOf(false, stream.bytes), stream.lines) << stream.name;
        EXPECT_LE(ScrollsOf(true, stream.bytes), stream.lines / 22 + 2) << stream.name;
    }
}

// UTF-8 text scrolls in bursts of a screen too where the continuation bytes of its
// characters are the bytes of C1 controls (NEL 0x85, CSI 0x9B, ST 0x9C and others).
TEST(JumpScrollTest, Utf8LinesScrollInBursts) {
    struct Stream {
        std::string_view name;
        std::string bytes;
        int lines;
    };
    const Stream streams[] = {
        {"Cyrillic",
         Repeat("\xd1\x85\xd0\xbe\xd1\x80\xd0\xbe\xd1\x88\xd0\xbe \xd1\x8d\xd1\x85\xd0\xbe\r\n",
                120),
         120},
        {"CJK and signs",
         Repeat("\xe6\x97\xa5\xe6\x9c\xac\xe5\x9b\xbd \xe2\x80\x9c\xe2\x94\x9c\xe2\x80\x9d\r\n",
                120),
         120},
        {"Greek in colours", Repeat("\x1b[32m\xcf\x85\xcf\x88\xce\xbb\xcf\x8c\x1b[m\r\n", 120),
         120},
    };
    for (const Stream& stream : streams) {
        EXPECT_EQ(ScrollsOf(false, stream.bytes, TestEncoding::Utf8), stream.lines) << stream.name;
        EXPECT_LE(ScrollsOf(true, stream.bytes, TestEncoding::Utf8), stream.lines / 22 + 2)
            << stream.name;
    }
}

// Hundreds of kilobytes of line-feeding bytes, as a host may send them, in large runs: the
// scan ahead must not go over the rest of the run for each one. Each stream takes well
// under a second even with the sanitizers; a scan that went over the rest of the run for
// each FF took some ten seconds per run of 128 KB, which the test binary's time limit
// catches (the test measures no time itself).
TEST(JumpScrollTest, LongRunsOfLineFeedsEndAtTheBottomRow) {
    constexpr std::size_t kTotal = 256 * 1024;
    constexpr std::size_t kRun = 128 * 1024;
    const std::string streams[] = {std::string(kTotal, '\f'), std::string(kTotal, '\v'),
                                   Repeat("plain text\r\f", kTotal / 12)};
    for (std::string_view emulation : kLineFeedingFfVt) {
        for (const std::string& stream : streams) {
            FakeSession session;
            session.options.jumpScroll = true;
            std::unique_ptr<TermEmulator> emulator = CreateEmulator(emulation, session);
            session.Feed(kToBottom);
            emulator->RunReceived(session);
            for (std::size_t at = 0; at < stream.size(); at += kRun) {
                session.Feed(std::string_view{stream}.substr(at, kRun));
                emulator->RunReceived(session);
            }
            EXPECT_EQ(session.Unconsumed(), "")
                << emulation << " " << HexBytes(stream.substr(0, 12));
            EXPECT_EQ(session.GetScreen().GetCursorRow(), 23)
                << emulation << " " << HexBytes(stream.substr(0, 12));
        }
    }
    // A termcap entry whose scroll-forward is FF.
    Termcap termcap;
    termcap.LoadText(kFeedTermcap);
    FakeSession session;
    session.options.jumpScroll = true;
    std::unique_ptr<TermEmulator> emulator = CreateTermcapEmulator(termcap, "feeds", session);
    session.Feed(std::string(23, '\n'));
    emulator->RunReceived(session);
    for (std::size_t at = 0; at < kTotal; at += kRun) {
        session.Feed(Repeat("text\r\f", kRun / 6));
        emulator->RunReceived(session);
    }
    EXPECT_EQ(session.Unconsumed(), "");
    EXPECT_EQ(session.GetScreen().GetCursorRow(), 23);
}

}  // namespace
