// Floods of the sequences that erase, scroll or move whole screens, regions and lines (and
// REP, which scrolls a region full of copies): the screen answers them from what it knows
// about its rows instead of touching every row. Over random screens, each flood must leave
// exactly what the per-row work leaves: every cell and flag of the screen and the
// scrollback, the counts a display follows, the display's notifications, and the log and
// print calls. The reference run touches every line before each byte it feeds, which makes
// the screen forget what it knows about its rows and each line what it remembers of a fill,
// so every sequence does its work row by row.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/recording_display.h"
#include "terminal/emulation/testing/render_stream.h"

namespace {
namespace whole_screen_floods {

struct FloodScreen {
    const char* name;
    int rows;
    int cols;
    int scrollback;
    bool colorArrays = true;
};

void PrintTo(const FloodScreen& screen, std::ostream* os) {
    *os << screen.name;
}

// Every line from the oldest scrollback slot to the last row (size, wrapped flag, last used
// column, blink flag and every cell), the counts and the cursor.
std::string DumpScreenAndScrollback(const TermScreen& screen) {
    std::string dump;
    char text[64];
    for (int row = -screen.GetScrollbackCapacity(); row < screen.GetRows(); ++row) {
        const TermLine* line = screen.GetLine(row);
        std::snprintf(text, sizeof text, "%d: %d%c%c %d", row, line->GetLineSize(),
                      line->IsWrapped() ? 'w' : ' ', line->HasBlink() ? 'b' : ' ',
                      line->GetLastUsedColumn());
        dump += text;
        for (int column = 0; column < screen.GetColumns(); ++column) {
            std::snprintf(text, sizeof text, " %02x%02x/%d/%d", line->GetChar(column),
                          line->GetAttributes(column), line->GetForeground(column),
                          line->GetBackground(column));
            dump += text;
        }
        // What a copy reads: the raw character array.
        dump += " |" + line->GetText(0, screen.GetColumns() - 1) + "|\n";
    }
    std::snprintf(text, sizeof text, "used %d scrolled %lld moves %lld cursor %d %d region %d %d",
                  screen.GetLowestUsedRow(), static_cast<long long>(screen.GetLinesScrolled()),
                  static_cast<long long>(screen.GetLineMoves()), screen.GetCursorRow(),
                  screen.GetCursorColumn(), screen.GetScrollTop(), screen.GetScrollBottom());
    return dump + text;
}

struct FloodOutcome {
    std::string screen;
    std::vector<std::string> display;
    std::vector<std::string> events;
};

// Every line, visible or in the scrollback, is touched (its size set to what it is): the
// screen forgets what it knows about its rows, and each line what it remembers of a fill.
void ForgetWhatLinesRemember(TermScreen& screen) {
    for (int row = -screen.GetScrollbackCapacity(); row < screen.GetRows(); ++row) {
        TermLine* line = screen.GetLine(row);
        line->SetLineSize(line->GetLineSize());
        line->SetLastUsedColumn(line->GetLastUsedColumn());
    }
}

// Feeds the runs to an Xterm interpreter on the screen, logging and printing every line.
// With forget, every line is touched before each run.
FloodOutcome RunFlood(const FloodScreen& size, const std::vector<std::string_view>& runs,
                      bool forget) {
    FakeSession session(FakeSessionSettings{.rows = size.rows,
                                            .columns = size.cols,
                                            .scrollback = size.scrollback,
                                            .colorArrays = size.colorArrays});
    session.loggingText = true;
    session.autoPrint = true;
    RecordingDisplay display;
    TermScreen& screen = session.GetScreen();
    screen.SetDisplay(&display);
    std::unique_ptr<TermEmulator> emulator = CreateEmulator("Xterm", session);
    for (std::string_view run : runs) {
        if (forget) {
            ForgetWhatLinesRemember(screen);
        }
        session.Feed(run);
        emulator->RunReceived(session);
    }
    return {DumpScreenAndScrollback(screen), display.calls, session.events};
}

std::vector<std::string_view> OneRunPerByte(std::string_view bytes) {
    std::vector<std::string_view> runs;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        runs.push_back(bytes.substr(i, 1));
    }
    return runs;
}

// A small fixed generator, so that every run makes the same streams.
class FloodRandom {
public:
    explicit FloodRandom(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    int Below(int limit) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<int>(state_ % static_cast<std::uint32_t>(limit));
    }

private:
    std::uint32_t state_;
};

// A random screen (text in random colours at random places, now and then a scrolling
// region), then floods: runs of one of the whole-screen sequences, mixed with cursor moves,
// colour changes, text, line feeds and region changes.
std::string RandomFlood(const FloodScreen& size, std::uint32_t seed) {
    static const char* const kFloods[] = {
        "\033[2J", "\033[J", "\033[1J", "\033[?J", "\033[?2J", "\033[K", "\033[1K", "\033[2K",
        "\033[4X", "\033[99X", "\033[3P", "\033[99P", "\033[2@", "\033[99@", "\033[L", "\033[2L",
        "\033[99L", "\033[M", "\033[3M", "\033[99M", "\033[S", "\033[2S", "\033[99S", "\033[T",
        "\033[3T", "\033[99T", "\033M", "\033D", "\033E", "\n", "\033[3J", "\033[99b",
        // A region full of copies, then one of its rows changed (by an erase, by text) or all
        // of them, and the copies again.
        "Z\033[99b", "\033[A\033[1KZ\033[99b", "\033[AY\033[BZ\033[99b",
        "Z\033[99b\033[2JZ\033[99b", "Z\033[99b\033[LZ\033[99b",
        // The alignment test alone and between erases of the screen, and one cell of it
        // changed.
        "\033#8", "\033#8\033[2J", "\033#8\033[H\033[J", "\033#8\033[2JZ", "\033#8\033[?2J"};
    FloodRandom random(seed);
    const auto at = [&] {
        return "\033[" + std::to_string(1 + random.Below(size.rows)) + ';' +
               std::to_string(1 + random.Below(size.cols)) + 'H';
    };
    const auto colours = [&] {
        return "\033[3" + std::to_string(random.Below(8)) + ";4" + std::to_string(random.Below(3)) +
               'm';
    };
    std::string bytes;
    for (int i = random.Below(4) + 1; i > 0; --i) {
        bytes += at() + colours() +
                 std::string(static_cast<std::size_t>(random.Below(size.cols)),
                             static_cast<char>('a' + random.Below(26)));
    }
    for (int burst = 0; burst < 12; ++burst) {
        switch (random.Below(6)) {
            case 0:
                bytes += at();
                break;
            case 1:
                bytes += random.Below(3) == 0 ? std::string("\033[m") : colours();
                break;
            case 2:
                bytes += std::string(static_cast<std::size_t>(1 + random.Below(3)),
                                     static_cast<char>('A' + random.Below(26)));
                break;
            case 3: {
                const int top = 1 + random.Below(size.rows);
                const int bottom = top + random.Below(size.rows - top + 1);
                bytes += random.Below(3) == 0
                             ? std::string("\033[r")
                             : "\033[" + std::to_string(top) + ';' + std::to_string(bottom) + 'r';
                break;
            }
            default:
                break;
        }
        const std::string flood = kFloods[random.Below(static_cast<int>(std::size(kFloods)))];
        for (int i = 1 + random.Below(5); i > 0; --i) {
            bytes += flood;
        }
    }
    return bytes;
}

class WholeScreenFloodTest : public ::testing::TestWithParam<FloodScreen> {};

TEST_P(WholeScreenFloodTest, LeavesWhatThePerRowWorkLeaves) {
    const FloodScreen& size = GetParam();
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        const std::string bytes = RandomFlood(size, seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + HexBytes(bytes));
        const FloodOutcome reference = RunFlood(size, OneRunPerByte(bytes), true);
        // Fed a byte at a time, the display is told the same in the same order.
        const FloodOutcome stepped = RunFlood(size, OneRunPerByte(bytes), false);
        ASSERT_EQ(stepped.screen, reference.screen);
        ASSERT_EQ(stepped.display, reference.display);
        ASSERT_EQ(stepped.events, reference.events);
        const std::string_view all = bytes;
        ASSERT_EQ(RunFlood(size, {all}, false).screen, reference.screen) << "whole";
        for (std::size_t split = 1; split < all.size(); ++split) {
            const FloodOutcome outcome =
                RunFlood(size, {all.substr(0, split), all.substr(split)}, false);
            ASSERT_EQ(outcome.screen, reference.screen) << "split after byte " << split;
            ASSERT_EQ(outcome.events, reference.events) << "split after byte " << split;
        }
    }
}

