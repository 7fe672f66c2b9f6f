// The termcap mode of the interpreter: matching received bytes against an entry's
// sequences and performing their capabilities, the bytes that match nothing, the caps and
// hooks of the mode, tput's cursor addressing for the ncurses entries, and the vt52 entry
// against the built-in VT52 mode.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "terminal/emulation/testing/render_stream.h"
#include "terminal/emulation/testing/termcap_emulator.h"
#include "terminal/emulation/tests/termcap_test_data.h"

namespace {

// An interpreter on one entry of a termcap text, 24 x 80 unless set otherwise.
class TermcapEmulation {
public:
    // The setup function runs before the emulator is created, so options and tracing set there
    // already apply while the entry is being loaded. Anything changed on the session afterwards
    // affects later runs only.
    explicit TermcapEmulation(std::string_view text, std::string_view entry = "t",
                              FakeSessionSettings settings = {},
                              void (*setup)(FakeSession&) = nullptr)
        : session(settings) {
        termcap.LoadText(text);
        if (setup != nullptr) {
            setup(session);
        }
        emulator = CreateTermcapEmulator(termcap, entry, session, &document);
        emulator->SetSoundHook(sound);
        emulator->SetSleeper(sleeper);
    }

    // Receives the bytes and runs.
    void Receive(std::string_view bytes) {
        // Feeds the bytes and makes exactly one run. Splitting a sequence over two calls therefore
        // checks what the emulator keeps from one run to the next.
        session.Feed(bytes);
        emulator->RunReceived(session);
    }
    std::string Row(int row) { return RenderLine(session.GetScreen(), row); }
    int CursorRow() { return session.GetScreen().GetCursorRow(); }
    int CursorColumn() { return session.GetScreen().GetCursorColumn(); }
    int Attributes(int row, int column) {
        return session.GetScreen().GetLine(row)->GetAttributes(column);
    }

