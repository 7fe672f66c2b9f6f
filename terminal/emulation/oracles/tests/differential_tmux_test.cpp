// Our Xterm emulation against tmux over the recorded corpus: one tmux server for the
// suite, one pane per stream; every row and the cursor must match except the reviewed
// divergences listed in corpus/divergences.txt. Also checks the tmux harness itself.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "terminal/emulation/oracles/corpus.h"
#include "terminal/emulation/oracles/our_emulator.h"
#include "terminal/emulation/oracles/tmux_oracle.h"

namespace oracles {
namespace {

TEST(ParseCapturedPaneTest, DropsSgrMapsLineDrawingAndPadsRows) {
    const std::vector<std::string> lines =
        ParseCapturedPane("a\033[1;31mb\033[39m  \016lq\n\017x\n", 4);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "ab  \xE2\x94\x8C\xE2\x94\x80");
    EXPECT_EQ(lines[1], "x");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "");
}

class DifferentialTmuxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tmux_ = std::make_unique<TmuxOracle>(); }
    static void TearDownTestSuite() { tmux_.reset(); }

    void SetUp() override {
        if (!tmux_->IsRunning()) {
            GTEST_SKIP() << "tmux is not installed or did not start";
        }
    }

    static std::unique_ptr<TmuxOracle> tmux_;
};

std::unique_ptr<TmuxOracle> DifferentialTmuxTest::tmux_;

TEST_F(DifferentialTmuxTest, RendersARawStreamInAPaneOfTheExactSize) {
    const std::optional<OracleScreen> screen =
        tmux_->Render(5, 12, "first\nx\r\n\033(0x\033(B\033[5;12HZ\033[3;4H");
    ASSERT_TRUE(screen);
    // Raw: the lone LF does not return the carriage.
    EXPECT_EQ(screen->lines,
              (std::vector<std::string>{"first", "     x", "\xE2\x94\x82", "", "           Z"}));
    EXPECT_EQ(screen->cursorRow, 2);
    EXPECT_EQ(screen->cursorCol, 3);
}

TEST_F(DifferentialTmuxTest, XtermCorpusMatchesExceptListedDivergences) {
    std::string error;
    const std::vector<CorpusStream> streams = ReadManifest(CorpusFolder() / "manifest.txt", &error);
    ASSERT_EQ(error, "");
    const std::vector<Divergence> divergences =
        ReadDivergences(CorpusFolder() / "divergences.txt", &error);
    ASSERT_EQ(error, "");
    // Every stream in a pane of its own, all at once.
    std::vector<CorpusStream> shown;
    std::vector<std::string> bytes;
    for (CorpusStream stream : streams) {
        if (stream.encoding != "utf-8") {
            continue;  // tmux reads every stream as UTF-8
        }
        const std::optional<std::string> read = ReadStream(CorpusFolder(), stream);
        ASSERT_TRUE(read) << stream.name;
        stream.emulation = "Xterm";
        shown.push_back(std::move(stream));
        bytes.push_back(*read);
    }
    std::vector<TmuxOracle::Request> requests;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        requests.push_back({shown[i].rows, shown[i].cols, bytes[i]});
    }
    const std::vector<std::optional<OracleScreen>> screens = tmux_->RenderAll(requests);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const CorpusStream& stream = shown[i];
        ASSERT_TRUE(screens[i]) << stream.name << ": tmux did not show the stream in time";
        const OracleScreen ours =
            RenderWithOurEmulator("Xterm", stream.rows, stream.cols, stream.encoding, bytes[i]);
        for (const std::string& problem :
             CheckRendering(stream, "tmux", ours, *screens[i], divergences)) {
            ADD_FAILURE() << problem;
        }
    }
}

}  // namespace
}  // namespace oracles
