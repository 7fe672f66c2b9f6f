// The command bars' popups as windows of their own: shown beyond a small owner, kept whole
// near the screen's edges, holding the mouse while open, and closed by a click elsewhere or
// by another window taking the mouse.
#include <gtest/gtest.h>

#include "bars_test_support.h"
#include "platform/framework/modal_responder.h"
#include "platform/window/virtual_keys.h"

namespace platform {
namespace {

using test::BarsFixture;

RECT ScreenRectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT OnScreen(HWND owner, const RECT& rect) {
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    return RECT{rect.left + origin.x, rect.top + origin.y, rect.right + origin.x,
                rect.bottom + origin.y};
}

void ExpectSameRect(const RECT& a, const RECT& b) {
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.right, b.right);
    EXPECT_EQ(a.bottom, b.bottom);
}

TEST(CommandBarsPopups, MenusShowInWindowsOfTheirOwnBeyondASmallOwner) {
    BarsFixture fixture;
    CommandBars& bars = *fixture.bars;
    const HWND frame = fixture.frame.GetSafeHwnd();
    MoveWindow(frame, 200, 150, 140, 40, TRUE);
    bars.RecalcLayout(RECT{0, 0, 140, 40});

    fixture.Click(bars.GetMenuBar()->GetAt(0)->rect);
    ASSERT_EQ(bars.GetOpenPopups().size(), 1u);
    std::vector<HWND> popups = bars.GetPopupWindows();
    ASSERT_EQ(popups.size(), 1u);
    const RECT file = ScreenRectOf(popups[0]);
    ExpectSameRect(file, OnScreen(frame, bars.GetOpenPopups()[0].bar->rect));
    EXPECT_GT(file.bottom, ScreenRectOf(frame).bottom) << "the menu reaches below its owner";
    EXPECT_TRUE(IsWindowVisible(popups[0]));
    EXPECT_EQ(GetCapture(), popups[0]);

    // A submenu opens in a second window right of the first.
    fixture.Press(VK_DOWN);
    fixture.Press(VK_DOWN);
    fixture.Press(VK_DOWN);
    fixture.Press(VK_RIGHT);
    popups = bars.GetPopupWindows();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(ScreenRectOf(popups[1]).left, file.right);
    fixture.Press(VK_LEFT);
    EXPECT_EQ(bars.GetPopupWindows().size(), 1u);

    // A click on an item, which the capture brings to the menu's window, runs it.
    fixture.Click(bars.FindControl(ID_QUICK_CONNECT)->rect);
    EXPECT_EQ(fixture.TakeCommands(), std::vector<UINT>{ID_QUICK_CONNECT});
    EXPECT_TRUE(bars.GetPopupWindows().empty());
    EXPECT_FALSE(IsWindow(popups[0]));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST(CommandBarsPopups, AMenuNearTheScreensEdgeOpensWhereItIsSeenWhole) {
    BarsFixture fixture;
    CommandBars& bars = *fixture.bars;
    const HWND frame = fixture.frame.GetSafeHwnd();
    // The headless screen is 1920 x 1080; the frame's menu bar lies 30 pixels above its
    // bottom and its Help menu 40 pixels left of its right edge.
    const RECT help = bars.GetMenuBar()->GetAt(3)->rect;
    MoveWindow(frame, 1880 - help.left, 1050 - help.top, 480, 300, TRUE);
    fixture.Click(help);
    ASSERT_EQ(bars.GetPopupWindows().size(), 1u);
    const RECT shown = ScreenRectOf(bars.GetPopupWindows()[0]);
    const RECT item = OnScreen(frame, help);
    EXPECT_EQ(shown.bottom, item.top) << "above its item";
    EXPECT_EQ(shown.right, item.right) << "ending at its item's right";
    EXPECT_LE(shown.right, 1920);
    fixture.Press(VK_ESCAPE);
    fixture.Press(VK_ESCAPE);

    // A context menu in the corner opens up and left of its point.
    CommandBar* context = bars.FindContextMenu(IDR_TERMINAL_CONTEXT);
    ModalResponder previous =
        SetModalResponder([](const ModalPrompt&) { return std::optional<int>(0); });
    POINT corner{1915, 1075};
    ScreenToClient(frame, &corner);
    bars.TrackPopupMenu(context, TPM_RETURNCMD, corner.x, corner.y);
    const RECT placed = OnScreen(frame, context->rect);
    EXPECT_EQ(placed.right, 1915);
    EXPECT_EQ(placed.bottom, 1075);
    SetModalResponder(previous);
}

TEST(CommandBarsPopups, AClickElsewhereOrAnotherCaptureClosesTheMenus) {
    BarsFixture fixture;
    CommandBars& bars = *fixture.bars;
    const HWND frame = fixture.frame.GetSafeHwnd();
    fixture.Click(bars.GetMenuBar()->GetAt(1)->rect);
    ASSERT_EQ(bars.GetPopupWindows().size(), 1u);
    fixture.Mouse(WM_RBUTTONDOWN, RECT{400, 250, 402, 252});
    EXPECT_TRUE(bars.GetPopupWindows().empty());
    EXPECT_FALSE(bars.IsInMenuMode());

    fixture.Click(bars.GetMenuBar()->GetAt(1)->rect);
    ASSERT_EQ(bars.GetPopupWindows().size(), 1u);
    SetCapture(frame);  // a drag starting, say
    fixture.Pump();
    EXPECT_TRUE(bars.GetPopupWindows().empty());
    EXPECT_FALSE(bars.IsInMenuMode());
    ReleaseCapture();
    EXPECT_TRUE(fixture.TakeCommands().empty());
}

}  // namespace
}  // namespace platform
