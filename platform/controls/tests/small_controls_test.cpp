// The progress bar, trackbar, up-down control with its buddy, tab control and status bar
// driven by their messages, keys and clicks, with what they report to their parent.
#include <gtest/gtest.h>

#include "control_test_support.h"
#include "platform/controls/edit.h"
#include "platform/controls/progress.h"
#include "platform/controls/status_bar.h"
#include "platform/controls/tab_control.h"
#include "platform/controls/trackbar.h"
#include "platform/controls/up_down.h"
#include "platform/window/message_clock.h"

namespace platform {
namespace {

// Records the scroll messages a parent gets, as "h CODE POS" or "v CODE POS".
std::vector<std::string> scrollLog;

// The low word of wParam is the scroll code and the high word the position, read as signed so that
// a negative one stays negative.
LRESULT ScrollParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HSCROLL || message == WM_VSCROLL) {
        scrollLog.push_back(std::string(message == WM_HSCROLL ? "h " : "v ") +
                            std::to_string(LOWORD(wParam)) + " " +
                            std::to_string(static_cast<short>(HIWORD(wParam))));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// SetUp puts Parent in front of the recorder's own window procedure, so scroll messages land in
// scrollLog while the rest still reach the recorder. The log is global and is therefore emptied
// for each test.
class SmallControls : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorder's parent also logs the scroll messages.
        original_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            recorder_.parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SmallControls::Parent)));
        scrollLog.clear();
    }
    // Messages other than scrolling must go on to the original procedure, or the recorder would
    // see no notifications and its answers would have no effect.
    static LRESULT Parent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_HSCROLL || message == WM_VSCROLL) {
            return ScrollParentProcedure(window, message, wParam, lParam);
        }
        return CallWindowProcW(original_, window, message, wParam, lParam);
    }
    test::NotificationRecorder recorder_;
    // Static because a window procedure has no object to reach it through.
    static inline WNDPROC original_ = nullptr;
};

TEST_F(SmallControls, AProgressBarStaysInItsRangeAndStepsRound) {
    HWND bar = recorder_.Create(PROGRESS_CLASS, 0, 100, 10);
    // The answer is the range before the change, 0 to 100, packed into two words.
    EXPECT_EQ(SendMessageW(bar, PBM_SETRANGE32, 10, 50), MAKELPARAM(0, 100));
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 10);  // pulled into the range
    SendMessageW(bar, PBM_SETPOS, 90, 0);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 50);
    SendMessageW(bar, PBM_SETSTEP, 15, 0);
    // The answer is the position before the step. 50 + 15 = 65 is 15 past the end, so the bar goes
    // on at 10 + 15 = 25.
    EXPECT_EQ(SendMessageW(bar, PBM_STEPIT, 0, 0), 50);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 25);  // past the end: round to the start
    // Unlike a step, a delta stops at the limit: 25 - 100 is held at 10. The negative number
    // passes through the unsigned WPARAM and is read back as signed.
    SendMessageW(bar, PBM_DELTAPOS, static_cast<WPARAM>(-100), 0);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 10);
    PBRANGE range{};
    // FALSE asks for the upper limit as the answer; the record gets both.
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range)), 50);
    EXPECT_EQ(range.iLow, 10);
}

