// How window styles and the window manager's services reach the server: placed pop-ups
// are override-redirect, on top and where the program put them, holding the keyboard with
// the capture; size hints fix a dialog's size, carry WM_GETMINMAXINFO and resize
// increments; always on top, opacity, urgency, the window's own icon and activation.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xatom.h>
#include <X11/Xutil.h>
// clang-format on

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/framework/resource_images.h"
#include "platform/window/window.h"
#include "platform/x11/x11_backend.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace platform {
namespace {

std::vector<long> LongsOf(const std::string& bytes) {
    std::vector<long> items(bytes.size() / sizeof(long));
    if (!items.empty()) {
        std::memcpy(items.data(), bytes.data(), items.size() * sizeof(long));
    }
    return items;
}

bool HasAtom(unsigned long xid, const char* property, const char* name) {
    const Atom wanted = XInternAtom(x11test::Server().peer, name, False);
    for (long atom : LongsOf(x11test::ReadProperty(xid, property))) {
        if (static_cast<Atom>(atom) == wanted) {
            return true;
        }
    }
    return false;
}

XSizeHints SizeHintsOf(unsigned long xid) {
    XSizeHints hints{};
    long supplied = 0;
    XGetWMNormalHints(x11test::Server().peer, xid, &hints, &supplied);
    return hints;
}

TEST(X11WindowStylesTest, APlacedPopupIsOverrideRedirectOnTopAndWhereItWasPut) {
    ONDREL_REQUIRE_XSERVER();
    Display* peer = x11test::Server().peer;
    HWND owner =
        x11test::MakeRecordingWindow(u"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200);
    // Shown first: a window manager stacks the owner as it manages it.
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(X11WindowOf(owner)); }));
    HWND popup = CreateWindowExW(WS_EX_TOOLWINDOW, u"X11TestWindow", u"", WS_POPUP | WS_BORDER, 700,
                                 500, 180, 120, owner, nullptr, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    ShowWindow(popup, SW_SHOWNA);
    const unsigned long xid = X11WindowOf(popup);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));

    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(peer, xid, &attributes), 0);
    EXPECT_TRUE(attributes.override_redirect);
    // Its X window covers the whole window: no window manager draws its border.
    RECT whole{};
    GetWindowRect(popup, &whole);
    EXPECT_TRUE(x11test::SameRect(x11test::ServerGeometry(xid), whole));
    EXPECT_EQ(x11test::StackingOrder().back(), xid);
    EXPECT_TRUE(HasAtom(xid, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_POPUP_MENU"));

    // Holding the capture, it holds the keyboard too: no other client can take it.
    // (The server may take the peer's request before the back end's: each is asked again.)
    const auto peerGrabs = [&](int wanted) {
        return x11test::PumpUntil([&] {
            const int result = XGrabKeyboard(peer, DefaultRootWindow(peer), False, GrabModeAsync,
                                             GrabModeAsync, CurrentTime);
            if (result == GrabSuccess) {
                XUngrabKeyboard(peer, CurrentTime);
                XFlush(peer);
            }
            return result == wanted;
        });
    };
    SetCapture(popup);
    EXPECT_TRUE(peerGrabs(AlreadyGrabbed));
    ReleaseCapture();
    EXPECT_TRUE(peerGrabs(GrabSuccess));

    // A dialog-like pop-up with a caption stays an ordinary managed window.
    HWND dialog =
        x11test::MakeRecordingWindow(u"dialog", WS_POPUP | WS_CAPTION, 60, 60, 200, 100, owner);
    ASSERT_TRUE(x11test::PumpUntil([&] {
        return !x11test::ReadProperty(X11WindowOf(dialog), "WM_HINTS").empty();
    })) << "the dialog's X window made";
    ASSERT_NE(XGetWindowAttributes(peer, X11WindowOf(dialog), &attributes), 0);
    EXPECT_FALSE(attributes.override_redirect);
    DestroyWindow(owner);
}

// A menu takes the capture in the same breath as it shows its window: the server maps an
// override-redirect window at once, in order, so the grabs hold from the start.
TEST(X11WindowStylesTest, ACaptureTakenAsThePopupShowsGrabsAtOnce) {
    ONDREL_REQUIRE_XSERVER();
    Display* peer = x11test::Server().peer;
    HWND owner =
        x11test::MakeRecordingWindow(u"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(X11WindowOf(owner)); }));
    HWND popup = CreateWindowExW(WS_EX_TOOLWINDOW, u"X11TestWindow", u"", WS_POPUP | WS_BORDER, 100,
                                 100, 120, 80, owner, nullptr, nullptr, nullptr);
    ShowWindow(popup, SW_SHOWNA);
    SetCapture(popup);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(X11WindowOf(popup)); }));
    x11test::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(XGrabKeyboard(peer, DefaultRootWindow(peer), False, GrabModeAsync, GrabModeAsync,
                            CurrentTime),
              AlreadyGrabbed);
    EXPECT_EQ(XGrabPointer(peer, DefaultRootWindow(peer), False, ButtonPressMask, GrabModeAsync,
                           GrabModeAsync, None, None, CurrentTime),
              AlreadyGrabbed);
    ReleaseCapture();
    XSync(peer, False);
    DestroyWindow(owner);
}

