// Every string capability that the hosts' terminal descriptions of our emulations send,
// expanded with sample parameters, drawn by our emulation and by libvterm over a screen of
// text: the screens must match except the reviewed divergences listed in
// corpus/description_divergences.txt (stream "ENTRY:CAPABILITY"), each with its reason.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "terminal/emulation/oracles/corpus.h"
#include "terminal/emulation/oracles/our_emulator.h"
#include "terminal/emulation/oracles/terminal_descriptions.h"
#include "terminal/emulation/oracles/vterm_oracle.h"

namespace oracles {
namespace {

struct DescribedEmulation {
    const char* term;       // the terminfo entry
    const char* emulation;  // the emulation that answers to it
};

constexpr DescribedEmulation kDescribedEmulations[] = {
    {"xterm", "Xterm"}, {"xterm-256color", "Xterm"}, {"vt100", "VT100"}, {"vt102", "VT102"},
    {"vt220", "VT220"}, {"linux", "Linux"},          {"ansi", "ANSI"},
};

constexpr int kRows = 10;
constexpr int kCols = 40;

// A screen of distinct text (a row letter and the column digits) with the cursor inside
// it, so that moves, erases, edits and scrolls all show; the capability follows, then a
// 'Z' where the cursor and the rendition ended.
std::string WalkPrefix() {
    std::string bytes;
    for (int row = 0; row < kRows; ++row) {
        bytes += "\033[" + std::to_string(row + 1) + ";1H";
        bytes += static_cast<char>('A' + row);
        bytes += "123456789012345678901234567890";
    }
    bytes += "\033[5;10H";
    return bytes;
}

TEST(TerminalDescriptionWalkTest, EveryCapabilityDrawsAsLibvtermDrawsItOrAsListed) {
    std::string error;
    const std::vector<Divergence> divergences =
        ReadDivergences(CorpusFolder() / "description_divergences.txt", &error);
    ASSERT_EQ(error, "");
    std::set<std::string> walked;
    for (const DescribedEmulation& described : kDescribedEmulations) {
        SCOPED_TRACE(described.term);
        const std::optional<std::vector<DescriptionCapability>> capabilities =
            ReadTerminalDescription(described.term);
        if (!capabilities) {
            GTEST_SKIP() << "infocmp or the terminal description " << described.term
                         << " is not installed";
        }
        ASSERT_FALSE(capabilities->empty());
        for (const DescriptionCapability& capability : *capabilities) {
            CorpusStream stream;
            stream.name = std::string(described.term) + ":" + capability.name;
            stream.term = described.term;
            stream.emulation = described.emulation;
            stream.rows = kRows;
            stream.cols = kCols;
            walked.insert(stream.name);
            const std::string bytes = WalkPrefix() + capability.bytes + "Z";
            const OracleScreen ours =
                RenderWithOurEmulator(described.emulation, kRows, kCols, "ansi", bytes);
            const OracleScreen theirs = RenderWithVterm(kRows, kCols, false, bytes);
            for (const std::string& problem :
                 CheckRendering(stream, "libvterm", ours, theirs, divergences)) {
                ADD_FAILURE() << problem;
            }
        }
    }
    for (const Divergence& divergence : divergences) {
        EXPECT_TRUE(walked.count(divergence.stream) > 0)
            << divergence.stream << " is listed but no description has that capability";
    }
}

}  // namespace
}  // namespace oracles