TEST_F(SmallControls, ATrackbarMovesByKeysAndClicksAndReportsEachMove) {
    HWND track = recorder_.Create(TRACKBAR_CLASS, WS_TABSTOP, 116, 20);
    SendMessageW(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    SendMessageW(track, TBM_SETPAGESIZE, 0, 3);
    SetFocus(track);
    test::PressKey(VK_RIGHT);
    test::PressKey(VK_NEXT);
    test::PressKey(VK_END);
    EXPECT_EQ(SendMessageW(track, TBM_GETPOS, 0, 0), 10);
    test::Click(track, 10, 10);  // left of the thumb: a page down... toward the start
    EXPECT_EQ(SendMessageW(track, TBM_GETPOS, 0, 0), 7);
    // Each move sends its own code and then 8, the end of the move. Right is a line (1, to 1),
    // Page Down a page (3, to 4), End the bottom (7, to 10), and the click a page up (2, to 7).
    EXPECT_EQ(scrollLog, (std::vector<std::string>{"h 1 1", "h 8 1", "h 3 4", "h 8 4", "h 7 10",
                                                   "h 8 10", "h 2 7", "h 8 7"}));
    // Dragging the thumb tracks and ends with its position.
    scrollLog.clear();
    // A position set by message is not reported, so the log below starts with the drag.
    SendMessageW(track, TBM_SETPOS, TRUE, 0);
    InjectMouseInput(track, WM_LBUTTONDOWN, 8, 10);
    // The 50 pixels from 8 to 58 move the thumb five steps, ten pixels to a step.
    InjectMouseInput(track, WM_MOUSEMOVE, 58, 10);
    InjectMouseInput(track, WM_LBUTTONUP, 58, 10);
    PumpUntilIdle();
    EXPECT_EQ(SendMessageW(track, TBM_GETPOS, 0, 0), 5);
    // Code 5 follows the thumb while it is dragged, 4 gives the place where it was let go, and 8
    // ends the move.
    EXPECT_EQ(scrollLog, (std::vector<std::string>{"h 5 5", "h 4 5", "h 8 5"}));
}

TEST_F(SmallControls, TrackbarTicksStandAtTheEndsTheFrequencyAndWhereSet) {
    // An opacity slider: 15 to 255 with a tick every 15.
    HWND slider = recorder_.Create(TRACKBAR_CLASS, TBS_AUTOTICKS, 260, 24);
    SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(15, 255));
    SendMessageW(slider, TBM_SETTICFREQ, 15, 0);
    EXPECT_EQ(SendMessageW(slider, TBM_GETNUMTICS, 0, 0), 2 + 15);  // 30 .. 240 and the ends
    // TBM_GETTIC counts from 0 and leaves out the two ends: tick 0 is 30 and tick 14 is 30 + 14 *
    // 15 = 240, so 15 has no tick.
    EXPECT_EQ(SendMessageW(slider, TBM_GETTIC, 0, 0), 30);
    EXPECT_EQ(SendMessageW(slider, TBM_GETTIC, 14, 0), 240);
    EXPECT_EQ(SendMessageW(slider, TBM_GETTIC, 15, 0), -1);
    const LRESULT first = SendMessageW(slider, TBM_GETTICPOS, 0, 0);
    const LRESULT second = SendMessageW(slider, TBM_GETTICPOS, 1, 0);
    EXPECT_GT(second, first);
    // Set ticks join the automatic ones once; outside the range they are refused.
    EXPECT_TRUE(SendMessageW(slider, TBM_SETTIC, 0, 100));
    EXPECT_TRUE(SendMessageW(slider, TBM_SETTIC, 0, 105));  // an automatic one already
    // The range's own end cannot be set as a tick either.
    EXPECT_FALSE(SendMessageW(slider, TBM_SETTIC, 0, 255));
    // Of the three, 100 alone adds a tick: 105 is 7 * 15 and already there, and 255 was refused.
    EXPECT_EQ(SendMessageW(slider, TBM_GETNUMTICS, 0, 0), 2 + 15 + 1);
    SendMessageW(slider, TBM_CLEARTICS, TRUE, 0);
    EXPECT_EQ(SendMessageW(slider, TBM_GETNUMTICS, 0, 0), 2 + 15);
    SetWindowLongW(slider, GWL_STYLE, GetWindowLongW(slider, GWL_STYLE) | TBS_NOTICKS);
    EXPECT_EQ(SendMessageW(slider, TBM_GETNUMTICS, 0, 0), 0);
}

