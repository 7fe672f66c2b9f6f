// Top-level windows on the server: made, mapped, titled, placed and sized as asked, with
// the properties window managers read, and the server's changes and close requests coming
// back to the window core.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xatom.h>
#include <X11/Xutil.h>
// clang-format on

#include <atomic>
#include <cstring>
#include <thread>

#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/shapes.h"
#include "platform/framework/monitors.h"
#include "platform/window/top_level_windows.h"
#include "platform/window/window.h"
#include "platform/x11/x11_backend.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace platform {
namespace {

using x11test::Recorded;

RECT ClientOnScreen(HWND window) {
    RECT client{};
    POINT origin{0, 0};
    GetClientRect(window, &client);
    ClientToScreen(window, &origin);
    return RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

std::vector<Atom> AtomsOf(const std::string& bytes) {
    std::vector<Atom> atoms(bytes.size() / sizeof(long));
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        long value = 0;
        std::memcpy(&value, bytes.data() + i * sizeof(long), sizeof value);
        atoms[i] = static_cast<Atom>(value);
    }
    return atoms;
}

bool HasAtom(const std::vector<Atom>& atoms, const char* name) {
    const Atom wanted = XInternAtom(x11test::Server().peer, name, False);
    return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

TEST(X11WindowTest, WindowIsMappedTitledAndPlacedAsAsked) {
    ONDREL_REQUIRE_XSERVER();
    const std::u16string title = u"Sitzung \u00FCber \u041C\u043E\u0441\u043A\u0432\u0430";
    HWND window = x11test::MakeRecordingWindow(title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                                               50, 300, 200);
    ASSERT_NE(window, nullptr);
    const unsigned long xid = X11WindowOf(window);
    ASSERT_NE(xid, 0u);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));

    Atom type = None;
    EXPECT_EQ(x11test::ReadProperty(xid, "_NET_WM_NAME", &type),
              "Sitzung \xC3\xBC"
              "ber \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0");
    EXPECT_EQ(type, XInternAtom(x11test::Server().peer, "UTF8_STRING", False));
    EXPECT_TRUE(x11test::SameRect(x11test::ServerGeometry(xid), ClientOnScreen(window)));
    const std::vector<Atom> protocols = AtomsOf(x11test::ReadProperty(xid, "WM_PROTOCOLS"));
    EXPECT_TRUE(HasAtom(protocols, "WM_DELETE_WINDOW"));

    // Changes made by the program reach the server.
    SetWindowTextW(window, u"renamed");
    MoveWindow(window, 100, 120, 400, 250, TRUE);
    const RECT asked = ClientOnScreen(window);
    EXPECT_TRUE(x11test::PumpUntil([&] {
        return x11test::ReadProperty(xid, "_NET_WM_NAME") == "renamed" &&
               x11test::SameRect(x11test::ServerGeometry(xid), asked);
    }));

    // Changes made on the server (a user resizing, say) reach the window core.
    Display* peer = x11test::Server().peer;
    XMoveResizeWindow(peer, xid, 200, 210, 320, 180);
    XFlush(peer);
    EXPECT_TRUE(x11test::PumpUntil([&] {
        return x11test::SameRect(ClientOnScreen(window), RECT{200, 210, 520, 390});
    }));
    const bool sized = std::any_of(Recorded().begin(), Recorded().end(), [&](const auto& seen) {
        return seen.window == window && seen.message == WM_SIZE &&
               seen.lParam == MAKELPARAM(320, 180);
    });
    EXPECT_TRUE(sized);

    ShowWindow(window, SW_HIDE);
    EXPECT_TRUE(x11test::PumpUntil([&] { return !x11test::IsMappedOnServer(xid); }));
    DestroyWindow(window);
}

