// Mouse capture under X: while a window (top-level or child) has the capture the pointer is
// grabbed for its top-level X window, so moves and clicks outside the window reach it in
// its own coordinates; releasing the capture gives the pointer back to other clients.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/window/window.h"
#include "platform/x11/x11_backend.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace platform {
namespace {

using x11test::Recorded;

// Whether another client may grab the pointer now (it lets go again at once).
bool PeerCanGrabPointer() {
    Display* peer = x11test::Server().peer;
    const int status = XGrabPointer(peer, DefaultRootWindow(peer), False, ButtonPressMask,
                                    GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    if (status == GrabSuccess) {
        XUngrabPointer(peer, CurrentTime);
        XSync(peer, False);
    }
    return status == GrabSuccess;
}

// The first message of a kind to a window since `first`, if any.
const x11test::RecordedMessage* FindRecorded(std::size_t first, HWND window, UINT message) {
    auto found = std::find_if(
        Recorded().begin() + static_cast<long>(first), Recorded().end(),
        [&](const auto& seen) { return seen.window == window && seen.message == message; });
    return found == Recorded().end() ? nullptr : &*found;
}

struct CaptureCase {
    const char* name;
    bool child;  // the capture goes to a child of the top-level window
};

TEST(X11CaptureTest, CaptureGetsThePointerOutsideTheWindowUntilReleased) {
    ONDREL_REQUIRE_XSERVER();
    const std::vector<CaptureCase> cases{{"top-level window", false}, {"child window", true}};
    for (const CaptureCase& test : cases) {
        SCOPED_TRACE(test.name);
        const HWND frame = x11test::MakeRecordingWindow(
            u"capture", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 240, 160);
        const unsigned long xid = X11WindowOf(frame);
        ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));
        const HWND capturing = test.child ? x11test::MakeRecordingWindow(u"", WS_CHILD | WS_VISIBLE,
                                                                         40, 30, 80, 50, frame)
                                          : frame;
        POINT inside{10, 10};
        ClientToScreen(capturing, &inside);
        const std::size_t beforeInside = Recorded().size();
        x11test::MovePointer(inside.x, inside.y);
        ASSERT_TRUE(x11test::PumpUntil(
            [&] { return FindRecorded(beforeInside, capturing, WM_MOUSEMOVE) != nullptr; }));
        ASSERT_TRUE(PeerCanGrabPointer());

        SetCapture(capturing);
        EXPECT_FALSE(PeerCanGrabPointer());
        // Far outside the window, above and left of it: no button is held, so only the grab
        // brings these events here.
        const POINT outside{100, 120};
        POINT expected = outside;
        ScreenToClient(capturing, &expected);
        const std::size_t first = Recorded().size();
        x11test::MovePointer(outside.x, outside.y);
        x11test::PressButton(Button1, true);
        x11test::PressButton(Button1, false);
        ASSERT_TRUE(x11test::PumpUntil(
            [&] { return FindRecorded(first, capturing, WM_LBUTTONUP) != nullptr; }));
        // Taking the grab may report a move at the pointer first; the one outside must come.
        for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) {
            SCOPED_TRACE(message);
            EXPECT_TRUE(std::any_of(Recorded().begin() + static_cast<long>(first), Recorded().end(),
                                    [&](const auto& seen) {
                                        return seen.window == capturing &&
                                               seen.message == message &&
                                               GET_X_LPARAM(seen.lParam) == expected.x &&
                                               GET_Y_LPARAM(seen.lParam) == expected.y;
                                    }));
        }

        ReleaseCapture();
        EXPECT_NE(FindRecorded(first, capturing, WM_CAPTURECHANGED), nullptr);
        EXPECT_TRUE(x11test::PumpUntil([] { return PeerCanGrabPointer(); }));
        DestroyWindow(frame);
    }
}

TEST(X11CaptureTest, DestroyingTheCaptureWindowLetsThePointerGo) {
    ONDREL_REQUIRE_XSERVER();
    const HWND frame = x11test::MakeRecordingWindow(u"capture", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                                    300, 300, 240, 160);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(X11WindowOf(frame)); }));
    const HWND child =
        x11test::MakeRecordingWindow(u"", WS_CHILD | WS_VISIBLE, 40, 30, 80, 50, frame);
    SetCapture(child);
    ASSERT_FALSE(PeerCanGrabPointer());
    DestroyWindow(child);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(x11test::PumpUntil([] { return PeerCanGrabPointer(); }));
    DestroyWindow(frame);
}

}  // namespace
}  // namespace platform
