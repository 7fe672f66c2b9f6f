// The list view's and tree view's scroll bars and wheel: a bar shows while the rows (or the
// width) do not fit, follows the first row shown (also when the keys move it), and scroll
// codes, clicks on the bar and wheel notches move the rows; the horizontal bar moves the
// columns and the labels.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "control_test_support.h"
#include "platform/controls/list_view.h"
#include "platform/controls/tree_view.h"
#include "platform/framework/system_metrics.h"

namespace platform {
namespace {

// Builds list views and trees in a recorder's parent window, moves them by scroll codes, keys,
// clicks and wheel notches, and compares the first row shown with the position of the bar.
// MakeList supplies the filled lists, while Vertical and HasBar read the bar's numbers and its
// presence. Sent messages have taken effect when they return, but injected mouse input waits in
// the queue, so PumpUntilIdle has to run before a result is read.
SCROLLINFO Vertical(HWND window) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(window, SB_VERT, &info);
    return info;
}

// The control sets and clears this style bit as its bar comes and goes, so the bit tells whether
// the bar shows now.
bool HasBar(HWND window) {
    return (GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL) != 0;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own recorder and
// parent window.
class RowScrolling : public ::testing::Test {
protected:
    // Without a header the whole height goes to the rows, and the 150-pixel column fits in the
    // 200-pixel list, so no horizontal bar takes height from them.
    HWND MakeList(int rows) {
        HWND list = recorder_.Create(WC_LISTVIEW, LVS_REPORT | LVS_NOCOLUMNHEADER, 200, 100);
        LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, 0, 150, nullptr, 0, 0};
        SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        for (int row = 0; row < rows; ++row) {
            std::u16string text = u"row";
            // Just the last digit is added: row 23 reads "row3". Texts repeat beyond ten rows, so
            // tests tell rows apart by index.
            text += static_cast<char16_t>(u'0' + row % 10);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = row;
            item.pszText = text.data();
            SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        PumpUntilIdle();
        return list;
    }
    static int Top(HWND list) {
        return static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    }

    test::NotificationRecorder recorder_;
};

TEST_F(RowScrolling, AListsBarFollowsItsRowsAndMovesThem) {
    HWND list = MakeList(40);
    ASSERT_TRUE(HasBar(list));
    // Asked of the control because it depends on the row height; the expected positions below are
    // built from it.
    const int page = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    SCROLLINFO info = Vertical(list);
    // The bar's range names the last row, so 40 rows end at 39. The furthest position is 39 - page
    // + 1, which is 40 - page.
    EXPECT_EQ(info.nMax, 39);
    EXPECT_EQ(static_cast<int>(info.nPage), page);
    EXPECT_EQ(info.nPos, 0);

    struct Step {
        WORD code;
        int top;
    };
    // The steps build on each other: 0, 1, 1 + page, page, then the end, where a further line down
    // changes nothing, and the top, where a line up changes nothing. The second step needs 1 +
    // page to be no more than 40 - page, so a page may hold at most 19 rows.
    const Step steps[] = {{SB_LINEDOWN, 1},       {SB_PAGEDOWN, 1 + page},  {SB_LINEUP, page},
                          {SB_BOTTOM, 40 - page}, {SB_LINEDOWN, 40 - page}, {SB_TOP, 0},
                          {SB_LINEUP, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.code));
        SendMessageW(list, WM_VSCROLL, MAKEWPARAM(step.code, 0), 0);
        EXPECT_EQ(Top(list), step.top);
        EXPECT_EQ(Vertical(list).nPos, step.top);
    }
    // The keys move the rows, and the bar with them.
    SetFocus(list);
    test::PressKey(VK_END);
    EXPECT_EQ(Vertical(list).nPos, 40 - page);
    test::PressKey(VK_HOME);
    EXPECT_EQ(Vertical(list).nPos, 0);
}

TEST_F(RowScrolling, ClicksOnTheBarAndTheWheelMoveTheRows) {
    HWND list = MakeList(40);
    RECT client{};
    GetClientRect(list, &client);
    // The bottom arrow of the bar right of the client area.
    test::Click(list, client.right + 8, client.bottom - 4);
    EXPECT_EQ(Top(list), 1);
    // A negative delta turns the wheel toward the user. One notch is three lines here, taking the
    // top row from 1 to 4.
    InjectMouseInput(list, WM_MOUSEWHEEL, 20, 20, -WHEEL_DELTA);
    PumpUntilIdle();
    EXPECT_EQ(Top(list), 1 + 3);
    // Half a notch (a fine wheel) waits for the other half.
    InjectMouseInput(list, WM_MOUSEWHEEL, 20, 20, WHEEL_DELTA / 2);
    PumpUntilIdle();
    EXPECT_EQ(Top(list), 3);  // one and a half lines: one now
    // The half line left over joins this one and a half, making two whole lines: 3 becomes 1.
    InjectMouseInput(list, WM_MOUSEWHEEL, 20, 20, WHEEL_DELTA / 2);
    PumpUntilIdle();
    EXPECT_EQ(Top(list), 1);
}

TEST_F(RowScrolling, AWheelNotchScrollsTheLinesTheUsersSettingAsks) {
    HWND list = MakeList(40);
    const int page = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    UINT kept = 0;
    // The setting is shared beyond this test, so its value is kept here and put back at the end.
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &kept, 0);
    struct Case {
        UINT setting;
        int rows;  // a notch down scrolls
    };
    // Zero turns the wheel off, WHEEL_PAGESCROLL asks for a page, and 100 lines are held to a page
    // so that no rows are skipped unseen.
    const Case cases[] = {{5, 5}, {1, 1}, {0, 0}, {WHEEL_PAGESCROLL, page}, {100, page}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.setting);
        SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, test.setting, nullptr, 0);
        // Back to the top each time, so the top row afterwards equals the number of rows the notch
        // moved.
        SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
        InjectMouseInput(list, WM_MOUSEWHEEL, 20, 20, -WHEEL_DELTA);
        PumpUntilIdle();
        EXPECT_EQ(Top(list), test.rows);
    }
    SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, kept, nullptr, 0);
}