TEST(X11WindowTest, StatesAndOwnerAreSetBeforeMapping) {
    ONDREL_REQUIRE_XSERVER();
    HWND owner = x11test::MakeRecordingWindow(u"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    HWND dialog =
        x11test::MakeRecordingWindow(u"dialog", WS_POPUP | WS_CAPTION, 10, 10, 120, 80, owner);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(owner, SW_SHOWMAXIMIZED);
    ASSERT_TRUE(SetWindowFullScreen(dialog, TRUE));
    ShowWindow(dialog, SW_SHOW);
    const unsigned long ownerXid = X11WindowOf(owner);
    const unsigned long dialogXid = X11WindowOf(dialog);
    ASSERT_TRUE(x11test::PumpUntil([&] {
        return x11test::IsMappedOnServer(ownerXid) && x11test::IsMappedOnServer(dialogXid);
    }));

    const std::vector<Atom> ownerStates = AtomsOf(x11test::ReadProperty(ownerXid, "_NET_WM_STATE"));
    EXPECT_TRUE(HasAtom(ownerStates, "_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_TRUE(HasAtom(ownerStates, "_NET_WM_STATE_MAXIMIZED_HORZ"));
    EXPECT_FALSE(HasAtom(ownerStates, "_NET_WM_STATE_FULLSCREEN"));
    const std::vector<Atom> dialogStates =
        AtomsOf(x11test::ReadProperty(dialogXid, "_NET_WM_STATE"));
    EXPECT_TRUE(HasAtom(dialogStates, "_NET_WM_STATE_FULLSCREEN"));

    ::Window transientFor = 0;
    ASSERT_NE(XGetTransientForHint(x11test::Server().peer, dialogXid, &transientFor), 0);
    EXPECT_EQ(transientFor, ownerXid);
    EXPECT_TRUE(HasAtom(AtomsOf(x11test::ReadProperty(dialogXid, "_NET_WM_WINDOW_TYPE")),
                        "_NET_WM_WINDOW_TYPE_DIALOG"));
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(dialog));
}

// Minimised, maximised and full-screen windows: the program's changes of a mapped window go
// to the window manager as EWMH requests, and the window manager's changes of the state
// come back to the window core.
TEST(X11WindowTest, StateChangesGoBothWays) {
    ONDREL_REQUIRE_XSERVER();
    Display* peer = x11test::Server().peer;
    HWND window =
        x11test::MakeRecordingWindow(u"states", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    const unsigned long xid = X11WindowOf(window);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));

    // Requests a window manager would see (the peer listens on the root window).
    XSelectInput(peer, DefaultRootWindow(peer), SubstructureNotifyMask);
    XSync(peer, False);
    const Atom netWmState = XInternAtom(peer, "_NET_WM_STATE", False);
    const Atom changeState = XInternAtom(peer, "WM_CHANGE_STATE", False);
    auto atom = [&](const char* name) { return static_cast<long>(XInternAtom(peer, name, False)); };
    ShowWindow(window, SW_SHOWMAXIMIZED);
    SetWindowFullScreen(window, TRUE);
    ShowWindow(window, SW_MINIMIZE);
    struct Request {
        Atom type;
        long first;
        long second;
    };
    const std::vector<Request> expected{
        {netWmState, 1, atom("_NET_WM_STATE_MAXIMIZED_VERT")},
        {netWmState, 1, atom("_NET_WM_STATE_FULLSCREEN")},
        // Minimising ends the maximised state, as the window core has it.
        {netWmState, 0, atom("_NET_WM_STATE_MAXIMIZED_VERT")},
        {changeState, IconicState, 0},
    };
    std::vector<Request> seen;
    x11test::PumpUntil([&] {
        XEvent event{};
        while (XCheckTypedWindowEvent(peer, xid, ClientMessage, &event)) {
            // A window manager that runs sends messages of its own kinds too.
            if (event.xclient.message_type != netWmState &&
                event.xclient.message_type != changeState) {
                continue;
            }
            seen.push_back(
                Request{event.xclient.message_type, event.xclient.data.l[0],
                        event.xclient.message_type == netWmState ? event.xclient.data.l[1] : 0});
        }
        return seen.size() >= expected.size();
    });
    XSelectInput(peer, DefaultRootWindow(peer), NoEventMask);
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].type, expected[i].type);
        EXPECT_EQ(seen[i].first, expected[i].first);
        EXPECT_EQ(seen[i].second, expected[i].second);
    }

    // The window manager's own changes, as it announces them in _NET_WM_STATE. A window
    // manager that runs makes them on a pager's requests; else the test announces them.
    auto askManager = [&](Atom type, long first, long second, long third) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = xid;
        event.xclient.message_type = type;
        event.xclient.format = 32;
        event.xclient.data.l[0] = first;
        event.xclient.data.l[1] = second;
        event.xclient.data.l[2] = third;
        event.xclient.data.l[3] = 2;  // from a pager
        XSendEvent(peer, DefaultRootWindow(peer), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    };
    const long vertical = atom("_NET_WM_STATE_MAXIMIZED_VERT");
    const long horizontal = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    auto announce = [&](std::vector<long> states) {
        if (!x11test::Server().windowManager) {
            XChangeProperty(peer, xid, netWmState, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(states.data()),
                            static_cast<int>(states.size()));
        } else if (states.empty()) {
            askManager(XInternAtom(peer, "_NET_ACTIVE_WINDOW", False), 2, CurrentTime, 0);
            askManager(netWmState, 0, vertical, horizontal);
        } else if (states[0] == vertical) {
            askManager(netWmState, 1, vertical, horizontal);
        } else {
            askManager(changeState, IconicState, 0, 0);
        }
        XFlush(peer);
    };
    // The window starts again from a normal state on the server. A window manager that runs
    // has minimised it first (a request to show it again that came sooner would be for a
    // window still shown), and may have kept a state that full screen held (maximised).
    if (x11test::Server().windowManager) {
        ASSERT_TRUE(x11test::PumpUntil([&] { return !x11test::IsMappedOnServer(xid); }));
    }
    SetWindowFullScreen(window, FALSE);
    ShowWindow(window, SW_SHOWNORMAL);
    announce({});
    ASSERT_TRUE(x11test::PumpUntil([&] {
        return x11test::IsMappedOnServer(xid) &&
               AtomsOf(x11test::ReadProperty(xid, "_NET_WM_STATE")).empty() && !IsIconic(window) &&
               !IsZoomed(window);
    }));
    const std::size_t first = Recorded().size();
    announce({vertical, horizontal});
    EXPECT_TRUE(x11test::PumpUntil([&] { return IsZoomed(window) != FALSE; }));
    EXPECT_TRUE(std::any_of(
        Recorded().begin() + static_cast<long>(first), Recorded().end(), [&](const auto& message) {
            return message.message == WM_SIZE && message.wParam == SIZE_MAXIMIZED;
        }));
    announce({atom("_NET_WM_STATE_HIDDEN")});
    EXPECT_TRUE(x11test::PumpUntil([&] { return IsIconic(window) != FALSE; }));
    announce({});
    EXPECT_TRUE(x11test::PumpUntil([&] { return !IsIconic(window) && !IsZoomed(window); }));
    DestroyWindow(window);
}

