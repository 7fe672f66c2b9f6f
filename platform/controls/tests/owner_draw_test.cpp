// Owner drawing: buttons, list boxes (fixed and variable heights, with and without strings)
// and combo boxes ask their parent to measure and draw their items; a framework parent
// hands the drawing back to the control's own object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_test_support.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/controls/owner_draw.h"
#include "platform/framework/wnd.h"
#include "platform/window/window_paint.h"

namespace platform {
namespace {

// A parent that answers WM_MEASUREITEM with `heights` (by item, the last one for the rest)
// and records each WM_MEASUREITEM and WM_DRAWITEM as a line.
class OwnerParent {
public:
    // Every test builds its own parent and registers the same class name again. The result is not
    // checked, as the class and its procedure are the same each time.
    OwnerParent() {
        InitCommonControls();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &OwnerParent::Procedure;
        windowClass.lpszClassName = u"OwnerDrawTestParent";
        RegisterClassW(&windowClass);
        // Set before the window is created, because the static procedure finds the object only
        // through this pointer.
        current_ = this;
        window = CreateWindowExW(0, u"OwnerDrawTestParent", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    }
    ~OwnerParent() {
        // The window goes first, while current_ still points here, so that messages its children
        // send as they are destroyed can still be recorded in a live object.
        DestroyWindow(window);
        current_ = nullptr;
    }
    // The procedure reaches the object by its address in current_, so a copy would not receive any
    // messages. For the same reason only one parent can be in use at a time.
    OwnerParent(const OwnerParent&) = delete;
    OwnerParent& operator=(const OwnerParent&) = delete;

    // For a child window the menu argument carries the control id, here 7. A fixed-height control
    // asks for its measure during this call, so heights must be set before it.
    HWND Create(const char16_t* className, DWORD style, int width, int height) {
        return CreateWindowExW(0, className, u"", WS_CHILD | WS_VISIBLE | style, 0, 0, width,
                               height, window, reinterpret_cast<HMENU>(UINT_PTR{7}), nullptr,
                               nullptr);
    }
    // Paints the control now; the drawing lines it caused.
    std::vector<std::string> Painted(HWND control) {
        // Earlier lines are dropped, the whole control is marked for repainting, and UpdateWindow
        // paints it before returning, so the result holds what this one painting sent. Moving the
        // lines out also means that a test cannot read them from the member afterwards.
        lines.clear();
        InvalidateRect(control, nullptr, TRUE);
        UpdateWindow(control);
        return std::move(lines);
    }

    HWND window = nullptr;
    // Must hold at least one value, since the last entry stands for all items beyond the list.
    std::vector<UINT> heights{18};
    std::vector<std::string> lines;

private:
    // Written as left,top-right,bottom: {0, 20, 100, 40} becomes "0,20-100,40".
    static std::string Rect(const RECT& rect) {
        return std::to_string(rect.left) + "," + std::to_string(rect.top) + "-" +
               std::to_string(rect.right) + "," + std::to_string(rect.bottom);
    }
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (current_ != nullptr && message == WM_MEASUREITEM) {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            const auto& heights = current_->heights;
            // The index is capped at the last entry. With heights 10, 30, 15 item 1 gets 30 and
            // item 7 would get 15; with a single 20 every item gets 20.
            measure->itemHeight =
                heights[std::min<std::size_t>(measure->itemID, heights.size() - 1)];
            // The id is printed as a signed number, so an id of all ones would read as -1.
            current_->lines.push_back("measure " + std::to_string(measure->CtlType) + " item " +
                                      std::to_string(static_cast<int>(measure->itemID)) + " data " +
                                      std::to_string(measure->itemData));
            return TRUE;
        }
        // Lets a test follow the order in which a control gives up its items and the value each
        // one had.
        if (current_ != nullptr && message == WM_DELETEITEM) {
            const auto* deleted = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
            current_->lines.push_back("delete item " + std::to_string(deleted->itemID) + " data " +
                                      std::to_string(deleted->itemData));
            return TRUE;
        }
        if (current_ != nullptr && message == WM_DRAWITEM) {
            const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // The line holds control type, item, state bits, rectangle and item value, for example
            // "draw 2 item 1 state 1 0,20-100,40 data 65280" for a selected list box item.
            current_->lines.push_back("draw " + std::to_string(draw->CtlType) + " item " +
                                      std::to_string(static_cast<int>(draw->itemID)) + " state " +
                                      std::to_string(draw->itemState) + " " + Rect(draw->rcItem) +
                                      " data " + std::to_string(draw->itemData));
            return TRUE;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    static inline OwnerParent* current_ = nullptr;
};

TEST(OwnerDrawTest, AButtonLeavesItsFaceToItsParentAndStillClicks) {
    OwnerParent parent;
    HWND button = parent.Create(WC_BUTTON, BS_OWNERDRAW, 80, 24);
    // Type 4 is ODT_BUTTON. A button has no items, so item and data are 0 and the rectangle is its
    // whole face.
    EXPECT_EQ(parent.Painted(button),
              (std::vector<std::string>{"draw 4 item 0 state 0 0,0-80,24 data 0"}));
    // Only the press is sent, without a release, so the button is painted while held down. State
    // 17 is ODS_SELECTED (1) plus ODS_FOCUS (16).
    InjectMouseInput(button, WM_LBUTTONDOWN, 5, 5);
    PumpUntilIdle();
    EXPECT_EQ(
        parent.Painted(button),
        (std::vector<std::string>{"draw 4 item 0 state 17 0,0-80,24 data 0"}));  // pushed, focus
    // State 4 is ODS_DISABLED alone: disabling the button and releasing the capture must also
    // clear the pushed and focus bits.
    EnableWindow(button, FALSE);
    ReleaseCapture();
    EXPECT_EQ(parent.Painted(button),
              (std::vector<std::string>{"draw 4 item 0 state 4 0,0-80,24 data 0"}));
}

TEST(OwnerDrawTest, AFixedListMeasuresOnceAndDrawsEachVisibleItem) {
    OwnerParent parent;
    parent.heights = {20};
    HWND list =
        parent.Create(WC_LISTBOX, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY, 100, 50);
    // Asked while the list is still empty: one answer covers all the items of a fixed-height list.
    // Type 2 is ODT_LISTBOX.
    EXPECT_EQ(parent.lines, (std::vector<std::string>{"measure 2 item 0 data 0"}));
    for (const char16_t* text : {u"red", u"green", u"blue", u"black"}) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // Comes back as data 65280, the decimal form of 0x00FF00, in the drawing of item 1.
    SendMessageW(list, LB_SETITEMDATA, 1, 0x00FF00);
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), 20);
    RECT rect{};
    SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect));
    // Item 2 starts at 2 * 20. Its bottom at 60 is past the 50 high list, so the rectangle is the
    // full item and not the part that shows.
    EXPECT_EQ(rect.top, 40);
    EXPECT_EQ(rect.bottom, 60);
    // Only the items that show are drawn; the selected one says so and carries its value.
    EXPECT_EQ(parent.Painted(list),
              (std::vector<std::string>{"draw 2 item 0 state 0 0,0-100,20 data 0",
                                        "draw 2 item 1 state 1 0,20-100,40 data 65280",
                                        "draw 2 item 2 state 0 0,40-100,60 data 0"}));
    // A click lands on the item of that height.
    InjectMouseInput(list, WM_LBUTTONDOWN, 5, 45);
    InjectMouseInput(list, WM_LBUTTONUP, 5, 45);
    PumpUntilIdle();
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
}

