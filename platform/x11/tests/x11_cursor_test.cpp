// The cursor over top-level X windows, read back from the server (XFixes): the system
// cursors show the cursor font's shapes, a program's own cursor its image, no cursor
// nothing, and moving onto a window shows its class cursor.
#include <gtest/gtest.h>
// clang-format off
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>
// clang-format on

#include <algorithm>
#include <vector>

#include "platform/framework/resource_images.h"
#include "platform/window/window.h"
#include "platform/x11/x11_backend.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace platform {
namespace {

// What the server shows as the pointer's cursor.
struct ShownCursor {
    int width = 0;
    int height = 0;
    int xHot = 0;
    int yHot = 0;
    std::vector<std::uint32_t> pixels;  // premultiplied ARGB, rows top to bottom
    bool operator==(const ShownCursor&) const = default;
};

ShownCursor CursorShownNow() {
    ShownCursor shown;
    XFixesCursorImage* image = XFixesGetCursorImage(x11test::Server().peer);
    if (image == nullptr) {
        return shown;
    }
    shown = ShownCursor{image->width, image->height, image->xhot, image->yhot, {}};
    const std::size_t count = static_cast<std::size_t>(image->width) * image->height;
    for (std::size_t i = 0; i < count; ++i) {
        shown.pixels.push_back(static_cast<std::uint32_t>(image->pixels[i]));
    }
    XFree(image);
    return shown;
}

// The cursor the server shows for a shape of the cursor font, over a window of the peer's.
ShownCursor CursorOfFontShape(unsigned int shape) {
    Display* peer = x11test::Server().peer;
    const ::Window probe = x11test::ShowPeerWindow(RECT{700, 500, 800, 600});
    const Cursor cursor = XCreateFontCursor(peer, shape);
    XDefineCursor(peer, probe, cursor);
    // Where the window is shown: a window manager places it as it likes.
    const RECT placed = x11test::ServerGeometry(probe);
    x11test::MovePointer(placed.left + 50, placed.top + 50);
    XSync(peer, False);
    ShownCursor shown = CursorShownNow();
    XDestroyWindow(peer, probe);
    XFreeCursor(peer, cursor);
    XSync(peer, False);
    return shown;
}

LRESULT CursorTestProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

class X11CursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (x11test::Server().peer == nullptr) {
            return;
        }
        int eventBase = 0;
        int errorBase = 0;
        ASSERT_TRUE(XFixesQueryExtension(x11test::Server().peer, &eventBase, &errorBase));
        window_ = x11test::MakeRecordingWindow(u"cursor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                                               100, 200, 150);
        ASSERT_TRUE(
            x11test::PumpUntil([&] { return x11test::IsMappedOnServer(X11WindowOf(window_)); }));
    }
    void TearDown() override {
        SetCursor(LoadSystemCursor(IDC_ARROW));
        DestroyWindow(window_);
    }
    // Sets the thread's cursor with the pointer over the window; what the server then shows.
    bool Shows(HCURSOR cursor, const ShownCursor& expected) {
        const RECT placed = x11test::ServerGeometry(X11WindowOf(window_));
        x11test::MovePointer(placed.left + 50, placed.top + 50);
        SetCursor(cursor);
        return x11test::PumpUntil([&] { return CursorShownNow() == expected; });
    }

    HWND window_ = nullptr;
};

TEST_F(X11CursorTest, SystemCursorsShowTheCursorFontShapes) {
    ONDREL_REQUIRE_XSERVER();
    const struct {
        const char16_t* id;
        unsigned int shape;
    } cases[] = {
        {IDC_IBEAM, XC_xterm}, {IDC_ARROW, XC_left_ptr},           {IDC_WAIT, XC_watch},
        {IDC_HAND, XC_hand2},  {IDC_SIZEWE, XC_sb_h_double_arrow}, {IDC_SIZEALL, XC_fleur},
    };
    std::vector<ShownCursor> seen;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.shape);
        const ShownCursor expected = CursorOfFontShape(test.shape);
        ASSERT_GT(expected.width, 0);
        EXPECT_TRUE(Shows(LoadSystemCursor(test.id), expected));
        seen.push_back(expected);
    }
    // The shapes differ, so that each match above means something.
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_NE(seen[i], seen[i - 1]);
    }
}