// The window manager's close button: WM_DELETE_WINDOW becomes WM_CLOSE, which the default
// procedure answers by destroying the window and with it the X window; a disabled window
// (the owner of a modal dialog) stays.
TEST(X11WindowTest, CloseRequestClosesEnabledWindowsOnly) {
    ONDREL_REQUIRE_XSERVER();
    Display* peer = x11test::Server().peer;
    HWND window =
        x11test::MakeRecordingWindow(u"closing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    const unsigned long xid = X11WindowOf(window);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));
    auto askToClose = [&] { x11test::AskToClose(xid); };
    auto closes = [&] {
        return std::count_if(Recorded().begin(), Recorded().end(), [&](const auto& seen) {
            return seen.window == window && seen.message == WM_CLOSE;
        });
    };

    EnableWindow(window, FALSE);
    askToClose();
    // A second request after re-enabling shows that the first was seen and dropped.
    XSync(peer, False);
    x11test::PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(closes(), 0);
    EXPECT_TRUE(IsWindow(window));

    EnableWindow(window, TRUE);
    askToClose();
    ASSERT_TRUE(x11test::PumpUntil([&] { return !IsWindow(window); }));
    EXPECT_EQ(closes(), 1);
    // The program's connection has sent the destroy; the server may read it after the
    // peer's next request, so the peer looks until the window is gone.
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    EXPECT_TRUE(x11test::PumpUntil([&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(peer, xid, &attributes) == 0;
    }));
    XSetErrorHandler(previous);
}

// A thread that always has a message waiting never waits on its connection; what the
// server sends it is read all the same (the close button works while a stream of output
// keeps the thread busy).
TEST(X11WindowTest, ABusyThreadStillTakesTheServersEvents) {
    ONDREL_REQUIRE_XSERVER();
    Display* peer = x11test::Server().peer;
    HWND window =
        x11test::MakeRecordingWindow(u"busy", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    const unsigned long xid = X11WindowOf(window);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));
    x11test::AskToClose(xid);
    XSync(peer, False);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (IsWindow(window) && std::chrono::steady_clock::now() < limit) {
        PostMessageW(window, WM_USER, 0, 0);
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }
    EXPECT_FALSE(IsWindow(window));
}