TEST(OwnerDrawTest, AVariableListWithoutStringsMeasuresEachItemAndKeepsItsValue) {
    OwnerParent parent;
    parent.heights = {10, 30, 15};
    HWND list = parent.Create(WC_LISTBOX, LBS_OWNERDRAWVARIABLE | LBS_NOTIFY, 100, 50);
    for (LPARAM value : {LPARAM{1001}, LPARAM{1002}, LPARAM{1003}}) {
        // Without LBS_HASSTRINGS the lParam is not a text but the item's value, which the list
        // keeps and hands to the parent.
        SendMessageW(list, LB_ADDSTRING, 0, value);
    }
    // A variable-height list asks once per item as it is added, and the value is already in the
    // request, so a parent can choose the height by it. Creating the empty list asked nothing.
    EXPECT_EQ(parent.lines,
              (std::vector<std::string>{"measure 2 item 0 data 1001", "measure 2 item 1 data 1002",
                                        "measure 2 item 2 data 1003"}));
    EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 1, 0), 1002);
    // With no strings to compare, the search matches the values themselves: 1003 is at index 2,
    // and 7 is not there.
    EXPECT_EQ(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), 1003), 2);
    EXPECT_EQ(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), 7), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 1, 0), 30);
    // Each top is the sum of the heights above: 0, 10 and 40. The last item ends at 55 in a 50
    // high list and is still drawn with its full rectangle.
    EXPECT_EQ(parent.Painted(list),
              (std::vector<std::string>{"draw 2 item 0 state 0 0,0-100,10 data 1001",
                                        "draw 2 item 1 state 0 0,10-100,40 data 1002",
                                        "draw 2 item 2 state 0 0,40-100,55 data 1003"}));
    // The keys move by items whatever their heights; the bottom one scrolls into view.
    SetFocus(list);
    test::PressKey(VK_END);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
    // All three items need 55 pixels and 50 are there. Scrolling by one whole item leaves 30 + 15
    // = 45, so item 1 becomes the top.
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 1);
    // Changes the height of one item directly, in place of the 10 that the parent gave for it.
    SendMessageW(list, LB_SETITEMHEIGHT, 0, 12);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), 12);
}