TEST_F(X11CursorTest, OwnImagesAndNoCursor) {
    ONDREL_REQUIRE_XSERVER();
    // The framework's hand cursor (its resource takes the system hand's number): 32 by 32,
    // pointing with its top-left pixel, black outline and white inside.
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    ASSERT_NE(hand, LoadSystemCursor(IDC_HAND));
    const RECT placed = x11test::ServerGeometry(X11WindowOf(window_));
    x11test::MovePointer(placed.left + 50, placed.top + 50);
    SetCursor(hand);
    ShownCursor shown;
    EXPECT_TRUE(x11test::PumpUntil([&] {
        shown = CursorShownNow();
        return shown.width == 32;
    }));
    ASSERT_EQ(shown.pixels.size(), 32u * 32u);
    EXPECT_EQ(shown.height, 32);
    EXPECT_EQ(shown.xHot, 0);
    EXPECT_EQ(shown.yHot, 0);
    EXPECT_EQ(shown.pixels[0], 0u);
    EXPECT_EQ(shown.pixels[1], 0xFF000000u);
    EXPECT_EQ(shown.pixels[32 + 1], 0xFFFFFFFFu);
    // No cursor: nothing visible.
    SetCursor(nullptr);
    EXPECT_TRUE(x11test::PumpUntil([&] {
        shown = CursorShownNow();
        return !shown.pixels.empty() &&
               std::all_of(shown.pixels.begin(), shown.pixels.end(),
                           [](std::uint32_t pixel) { return pixel >> 24 == 0; });
    }));
}

TEST_F(X11CursorTest, MovingOntoAWindowShowsItsClassCursor) {
    ONDREL_REQUIRE_XSERVER();
    const ShownCursor cross = CursorOfFontShape(XC_crosshair);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &CursorTestProcedure;
    windowClass.lpszClassName = u"X11CursorTestCross";
    windowClass.hCursor = LoadSystemCursor(IDC_CROSS);
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    // The thread shows the I-beam; the crossed window's own cursor comes once the pointer
    // moves onto it.
    ASSERT_TRUE(Shows(LoadSystemCursor(IDC_IBEAM), CursorOfFontShape(XC_xterm)));
    const HWND crossed =
        CreateWindowExW(0, u"X11CursorTestCross", u"cross", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400,
                        100, 200, 150, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(
        x11test::PumpUntil([&] { return x11test::IsMappedOnServer(X11WindowOf(crossed)); }));
    EXPECT_NE(CursorShownNow(), cross);
    const RECT placed = x11test::ServerGeometry(X11WindowOf(crossed));
    x11test::MovePointer(placed.left + 20, placed.top + 20);
    EXPECT_TRUE(x11test::PumpUntil([&] { return CursorShownNow() == cross; }));
    EXPECT_EQ(GetCursor(), LoadSystemCursor(IDC_CROSS));
    DestroyWindow(crossed);
    UnregisterClassW(u"X11CursorTestCross", nullptr);
}

// A window opening while the thread shows a cursor (a wait cursor during start-up) shows
// that cursor once it maps, as do windows already shown.
TEST_F(X11CursorTest, AWindowShownLaterTakesTheThreadsCursor) {
    ONDREL_REQUIRE_XSERVER();
    const ShownCursor watch = CursorOfFontShape(XC_watch);
    const ShownCursor ibeam = CursorOfFontShape(XC_xterm);
    ASSERT_NE(watch, ibeam);
    const HWND later =
        x11test::MakeRecordingWindow(u"later", WS_OVERLAPPEDWINDOW, 400, 100, 200, 150);
    SetCursor(LoadSystemCursor(IDC_WAIT));
    SetCursor(LoadSystemCursor(IDC_IBEAM));
    ShowWindow(later, SW_SHOW);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(X11WindowOf(later)); }));
    const RECT placed = x11test::ServerGeometry(X11WindowOf(later));
    x11test::MovePointer(placed.left + 20, placed.top + 20);
    EXPECT_TRUE(x11test::PumpUntil([&] { return CursorShownNow() == ibeam; }));
    // Hidden again, it takes the cursor set meanwhile when it shows again.
    ShowWindow(later, SW_HIDE);
    ASSERT_TRUE(x11test::PumpUntil([&] { return !x11test::IsMappedOnServer(X11WindowOf(later)); }));
    SetCursor(LoadSystemCursor(IDC_WAIT));
    ShowWindow(later, SW_SHOW);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(X11WindowOf(later)); }));
    x11test::MovePointer(placed.left + 30, placed.top + 30);
    EXPECT_TRUE(x11test::PumpUntil([&] { return CursorShownNow() == watch; }));
    DestroyWindow(later);
}

}  // namespace
}  // namespace platform
