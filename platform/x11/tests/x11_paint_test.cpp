// Painting: a top-level window and a child window paint into the top-level window's frame,
// which the server shows; the X window's pixels, read back, match a reviewed image.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/drawing/bit_blocks.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/pixel_memory.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text_output.h"
#include "platform/window/window.h"
#include "platform/x11/testing/x11_reply_counter.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/x11_top_level.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace platform {
namespace {

const std::string kPaintFixture = std::string(ONDREL_X11_FIXTURES) + "/painted_frame.png";
const std::string kScrollBarsFixture =
    std::string(ONDREL_X11_FIXTURES) + "/children_with_scroll_bars.png";
// The largest mean channel difference allowed over an 8 x 8 block (anti-aliased text may
// differ a little between font versions).
constexpr int kPaintBlockTolerance = 24;

void FillWith(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// Whether the server comes to show all the points of the X window in their colours.
bool ShowsColours(unsigned long xid, int width, int height,
                  const std::vector<std::pair<POINT, DWORD>>& points) {
    return x11test::PumpUntil([&] {
        const std::vector<DWORD> pixels = x11test::CaptureWindowPixels(xid, width, height);
        if (!x11test::IsMappedOnServer(xid) ||
            pixels.size() != static_cast<std::size_t>(width) * height) {
            return false;
        }
        for (const auto& [point, colour] : points) {
            if (pixels[static_cast<std::size_t>(point.y * width + point.x)] != colour) {
                return false;
            }
        }
        return true;
    });
}

TEST(X11PaintTest, FrameShowsTheWindowAndItsChild) {
    ONDREL_REQUIRE_XSERVER();
    constexpr int kWidth = 160;
    constexpr int kHeight = 100;
    HWND window = x11test::MakeRecordingWindow(
        u"paint", WS_POPUP | WS_VISIBLE, 20, 40, kWidth, kHeight, nullptr, [](HDC dc, HWND) {
            FillWith(dc, RECT{0, 0, kWidth, kHeight}, RGB(30, 60, 160));
            FillWith(dc, RECT{10, 10, 60, 40}, RGB(220, 30, 30));
            LOGFONTW font{};
            font.lfHeight = -14;
            std::u16string face = u"DejaVu Sans";
            std::copy(face.begin(), face.end(), font.lfFaceName);
            HFONT sans = CreateFontIndirectW(&font);
            HGDIOBJ old = SelectObject(dc, sans);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(255, 255, 255));
            TextOutW(dc, 10, 70, u"Xy", 2);
            SelectObject(dc, old);
            DeleteObject(sans);
        });
    ASSERT_NE(window, nullptr);
    // The child covers part of its parent's red square: the frame shows the child above.
    HWND child = x11test::MakeRecordingWindow(
        u"", WS_CHILD | WS_VISIBLE, 40, 20, 80, 50, window, [](HDC dc, HWND) {
            FillWith(dc, RECT{0, 0, 80, 50}, RGB(20, 180, 60));
        });
    ASSERT_NE(child, nullptr);
    const unsigned long xid = X11WindowOf(window);
    std::vector<DWORD> captured;
    const DWORD green = 0xFF14B43C;
    ASSERT_TRUE(x11test::PumpUntil([&] {
        if (!x11test::IsMappedOnServer(xid)) {
            return false;
        }
        captured = x11test::CaptureWindowPixels(xid, kWidth, kHeight);
        return captured.size() == kWidth * kHeight && captured[45 * kWidth + 80] == green &&
               captured[5 * kWidth + 5] == 0xFF1E3CA0;
    }));

    HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 32, captured.data());
    const std::string written = ::testing::TempDir() + "painted_frame.png";
    ASSERT_TRUE(SaveBitmapPng(bitmap, written));
    DeleteObject(bitmap);
    HBITMAP reviewed = LoadBitmapPng(kPaintFixture);
    ASSERT_NE(reviewed, nullptr) << "no reviewed image; this run's is " << written;
    const std::vector<DWORD> expected = GetBitmapPixels(reviewed);
    DeleteObject(reviewed);
    ASSERT_EQ(expected.size(), captured.size());
    EXPECT_LE(ImageBlockDifference(expected, captured, kWidth), kPaintBlockTolerance)
        << "compare " << written << " with " << kPaintFixture;
    DestroyWindow(window);
}