TEST_F(SmallControls, AnUpDownStepsItsBuddyAndTheParentMayRefuse) {
    // The edit is made before the arrows because UDS_AUTOBUDDY takes the window that precedes them
    // in z-order.
    HWND buddy = recorder_.Create(WC_EDIT, 0, 60, 20, u"", 101, 10, 10);
    HWND arrows = recorder_.Create(UPDOWN_CLASS, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT,
                                   16, 10, u"", 102);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(arrows, UDM_GETBUDDY, 0, 0)), buddy);
    RECT buddyRect{};
    RECT arrowsRect{};
    GetWindowRect(buddy, &buddyRect);
    GetWindowRect(arrows, &arrowsRect);
    EXPECT_EQ(buddyRect.right, arrowsRect.left);  // inside the buddy's old width
    // Made 10 pixels high, the arrows have taken the buddy's height of 20.
    EXPECT_EQ(arrowsRect.bottom - arrowsRect.top, 20);
    // The platform's first range runs from 100 down to 0.
    EXPECT_EQ(SendMessageW(arrows, UDM_GETRANGE, 0, 0), MAKELPARAM(0, 100));
    SendMessageW(arrows, UDM_SETRANGE32, 0, 1500);
    SendMessageW(arrows, UDM_SETPOS32, 0, 999);
    EXPECT_EQ(test::TextOf(buddy), u"999");
    // One step up from 999 writes the text with its thousands separator and reports the new
    // position, followed by the end of the scroll.
    test::Click(arrows, 5, 2);  // the upper arrow
    EXPECT_EQ(test::TextOf(buddy), u"1,000");
    EXPECT_EQ(scrollLog, (std::vector<std::string>{"v 4 1000", "v 8 1000"}));
    // The position comes back from the buddy's text.
    SetWindowTextW(buddy, u"1,234");
    // The low word is the position, read with its separator, and the high word is 0 when the text
    // was a number. "12x" is not one, so there the high word must be set.
    EXPECT_EQ(SendMessageW(arrows, UDM_GETPOS, 0, 0), MAKELPARAM(1234, 0));
    SetWindowTextW(buddy, u"12x");
    EXPECT_NE(HIWORD(static_cast<std::uintptr_t>(SendMessageW(arrows, UDM_GETPOS, 0, 0))), 0);
    // A nonzero answer refuses the step. The code is checked before the cast, since the header
    // belongs to an NMUPDOWN in that notification alone; steps upward would still be allowed.
    recorder_.answer = [](NMHDR* header) -> LRESULT {
        return header->code == UDN_DELTAPOS && reinterpret_cast<NMUPDOWN*>(header)->iDelta < 0;
    };
    SetWindowTextW(buddy, u"5");
    test::Click(arrows, 5, 18);  // the lower arrow: refused
    EXPECT_EQ(test::TextOf(buddy), u"5");
    recorder_.answer = nullptr;
}

TEST_F(SmallControls, AnArrowHeldDownStepsFasterByTheAcceleration) {
    VirtualClock clock;
    HWND buddy = recorder_.Create(WC_EDIT, 0, 60, 20, u"", 101, 10, 10);
    HWND arrows = recorder_.Create(UPDOWN_CLASS, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_NOTHOUSANDS,
                                   16, 20, u"", 102, 70, 10);
    SendMessageW(arrows, UDM_SETRANGE32, 0, 32000);
    // Each pair is the seconds held and the step used from then on.
    const UDACCEL steps[] = {{0, 1}, {1, 50}, {2, 100}, {4, 500}};
    ASSERT_TRUE(
        SendMessageW(arrows, UDM_SETACCEL, std::size(steps), reinterpret_cast<LPARAM>(steps)));
    UDACCEL read[4] = {};
    EXPECT_EQ(SendMessageW(arrows, UDM_GETACCEL, 4, reinterpret_cast<LPARAM>(read)), 4);
    EXPECT_EQ(read[3].nInc, 500u);
    InjectMouseInput(arrows, WM_LBUTTONDOWN, 8, 3);
    PumpUntilIdle();
    EXPECT_EQ(test::TextOf(buddy), u"1");
    // After the first delay, then held past one, two and four seconds.
    for (const auto& [advance, shown] : {std::pair{500, u"2"}, std::pair{500, u"52"},
                                         std::pair{1000, u"152"}, std::pair{2000, u"652"}}) {
        // The press itself gave 1. At 500 ms the step is still 1, at one second it is 50 (2 + 50 =
        // 52), at two seconds 100 (152) and at four seconds 500 (652). Each advance yields one
        // step, however much time it covers, so the sizes of the advances matter to the expected
        // texts.
        clock.Advance(static_cast<ULONGLONG>(advance));
        PumpUntilIdle();
        EXPECT_EQ(test::TextOf(buddy), shown);
    }
    InjectMouseInput(arrows, WM_LBUTTONUP, 8, 3);
    PumpUntilIdle();
    clock.Advance(1000);
    PumpUntilIdle();
    EXPECT_EQ(test::TextOf(buddy), u"652");  // released: no more steps
    EXPECT_EQ(scrollLog.back(), "v 8 652");
}

