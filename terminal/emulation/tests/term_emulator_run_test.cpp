// The interpreter's run loop as its neighbours see it: jump scroll's scrolls, the observer,
// batches of received bytes, re-entry, paused input, local text, two-byte characters, a tab
// stop at the pending wrap column, and the batched printing paths against random streams.
// Cases that the screen alone shows are in cases/ (run_loop.txt, wrapping.txt, utf8.txt...).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/emulator_fixture.h"
#include "terminal/emulation/testing/receive_only_transformer.h"
#include "terminal/emulation/testing/recording_display.h"
#include "terminal/emulation/testing/render_stream.h"

namespace {

// --- Cases that watch the neighbours -------------------------------------------------------

class EmulatorRunTest : public ::testing::Test {
protected:
    // Builds the session, the emulator over it and the recording neighbours; a test calls it once,
    // before any Push. jumpScroll is copied into the options here, so it has to be set first. The
    // display is attached to the screen, not to the emulator.
    void Make(std::string_view emulation, FakeSessionSettings settings = {}) {
        session = std::make_unique<FakeSession>(settings);
        session->options.jumpScroll = jumpScroll;
        emulator = CreateEmulator(emulation, *session, &document, &app);
        emulator->SetSoundHook(sound);
        emulator->SetSleeper(sleeper);
        session->GetScreen().SetDisplay(&display);
    }
    // Feeds the bytes and runs the emulator once. What the run does not take stays in the session,
    // where Unconsumed shows it.
    void Push(std::string_view bytes) {
        session->Feed(bytes);
        emulator->RunReceived(*session);
    }

