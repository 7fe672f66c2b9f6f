// Reviewed screens of the recorded corpus: each stream of corpus/manifest.txt that has a
// file corpus/expected/NAME.txt is rendered under its emulation, size and encoding, and the
// screen (rows, cursor, replies, as termscreen prints them) must equal that file. These
// cover what no reference emulator emulates: the SCO ANSI console (its colours, graphic
// characters, cursor save and eager wrap) and the VT52 mode. Cells stored as bytes above
// 0x7F (the SCO font's upper half: box lines and blocks) show as their ANSI code page
// characters, so the box corner 0xDA reads as 'Ú' and the line 0xC4 as 'Ä'.
//
// ONDREL_UPDATE_FIXTURES=1 rewrites every expected file that differs and names it in the
// output; a new stream gets its file by creating it empty first. Review each rewritten
// file against what the program drew before keeping it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "terminal/emulation/oracles/corpus.h"
#include "terminal/emulation/testing/fake_encodings.h"
#include "terminal/emulation/testing/render_stream.h"

namespace {

std::filesystem::path ExpectedFolder() {
    return oracles::CorpusFolder() / "expected";
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// The lines that differ, numbered as rows (the lines after the rows are the cursor and the
// replies), each shown expected and actual between bars.
std::string Diff(const std::string& expected, const std::string& actual, int rows) {
    const std::vector<std::string> want = SplitLines(expected);
    const std::vector<std::string> got = SplitLines(actual);
    std::string out;
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string a = i < want.size() ? want[i] : "(missing)";
        const std::string b = i < got.size() ? got[i] : "(missing)";
        if (a != b) {
            const std::string where = static_cast<int>(i) < rows ? "row " + std::to_string(i)
                                                                 : "line " + std::to_string(i + 1);
            out += "  " + where + "\n    expected: |" + a + "|\n    actual:   |" + b + "|\n";
        }
    }
    return out;
}

class GoldenScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        streams_ = oracles::ReadManifest(oracles::CorpusFolder() / "manifest.txt", &error);
        ASSERT_EQ(error, "");
        ASSERT_FALSE(streams_.empty());
    }

    std::vector<oracles::CorpusStream> streams_;
};

TEST_F(GoldenScreensTest, EveryExpectedFileNamesAStreamOfTheManifest) {
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ExpectedFolder())) {
        const std::filesystem::path& path = entry.path();
        EXPECT_EQ(path.extension(), ".txt") << path;
        bool known = false;
        for (const oracles::CorpusStream& stream : streams_) {
            known = known || stream.name == path.stem().string();
        }
        EXPECT_TRUE(known) << path.filename() << " names no stream of manifest.txt";
        ++files;
    }
    EXPECT_GT(files, 0u);
}

TEST_F(GoldenScreensTest, StreamsRenderTheirReviewedScreens) {
    const bool update = std::getenv("ONDREL_UPDATE_FIXTURES") != nullptr;
    int checked = 0;
    for (const oracles::CorpusStream& stream : streams_) {
        const std::filesystem::path file = ExpectedFolder() / (stream.name + ".txt");
        const std::optional<std::string> expected = ReadFile(file);
        if (!expected) {
            continue;  // compared with the reference emulators only
        }
        const std::optional<std::string> bytes =
            oracles::ReadStream(oracles::CorpusFolder(), stream);
        ASSERT_TRUE(bytes) << stream.name << ": cannot read " << stream.file;
        TestEncoding encoding = TestEncoding::Ansi;
        ASSERT_TRUE(ParseTestEncoding(stream.encoding, encoding)) << stream.name;
        const RenderedScreen screen =
            RenderStream(stream.emulation, stream.rows, stream.cols, encoding, *bytes);
        ASSERT_TRUE(screen.valid) << stream.name << ": unknown emulation " << stream.emulation;
        const std::string actual = FormatRenderedScreen(screen);
        ++checked;
        if (actual == *expected) {
            continue;
        }
        if (update) {
            std::ofstream(file, std::ios::binary) << actual;
            std::cout << "rewrote " << file << ": review it before keeping it\n";
            continue;
        }
        ADD_FAILURE() << stream.name << " (" << stream.emulation << ", " << stream.file
                      << ") differs from expected/" << stream.name << ".txt:\n"
                      << Diff(*expected, actual, stream.rows)
                      << "  (after a reviewed change: ONDREL_UPDATE_FIXTURES=1 rewrites it)";
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