// A thread that never runs out of messages (each one posts the next) still shows each
// frame it paints, without waiting until it idles.
TEST(X11PaintTest, BusyThreadStillShowsItsFrames) {
    ONDREL_REQUIRE_XSERVER();
    const COLORREF colours[2] = {RGB(250, 200, 0), RGB(0, 120, 250)};
    const DWORD onServer[2] = {0xFFFAC800, 0xFF0078FA};
    int frame = 0;
    HWND window = x11test::MakeRecordingWindow(u"busy", WS_POPUP | WS_VISIBLE, 400, 40, 60, 40,
                                               nullptr, [&](HDC dc, HWND) {
                                                   FillWith(dc, RECT{0, 0, 60, 40}, colours[frame]);
                                               });
    const unsigned long xid = X11WindowOf(window);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Paint at once (posted messages hold WM_PAINT back), then keep the queue busy while
    // the server is asked for the frame's colour; the second frame follows the first.
    UpdateWindow(window);
    PostMessageW(window, WM_APP, 0, 0);
    MSG message{};
    while (frame < 2 && std::chrono::steady_clock::now() < deadline &&
           PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
        if (message.message != WM_APP) {
            continue;
        }
        const std::vector<DWORD> pixel = x11test::CaptureWindowPixels(xid, 1, 1);
        if (x11test::IsMappedOnServer(xid) && !pixel.empty() && pixel[0] == onServer[frame]) {
            if (++frame == 1) {
                InvalidateRect(window, nullptr, FALSE);
                UpdateWindow(window);
            }
        }
        PostMessageW(window, WM_APP, 0, 0);
    }
    EXPECT_EQ(frame, 2);
    DestroyWindow(window);
    MSG leftover{};
    while (PeekMessageW(&leftover, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// A window's own context (GetDC, outside a paint) sends the server only what its drawing
// reached, but whatever it drew: a fill, a line and a block transfer all show.
TEST(X11PaintTest, EveryKindOfDrawingOutsideAPaintIsShown) {
    ONDREL_REQUIRE_XSERVER();
    constexpr int kWidth = 100;
    constexpr int kHeight = 60;
    HWND window = x11test::MakeRecordingWindow(
        u"direct", WS_POPUP | WS_VISIBLE, 300, 200, kWidth, kHeight, nullptr, [](HDC dc, HWND) {
            FillWith(dc, RECT{0, 0, kWidth, kHeight}, RGB(255, 255, 255));
        });
    ASSERT_NE(window, nullptr);
    const unsigned long xid = X11WindowOf(window);
    auto shows = [&](const std::vector<std::pair<POINT, DWORD>>& points) {
        return ShowsColours(xid, kWidth, kHeight, points);
    };
    ASSERT_TRUE(shows({{POINT{50, 30}, 0xFFFFFFFF}}));

    const std::vector<DWORD> greenBlock(100, 0x00A000);
    HBITMAP block = CreateBitmap(10, 10, 1, 32, greenBlock.data());
    HDC memory = CreateCompatibleDC(nullptr);
    const HGDIOBJ firstBitmap = SelectObject(memory, block);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 200));
    // A fill first: once it shows, nothing the window changed before waits to be shown.
    HDC dc = GetDC(window);
    FillWith(dc, RECT{5, 5, 15, 15}, RGB(200, 0, 0));
    ReleaseDC(window, dc);
    ASSERT_TRUE(shows({{POINT{10, 10}, 0xFFC80000}}));
    dc = GetDC(window);
    const HGDIOBJ firstPen = SelectObject(dc, pen);
    MoveToEx(dc, 40, 5, nullptr);
    LineTo(dc, 40, 55);
    SelectObject(dc, firstPen);
    BitBlt(dc, 70, 30, 10, 10, memory, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    EXPECT_TRUE(shows(
        {{POINT{40, 30}, 0xFF0000C8}, {POINT{75, 35}, 0xFF00A000}, {POINT{90, 5}, 0xFFFFFFFF}}));
    DeleteObject(pen);
    SelectObject(memory, firstBitmap);
    DeleteDC(memory);
    DeleteObject(block);
    DestroyWindow(window);
}

// Another thread paints through GetDC into a window whose thread waits for messages with
// nothing to do: the window's thread wakes and shows the change.
TEST(X11PaintTest, PaintingFromAnotherThreadIsShownByTheWindowsThread) {
    ONDREL_REQUIRE_XSERVER();
    std::promise<HWND> made;
    std::thread owner([&] {
        const HWND window = x11test::MakeRecordingWindow(
            u"owner", WS_POPUP | WS_VISIBLE, 500, 300, 60, 40, nullptr, [](HDC dc, HWND) {
                FillWith(dc, RECT{0, 0, 60, 40}, RGB(0, 120, 250));
            });
        made.set_value(window);
        MSG message{};
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            DispatchMessageW(&message);
        }
    });
    const HWND window = made.get_future().get();
    const unsigned long xid = X11WindowOf(window);
    // The colour of a point as the server shows it, within a time limit.
    auto shows = [&](int x, int y, DWORD colour) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < deadline) {
            const std::vector<DWORD> pixels = x11test::CaptureWindowPixels(xid, 60, 40);
            if (x11test::IsMappedOnServer(xid) && pixels.size() == 60u * 40u &&
                pixels[static_cast<std::size_t>(y * 60 + x)] == colour) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    ASSERT_TRUE(shows(30, 20, 0xFF0078FA));
    HDC dc = GetDC(window);
    FillWith(dc, RECT{20, 10, 40, 30}, RGB(250, 200, 0));
    ReleaseDC(window, dc);
    EXPECT_TRUE(shows(30, 20, 0xFFFAC800));
    EXPECT_TRUE(shows(5, 5, 0xFF0078FA));
    const DWORD ownerId = GetWindowThreadProcessId(window, nullptr);
    PostMessageW(window, WM_CLOSE, 0, 0);
    PostThreadMessageW(ownerId, WM_QUIT, 0, 0);
    owner.join();
}

// A thread looks at its windows for changes to show only while one of them holds some: the
// many retrievals of a typed key around its frame look at none. What changes, on the
// window's thread, from another thread or by a child's going, is still shown, and the
// pixels of a child that was destroyed are given up with the next frame.
TEST(X11PaintTest, RetrievalsLookAtTheWindowsOnlyWhileAChangeWaitsToBeShown) {
    ONDREL_REQUIRE_XSERVER();
    constexpr int kWidth = 120;
    constexpr int kHeight = 80;
    const auto filled = [](COLORREF colour) {
        return [colour](HDC dc, HWND shown) {
            RECT client{};
            GetClientRect(shown, &client);
            FillWith(dc, client, colour);
        };
    };
    HWND window = x11test::MakeRecordingWindow(u"looks", WS_POPUP | WS_VISIBLE, 600, 400, kWidth,
                                               kHeight, nullptr, filled(RGB(30, 60, 160)));
    HWND other = x11test::MakeRecordingWindow(u"other", WS_POPUP | WS_VISIBLE, 750, 400, 60, 40,
                                              nullptr, filled(RGB(30, 60, 160)));
    HWND child = x11test::MakeRecordingWindow(u"", WS_CHILD | WS_VISIBLE, 80, 40, 40, 40, window,
                                              filled(RGB(20, 180, 60)));
    ASSERT_NE(child, nullptr);
    const unsigned long xid = X11WindowOf(window);
    ASSERT_TRUE(ShowsColours(xid, kWidth, kHeight,
                             {{POINT{10, 10}, 0xFF1E3CA0}, {POINT{100, 60}, 0xFF14B43C}}));
    ASSERT_TRUE(ShowsColours(X11WindowOf(other), 60, 40, {{POINT{10, 10}, 0xFF1E3CA0}}));
    x11test::WaitForWindowManager();
    const std::shared_ptr<x11::TopLevel> topLevel = x11::TopLevelOf(window);
    ASSERT_NE(topLevel, nullptr);
    EXPECT_TRUE(topLevel->KeepsPixelsOf(child));
    const auto drawFrom = [window](RECT rect, COLORREF colour) {
        HDC dc = GetDC(window);
        FillWith(dc, rect, colour);
        ReleaseDC(window, dc);
    };
    const struct {
        const char* what;
        std::function<void()> change;
        POINT point;
        DWORD colour;
    } cases[] = {
        {"nothing changed", [] {}, {10, 10}, 0xFF1E3CA0},
        {"drawn on the window's thread",
         [&] {
             drawFrom(RECT{0, 0, 20, 20}, RGB(250, 200, 0));
         },
         {10, 10},
         0xFFFAC800},
        {"drawn from another thread",
         [&] { std::thread([&] {
                   drawFrom(RECT{20, 0, 40, 20}, RGB(0, 120, 250));
               }).join(); },
         {30, 10},
         0xFF0078FA},
        {"a child destroyed and its place painted over",
         [&] {
             DestroyWindow(child);
             InvalidateRect(window, nullptr, FALSE);
         },
         {100, 60},
         0xFF1E3CA0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        test.change();
        EXPECT_TRUE(ShowsColours(xid, kWidth, kHeight, {{test.point, test.colour}}));
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
        const std::uint64_t before = x11::PresentChecks();
        for (int look = 0; look < 20; ++look) {
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
            PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
        }
        EXPECT_EQ(x11::PresentChecks() - before, 0u);
    }
    EXPECT_FALSE(topLevel->KeepsPixelsOf(child));
    DestroyWindow(other);
    DestroyWindow(window);
}

// An echoed character and the status bar's cursor pane, far apart in a large window: the
// server is handed their pixels, not the box around both, and shows both.
TEST(X11PaintTest, DistantChangesUploadOnlyTheirOwnPixels) {
    ONDREL_REQUIRE_XSERVER();
    constexpr int kWidth = 800;
    constexpr int kHeight = 600;
    HWND window = x11test::MakeRecordingWindow(
        u"echo", WS_POPUP | WS_VISIBLE, 10, 10, kWidth, kHeight, nullptr, [](HDC dc, HWND) {
            FillWith(dc, RECT{0, 0, kWidth, kHeight}, RGB(10, 20, 30));
        });
    ASSERT_NE(window, nullptr);
    const unsigned long xid = X11WindowOf(window);
    ASSERT_TRUE(ShowsColours(xid, kWidth, kHeight, {{POINT{400, 300}, 0xFF0A141E}}));
    // Under a window manager the window shows before the exposure of its mapping comes in:
    // that is taken in and answered before the count.
    x11test::WaitForWindowManager();
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
    X11PresentNow(window);
    const unsigned long long before = X11UploadedBytes(window);
    ASSERT_GT(before, 0u);

    const RECT cell{8, 16, 16, 32};
    const RECT pane{700, 580, 800, 600};
    HDC dc = GetDC(window);
    FillWith(dc, cell, RGB(0, 200, 0));
    FillWith(dc, pane, RGB(0, 0, 200));
    ReleaseDC(window, dc);
    ASSERT_TRUE(ShowsColours(xid, kWidth, kHeight,
                             {{POINT{12, 20}, 0xFF00C800}, {POINT{750, 590}, 0xFF0000C8}}));
    const unsigned long long sent = X11UploadedBytes(window) - before;
    const unsigned long long changed = (8 * 16 + 100 * 20) * 4;
    EXPECT_EQ(sent, changed);
    EXPECT_EQ(X11UploadedBytes(nullptr), 0u);
    DestroyWindow(window);
}

// On a server of this machine the frame goes through shared memory, and takes the memory of
// one picture: it is composed in the shared memory and keeps no copy of its own. Still so
// after the window is resized and painted again.
TEST(X11PaintTest, TheComposedFrameTakesOnePicture) {
    ONDREL_REQUIRE_XSERVER();
    HWND window = x11test::MakeRecordingWindow(u"frame memory", WS_POPUP | WS_VISIBLE, 10, 40, 300,
                                               200, nullptr, [](HDC dc, HWND shown) {
                                                   RECT client{};
                                                   GetClientRect(shown, &client);
                                                   FillWith(dc, client, RGB(10, 20, 30));
                                                   FillWith(dc, RECT{0, 0, 20, 20}, RGB(0, 200, 0));
                                               });
    ASSERT_NE(window, nullptr);
    const unsigned long xid = X11WindowOf(window);
    for (const SIZE size : {SIZE{300, 200}, SIZE{420, 260}}) {
        SCOPED_TRACE(size.cx);
        SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        ASSERT_TRUE(ShowsColours(
            xid, size.cx, size.cy,
            {{POINT{10, 10}, 0xFF00C800}, {POINT{size.cx - 1, size.cy - 1}, 0xFF0A141E}}));
        EXPECT_TRUE(X11FrameShared(window));
        EXPECT_EQ(X11FrameBytes(window), static_cast<unsigned long long>(size.cx) * size.cy * 4);
    }
    EXPECT_EQ(X11FrameBytes(nullptr), 0u);
    EXPECT_FALSE(X11FrameShared(nullptr));
    DestroyWindow(window);
}

// Frames through shared memory: the thread hands each to the server and goes on, never
// waiting for the server to copy it. By the next frame the server has told that it read the
// memory, so composing into it again asks the server nothing; each frame still shows whole.
TEST(X11PaintTest, FramesThroughSharedMemoryWaitForNoReply) {
    ONDREL_REQUIRE_XSERVER();
    constexpr int kWidth = 400;
    constexpr int kHeight = 300;
    HWND window =
        x11test::MakeRecordingWindow(u"shared frames", WS_POPUP | WS_VISIBLE, 10, 40, kWidth,
                                     kHeight, nullptr, [](HDC dc, HWND) {
                                         FillWith(dc, RECT{0, 0, kWidth, kHeight}, RGB(10, 20, 30));
                                     });
    ASSERT_NE(window, nullptr);
    const unsigned long xid = X11WindowOf(window);
    ASSERT_TRUE(ShowsColours(xid, kWidth, kHeight, {{POINT{200, 150}, 0xFF0A141E}}));
    ASSERT_TRUE(X11FrameShared(window));
    const struct {
        COLORREF colour;
        DWORD shown;
    } frames[] = {
        {RGB(200, 0, 0), 0xFFC80000}, {RGB(0, 200, 0), 0xFF00C800}, {RGB(0, 0, 200), 0xFF0000C8}};
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.shown);
        const unsigned long long uploaded = X11UploadedBytes(window);
        const std::uint64_t replies = x11test::RepliesAwaited();
        HDC dc = GetDC(window);
        FillWith(dc, RECT{0, 0, kWidth, kHeight}, frame.colour);
        ReleaseDC(window, dc);
        X11PresentNow(window);
        EXPECT_EQ(x11test::RepliesAwaited() - replies, 0u);
        EXPECT_EQ(X11UploadedBytes(window) - uploaded,
                  static_cast<unsigned long long>(kWidth) * kHeight * 4);
        EXPECT_TRUE(ShowsColours(
            xid, kWidth, kHeight,
            {{POINT{0, 0}, frame.shown}, {POINT{kWidth - 1, kHeight - 1}, frame.shown}}));
    }
    DestroyWindow(window);
}