// A screen filled by the alignment test and erased, over and over, holds its rows as one
// edit for all of them and pushes rows like those already in the scrollback without moving
// a line: what is read back afterwards, after one cell changes, after scrolling into the
// scrollback and after a resize, must be what the per-row work leaves.
struct AlignmentFloodCase {
    const char* name;
    int pairs;           // "ESC # 8 ESC [ 2 J" so many times
    std::string before;  // then these bytes
    int rows = 0;        // then a resize, unless 0
    int cols = 0;
    std::string after;  // then these bytes
};

const AlignmentFloodCase kAlignmentFloodCases[] = {
    {"filled", 0, "\033#8", 0, 0, ""},
    {"erased", 9, "", 0, 0, ""},
    {"filled after many", 9, "\033#8", 0, 0, ""},
    {"one cell changed", 9, "\033#8\033[3;4HZ", 0, 0, ""},
    {"one cell changed then erased", 9, "\033#8\033[3;4HZ\033[2J\033#8", 0, 0, ""},
    {"scrolled into the scrollback", 9, "\033#8\033[99;1H\n\nq\n", 0, 0, ""},
    {"region scrolled", 9, "\033#8\033[2;4r\033[4;1H\n\n\033[r", 0, 0, ""},
    {"colours change between floods", 3,
     "\033[31;44m\033#8\033[2J\033[32m\033#8\033[2J\033[m\033#8\033[2J\033#8", 0, 0, ""},
    {"selective erase", 9, "\033#8\033[?2J", 0, 0, ""},
    {"scrollback erased between", 9, "\033[3J\033#8\033[2J\033#8", 0, 0, ""},
    {"saved screen", 9, "\033#8\033[?1049h\033#8\033[2J\033[?1049l", 0, 0, ""},
    {"line sizes", 9, "\033#8\033[2;1H\033#6\033#8\033[2J", 0, 0, ""},
    {"resized larger", 9, "\033#8", 9, 14, ""},
    {"resized smaller", 9, "\033#8", 3, 5, "\033#8\033[2J\033#8"},
    {"resized then flooded", 2, "", 8, 12, "\033#8\033[2J\033#8\033[2J\033#8Y"},
};

