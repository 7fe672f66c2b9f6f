// The header control (title clicks, divider dragging with its refusals) and the tooltip
// (a tip shown after the mouse rests on a tool, its text asked from the tool's window,
// hidden after the auto-pop delay, when the pointer leaves or at a click, as tall as its
// lines), driven by injected input and the
// virtual clock.
#include <gtest/gtest.h>

#include "control_test_support.h"
#include "platform/controls/header_control.h"
#include "platform/controls/static_control.h"
#include "platform/controls/tooltip.h"
#include "platform/window/message_clock.h"

namespace platform {
namespace {

class HeaderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        header_ = recorder_.Create(WC_HEADER, HDS_BUTTONS, 300, 20);
        for (const char16_t* title : {u"Name", u"Aliases"}) {
            std::u16string text = title;
            HDITEMW item{};
            item.mask = HDI_TEXT | HDI_WIDTH;
            item.pszText = text.data();
            item.cxy = 100;
            SendMessageW(header_, HDM_INSERTITEMW, 9, reinterpret_cast<LPARAM>(&item));
        }
        recorder_.answer = [this](NMHDR* header) -> LRESULT {
            const auto* notice = reinterpret_cast<NMHEADERW*>(header);
            events_.push_back(std::to_string(static_cast<int>(header->code)) + " " +
                              std::to_string(notice->iItem) + " " +
                              std::to_string(notice->pitem->cxy));
            return header->code == refuse_;
        };
    }
    void TearDown() override { recorder_.answer = nullptr; }
    int Width(int index) {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        SendMessageW(header_, HDM_GETITEMW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item));
        return item.cxy;
    }
    static std::string Event(UINT code, int item, int width) {
        return std::to_string(static_cast<int>(code)) + " " + std::to_string(item) + " " +
               std::to_string(width);
    }
    void Drag(int fromX, int toX) {
        clock_.Advance(GetDoubleClickTime() + 1);  // each drag a press of its own
        InjectMouseInput(header_, WM_LBUTTONDOWN, fromX, 5);
        InjectMouseInput(header_, WM_MOUSEMOVE, toX, 5);
        InjectMouseInput(header_, WM_LBUTTONUP, toX, 5);
        PumpUntilIdle();
    }

    VirtualClock clock_;
    test::NotificationRecorder recorder_;
    HWND header_ = nullptr;
    std::vector<std::string> events_;
    UINT refuse_ = 0;
};

TEST_F(HeaderFixture, AClickOnATitleIsReported) {
    EXPECT_EQ(SendMessageW(header_, HDM_GETITEMCOUNT, 0, 0), 2);
    test::Click(header_, 150, 5);
    EXPECT_EQ(events_, std::vector<std::string>{Event(HDN_ITEMCLICKW, 1, 100)});
    HDHITTESTINFO hit{{100, 5}, 0, -1};
    EXPECT_EQ(SendMessageW(header_, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
    EXPECT_EQ(hit.flags, HHT_ONDIVIDER);
}

TEST_F(HeaderFixture, DraggingADividerResizesAndEachStepMayBeRefused) {
    Drag(100, 130);
    EXPECT_EQ(Width(0), 130);
    EXPECT_EQ(events_, (std::vector<std::string>{
                           Event(HDN_BEGINTRACKW, 0, 100), Event(HDN_TRACKW, 0, 130),
                           Event(HDN_ITEMCHANGINGW, 0, 130), Event(HDN_ITEMCHANGEDW, 0, 130),
                           Event(HDN_ENDTRACKW, 0, 130)}));
    events_.clear();
    refuse_ = HDN_ITEMCHANGINGW;
    Drag(130, 60);
    EXPECT_EQ(Width(0), 130);
    refuse_ = HDN_BEGINTRACKW;
    events_.clear();
    Drag(130, 60);
    EXPECT_EQ(events_, std::vector<std::string>{Event(HDN_BEGINTRACKW, 0, 130)});
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST(TooltipTest, ATipShowsAfterTheMouseRestsAndGoesAgain) {
    VirtualClock clock;
    test::NotificationRecorder recorder;
    HWND tool = recorder.Create(WC_STATIC, 0, 80, 20, u"tool", 7);
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASS, u"", WS_POPUP, 0, 0, 0, 0, recorder.parent,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_IDISHWND;
    info.hwnd = recorder.parent;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = LPSTR_TEXTCALLBACKW;
    EXPECT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_FALSE(
        SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));  // the same tool
    recorder.answer = [](NMHDR* header) -> LRESULT {
        if (header->code == TTN_GETDISPINFOW) {
            std::u16string text = u"The session's description";
            std::copy(text.begin(), text.end(), reinterpret_cast<NMTTDISPINFOW*>(header)->szText);
        }
        return 0;
    };
    recorder.Take();
    MSG move{tool, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {}};
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
    clock.Advance(400);
    PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(tip));
    clock.Advance(100);
    PumpUntilIdle();
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(test::TextOf(tip), u"The session's description");
    const std::string id = std::to_string(info.uId);
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{
                  "notify " + id + " " + std::to_string(static_cast<int>(TTN_GETDISPINFOW)),
                  "notify " + id + " " + std::to_string(static_cast<int>(TTN_SHOW))}));
    clock.Advance(5000);
    PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"notify " + id + " " +
                                                        std::to_string(static_cast<int>(TTN_POP))});
    // Shown again after the mouse moves off and back, and gone at a click.
    MSG away{recorder.parent, WM_MOUSEMOVE, 0, MAKELPARAM(300, 300), 0, {}};
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&away));
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
    clock.Advance(500);
    PumpUntilIdle();
    EXPECT_TRUE(IsWindowVisible(tip));
    MSG click{tool, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5), 0, {}};
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&click));
    EXPECT_FALSE(IsWindowVisible(tip));
    recorder.answer = nullptr;
    DestroyWindow(tip);
}

