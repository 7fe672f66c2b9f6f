// The controls' pop-ups near the screen's edges: a combo box's dropped list opens above a
// field at the bottom of the screen, and a tooltip at the pointer in the bottom right
// corner stays whole, above and left of the pointer.
#include <gtest/gtest.h>

#include "control_test_support.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/tooltip.h"
#include "platform/window/message_clock.h"

namespace platform {
namespace {

// The headless screen is one 1920 x 1080 monitor.
constexpr RECT kScreen{0, 0, 1920, 1080};

// Gives screen coordinates, so that windows with different parents can be compared directly.
RECT ScreenRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

TEST(ControlPopupEdges, ADroppedListAtTheBottomOpensAboveItsField) {
    test::NotificationRecorder recorder;
    // The parent's top lands at 1080 - 60 = 1020, too low for a list to open downwards from the
    // field.
    MoveWindow(recorder.parent, 1700, kScreen.bottom - 60, 300, 60, TRUE);
    HWND combo = recorder.Create(WC_COMBOBOX, CBS_DROPDOWNLIST, 120, 100);
    for (const char16_t* text : {u"alpha", u"beta", u"gamma"}) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    // The dropped list is a window of its own, so it is looked up apart from the combo box.
    HWND list = test::DroppedListOf(recorder.parent);
    ASSERT_NE(list, nullptr);
    const RECT field = ScreenRect(combo);
    const RECT dropped = ScreenRect(list);
    EXPECT_EQ(dropped.bottom, field.top);
    EXPECT_EQ(dropped.left, field.left);
    // More than 10 pixels for each of the three strings, so the list was not squeezed to fit.
    EXPECT_GT(dropped.bottom - dropped.top, 3 * 10);
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST(ControlPopupEdges, ATipInTheCornerStaysWholeAboveThePointer) {
    // Stands before the tip is made, so that its delay runs on this clock and the test need not
    // wait.
    VirtualClock clock;
    test::NotificationRecorder recorder;
    MoveWindow(recorder.parent, kScreen.right - 100, kScreen.bottom - 60, 100, 60, TRUE);
    HWND tool = recorder.Create(WC_STATIC, 0, 90, 30, u"tool", 7, 0, 0);
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASS, u"", 0, 0, 0, 0, 0, recorder.parent, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(GetWindowLongW(tip, GWL_STYLE) & WS_POPUP, 0) << "a tip is always a pop-up";
    EXPECT_EQ(GetWindowLongW(tip, GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST),
              static_cast<LONG>(WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_IDISHWND;
    info.hwnd = recorder.parent;
    // With TTF_IDISHWND the id is the tool's window handle, not a number.
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = const_cast<char16_t*>(u"A tip too long for the corner of the screen");
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    MSG move{tool, WM_MOUSEMOVE, 0, MAKELPARAM(80, 25), 0, {}};
    // The tip learns of the pointer from this relayed message, which starts its delay.
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
    clock.Advance(500);
    // Advancing the clock makes the timer due; the tip appears once the timer message is
    // dispatched here.
    PumpUntilIdle();
    ASSERT_TRUE(IsWindowVisible(tip));
    POINT pointer{80, 25};
    // The pointer was given in the tool's coordinates, while the tip's rectangle is in the
    // screen's.
    ClientToScreen(tool, &pointer);
    const RECT shown = ScreenRect(tip);
    EXPECT_LE(shown.right, kScreen.right);
    EXPECT_EQ(shown.bottom, pointer.y) << "above the pointer";
    EXPECT_LT(shown.left, pointer.x);
    DestroyWindow(tip);
}

}  // namespace
}  // namespace platform