LRESULT LimitedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETMINMAXINFO) {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = POINT{300, 200};
        limits->ptMaxTrackSize = POINT{900, 700};
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(X11WindowStylesTest, SizeHintsFixADialogAndCarryTheLimitsAndIncrements) {
    ONDREL_REQUIRE_XSERVER();
    // Not resizable: the size is fixed, and follows the program's own changes.
    HWND dialog = x11test::MakeRecordingWindow(u"fixed", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50,
                                               240, 160);
    const unsigned long dialogXid = X11WindowOf(dialog);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(dialogXid); }));
    RECT client{};
    GetClientRect(dialog, &client);
    XSizeHints hints = SizeHintsOf(dialogXid);
    EXPECT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
    EXPECT_EQ(hints.min_width, client.right);
    EXPECT_EQ(hints.max_height, client.bottom);
    MoveWindow(dialog, 50, 50, 300, 200, TRUE);
    GetClientRect(dialog, &client);
    EXPECT_TRUE(x11test::PumpUntil([&] {
        const XSizeHints now = SizeHintsOf(dialogXid);
        return now.min_width == client.right && now.max_height == client.bottom;
    }));
    DestroyWindow(dialog);

    // Resizable: the window's limits less its frame, and the increments over the base.
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &LimitedProcedure;
    windowClass.lpszClassName = u"X11LimitedWindow";
    RegisterClassW(&windowClass);
    HWND frame = CreateWindowExW(0, u"X11LimitedWindow", u"limited", WS_OVERLAPPEDWINDOW, 10, 10,
                                 500, 400, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(SetResizeIncrements(frame, SIZE{20, 60}, SIZE{8, 16}));
    const unsigned long frameXid = X11WindowOf(frame);
    XSync(x11test::Server().peer, False);
    hints = SizeHintsOf(frameXid);
    // The frame: 4 pixels each side, and the caption's 20 above.
    EXPECT_EQ(hints.flags & (PMinSize | PMaxSize | PResizeInc | PBaseSize),
              PMinSize | PMaxSize | PResizeInc | PBaseSize);
    EXPECT_EQ(hints.min_width, 292);
    EXPECT_EQ(hints.min_height, 172);
    EXPECT_EQ(hints.max_width, 892);
    EXPECT_EQ(hints.max_height, 672);
    EXPECT_EQ(hints.base_width, 20);
    EXPECT_EQ(hints.base_height, 60);
    EXPECT_EQ(hints.width_inc, 8);
    EXPECT_EQ(hints.height_inc, 16);
    DestroyWindow(frame);
}