    Termcap termcap;
    FakeSession session;
    FakeDocument document;
    RecordingSound sound;
    RecordingSleeper sleeper;
    // Declared last so that it is destroyed first: the emulator is handed the session, document,
    // sound and sleeper above, which must outlive it.
    std::unique_ptr<TermEmulator> emulator;
};

// Each "%+ " stands for a parameter sent as one byte with the code of a space, 0x20, added; row
// first, then column. Received '&' (0x26) means row 6, and '0' (0x30) means column 16.
constexpr std::string_view kAddressing = "t|test:cm=\\E=%+ %+ :\n";
// An entry without capabilities shows what the interpreter does by itself.
constexpr std::string_view kEmpty = "t|empty:\n";

// The head and the row byte are consumed and held by the emulator, not left in the session, and
// nothing is drawn meanwhile. The column byte of the next run completes the move to row 6, column
// 16, so X leaves the cursor at 17.
TEST(TermcapEmulationTest, AddressingWaitsForItsParameters) {
    TermcapEmulation t(kAddressing);
    t.Receive("\033=&");
    EXPECT_EQ(t.Row(0), "");
    EXPECT_EQ(t.CursorRow(), 0);
    EXPECT_EQ(t.session.Unconsumed(), "");
    t.Receive("0X");
    EXPECT_EQ(t.Row(6), "                X");
    EXPECT_EQ(t.CursorRow(), 6);
    EXPECT_EQ(t.CursorColumn(), 17);
}

TEST(TermcapEmulationTest, BytesThatMatchNothing) {
    const struct {
        const char* name;
        std::string_view entry;
        std::string input;
        std::string row0;
        // Where the cursor ends. After "A\r" the tab goes from column 0 to the stop at 8. After 75
        // dots the stop at 72 is already behind, so the first tab goes to 80, one past the last
        // column, and the second one stays there.
        int column;
    } cases[] = {
        {"ESC x prints x", kAddressing, "\033x", "x", 1},
        {"an abandoned sequence is dropped by the next ESC", kAddressing, "\033=\033x", "x", 1},
        {"BS without a capability is dropped", kEmpty, "ab\bc", "abc", 3},
        {"0xE9 is not printed", kEmpty,
         "a\xe9"
         "b",
         "ab", 2},
        {"A, CR, HT on an empty entry", kEmpty, "A\r\t", "A", 8},
        {"a tab stands past the last column when no stop follows", kEmpty,
         std::string(75, '.') + "\t\t", std::string(75, '.'), 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TermcapEmulation t(c.entry);
        t.Receive(c.input);
        EXPECT_EQ(t.Row(0), c.row0);
        EXPECT_EQ(t.CursorColumn(), c.column);
    }
}

TEST(TermcapEmulationTest, RenditionAndLineDrawing) {
    TermcapEmulation t(SampleTermcapText(), "sample");
    // One printed character per column, each checked for the rendition in force when it arrived.
    // \x0e and \x0f switch line drawing on and off around the first q; \033[24m ends the underline
    // but keeps bold for e, and after \033[23m f has no attributes left.
    t.Receive("a\033[7mb\033[0mc\x0eq\x0fq\033[1m\033[4md\033[24me\033[23mf");
    EXPECT_EQ(t.Attributes(0, 0), 0);
    EXPECT_EQ(t.Attributes(0, 1), TERM_ATTR_REVERSE);
    EXPECT_EQ(t.Attributes(0, 2), 0);
    EXPECT_EQ(t.Attributes(0, 3), TERM_ATTR_LINE_DRAWING);
    EXPECT_EQ(t.Attributes(0, 4), 0);
    EXPECT_EQ(t.Attributes(0, 5), TERM_ATTR_BOLD | TERM_ATTR_UNDERLINE);
    EXPECT_EQ(t.Attributes(0, 6), TERM_ATTR_BOLD);
    EXPECT_EQ(t.Attributes(0, 7), 0);
    // The three escaped bytes are the UTF-8 form of the horizontal line that q draws in the line
    // drawing set; the second q is a plain letter.
    EXPECT_EQ(t.Row(0), "abc\xe2\x94\x80qdef");
}

TEST(TermcapEmulationTest, CapabilitiesOfTheSampleEntry) {
    // The sample entry addresses the cursor in two ways. In ESC Y the bytes carry an offset of
    // 0x20, so '"' and '$' give row 2 and column 4. The decimal forms count from one, so 3d and 5G
    // reach the same cell.
    const struct {
        const char* name;
        std::string input;
        std::vector<std::string> rows;  // rows 0, 1, 2
        // The cursor is checked as well as the text, since many sequences differ only there. In
        // "al and dl" the inserted line pushes a and b down, x fills the new row 0, and deleting
        // row 1 removes a and brings b up, with the cursor left at row 1, column 0.
        int row;
        // In the bt case two tabs put x at column 16 and the cursor at 17. The first back tab goes
        // to 16, the second to 8, where y is written, which leaves the cursor at 9.
        int column;
    } cases[] = {
        {"cm by bytes", "\033Y\"$x", {"", "", "    x"}, 2, 5},
        {"ch and cv decimal", "\033[3d\033[5Gx", {"", "", "    x"}, 2, 5},
        {"ho", "ab\r\nc\033[Hd", {"db", "c", ""}, 0, 1},
        {"cl clears and homes", "ab\r\ncd\033[H\033[2Jx", {"x", "", ""}, 0, 1},
        {"cd from the cursor", "ab\r\ncd\033Y  \033C\033[J", {"a", "", ""}, 0, 1},
        {"ce", "abcd\r\033C\033C\033[K", {"ab", "", ""}, 0, 2},
        {"al and dl", "a\r\nb\033Y  \033[Lx\033Y! \033[M", {"x", "b", ""}, 1, 0},
        {"dc", "abc\r\033[P", {"bc", "", ""}, 0, 0},
        {"up at the top scrolls down", "a\033A", {"", "a", ""}, 0, 1},
        {"do", "a\033Bb", {"a", " b", ""}, 1, 2},
        {"le and nd", "abc\b\b\033Cx", {"abx", "", ""}, 0, 3},
        {"bt", "\t\tx\033[Z\033[Zy", {"        y       x", "", ""}, 0, 9},
        {"lf without cr keeps the column", "ab\ncd", {"ab", "  cd", ""}, 1, 4},
        {"is resets", "\033Y\"\"\033cx", {"x", "", ""}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TermcapEmulation t(SampleTermcapText(), "sample");
        t.Receive(c.input);
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(t.Row(row), c.rows[row]) << "row " << row;
        }
        EXPECT_EQ(t.CursorRow(), c.row);
        EXPECT_EQ(t.CursorColumn(), c.column);
    }
}

// A line feed scrolls, is logged and follows newline mode whether the entry names it sf,
// names it do (first, as vt100, xterm and linux do), or does not name it.
TEST(TermcapEmulationTest, LineFeedsFeedTheLineWhateverNamesThem) {
    for (std::string_view entry : {"t|with sf:sf=^J:\n", "t|without:\n",
                                   "t|do first:do=^J:sf=^J:\n", "t|do only:do=^J:\n"}) {
        SCOPED_TRACE(entry);
        FakeSessionSettings small;
        // Three rows for four lines, so the last line feed must scroll: a leaves the top, and b, c
        // and d remain.
        small.rows = 3;
        small.columns = 10;
        TermcapEmulation t(entry, "t", small);
        t.session.loggingText = true;
        t.Receive("a\r\nb\r\nc\r\nd");
        EXPECT_EQ(t.Row(0), "b");
        EXPECT_EQ(t.Row(2), "d");
        // A line is logged by the line feed that leaves it. No line feed follows d, so d is not in
        // the list.
        EXPECT_EQ(t.session.events, (std::vector<std::string>{"log a", "log b", "log c"}));

        // In newline mode the line feed also returns to column 0, so cd starts the row; otherwise
        // it would begin at column 2.
        TermcapEmulation newline(entry, "t", small,
                                 [](FakeSession& s) { s.options.newlineMode = true; });
        newline.Receive("ab\ncd");
        EXPECT_EQ(newline.Row(1), "cd");
    }
    // do as a sequence of its own only moves down.
    TermcapEmulation t("t|x:do=\\EB:\n");
    t.session.loggingText = true;
    // The cursor stands at column 1 after a and keeps that column on the way down, hence the space
    // before b. Nothing is logged, because no line feed took place.
    t.Receive("a\033Bb");
    EXPECT_EQ(t.Row(1), " b");
    EXPECT_TRUE(t.session.events.empty());
}

TEST(TermcapEmulationTest, ParametersOutsideTheScreenAreClamped) {
    // The sample entry and the ncurses ones; ESC Y $ $ puts the cursor at row 4, column 4
    // with vt52 and sample (and prints "Y$$" with vt100).
    Termcap termcap;
    // Both texts go into one Termcap, so each case picks its entry by name alone.
    termcap.LoadText(std::string(SampleTermcapText()) + ReadTermcapDataFile("termcap"));
    const struct {
        const char* entry;
        std::string sequence;
        // The position after clamping. Starting from row 4, column 4 shows that the other
        // coordinate is left alone: \033[99999d ends at row 23, column 4. For vt52 the byte 0x7f
        // means 0x7f - 0x20 = 95, beyond both limits, and so gives 23 and 79.
        int row;
        int column;
    } cases[] = {
        {"vt100", "\033[0;0H", 0, 0},  // -1, -1 after %i
        {"vt100", "\033[;H", 0, 0},        {"vt100", "\033[99999;99999H", 23, 79},
        {"vt52", "\033Y\x7f\x7f", 23, 79}, {"vt52", "\033Y~ ", 23, 0},
        {"sample", "\033[0G", 4, 0},       {"sample", "\033[99999G", 4, 79},
        {"sample", "\033[0d", 0, 4},       {"sample", "\033[99999d", 23, 4},
    };
    for (const auto& c : cases) {
        // Leaves out the leading ESC, which would garble a failure message.
        SCOPED_TRACE(c.entry + c.sequence.substr(1));
        const RenderedScreen screen = RenderTermcapStream(
            termcap, c.entry, 24, 80, TestEncoding::Ansi, "\033Y$$" + c.sequence);
        ASSERT_TRUE(screen.valid);
        EXPECT_EQ(screen.cursorRow, c.row);
        EXPECT_EQ(screen.cursorCol, c.column);
    }
}

// Selecting an emulation again (the same entry, or the tables and back) drops a sequence
// that waits for its parameters: its head is not taken for the next bytes.
TEST(TermcapEmulationTest, AnEmulationChangeDropsThePendingSequence) {
    TermcapEmulation t(kAddressing);
    t.Receive("\033=&");
    t.emulator->SelectEmulation("t");
    // Had the head survived, '0' would be taken as column 16 and only X would be printed, on row
    // 6. Both bytes appear as text instead.
    t.Receive("0X");
    EXPECT_EQ(t.Row(0), "0X");
    EXPECT_EQ(t.CursorRow(), 0);

    t.Receive("\033=&");
    // The detour through the built-in tables must drop the held sequence too. The text then goes
    // on behind the earlier output, at column 2.
    t.emulator->SelectEmulation("VT100");
    t.emulator->SelectEmulation("t");
    t.Receive("1Y");
    EXPECT_EQ(t.Row(0), "0X1Y");
    EXPECT_EQ(t.CursorRow(), 0);
}

TEST(TermcapEmulationTest, AnUnfinishedSequenceIsCapped) {
    // %r never completes: what follows its head is held until the cap drops it.
    TermcapEmulation t("t|x:cm=\\E&%r%d:\n");
    t.Receive("\033&" + std::string(300, '7'));
    // Text on the row proves that the cap released the input; without it all 300 digits would be
    // swallowed as parameters.
    EXPECT_NE(t.Row(0), "");
    EXPECT_LT(t.Row(0).size(), 300u);
}

TEST(TermcapEmulationTest, PausedInputLeavesTheLineFeedUnread) {
    TermcapEmulation t("t|x:sf=^J:\n");
    // While input is paused the run prints a and stops in front of the line feed, which stays in
    // the session with all that follows. The next run after the pause takes it from there, and b
    // lands on row 1 in the column the cursor had kept.
    t.session.inputPaused = true;
    t.Receive("a\nb");
    EXPECT_EQ(t.session.Unconsumed(), "\nb");
    t.session.inputPaused = false;
    t.emulator->RunReceived(t.session);
    EXPECT_EQ(t.Row(1), " b");
}

TEST(TermcapEmulationTest, BellPrintingAndReset) {
    TermcapEmulation t(SampleTermcapText(), "sample", {},
                       [](FakeSession& s) { s.options.visualBell = true; });
    t.Receive("\a\a\a\a\033[5i\033[4i");
    // The bell budget of a run holds here as in the tables.
    EXPECT_EQ(t.sound.beeps, 3);
    // Each of the three bells within the budget sleeps once; the fourth neither sounds nor sleeps.
    EXPECT_EQ(t.sleeper.sleeps, (std::vector<platform::DWORD>{150, 150, 150}));
    EXPECT_EQ(t.session.events, (std::vector<std::string>{"autoprint on", "autoprint off"}));
}

TEST(TermcapEmulationTest, TheEntryKeyMapGoesToTheSession) {
    TermcapEmulation t(SampleTermcapText(), "sample");
    // The map is there although no byte has been received: the session gets it when the emulator
    // is created. The assertion stops the test before the lines below use the pointer.
    ASSERT_NE(t.session.termcapKeymap, nullptr);
    EXPECT_EQ(t.session.termcapKeymap->GetKeyValue(0x25), u"\033[D");
    EXPECT_EQ(t.session.termcapKeymap->GetKeyValue(0x70), u"\033OP");
}

TEST(TermcapEmulationTest, ANameThatIsNotSelectedUsesTheTables) {
    Termcap termcap;
    termcap.LoadText(SampleTermcapText());
    FakeSession session;
    session.termcap = &termcap;
    // Being loaded in the Termcap is not enough for an entry to be used. The built-in tables
    // understand \033[5;5H and put x at row 4, column 4, counted from zero, and the session gets
    // no key map.
    session.emulation = "sample";  // not among the selected entries
    TermEmulator emulator(nullptr, session.Services());
    session.Feed("\033[5;5Hx");
    emulator.RunReceived(session);
    EXPECT_EQ(RenderLine(session.GetScreen(), 4), "    x");
    EXPECT_EQ(session.termcapKeymap, nullptr);
}

TEST(TermcapEmulationTest, ATextIsShownWithoutTakingTheReceiveBuffer) {
    TermcapEmulation t(SampleTermcapText(), "sample");
    // An unfinished ESC Y: '#' is 0x23, row 3, and the column has yet to come.
    t.Receive("\033Y#");
    t.session.Feed("$x");
    // The local text ends in an unfinished ESC Y of its own. If that were kept, the waiting "$x"
    // would be read as a row and a column and x would not be printed; so the text's remainder must
    // be dropped and the host's restored.
    t.emulator->Run("\033[7mlocal\033[0m\033Y");
    EXPECT_EQ(t.session.Unconsumed(), "$x");
    EXPECT_EQ(t.Row(0), "local");
    // The host's partial sequence was kept aside and goes on: row 3, column 4.
    t.emulator->RunReceived(t.session);
    EXPECT_EQ(t.Row(3), "    x");
    // The local text ended its reverse video itself, so x has no attributes.
    EXPECT_EQ(t.Attributes(3, 4), 0);
}

class RecordingObserver : public IReceiveObserver {
public:
    // Returns true for every character, and the run goes on until the bytes are used up. The
    // narrowing is harmless for the ASCII input of the test.
    bool OnCharacterReceived(char16_t ch) override {
        seen += static_cast<char>(ch);
        return true;
    }
    std::string seen;
};

TEST(TermcapEmulationTest, TheObserverSeesTheCharacters) {
    TermcapEmulation t(SampleTermcapText(), "sample");
    t.session.options.waitForStringsIgnoresColor = true;
    t.emulator->SetWaitForStringsIgnoresColor(true);
    RecordingObserver observer;
    t.session.Feed("ab\033[1mc\r\n");
    t.emulator->RunReceived(t.session, &observer);
    // The observer gets the printed characters and also CR and LF, but none of the bytes of
    // \033[1m.
    EXPECT_EQ(observer.seen, "abc\r\n");
    EXPECT_EQ(t.session.Unconsumed(), "");
}

TEST(TermcapEmulationTest, TracingOnlyWhenOn) {
    TermcapEmulation t(kEmpty);
    t.Receive("A");
    EXPECT_EQ(t.session.trace, "");
    t.session.tracing = true;
    t.Receive("B\033");
    // Each byte makes a trace line with the character and its decimal code in three digits; ESC,
    // which cannot be printed, appears as a dot. The A received before tracing was on is absent.
    EXPECT_EQ(t.session.trace, "B(066)\n.(027)\n");
}

TEST(TermcapEmulationTest, AnInheritanceCycleIsTraced) {
    // The entry names itself in tc. Tracing has to be on from the setup function, because the
    // message is written while the entry is applied, before any input.
    TermcapEmulation t("t|x:tc=t:cr=^M:\n", "t", {}, [](FakeSession& s) { s.tracing = true; });
    EXPECT_EQ(t.session.trace, "t: tc=t leads back to an entry that is being applied; ignored\n");
}

TEST(TermcapEmulationTest, AMissingEntryHasNoCapabilities) {
    TermcapEmulation t(kEmpty, "nothing");
    // ESC matches nothing and is dropped, so the rest of the clear sequence prints as text after b
    // at column 8. CR still works, and d overwrites a.
    t.Receive("a\tb\033[2Jc\rd");
    EXPECT_EQ(t.Row(0), "d       b[2Jc");
}

// --- ncurses entries ------------------------------------------------------------------------

TEST(TermcapEmulationTest, TputCursorAddressingLandsWhereItSays) {
    Termcap termcap;
    ASSERT_TRUE(termcap.LoadFile(NativePath(TermcapDataFolder() / "termcap")));
    std::istringstream lines(ReadTermcapDataFile("cup.txt"));
    std::string line;
    int checked = 0;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string entry;
        std::string hex;
        int row = -1;
        int column = -1;
        // Each data line holds the entry, the expected row and column counted from zero, and the
        // bytes in hexadecimal, two digits per byte.
        fields >> entry >> row >> column >> hex;
        std::string bytes;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
            bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        }
        SCOPED_TRACE(line);
        // The x first moves the cursor off the home position, so a sequence for row 0, column 0
        // that did nothing would be noticed. The star marks the target cell and advances the
        // cursor by one, hence column + 1 below.
        const RenderedScreen screen =
            RenderTermcapStream(termcap, entry, 24, 80, TestEncoding::Ansi, "x" + bytes + "*");
        ASSERT_TRUE(screen.valid);
        EXPECT_EQ(screen.cursorRow, row);
        EXPECT_EQ(screen.cursorCol, column + 1);
        EXPECT_EQ(screen.lines[row].substr(column), "*");
        ++checked;
    }
    // Without this count an empty or shortened data file would let the test pass with nothing
    // checked.
    EXPECT_EQ(checked, 20);
}

