// A dialog made from a template, as a person meets it: the boxes whose template asks for a
// border show a sunken edge, and a group box lets the mouse through to the controls it
// holds.
#include <gtest/gtest.h>

#include "control_test_support.h"
#include "platform/controls/button.h"
#include "platform/controls/tests/test_controls.h"
#include "platform/framework/dialog.h"
#include "platform/framework/resources.h"
#include "platform/window/window_from_point.h"

namespace platform {
namespace {

class DialogLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool registered = [] {
            InitCommonControls();
            RegisterResources(nullptr, &kControlsTestResources);
            return true;
        }();
        (void)registered;
        ASSERT_TRUE(dialog_.Create(IDD_EVERY_CONTROL));
        ShowWindow(dialog_.GetSafeHwnd(), SW_SHOW);
    }
    void TearDown() override { dialog_.DestroyWindow(); }

    HWND Item(UINT id) { return dialog_.GetDlgItem(id); }

    Dialog dialog_{IDD_EVERY_CONTROL};
};

TEST_F(DialogLookTest, BoxesAskingForABorderShowASunkenEdge) {
    struct Case {
        UINT id;
        bool sunken;
    };
    // The edit, list view, tree view and list box have WS_BORDER in the template; the
    // progress bar keeps its plain border.
    const Case cases[] = {{IDC_NAME, true},   {IDC_LIST, true},  {IDC_TREE, true},
                          {IDC_ITEMS, true},  {IDC_COUNT, true}, {IDC_PROGRESS, false},
                          {IDC_CHOICE, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.id);
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(Item(test.id), GWL_STYLE));
        const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(Item(test.id), GWL_EXSTYLE));
        EXPECT_EQ((exStyle & WS_EX_CLIENTEDGE) != 0, test.sunken);
        EXPECT_EQ((style & WS_BORDER) != 0, !test.sunken && test.id == IDC_PROGRESS);
        RECT outer{};
        RECT client{};
        GetWindowRect(Item(test.id), &outer);
        GetClientRect(Item(test.id), &client);
        const LONG frame = test.sunken ? 2 : test.id == IDC_PROGRESS ? 1 : 0;
        EXPECT_EQ(outer.right - outer.left - client.right, 2 * frame);
    }
}

TEST_F(DialogLookTest, AClickInsideAGroupBoxReachesTheControlThere) {
    // The group box lies above the check box in z-order (it comes first in the template).
    const HWND group = Item(IDC_GROUP);
    const HWND check = Item(IDC_CHECK);
    EXPECT_NE(GetWindowLongPtrW(group, GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
    RECT box{};
    GetWindowRect(check, &box);
    const POINT inside{box.left + 4, (box.top + box.bottom) / 2};
    const HWND hit = WindowFromPoint(inside);
    ASSERT_EQ(hit, check);
    POINT local = inside;
    ScreenToClient(hit, &local);
    InjectMouseInput(hit, WM_LBUTTONDOWN, local.x, local.y);
    InjectMouseInput(hit, WM_LBUTTONUP, local.x, local.y);
    PumpUntilIdle();
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Injected at the group box itself, the press is passed beneath it.
    POINT onGroup = inside;
    ScreenToClient(group, &onGroup);
    InjectMouseInput(group, WM_LBUTTONDOWN, onGroup.x, onGroup.y);
    InjectMouseInput(group, WM_LBUTTONUP, onGroup.x, onGroup.y);
    PumpUntilIdle();
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

}  // namespace
}  // namespace platform