// A tip for a static control, shown by a relayed move with the cursor resting on the control.
class StaticTip {
public:
    StaticTip() {
        tool = recorder.Create(WC_STATIC, 0, 80, 20, u"tool", 7);
        tip = CreateWindowExW(0, TOOLTIPS_CLASS, u"", WS_POPUP, 0, 0, 0, 0, recorder.parent,
                              nullptr, nullptr, nullptr);
    }
    ~StaticTip() { DestroyWindow(tip); }

    // Gives the tool this text and lets the mouse rest on it until the tip shows.
    void Show(const char16_t* text) {
        TTTOOLINFOW info{};
        info.cbSize = sizeof(info);
        info.uFlags = TTF_IDISHWND;
        info.hwnd = recorder.parent;
        info.uId = reinterpret_cast<UINT_PTR>(tool);
        info.lpszText = const_cast<char16_t*>(text);
        SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        POINT on{5, 5};
        ClientToScreen(tool, &on);
        SetCursorPos(on.x, on.y);
        MSG move{tool, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {}};
        SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
        clock.Advance(500);
        PumpUntilIdle();
    }

    VirtualClock clock;
    test::NotificationRecorder recorder;
    HWND tool = nullptr;
    HWND tip = nullptr;
};

// The pointer can leave a tool without its window seeing a move (onto another window, or
// off the X window): the tip goes when the pointer is no longer over the tool, and stays
// while it moves on the tool.
TEST(TooltipTest, ATipGoesWhenThePointerLeavesItsToolUnseen) {
    struct Case {
        const char* name;
        POINT to;  // client coordinates of the tool's parent
        bool shown;
    };
    const Case cases[] = {
        {"within the tool", {20, 15}, true},
        {"onto the parent", {300, 300}, false},
        {"off every window", {5000, 5000}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        StaticTip shown;
        shown.Show(u"The session's description");
        ASSERT_TRUE(IsWindowVisible(shown.tip));
        shown.recorder.Take();
        POINT to = test.to;
        ClientToScreen(shown.recorder.parent, &to);
        SetCursorPos(to.x, to.y);
        shown.clock.Advance(1000);
        PumpUntilIdle();
        EXPECT_EQ(IsWindowVisible(shown.tip) != FALSE, test.shown);
        EXPECT_EQ(shown.recorder.Take().size(), test.shown ? 0U : 1U) << "TTN_POP once";
    }
}

// A description of several lines shows whole: a line of the tip per line of the text.
TEST(TooltipTest, ATipOfSeveralLinesIsTallEnoughForThemAll) {
    StaticTip shown;
    const auto heightFor = [&](const char16_t* text) {
        shown.Show(text);
        RECT rect{};
        GetWindowRect(shown.tip, &rect);
        SendMessageW(shown.tip, TTM_POP, 0, 0);
        return rect.bottom - rect.top;
    };
    const LONG one = heightFor(u"Hostname: db-01.example");
    EXPECT_GT(one, 0);
    // Each further line adds the height of the first without its padding.
    EXPECT_EQ(heightFor(u"Hostname: db-01.example\nThe shop's database\r\nIn the cellar"),
              one + 2 * (one - 8));
}

}  // namespace
}  // namespace platform