TEST(OwnerDrawTest, AMultiColumnListRunsItsItemsAcrossAndTellsOfEachItemDeleted) {
    OwnerParent parent;
    parent.heights = {40};
    // Items are as high as the list, so a column holds one item and the items run from left to
    // right.
    HWND list =
        parent.Create(WC_LISTBOX, LBS_OWNERDRAWFIXED | LBS_MULTICOLUMN | LBS_NOTIFY, 120, 40);
    // In a width of 120 this gives two and a half columns. The third is drawn as 96 to 144, past
    // the right edge.
    SendMessageW(list, LB_SETCOLUMNWIDTH, 48, 0);
    for (LPARAM value = 1; value <= 5; ++value) {
        SendMessageW(list, LB_ADDSTRING, 0, value * 100);
    }
    // One row: two whole columns and a part of the third show.
    EXPECT_EQ(parent.Painted(list),
              (std::vector<std::string>{"draw 2 item 0 state 0 0,0-48,40 data 100",
                                        "draw 2 item 1 state 0 48,0-96,40 data 200",
                                        "draw 2 item 2 state 0 96,0-144,40 data 300"}));
    // x = 60 is in the second column, 48 to 96, so item 1 is picked. The click also gives the list
    // the focus that the arrow keys below rely on.
    InjectMouseInput(list, WM_LBUTTONDOWN, 60, 10);
    InjectMouseInput(list, WM_LBUTTONUP, 60, 10);
    PumpUntilIdle();
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    // Each press moves one column, which is one item here: from 1 to 4. Two whole columns fit, so
    // item 4 shows fully with item 3 on the left as the top index.
    test::PressKey(VK_RIGHT);
    test::PressKey(VK_RIGHT);
    test::PressKey(VK_RIGHT);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 4);
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 3);  // whole columns scrolled

    // Leaves out the lines recorded so far, so that the comparison below is about deletions only.
    parent.lines.clear();
    SendMessageW(list, LB_DELETESTRING, 1, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    SendMessageW(list, LB_ADDSTRING, 0, 600);
    DestroyWindow(list);
    // Removing item 1 moves 300, 400 and 500 down to indexes 1 to 3. The reset then reports from
    // the last item to the first, with the index each has at that moment. The item 600 is reported
    // when the window is destroyed, so a parent can free what its values point to in all three
    // cases.
    EXPECT_EQ(parent.lines,
              (std::vector<std::string>{"delete item 1 data 200", "delete item 3 data 500",
                                        "delete item 2 data 400", "delete item 1 data 300",
                                        "delete item 0 data 100", "delete item 0 data 600"}));
}