// The windows of one connection share its server's answers about shared memory: a second
// window (a dialog, a menu, another frame) asks nothing again before its frames go through
// shared memory too.
TEST(X11PaintTest, ASecondWindowDoesNotAskAboutSharedMemoryAgain) {
    ONDREL_REQUIRE_XSERVER();
    constexpr int kWidth = 300;
    constexpr int kHeight = 200;
    // On a thread of its own, whose connection no other test has asked anything.
    std::thread([] {
        std::vector<HWND> windows;
        for (const int left : {20, 340}) {
            const HWND window = x11test::MakeRecordingWindow(
                u"asked once", WS_POPUP | WS_VISIBLE, left, 20, kWidth, kHeight, nullptr,
                [](HDC dc, HWND) {
                    FillWith(dc, RECT{0, 0, kWidth, kHeight}, RGB(0, 120, 250));
                });
            ASSERT_NE(window, nullptr);
            windows.push_back(window);
            ASSERT_TRUE(ShowsColours(X11WindowOf(window), kWidth, kHeight,
                                     {{POINT{150, 100}, 0xFF0078FA}}));
            EXPECT_TRUE(X11FrameShared(window));
        }
        // Whether the server offers shared memory, and whether it read the first segment.
        EXPECT_EQ(X11SharedMemoryQuestions(windows[0]), 2);
        EXPECT_EQ(X11SharedMemoryQuestions(windows[1]), 2);
        for (const HWND window : windows) {
            DestroyWindow(window);
        }
    }).join();
    EXPECT_EQ(X11SharedMemoryQuestions(nullptr), 0);
}

