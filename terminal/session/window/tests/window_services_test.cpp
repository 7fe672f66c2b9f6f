// The session's palette, word classes, titles, connected time, lock and chat history.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "terminal/emulation/screen/term_line.h"
#include "terminal/session/window/chat_history.h"
#include "terminal/session/window/connected_time.h"
#include "terminal/session/window/session_lock.h"
#include "terminal/session/window/session_palette.h"
#include "terminal/session/window/session_title.h"
#include "terminal/session/window/word_classes.h"

namespace {

// Tests the session's small helpers one at a time, largely with tables of cases run in a loop.
// WindowRgb packs a colour with red in the low byte, as the palette stores it, and WindowLineOf
// turns a byte string into a line for the word searches. Where a result depends on earlier calls,
// as with titles, the lock and the chat history, the order of the calls is part of the test.
constexpr platform::DWORD WindowRgb(int red, int green, int blue) {
    return static_cast<platform::DWORD>(red | (green << 8) | (blue << 16));
}

// A line of 20 cells holding the text from column 0.
TermLine WindowLineOf(const std::string& text) {
    TermLine line(20, false);
    // The bytes go in unchanged, so \xE9 in a case is the single byte 0xE9 and not a UTF-8
    // sequence.
    line.PutCells(0, reinterpret_cast<const platform::BYTE*>(text.data()),
                  static_cast<int>(text.size()), 0, 7, 0);
    return line;
}

TEST(SessionPaletteTest, ResetFillsTheAnsiColoursTheCubeAndTheGreys) {
    std::array<platform::DWORD, 16> ansi{};
    for (int i = 0; i < 16; ++i) {
        // Each entry gets its own grey, so the colour tells which index it came from: 15 gives
        // 0x0F0F0F.
        ansi[i] = static_cast<platform::DWORD>(0x010101 * i);
    }
    SessionPalette palette;
    palette.Reset(ansi);
    // 16 and 231 are the ends of the cube, 232 and 255 those of the greys. 21, 22 and 52 tell the
    // components apart: 16 + 5 is full blue, 16 + 6 is green 95 and 16 + 36 is red 95.
    const struct {
        int index;
        platform::DWORD color;
    } cases[] = {
        {0, 0},
        {15, 0x0F0F0F},
        {16, WindowRgb(0, 0, 0)},
        {21, WindowRgb(0, 0, 255)},
        {22, WindowRgb(0, 95, 0)},
        {52, WindowRgb(95, 0, 0)},
        {231, WindowRgb(255, 255, 255)},
        {232, WindowRgb(8, 8, 8)},
        {255, WindowRgb(238, 238, 238)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(palette.GetColor(c.index), c.color);
    }
}

TEST(SessionPaletteTest, EntriesOutsideTheTableAreRefusedAndReadAsBlack) {
    SessionPalette palette;
    // 255 is the last valid index; 256 and -1 are the nearest ones outside.
    EXPECT_TRUE(palette.SetColor(255, 0x123456));
    EXPECT_EQ(palette.GetColor(255), 0x123456u);
    EXPECT_FALSE(palette.SetColor(256, 0xFFFFFF));
    EXPECT_FALSE(palette.SetColor(-1, 0xFFFFFF));
    EXPECT_EQ(palette.GetColor(256), 0u);
    EXPECT_EQ(palette.GetColor(-1), 0u);
    const std::array<platform::DWORD, 16> ansi{};
    // The reset computes entry 255 anew as 8 + 10 * 23 = 238, dropping the colour set above.
    palette.Reset(ansi);
    EXPECT_EQ(palette.GetColor(255), WindowRgb(238, 238, 238));
}

// start and end are both inclusive columns: for "ab_9c d" at column 2 they are 0 and 4, the first
// and last character of the word.
struct WordCase {
    const char* line;
    int column;
    int start;
    int end;
};

TEST(WordClassesTest, TheDefaultTableJoinsLettersDigitsAndUnderscores) {
    // The literal with \xD7 is split because a hex escape takes in all hex digits that follow, and
    // b is one.
    const WordCase cases[] = {
        {"ab_9c d", 2, 0, 4},        // a run of letters, digits and underscores
        {"ab_9c d", 6, 6, 6},        // a word of one letter at the end of the text
        {"a..b", 1, 1, 2},           // the first of two dots selects both dots
        {"a.,b", 1, 1, 1},           // different punctuation does not group
        {"x   y", 2, 1, 3},          // blanks group
        {"\xC0\xE9t\xE9", 0, 0, 3},  // accented letters of the ANSI page join words
        {"a\xD7"
         "b",
         1, 1, 1},  // the multiplication sign is not a letter
    };
    WordClasses classes;
    for (const auto& c : cases) {
        // The column is in the trace because the same line occurs with different columns.
        SCOPED_TRACE(std::string(c.line) + " @" + std::to_string(c.column));
        const TermLine line = WindowLineOf(c.line);
        EXPECT_EQ(classes.FindWordStart(line, c.column, false), c.start);
        EXPECT_EQ(classes.FindWordEnd(line, c.column, 20, false), c.end);
    }
}

TEST(WordClassesTest, CustomDelimitersSplitWordsAndEachGroupsWithItself) {
    WordClasses classes;
    // The doubled backslash passes the four characters \377 to SetDelimiters, which reads them as
    // an octal code: 3 * 64 + 7 * 8 + 7 = 255, the byte 0xFF in the cases below.
    classes.SetDelimiters(u" ,\\377");
    const WordCase cases[] = {
        {"x,y z", 2, 2, 2},    // y alone
        {"x,y z", 1, 1, 1},    // the comma alone
        {"a.b-c d", 2, 0, 4},  // punctuation that is no delimiter joins the word
        {"ab\xFF"
         "cd",
         0, 0, 1},  // the byte 0xFF delimits
        {"ab\xFF\xFF"
         "cd",
         2, 2, 3},  // and groups with itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " @" + std::to_string(c.column));
        const TermLine line = WindowLineOf(c.line);
        EXPECT_EQ(classes.FindWordStart(line, c.column, true), c.start);
        EXPECT_EQ(classes.FindWordEnd(line, c.column, 20, true), c.end);
    }
    // Without "Use Word Delimiter Chars" the default table applies.
    const TermLine line = WindowLineOf("x,y z");
    EXPECT_EQ(classes.FindWordStart(line, 2, false), 2);
    EXPECT_EQ(classes.FindWordEnd(line, 0, 20, false), 0);
}

TEST(WordClassesTest, TheWordEndsAtTheScreenWidth) {
    WordClasses classes;
    const TermLine line = WindowLineOf("abcdefgh");
    // The text runs on to column 7, but a width of 5 makes column 4 the last one that counts.
    EXPECT_EQ(classes.FindWordEnd(line, 1, 5, false), 4);
}

TEST(SessionTitleTest, ALockedTitleSurvivesHostAndDocumentUpdates) {
    SessionTitle title;
    // The three flags are decorate, lock and useTitleBar, in that order.
    title.SetTitle(u"host", true, false, false, u"Ondrel");
    EXPECT_EQ(title.GetTitle(), u"host");
    title.SetTitle(u"mine", false, true, false, u"Ondrel");  // the user renames the tab
    title.SetTitle(u"from host", false, false, false, u"Ondrel");
    EXPECT_EQ(title.GetTitle(), u"mine");
    // The new text is refused, yet the window title is rebuilt from the kept title with
    // decoration. That is why "mine - Ondrel" is expected below although the rename itself asked
    // for no decoration.
    title.SetTitle(u"session", true, false, false, u"Ondrel");  // the document's update
    EXPECT_EQ(title.GetTitle(), u"mine");
    EXPECT_EQ(title.GetWindowTitle(true, u"Ondrel"), u"mine - Ondrel");
    // The lock holds off calls without lock; another call with it still replaces the title.
    title.SetTitle(u"script", false, true, false, u"Ondrel");
    EXPECT_EQ(title.GetTitle(), u"script");
    title.Unlock();
    title.SetTitle(u"from host", false, false, false, u"Ondrel");
    EXPECT_EQ(title.GetTitle(), u"from host");
}

TEST(SessionTitleTest, ADisconnectedSessionSaysSoBeforeTheApplicationName) {
    // In the last two cases the window title holds no application name, once because decoration is
    // off and once because useTitleBar suppresses it, so the note is appended at the end.
    const struct {
        bool decorate;
        bool useTitleBar;
        bool connected;
        const char16_t* expected;
    } cases[] = {
        {true, false, true, u"host - Ondrel"},
        {true, false, false, u"host - not connected - Ondrel"},
        {false, false, false, u"host - not connected"},
        {true, true, false, u"host - not connected"},
    };
    for (const auto& c : cases) {
        SessionTitle title;
        title.SetTitle(u"host", c.decorate, false, c.useTitleBar, u"Ondrel");
        EXPECT_EQ(title.GetWindowTitle(c.connected, u"Ondrel"), c.expected);
    }
}

TEST(ConnectedTimeTest, TheTextShowsDaysModulo100AndIsRightAligned) {
    constexpr std::int64_t kDay = 86400;
    // 100 days give 100 % 100 = 0, so the day part is left out and 8 characters are padded to 11.
    // Five days and 61 seconds without the seconds make 05d:00:01, 9 characters after 2 blanks.
    const struct {
        std::int64_t elapsed;
        bool neverShowSeconds;
        const char16_t* expected;
    } cases[] = {
        {kDay + 2 * 3600 + 3 * 60 + 4, false, u"01d:02:03:04"},
        {2 * 3600 + 3 * 60 + 4, false, u"   02:03:04"},
        {2 * 3600 + 3 * 60 + 4, true, u"      02:03"},
        {100 * kDay, false, u"   00:00:00"},
        {101 * kDay + 59, false, u"01d:00:00:59"},
        {5 * kDay + 61, true, u"  05d:00:01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        ConnectedTime time;
        // A connect time other than 0 shows that the text comes from the difference and not from
        // the current time alone.
        time.SetConnectTime(1000);
        EXPECT_EQ(
            time.GetText(ConnectedTime::kConnectedState, 1000 + c.elapsed, c.neverShowSeconds),
            c.expected);
    }
}

TEST(ConnectedTimeTest, OutsideTheConnectedStateTheLastTextStays) {
    ConnectedTime time;
    time.SetConnectTime(0);
    // No text has been built yet, so another state returns the empty initial one.
    EXPECT_EQ(time.GetText(4, 50, false), u"");
    EXPECT_EQ(time.GetText(2, 65, false), u"   00:01:05");
    // The later time is ignored in state 1; the text made at 65 seconds comes back.
    EXPECT_EQ(time.GetText(1, 5000, false), u"   00:01:05");
}

TEST(SessionLockTest, UnlockNeedsThePasswordInTheSameLetterCase) {
    SessionLock lock;
    EXPECT_FALSE(lock.IsLocked());
    lock.Lock(u"Secret");
    EXPECT_TRUE(lock.IsLocked());
    // Neither a different letter case nor a trailing blank is accepted. The failed tries must also
    // leave the stored password intact, or the right one would not match afterwards.
    EXPECT_FALSE(lock.Unlock(u"secret"));
    EXPECT_FALSE(lock.Unlock(u"Secret "));
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_TRUE(lock.Unlock(u"Secret"));
    EXPECT_FALSE(lock.IsLocked());
    // The object can be locked again after an unlock, with a new password.
    lock.Lock(u"other");
    lock.ForceUnlock();
    EXPECT_FALSE(lock.IsLocked());
}

TEST(ChatHistoryTest, UpAndDownWalkTheNewestEntriesUpToTheMaximum) {
    ChatHistory history;
    // Filled beforehand so that the check below shows GetOlder clearing it.
    std::u16string text = u"stale";
    EXPECT_FALSE(history.GetOlder(text, 2));
    EXPECT_EQ(text, u"");
    // With a maximum of 2 these leave c and b: a is pushed out, c is trimmed and the blank line
    // adds nothing.
    for (const char16_t* line : {u"a", u"b", u"  c \r\n", u"   "}) {
        history.Add(line, 2);
    }
    EXPECT_TRUE(history.IsReset());
    // The position runs through 0, 1, 1, 0, -1 and -1: it is held at the oldest entry going up and
    // resets when going down from the newest.
    const struct {
        bool older;
        bool answer;
        const char16_t* text;
    } steps[] = {
        {true, true, u"c"},  {true, true, u"b"},  {true, true, u"b"},
        {false, true, u"c"}, {false, false, u""}, {false, false, u""},
    };
    for (const auto& step : steps) {
        const bool answer = step.older ? history.GetOlder(text, 2) : history.GetNewer(text, 2);
        EXPECT_EQ(answer, step.answer);
        EXPECT_EQ(text, step.text);
    }
    EXPECT_TRUE(history.IsReset());
    // Entries are still stored here; the maximum of 0 alone makes the answer false.
    EXPECT_FALSE(history.GetOlder(text, 0));
}

TEST(ChatHistoryTest, AddingResetsThePosition) {
    ChatHistory history;
    history.Add(u"a", 5);
    history.Add(u"b", 5);
    std::u16string text;
    // Moves the position to 0, so that the next Add has something to reset.
    EXPECT_TRUE(history.GetOlder(text, 5));
    EXPECT_FALSE(history.IsReset());
    history.Add(u"c", 5);
    EXPECT_TRUE(history.IsReset());
    // The walk starts again at the newest entry; without the reset the position would go from 0 to
    // 1 and give b.
    EXPECT_TRUE(history.GetOlder(text, 5));
    EXPECT_EQ(text, u"c");
}

}  // namespace
