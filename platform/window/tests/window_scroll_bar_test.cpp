// Window scroll bars and frames: the client area they take, their values, showing and
// hiding, a user's presses and drags reported as WM_VSCROLL and WM_HSCROLL, WM_NCHITTEST
// routing (transparent windows pass the mouse on), the wheel passed to the parent, and
// WM_NCPAINT for frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/window/message_clock.h"
#include "platform/window/window.h"
#include "platform/window/window_test_hooks.h"
#include "window_test_support.h"

namespace platform {
namespace {

// What the scroll window heard: "V<code> <position> <track position>" for WM_VSCROLL (H for
// WM_HSCROLL), the mouse messages that reached it and its WM_SIZE.
std::vector<std::string> scrollLog;

LRESULT ScrollWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_VSCROLL:
        case WM_HSCROLL: {
            const int bar = message == WM_VSCROLL ? SB_VERT : SB_HORZ;
            SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
            GetScrollInfo(window, bar, &info);
            scrollLog.push_back(
                (message == WM_VSCROLL ? "V" : "H") + std::to_string(LOWORD(wParam)) + " " +
                std::to_string(HIWORD(wParam)) + " " + std::to_string(info.nTrackPos));
            return 0;
        }
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            scrollLog.push_back("mouse " + std::to_string(message));
            return 0;
        case WM_SIZE:
            scrollLog.push_back("size " + std::to_string(LOWORD(lParam)) + "x" +
                                std::to_string(HIWORD(lParam)));
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureClass(u"Scroll Test Window", ScrollWindowProc);
        parent_ = CreateWindowExW(0, u"Scroll Test Window", u"", WS_OVERLAPPED | WS_VISIBLE, 0, 0,
                                  400, 300, nullptr, nullptr, nullptr, nullptr);
        // A 202 x 202 child with a border: a 200 x 200 client area before the bars.
        window_ = CreateWindowExW(0, u"Scroll Test Window", u"",
                                  WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 10,
                                  10, 202, 202, parent_, nullptr, nullptr, nullptr);
        PumpUntilIdle();
        scrollLog.clear();
    }
    void TearDown() override {
        DestroyWindow(parent_);
        PumpUntilIdle();
    }

    RECT Client() const {
        RECT client{};
        GetClientRect(window_, &client);
        return client;
    }
    void SetBar(int bar, int minimum, int maximum, UINT page, int position, UINT extra = 0) {
        SCROLLINFO info{sizeof(SCROLLINFO),
                        SIF_RANGE | SIF_PAGE | SIF_POS | extra,
                        minimum,
                        maximum,
                        page,
                        position,
                        0};
        SetScrollInfo(window_, bar, &info, TRUE);
    }
    SCROLLBARINFO BarInfo(LONG object) const {
        SCROLLBARINFO info{};
        info.cbSize = sizeof info;
        EXPECT_TRUE(GetScrollBarInfo(window_, object, &info));
        return info;
    }
    // A point of the vertical bar, `along` pixels from its top, in the window's client
    // coordinates (the bar lies right of the client area).
    POINT OnVerticalBar(int along) const { return POINT{Client().right + 8, along}; }
    void Mouse(UINT message, POINT point) {
        InjectMouseInput(window_, message, point.x, point.y);
        PumpUntilIdle();
    }

    HWND parent_ = nullptr;
    HWND window_ = nullptr;
};

