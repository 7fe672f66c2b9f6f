// Pass-through printing: the printer controller with a recording printer stream (jobs,
// buffered passages, streams split between runs, release), the options that disable or
// buffer it, printing the screen and the cursor line, and auto print.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/render_stream.h"

namespace {

// Runs a complete emulator against a fake session, document and application, and checks where
// received bytes end up: in the jobs the document records or on the screen. A test sets its
// options, calls Start to build the emulator, then Receive for each run; the emulator keeps its
// state between runs, and Receive before Start would use a null pointer. Tests that compare
// configurations build their own session, document and emulator for each pass, so no job or text
// carries over.
class PassThroughPrintTest : public ::testing::Test {
protected:
    void Start(std::string_view emulation = "VT220") {
        emulator_ = CreateEmulator(emulation, session_, &document_, &app_);
    }

    void Receive(std::string_view bytes) {
        session_.Feed(bytes);
        emulator_->RunReceived(session_);
    }

    std::string Row(int row) { return RenderLine(session_.GetScreen(), row); }

    FakeSession session_;
    FakeDocument document_;
    FakeApplication app_;
    // Declared last, so it is destroyed first, while the session, document and application it was
    // given still exist.
    std::unique_ptr<TermEmulator> emulator_;
};

TEST_F(PassThroughPrintTest, ControlledDataGoesToThePrinterNotTheScreen) {
    Start();
    // The line break belongs to the passage: it reaches the job and leaves the screen cursor
    // alone, so "after" lands directly behind "before".
    Receive("before\033[5ipage one\r\n\033[4iafter");
    ASSERT_EQ(document_.printJobs.size(), 1u);
    EXPECT_EQ(document_.printJobs[0]->data, "page one\r\n");
    EXPECT_EQ(document_.printJobs[0]->passages, 1);
    // Not buffered: the job ends with its passage.
    EXPECT_TRUE(document_.printJobs[0]->released);
    EXPECT_FALSE(emulator_->HasPrintSink());
    EXPECT_FALSE(emulator_->IsPrinterControllerOn());
    EXPECT_EQ(Row(0), "beforeafter");
}

TEST_F(PassThroughPrintTest, APassageSplitBetweenRunsIsPrintedWhole) {
    Start();
    // The cuts fall inside the start sequence, inside the data and between all bytes of the end
    // sequence. An ESC at the end of a run may begin the end sequence, so it must be held back
    // rather than printed.
    for (const char* chunk : {"\033[", "5ihel", "lo\033", "[", "4", "itail"}) {
        Receive(chunk);
    }
    ASSERT_EQ(document_.printJobs.size(), 1u);
    EXPECT_EQ(document_.printJobs[0]->data, "hello");
    EXPECT_EQ(Row(0), "tail");
    EXPECT_EQ(session_.Unconsumed(), "");
}

TEST_F(PassThroughPrintTest, EachPassageIsAJobOfItsOwnUnlessBuffered) {
    for (const bool buffered : {false, true}) {
        SCOPED_TRACE(buffered ? "buffered" : "not buffered");
        FakeSession session;
        FakeDocument document;
        // Counts only while the global print settings are in force; the test leaves that choice at
        // its default.
        session.options.globalBufferPassThroughPrinting = buffered;
        std::unique_ptr<TermEmulator> emulator = CreateEmulator("VT100", session, &document);
        session.Feed("\033[5ione\033[4ix\033[5itwo\033[4iy");
        emulator->RunReceived(session);
        EXPECT_EQ(RenderLine(session.GetScreen(), 0), "xy");
        if (buffered) {
            ASSERT_EQ(document.printJobs.size(), 1u);
            EXPECT_EQ(document.printJobs[0]->data, "onetwo");
            EXPECT_EQ(document.printJobs[0]->passages, 2);
            EXPECT_TRUE(emulator->HasPrintSink());
        } else {
            ASSERT_EQ(document.printJobs.size(), 2u);
            EXPECT_EQ(document.printJobs[0]->data, "one");
            EXPECT_EQ(document.printJobs[1]->data, "two");
            EXPECT_FALSE(emulator->HasPrintSink());
        }
    }
}

TEST_F(PassThroughPrintTest, ABufferedJobEndsWhenItsPageWasEjectedOrItIsDropped) {
    session_.options.globalBufferPassThroughPrinting = true;
    Start();
    Receive("\033[5ione\033[4i");
    ASSERT_EQ(document_.printJobs.size(), 1u);
    RecordedPrintJob& job = *document_.printJobs[0];
    emulator_->ReleaseFinishedPrintJob();
    EXPECT_TRUE(emulator_->HasPrintSink());
    job.idleEjected = true;
    emulator_->ReleaseFinishedPrintJob();
    EXPECT_FALSE(emulator_->HasPrintSink());
    EXPECT_TRUE(job.released);

    Receive("\033[5itwo\033[4i");
    ASSERT_EQ(document_.printJobs.size(), 2u);
    // Dropping does not wait for the page: idleEjected is never set on this second job.
    emulator_->DropPrintSink();
    EXPECT_TRUE(document_.printJobs[1]->released);
}

TEST_F(PassThroughPrintTest, AJobReceivingDataIsNotReleasedWhenIdle) {
    Start();
    Receive("\033[5ipart");
    // The flag that releases a finished job has no effect while the controller is on; otherwise "
    // two" could not join "part" in one job.
    document_.printJobs[0]->idleEjected = true;
    emulator_->ReleaseFinishedPrintJob();
    EXPECT_TRUE(emulator_->HasPrintSink());
    Receive(" two\033[4i");
    EXPECT_EQ(document_.printJobs[0]->data, "part two");
    EXPECT_EQ(Row(0), "");
}

TEST_F(PassThroughPrintTest, TheOptionsInForceDecide) {
    // The two disable flags are opposite in every row, so reading the wrong one reverses the
    // result. In the first row the session's flag is set and the global one clear; the global
    // settings are in force, so the data prints.
    const struct {
        const char* name;
        bool useGlobal;
        bool sessionDisabled;
        bool globalDisabled;
        bool prints;
    } cases[] = {
        {"global settings, enabled", true, true, false, true},
        {"global settings, disabled", true, false, true, false},
        {"session settings, enabled", false, false, true, true},
        {"session settings, disabled", false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSession session;
        FakeDocument document;
        session.options.useGlobalAdvancedPrintSettings = c.useGlobal;
        session.options.disablePassThroughPrinting = c.sessionDisabled;
        session.options.globalDisablePassThroughPrinting = c.globalDisabled;
        std::unique_ptr<TermEmulator> emulator = CreateEmulator("VT220", session, &document);
        // One passage, then print screen, then auto print on: the disabling option has to stop all
        // three, and "data" then shows as ordinary text.
        session.Feed("\033[5idata\033[4i\033[0i\033[?5i");
        emulator->RunReceived(session);
        EXPECT_EQ(document.printJobs.size(), c.prints ? 1u : 0u);
        EXPECT_EQ(RenderLine(session.GetScreen(), 0), c.prints ? "" : "data");
        EXPECT_EQ(document.screenPrints, c.prints ? 1 : 0);
        EXPECT_EQ(session.autoPrint, c.prints);
    }
}

TEST_F(PassThroughPrintTest, WithoutAPrinterTheDataIsShown) {
    document_.hasPrinter = false;
    Start();
    Receive("\033[5idata\033[4i");
    EXPECT_EQ(Row(0), "data");
    EXPECT_FALSE(emulator_->IsPrinterControllerOn());
}

TEST_F(PassThroughPrintTest, ScreenCursorLineAndAutoPrint) {
    Start();
    // CSI 0 i prints the screen. The first CSI ? 1 i comes while auto print is off and records
    // nothing; CSI ? 5 i turns it on, the second CSI ? 1 i and the line feed print row 0 once
    // each, and CSI ? 4 i turns it off. The two sequences with 7 add no event.
    Receive("line\033[0i\033[?1i\033[?5i\033[?1i\r\n\033[?4i\033[7i\033[?7i");
    EXPECT_EQ(document_.screenPrints, 1);
    // The cursor line prints while auto print is on; a line feed prints its line too.
    EXPECT_EQ(session_.events,
              (std::vector<std::string>{"autoprint on", "print 0a", "print 0a", "autoprint off"}));
}

TEST_F(PassThroughPrintTest, ResetReleasesTheStream) {
    Start();
    Receive("\033[5iunfinished");
    EXPECT_TRUE(emulator_->HasPrintSink());
    emulator_->Reset();
    EXPECT_FALSE(emulator_->HasPrintSink());
    EXPECT_TRUE(document_.printJobs[0]->released);
    // No end sequence was received, so this text reaches the screen only if the reset turned the
    // controller off as well.
    Receive("shown");
    EXPECT_EQ(Row(0), "shown");
}

TEST_F(PassThroughPrintTest, Wyse60PrinterControllerEndsAtDc4) {
    document_.printerEndSequences = {"\x14"};
    Start("WYSE60");
    // ESC d # starts the passage and DC4 (octal 024) ends it. The octal form matters here: after
    // \x14 the letter b would be read as another hex digit.
    Receive("a\033d#printed\024b\030c\033P");
    ASSERT_EQ(document_.printJobs.size(), 1u);
    EXPECT_EQ(document_.printJobs[0]->data, "printed");
    // CAN is no printer control on the Wyse 60; ESC P prints the screen.
    EXPECT_EQ(Row(0), "abc");
    EXPECT_EQ(document_.screenPrints, 1);
}

TEST_F(PassThroughPrintTest, Wyse50PrinterControls) {
    document_.printerEndSequences = {"\x14"};
    Start("WYSE50");
    Receive("\x18printed\024a\022b\024c");
    ASSERT_EQ(document_.printJobs.size(), 1u);
    EXPECT_EQ(document_.printJobs[0]->data, "printed");
    EXPECT_EQ(Row(0), "abc");
    // DC2 turns auto print on; DC4 with the controller off turns it off.
    EXPECT_EQ(session_.events, (std::vector<std::string>{"autoprint on", "autoprint off"}));
}

}  // namespace