// Each case's run, a byte at a time (the reference touches a line before each byte).
FloodOutcome RunAlignmentFlood(const FloodScreen& size, const AlignmentFloodCase& flood,
                               bool forget) {
    std::string bytes;
    for (int i = 0; i < flood.pairs; ++i) {
        bytes += "\033#8\033[2J";
    }
    bytes += flood.before;
    if (flood.rows == 0) {
        bytes += flood.after;
        return RunFlood(size, OneRunPerByte(bytes), forget);
    }
    FakeSession session(FakeSessionSettings{.rows = size.rows,
                                            .columns = size.cols,
                                            .scrollback = size.scrollback,
                                            .colorArrays = size.colorArrays});
    RecordingDisplay display;
    TermScreen& screen = session.GetScreen();
    screen.SetDisplay(&display);
    std::unique_ptr<TermEmulator> emulator = CreateEmulator("Xterm", session);
    const auto feed = [&](std::string_view part) {
        for (std::string_view run : OneRunPerByte(part)) {
            if (forget) {
                ForgetWhatLinesRemember(screen);
            }
            session.Feed(run);
            emulator->RunReceived(session);
        }
    };
    feed(bytes);
    screen.Resize(flood.rows, flood.cols, size.scrollback);
    feed(flood.after);
    return {DumpScreenAndScrollback(screen), display.calls, session.events};
}

