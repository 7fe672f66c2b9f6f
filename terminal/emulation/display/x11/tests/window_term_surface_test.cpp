// The terminal surface of a window during a receive pass: what the runs drawn and the areas
// invalidated meanwhile cover is kept, not painted, and the end of the (outermost) pass
// paints it as one rectangle, so that a received block is painted once.
#include <gtest/gtest.h>

#include <vector>

#include "platform/drawing/regions.h"
#include "platform/window/window.h"
#include "platform/window/window_paint.h"
#include "platform/window/window_styles.h"
#include "terminal/emulation/display/x11/term_fonts.h"
#include "terminal/emulation/display/x11/window_term_surface.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace {

using platform::RECT;

TEST(WindowTermSurfaceTest, AReceivePassKeepsWhatItDrewAndPaintsItOnceWhenItEnds) {
    ONDREL_REQUIRE_XSERVER();
    std::vector<RECT> painted;
    const platform::HWND window = platform::x11test::MakeRecordingWindow(
        u"surface", platform::WS_POPUP, 10, 10, 300, 120, nullptr,
        [&painted](platform::HDC dc, platform::HWND) {
            RECT box{};
            platform::GetClipBox(dc, &box);
            painted.push_back(box);
        });
    ASSERT_NE(window, nullptr);
    const TermFonts fonts(TermFonts::kDefaultFace, 16);
    WindowTermSurface surface(fonts);
    surface.SetWindow(window);
    platform::ShowWindow(window, platform::SW_SHOWNOACTIVATE);
    platform::UpdateWindow(window);
    painted.clear();

    surface.BeginReceivedOutput();
    surface.BeginReceivedOutput();
    TermDC dc = surface.CreateClientDC();
    surface.SelectTermFont(dc, 0);
    surface.DrawTextRunA(dc, 0x000000, 0xFFFFFF, 0, 10, 20, 8, 16, "ab", 2);
    surface.FillSolidRect(dc, TermRect{100, 40, 120, 56}, 0x0000FF);
    surface.ReleaseClientDC(dc);
    const TermRect asked{5, 60, 30, 70};
    surface.InvalidateRect(&asked);
    surface.UpdateWindow();
    // The inner pass's end shows nothing: the outer one still runs.
    surface.EndReceivedOutput();
    RECT update{};
    EXPECT_FALSE(platform::GetUpdateRect(window, &update, platform::FALSE));
    EXPECT_TRUE(painted.empty());

    // The first output of the window is painted as the pass ends.
    surface.EndReceivedOutput();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].left, 5);
    EXPECT_EQ(painted[0].top, 20);
    EXPECT_EQ(painted[0].right, 120);
    EXPECT_EQ(painted[0].bottom, 70);
    platform::DestroyWindow(window);
}

}  // namespace
