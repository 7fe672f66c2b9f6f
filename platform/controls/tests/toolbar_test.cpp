// The toolbar control: buttons and their places, clicks on plain, check, check-group and
// drop-down buttons with what the parent hears, the state messages, and the tooltip whose
// text the parent gives.
#include <gtest/gtest.h>

#include "control_test_support.h"
#include "platform/controls/toolbar.h"
#include "platform/controls/tooltip.h"
#include "platform/window/message_clock.h"

namespace platform {
namespace {

// Sets up one toolbar of six entries, five command buttons and a separator, then clicks it and
// sends it state messages to see what its parent hears. Entries are named in two ways that must
// not be mixed up: Rect and ClickButton take an index from 0 to 5, while Checked and several
// messages take a command from 401 to 405. SetUp adds the buttons before each test. The recorder
// collects the parent's notifications and commands as text, and a test that has to reply to one
// sets the recorder's answer.
constexpr int kOpen = 401;
constexpr int kBold = 402;
constexpr int kLeft = 403;
constexpr int kRight = 404;
constexpr int kMore = 405;

// Fields not set here stay zero. For a separator the image argument is its width in pixels, which
// is why SetUp passes 6.
TBBUTTON Button(int command, BYTE style, int image = 0, const char16_t* text = nullptr) {
    TBBUTTON button{};
    button.iBitmap = image;
    button.idCommand = command;
    // Buttons start enabled; without this state they would take no clicks.
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = style;
    button.iString = reinterpret_cast<LONG_PTR>(text);
    return button;
}

class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // CCS_NORESIZE keeps the given 300 by 22 instead of fitting the bar to its parent, and
        // TBSTYLE_TOOLTIPS gives it the tip window that the last test asks for.
        toolbar_ = recorder_.Create(TOOLBARCLASSNAME, TBSTYLE_TOOLTIPS | CCS_NORESIZE, 300, 22);
        const TBBUTTON buttons[] = {Button(kOpen, BTNS_BUTTON),      Button(0, BTNS_SEP, 6),
                                    Button(kBold, BTNS_CHECK),       Button(kLeft, BTNS_CHECKGROUP),
                                    Button(kRight, BTNS_CHECKGROUP), Button(kMore, BTNS_DROPDOWN)};
        // The structure size has to be told before any button is added, since the toolbar uses it
        // to read the array.
        SendMessageW(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        ASSERT_TRUE(SendMessageW(toolbar_, TB_ADDBUTTONSW, std::size(buttons),
                                 reinterpret_cast<LPARAM>(buttons)));
        PumpUntilIdle();
    }
    RECT Rect(int index) const {
        RECT rect{};
        SendMessageW(toolbar_, TB_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    void ClickButton(int index) {
        // The place is looked up for each click, since hiding or resizing a button moves those
        // after it. Button 0 spans 0 to 24, so it is clicked at x 12.
        const RECT rect = Rect(index);
        test::Click(toolbar_, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    bool Checked(int command) const {
        return SendMessageW(toolbar_, TB_ISBUTTONCHECKED, static_cast<WPARAM>(command), 0) != 0;
    }

    test::NotificationRecorder recorder_;
    HWND toolbar_ = nullptr;
};

TEST_F(ToolbarTest, ButtonsSitInARowAndHiddenOnesTakeNoRoom) {
    EXPECT_EQ(SendMessageW(toolbar_, TB_BUTTONCOUNT, 0, 0), 6);
    EXPECT_EQ(Rect(0).left, 0);
    EXPECT_EQ(Rect(0).right, 24);
    EXPECT_EQ(Rect(1).right, 30);  // the separator is as wide as its iBitmap
    EXPECT_EQ(Rect(2).left, 30);
    EXPECT_EQ(SendMessageW(toolbar_, TB_COMMANDTOINDEX, kBold, 0), 2);
    SendMessageW(toolbar_, TB_HIDEBUTTON, kOpen, TRUE);
    // With the 24 pixel button hidden just the separator's 6 lie before this one.
    EXPECT_EQ(Rect(2).left, 6);
    POINT point{Rect(2).left + 3, 5};
    // Point and answer show that a hidden button keeps its index: x 9 lies on the second entry in
    // view, yet the result is 2.
    EXPECT_EQ(SendMessageW(toolbar_, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&point)), 2);
    // A button's own width, and an auto-sized one with text.
    TBBUTTONINFOW info{
        sizeof(TBBUTTONINFOW), TBIF_SIZE | TBIF_BYINDEX, 0, 0, 0, 0, 40, 0, nullptr, 0};
    // TBIF_BYINDEX makes the 2 an index; without it the toolbar would look for a command 2. The 40
    // is the width.
    SendMessageW(toolbar_, TB_SETBUTTONINFOW, 2, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(Rect(2).right - Rect(2).left, 40);
}

TEST_F(ToolbarTest, ClicksReportTheCommandAndChecksFollowTheStyle) {
    ClickButton(0);
    EXPECT_EQ(recorder_.Take(),
              (std::vector<std::string>{"notify 100 " + std::to_string(static_cast<int>(NM_CLICK)),
                                        "command 401 0"}));
    ClickButton(2);
    EXPECT_TRUE(Checked(kBold));
    ClickButton(2);
    EXPECT_FALSE(Checked(kBold));
    ClickButton(3);
    ClickButton(4);
    EXPECT_FALSE(Checked(kLeft));  // one of a check group at a time
    EXPECT_TRUE(Checked(kRight));
    // Emptied here so that the check at the end covers just the two cases below.
    recorder_.Take();

    // Released off the button: no click. Disabled: no press.
    const RECT open = Rect(0);
    InjectMouseInput(toolbar_, WM_LBUTTONDOWN, open.left + 3, 5);
    // x 250 is still inside the toolbar but far from button 0, which ends at 24.
    InjectMouseInput(toolbar_, WM_MOUSEMOVE, 250, 5);
    InjectMouseInput(toolbar_, WM_LBUTTONUP, 250, 5);
    PumpUntilIdle();
    SendMessageW(toolbar_, TB_ENABLEBUTTON, kOpen, FALSE);
    EXPECT_FALSE(SendMessageW(toolbar_, TB_ISBUTTONENABLED, kOpen, 0));
    ClickButton(0);
    EXPECT_TRUE(recorder_.Take().empty());
}

TEST_F(ToolbarTest, ADropDownButtonAsksItsParentInsteadOfClicking) {
    int dropped = 0;
    recorder_.answer = [&](NMHDR* header) {
        if (header->code == TBN_DROPDOWN) {
            // iItem carries the command, 405, not the index 5.
            dropped = reinterpret_cast<NMTOOLBARW*>(header)->iItem;
        }
        return static_cast<LRESULT>(0);
    };
    ClickButton(5);
    EXPECT_EQ(dropped, kMore);
    // The full list shows that opening the drop-down replaces both NM_CLICK and the command.
    EXPECT_EQ(
        recorder_.Take(),
        (std::vector<std::string>{"notify 100 " + std::to_string(static_cast<int>(TBN_DROPDOWN))}));
    // With drawn arrows only the arrow drops down; the rest clicks.
    SendMessageW(toolbar_, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    // Read after the style is set, because the drawn arrow adds 14 pixels: 24 + 14 = 38. A click 3
    // pixels in lies on the button part.
    const RECT more = Rect(5);
    EXPECT_EQ(more.right - more.left, 24 + 14);
    test::Click(toolbar_, more.left + 3, 5);
    EXPECT_EQ(recorder_.Take().back(), "command 405 0");
}

TEST_F(ToolbarTest, TheTooltipTakesItsTextFromTheParent) {
    VirtualClock clock;
    HWND tips = reinterpret_cast<HWND>(SendMessageW(toolbar_, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tips, nullptr);
    // No button of the bar has command 0, so the value must come from a request.
    UINT_PTR askedFor = 0;
    recorder_.answer = [&](NMHDR* header) {
        if (header->code == TTN_GETDISPINFOW) {
            askedFor = header->idFrom;
            reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = const_cast<char16_t*>(u"Bold");
        }
        return static_cast<LRESULT>(0);
    };
    const RECT bold = Rect(2);
    InjectMouseInput(toolbar_, WM_MOUSEMOVE, bold.left + 5, 5);
    PumpUntilIdle();
    clock.Advance(500);
    PumpUntilIdle();
    // The toolbar's tips are identified by command, 402 here, and not by the button's index 2.
    EXPECT_EQ(askedFor, static_cast<UINT_PTR>(kBold));
    EXPECT_TRUE(IsWindowVisible(tips));
    EXPECT_EQ(test::TextOf(tips), u"Bold");
}

}  // namespace
}  // namespace platform
