// Global Options in the running program, as a person uses it: two instances on one settings
// folder, each with a window; in the first, Options > Global Options, "Show status bar"
// turned off on the General page and OK; both windows lose their status bar (the second
// instance reads the saved options again on the announcement).
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/keysym.h>
// clang-format on

#include "ondrel_process.h"
#include "ondrel_windows.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace {

using namespace ondreltest;

// Where the second instance's window is put, clear of the first window and its dialog.
constexpr int kOtherLeft = 540;
constexpr int kOtherTop = 525;
// A status bar that did not go differs far beyond this.
constexpr int kBlockTolerance = 48;
// A point of the terminal view.
constexpr int kViewX = 300;
constexpr int kViewY = 250;

class GlobalOptionsWindowsTest : public OndrelRunTest {};

TEST_F(GlobalOptionsWindowsTest, AnOptionTurnedOffInTheDialogLeavesEveryWindowOfEveryInstance) {
    ONDREL_REQUIRE_XSERVER();
    auto environment = Environment(true);
    environment["ONDREL_TEST_PIPE_PROGRAM"] = "printf 'Session %s\\r\\n$ ' \"$1\"; exec cat";
    AddSession("Alpha");
    AddSession("Beta");
    OndrelProcess first(Arguments({"/S", "Alpha"}), environment);
    ASSERT_TRUE(WaitFor([] { return OndrelFrames().size() == 1; })) << first.ErrorOutput();
    const ::Window one = OndrelFrames().front();
    OndrelProcess second(Arguments({"/S", "Beta"}), environment);
    ASSERT_TRUE(WaitFor([] { return OndrelFrames().size() == 2; })) << second.ErrorOutput();
    const auto frames = OndrelFrames();
    const ::Window two = frames.front() == one ? frames.back() : frames.front();
    Display* peer = platform::x11test::Server().peer;
    XMoveWindow(peer, two, kOtherLeft, kOtherTop);
    XSync(peer, False);

    // Options > Global Options, from the keyboard of the first window.
    XRaiseWindow(peer, one);
    ASSERT_TRUE(WaitFor([one] {
        ClickAt(one, kViewX, kViewY);
        return KeyboardWindow() == one;
    }));
    ASSERT_TRUE(WaitFor([] {
        TypeKey(XK_o, {XK_Alt_L});
        TypeKey(XK_g);
        return WaitFor([] { return OndrelWindows(Kind::Box).size() == 1; },
                       std::chrono::seconds(3));
    })) << first.ErrorOutput();
    const ::Window dialog = OndrelWindows(Kind::Box).front();
    ASSERT_TRUE(WaitFor([dialog] { return KeyboardWindow() == dialog; }));
    ExpectShowsReviewed(dialog, "global_options_general", kBlockTolerance);
    // "Show &status bar" off, then OK.
    TypeKey(XK_s, {XK_Alt_L});
    TypeKey(XK_Return);
    ASSERT_TRUE(WaitFor([] { return OndrelWindows(Kind::Box).empty(); })) << first.ErrorOutput();

    ExpectLooksReviewed(two, "other_instance_without_status_bar", kBlockTolerance);
    ExpectLooksReviewed(one, "window_without_status_bar", kBlockTolerance);

    for (::Window frame : {one, two}) {
        EXPECT_TRUE(CloseAndConfirm(frame));
    }
    EXPECT_EQ(first.Wait(), 0) << first.ErrorOutput();
    EXPECT_EQ(second.Wait(), 0) << second.ErrorOutput();
}

}  // namespace