TEST_F(ScrollBarTest, BarsTakeTheirRoomAndComeAndGoWithTheRange) {
    EXPECT_EQ(Client().right, 200 - kScrollBarSize);
    EXPECT_EQ(Client().bottom, 200 - kScrollBarSize);

    // Nothing to scroll hides a bar (the window learns its new size); a range shows it.
    SetBar(SB_HORZ, 0, 0, 0, 0);
    EXPECT_EQ(GetWindowLongW(window_, GWL_STYLE) & WS_HSCROLL, 0);
    EXPECT_EQ(Client().bottom, 200);
    SetBar(SB_HORZ, 0, 99, 50, 0);
    EXPECT_NE(GetWindowLongW(window_, GWL_STYLE) & WS_HSCROLL, 0);
    EXPECT_EQ(scrollLog, (std::vector<std::string>{"size 183x200", "size 183x183"}));

    // A page as large as the range leaves nothing to scroll; SIF_DISABLENOSCROLL keeps the
    // bar, disabled, instead of hiding it.
    SetBar(SB_VERT, 0, 99, 100, 0);
    EXPECT_EQ(GetWindowLongW(window_, GWL_STYLE) & WS_VSCROLL, 0);
    SetBar(SB_VERT, 0, 99, 100, 0, SIF_DISABLENOSCROLL);
    EXPECT_NE(GetWindowLongW(window_, GWL_STYLE) & WS_VSCROLL, 0);
    EXPECT_NE(BarInfo(OBJID_VSCROLL).rgstate[0] & STATE_SYSTEM_UNAVAILABLE, 0u);
    EXPECT_EQ(BarInfo(OBJID_VSCROLL).xyThumbBottom, 0);

    EXPECT_TRUE(ShowScrollBar(window_, SB_BOTH, FALSE));
    EXPECT_EQ(Client().right, 200);
    EXPECT_EQ(Client().bottom, 200);
}

TEST_F(ScrollBarTest, ValuesAreKeptWithinTheRange) {
    struct Case {
        int minimum, maximum;
        UINT page;
        int position;
        int kept;
        UINT keptPage;
    };
    const Case cases[] = {
        {0, 99, 10, 50, 50, 10},           // inside
        {0, 99, 10, 95, 90, 10},           // past the last page: the last page
        {0, 99, 10, -5, 0, 10},            // before the start
        {-20, 0, 5, -30, -20, 5},          // a negative range (scrollback above a screen)
        {0, 9, 50, 3, 0, 10},              // a page larger than the range is cut to it
        {0, 32010, 32000, 20, 11, 32000},  // the trick of a bar whose thumb fills it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minimum) + ".." + std::to_string(c.maximum) + " page " +
                     std::to_string(c.page) + " position " + std::to_string(c.position));
        SetBar(SB_VERT, c.minimum, c.maximum, c.page, c.position);
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(window_, SB_VERT, &info));
        EXPECT_EQ(info.nPos, c.kept);
        EXPECT_EQ(info.nPage, c.keptPage);
        EXPECT_EQ(GetScrollPos(window_, SB_VERT), c.kept);
    }
    SetBar(SB_VERT, 0, 99, 10, 40);
    EXPECT_EQ(SetScrollPos(window_, SB_VERT, 60, TRUE), 40);
    EXPECT_TRUE(SetScrollRange(window_, SB_VERT, 0, 50, TRUE));
    int minimum = -1;
    int maximum = -1;
    EXPECT_TRUE(GetScrollRange(window_, SB_VERT, &minimum, &maximum));
    EXPECT_EQ(maximum, 50);
    EXPECT_EQ(GetScrollPos(window_, SB_VERT), 41);  // 50 less the page plus one
    EXPECT_EQ(SetScrollInfo(window_, SB_CTL, nullptr, TRUE), 0);
    EXPECT_FALSE(GetScrollInfo(window_, 7, nullptr));
}

TEST_F(ScrollBarTest, PressesOnArrowsAndTrackRepeatUntilReleased) {
    VirtualClock clock;
    SetBar(SB_VERT, 0, 99, 10, 50);
    const SCROLLBARINFO bar = BarInfo(OBJID_VSCROLL);
    ASSERT_EQ(bar.dxyLineButton, kScrollBarSize);
    const int length = bar.rcScrollBar.bottom - bar.rcScrollBar.top;

    // The bottom arrow: a line at once, another after the first delay, then one each repeat.
    Mouse(WM_LBUTTONDOWN, OnVerticalBar(length - 3));
    EXPECT_NE(BarInfo(OBJID_VSCROLL).rgstate[5] & STATE_SYSTEM_PRESSED, 0u);
    clock.Advance(kScrollFirstDelay);
    PumpUntilIdle();
    clock.Advance(kScrollRepeatDelay);
    PumpUntilIdle();
    Mouse(WM_LBUTTONUP, OnVerticalBar(length - 3));
    EXPECT_EQ(scrollLog, (std::vector<std::string>{"V1 0 50", "V1 0 50", "V1 0 50", "V8 0 50"}));
    EXPECT_EQ(BarInfo(OBJID_VSCROLL).rgstate[5] & STATE_SYSTEM_PRESSED, 0u);
    scrollLog.clear();

    // The track above the thumb pages up; leaving the part stops the repeats.
    const int thumbTop = BarInfo(OBJID_VSCROLL).xyThumbTop;
    Mouse(WM_LBUTTONDOWN, OnVerticalBar(thumbTop - 5));
    Mouse(WM_MOUSEMOVE, OnVerticalBar(length - 3));
    clock.Advance(kScrollFirstDelay);
    PumpUntilIdle();
    Mouse(WM_LBUTTONUP, OnVerticalBar(length - 3));
    EXPECT_EQ(scrollLog, (std::vector<std::string>{"V2 0 50", "V8 0 50"}));
}