    bool jumpScroll = false;
    std::unique_ptr<FakeSession> session;
    FakeDocument document;
    FakeApplication app;
    RecordingSound sound;
    RecordingSleeper sleeper;
    RecordingDisplay display;
    // Declared last and so destroyed first, while the session, document, application, sound and
    // sleeper it was given still exist.
    std::unique_ptr<TermEmulator> emulator;
};

// With the cursor on row 23, ten line feeds are counted ahead and scrolled as one, so the display
// hears a single event of 10 and top moves from row 23 to 13.
TEST_F(EmulatorRunTest, JumpScrollScrollsABurstOfLineFeedsAtOnce) {
    jumpScroll = true;
    Make("VT100");
    Push("\x1b[24;1Htop");
    display.calls.clear();
    Push(Repeat("\r\n", 10) + "end");
    EXPECT_EQ(display.Matching("scrolledUp"), std::vector<std::string>{"scrolledUp 10"});
    EXPECT_EQ(RenderLine(session->GetScreen(), 13), "top");
    EXPECT_EQ(RenderLine(session->GetScreen(), 23), "end");
    EXPECT_EQ(session->GetScreen().GetCursorRow(), 23);
}

// A jump of 23 takes the cursor's row from 23 to 0; a larger one would push it off the screen.
// That is why 17 of the 40 line feeds are left over.
TEST_F(EmulatorRunTest, JumpScrollStopsCountingAtTheCursorRowAndAtSequences) {
    jumpScroll = true;
    Make("VT100");
    Push("\x1b[24;1H");
    display.calls.clear();
    // 40 line feeds: no more than 23 can scroll at once; the rest scroll one by one.
    Push(std::string(40, '\n'));
    const std::vector<std::string> scrolls = display.Matching("scrolledUp");
    // front() on an empty vector is undefined, so the test has to stop here if nothing scrolled.
    ASSERT_FALSE(scrolls.empty());
    EXPECT_EQ(scrolls.front(), "scrolledUp 23");
    EXPECT_EQ(session->GetScreen().GetCursorRow(), 23);

    // An SGR does not stop the scan; a cursor move does.
    display.calls.clear();
    // The scan counts one line feed before the SGR and two after it, and ends at CSI H: 1 + 2 = 3.
    // The last two start from row 0 and do not scroll.
    Push("\n\x1b[1m\n\n\x1b[H\n\n");
    EXPECT_EQ(display.Matching("scrolledUp").front(), "scrolledUp 3");
}

TEST_F(EmulatorRunTest, JumpScrollIsSkippedForLocalText) {
    jumpScroll = true;
    Make("VT100");
    Push("\x1b[24;1H");
    display.calls.clear();
    emulator->Run("a\r\n\r\n\r\n\r\nb");
    for (const std::string& event : display.Matching("scrolledUp")) {
        EXPECT_EQ(event, "scrolledUp 1");
    }
    EXPECT_EQ(RenderLine(session->GetScreen(), 23), "b");
}

// Begin and end must come as a pair, and from RunReceived alone. The word host is fed before Run
// to show that local text neither opens a batch nor takes bytes from the session.
TEST_F(EmulatorRunTest, AReceivedBatchIsBracketedOnTheDisplayALocalTextIsNot) {
    Make("VT100");
    Push("abc");
    EXPECT_EQ(display.Matching("batch"), (std::vector<std::string>{"batch begin", "batch end"}));
    display.calls.clear();
    session->Feed("host");
    emulator->Run("local");
    EXPECT_TRUE(display.Matching("batch").empty());
    EXPECT_EQ(session->Unconsumed(), "host");
    // A display attached during the batch (the tab switched in a message loop of the run)
    // hears no end of a batch it never saw begin.
    RecordingDisplay other;
    // The hook runs inside RunReceived, after the begin, and swaps the display in the middle of
    // the batch. The first display then hears no end either, as it is no longer attached.
    app.onDispatch = [&] { session->GetScreen().SetDisplay(&other); };
    display.calls.clear();
    Push("x");
    EXPECT_EQ(display.Matching("batch"), std::vector<std::string>{"batch begin"});
    EXPECT_TRUE(other.Matching("batch").empty());
    // other is a local and is destroyed before the fixture's session, so the screen must let go of
    // it.
    session->GetScreen().SetDisplay(&display);
}

// A false answer ends the run only after the byte has been handled: B is on the screen, while the
// SGR and C stay in the session for the next run.
TEST_F(EmulatorRunTest, ObserverStopsTheRunAfterTheCurrentByte) {
    Make("VT100");
    struct StopAtB : IReceiveObserver {
        bool OnCharacterReceived(char16_t ch) override {
            seen += static_cast<char>(ch);
            return ch != 'B';
        }
        std::string seen;
    } observer;
    session->Feed("AB\x1b[1mC");
    emulator->RunReceived(*session, &observer);
    EXPECT_EQ(observer.seen, "AB");
    EXPECT_EQ(session->Unconsumed(), "\x1b[1mC");
    EXPECT_EQ(RenderLine(session->GetScreen(), 0), "AB");
}

// By default the observer is offered the sequence bytes as well, here the four of the SGR. With
// the setting on they are left out, while CR, LF and HT are still offered.
TEST_F(EmulatorRunTest, ObserverSkipsSequencesWhenTheyAreIgnored) {
    Make("VT100");
    struct Collect : IReceiveObserver {
        bool OnCharacterReceived(char16_t ch) override {
            seen += static_cast<char>(ch);
            return true;
        }
        std::string seen;
    } observer;
    session->Feed("a\x1b[1mb\r\n");
    emulator->RunReceived(*session, &observer);
    EXPECT_EQ(observer.seen, "a\x1b[1mb\r\n");

    observer.seen.clear();
    emulator->SetWaitForStringsIgnoresColor(true);
    session->Feed("a\x1b[1mb\r\n\t");
    emulator->RunReceived(*session, &observer);
    EXPECT_EQ(observer.seen, "ab\r\n\t");

    // A tab that Display Tab shows as text is not offered, nor is its text.
    observer.seen.clear();
    session->options.displayTab = true;
    session->displayTabString = "->";
    session->Feed("a\tb");
    emulator->RunReceived(*session, &observer);
    EXPECT_EQ(observer.seen, "ab");
}

// Each repetition is 21 bytes, 4200 in all. At most two fetches may take them, so the emulator
// cannot ask the session byte by byte.
TEST_F(EmulatorRunTest, ReceivedBytesAreTakenInBatches) {
    Make("VT100");
    session->Feed(Repeat("hello \x1b[1mworld\x1b[0m\r\n", 200));
    session->receiveBatches = 0;
    emulator->RunReceived(*session);
    EXPECT_EQ(session->Unconsumed(), "");
    EXPECT_LE(session->receiveBatches, 2);
}

// The hook calls RunReceived while the outer run is active. Without a guard it could recurse or
// print bytes out of turn; one dispatch and a cursor at column 3 show that the inner call did
// nothing and each letter was printed once.
TEST_F(EmulatorRunTest, NestedRunFromTheApplicationDispatchReturnsAtOnce) {
    Make("VT100");
    app.onDispatch = [this] { emulator->RunReceived(*session); };
    session->Feed("abc");
    emulator->RunReceived(*session);
    EXPECT_EQ(app.dispatches, 1);
    EXPECT_EQ(RenderLine(session->GetScreen(), 0), "abc");
    EXPECT_EQ(session->GetScreen().GetCursorColumn(), 3);
}

// Once the document is closing, nothing may be taken, not even the first byte of a sequence, so
// the buffer is unchanged.
TEST_F(EmulatorRunTest, ClosingDocumentStopsTheRun) {
    Make("VT100");
    document.closing = true;
    Push("\x1b[1mabc");
    EXPECT_EQ(session->Unconsumed(), "\x1b[1mabc");
}

// The second run picks up what the paused one left, with nothing lost or repeated. LF does not
// return the carriage here, so two begins at column 3.
TEST_F(EmulatorRunTest, PausedLineFeedIsReadWhenInputResumes) {
    Make("VT100");
    session->inputPaused = true;
    Push("one\ntwo");
    session->inputPaused = false;
    emulator->RunReceived(*session);
    EXPECT_EQ(RenderLine(session->GetScreen(), 0), "one");
    EXPECT_EQ(RenderLine(session->GetScreen(), 1), "   two");
}

// 0x9B is CSI in VT220, and as received data it would take 1m with it as an SGR. The literal is
// split after \x9B because 1 is a hexadecimal digit.
TEST_F(EmulatorRunTest, TextRunLeavesTheReceiveBufferAlone) {
    Make("VT220");
    session->Feed("xyz");
    // Bytes of a text above 0x7F print, even where the tables make them C1 controls.
    emulator->Run(
        "local \xE9\x9B"
        "1m");
    EXPECT_EQ(session->Unconsumed(), "xyz");
    EXPECT_EQ(RenderLine(session->GetScreen(), 0),
              "local \xC3\xA9\xE2\x80\xBA"
              "1m");
}

// A transformer that makes every byte a two-byte character: the byte twice.
struct TwoBytes : ReceiveOnlyTransformer {
    // Every byte completes a character at once, so there is no partial input for ResetInput to
    // drop; the byte is kept for the two getters that read it afterwards.
    bool PushByte(platform::BYTE b) override {
        byte = b;
        return true;
    }
    bool GetChar(char32_t& ch) override {
        ch = byte;
        return true;
    }
    bool GetDisplayBytes(char* bytes, int& count) override {
        bytes[0] = bytes[1] = static_cast<char>(byte);
        count = 2;
        return true;
    }
    void ResetInput() override {}
    int GetPassThroughLimit() const override { return -1; }
    platform::BYTE byte = 0;
};

// A double-byte character that does not fit at the end of a line without wrap is pinned
// so that both halves stay on the line.
TEST_F(EmulatorRunTest, TwoByteCharacterIsPinnedAtTheEndOfTheLine) {
    // CSI 1;80H puts the cursor at column 79, where only one half fits. With wrap off the pair
    // moves back to 78 and 79, and the cursor ends at 80, past the last cell.
    Make("VT100");
    session->SetTransformer(std::make_unique<TwoBytes>());
    Push("\x1b[?7l\x1b[1;80Hx");
    EXPECT_EQ(RenderLine(session->GetScreen(), 0), std::string(78, ' ') + "xx");
    EXPECT_EQ(session->GetScreen().GetCursorColumn(), 80);
}

// A single shift applies to one byte: the first display byte of a two-byte character.
TEST_F(EmulatorRunTest, SingleShiftMapsTheFirstByteOfATwoByteCharacter) {
    Make("VT220");
    session->SetTransformer(std::make_unique<TwoBytes>());
    Push("\x1bNq");
    EXPECT_EQ(session->GetScreen().GetLine(0)->GetAttributes(0), TERM_ATTR_LINE_DRAWING);
    EXPECT_EQ(session->GetScreen().GetLine(0)->GetAttributes(1), 0);
    EXPECT_EQ(RenderLine(session->GetScreen(), 0), "\xE2\x94\x80q");
}

TEST_F(EmulatorRunTest, TabStopAtThePendingWrapColumnIsIgnored) {
    FakeSessionSettings settings;
    // As wide as the stop table is long, so that a full row leaves the cursor at index
    // kTabStopCount, one past the table's last entry. HTS and TBC there must not touch the table;
    // CBT then still finds the last regular stop, 8 columns back.
    settings.columns = TermEmulator::kTabStopCount;
    Make("VT220", settings);
    Push(std::string(TermEmulator::kTabStopCount, 'x'));
    ASSERT_EQ(session->GetScreen().GetCursorColumn(), TermEmulator::kTabStopCount);
    Push("\x1bH\x1b[g\x1b[Z");
    EXPECT_EQ(session->GetScreen().GetCursorColumn(), TermEmulator::kTabStopCount - 8);
}

// A count of 65535 is cut to the 24 rows: the lowest used row is -24 although the scrollback could
// hold 1000. SD reports each row as its own event, so the same limit shows as 24 events.
TEST_F(EmulatorRunTest, CountsAreLimitedToTheScreen) {
    FakeSessionSettings settings;
    settings.scrollback = 1000;
    Make("Xterm", settings);
    Push("\x1b[65535S");
    EXPECT_EQ(session->GetScreen().GetLowestUsedRow(), -24);
    display.calls.clear();
    Push("\x1b[65535T");
    EXPECT_EQ(display.Matching("scrolledDown").size(), 24u);
}

// Printable text takes batched paths (plain runs, multi-byte runs) unless an observer is
// watching, which makes every byte a step of its own: both must give the same screen,
// whatever the wraps, shifts, sets, modes and broken characters.
TEST(EmulatorRobustnessTest, BatchedPrintingMatchesThePerByteStep) {
    // Unfinished characters such as C3 and E2 82 stand beside lone continuation bytes, so chance
    // joins them into valid or broken characters: C3 followed by A9 is a whole one.
    static const char* const kPieces[] = {"hello ",
                                          "0123456789abcdef",
                                          "\xC3\xA9",
                                          "\xE2\x82\xAC",
                                          "\xF0\x9F\x98\x80",
                                          "\xC3",
                                          "\xA9",
                                          "\xE2\x82",
                                          "\x9B\x32\x43",  // CSI 2 C
                                          "\x84",
                                          "\x8E",
                                          "\x1bN",
                                          "\x0e",
                                          "\x0f",
                                          "\x1b(0",
                                          "\x1b(B",
                                          "\x1b)<",
                                          "\x1b~",
                                          "\x1b[4h",
                                          "\x1b[4l",
                                          "\x1b[?7l",
                                          "\x1b[?7h",
                                          "\x1b#6",
                                          "\x1b#5",
                                          "\r\n",
                                          "\r",
                                          "\x1b[1;7;31m",
                                          "\x1b[0m",
                                          "\x1b[11m",
                                          "\x1b[10m",
                                          "\b",
                                          "\t",
                                          "\x7f",
                                          "\x01",
                                          "\x1b[3;5H"};
    struct Accept : IReceiveObserver {
        // The answer is always true, so the observer never stops the run; its presence alone
        // selects the single steps.
        bool OnCharacterReceived(char16_t) override { return true; }
    } observer;
    // A fixed seed gives the same stream each time, so a failure can be repeated. The low bits of
    // such a generator repeat quickly, hence the shift by 8.
    std::uint32_t seed = 777;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (TestEncoding encoding : {TestEncoding::Ansi, TestEncoding::Utf8}) {
        for (std::string_view name : {"VT100", "VT220", "Linux", "SCOANSI"}) {
            for (bool scoLineWrap : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << name << " utf8 " << (encoding == TestEncoding::Utf8) << " sco wrap "
                             << scoLineWrap);
                // Seven columns make wraps and scrolls frequent: the 16-character piece alone
                // covers three rows, 7 + 7 + 2.
                const FakeSessionSettings settings{.rows = 4, .columns = 7, .encoding = encoding};
                FakeSession batched(settings);
                FakeSession stepped(settings);
                batched.options.scoLineWrap = stepped.options.scoLineWrap = scoLineWrap;
                std::unique_ptr<TermEmulator> fast = CreateEmulator(name, batched);
                std::unique_ptr<TermEmulator> slow = CreateEmulator(name, stepped);
                // Both sessions live through all 150 rounds, so a character or sequence cut at the
                // end of one round is continued by the next.
                for (int run = 0; run < 150; ++run) {
                    std::string bytes;
                    for (std::uint32_t count = next() % 6 + 1; count > 0; --count) {
                        bytes += kPieces[next() % std::size(kPieces)];
                    }
                    batched.Feed(bytes);
                    stepped.Feed(bytes);
                    fast->RunReceived(batched);
                    slow->RunReceived(stepped, &observer);
                    ASSERT_EQ(DumpCells(batched.GetScreen()), DumpCells(stepped.GetScreen()))
                        << "after run " << run << ": " << HexBytes(bytes);
                }
            }
        }
    }
}

