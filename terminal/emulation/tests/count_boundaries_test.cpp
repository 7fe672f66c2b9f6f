// Counts at their boundaries: every sequence that takes a count or a position, with each
// value of one shared list (0, 1, columns - 1, columns, columns + 1, 65535, 65536,
// 2^32 + 1), in every emulation that knows the sequence, on two screen sizes. The cursor
// must stay on the screen (it may stand just past the last column), every row must render,
// and where the clamp is defined the cursor lands exactly there. The sanitizers catch an
// access outside a line; a count that loops over its value shows as a hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/emulation/testing/render_stream.h"

// The helpers have a namespace of their own: the unity build compiles this file with the
// folder's other tests.
namespace {
namespace count_boundaries {

// The values every count is tried with.
std::vector<std::uint64_t> BoundaryValues(int columns) {
    const std::uint64_t c = static_cast<std::uint64_t>(columns);
    return {0, 1, c - 1, c, c + 1, 65535, 65536, (std::uint64_t{1} << 32) + 1};
}

// Where a count lands: the cursor the sequence starts from, the screen, the value as sent
// and as the interpreter takes it (collected parameters stop at 65535; 0 counts as 1).
struct CountAt {
    int row;
    int col;
    int rows;
    int cols;
    std::uint64_t value;
    int count;
};

using Cursor = std::pair<int, int>;
// The cursor the sequence must leave, or none where only sanity is checked.
using ExpectedCursor = std::function<std::optional<Cursor>(const CountAt&)>;

// How a value is written into the sequence, and what moves the cursor to a start.
enum class CountGrammar {
    Decimal,  // a CSI parameter, or the digits of Wyse ESC a
    Byte,     // one address byte, the value + 0x20 (values past 0xDF cannot be sent)
};

struct CountSequence {
    std::string_view name;
    std::vector<std::string_view> emulations;
    // The bytes: '#' stands for the value, '<' and '>' for the start row and column (as
    // the grammar writes them: one-based in decimal).
    std::string_view bytes;
    CountGrammar grammar = CountGrammar::Decimal;
    ExpectedCursor expected = {};
};

const std::vector<std::string_view> kTableEmulations = {"VT100", "VT102", "VT220",  "Linux",
                                                        "Xterm", "ANSI",  "SCOANSI"};
const std::vector<std::string_view> kVt220Emulations = {"VT220", "Linux", "Xterm"};
const std::vector<std::string_view> kVt220AndScoEmulations = {"VT220", "Linux", "Xterm", "ANSI",
                                                              "SCOANSI"};
const std::vector<std::string_view> kScrollEmulations = {"Xterm", "ANSI", "SCOANSI"};
const std::vector<std::string_view> kScoEmulations = {"ANSI", "SCOANSI"};
const std::vector<std::string_view> kWyseEmulations = {"WYSE50", "WYSE60"};

int Clamp(std::int64_t value, int high) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, high));
}

std::optional<Cursor> Unmoved(const CountAt& at) {
    return Cursor{at.row, at.col};
}
std::optional<Cursor> Up(const CountAt& at) {
    return Cursor{Clamp(at.row - at.count, at.rows - 1), at.col};
}
std::optional<Cursor> Down(const CountAt& at) {
    return Cursor{Clamp(at.row + at.count, at.rows - 1), at.col};
}
std::optional<Cursor> Right(const CountAt& at) {
    return Cursor{at.row, Clamp(at.col + at.count, at.cols - 1)};
}
std::optional<Cursor> Left(const CountAt& at) {
    return Cursor{at.row, Clamp(at.col - at.count, at.cols - 1)};
}
std::optional<Cursor> ToRow(const CountAt& at) {
    return Cursor{Clamp(at.count - 1, at.rows - 1), at.col};
}
std::optional<Cursor> ToColumn(const CountAt& at) {
    return Cursor{at.row, Clamp(at.count - 1, at.cols - 1)};
}
std::optional<Cursor> Home(const CountAt&) {
    return Cursor{0, 0};
}
// Back `count` tab stops of the initial ones (every 8 columns), or to column 0.
std::optional<Cursor> BackTabs(const CountAt& at) {
    const std::int64_t nearest = (at.col - 1) / 8 * 8;
    return Cursor{at.row, Clamp(nearest - 8 * std::int64_t{at.count - 1}, at.cols - 1)};
}
// An address byte: the value itself, clamped to the screen.
std::optional<Cursor> ByteRow(const CountAt& at) {
    return Cursor{Clamp(static_cast<std::int64_t>(at.value), at.rows - 1), at.col};
}
std::optional<Cursor> ByteColumn(const CountAt& at) {
    return Cursor{at.row, Clamp(static_cast<std::int64_t>(at.value), at.cols - 1)};
}
// Wyse ESC a: one-based, three digits at most; a fourth digit ends the sequence and the
// rest prints.
std::optional<Cursor> DecimalRow(const CountAt& at) {
    if (at.value > 999) {
        return std::nullopt;
    }
    return Cursor{Clamp(static_cast<std::int64_t>(at.value) - 1, at.rows - 1), at.col};
}
std::optional<Cursor> DecimalColumn(const CountAt& at) {
    if (at.value > 999) {
        return std::nullopt;
    }
    return Cursor{at.row, Clamp(static_cast<std::int64_t>(at.value) - 1, at.cols - 1)};
}

