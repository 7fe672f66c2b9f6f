// A toolbar's customise drop-down: where its button lies, how the owner fills the popup,
// how an item runs and how the drop-down closes.
#include <gtest/gtest.h>

#include "platform/commandbars/tests/bars_test_support.h"
#include "platform/drawing/rectangles.h"
#include "platform/window/virtual_keys.h"

namespace platform::test {
namespace {

constexpr UINT kMainMenu = 32911;
constexpr UINT kMainToolbar = 32912;
constexpr UINT kCustomize = 35001;  // no handler: shown disabled

class CustomizeDropDownTest : public ::testing::Test {
protected:
    CustomizeDropDownTest() {
        fixture_.frame.dropDownItems = {
            {kMainMenu, u"Main Menu"}, {kMainToolbar, u"Main Toolbar"}, {kCustomize, u"Customize"}};
    }
    CommandBar& Toolbar() { return *fixture_.bars->FindCommandBar(133); }
    const std::vector<CommandBars::PopupLevel>& Open() { return fixture_.bars->GetOpenPopups(); }
    // The ids of the open drop-down's items.
    std::vector<UINT> OpenItems() {
        std::vector<UINT> ids;
        if (!Open().empty()) {
            for (int at = 0; at < Open().front().bar->GetCount(); ++at) {
                ids.push_back(Open().front().bar->GetAt(at)->id);
            }
        }
        return ids;
    }