TEST(OwnerDrawTest, AComboBoxDrawsItsFieldAndItsItemsThroughItsParent) {
    OwnerParent parent;
    parent.heights = {22};
    HWND combo = parent.Create(WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                               120, 200);
    // Type 3 is ODT_COMBOBOX. As with the fixed list, the height is asked for once, at creation.
    EXPECT_EQ(parent.lines, (std::vector<std::string>{"measure 3 item 0 data 0"}));
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Courier"));
    SendMessageW(combo, CB_SETITEMDATA, 0, 42);
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), 22);
    const std::vector<std::string> drawn = parent.Painted(combo);
    // The drop-down is closed, so only the field is drawn. This is an ASSERT because the checks
    // below read the first line.
    ASSERT_EQ(drawn.size(), 1u);
    // rfind with position 0 tests whether the line starts with this text. State 4096 is
    // ODS_COMBOBOXEDIT, which tells the parent it is drawing the field and not a list item; the
    // rectangle that follows is left unchecked.
    EXPECT_EQ(drawn[0].rfind("draw 3 item 0 state 4096 ", 0), 0u) << drawn[0];
    EXPECT_NE(drawn[0].find("data 42"), std::string::npos) << drawn[0];
}

// An owner-drawn button that draws itself, as the framework's controls do: the parent
// does not handle WM_DRAWITEM and hands it back.
class SwatchButton : public Wnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // Notes the control id from the struct, not the item index, so the test can tell that the
    // message belongs to this button. TRUE reports the drawing as done.
    LRESULT OnDrawItem(WPARAM, LPARAM lParam) {
        drawnItem = static_cast<int>(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->CtlID);
        return TRUE;
    }
    // -1 means that no drawing request has arrived yet.
    int drawnItem = -1;
};

const MessageMap* SwatchButton::ThisMessageMap() {
    // Both the entries and the map are static because the caller gets a pointer to them that must
    // outlive the call. The map is built on that of Wnd, the base class.
    static const MessageMapEntry entries[] = {
        MapReflectedMessage<&SwatchButton::OnDrawItem>(WM_DRAWITEM),
    };
    static const MessageMap map = MessageMap::Of<Wnd>(entries);
    return &map;
}

TEST(OwnerDrawTest, AFrameworkParentHandsTheDrawingBackToTheControl) {
    InitCommonControls();
    // A plain Wnd without a drawing handler of its own, so the only object here that handles the
    // request is the button's.
    Wnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{0, 0, 200, 100}, nullptr, 0));
    // Made with the plain window call, so the button has no framework object until it is
    // subclassed below.
    HWND button = CreateWindowExW(0, WC_BUTTON, u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 30,
                                  20, host.GetSafeHwnd(), reinterpret_cast<HMENU>(UINT_PTR{1220}),
                                  nullptr, nullptr);
    SwatchButton swatch;
    // Ties swatch to the existing button, found by its id among the host's children. Without this
    // step there would be no object to hand the message to.
    ASSERT_TRUE(swatch.SubclassDlgItem(1220, &host));
    // Forces a painting after the subclassing, so the request is sent when swatch can already
    // receive it.
    InvalidateRect(button, nullptr, TRUE);
    UpdateWindow(button);
    EXPECT_EQ(swatch.drawnItem, 1220);
    // Destroys the host and its button while both objects are still alive.
    host.DestroyWindow();
}

}  // namespace
}  // namespace platform
