// Received output in the terminal view: a receive pass's drawing is kept and painted at once
// when the last frame of output lies a frame interval back or no output came for a frame
// interval before it (an echo), else at the next frame, with
// everything the screen took meanwhile painted once; and a key typed during a flood still
// reaches the connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/window/message_clock.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window_messages.h"
#include "terminal/view/tests/view_fixture.h"

namespace {

int CountRunsWith(const std::vector<std::string>& runs, const std::string& text) {
    return static_cast<int>(std::count_if(
        runs.begin(), runs.end(),
        [&text](const std::string& run) { return run.find(text) != std::string::npos; }));
}

class TermViewOutputTest : public ViewFixture {
protected:
    // One receive pass of the shown session, bracketed as the document's idle service does.
    void ServePass() {
        view_->BeginReceivedOutput();
        Idle();
        view_->EndReceivedOutput();
    }
};

TEST_F(TermViewOutputTest, OutputIsShownAtOnceAfterAQuietFrameElseWithTheNextFrame) {
    platform::VirtualClock clock;
    OpenView(document_);
    FakeTermStream& stream = ShowNewSession();
    clock.Advance(1000);
    Pump();
    TakeDrawnText();

    // After a quiet while, the pass's output is painted before the pass returns.
    stream.Receive("first line\r\n");
    ServePass();
    EXPECT_EQ(CountRunsWith(TakeDrawnText(), "first line"), 1);

    // Passes inside the same frame draw nothing, whatever the loop does meanwhile.
    for (const char* line : {"second line\r\n", "third line\r\n", "fourth line\r\n"}) {
        stream.Receive(line);
        ServePass();
        Pump();
    }
    EXPECT_TRUE(TakeDrawnText().empty());

    // The frame's end paints what the screen took, each row once.
    clock.Advance(TermView::kOutputFrameMilliseconds);
    Pump();
    const std::vector<std::string> runs = TakeDrawnText();
    for (const char* line : {"second line", "third line", "fourth line"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(CountRunsWith(runs, line), 1);
    }

    // A frame later the next pass shows at once again.
    clock.Advance(TermView::kOutputFrameMilliseconds);
    stream.Receive("fifth line");
    ServePass();
    EXPECT_EQ(CountRunsWith(TakeDrawnText(), "fifth line"), 1);
}

TEST_F(TermViewOutputTest, AnEchoAfterAQuietFrameIntervalIsShownAtOnceThoughAFrameWasJustShown) {
    platform::VirtualClock clock;
    OpenView(document_);
    FakeTermStream& stream = ShowNewSession();
    clock.Advance(1000);
    Pump();
    TakeDrawnText();
    // A command's output: its first pass shows at once, the rest with the next frame.
    stream.Receive("listing 1\r\n");
    ServePass();
    stream.Receive("listing 2\r\n");
    ServePass();
    clock.Advance(TermView::kOutputFrameMilliseconds);
    Pump();
    EXPECT_EQ(CountRunsWith(TakeDrawnText(), "listing 2"), 1);

    // A key typed soon after that frame: its echo comes a quiet frame interval after the
    // last output and is painted before the pass returns, with no timer to wait for.
    clock.Advance(TermView::kOutputFrameMilliseconds / 2);
    stream.Receive("k");
    ServePass();
    EXPECT_EQ(CountRunsWith(TakeDrawnText(), "k"), 1);

    // Output that follows at once is a stream again: it waits for the next frame.
    stream.Receive("more");
    ServePass();
    EXPECT_EQ(CountRunsWith(TakeDrawnText(), "more"), 0);
    clock.Advance(TermView::kOutputFrameMilliseconds);
    Pump();
    EXPECT_EQ(CountRunsWith(TakeDrawnText(), "more"), 1);
}

TEST_F(TermViewOutputTest, APaintOfTheWindowShowsKeptOutputWithItsOwnPart) {
    platform::VirtualClock clock;
    OpenView(document_);
    FakeTermStream& stream = ShowNewSession();
    clock.Advance(1000);
    stream.Receive("shown\r\n");
    ServePass();
    stream.Receive("kept");
    ServePass();
    TakeDrawnText();
    // The window is painted for its own reasons before the frame ends: the kept row comes
    // with it, and the frame's end has nothing left to paint.
    view_->GetEventHandler().RedrawAll();
    EXPECT_EQ(CountRunsWith(TakeDrawnText(), "kept"), 1);
    clock.Advance(TermView::kOutputFrameMilliseconds);
    Pump();
    EXPECT_EQ(CountRunsWith(TakeDrawnText(), "kept"), 0);
}

TEST_F(TermViewOutputTest, KeysReachTheConnectionWhileOutputKeepsComing) {
    platform::VirtualClock clock;
    OpenView(document_);
    FakeTermStream& stream = ShowNewSession();
    stream.written.clear();
    // Output keeps arriving, pass after pass, inside one frame; a key typed meanwhile goes
    // to the connection as soon as the loop dispatches it.
    for (int pass = 0; pass < 20; ++pass) {
        stream.Receive("flood " + std::to_string(pass) + "\r\n");
        ServePass();
        if (pass == 10) {
            platform::PostMessageW(view_->GetSafeHwnd(), platform::WM_CHAR, 'k', 1);
        }
        Pump();
    }
    EXPECT_EQ(stream.written, "k");
    // The screen took every pass.
    const int cursorRow = session_->GetScreen().GetCursorRow();
    EXPECT_EQ(Row(cursorRow - 1), "flood 19");
}

}  // namespace