// Sequences chosen from the tables' vocabulary with random parameters, between random
// bytes: whatever a host sends, nothing indexes outside the screen or hangs, on any size.
TEST(EmulatorRobustnessTest, RandomStreamsOnEverySize) {
    // Many pieces only open a sequence; the random numbers and bytes that follow supply its
    // parameters and final byte.
    static const char* const kPieces[] = {"\x1b[",
                                          "\x1b[?",
                                          "\x1b(",
                                          "\x1b)",
                                          "\x1b#",
                                          "\x1b]0;",
                                          "\x1bP",
                                          "\x1b&",
                                          "\x1b ",
                                          "\x9b",
                                          "\x1b[>",
                                          "\x1b[=",
                                          "\x1bY",
                                          ";",
                                          "\r",
                                          "\n",
                                          "\t",
                                          "\b",
                                          "\x0e",
                                          "\x0f",
                                          "\x1b"
                                          "7",
                                          "\x1b"
                                          "8",
                                          "\x1b"
                                          "c",
                                          "\x1b[?1049h",
                                          "\x1b[?1049l",
                                          "\x1b[?3h",
                                          "\x1b[?2l",
                                          "\x1b<",
                                          "\x1b[?6h",
                                          "\x1b[4h",
                                          "\x1b[38;2;",
                                          "\x1b[48;5;",
                                          "\xc3",
                                          "\xe2\x94",
                                          "\x1b#6",
                                          "\x1b#8",
                                          "\x07"};
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    const FakeSessionSettings sizes[] = {
        {.rows = 1, .columns = 1},
        {.rows = 3, .columns = 5, .scrollback = 4},
        {.rows = 24, .columns = 80, .scrollback = 50, .encoding = TestEncoding::Utf8}};
    for (const FakeSessionSettings& settings : sizes) {
        for (std::string_view name : EmulationNames()) {
            FakeSession session(settings);
            session.options.jumpScroll = true;
            session.options.scoLineWrap = (next() & 1) != 0;
            std::unique_ptr<TermEmulator> emulator = CreateEmulator(name, session);
            RecordingSleeper sleeper;
            emulator->SetSleeper(sleeper);
            for (int run = 0; run < 40; ++run) {
                std::string bytes;
                while (bytes.size() < 400) {
                    // One draw gives both the kind, r % 3, and the choice within it. Numbers reach
                    // 69999, so some parameters do not fit in 16 bits, and the raw bytes can be
                    // controls as well as text.
                    const std::uint32_t r = next();
                    if (r % 3 == 0) {
                        bytes += kPieces[r / 3 % std::size(kPieces)];
                    } else if (r % 3 == 1) {
                        bytes += std::to_string(r % 70000);
                    } else {
                        bytes += static_cast<char>(r >> 4);
                    }
                }
                session.Feed(bytes);
                emulator->RunReceived(session);
                // Drops what the run left, so that each round starts with an empty buffer; the
                // emulator's own state, perhaps in the middle of a sequence, carries on.
                session.Consume(session.Unconsumed().size());
            }
            const TermScreen& screen = session.GetScreen();
            EXPECT_GE(screen.GetCursorRow(), 0) << name;
            EXPECT_LT(screen.GetCursorRow(), screen.GetRows()) << name;
            // The column may equal the width, which is the state after the last cell is filled;
            // the row has no such extra position.
            EXPECT_LE(screen.GetCursorColumn(), screen.GetColumns()) << name;
        }
    }
}

}  // namespace