TEST_F(SmallControls, ATabControlAsksBeforeItChangesAndTheProgramNeedNot) {
    HWND tabs = recorder_.Create(WC_TABCONTROL, WS_TABSTOP, 300, 200);
    for (const char16_t* title : {u"General", u"Colours", u"Keys"}) {
        std::u16string text = title;
        TCITEMW item{TCIF_TEXT, 0, 0, text.data(), 0, 0, 0};
        SendMessageW(tabs, TCM_INSERTITEMW, 99, reinterpret_cast<LPARAM>(&item));
    }
    EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 0);
    // Drops what was recorded while the tabs were made, so the next Take holds the click's
    // notifications alone.
    recorder_.Take();
    RECT second{};
    SendMessageW(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    test::Click(tabs, second.left + 3, second.top + 3);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1);
    const std::string changing = "notify 100 " + std::to_string(static_cast<int>(TCN_SELCHANGING));
    const std::string changed = "notify 100 " + std::to_string(static_cast<int>(TCN_SELCHANGE));
    // The question has to come before the news of the change.
    EXPECT_EQ(recorder_.Take(), (std::vector<std::string>{changing, changed}));
    // Answers 1 to TCN_SELCHANGING, which forbids the change, so the key below leaves tab 1
    // selected.
    recorder_.answer = [](NMHDR* header) -> LRESULT { return header->code == TCN_SELCHANGING; };
    test::PressKey(VK_RIGHT);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1);
    recorder_.answer = nullptr;
    recorder_.Take();
    // Returns the tab selected before, and the empty record after it shows that a change by
    // message neither asks nor tells the parent.
    EXPECT_EQ(SendMessageW(tabs, TCM_SETCURSEL, 2, 0), 1);
    EXPECT_TRUE(recorder_.Take().empty());
    RECT display{0, 0, 300, 200};
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    EXPECT_GT(display.top, second.bottom - 1);
    // FALSE turned the window's rectangle into the page area below the tabs; TRUE is the inverse,
    // so the top comes back to 0.
    SendMessageW(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&display));
    EXPECT_EQ(display.top, 0);
}

TEST_F(SmallControls, AStatusBarKeepsItsPartsAndSitsAtTheBottom) {
    // The 10 by 10 size asked for is ignored: the bar spans its parent's width and sits on its
    // lower edge.
    HWND status = recorder_.Create(STATUSCLASSNAME, SBARS_SIZEGRIP, 10, 10, u"", 103);
    RECT parent{};
    GetClientRect(recorder_.parent, &parent);
    RECT rect{};
    GetWindowRect(status, &rect);
    POINT origin{rect.left, rect.top};
    ScreenToClient(recorder_.parent, &origin);
    EXPECT_EQ(origin.y + (rect.bottom - rect.top), parent.bottom);
    EXPECT_EQ(rect.right - rect.left, parent.right);
    // These are the parts' right edges. Part 0 runs from 0 to 100, and -1 lets part 1 reach the
    // bar's end. With two parts, index 2 is refused.
    const int edges[] = {100, -1};
    EXPECT_TRUE(SendMessageW(status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges)));
    EXPECT_TRUE(SendMessageW(status, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(u"Ready")));
    EXPECT_FALSE(SendMessageW(status, SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(u"none")));
    char16_t text[16] = {};
    EXPECT_EQ(SendMessageW(status, SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_EQ(std::u16string(text), u"Ready");
    RECT last{};
    SendMessageW(status, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&last));
    EXPECT_EQ(last.left, 100);
    EXPECT_EQ(last.right, parent.right);
    int read[4] = {};
    // The answer is the number of parts the bar has, though room for four was offered. The -1
    // comes back as it was set, not as a pixel position.
    EXPECT_EQ(SendMessageW(status, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(read)), 2);
    EXPECT_EQ(read[1], -1);
    // A new size of the parent, passed on, moves it along.
    MoveWindow(recorder_.parent, 0, 0, 500, 300, TRUE);
    // The message carries no size, so the bar has to take the new width from its parent.
    SendMessageW(status, WM_SIZE, 0, 0);
    GetClientRect(recorder_.parent, &parent);
    GetWindowRect(status, &rect);
    EXPECT_EQ(rect.right - rect.left, parent.right);
}

}  // namespace
}  // namespace platform
