// WindowFromPoint: the deepest visible window under a screen point.
#include <gtest/gtest.h>

#include "platform/window/window.h"
#include "platform/window/window_from_point.h"
#include "platform/window/window_test_hooks.h"
#include "window_test_support.h"

namespace platform {
namespace {

class WindowFromPointTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (HWND window : windows_) {
            DestroyWindow(window);
        }
        PumpUntilIdle();
        test::MessageLog::Get().Clear();
    }
    // A window at (x, y) of the parent's client area (the screen's for a top-level one).
    HWND Make(HWND parent, DWORD style, int x, int y, int width, int height) {
        HWND window = test::MakeRecordingWindow("w", parent, style);
        MoveWindow(window, x, y, width, height, FALSE);
        windows_.push_back(window);
        return window;
    }

    std::vector<HWND> windows_;
};

TEST_F(WindowFromPointTest, FindsTheDeepestVisibleEnabledWindow) {
    // A captioned frame at (100, 100); its client area starts further in.
    HWND frame = Make(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300);
    HWND child = Make(frame, WS_CHILD | WS_VISIBLE, 10, 10, 100, 100);
    HWND grandchild = Make(child, WS_CHILD | WS_VISIBLE, 0, 0, 20, 20);
    HWND hidden = Make(frame, WS_CHILD, 200, 10, 50, 50);
    HWND disabled = Make(frame, WS_CHILD | WS_VISIBLE | WS_DISABLED, 200, 100, 50, 50);
    HWND overlapping = Make(nullptr, WS_POPUP | WS_VISIBLE, 450, 350, 100, 100);
    HWND invisible = Make(nullptr, WS_POPUP, 600, 600, 100, 100);
    (void)hidden;
    (void)disabled;
    (void)invisible;

    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    auto inClient = [&](LONG x, LONG y) { return POINT{origin.x + x, origin.y + y}; };
    struct Case {
        POINT point;
        HWND expected;
    };
    const Case cases[] = {
        {{101, 101}, frame},  // on the frame's border
        {inClient(50, 50), child},   {inClient(10, 10), grandchild},
        {inClient(210, 20), frame},   // a hidden child is passed over
        {inClient(210, 110), frame},  // so is a disabled one
        {{460, 360}, overlapping},    // the popup lies above the frame (made later)
        {{499, 399}, overlapping},   {{620, 620}, nullptr},  // an invisible window is never found
        {{99, 99}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        EXPECT_EQ(WindowFromPoint(c.point), c.expected);
    }

    BringWindowToTop(frame);
    EXPECT_EQ(WindowFromPoint(POINT{460, 360}), frame);
}

}  // namespace
}  // namespace platform
