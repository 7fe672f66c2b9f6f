// The terminal surface of a window while painting is deferred: what the runs drawn and the
// areas invalidated meanwhile cover becomes invalid as one rectangle when deferring ends,
// and not before, so that a received block is painted once at the window's next paint.
#include <gtest/gtest.h>

#include "platform/window/window.h"
#include "platform/window/window_paint.h"
#include "platform/window/window_styles.h"
#include "terminal/emulation/display/x11/term_fonts.h"
#include "terminal/emulation/display/x11/window_term_surface.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace {

using platform::RECT;

TEST(WindowTermSurfaceTest, DeferredDrawingInvalidatesWhatItCoveredWhenDeferringEnds) {
    ONDREL_REQUIRE_XSERVER();
    const platform::HWND window = platform::x11test::MakeRecordingWindow(
        u"surface", platform::WS_POPUP, 10, 10, 300, 120, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    const TermFonts fonts(TermFonts::kDefaultFace, 16);
    WindowTermSurface surface(fonts);
    surface.SetWindow(window);
    platform::ValidateRect(window, nullptr);

    surface.SetDeferredPainting(true);
    TermDC dc = surface.CreateClientDC();
    surface.SelectTermFont(dc, 0);
    surface.DrawTextRunA(dc, 0x000000, 0xFFFFFF, 0, 10, 20, 8, 16, "ab", 2);
    surface.FillSolidRect(dc, TermRect{100, 40, 120, 56}, 0x0000FF);
    surface.ReleaseClientDC(dc);
    const TermRect asked{5, 60, 30, 70};
    surface.InvalidateRect(&asked);
    RECT update{};
    EXPECT_FALSE(platform::GetUpdateRect(window, &update, platform::FALSE));

    surface.SetDeferredPainting(false);
    ASSERT_TRUE(platform::GetUpdateRect(window, &update, platform::FALSE));
    EXPECT_EQ(update.left, 5);
    EXPECT_EQ(update.top, 20);
    EXPECT_EQ(update.right, 120);
    EXPECT_EQ(update.bottom, 70);
    platform::DestroyWindow(window);
}

}  // namespace