TEST_F(ScrollBarTest, ClicksThatComeFastEachScroll) {
    // A fast user: two clicks on the arrow (the second a double click) queued at once.
    test::EnsureClass(u"Scroll Test Window DblClk", ScrollWindowProc, CS_DBLCLKS);
    HWND window =
        CreateWindowExW(0, u"Scroll Test Window DblClk", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL,
                        220, 10, 100, 100, parent_, nullptr, nullptr, nullptr);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 99, 10, 0, 0};
    SetScrollInfo(window, SB_VERT, &info, TRUE);
    PumpUntilIdle();
    scrollLog.clear();
    VirtualClock clock;
    for (int click = 0; click < 2; ++click) {
        InjectMouseInput(window, WM_LBUTTONDOWN, 90, 95);
        InjectMouseInput(window, WM_LBUTTONUP, 90, 95);
    }
    PumpUntilIdle();
    EXPECT_EQ(scrollLog, (std::vector<std::string>{"V1 0 0", "V8 0 0", "V1 0 0", "V8 0 0"}));
    // The rest of a click and the next one came while the first press held the mouse: the
    // next press still goes to the bar under the pointer.
    scrollLog.clear();
    InjectMouseInput(window, WM_LBUTTONDOWN, 90, 95);
    PumpUntilIdle();
    for (UINT message : {WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}) {
        InjectMouseInput(window, message, 90, 95);
    }
    PumpUntilIdle();
    EXPECT_EQ(scrollLog, (std::vector<std::string>{"V1 0 0", "V8 0 0", "V1 0 0", "V8 0 0"}));
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndEndsAtThePositionWhole) {
    SetBar(SB_VERT, 0, 1000, 100, 0);
    const SCROLLBARINFO bar = BarInfo(OBJID_VSCROLL);
    const int travel = (bar.rcScrollBar.bottom - bar.rcScrollBar.top) - 2 * bar.dxyLineButton -
                       (bar.xyThumbBottom - bar.xyThumbTop);
    const int grip = (bar.xyThumbTop + bar.xyThumbBottom) / 2;
    Mouse(WM_LBUTTONDOWN, OnVerticalBar(grip));
    Mouse(WM_MOUSEMOVE, OnVerticalBar(grip + travel / 2));
    Mouse(WM_MOUSEMOVE, OnVerticalBar(grip + travel * 4));  // past the end: the last position
    Mouse(WM_LBUTTONUP, OnVerticalBar(grip + travel * 4));
    // Half the travel is half the highest position (901); the window moves the position
    // itself, so the bar's position stays 0 meanwhile. The window never saw the mouse.
    ASSERT_EQ(scrollLog.size(), 4u);
    EXPECT_EQ(scrollLog[0].substr(0, 3), "V5 ");
    const int half = std::stoi(scrollLog[0].substr(scrollLog[0].rfind(' ') + 1));
    EXPECT_NEAR(half, 450, 10);
    EXPECT_EQ(scrollLog[1], "V5 901 901");
    EXPECT_EQ(scrollLog[2], "V4 901 901");
    EXPECT_EQ(scrollLog[3], "V8 0 0");
    EXPECT_EQ(GetScrollPos(window_, SB_VERT), 0);
}

