// The list box and the combo box driven by their messages, keys and clicks: sorted and
// plain insertion, the selection kinds of a list box and their LBN_SELCHANGE, and a combo
// box's field, dropped list and notifications in each of its three kinds.
#include <gtest/gtest.h>

#include "control_test_support.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"

namespace platform {
namespace {

// Drives list boxes and combo boxes by messages and input, then compares their state and the
// notifications their parent received. MakeList and MakeCombo fill a control with known items,
// focus it and empty the record, so the indexes and notifications a test expects start from a
// fixed point. Command builds a recorded line from a notification code for these comparisons.
// Mouse positions are worked out from rows 16 high and, in a combo box, a field 21 high. A dropped
// list is a separate window that has to be looked up after each drop.
std::string Command(UINT code) {
    return "command 100 " + std::to_string(code);
}

class ListBoxFixture : public ::testing::Test {
protected:
    // Without LBS_NOTIFY the parent would not hear of selection changes or double clicks.
    // Unsorted, the rows are 0 pear, 1 apple, 2 fig and 3 plum; with LBS_SORT they are apple, fig,
    // pear and plum. The record is emptied last, after the focus change.
    HWND MakeList(DWORD style) {
        HWND list = recorder_.Create(WC_LISTBOX, style | LBS_NOTIFY | WS_TABSTOP, 120, 100);
        for (const char16_t* text : {u"pear", u"apple", u"fig", u"plum"}) {
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        SetFocus(list);
        recorder_.Take();
        return list;
    }
    // Joins the indexes of the selected rows, so rows 1 and 2 give "12" and no selection gives an
    // empty string. This reads clearly while indexes have one digit. It works for single and
    // multiple selection alike.
    static std::string Selection(HWND list) {
        std::string text;
        const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        for (int index = 0; index < count; ++index) {
            // LB_ERR is negative, so the test is for more than 0 rather than for not 0.
            if (SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0) {
                text += std::to_string(index);
            }
        }
        return text;
    }
    test::NotificationRecorder recorder_;
};

TEST_F(ListBoxFixture, StringsDataAndSearch) {
    HWND sorted = MakeList(LBS_SORT);
    char16_t text[16] = {};
    SendMessageW(sorted, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::u16string(text), u"apple");
    // A start of -1 searches from the first row, and case does not matter: "P" finds pear at 2.
    // The next search starts behind row 2 and so finds plum at 3.
    EXPECT_EQ(SendMessageW(sorted, LB_FINDSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"P")),
              2);
    EXPECT_EQ(SendMessageW(sorted, LB_FINDSTRING, 2, reinterpret_cast<LPARAM>(u"p")), 3);
    EXPECT_EQ(SendMessageW(sorted, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"FIG")),
              1);
    // The exact search wants the whole text, so the beginning of "fig" is no match.
    EXPECT_EQ(SendMessageW(sorted, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"fi")),
              LB_ERR);
    SendMessageW(sorted, LB_SETITEMDATA, 1, 77);
    EXPECT_EQ(SendMessageW(sorted, LB_GETITEMDATA, 1, 0), 77);
    EXPECT_EQ(SendMessageW(sorted, LB_GETTEXTLEN, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(sorted, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>(u"x")), LB_ERR);
    // Returns the number of rows left. The rows move up, so index 1 below is now pear.
    EXPECT_EQ(SendMessageW(sorted, LB_DELETESTRING, 0, 0), 3);
    // The program's selection is not reported.
    EXPECT_EQ(SendMessageW(sorted, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessageW(sorted, LB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(recorder_.Take().empty());
}

// One run of the selection test: the clicks come first, then the keys. selection is in the form
// Selection returns, and changes is how many LBN_SELCHANGE lines the input must cause.
struct ListBoxCase {
    const char* name;
    DWORD style;
    std::vector<std::pair<int, WPARAM>> clicks;  // row, MK_ keys
    std::vector<int> keys;
    std::string selection;
    int changes;
};

class ListBoxSelection : public ListBoxFixture,
                         public ::testing::WithParamInterface<ListBoxCase> {};

TEST_P(ListBoxSelection, ClicksAndKeysSelectByStyle) {
    const ListBoxCase& entry = GetParam();
    HWND list = MakeList(entry.style);
    for (const auto& [row, keys] : entry.clicks) {
        // The MK_ bits become held keys around the click, and are released straight after it so
        // that the next click or key starts without them.
        if ((keys & MK_SHIFT) != 0) {
            test::HoldKey(VK_SHIFT, true);
        }
        if ((keys & MK_CONTROL) != 0) {
            test::HoldKey(VK_CONTROL, true);
        }
        // Lands 4 below the top of the row: row 3 is clicked at 3 * 16 + 4 = 52.
        test::Click(list, 5, row * 16 + 4);
        if ((keys & MK_SHIFT) != 0) {
            test::HoldKey(VK_SHIFT, false);
        }
        if ((keys & MK_CONTROL) != 0) {
            test::HoldKey(VK_CONTROL, false);
        }
    }
    for (int key : entry.keys) {
        test::PressKey(key);
    }
    EXPECT_EQ(Selection(list), entry.selection);
    int changes = 0;
    for (const std::string& line : recorder_.Take()) {
        // Counts just the selection changes, so other notifications in the record do not affect
        // the result.
        changes += line == Command(LBN_SELCHANGE) ? 1 : 0;
    }
    EXPECT_EQ(changes, entry.changes);
}

// The number of changes follows the input: one click and two Downs move a single selection from 1
// to 3 in three steps. In multipleSpace, Down moves to row 2 without selecting it and is still
// reported, so a click, Down and Space give three. In multipleToggles the second click on row 0
// clears it again, leaving "2" after three changes. Shift extends from the row clicked before, 1
// to 3, while Ctrl adds row 2 and keeps row 0.
INSTANTIATE_TEST_SUITE_P(
    Styles, ListBoxSelection,
    ::testing::Values(
        ListBoxCase{"singleClick", 0, {{1, 0}}, {}, "1", 1},
        ListBoxCase{"singleDown", 0, {{1, 0}}, {VK_DOWN, VK_DOWN}, "3", 3},
        ListBoxCase{"singleEnd", 0, {}, {VK_END}, "3", 1},
        ListBoxCase{"singleLetter", 0, {}, {'F'}, "2", 1},
        ListBoxCase{"multipleToggles", LBS_MULTIPLESEL, {{0, 0}, {2, 0}, {0, 0}}, {}, "2", 3},
        ListBoxCase{"multipleSpace", LBS_MULTIPLESEL, {{1, 0}}, {VK_DOWN, VK_SPACE}, "12", 3},
        ListBoxCase{"extendedRange", LBS_EXTENDEDSEL, {{1, 0}, {3, MK_SHIFT}}, {}, "123", 2},
        ListBoxCase{"extendedCtrl", LBS_EXTENDEDSEL, {{0, 0}, {2, MK_CONTROL}}, {}, "02", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListBoxFixture, ADoubleClickIsReported) {
    HWND list = MakeList(0);
    // Sent straight to the list with no click before it, so the double click stands alone in the
    // record. The y of 20 lies in row 1.
    SendMessageW(list, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 20));
    EXPECT_EQ(recorder_.Take(), std::vector<std::string>{Command(LBN_DBLCLK)});
}

class ComboFixture : public ListBoxFixture {
protected:
    // For a kind with an edit field the focus passes on to that field, so typing reaches it
    // without further steps. The items are 0 alpha, 1 beta and 2 gamma.
    HWND MakeCombo(DWORD kind) {
        HWND combo = recorder_.Create(WC_COMBOBOX, kind | WS_TABSTOP, 120, 100);
        for (const char16_t* text : {u"alpha", u"beta", u"gamma"}) {
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        SetFocus(combo);
        recorder_.Take();
        return combo;
    }
};

TEST_F(ComboFixture, ADropDownListDropsSelectsAndClosesWithItsNotifications) {
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    RECT window{};
    GetWindowRect(combo, &window);
    EXPECT_EQ(window.bottom - window.top, 21);  // the field; the list drops below it
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(test::TextOf(combo), u"beta");
    EXPECT_TRUE(recorder_.Take().empty());

    // Down also works while the list is closed: it moves from beta at 1 to gamma at 2 and reports
    // it, unlike the CB_SETCURSEL above.
    test::PressKey(VK_DOWN);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(recorder_.Take(), std::vector<std::string>{Command(CBN_SELCHANGE)});
    test::PressKey(VK_DOWN);  // the last item stays
    EXPECT_TRUE(recorder_.Take().empty());

    test::Click(combo, 5, 5);
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(recorder_.Take(), std::vector<std::string>{Command(CBN_DROPDOWN)});
    // The dropped list is a window of its own below the field: a click on its first item.
    HWND list = test::DroppedListOf(recorder_.parent);
    ASSERT_NE(list, nullptr);
    InjectMouseInput(list, WM_LBUTTONDOWN, 5, 5);
    InjectMouseInput(list, WM_LBUTTONUP, 5, 5);
    PumpUntilIdle();
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    // Closing destroys the list window, so the handle is of no use for a later drop.
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(recorder_.Take(),
              (std::vector<std::string>{Command(CBN_SELCHANGE), Command(CBN_SELENDOK),
                                        Command(CBN_CLOSEUP)}));
    // F4 drops, Escape closes without accepting.
    test::PressKey(VK_F4);
    test::PressKey(VK_ESCAPE);
    EXPECT_EQ(recorder_.Take(),
              (std::vector<std::string>{Command(CBN_DROPDOWN), Command(CBN_SELENDCANCEL),
                                        Command(CBN_CLOSEUP)}));
    // A typed letter selects the item that starts with it.
    test::PressKey('G');
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
}

TEST_F(ComboFixture, ADropDownTypesIntoItsEditFieldAndArrowsSelect) {
    HWND combo = MakeCombo(CBS_DROPDOWN);
    HWND edit = GetWindow(combo, GW_CHILD);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetFocus(), edit);
    // No item starts with "de", so nothing is selected and the Down that follows picks the first
    // item.
    test::TypeText("de");
    EXPECT_EQ(test::TextOf(combo), u"de");
    EXPECT_EQ(recorder_.Take(),
              (std::vector<std::string>{Command(CBN_EDITUPDATE), Command(CBN_EDITCHANGE),
                                        Command(CBN_EDITUPDATE), Command(CBN_EDITCHANGE)}));
    test::PressKey(VK_DOWN);
    EXPECT_EQ(test::TextOf(edit), u"alpha");
    EXPECT_EQ(test::TextOf(combo), u"alpha");
    // The edit field's text was replaced by the selection, yet no CBN_EDITUPDATE or CBN_EDITCHANGE
    // is reported: those two are for typing.
    EXPECT_EQ(recorder_.Take(), std::vector<std::string>{Command(CBN_SELCHANGE)});
    SendMessageW(combo, CB_LIMITTEXT, 6, 0);
    // The combo box hands its limit on to the edit field.
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 6);
}

TEST_F(ComboFixture, ItemTextsAndTheSelectedTextAreReadByIndexOrSelection) {
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    EXPECT_EQ(SelectedComboText(combo), u"");
    // The items are now alpha, an empty text, beta and gamma. Index 1 is a real item with no text,
    // while 4 and -1 name no item; the three give the same empty result, so the caller can't tell
    // them apart by it.
    SendMessageW(combo, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(u""));
    for (const auto& [index, text] : std::vector<std::pair<int, std::u16string>>{
             {0, u"alpha"}, {1, u""}, {3, u"gamma"}, {4, u""}, {-1, u""}}) {
        EXPECT_EQ(ComboItemText(combo, index), text) << index;
    }
    SendMessageW(combo, CB_SETCURSEL, 3, 0);
    EXPECT_EQ(SelectedComboText(combo), u"gamma");
}

TEST_F(ComboFixture, ALongListDropsWithItsScrollBarAndTheFieldHasNone) {
    HWND combo =
        recorder_.Create(WC_COMBOBOX, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 120, 200);
    // Twenty items, "item a" to "item t", with indexes 0 to 19.
    for (int index = 0; index < 20; ++index) {
        const std::u16string text =
            u"item " + std::u16string(1, static_cast<char16_t>(u'a' + index));
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SetFocus(combo);
    // The field: 21 high, its whole width its own (no bar).
    EXPECT_EQ(GetWindowLongPtrW(combo, GWL_STYLE) & WS_VSCROLL, 0);
    RECT field{};
    GetClientRect(combo, &field);
    EXPECT_EQ(field.right, 120);
    // Selected before the drop, so that the list has to open scrolled: with 8 rows showing, item
    // 15 is the last in view when the first is 15 - 7 = 8.
    SendMessageW(combo, CB_SETCURSEL, 15, 0);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = test::DroppedListOf(recorder_.parent);
    ASSERT_NE(list, nullptr);
    // Eight items show; the bar scrolls to the rest, the selection shown from the start.
    EXPECT_NE(GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL, 0);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
    EXPECT_EQ(info.nMax, 19);
    EXPECT_EQ(info.nPage, 8u);
    EXPECT_EQ(info.nPos, 8);  // items 8 to 15
    // Its arrow scrolls a line, the wheel three; a click picks the item shown there.
    SendMessageW(list, WM_VSCROLL, SB_LINEUP, 0);
    // A positive delta turns the wheel up. The line before moved the position from 8 to 7, and
    // three more lines give 4.
    SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
    EXPECT_EQ(info.nPos, 4);
    recorder_.Take();
    // The y of 21 is in the second row showing, which with the list scrolled to 4 is item 5.
    InjectMouseInput(list, WM_LBUTTONDOWN, 5, 16 + 5);
    InjectMouseInput(list, WM_LBUTTONUP, 5, 16 + 5);
    PumpUntilIdle();
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 5);
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    // Dropped again, the keys move the selection past the end of what shows: it scrolls.
    test::PressKey(VK_F4);
    list = test::DroppedListOf(recorder_.parent);
    ASSERT_NE(list, nullptr);
    // Ten steps from item 5 reach 15, which again needs a first row of 8. The selection follows
    // the keys while the list is still open.
    for (int step = 0; step < 10; ++step) {
        test::PressKey(VK_DOWN);
    }
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 15);
    EXPECT_EQ(info.nPos, 8);
    // Closes this list before the next combo box drops its own, as both are looked up through the
    // same parent.
    test::PressKey(VK_ESCAPE);

    // A short list needs no bar.
    HWND shortList = MakeCombo(CBS_DROPDOWNLIST | WS_VSCROLL);
    SendMessageW(shortList, CB_SHOWDROPDOWN, TRUE, 0);
    list = test::DroppedListOf(recorder_.parent);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL, 0);
}

TEST_F(ComboFixture, ASimpleComboShowsItsListAndAClickSelects) {
    HWND combo = MakeCombo(CBS_SIMPLE);
    test::Click(combo, 10, 21 + 16 + 4);  // the second item under the field
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(test::TextOf(combo), u"beta");
    // The list of this kind is part of the control and does not drop, so the request changes
    // nothing and the state stays not dropped.
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    SendMessageW(combo, WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 21 + 4));
    const std::vector<std::string> lines = recorder_.Take();
    // The record still holds the lines of the earlier click, so just the last one is compared.
    EXPECT_EQ(lines.back(), Command(CBN_DBLCLK));
}

}  // namespace
}  // namespace platform