// Children with a lone scroll bar each (a vertical one, a horizontal one) and one with a
// border and both bars: their frames show as reviewed, beside their client areas.
TEST(X11PaintTest, ScrollBarsOfChildrenShowAsReviewed) {
    ONDREL_REQUIRE_XSERVER();
    constexpr int kWidth = 320;
    constexpr int kHeight = 140;
    HWND window = x11test::MakeRecordingWindow(
        u"scroll bars", WS_POPUP | WS_VISIBLE, 30, 200, kWidth, kHeight, nullptr, [](HDC dc, HWND) {
            FillWith(dc, RECT{0, 0, kWidth, kHeight}, RGB(30, 60, 160));
        });
    ASSERT_NE(window, nullptr);
    struct Child {
        DWORD style;
        RECT place;
        COLORREF colour;
    };
    const Child children[] = {
        {WS_VSCROLL, RECT{10, 10, 100, 130}, RGB(20, 180, 60)},
        {WS_HSCROLL, RECT{110, 10, 210, 70}, RGB(220, 30, 30)},
        {WS_BORDER | WS_VSCROLL | WS_HSCROLL, RECT{220, 10, 310, 130}, RGB(240, 200, 0)},
    };
    for (const Child& child : children) {
        const COLORREF colour = child.colour;
        HWND made = x11test::MakeRecordingWindow(
            u"", WS_CHILD | WS_VISIBLE | child.style, child.place.left, child.place.top,
            child.place.right - child.place.left, child.place.bottom - child.place.top, window,
            [colour](HDC dc, HWND shown) {
                RECT client{};
                GetClientRect(shown, &client);
                FillWith(dc, client, colour);
            });
        ASSERT_NE(made, nullptr);
        // A thumb of a third of the track, a third of the way down.
        const SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 89, 30, 30, 0};
        for (const int bar : {SB_VERT, SB_HORZ}) {
            if ((child.style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0) {
                SetScrollInfo(made, bar, &info, TRUE);
            }
        }
    }
    EXPECT_LE(
        x11test::CompareWithReviewed(X11WindowOf(window), SIZE{kWidth, kHeight}, kScrollBarsFixture,
                                     "children_with_scroll_bars.png", kPaintBlockTolerance),
        kPaintBlockTolerance)
        << "compare " << ::testing::TempDir() << "children_with_scroll_bars.png with "
        << kScrollBarsFixture;
    DestroyWindow(window);
}