TEST_P(WholeScreenFloodTest, AlignmentFloodsLeaveWhatThePerRowWorkLeaves) {
    for (const AlignmentFloodCase& flood : kAlignmentFloodCases) {
        SCOPED_TRACE(flood.name);
        const FloodOutcome reference = RunAlignmentFlood(GetParam(), flood, true);
        const FloodOutcome outcome = RunAlignmentFlood(GetParam(), flood, false);
        EXPECT_EQ(outcome.screen, reference.screen);
        EXPECT_EQ(outcome.display, reference.display);
    }
}

// REP floods that fill whole rows of the region (the character with the largest count) or
// parts of rows, over a screen already full of the character, in other colours, in insert
// mode, without automatic wrap and in a region; each is followed by a change of one cell
// and a scroll, so that what the screen remembers of filled lines is read back.
struct RepeatFloodCase {
    const char* name;
    std::string before;  // once
    std::string flood;   // five times
    std::string after;   // once
};

const RepeatFloodCase kRepeatFloodCases[] = {
    {"full rows", "", "W\033[999999999b", ""},
    {"full rows after text", "abc", "W\033[999999999b", "\033[2;3HZ\n\n"},
    {"partial rows", "", "W\033[7b", "\n\n\n\n\n\n"},
    {"partial rows of two counts", "", "W\033[13bW\033[4b", "\033[3;1HQ\n\n\n\n\n\n"},
    {"colours change within a row", "", "\033[31mW\033[5b\033[32mW\033[6b", "\033[m\n\n\n\n\n\n"},
    {"one cell changed between floods", "", "W\033[99bV\033[99b", "\n\n\n\n\n\n"},
    {"a cell of another character", "", "W\033[8bXW\033[8b", "\n\n\n\n\n\n"},
    {"insert mode", "\033[4h", "W\033[999999999b", "\033[4l\n\n\n"},
    {"insert mode partial", "abcdef\033[1;2H\033[4h", "W\033[3b", "\033[4l\n\n\n"},
    {"no automatic wrap", "\033[?7l", "W\033[999999999b", "\033[?7h\n\n\n"},
    {"in a region", "\033[2;4r\033[4;1H", "W\033[999999999b", "\033[r\n\n\n"},
    {"full screen then erased", "", "W\033[999999999b\033[2JW\033[99b", "\n\n\n"},
    {"after the alignment test", "\033#8\033[99;1H", "E\033[999999999b", "\033[1;1HZ\n"},
};

TEST_P(WholeScreenFloodTest, RepeatFloodsLeaveWhatThePerRowWorkLeaves) {
    for (const RepeatFloodCase& flood : kRepeatFloodCases) {
        SCOPED_TRACE(flood.name);
        std::string bytes = flood.before;
        for (int i = 0; i < 5; ++i) {
            bytes += flood.flood;
        }
        bytes += flood.after;
        const FloodOutcome reference = RunFlood(GetParam(), OneRunPerByte(bytes), true);
        const FloodOutcome outcome = RunFlood(GetParam(), OneRunPerByte(bytes), false);
        EXPECT_EQ(outcome.screen, reference.screen);
        EXPECT_EQ(outcome.display, reference.display);
        EXPECT_EQ(outcome.events, reference.events);
        EXPECT_EQ(RunFlood(GetParam(), {std::string_view{bytes}}, false).screen, reference.screen)
            << "whole";
    }
}

const FloodScreen kFloodScreens[] = {
    {"NoScrollback", 6, 10, 0},
    {"ScrollbackSmallerThanTheScreen", 6, 10, 4},
    {"ScrollbackLargerThanTheScreen", 5, 9, 12},
    {"WithoutColourArrays", 6, 10, 8, false},
};

INSTANTIATE_TEST_SUITE_P(Screens, WholeScreenFloodTest, ::testing::ValuesIn(kFloodScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace whole_screen_floods
}  // namespace