TEST_F(ScrollBarTest, TheHorizontalBarReportsWmHscroll) {
    SetBar(SB_HORZ, 0, 79, 40, 10);
    const RECT client = Client();
    Mouse(WM_LBUTTONDOWN, POINT{3, client.bottom + 8});
    Mouse(WM_LBUTTONUP, POINT{3, client.bottom + 8});
    EXPECT_EQ(scrollLog, (std::vector<std::string>{"H0 0 10", "H8 0 10"}));
}

TEST_F(ScrollBarTest, ADisabledBarTakesNoPress) {
    SetBar(SB_VERT, 0, 9, 10, 0, SIF_DISABLENOSCROLL);
    Mouse(WM_LBUTTONDOWN, OnVerticalBar(3));
    Mouse(WM_LBUTTONUP, OnVerticalBar(3));
    EXPECT_TRUE(scrollLog.empty());
}

class FrameRoutingTest : public ::testing::Test {
protected:
    void SetUp() override { test::MessageLog::Get().Clear(); }
    void TearDown() override {
        DestroyWindow(parent_);
        PumpUntilIdle();
        test::MessageLog::Get().Clear();
    }
    HWND parent_ = nullptr;
};

TEST_F(FrameRoutingTest, ATransparentWindowPassesTheMouseBeneath) {
    parent_ = test::MakeRecordingWindow("parent", nullptr, WS_OVERLAPPED | WS_VISIBLE);
    HWND lower = CreateWindowExW(0, test::kRecordingClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, 100,
                                 100, parent_, nullptr, nullptr, nullptr);
    HWND upper = CreateWindowExW(0, test::kRecordingClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, 100,
                                 100, parent_, nullptr, nullptr, nullptr);
    BringWindowToTop(upper);
    test::MessageLog::Get().Name(lower, "lower");
    test::MessageLog::Get().Name(upper, "upper");
    test::MessageLog::Get().Reply(upper, WM_NCHITTEST,
                                  [](WPARAM, LPARAM) { return static_cast<LRESULT>(-1); });
    PumpUntilIdle();
    test::MessageLog::Get().Take();
    InjectMouseInput(upper, WM_LBUTTONDOWN, 20, 30);
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, lower);
    EXPECT_EQ(message.message, WM_LBUTTONDOWN);
    EXPECT_EQ(GET_X_LPARAM(message.lParam), 20);
    EXPECT_EQ(GET_Y_LPARAM(message.lParam), 30);
    // Both were asked where the pointer is (WM_NCHITTEST, 132).
    const std::vector<std::string> lines = test::MessageLog::Get().Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "upper 132"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "lower 132"), lines.end());
}

TEST_F(FrameRoutingTest, AFramePressBecomesItsNonClientMessage) {
    parent_ = test::MakeRecordingWindow("parent", nullptr, WS_OVERLAPPED | WS_VISIBLE);
    HWND framed = CreateWindowExW(0, test::kRecordingClass, u"", WS_CHILD | WS_VISIBLE | WS_BORDER,
                                  10, 10, 50, 50, parent_, nullptr, nullptr, nullptr);
    PumpUntilIdle();
    InjectMouseInput(framed, WM_LBUTTONDOWN, -1, 5);  // on the one-pixel border
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_NCLBUTTONDOWN);
    EXPECT_EQ(message.wParam, HTBORDER);
    POINT expected{-1, 5};
    ClientToScreen(framed, &expected);
    EXPECT_EQ(GET_X_LPARAM(message.lParam), expected.x);
    EXPECT_EQ(GET_Y_LPARAM(message.lParam), expected.y);
}

TEST_F(FrameRoutingTest, TheWheelClimbsToAParentThatTakesIt) {
    parent_ = test::MakeRecordingWindow("parent", nullptr, WS_OVERLAPPED | WS_VISIBLE);
    HWND child = test::MakeRecordingWindow("child", parent_, WS_CHILD | WS_VISIBLE);
    int taken = 0;
    test::MessageLog::Get().Reply(parent_, WM_MOUSEWHEEL, [&](WPARAM wParam, LPARAM) {
        taken = static_cast<short>(HIWORD(wParam));
        return static_cast<LRESULT>(0);
    });
    InjectMouseInput(child, WM_MOUSEWHEEL, 5, 5, -WHEEL_DELTA);
    PumpUntilIdle();
    EXPECT_EQ(taken, -WHEEL_DELTA);
}

