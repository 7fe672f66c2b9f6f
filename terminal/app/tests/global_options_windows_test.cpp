// Global Options in the running program, as a person uses it: in a window, Options > Global
// Options from the keyboard opens the dialog on its General page (its picture reviewed);
// "Show status bar" turned off there and OK leave the window without its status bar.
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

// A status bar that did not go differs far beyond this.
constexpr int kBlockTolerance = 48;
// The General page's "Show status bar" box in the dialog, as its reviewed picture shows it.
constexpr int kStatusBarBoxX = 191;
constexpr int kStatusBarBoxY = 229;
// A point of the terminal view.
constexpr int kViewX = 300;
constexpr int kViewY = 250;

class GlobalOptionsWindowsTest : public OndrelRunTest {};

TEST_F(GlobalOptionsWindowsTest, AnOptionTurnedOffInTheDialogLeavesTheWindow) {
    ONDREL_REQUIRE_XSERVER();
    auto environment = Environment(true);
    environment["ONDREL_TEST_PIPE_PROGRAM"] = "printf 'Session %s\\r\\n$ ' \"$1\"; exec cat";
    AddSession("Alpha");
    OndrelProcess run(Arguments({"/S", "Alpha"}), environment);
    ASSERT_TRUE(WaitFor([] { return OndrelFrames().size() == 1; })) << run.ErrorOutput();
    const ::Window frame = OndrelFrames().front();
    Display* peer = platform::x11test::Server().peer;
    ASSERT_TRUE(WaitFor([peer, frame] {
        XRaiseWindow(peer, frame);
        XSetInputFocus(peer, frame, RevertToPointerRoot, CurrentTime);
        XSync(peer, False);
        ClickAt(frame, kViewX, kViewY);
        return KeyboardWindow() == frame;
    })) << run.ErrorOutput();

    // Options > Global Options. The dialog is as wide as a frame: the other wide window.
    const auto openDialog = [frame] {
        for (::Window window : OndrelFrames()) {
            if (window != frame) {
                return window;
            }
        }
        return ::Window{0};
    };
    ASSERT_TRUE(WaitFor([&] {
        TypeKey(XK_o, {XK_Alt_L});
        TypeKey(XK_g);
        return WaitFor([&] { return openDialog() != 0; }, std::chrono::seconds(3));
    })) << run.ErrorOutput();
    const ::Window dialog = openDialog();
    ASSERT_TRUE(WaitFor([dialog] { return KeyboardWindow() == dialog; }));
    ExpectShowsReviewed(dialog, "global_options_general", kBlockTolerance);
    ClickAt(dialog, kStatusBarBoxX, kStatusBarBoxY);
    TypeKey(XK_Return);
    ASSERT_TRUE(WaitFor([&] { return openDialog() == 0; })) << run.ErrorOutput();

    ExpectLooksReviewed(frame, "window_without_status_bar", kBlockTolerance);
    EXPECT_TRUE(CloseAndConfirm(frame));
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
}

}  // namespace