// A window of a fixed size that lays itself out as it shows (a message box measuring its
// text) is shown at its last size, with size hints of that size: the server's reports of
// the sizes it passed through come back after it showed, and must not take it back to one.
TEST(X11WindowStylesTest, AFixedSizeWindowLaidOutAsItShowsKeepsItsLastSize) {
    ONDREL_REQUIRE_XSERVER();
    Display* peer = x11test::Server().peer;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        HWND box = x11test::MakeRecordingWindow(u"box", WS_POPUP | WS_CAPTION, 200, 200, 150, 81);
        const unsigned long xid = X11WindowOf(box);
        for (const SIZE size : {SIZE{240, 100}, SIZE{360, 140}, SIZE{420, 160}}) {
            SetWindowPos(box, nullptr, 0, 0, size.cx, size.cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        SetWindowPos(box, nullptr, 300, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(box, SW_SHOW);
        RECT client{};
        GetClientRect(box, &client);
        const RECT laidOut = client;
        const auto agree = [&] {
            GetClientRect(box, &client);
            const RECT shown = x11test::ServerGeometry(xid);
            const XSizeHints hints = SizeHintsOf(xid);
            return x11test::IsMappedOnServer(xid) && x11test::SameRect(client, laidOut) &&
                   shown.right - shown.left == laidOut.right &&
                   shown.bottom - shown.top == laidOut.bottom && hints.min_width == laidOut.right &&
                   hints.max_height == laidOut.bottom;
        };
        EXPECT_TRUE(x11test::PumpUntil(agree));
        // What the server still had to say reaches the window with its activation.
        XSetInputFocus(peer, xid, RevertToParent, CurrentTime);
        XSync(peer, False);
        EXPECT_TRUE(x11test::PumpUntil([&] { return GetForegroundWindow() == box; }));
        EXPECT_TRUE(agree()) << "now " << client.right << " x " << client.bottom;
        DestroyWindow(box);
    }
}

// A window manager reports the size a window was made with as it manages the window; a
// program that sizes the window again at once (a frame taking its saved size) may read that
// report after its own request: the report is stale, and the window keeps the new size.
TEST(X11WindowStylesTest, AReportOfTheFirstSizeAfterTheProgramSizedTheWindowIsStale) {
    ONDREL_REQUIRE_XSERVER();
    ONDREL_REQUIRE_NO_WINDOW_MANAGER();
    Display* peer = x11test::Server().peer;
    HWND window =
        x11test::MakeRecordingWindow(u"sized", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 90, 300, 200);
    const unsigned long xid = X11WindowOf(window);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));
    const RECT first = x11test::ServerGeometry(xid);
    // The window manager's report, waiting for the thread before the program's request.
    XEvent report{};
    report.xconfigure.type = ConfigureNotify;
    report.xconfigure.event = xid;
    report.xconfigure.window = xid;
    report.xconfigure.x = first.left;
    report.xconfigure.y = first.top;
    report.xconfigure.width = first.right - first.left;
    report.xconfigure.height = first.bottom - first.top;
    XSendEvent(peer, xid, False, StructureNotifyMask, &report);
    XSync(peer, False);
    const std::size_t start = x11test::Recorded().size();
    MoveWindow(window, 100, 90, 400, 260, TRUE);
    RECT client{};
    GetClientRect(window, &client);
    ASSERT_TRUE(x11test::PumpUntil([&] {
        const RECT shown = x11test::ServerGeometry(xid);
        return shown.right - shown.left == client.right &&
               shown.bottom - shown.top == client.bottom;
    }));
    // A later report of the thread's (a move of the window manager's) comes after both.
    report.xconfigure.x = first.left + 10;
    report.xconfigure.width = client.right;
    report.xconfigure.height = client.bottom;
    XSendEvent(peer, xid, False, StructureNotifyMask, &report);
    XSync(peer, False);
    ASSERT_TRUE(x11test::PumpUntil([&] {
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        return origin.x == first.left + 10;
    }));
    RECT now{};
    GetWindowRect(window, &now);
    EXPECT_EQ(now.right - now.left, 400);
    EXPECT_EQ(now.bottom - now.top, 260);
    const bool shrank = std::any_of(x11test::Recorded().begin() + static_cast<long>(start),
                                    x11test::Recorded().end(), [&](const auto& seen) {
                                        return seen.window == window && seen.message == WM_SIZE &&
                                               LOWORD(seen.lParam) < client.right;
                                    });
    EXPECT_FALSE(shrank) << "the window took the stale size for a while";
    DestroyWindow(window);
}