// The desktop draws the frames of the windows it manages: painting such a frame (a style
// change asks for it) makes no picture to draw it into.
TEST(X11PaintTest, AFrameTheDesktopDrawsIsPaintedIntoNoPicture) {
    ONDREL_REQUIRE_XSERVER();
    HWND window = x11test::MakeRecordingWindow(u"managed frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                               40, 40, 300, 200, nullptr, [](HDC dc, HWND shown) {
                                                   RECT client{};
                                                   GetClientRect(shown, &client);
                                                   FillWith(dc, client, RGB(10, 20, 30));
                                               });
    ASSERT_NE(window, nullptr);
    const unsigned long xid = X11WindowOf(window);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));
    auto framePainted = [&] {
        for (const x11test::RecordedMessage& seen : x11test::Recorded()) {
            if (seen.window == window && seen.message == WM_NCPAINT) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(x11test::PumpUntil(framePainted));
    x11test::Recorded().clear();
    const std::uint64_t made = CountPixelMemory().blocksMade;
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(x11test::PumpUntil(framePainted));
    EXPECT_EQ(CountPixelMemory().blocksMade, made);
    DestroyWindow(window);
}

// The whole pages within rows [top, bottom) of the pixels.
PixelPages RowPages(const PixelImage& pixels, int top, int bottom) {
    const auto rowBytes = static_cast<std::size_t>(pixels.width) * sizeof(std::uint32_t);
    return CountResidentPixelPages(pixels.pixels.data(), static_cast<std::size_t>(top) * rowBytes,
                                   static_cast<std::size_t>(bottom) * rowBytes);
}

// A window whose middle rows a view with its scroll bar covers from side to side keeps no
// memory for its own pixels there once both have painted; what shows is unchanged. A later
// paint beside the view (a status pane) leaves those rows alone, with no second release
// (checked through a page written behind its back); one over them gives them back again.
TEST(X11PaintTest, AWindowKeepsNoMemoryForItsPixelsUnderAViewAndItsScrollBar) {
    ONDREL_REQUIRE_XSERVER();
    constexpr int kWidth = 600;
    constexpr int kHeight = 700;
    COLORREF fill = RGB(30, 60, 160);
    HWND window = x11test::MakeRecordingWindow(u"covered", WS_POPUP | WS_VISIBLE, 20, 20, kWidth,
                                               kHeight, nullptr, [&fill](HDC dc, HWND) {
                                                   FillWith(dc, RECT{0, 0, kWidth, kHeight}, fill);
                                               });
    ASSERT_NE(window, nullptr);
    HWND view = x11test::MakeRecordingWindow(u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 100,
                                             kWidth, 500, window, [](HDC dc, HWND shown) {
                                                 RECT client{};
                                                 GetClientRect(shown, &client);
                                                 FillWith(dc, client, RGB(20, 180, 60));
                                             });
    ASSERT_NE(view, nullptr);
    const SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 89, 30, 30, 0};
    SetScrollInfo(view, SB_VERT, &info, TRUE);
    const unsigned long xid = X11WindowOf(window);
    const std::shared_ptr<x11::TopLevel> topLevel = x11::TopLevelOf(window);
    ASSERT_NE(topLevel, nullptr);
    auto shows = [&] {
        const std::vector<DWORD> shown = x11test::CaptureWindowPixels(xid, kWidth, kHeight);
        return shown.size() == static_cast<std::size_t>(kWidth * kHeight) &&
               (shown[50 * kWidth + 300] & 0xFFFFFF) == 0x1E3CA0 &&
               (shown[650 * kWidth + 300] & 0xFFFFFF) == 0x1E3CA0 &&
               (shown[300 * kWidth + 300] & 0xFFFFFF) == 0x14B43C;
    };
    auto covered = [&] {
        const std::shared_ptr<PixelImage> own = topLevel->SurfaceOf(window, SIZE{kWidth, kHeight});
        return RowPages(*own, 100, 600).resident == 0;
    };
    EXPECT_TRUE(x11test::PumpUntil([&] { return shows() && covered(); }));
    // The window keeps its pixels: a reference held here does not hold back their release.
    PixelImage& own = *topLevel->SurfaceOf(window, SIZE{kWidth, kHeight});
    for (const auto& [first, last] : {std::pair{0, 100}, std::pair{600, kHeight}}) {
        const PixelPages band = RowPages(own, first, last);
        EXPECT_EQ(band.resident, band.whole) << "rows " << first << ".." << last;
    }

    // Covered pages in memory again.
    std::fill_n(&own.pixels[static_cast<std::size_t>(300 * kWidth)], 3 * kWidth, 0u);
    fill = RGB(160, 60, 30);
    const RECT pane{0, 0, kWidth, 50};
    InvalidateRect(window, &pane, FALSE);
    EXPECT_TRUE(x11test::PumpUntil([&] {
        const std::vector<DWORD> shown = x11test::CaptureWindowPixels(xid, kWidth, kHeight);
        return shown.size() == static_cast<std::size_t>(kWidth * kHeight) &&
               (shown[20 * kWidth + 300] & 0xFFFFFF) == 0xA03C1E;
    }));
    const PixelPages written = RowPages(own, 300, 303);
    EXPECT_GT(written.whole, 0u);
    EXPECT_EQ(written.resident, written.whole);

    InvalidateRect(window, nullptr, FALSE);
    EXPECT_TRUE(x11test::PumpUntil([&] {
        const std::vector<DWORD> shown = x11test::CaptureWindowPixels(xid, kWidth, kHeight);
        return shown.size() == static_cast<std::size_t>(kWidth * kHeight) &&
               (shown[650 * kWidth + 300] & 0xFFFFFF) == 0xA03C1E && covered();
    }));
    DestroyWindow(window);
}

}  // namespace
}  // namespace platform
