// The button control driven by the mouse, Space and its messages: what each kind does with a
// click, its notifications, radio groups and the dialog codes the dialog manager reads.
#include <gtest/gtest.h>

#include "control_test_support.h"
#include "platform/controls/button.h"

namespace platform {
namespace {

// Drives real button windows with injected mouse and key input and with messages, then compares
// their check state, pushed state, dialog code and the lines the recording parent collected. The
// click cases run from a table, one test for each entry; the other tests cover Space and a release
// outside, radio groups, and the replies to messages. Take empties the recorder, so each
// comparison covers everything sent since the recorder was made.
struct ButtonClickCase {
    const char* name;
    DWORD kind;
    int clicks;
    LRESULT check;
    std::size_t notifications;
};

class ButtonClicks : public ::testing::TestWithParam<ButtonClickCase> {};

TEST_P(ButtonClicks, MouseClicksChangeAutomaticStatesAndNotify) {
    const ButtonClickCase& entry = GetParam();
    test::NotificationRecorder recorder;
    // The recorder gives the button the id 100 by default, and BN_CLICKED is 0, hence the expected
    // line "command 100 0".
    HWND button = recorder.Create(WC_BUTTON, entry.kind | WS_TABSTOP, 80, 20, u"B");
    for (int click = 0; click < entry.clicks; ++click) {
        test::Click(button, 5, 5);
    }
    EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), entry.check);
    const std::vector<std::string> lines = recorder.Take();
    EXPECT_EQ(lines.size(), entry.notifications);
    for (const std::string& line : lines) {
        EXPECT_EQ(line, "command 100 0");
    }
}

// The automatic three-state box goes from unchecked to checked to indeterminate and back, one step
// a click. The plain check box notifies but keeps its state, which is left to the parent, and a
// group box ignores clicks.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ButtonClicks,
    ::testing::Values(ButtonClickCase{"push", BS_PUSHBUTTON, 1, BST_UNCHECKED, 1},
                      ButtonClickCase{"autoCheckOnce", BS_AUTOCHECKBOX, 1, BST_CHECKED, 1},
                      ButtonClickCase{"autoCheckTwice", BS_AUTOCHECKBOX, 2, BST_UNCHECKED, 2},
                      ButtonClickCase{"plainCheck", BS_CHECKBOX, 1, BST_UNCHECKED, 1},
                      ButtonClickCase{"auto3Once", BS_AUTO3STATE, 1, BST_CHECKED, 1},
                      ButtonClickCase{"auto3Twice", BS_AUTO3STATE, 2, BST_INDETERMINATE, 2},
                      ButtonClickCase{"auto3Thrice", BS_AUTO3STATE, 3, BST_UNCHECKED, 3},
                      ButtonClickCase{"groupBox", BS_GROUPBOX, 1, BST_UNCHECKED, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonInput, SpaceClicksTheFocusedButtonAndAReleaseOutsideDoesNot) {
    test::NotificationRecorder recorder;
    HWND box = recorder.Create(WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, 80, 20, u"&Save");
    // Key input goes to the window with the focus, so Space would not reach the box without this.
    SetFocus(box);
    test::PressKey(VK_SPACE);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);

    // Pressed, dragged off and released: no click, and the button is up again.
    InjectMouseInput(box, WM_LBUTTONDOWN, 5, 5);
    PumpUntilIdle();
    // BM_GETSTATE also reports the check and focus bits, so the pushed bit is masked out.
    EXPECT_NE(SendMessageW(box, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    // The box is 80 wide, so x = 200 lies outside it.
    InjectMouseInput(box, WM_MOUSEMOVE, 200, 5);
    InjectMouseInput(box, WM_LBUTTONUP, 200, 5);
    PumpUntilIdle();
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(box, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    // The one line comes from Space; the press that was dragged off added none.
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"command 100 0"});
}

// A group runs from one WS_GROUP control to the next in z-order, which the recorder keeps equal to
// creation order: here the first four buttons. The fifth starts a group of its own.
TEST(ButtonInput, AnAutomaticRadioButtonClearsOnlyTheOthersOfItsGroup) {
    test::NotificationRecorder recorder;
    HWND first = recorder.Create(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 80, 20, u"1", 1, 0, 0);
    HWND second = recorder.Create(WC_BUTTON, BS_AUTORADIOBUTTON, 80, 20, u"2", 2, 0, 20);
    HWND plain = recorder.Create(WC_BUTTON, BS_RADIOBUTTON, 80, 20, u"3", 3, 0, 40);
    HWND third = recorder.Create(WC_BUTTON, BS_AUTORADIOBUTTON, 80, 20, u"4", 4, 0, 60);
    HWND otherGroup =
        recorder.Create(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 80, 20, u"5", 5, 0, 80);
    // Three buttons start out checked, so the click shows which are cleared: the automatic one of
    // the same group, but neither the plain one nor the one in the next group.
    SendMessageW(first, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(plain, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(otherGroup, BM_SETCHECK, BST_CHECKED, 0);

    test::Click(third, 5, 5);
    EXPECT_EQ(SendMessageW(first, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(second, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(plain, BM_GETCHECK, 0, 0), BST_CHECKED);  // not automatic
    EXPECT_EQ(SendMessageW(third, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(otherGroup, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"command 4 0"});
}

TEST(ButtonMessages, CheckStatesDialogCodesAndStyle) {
    test::NotificationRecorder recorder;
    // The set value and the expected check differ where a kind cannot hold the state: push buttons
    // and group boxes stay unchecked, and a two-state box turns indeterminate into checked.
    const struct {
        DWORD kind;
        LRESULT code;
        WPARAM set;
        LRESULT check;
    } cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, BST_CHECKED, BST_UNCHECKED},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON, BST_CHECKED, BST_UNCHECKED},
        {BS_CHECKBOX, DLGC_BUTTON, BST_INDETERMINATE, BST_CHECKED},
        {BS_3STATE, DLGC_BUTTON, BST_INDETERMINATE, BST_INDETERMINATE},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON, BST_CHECKED, BST_CHECKED},
        {BS_GROUPBOX, DLGC_STATIC, BST_CHECKED, BST_UNCHECKED},
    };
    for (const auto& entry : cases) {
        // Adds the kind to a failure message, since all kinds share the same lines.
        SCOPED_TRACE(entry.kind);
        HWND button = recorder.Create(WC_BUTTON, entry.kind, 80, 20);
        EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), entry.code);
        SendMessageW(button, BM_SETCHECK, entry.set, 0);
        EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), entry.check);
        DestroyWindow(button);
    }
    // The dialog makes a push button its default one through BM_SETSTYLE.
    HWND push = recorder.Create(WC_BUTTON, BS_PUSHBUTTON, 80, 20);
    SendMessageW(push, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessageW(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    // BM_SETSTYLE must replace the button's kind alone and leave window styles such as WS_CHILD in
    // place.
    EXPECT_NE(GetWindowLongPtrW(push, GWL_STYLE) & WS_CHILD, 0);
    // Setting checks and styles by message notifies nobody, in the whole test.
    EXPECT_TRUE(recorder.Take().empty());
}

}  // namespace
}  // namespace platform
