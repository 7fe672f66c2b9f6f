// The tab control as a session tab bar uses it: tab widths with images and a minimum width,
// highlighted tabs, scroll arrows when the tabs do not fit, clicks that never take the focus,
// the mouse let through beside the tabs, and tips whose text the parent gives.
#include <gtest/gtest.h>

#include "control_test_support.h"
#include "platform/controls/tab_control.h"
#include "platform/controls/tooltip.h"
#include "platform/controls/up_down.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/framework/device_context.h"
#include "platform/window/message_clock.h"

namespace platform {
namespace {

// Drives a tab control purely by window messages and injected mouse input, then checks the tab
// rectangles, the selection and what the parent was told. MakeTabs builds the strip under the
// recorder's parent window and empties the recorder, so a later Take returns just what the test
// itself caused. Injected input waits in the queue until PumpUntilIdle delivers it, while sent
// messages act at once. Rectangles are read again after a change, because a new text, image, font
// or scroll position moves the tabs.
class TabControlTest : public ::testing::Test {
protected:
    HWND MakeTabs(DWORD style, int width, int count) {
        HWND tabs = recorder_.Create(WC_TABCONTROL, style, width, 24);
        for (int index = 0; index < count; ++index) {
            std::u16string text =
                u"Session " + std::u16string(1, static_cast<char16_t>('A' + index));
            // No image (-1) and a param of index + 100, so a param cannot be mistaken for a tab's
            // index.
            TCITEMW item{TCIF_TEXT | TCIF_PARAM, 0, 0, text.data(), 0, -1, index + 100};
            SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(&item));
        }
        PumpUntilIdle();
        recorder_.Take();
        return tabs;
    }
    static RECT Rect(HWND tabs, int index) {
        RECT rect{};
        SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    // The scroll arrows are looked up as the first child window of the tab control; the result is
    // null when it has no child.
    static HWND Arrows(HWND tabs) { return GetWindow(tabs, GW_CHILD); }

    test::NotificationRecorder recorder_;
};

TEST_F(TabControlTest, TabsAreAsWideAsImageAndTextAndAtLeastTheMinimum) {
    HWND tabs = MakeTabs(0, 600, 2);
    const LONG plain = Rect(tabs, 0).right - Rect(tabs, 0).left;
    // No picture is ever added to this list, so the extra width expected below comes from the
    // list's 12 pixel image size alone.
    HIMAGELIST images = ImageList_Create(12, 12, ILC_COLOR32, 1, 0);
    SendMessageW(tabs, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    TCITEMW item{TCIF_IMAGE, 0, 0, nullptr, 0, 0, 0};
    SendMessageW(tabs, TCM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(Rect(tabs, 0).right - Rect(tabs, 0).left, plain + 12 + 3);  // image and its gap
    EXPECT_EQ(Rect(tabs, 1).left, Rect(tabs, 0).right);
    EXPECT_EQ(SendMessageW(tabs, TCM_SETMINTABWIDTH, 0, 200), 0);
    EXPECT_EQ(Rect(tabs, 1).right - Rect(tabs, 1).left, 200);
    // The message returns the minimum it replaces, here the 200 set above, and -1 goes back to the
    // default.
    EXPECT_EQ(SendMessageW(tabs, TCM_SETMINTABWIDTH, 0, -1), 200);
    // The plain width was measured on tab 0, so this relies on "Session A" and "Session B" being
    // equally wide.
    EXPECT_EQ(Rect(tabs, 1).right - Rect(tabs, 1).left, plain);
    ImageList_Destroy(images);
}

// The tabs keep their texts' widths; a new text or a new font is measured again.
TEST_F(TabControlTest, ANewTextOrFontGivesTheTabItsNewWidth) {
    // Texts measured in the raster back end's fonts.
    RasterWindows windows;
    // The factory is swapped before the tabs exist and put back at the end. The checks in between
    // are EXPECTs, which do not leave the test, so a failing one still reaches the restore.
    const DeviceContextFactory previous = SetDeviceContextFactory(windows.Factory());
    HWND tabs = MakeTabs(0, 600, 2);
    const LONG before = Rect(tabs, 0).right - Rect(tabs, 0).left;
    std::u16string longer = u"Session A with a longer name";
    TCITEMW item{TCIF_TEXT, 0, 0, longer.data(), 0, -1, 0};
    SendMessageW(tabs, TCM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    const LONG wider = Rect(tabs, 0).right - Rect(tabs, 0).left;
    EXPECT_GT(wider, before);
    EXPECT_EQ(Rect(tabs, 1).left, Rect(tabs, 0).right);

    LOGFONTW big{};
    // A negative height asks for the height of the characters, not of the whole line cell.
    big.lfHeight = -40;
    HFONT font = CreateFontIndirectW(&big);
    SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_GT(Rect(tabs, 0).right - Rect(tabs, 0).left, wider);
    EXPECT_EQ(Rect(tabs, 1).left, Rect(tabs, 0).right);
    // The control lets go of the font before it is deleted; otherwise it would still hold a dead
    // handle.
    SendMessageW(tabs, WM_SETFONT, 0, TRUE);
    DeleteObject(font);
    SetDeviceContextFactory(previous);
}

TEST_F(TabControlTest, HighlightedTabsAndExtendedStylesAreKept) {
    HWND tabs = MakeTabs(0, 600, 3);
    EXPECT_TRUE(SendMessageW(tabs, TCM_HIGHLIGHTITEM, 1, MAKELPARAM(TRUE, 0)));
    TCITEMW item{TCIF_STATE, 0, TCIS_HIGHLIGHTED, nullptr, 0, 0, 0};
    SendMessageW(tabs, TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.dwState, TCIS_HIGHLIGHTED);
    SendMessageW(tabs, TCM_HIGHLIGHTITEM, 1, MAKELPARAM(FALSE, 0));
    // The same record is read into again, so the control must write the cleared state over the
    // value left from the first read.
    SendMessageW(tabs, TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.dwState, 0u);
    // Three tabs have the indexes 0 to 2, so 7 names no tab and the message fails.
    EXPECT_FALSE(SendMessageW(tabs, TCM_HIGHLIGHTITEM, 7, MAKELPARAM(TRUE, 0)));
    SendMessageW(tabs, TCM_SETEXTENDEDSTYLE, 0, TCS_EX_FLATSEPARATORS);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETEXTENDEDSTYLE, 0, 0), TCS_EX_FLATSEPARATORS);
}

TEST_F(TabControlTest, ArrowsScrollTabsThatDoNotFit) {
    HWND tabs = MakeTabs(0, 200, 8);
    HWND arrows = Arrows(tabs);
    ASSERT_NE(arrows, nullptr);
    EXPECT_TRUE(IsWindowVisible(arrows));
    // The first tab in view starts 2 pixels from the left. The checks below use this edge to tell
    // which tab is scrolled to the front.
    EXPECT_EQ(Rect(tabs, 0).left, 2);
    // What a drag over the strip sends: scroll to the third tab.
    SendMessageW(tabs, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2), 0);
    EXPECT_EQ(Rect(tabs, 2).left, 2);
    // The arrows must follow a scroll they did not cause, or their next click would count from an
    // old position.
    EXPECT_EQ(LOWORD(SendMessageW(arrows, UDM_GETPOS, 0, 0)), 2);
    // The right arrow scrolls one further; the left one back.
    RECT place{};
    GetClientRect(arrows, &place);
    test::Click(arrows, place.right - 3, 3);
    EXPECT_EQ(Rect(tabs, 3).left, 2);
    test::Click(arrows, 3, 3);
    EXPECT_EQ(Rect(tabs, 2).left, 2);
    // The selection comes into view; tabs scrolled out take no clicks.
    SendMessageW(tabs, TCM_SETCURSEL, 7, 0);
    // The two arrows take 17 pixels each at the right end, so the selected tab has to end at 200 -
    // 34 = 166 or before.
    EXPECT_LE(Rect(tabs, 7).right, 200 - 2 * 17);
    TCHITTESTINFO hit{POINT{Rect(tabs, 0).left + 2, 10}, 0};
    EXPECT_EQ(SendMessageW(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
    // Room enough again: the arrows go and the first tab comes back.
    MoveWindow(tabs, 10, 10, 1200, 24, TRUE);
    EXPECT_FALSE(IsWindowVisible(arrows));
    EXPECT_EQ(Rect(tabs, 0).left, 2);
}

TEST_F(TabControlTest, AClickSelectsWithoutTheFocusAndBesideTheTabsFallsThrough) {
    HWND tabs = MakeTabs(TCS_FOCUSNEVER, 400, 2);
    // Another window holds the focus, so a click that took it would show. Its id 101 keeps its own
    // reports apart from the tab control's 100.
    HWND focused = recorder_.Create(WC_BUTTON, 0, 40, 20, u"other", 101, 10, 60);
    SetFocus(focused);
    const RECT second = Rect(tabs, 1);
    test::Click(tabs, second.left + 4, 8);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(GetFocus(), focused);
    // The whole list is compared: the parent is asked first, told second, and hears nothing else.
    EXPECT_EQ(recorder_.Take(),
              (std::vector<std::string>{
                  "notify 100 " + std::to_string(static_cast<int>(TCN_SELCHANGING)),
                  "notify 100 " + std::to_string(static_cast<int>(TCN_SELCHANGE))}));
    // Beside the tabs the parent gets the press.
    InjectMouseInput(tabs, WM_LBUTTONDOWN, 390, 8);
    MSG message{};
    // The press is taken from the queue undispatched, so that its target window can be read.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(message.hwnd, recorder_.parent);
    // The position is in the parent's coordinates: the strip's left edge at 10 plus 390 makes 400.
    EXPECT_EQ(GET_X_LPARAM(message.lParam), 10 + 390);
    InjectMouseInput(tabs, WM_LBUTTONUP, 390, 8);
    PumpUntilIdle();
}

TEST_F(TabControlTest, TipsAskTheParentForTheTabsText) {
    VirtualClock clock;
    HWND tabs = MakeTabs(TCS_TOOLTIPS, 400, 2);
    HWND tips = reinterpret_cast<HWND>(SendMessageW(tabs, TCM_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tips, nullptr);
    // 99 is no tab's index, so a handler that was never asked cannot pass for one that was.
    UINT_PTR askedFor = 99;
    recorder_.answer = [&](NMHDR* header) {
        if (header->code == TTN_GETDISPINFOW) {
            askedFor = header->idFrom;
            // A literal outlives the handler, so the pointer stays valid after the answer returns.
            reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText =
                const_cast<char16_t*>(u"user@host: ~/work");
        }
        return static_cast<LRESULT>(0);
    };
    const RECT second = Rect(tabs, 1);
    InjectMouseInput(tabs, WM_MOUSEMOVE, second.left + 5, 8);
    PumpUntilIdle();
    // The first pump delivers the move that starts the wait, the clock then makes the wait run
    // out, and the second pump delivers the timer. Time stands still without the Advance.
    clock.Advance(500);
    PumpUntilIdle();
    // The tip is identified by the tab's index 1, not by its param 101.
    EXPECT_EQ(askedFor, 1u);
    EXPECT_EQ(test::TextOf(tips), u"user@host: ~/work");
}

}  // namespace
}  // namespace platform