std::vector<HWND> paintedFrames;
void RecordFramePainting(HWND window) {
    paintedFrames.push_back(window);
}

TEST_F(FrameRoutingTest, FramesArePaintedWhenShownAndWhenABarChanges) {
    SetWindowFramePainter(&RecordFramePainting);
    paintedFrames.clear();
    parent_ = test::MakeRecordingWindow("parent", nullptr, WS_OVERLAPPEDWINDOW);
    HWND plain = test::MakeRecordingWindow("plain", parent_, WS_CHILD | WS_VISIBLE);
    HWND framed = test::MakeRecordingWindow("framed", parent_, WS_CHILD | WS_VISIBLE | WS_VSCROLL);
    PumpUntilIdle();
    EXPECT_TRUE(paintedFrames.empty());  // the parent is hidden
    ShowWindow(parent_, SW_SHOW);
    PumpUntilIdle();
    // The parent and `framed` have frames; `plain` has none and is never asked.
    EXPECT_EQ(paintedFrames, (std::vector<HWND>{parent_, framed}));
    paintedFrames.clear();
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 99, 10, 0, 0};
    SetScrollInfo(framed, SB_VERT, &info, TRUE);
    SetScrollPos(framed, SB_VERT, 5, FALSE);  // no repaint asked
    PumpUntilIdle();
    EXPECT_EQ(paintedFrames, (std::vector<HWND>{framed}));
    (void)plain;
    SetWindowFramePainter(nullptr);
}

// A terminal sets its bar's values at every frame while output streams: a frame is painted
// again only when the values move the thumb or grey the bar, and once however many such
// changes came before it.
TEST_F(FrameRoutingTest, ABarIsRepaintedOnlyWhenItsThumbOrGreyingChanges) {
    struct Change {
        const char* name;
        std::vector<SCROLLINFO> values;  // set one after another before the frame is painted
        bool repainted;
    };
    auto range = [](int minimum, int maximum, UINT page, int position) {
        return SCROLLINFO{sizeof(SCROLLINFO),
                          SIF_RANGE | SIF_PAGE | SIF_POS,
                          minimum,
                          maximum,
                          page,
                          position,
                          0};
    };
    // A scrollback of 100,000 lines behind a page of 24: the thumb is the shortest there
    // is, and one line more moves it by far less than a pixel.
    const SCROLLINFO start = range(-100000, 23, 24, 0);
    std::vector<SCROLLINFO> growing;
    for (int line = 1; line <= 50; ++line) {
        growing.push_back(range(-100000 - line, 23, 24, 0));
    }
    std::vector<SCROLLINFO> moving;
    for (int position = -1000; position >= -50000; position -= 1000) {
        moving.push_back(range(-100000, 23, 24, position));
    }
    const Change changes[] = {
        {"the same values again", {start}, false},
        {"only the position, as SetScrollPos sends it",
         {SCROLLINFO{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0}},
         false},
        {"a scrollback that grows by less than a pixel's worth", growing, false},
        {"the thumb moved to the top", {range(-100000, 23, 24, -100000)}, true},
        {"the thumb moved many times before the frame", moving, true},
        {"nothing to scroll: the bar greys",
         {SCROLLINFO{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 23, 24, 0,
                     0}},
         true},
    };
    SetWindowFramePainter(&RecordFramePainting);
    parent_ = test::MakeRecordingWindow("parent", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND framed = test::MakeRecordingWindow("framed", parent_, WS_CHILD | WS_VISIBLE | WS_VSCROLL);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        SetScrollInfo(framed, SB_VERT, &start, TRUE);
        PumpUntilIdle();
        paintedFrames.clear();
        for (const SCROLLINFO& values : change.values) {
            SetScrollInfo(framed, SB_VERT, &values, TRUE);
        }
        PumpUntilIdle();
        EXPECT_EQ(paintedFrames.size(), change.repainted ? 1u : 0u);
    }
    SetWindowFramePainter(nullptr);
}

}  // namespace
}  // namespace platform
