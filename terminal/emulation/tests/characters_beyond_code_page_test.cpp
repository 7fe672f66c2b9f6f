// Characters that the display code page lacks (Greek, arrows, CJK on a 1252 screen) read
// back from the screen as themselves after the interpreter stores them: wide ones in two
// cells, through repeats, insert mode, erases, the whole-screen edits, the scrollback and a
// resize.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/emulator_fixture.h"
#include "terminal/emulation/testing/render_stream.h"

namespace {

// UTF-8 of "λόγος", "Ωμέγα", "→" and a CJK character (two cells).
constexpr const char* kLogos = "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82";
constexpr const char* kOmega = "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1";
constexpr const char* kArrow = "\xE2\x86\x92";
constexpr const char* kMiddle = "\xE4\xB8\xAD";

std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) {
        text += part;
    }
    return text;
}

struct StreamCase {
    const char* name;
    std::string bytes;
    std::string firstRow;
    std::string secondRow;
    int cursorColumn;
    int columns = 10;
};

const StreamCase kStreams[] = {
    {"WordsAndAWideCharacter", Cat({kLogos, " ", kOmega, " ", kArrow, " ", kMiddle, "x"}),
     Cat({kLogos, " ", kOmega, " ", kArrow, " ", kMiddle, "x"}), "", 17, 20},
    {"Repeated", Cat({kArrow, "\x1b[2b", kMiddle, "\x1b[1b"}),
     Cat({kArrow, kArrow, kArrow, kMiddle, kMiddle}), "", 7},
    {"InsertedBeforeText", Cat({"ab\r\x1b[4h", kOmega, kMiddle, "\x1b[4l"}),
     Cat({kOmega, kMiddle, "ab"}), "", 7},
    {"ErasedAndDeleted", Cat({kLogos, "\x1b[1G\x1b[2X\x1b[4G\x1b[1P"}), Cat({"  \xCE\xB3\xCF\x82"}),
     "", 3},
    {"OverwrittenByAscii", Cat({kLogos, "\r", "ab"}), Cat({"ab\xCE\xB3\xCE\xBF\xCF\x82"}), "", 2},
    // A wide character that does not fit before the end of the line wraps whole.
    {"WideCharacterWrapsWhole", Cat({"123456789", kMiddle}), "123456789", kMiddle, 2},
    {"ScreenAlignmentReplacesThem", Cat({kLogos, "\x1b#8"}), std::string(10, 'E'),
     std::string(10, 'E'), 0},
    {"ScreenEraseForgetsThem", Cat({kLogos, "\x1b[2J", "\x1b[1;3Hz"}), "  z", "", 3},
};

TEST(CharactersBeyondCodePageTest, ReadBackAsThemselves) {
    for (const StreamCase& c : kStreams) {
        const RenderedScreen screen =
            RenderStream("Xterm", 3, c.columns, TestEncoding::Utf8, c.bytes);
        ASSERT_EQ(screen.lines.size(), 3u) << c.name;
        EXPECT_EQ(screen.lines[0], c.firstRow) << c.name;
        EXPECT_EQ(screen.lines[1], c.secondRow) << c.name;
        EXPECT_EQ(screen.cursorCol, c.cursorColumn) << c.name;
    }
}

TEST(CharactersBeyondCodePageTest, ScrollbackAndResizeKeepThem) {
    FakeSession session(FakeSessionSettings{
        .rows = 2, .columns = 20, .scrollback = 10, .encoding = TestEncoding::Utf8});
    std::unique_ptr<TermEmulator> emulator = CreateEmulator("Xterm", session);
    session.Feed(Cat({kOmega, " ", kMiddle, "\r\none\r\ntwo\r\n"}));
    emulator->RunReceived(session);
    TermScreen& screen = session.GetScreen();
    const std::u16string expected = u"\u03A9\u03BC\u03AD\u03B3\u03B1 \u4E2D";
    ASSERT_EQ(screen.GetLowestUsedRow(), -2);
    EXPECT_EQ(screen.GetLine(-2)->GetTextW(0, 7, 1252), expected);

    screen.Resize(4, 30, 10);
    bool found = false;
    for (int row = screen.GetLowestUsedRow(); row < screen.GetRows(); ++row) {
        found = found || screen.GetLine(row)->GetTextW(0, 7, 1252) == expected;
    }
    EXPECT_TRUE(found);
}

}  // namespace

// A run of one-cell characters beyond the code page keeps all its code points in one change
// of its line, not one change for each character.
TEST(CharactersBeyondCodePageTest, ARunKeepsItsCodePointsInOneChange) {
    FakeSession session(FakeSessionSettings{.encoding = TestEncoding::Utf8});
    std::unique_ptr<TermEmulator> emulator = CreateEmulator("Xterm", session);
    const std::uint64_t before = session.GetScreen().GetChangeCount();
    session.Feed(Cat({kOmega, kOmega, kOmega, kOmega}));
    emulator->RunReceived(session);

    // The cells, then their code points.
    EXPECT_LE(session.GetScreen().GetChangeCount() - before, 2u);
}