TEST_F(RowScrolling, TheHorizontalBarMovesWideColumns) {
    HWND list = MakeList(2);
    LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, 0, 150, nullptr, 0, 0};
    SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    ASSERT_NE(GetWindowLongW(list, GWL_STYLE) & WS_HSCROLL, 0);  // 300 wide in 200
    RECT client{};
    GetClientRect(list, &client);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(list, SB_HORZ, &info);
    EXPECT_EQ(info.nMax, 299);
    EXPECT_EQ(static_cast<LONG>(info.nPage), client.right);
    SendMessageW(list, WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), 0);
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    // The furthest scroll brings the columns' right end to the client's right edge. In a client
    // 200 wide the row would start at 200 - 300 = -100.
    EXPECT_EQ(row.left, client.right - 300);
    SendMessageW(list, WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), 0);
    SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    EXPECT_EQ(row.left, 0);
}

TEST_F(RowScrolling, ABarComesOnlyWhenRowsDoNotFit) {
    HWND list = MakeList(3);
    EXPECT_FALSE(HasBar(list));
    HWND fixed = recorder_.Create(WC_LISTVIEW, LVS_REPORT | LVS_NOSCROLL, 200, 40, u"", 101);
    EXPECT_FALSE(HasBar(fixed));
}

TEST_F(RowScrolling, ATreesBarFollowsWhatIsExpanded) {
    HWND tree = recorder_.Create(WC_TREEVIEW, TVS_HASBUTTONS, 200, 100);
    std::u16string name = u"Sessions";
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = name.data();
    auto root = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    // The insert record is reused: the place after the last child and the text mask stay, and the
    // parent and text are set anew.
    for (int child = 0; child < 30; ++child) {
        std::u16string text = u"session";
        insert.hParent = root;
        insert.item.pszText = text.data();
        SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
    }
    PumpUntilIdle();
    EXPECT_FALSE(HasBar(tree));  // only the root shows
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    ASSERT_TRUE(HasBar(tree));
    // The root and its 30 children make 31 rows, numbered 0 to 30.
    EXPECT_EQ(Vertical(tree).nMax, 30);
    // Two notches of three lines each give position 6.
    InjectMouseInput(tree, WM_MOUSEWHEEL, 20, 20, -2 * WHEEL_DELTA);
    PumpUntilIdle();
    EXPECT_EQ(Vertical(tree).nPos, 6);
    SendMessageW(tree, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    const int page = static_cast<int>(SendMessageW(tree, TVM_GETVISIBLECOUNT, 0, 0));
    EXPECT_EQ(Vertical(tree).nPos, 31 - page);
    // Leaves one row while the tree is scrolled to its end; the bar has to go all the same.
    SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(root));
    EXPECT_FALSE(HasBar(tree));

    // A label longer than the tree is wide brings the horizontal bar, which moves the labels.
    std::u16string longName(60, u'w');
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = root;
    item.pszText = longName.data();
    SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    ASSERT_NE(GetWindowLongW(tree, GWL_STYLE) & WS_HSCROLL, 0);
    // The item goes in the rectangle's first bytes (copied: a RECT is no HTREEITEM).
    RECT label{};
    std::memcpy(&label, &root, sizeof root);
    // TRUE asks for the rectangle of the label's text, not of the whole row, so its left edge
    // moves with the scrolling.
    SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label));
    const LONG before = label.left;
    SendMessageW(tree, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
    // The answer has overwritten the handle, so it is put in again before the second question.
    std::memcpy(&label, &root, sizeof root);
    SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label));
    EXPECT_LT(label.left, before);
}