// The monitor model is the server's: its one screen, with the work area the desktop
// published.
TEST(X11WindowTest, MonitorsComeFromTheServer) {
    ONDREL_REQUIRE_XSERVER();
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), x11test::kScreen.right);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), x11test::kScreen.bottom);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONULL), &info));
    EXPECT_TRUE(x11test::SameRect(info.rcMonitor, x11test::kScreen));
    EXPECT_TRUE(x11test::SameRect(info.rcWork, x11test::kWorkArea));
    EXPECT_NE(info.dwFlags & MONITORINFOF_PRIMARY, 0u);
}

// A window of its own thread: paints itself in the colour of its user data and ends the
// thread's message loop when it is destroyed.
LRESULT ThreadWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        HBRUSH brush =
            CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrW(window, GWLP_USERDATA)));
        RECT client{};
        GetClientRect(window, &client);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The colour of the X window's pixel at 2,2 as the server has it (0: none yet).
unsigned long PixelOnServer(unsigned long xid) {
    XImage* image = XGetImage(x11test::Server().peer, xid, 2, 2, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return 0;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

// Two user-interface threads, each with its own connection, run their windows at once:
// both are shown and painted, and both close on the window manager's request.
TEST(X11WindowTest, TwoThreadsRunTheirWindowsAtOnce) {
    ONDREL_REQUIRE_XSERVER();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &ThreadWindowProcedure;
    windowClass.lpszClassName = u"X11ThreadWindow";
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    const COLORREF colours[2] = {RGB(200, 0, 0), RGB(0, 0, 200)};
    std::atomic<unsigned long> xids[2] = {0, 0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        threads.emplace_back([&, i] {
            HWND window = CreateWindowExW(0, u"X11ThreadWindow", u"thread", WS_POPUP, 600 + i * 150,
                                          40, 120, 80, nullptr, nullptr, nullptr, nullptr);
            SetWindowLongPtrW(window, GWLP_USERDATA, static_cast<LONG_PTR>(colours[i]));
            ShowWindow(window, SW_SHOW);
            xids[i] = X11WindowOf(window);
            MSG message{};
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                DispatchMessageW(&message);
            }
        });
    }
    const unsigned long expected[2] = {0xC80000, 0x0000C8};
    const bool painted = x11test::PumpUntil([&] {
        for (int i = 0; i < 2; ++i) {
            if (xids[i] == 0 || !x11test::IsMappedOnServer(xids[i]) ||
                PixelOnServer(xids[i]) != expected[i]) {
                return false;
            }
        }
        return true;
    });
    EXPECT_TRUE(painted);
    for (int i = 0; i < 2; ++i) {
        x11test::AskToClose(xids[i]);
    }
    for (std::thread& thread : threads) {
        thread.join();  // each ends when its window is closed
    }
    UnregisterClassW(u"X11ThreadWindow", nullptr);
}

}  // namespace
}  // namespace platform
