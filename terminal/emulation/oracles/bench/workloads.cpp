// Generation of the benchmark's workloads from a fixed pseudo-random sequence.
#include "terminal/emulation/oracles/bench/workloads.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

namespace oracles {
namespace {

// A small fixed generator, so that every run and every machine feeds the same bytes.
class Random {
public:
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    int Below(int limit) { return static_cast<int>(Next() % static_cast<std::uint32_t>(limit)); }

private:
    std::uint32_t state_ = 2463534242u;
};

constexpr std::string_view kWords[] = {
    "the",    "terminal", "screen", "cursor", "line",  "scroll", "region", "colour",
    "buffer", "session",  "host",   "key",    "print", "erase",  "insert", "delete",
    "byte",   "stream",   "window", "tab",    "wrap",  "row",    "column", "text"};

std::string_view Word(Random& random) {
    return kWords[random.Below(static_cast<int>(std::size(kWords)))];
}

// Words separated by spaces, at most `width` characters.
std::string Sentence(Random& random, int width) {
    std::string line;
    for (;;) {
        const std::string_view word = Word(random);
        if (static_cast<int>(line.size() + word.size()) + 1 > width) {
            return line;
        }
        if (!line.empty()) {
            line += ' ';
        }
        line += word;
    }
}

std::string PlainLines(int cols, std::size_t size) {
    Random random;
    std::string bytes;
    while (bytes.size() < size) {
        bytes += Sentence(random, 8 + random.Below(cols - 8));
        bytes += "\r\n";
    }
    return bytes;
}

std::string ColouredText(int cols, std::size_t size) {
    Random random;
    std::string bytes;
    int column = 0;
    while (bytes.size() < size) {
        const std::string_view word = Word(random);
        if (column + static_cast<int>(word.size()) + 1 >= cols) {
            bytes += "\r\n";
            column = 0;
        }
        switch (random.Below(4)) {
            case 0:
                bytes += "\033[3" + std::to_string(random.Below(8)) + 'm';
                break;
            case 1:
                bytes += "\033[1;4" + std::to_string(random.Below(8)) + 'm';
                break;
            case 2:
                bytes += "\033[0m";
                break;
            default:
                break;
        }
        bytes += word;
        bytes += ' ';
        column += static_cast<int>(word.size()) + 1;
    }
    return bytes;
}

std::string FullScreenRedraws(int rows, int cols, std::size_t size) {
    Random random;
    std::string bytes;
    while (bytes.size() < size) {
        bytes += "\033[H";
        for (int row = 1; row <= rows; ++row) {
            bytes += "\033[" + std::to_string(row) + ";1H";
            if (row % 3 == 0) {
                bytes += "\033[7m";
            }
            std::string line = Sentence(random, cols);
            line.resize(static_cast<std::size_t>(cols), ' ');
            bytes += line;
            if (row % 3 == 0) {
                bytes += "\033[m";
            }
        }
    }
    return bytes;
}

std::string ScrollingLines(int cols, std::size_t size) {
    Random random;
    std::string bytes;
    while (bytes.size() < size) {
        std::string line = Sentence(random, cols);
        line.resize(static_cast<std::size_t>(cols - 1), '.');
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

std::string Utf8Text(int cols, std::size_t size) {
    // Accented Latin letters (two bytes each) and a few three-byte signs.
    constexpr std::string_view kWordsUtf8[] = {"caf\xC3\xA9",
                                               "na\xC3\xAFve",
                                               "Stra\xC3\x9F"
                                               "e",
                                               "fa\xC3\xA7"
                                               "ade",
                                               "\xC3\xA0 la carte",
                                               "r\xC3\xA9sum\xC3\xA9",
                                               "10 \xE2\x82\xAC",
                                               "\xE2\x80\x9Cquoted\xE2\x80\x9D",
                                               "gar\xC3\xA7on",
                                               "\xC3\xBC"
                                               "ber",
                                               "ma\xC3\xB1"
                                               "ana",
                                               "dash \xE2\x80\x94"};
    Random random;
    std::string bytes;
    int column = 0;
    while (bytes.size() < size) {
        const std::string_view word =
            kWordsUtf8[random.Below(static_cast<int>(std::size(kWordsUtf8)))];
        if (column + 12 >= cols) {
            bytes += "\r\n";
            column = 0;
        }
        bytes += word;
        bytes += ' ';
        column += 12;
    }
    return bytes;
}

// Text among runs of NUL (the padding some hosts send after controls) and of BEL.
std::string ControlHeavyText(int cols, std::size_t size) {
    Random random;
    std::string bytes;
    while (bytes.size() < size) {
        const std::string line = Sentence(random, 8 + random.Below(cols - 8));
        const std::size_t half = line.size() / 2;
        bytes.append(line, 0, half);
        bytes.append(static_cast<std::size_t>(8 + random.Below(56)), '\0');
        bytes.append(line, half);
        bytes.append(static_cast<std::size_t>(1 + random.Below(4)), '\a');
        bytes += "\r\n";
        bytes.append(static_cast<std::size_t>(random.Below(32)), '\0');
    }
    return bytes;
}

// What full-screen programs send when they redraw parts of the screen: a cursor position,
// 1 to 16 characters, and now and then an SGR.
std::string CursorAddressedWrites(int rows, int cols, std::size_t size) {
    Random random;
    std::string bytes;
    while (bytes.size() < size) {
        bytes += "\033[" + std::to_string(1 + random.Below(rows)) + ';' +
                 std::to_string(1 + random.Below(cols)) + 'H';
        if (random.Below(5) == 0) {
            constexpr std::string_view kRenditions[] = {"0", "1", "7", "31", "32", "1;34"};
            bytes += "\033[";
            bytes += kRenditions[random.Below(static_cast<int>(std::size(kRenditions)))];
            bytes += 'm';
        }
        const int count = 1 + random.Below(16);
        for (int i = 0; i < count; ++i) {
            bytes += static_cast<char>('a' + random.Below(26));
        }
    }
    return bytes;
}

// UTF-8 text whose runs of one kind are short: words of one to six Cyrillic letters (two
// bytes each) between ASCII spaces, punctuation and digits.
std::string Utf8ShortRuns(int cols, std::size_t size) {
    constexpr std::string_view kLetters[] = {
        "\xD0\xB0", "\xD0\xB1", "\xD0\xB2", "\xD0\xB3", "\xD0\xB4", "\xD0\xB5", "\xD0\xB6",
        "\xD0\xB7", "\xD0\xB8", "\xD0\xBA", "\xD0\xBB", "\xD0\xBC", "\xD0\xBD", "\xD0\xBE",
        "\xD0\xBF", "\xD1\x80", "\xD1\x81", "\xD1\x82", "\xD1\x83", "\xD1\x8F"};
    constexpr std::string_view kBetween[] = {" ", ", ", ". ", " - ", " 1 ", " 42 "};
    Random random;
    std::string bytes;
    int column = 0;
    while (bytes.size() < size) {
        const int letters = 1 + random.Below(6);
        for (int i = 0; i < letters; ++i) {
            bytes += kLetters[random.Below(static_cast<int>(std::size(kLetters)))];
        }
        const std::string_view between =
            kBetween[random.Below(static_cast<int>(std::size(kBetween)))];
        bytes += between;
        column += letters + static_cast<int>(between.size());
        if (column + 10 >= cols) {
            bytes += "\r\n";
            column = 0;
        }
    }
    return bytes;
}

// The start, then the same bytes over and over until the size.
std::string Repeated(std::string_view unit, std::size_t size, std::string_view start = {}) {
    std::string bytes{start};
    while (bytes.size() < size) {
        bytes += unit;
    }
    return bytes;
}

// A cursor position (1-based row and column) as CUP.
std::string At(int row, int column) {
    return "\033[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

// Floods of one sequence that asks for work on many rows or cells at once, each after a
// start that writes four rows of text (so that the first ones have something to erase or
// move) and places the cursor or the scrolling region where the sequence does most.
std::vector<Workload> WholeScreenFloods(int rows, int cols, std::size_t size) {
    std::string text;
    for (const int row : {1, rows / 3, 2 * rows / 3, rows}) {
        text += At(std::max(row, 1), 1);
        text += std::string(static_cast<std::size_t>(cols - 1), 'x');
    }
    const std::string middle = At((rows + 1) / 2, (cols + 1) / 2);
    const std::string home = At(1, 1);
    const std::string bottom = At(rows, 1);
    // A region that leaves a row above and below it, the cursor at its top or bottom.
    const std::string region = "\033[2;" + std::to_string(std::max(rows - 1, 2)) + 'r';
    const std::string regionTop = region + At(2, 1);
    const std::string regionBottom = region + At(std::max(rows - 1, 2), 1);
    const auto flood = [&](const char* name, std::string_view unit, const std::string& place) {
        return Workload{name, Repeated(unit, size, text + place), false};
    };
    return {flood("ed2_flood", "\033[2J", home),
            flood("ed0_flood", "\033[J", middle),
            flood("ed1_flood", "\033[1J", middle),
            flood("el_flood", "\033[K\033[1K\033[2K", middle),
            flood("ech_flood", "\033[999999X", middle),
            flood("dch_flood", "\033[999999P", middle),
            flood("ich_flood", "\033[999999@", middle),
            flood("il_flood", "\033[999L", home),
            flood("dl_flood", "\033[999M", home),
            flood("su_flood", "\033[999S", home),
            flood("sd_flood", "\033[999T", home),
            flood("ri_flood", "\033M", home),
            flood("ind_flood", "\033D", bottom),
            flood("region_ri_flood", "\033M", regionTop),
            flood("region_ind_flood", "\033D", regionBottom),
            flood("region_su_flood", "\033[999S", regionTop),
            flood("region_il_flood", "\033[999L", regionTop)};
}

}  // namespace

std::vector<Workload> MakeWorkloads(int rows, int cols, std::size_t size) {
    std::vector<Workload> workloads{{"plain_ascii", PlainLines(cols, size)},
                                    {"sgr_coloured", ColouredText(cols, size)},
                                    {"full_redraw", FullScreenRedraws(rows, cols, size)},
                                    {"scrollback", ScrollingLines(cols, size)},
                                    {"utf8_text", Utf8Text(cols, size)},
                                    {"control_heavy", ControlHeavyText(cols, size)},
                                    {"cursor_writes", CursorAddressedWrites(rows, cols, size)},
                                    {"utf8_short_runs", Utf8ShortRuns(cols, size)},
                                    // A character with the largest repeat count, and the alignment
                                    // test: each asks for a whole screen of cells in a few bytes.
                                    {"rep_flood", Repeated("W\033[999999999b", size), false},
                                    {"decaln_flood", Repeated("\033#8", size), false},
                                    // The alignment test and a clear of the screen in turn: each
                                    // fills and clears every cell.
                                    {"decaln_ed2_flood", Repeated("\033#8\033[2J", size), false}};
    for (Workload& flood : WholeScreenFloods(rows, cols, size)) {
        workloads.push_back(std::move(flood));
    }
    return workloads;
}

}  // namespace oracles