TEST(TermcapEmulationTest, TputClearClearsWithEveryEntry) {
    Termcap termcap;
    ASSERT_TRUE(termcap.LoadFile(NativePath(TermcapDataFolder() / "termcap")));
    // tput -T E clear for vt52, vt100 (with its delay removed), xterm and linux.
    const struct {
        const char* entry;
        const char* clear;
    } cases[] = {{"vt52", "\033H\033J"},
                 {"vt100", "\033[H\033[J"},
                 {"xterm", "\033[H\033[2J"},
                 {"linux", "\033[H\033[J"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // The text leaves the cursor on row 1, so both halves of each sequence matter: \033[J
        // clears from the cursor on and would leave "one" standing if the cursor had not gone home
        // first.
        const RenderedScreen screen = RenderTermcapStream(
            termcap, c.entry, 4, 20, TestEncoding::Ansi, std::string("one\r\ntwo") + c.clear);
        EXPECT_EQ(screen.lines, (std::vector<std::string>{"", "", "", ""}));
        EXPECT_EQ(screen.cursorRow, 0);
        EXPECT_EQ(screen.cursorCol, 0);
    }
}

// The termcap vt52 entry and the built-in VT52 mode (entered by CSI ? 2 l) draw the same
// screens from a stream of tput's vt52 sequences, whole and one byte per run.
TEST(TermcapEmulationTest, Vt52EntryDrawsAsTheVt52Mode) {
    Termcap termcap;
    ASSERT_TRUE(termcap.LoadFile(NativePath(TermcapDataFolder() / "termcap")));
    const std::string stream = ReadTermcapDataFile("vt52_stream.bin");
    ASSERT_FALSE(stream.empty());
    // The prefix switches the VT100 emulation to VT52 mode; the stream itself is the same in both
    // renderings.
    const RenderedScreen builtIn =
        RenderStream("VT100", 24, 80, TestEncoding::Ansi, "\033[?2l" + stream);
    const RenderedScreen entry =
        RenderTermcapStream(termcap, "vt52", 24, 80, TestEncoding::Ansi, stream);
    ASSERT_TRUE(entry.valid);
    EXPECT_EQ(FormatRenderedScreen(entry), FormatRenderedScreen(builtIn));
    // Two blank screens would also be equal. This known text on the bottom row shows that the
    // stream was really drawn.
    EXPECT_EQ(entry.lines[23], "Last line");

    // One byte per run.
    FakeSession session;
    std::unique_ptr<TermEmulator> emulator = CreateTermcapEmulator(termcap, "vt52", session);
    // Every sequence is now cut after each of its bytes, so the emulator has to carry a partial
    // match from run to run and still reach the same screen.
    for (char c : stream) {
        session.Feed(std::string_view(&c, 1));
        emulator->RunReceived(session);
    }
    EXPECT_EQ(FormatRenderedScreen(RenderScreen(session.GetScreen())),
              FormatRenderedScreen(builtIn));
}

}  // namespace