    BarsFixture fixture_;
};

TEST_F(CustomizeDropDownTest, TheButtonFollowsTheLastToolbarControlOnly) {
    const CommandBar& toolbar = Toolbar();
    const RECT button = toolbar.customizeRect;
    const RECT last = toolbar.GetAt(toolbar.GetCount() - 1)->rect;
    EXPECT_GE(button.left, last.right);
    EXPECT_GT(button.right, button.left);
    EXPECT_GE(button.top, toolbar.rect.top);
    EXPECT_LE(button.bottom, toolbar.rect.bottom);
    EXPECT_EQ(IsRectEmpty(&fixture_.bars->GetMenuBar()->customizeRect), TRUE);

    Toolbar().visible = false;
    fixture_.bars->RecalcLayout(RECT{0, 0, 480, 300});
    EXPECT_EQ(IsRectEmpty(&Toolbar().customizeRect), TRUE);
    fixture_.Click(button);
    EXPECT_TRUE(fixture_.frame.dropDownRequests.empty());
}

TEST_F(CustomizeDropDownTest, AClickOpensWhatTheOwnerFilledAndAnItemRuns) {
    fixture_.Click(Toolbar().customizeRect);
    EXPECT_EQ(fixture_.frame.dropDownRequests, std::vector<UINT>{133});
    EXPECT_EQ(OpenItems(), (std::vector<UINT>{kMainMenu, kMainToolbar, kCustomize}));
    const RECT popup = Open().front().bar->rect;
    EXPECT_GE(popup.top, Toolbar().customizeRect.bottom);
    EXPECT_FALSE(Open().front().bar->FindControl(kCustomize)->enabled);

    fixture_.Click(Open().front().bar->GetAt(2)->rect);  // disabled: stays open
    EXPECT_EQ(Open().size(), 1u);
    fixture_.Click(Open().front().bar->GetAt(1)->rect);
    EXPECT_EQ(fixture_.TakeCommands(), std::vector<UINT>{kMainToolbar});
    EXPECT_TRUE(Open().empty());
    EXPECT_FALSE(fixture_.bars->IsInMenuMode());

    // The keys choose in it as in a menu; it is filled afresh each time.
    fixture_.frame.dropDownItems.pop_back();
    fixture_.Click(Toolbar().customizeRect);
    EXPECT_EQ(OpenItems(), (std::vector<UINT>{kMainMenu, kMainToolbar}));
    fixture_.Press(VK_DOWN);
    fixture_.Press(VK_RETURN);
    EXPECT_EQ(fixture_.TakeCommands(), std::vector<UINT>{kMainMenu});
}

// A toolbar wider than its window keeps the controls that fit, and its customise button,
// inside the window; the drop-down offers the others first, and they run from there.
TEST_F(CustomizeDropDownTest, ControlsWithoutRoomAreOfferedByTheDropDown) {
    // Room for the first group only (two buttons), the customise button after it.
    const int width = static_cast<int>(Toolbar().GetAt(1)->rect.right) + 4 + 13 + 1;
    fixture_.bars->RecalcLayout(RECT{0, 0, width, 300});
    EXPECT_TRUE(Toolbar().controlsHidden);
    for (int at = 0; at < Toolbar().GetCount(); ++at) {
        SCOPED_TRACE(at);
        EXPECT_EQ(IsRectEmpty(&Toolbar().GetAt(at)->rect) != FALSE, at >= 2);
    }
    EXPECT_LE(Toolbar().customizeRect.right, width);
    EXPECT_GE(Toolbar().customizeRect.left, Toolbar().GetAt(1)->rect.right);

    fixture_.Click(Toolbar().customizeRect);
    EXPECT_EQ(OpenItems(), (std::vector<UINT>{ID_EDIT_COPY, ID_EDIT_PASTE, ID_UNHANDLED, kMainMenu,
                                              kMainToolbar, kCustomize}));
    EXPECT_TRUE(Open().front().bar->GetAt(3)->beginGroup);
    EXPECT_FALSE(Open().front().bar->GetAt(0)->caption.empty());
    fixture_.Click(Open().front().bar->GetAt(0)->rect);
    EXPECT_EQ(fixture_.TakeCommands(), std::vector<UINT>{ID_EDIT_COPY});

    // With room again every control is on the toolbar and the drop-down is the owner's.
    fixture_.bars->RecalcLayout(RECT{0, 0, 480, 300});
    EXPECT_FALSE(Toolbar().controlsHidden);
    fixture_.Click(Toolbar().customizeRect);
    EXPECT_EQ(OpenItems(), (std::vector<UINT>{kMainMenu, kMainToolbar, kCustomize}));
    fixture_.Press(VK_ESCAPE);
}

TEST_F(CustomizeDropDownTest, ItClosesWithoutRunningAnything) {
    struct Case {
        const char* how;
        void (*close)(BarsFixture&);
    };
    const Case cases[] = {
        {"a second press on the button",
         [](BarsFixture& f) { f.Click(f.bars->FindCommandBar(133)->customizeRect); }},
        {"Escape", [](BarsFixture& f) { f.Press(VK_ESCAPE); }},
        {"a press elsewhere",
         [](BarsFixture& f) {
             f.Click(RECT{300, 200, 302, 202});
         }},
        {"a menu of the menu bar opened",
         [](BarsFixture& f) {
             f.Click(f.bars->GetMenuBar()->GetAt(0)->rect);
             f.Press(VK_ESCAPE);
             f.Press(VK_ESCAPE);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.how);
        fixture_.Click(Toolbar().customizeRect);
        ASSERT_EQ(Open().size(), 1u);
        test.close(fixture_);
        EXPECT_TRUE(Open().empty());
        EXPECT_FALSE(fixture_.bars->IsInMenuMode());
        EXPECT_TRUE(fixture_.TakeCommands().empty());
    }
}

TEST_F(CustomizeDropDownTest, NothingOpensWhenTheOwnerLeavesItEmpty) {
    fixture_.frame.dropDownItems.clear();
    fixture_.Click(Toolbar().customizeRect);
    EXPECT_EQ(fixture_.frame.dropDownRequests, std::vector<UINT>{133});
    EXPECT_TRUE(Open().empty());
    EXPECT_FALSE(fixture_.bars->IsInMenuMode());
}

}  // namespace
}  // namespace platform::test