const CountSequence kCountSequences[] = {
    {"CUU", kTableEmulations, "\x1b[#A", CountGrammar::Decimal, Up},
    {"CUD", kTableEmulations, "\x1b[#B", CountGrammar::Decimal, Down},
    {"CUD by e", kVt220Emulations, "\x1b[#e", CountGrammar::Decimal, Down},
    {"CUF", kTableEmulations, "\x1b[#C", CountGrammar::Decimal, Right},
    {"CUF by a", kVt220Emulations, "\x1b[#a", CountGrammar::Decimal, Right},
    {"CUB", kTableEmulations, "\x1b[#D", CountGrammar::Decimal, Left},
    {"CUP row", kTableEmulations, "\x1b[#;>H", CountGrammar::Decimal, ToRow},
    {"CUP column", kTableEmulations, "\x1b[<;#H", CountGrammar::Decimal, ToColumn},
    {"HVP row", kTableEmulations, "\x1b[#;>f", CountGrammar::Decimal, ToRow},
    {"HVP column", kTableEmulations, "\x1b[<;#f", CountGrammar::Decimal, ToColumn},
    {"CHA", kVt220Emulations, "\x1b[#G", CountGrammar::Decimal, ToColumn},
    {"CHA by grave accent", kVt220Emulations, "\x1b[#`", CountGrammar::Decimal, ToColumn},
    {"VPA", kVt220Emulations, "\x1b[#d", CountGrammar::Decimal, ToRow},
    {"ICH", kTableEmulations, "\x1b[#@", CountGrammar::Decimal, Unmoved},
    {"DCH", kTableEmulations, "\x1b[#P", CountGrammar::Decimal, Unmoved},
    {"ECH", kVt220AndScoEmulations, "\x1b[#X", CountGrammar::Decimal, Unmoved},
    {"IL", kTableEmulations, "\x1b[#L"},
    {"DL", kTableEmulations, "\x1b[#M", CountGrammar::Decimal,
     [](const CountAt& at) {
         return std::optional<Cursor>(Cursor{at.row, 0});
     }},
    {"SU", kScrollEmulations, "\x1b[#S"},
    {"SD", kScrollEmulations, "\x1b[#T"},
    {"SD by caret", kScoEmulations, "\x1b[#^"},
    {"CBT", kVt220AndScoEmulations, "\x1b[#Z", CountGrammar::Decimal, BackTabs},
    {"DECSTBM top", kTableEmulations, "\x1b[#r", CountGrammar::Decimal, Home},
    {"DECSTBM bottom", kTableEmulations, "\x1b[1;#r", CountGrammar::Decimal, Home},
    {"VT52 ESC Y row", kTableEmulations, "\x1b[?2l\x1bY#>", CountGrammar::Byte, ByteRow},
    {"VT52 ESC Y column", kTableEmulations, "\x1b[?2l\x1bY<#", CountGrammar::Byte, ByteColumn},
    {"Wyse ESC = row", kWyseEmulations, "\x1b=#>", CountGrammar::Byte, ByteRow},
    {"Wyse ESC = column", kWyseEmulations, "\x1b=<#", CountGrammar::Byte, ByteColumn},
    {"Wyse ESC - row", {"WYSE60"}, "\x1b-0#>", CountGrammar::Byte, ByteRow},
    {"Wyse ESC - column", {"WYSE60"}, "\x1b-0<#", CountGrammar::Byte, ByteColumn},
    {"Wyse ESC a row", kWyseEmulations,
     "\x1b"
     "a#R>C",
     CountGrammar::Decimal, DecimalRow},
    {"Wyse ESC a column", kWyseEmulations,
     "\x1b"
     "a<R#C",
     CountGrammar::Decimal, DecimalColumn},
    {"Wyse box corner", kWyseEmulations,
     "\x1b"
     "cG##",
     CountGrammar::Byte, Unmoved},
};