// The horizontal bar is measured again after each message that changes what the labels need
// (items, their texts, expansion, the size), also with questions asked between.
TEST_F(RowScrolling, ATreesWidthBarFollowsEveryChangeOfItemsLabelsAndSize) {
    HWND tree = recorder_.Create(WC_TREEVIEW, TVS_HASBUTTONS, 200, 100);
    std::u16string longName(60, u'w');
    HTREEITEM root = test::InsertTreeItem(tree, TVI_ROOT, u"Sessions");
    test::InsertTreeItem(tree, root, longName);
    // The steps run in order on one tree, and each expects what the one before left behind. For
    // instance, narrowing the tree brings the bar back because the root still has its long label.
    // The lambdas capture by reference, as the last step gives root a new item after the old ones
    // are deleted.
    const struct {
        const char* change;
        std::function<void()> make;
        bool bar;
    } steps[] = {
        {"a long label under a closed folder", [] {}, false},
        {"the folder opened",
         [&] { SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root)); }, true},
        {"the folder closed",
         [&] { SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(root)); },
         false},
        {"the shown label made long",
         [&] {
             TVITEMW item{};
             item.mask = TVIF_TEXT;
             item.hItem = root;
             item.pszText = longName.data();
             SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
         },
         true},
        {"the tree made wide", [&] { MoveWindow(tree, 0, 0, 4000, 100, TRUE); }, false},
        {"the tree made narrow again", [&] { MoveWindow(tree, 0, 0, 200, 100, TRUE); }, true},
        {"every item deleted",
         [&] { SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)); }, false},
        {"a long item inserted", [&] { root = test::InsertTreeItem(tree, TVI_ROOT, longName); },
         true},
    };
    for (const auto& step : steps) {
        step.make();
        // Questions between a change and the look at the bar change nothing.
        SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
        SendMessageW(tree, TVM_GETCOUNT, 0, 0);
        // Reads the style straight after the questions, without pumping, so the bar must already
        // be up to date by then.
        EXPECT_EQ((GetWindowLongW(tree, GWL_STYLE) & WS_HSCROLL) != 0, step.bar) << step.change;
    }
    DestroyWindow(tree);
}

}  // namespace
}  // namespace platform