// A window sized again where it is (a frame fitted to a terminal after each connect) stays
// there: the window manager frames its client area where the program put it, rather than
// putting its own frame there and the window below it.
TEST(X11WindowStylesTest, AWindowSizedAgainWhereItIsStaysThere) {
    ONDREL_REQUIRE_XSERVER();
    HWND window =
        x11test::MakeRecordingWindow(u"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 90, 400, 300);
    const unsigned long xid = X11WindowOf(window);
    const auto shownWhereKept = [&] {
        RECT client{};
        GetClientRect(window, &client);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        return x11test::IsMappedOnServer(xid) &&
               x11test::SameRect(
                   x11test::ServerGeometry(xid),
                   RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
    };
    ASSERT_TRUE(x11test::PumpUntil(shownWhereKept));
    RECT first{};
    GetWindowRect(window, &first);
    EXPECT_EQ(first.left, 120);
    EXPECT_EQ(first.top, 90);
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        RECT now{};
        GetWindowRect(window, &now);
        MoveWindow(window, now.left, now.top, now.right - now.left, now.bottom - now.top + 20,
                   TRUE);
        EXPECT_TRUE(x11test::PumpUntil([&] {
            RECT placed{};
            GetWindowRect(window, &placed);
            return shownWhereKept() && placed.bottom - placed.top == 300 + 20 * step;
        }));
        GetWindowRect(window, &now);
        EXPECT_EQ(now.left, first.left);
        EXPECT_EQ(now.top, first.top);
    }
    DestroyWindow(window);
}

TEST(X11WindowStylesTest, OnTopOpacityUrgencyIconAndActivationReachTheServer) {
    ONDREL_REQUIRE_XSERVER();
    Display* peer = x11test::Server().peer;
    HWND window =
        x11test::MakeRecordingWindow(u"services", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    const unsigned long xid = X11WindowOf(window);

    // Always on top, asked before mapping, is one of the states the window starts with.
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(window, SW_SHOW);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));
    EXPECT_TRUE(HasAtom(xid, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"));

    // Opacity, as the compositor reads it, until the window is no longer layered.
    SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(window, 0, 0x80, LWA_ALPHA);
    // The server orders the back end's requests and the peer's reads only loosely: wait for
    // each change to show rather than reading once.
    auto opacity = [&] { return LongsOf(x11test::ReadProperty(xid, "_NET_WM_WINDOW_OPACITY")); };
    ASSERT_TRUE(x11test::PumpUntil([&] { return opacity().size() == 1; }));
    EXPECT_EQ(static_cast<unsigned long>(opacity()[0]) & 0xFFFFFFFFu, 0x80808080u);
    SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) & ~WS_EX_LAYERED);
    EXPECT_TRUE(x11test::PumpUntil([&] { return opacity().empty(); }));

    // Urgency while attention is asked.
    auto urgent = [&] {
        XWMHints* hints = XGetWMHints(peer, xid);
        const bool set = hints != nullptr && (hints->flags & XUrgencyHint) != 0;
        if (hints != nullptr) {
            XFree(hints);
        }
        return set;
    };
    if (x11test::Server().windowManager) {
        // A window manager activates the new window, which answers any request for
        // attention: the request comes after.
        ASSERT_TRUE(x11test::PumpUntil([&] { return GetForegroundWindow() == window; }));
    }
    FlashWindow(window, TRUE);
    EXPECT_TRUE(x11test::PumpUntil(urgent));
    FlashWindow(window, FALSE);
    EXPECT_TRUE(x11test::PumpUntil([&] { return !urgent(); }));

    // The window's own icon replaces none, or the one a window manager gave a window
    // without one.
    const std::vector<long> given = LongsOf(x11test::ReadProperty(xid, "_NET_WM_ICON"));
    if (!x11test::Server().windowManager) {
        EXPECT_TRUE(given.empty());
    }
    const HICON hand = LoadCursorW(nullptr, MAKEINTRESOURCEW(32649));
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(hand));
    ASSERT_TRUE(x11test::PumpUntil(
        [&] { return LongsOf(x11test::ReadProperty(xid, "_NET_WM_ICON")) != given; }));
    const std::vector<long> icon = LongsOf(x11test::ReadProperty(xid, "_NET_WM_ICON"));
    ASSERT_GE(icon.size(), 2u);
    EXPECT_EQ(icon[0], 32);

    // Activation: the window gets the input focus.
    HWND other = x11test::MakeRecordingWindow(u"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 100,
                                              200, 100);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(X11WindowOf(other)); }));
    SetForegroundWindow(other);
    EXPECT_TRUE(x11test::PumpUntil([&] {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(peer, &focus, &revert);
        return focus == X11WindowOf(other) && GetForegroundWindow() == other;
    }));
    SetForegroundWindow(window);
    EXPECT_TRUE(x11test::PumpUntil([&] {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(peer, &focus, &revert);
        return focus == xid && GetForegroundWindow() == window;
    }));
    DestroyWindow(other);
    DestroyWindow(window);
}

}  // namespace
}  // namespace platform