bool IsWyse(std::string_view emulation) {
    return emulation.starts_with("WYSE");
}

// The address byte of a value, or none past the byte range.
std::optional<char> AddressByte(std::uint64_t value) {
    if (value > 0xFF - 0x20) {
        return std::nullopt;
    }
    return static_cast<char>(value + 0x20);
}

// The sequence's bytes for the value from the start, or none when the value cannot be sent.
std::optional<std::string> CountBytes(const CountSequence& sequence, std::uint64_t value,
                                      Cursor start) {
    std::string out;
    for (const char c : sequence.bytes) {
        std::optional<char> address;
        if (c == '#') {
            if (sequence.grammar == CountGrammar::Decimal) {
                out += std::to_string(value);
                continue;
            }
            address = AddressByte(value);
        } else if (c == '<' || c == '>') {
            const int position = c == '<' ? start.first : start.second;
            if (sequence.grammar == CountGrammar::Decimal) {
                out += std::to_string(position + 1);
                continue;
            }
            address = AddressByte(static_cast<std::uint64_t>(position));
        } else {
            out += c;
            continue;
        }
        if (!address) {
            return std::nullopt;
        }
        out += *address;
    }
    return out;
}

TEST(CountBoundariesTest, EveryCountKeepsTheCursorOnTheScreen) {
    for (const auto& [rows, cols] : {Cursor{24, 80}, Cursor{24, 24}}) {
        const Cursor start{rows / 2, cols / 2};
        for (const CountSequence& sequence : kCountSequences) {
            for (const std::string_view emulation : sequence.emulations) {
                // Cursor addressing to the start: ESC = for the Wyse emulations, CUP else.
                const std::string goTo = IsWyse(emulation)
                                             ? std::string("\x1b=") + *AddressByte(start.first) +
                                                   *AddressByte(start.second)
                                             : "\x1b[" + std::to_string(start.first + 1) + ";" +
                                                   std::to_string(start.second + 1) + "H";
                for (const std::uint64_t value : BoundaryValues(cols)) {
                    const std::optional<std::string> bytes = CountBytes(sequence, value, start);
                    if (!bytes) {
                        continue;
                    }
                    SCOPED_TRACE(testing::Message()
                                 << sequence.name << " " << value << " in " << emulation << " on "
                                 << rows << "x" << cols << ": " << HexBytes(*bytes));
                    const RenderedScreen screen =
                        RenderStream(emulation, rows, cols, TestEncoding::Ansi, goTo + *bytes);
                    ASSERT_TRUE(screen.valid);
                    EXPECT_EQ(screen.lines.size(), static_cast<std::size_t>(rows));
                    EXPECT_GE(screen.cursorRow, 0);
                    EXPECT_LT(screen.cursorRow, rows);
                    EXPECT_GE(screen.cursorCol, 0);
                    EXPECT_LE(screen.cursorCol, cols);
                    if (!sequence.expected) {
                        continue;
                    }
                    const CountAt at{
                        start.first, start.second,
                        rows,        cols,
                        value,       static_cast<int>(std::clamp<std::uint64_t>(value, 1, 65535))};
                    const std::optional<Cursor> expected = sequence.expected(at);
                    if (expected) {
                        EXPECT_EQ(Cursor(screen.cursorRow, screen.cursorCol), *expected);
                    }
                }
            }
        }
    }
}

}  // namespace count_boundaries
}  // namespace
