// Our emulator against libvterm over the recorded corpus: every row and the cursor must
// match, except the reviewed divergences listed in corpus/divergences.txt, so that a new
// difference (or a listed one that went away) fails. Also checks the libvterm harness on
// streams whose screen is known.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "terminal/emulation/oracles/corpus.h"
#include "terminal/emulation/oracles/our_emulator.h"
#include "terminal/emulation/oracles/vterm_oracle.h"

namespace oracles {
namespace {

// Tests the libvterm harness on short streams with known screens, then compares our emulator with
// it over the corpus. The fixture loads the manifest and the divergences before each of its tests;
// each stream is then read, rendered by both sides and passed to CheckRendering, whose problems
// become test failures.
std::vector<std::string> Rows(std::initializer_list<const char*> rows, int count) {
    std::vector<std::string> lines(rows.begin(), rows.end());
    lines.resize(static_cast<std::size_t>(count));
    return lines;
}

// Escape positions count from 1 and the screen from 0: "2;8" puts the Z at row 1, column 7, five
// blanks after the x, and "4;3" leaves the cursor at row 3, column 2.
TEST(VtermOracleTest, RendersTextLineDrawingAndCursor) {
    const OracleScreen screen = RenderWithVterm(
        4, 10, true, "ab\033(0lqk\033(B\r\n\xC3\xA9x  \033[2;8H\033[1;31mZ\033[m\033[4;3H");
    EXPECT_EQ(screen.lines, Rows({"ab\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90", "\xC3\xA9x     Z"}, 4));
    EXPECT_EQ(screen.cursorRow, 3);
    EXPECT_EQ(screen.cursorCol, 2);
}

// Feeding single bytes splits both the escape sequences and the three bytes of the euro sign, so
// the oracle has to keep its parsing state between calls.
TEST(VtermOracleTest, FeedsInPiecesAsInOneCall) {
    const std::string bytes = "one\r\ntwo\033[1;2Hx\033[2J\033[3;3Hthree\xE2\x82\xAC";
    VtermOracle pieces(5, 20, true);
    for (char byte : bytes) {
        pieces.Feed(std::string_view(&byte, 1));
    }
    const OracleScreen whole = RenderWithVterm(5, 20, true, bytes);
    EXPECT_EQ(pieces.Render().lines, whole.lines);
    EXPECT_EQ(whole.lines[2], "  three\xE2\x82\xAC");
}

class DifferentialLibvtermTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        streams_ = ReadManifest(CorpusFolder() / "manifest.txt", &error);
        ASSERT_EQ(error, "");
        divergences_ = ReadDivergences(CorpusFolder() / "divergences.txt", &error);
        ASSERT_EQ(error, "");
        // Without streams the corpus comparison would loop over nothing and pass.
        ASSERT_FALSE(streams_.empty());
    }

    std::vector<CorpusStream> streams_;
    std::vector<Divergence> divergences_;
};

// CheckRendering picks entries by stream and oracle name, so a misspelt entry would match nothing
// and not even be reported as outdated. This test catches it.
TEST_F(DifferentialLibvtermTest, EveryDivergenceNamesAStreamOfTheManifest) {
    for (const Divergence& divergence : divergences_) {
        bool known = false;
        for (const CorpusStream& stream : streams_) {
            known = known || stream.name == divergence.stream;
        }
        EXPECT_TRUE(known) << divergence.stream;
        EXPECT_TRUE(divergence.oracle == "libvterm" || divergence.oracle == "tmux")
            << divergence.oracle;
    }
}

TEST_F(DifferentialLibvtermTest, CorpusMatchesExceptListedDivergences) {
    for (const CorpusStream& stream : streams_) {
        const std::optional<std::string> bytes = ReadStream(CorpusFolder(), stream);
        // An unreadable stream ends the test here, while differences found below are only
        // recorded, so one run shows them for all streams.
        ASSERT_TRUE(bytes) << stream.name;
        const OracleScreen ours = RenderWithOurEmulator(stream.emulation, stream.rows, stream.cols,
                                                        stream.encoding, *bytes);
        const OracleScreen theirs =
            RenderWithVterm(stream.rows, stream.cols, stream.encoding == "utf-8", *bytes);
        for (const std::string& problem :
             CheckRendering(stream, "libvterm", ours, theirs, divergences_)) {
            ADD_FAILURE() << problem;
        }
    }
}

}  // namespace
}  // namespace oracles
