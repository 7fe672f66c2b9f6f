// Global Options in the running program, as a person uses it: in a window, Options > Global
// Options from the keyboard opens the dialog on its General page (its picture reviewed);
// "Show status bar" turned off there and OK leave the window without its status bar. With two
// instances on one configuration folder, an option changed in one reaches the other.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/keysym.h>
// clang-format on

#include <algorithm>
#include <vector>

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

class GlobalOptionsWindowsTest : public OndrelRunTest {
protected:
    // Raises the window and clicks its terminal view until it has the keyboard.
    static bool TakeKeyboard(::Window frame) {
        Display* peer = platform::x11test::Server().peer;
        return WaitFor([peer, frame] {
            XRaiseWindow(peer, frame);
            XSetInputFocus(peer, frame, RevertToPointerRoot, CurrentTime);
            XSync(peer, False);
            ClickAt(frame, kViewX, kViewY);
            return KeyboardWindow() == frame;
        });
    }

    // Opens Options > Global Options from the keyboard of `frame`; the dialog, or 0. It is as
    // wide as a frame: the wide window that none of `frames` is.
    static ::Window OpenGlobalOptions(const std::vector<::Window>& frames) {
        const auto openDialog = [&frames] {
            for (::Window window : OndrelFrames()) {
                if (std::find(frames.begin(), frames.end(), window) == frames.end()) {
                    return window;
                }
            }
            return ::Window{0};
        };
        if (!WaitFor([&] {
                TypeKey(XK_o, {XK_Alt_L});
                TypeKey(XK_g);
                return WaitFor([&] { return openDialog() != 0; }, std::chrono::seconds(3));
            })) {
            return 0;
        }
        const ::Window dialog = openDialog();
        return WaitFor([dialog] { return KeyboardWindow() == dialog; }) ? dialog : 0;
    }
};

TEST_F(GlobalOptionsWindowsTest, AnOptionTurnedOffInTheDialogLeavesTheWindow) {
    ONDREL_REQUIRE_XSERVER();
    auto environment = Environment(true);
    environment["ONDREL_TEST_PIPE_PROGRAM"] = "printf 'Session %s\\r\\n$ ' \"$1\"; exec cat";
    AddSession("Alpha");
    OndrelProcess run(Arguments({"/S", "Alpha"}), environment);
    ASSERT_TRUE(ShowsOneFrame(run));
    const ::Window frame = OndrelFrames().front();
    ASSERT_TRUE(TakeKeyboard(frame)) << run.ErrorOutput();
    const ::Window dialog = OpenGlobalOptions({frame});
    ASSERT_NE(dialog, 0u) << run.ErrorOutput();
    ExpectShowsReviewed(dialog, "global_options_general", kBlockTolerance);
    ClickAt(dialog, kStatusBarBoxX, kStatusBarBoxY);
    TypeKey(XK_Return);
    ASSERT_TRUE(ShowsOneFrame(run));

    ExpectLooksReviewed(frame, "window_without_status_bar", kBlockTolerance);
    EXPECT_TRUE(CloseAndConfirm(frame));
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
}

// Two instances on one configuration folder, each with a window of the same session. "Show
// status bar" turned off in the first one's Global Options and OK: the first window loses its
// status bar, and so does the second instance's, which only heard that the options changed.
TEST_F(GlobalOptionsWindowsTest, AnOptionChangedInOneInstanceReachesTheOther) {
    ONDREL_REQUIRE_XSERVER();
    auto environment = Environment(true);
    environment["ONDREL_TEST_PIPE_PROGRAM"] = "printf 'Session %s\\r\\n$ ' \"$1\"; exec cat";
    AddSession("Alpha");
    OndrelProcess first(Arguments({"/S", "Alpha"}), environment);
    ASSERT_TRUE(ShowsOneFrame(first));
    const ::Window firstFrame = OndrelFrames().front();
    OndrelProcess second(Arguments({"/S", "Alpha"}), environment);
    ASSERT_TRUE(WaitFor([] { return OndrelFrames().size() == 2; })) << second.ErrorOutput();
    const auto frames = OndrelFrames();
    const ::Window secondFrame = frames.front() == firstFrame ? frames.back() : frames.front();
    ASSERT_FALSE(second.HasEnded()) << second.ErrorOutput();

    ASSERT_TRUE(TakeKeyboard(firstFrame)) << first.ErrorOutput();
    const ::Window dialog = OpenGlobalOptions({firstFrame, secondFrame});
    ASSERT_NE(dialog, 0u) << first.ErrorOutput();
    // The box is clicked once it shows, as a person would: on a loaded machine the dialog
    // takes the keyboard before its page is there.
    ExpectShowsReviewed(dialog, "global_options_general", kBlockTolerance);
    ClickAt(dialog, kStatusBarBoxX, kStatusBarBoxY);
    TypeKey(XK_Return);
    ASSERT_TRUE(WaitFor([&] { return OndrelFrames().size() == 2; })) << first.ErrorOutput();

    // Each window raised in turn shows itself whole.
    Display* peer = platform::x11test::Server().peer;
    for (const ::Window frame : {firstFrame, secondFrame}) {
        XRaiseWindow(peer, frame);
        XSync(peer, False);
        ExpectLooksReviewed(frame, "window_without_status_bar", kBlockTolerance);
    }
    EXPECT_TRUE(CloseAndConfirm(secondFrame));
    EXPECT_EQ(second.Wait(), 0) << second.ErrorOutput();
    EXPECT_TRUE(CloseAndConfirm(firstFrame));
    EXPECT_EQ(first.Wait(), 0) << first.ErrorOutput();
}

}  // namespace
