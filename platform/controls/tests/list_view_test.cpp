// The list view driven by its messages, keys and clicks: columns and items, the selection
// rules with their LVN_ITEMCHANGING / LVN_ITEMCHANGED pairs, sorting with the program's
// comparison, the views' layouts, and label editing begun and ended every way.
#include <gtest/gtest.h>

#include "control_test_support.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_view.h"
#include "platform/window/message_clock.h"

namespace platform {
namespace {

// Every y coordinate in these tests is built from these two pixel heights: row n of a report
// starts at 20 + 17n, so row 2 covers 54 to 70. They must equal what the control itself uses, or
// clicks land on a neighbouring row and the page counts in the scrolling test shift.
constexpr int kRow = 17;
constexpr int kHeader = 20;

int AddColumn(HWND list, int index, const char16_t* title, int width) {
    // LVCOLUMNW takes a writable pointer, so the literal is copied into a local string. That
    // string dies when the function returns, and the list has to hold its own copy by then.
    std::u16string text = title;
    LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, 0, width, text.data(), 0, 0};
    return static_cast<int>(SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                                         reinterpret_cast<LPARAM>(&column)));
}

// Returns the index the item really got, which can differ from the one asked for: an index past
// the end appends, and a sorting list picks the place itself.
int AddItem(HWND list, int index, const char16_t* text, LPARAM param = 0) {
    std::u16string copy = text;
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = index;
    item.pszText = copy.data();
    item.lParam = param;
    return static_cast<int>(
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

std::u16string ItemText(HWND list, int index, int subItem = 0) {
    // Room for 63 characters and the terminator; a longer text would come back cut without any
    // error.
    char16_t buffer[64] = {};
    LVITEMW item{};
    item.iSubItem = subItem;
    item.pszText = buffer;
    item.cchTextMax = 64;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
    return buffer;
}

// The selected items, in order, as their texts joined by commas, and "*" after the focused.
std::string Selection(HWND list) {
    std::string text;
    // LVM_GETNEXTITEM searches after the index it is given, so -1 starts at the first item and
    // each hit is the start of the next search. With b and d selected, index runs -1, 1, 3, -1 and
    // the text becomes "b,d".
    for (int index = -1;
         (index = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(index),
                                                LVNI_SELECTED))) >= 0;) {
        text += (text.empty() ? "" : ",") + test::Narrow(ItemText(list, index));
    }
    // The focus is looked up separately because it need not be on a selected item. The blank
    // before the star is always written with it, so a list with focus on b and nothing selected
    // reads " *b".
    const auto focused = SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
    return text +
           (focused >= 0 ? " *" + test::Narrow(ItemText(list, static_cast<int>(focused))) : "");
}

class ListViewFixture : public ::testing::Test {
protected:
    // Builds the common starting point: two columns and the rows a to e, with the keyboard focus
    // on the list and nothing selected. Extra styles are added to the report style.
    HWND MakeReport(DWORD style = 0) {
        HWND list = recorder_.Create(WC_LISTVIEW, LVS_REPORT | WS_TABSTOP | style, 300, 200);
        AddColumn(list, 0, u"Name", 100);
        AddColumn(list, 1, u"Aliases", 200);
        // Index 100 lies past the end, so each name is appended and the row order is the order
        // written here; index 0 would reverse it.
        for (const char16_t* name : {u"a", u"b", u"c", u"d", u"e"}) {
            AddItem(list, 100, name);
        }
        SetFocus(list);
        // Drops the notifications that filling and focusing caused, so a test that calls Take sees
        // only what it did itself.
        recorder_.Take();
        return list;
    }
    // Clicks the label of a report row with modifiers held.
    void ClickRow(HWND list, int row, WPARAM keys = 0, UINT down = WM_LBUTTONDOWN) {
        // The MK_ flags only choose which keys to hold; the click carries no flags of its own, so
        // the list must learn of Shift and Ctrl from the keyboard state.
        if ((keys & MK_SHIFT) != 0) {
            test::HoldKey(VK_SHIFT, true);
        }
        if ((keys & MK_CONTROL) != 0) {
            test::HoldKey(VK_CONTROL, true);
        }
        // Five pixels into the row and the first column. Row 8 gives y = 20 + 136 + 5 = 161, below
        // the last of five rows, which ends at 105, yet inside the 200 high list: that is how a
        // test clicks on nothing.
        test::Click(list, 5, kHeader + row * kRow + 5, down);
        // The keys are let go again at once, or they would still count for the next click or key
        // press of the same test.
        if ((keys & MK_SHIFT) != 0) {
            test::HoldKey(VK_SHIFT, false);
        }
        if ((keys & MK_CONTROL) != 0) {
            test::HoldKey(VK_CONTROL, false);
        }
    }
    // The parent of the controls. It logs each notification as "notify", control id and code, and
    // its answer function, when set, supplies the result that the control gets back.
    test::NotificationRecorder recorder_;
};

TEST_F(ListViewFixture, ColumnsItemsAndTextsAsTheDialogsFillThem) {
    HWND list = MakeReport();
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 5);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 200);
    LVITEMW sub{};
    std::u16string alias = u"dec vt100|vt100-am";
    sub.iSubItem = 1;
    sub.pszText = alias.data();
    // The row travels in wParam and the column in iSubItem; mask and iItem stay zero because this
    // message does not use them.
    EXPECT_TRUE(SendMessageW(list, LVM_SETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&sub)));
    EXPECT_EQ(ItemText(list, 2, 1), alias);
    EXPECT_EQ(ItemText(list, 2, 0), u"c");
    EXPECT_EQ(ItemText(list, 2, 5), u"");  // a sub-item never set
    // Inserting at 0 pushes the others down, so a is now at 1 and the c with the alias at 3.
    EXPECT_EQ(AddItem(list, 0, u"first"), 0);
    EXPECT_EQ(ItemText(list, 1), u"a");
    // Exactly one line is expected since MakeReport emptied the log: the insertion reports itself,
    // while setting and reading the texts before it adds nothing.
    EXPECT_EQ(
        recorder_.Take(),
        std::vector<std::string>{"notify 100 " + std::to_string(static_cast<int>(LVN_INSERTITEM))});
    // Removes "first" again, which brings a back to row 0 and the count to 5. Index 9 is past the
    // end and is answered with FALSE, leaving the count alone.
    EXPECT_TRUE(SendMessageW(list, LVM_DELETEITEM, 0, 0));
    EXPECT_FALSE(SendMessageW(list, LVM_DELETEITEM, 9, 0));
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 5);
    // A short buffer gets what fits and a terminator.
    char16_t small[3] = {u'x', u'x', u'x'};
    LVITEMW cut{};
    cut.pszText = small;
    // The size counts the terminator, so 3 leaves two characters of "dec vt100|vt100-am", and the
    // returned length is that of the copied part. The buffer starts full of x so the terminator
    // has to come from the control.
    cut.cchTextMax = 3;
    // Reuses sub, whose iSubItem is still 1, so the alias now goes to the second column of row 0.
    SendMessageW(list, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&sub));
    cut.iSubItem = 1;
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&cut)), 2);
    EXPECT_EQ(std::u16string(small), u"de");
}

TEST_F(ListViewFixture, SelectingAnItemAsksAndReportsAndARefusalHolds) {
    HWND list = MakeReport();
    const std::string changing = "notify 100 " + std::to_string(static_cast<int>(LVN_ITEMCHANGING));
    const std::string changed = "notify 100 " + std::to_string(static_cast<int>(LVN_ITEMCHANGED));
    std::vector<std::string> changes;
    // Called for every notification. Returning 0 to LVN_ITEMCHANGING allows the change, and the
    // states are noted from LVN_ITEMCHANGED, after it happened.
    recorder_.answer = [&](NMHDR* header) -> LRESULT {
        if (header->code == LVN_ITEMCHANGED) {
            const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
            changes.push_back(std::to_string(change->iItem) + ":" +
                              std::to_string(change->uOldState) + ">" +
                              std::to_string(change->uNewState));
        }
        return 0;
    };
    LVITEMW state{};
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Both bits go in one message, and the list must report them as one change: a single changing
    // and changed pair, not one pair per bit.
    SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    SendMessageW(list, LVM_ENSUREVISIBLE, 0, FALSE);
    EXPECT_EQ(recorder_.Take(), (std::vector<std::string>{changing, changed}));
    // Item 0 went from state 0 to 3, which is LVIS_FOCUSED (1) plus LVIS_SELECTED (2).
    EXPECT_EQ(changes, std::vector<std::string>{"0:0>3"});
    EXPECT_EQ(Selection(list), "a *a");

    // Yields 1 for LVN_ITEMCHANGING, which forbids the change, and 0 for the rest. The click on c
    // must then neither deselect a nor move the focus.
    recorder_.answer = [](NMHDR* header) -> LRESULT { return header->code == LVN_ITEMCHANGING; };
    ClickRow(list, 2);
    EXPECT_EQ(Selection(list), "a *a");
}

// One row of the selection table. All clicks come first, then all keys, and selection is written
// the way Selection() returns it: selected texts, a blank, a star and the focused text.
struct ListSelectionCase {
    const char* name;
    DWORD style;
    std::vector<std::pair<int, WPARAM>> clicks;  // row, MK_ keys
    std::vector<std::pair<int, int>> keys;       // modifier, key
    std::string selection;
};

class ListViewSelection : public ListViewFixture,
                          public ::testing::WithParamInterface<ListSelectionCase> {};

TEST_P(ListViewSelection, ClicksAndKeysSelectAsAFileListDoes) {
    const ListSelectionCase& entry = GetParam();
    HWND list = MakeReport(entry.style);
    for (const auto& [row, keys] : entry.clicks) {
        ClickRow(list, row, keys);
    }
    // The modifier is held for one key press only, so two entries with Shift are two separate
    // Shift presses. A modifier of 0 means the bare key.
    for (const auto& [modifier, key] : entry.keys) {
        if (modifier != 0) {
            test::HoldKey(modifier, true);
        }
        test::PressKey(key);
        if (modifier != 0) {
            test::HoldKey(modifier, false);
        }
    }
    EXPECT_EQ(Selection(list), entry.selection);
}

// Ctrl+click moves the focus even when it deselects: b, then Ctrl on d, then Ctrl on b leaves "d
// *b". Shift extends from the last plain selection, so b and Shift on d give b,c,d. Row 8 is below
// the items, which clears the selection but keeps the focus on b. Ctrl+Down moves the focus alone,
// and Ctrl+Space then adds the focused c. In "endAndHome" End selects e and Shift+Up stretches it
// to d.
INSTANTIATE_TEST_SUITE_P(
    Rules, ListViewSelection,
    ::testing::Values(
        ListSelectionCase{"click", 0, {{1, 0}}, {}, "b *b"},
        ListSelectionCase{"clickAnother", 0, {{1, 0}, {3, 0}}, {}, "d *d"},
        ListSelectionCase{"ctrlClickAdds", 0, {{1, 0}, {3, MK_CONTROL}}, {}, "b,d *d"},
        ListSelectionCase{
            "ctrlClickRemoves", 0, {{1, 0}, {3, MK_CONTROL}, {1, MK_CONTROL}}, {}, "d *b"},
        ListSelectionCase{"shiftClickRange", 0, {{1, 0}, {3, MK_SHIFT}}, {}, "b,c,d *d"},
        ListSelectionCase{
            "singleSelectionIgnoresCtrl", LVS_SINGLESEL, {{1, 0}, {3, MK_CONTROL}}, {}, "d *d"},
        ListSelectionCase{"clickOnNothingClears", 0, {{1, 0}, {8, 0}}, {}, " *b"},
        ListSelectionCase{"downMoves", 0, {{1, 0}}, {{0, VK_DOWN}}, "c *c"},
        ListSelectionCase{"shiftDownExtends",
                          0,
                          {{1, 0}},
                          {{VK_SHIFT, VK_DOWN}, {VK_SHIFT, VK_DOWN}},
                          "b,c,d *d"},
        ListSelectionCase{
            "ctrlDownMovesTheFocusOnly", 0, {{1, 0}}, {{VK_CONTROL, VK_DOWN}}, "b *c"},
        ListSelectionCase{"ctrlSpaceTogglesTheFocused",
                          0,
                          {{1, 0}},
                          {{VK_CONTROL, VK_DOWN}, {VK_CONTROL, VK_SPACE}},
                          "b,c *c"},
        ListSelectionCase{"endAndHome", 0, {}, {{0, VK_END}, {VK_SHIFT, VK_UP}}, "d,e *d"},
        ListSelectionCase{"aLetterFindsTheItem", 0, {}, {{0, 'D'}}, "d *d"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListViewFixture, ClicksKeysAndTheHeaderNotifyTheParent) {
    HWND list = MakeReport();
    std::vector<std::string> seen;
    recorder_.answer = [&](NMHDR* header) -> LRESULT {
        // These codes come with an NMITEMACTIVATE, so the item is noted after "@". The code has to
        // be checked before the cast, as the struct behind the header depends on it.
        if (header->code == NM_CLICK || header->code == NM_DBLCLK || header->code == NM_RCLICK ||
            header->code == LVN_ITEMACTIVATE) {
            seen.push_back(std::to_string(static_cast<int>(header->code)) + "@" +
                           std::to_string(reinterpret_cast<NMITEMACTIVATE*>(header)->iItem));
        }
        // Here the number after "#" is the column for a header click and the virtual key for a key
        // press, each read from its own struct.
        if (header->code == LVN_COLUMNCLICK || header->code == LVN_KEYDOWN) {
            seen.push_back(std::to_string(static_cast<int>(header->code)) + "#" +
                           std::to_string(header->code == LVN_KEYDOWN
                                              ? reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey
                                              : reinterpret_cast<NMLISTVIEW*>(header)->iSubItem));
        }
        return 0;
    };
    ClickRow(list, 1);
    // Sent straight to the list, so no click timing is involved; y = 42 is in row 1. It must yield
    // NM_DBLCLK first and LVN_ITEMACTIVATE second.
    SendMessageW(list, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, kHeader + kRow + 5));
    ClickRow(list, 3, 0, WM_RBUTTONDOWN);
    // The first column is 100 wide, so x = 150 is in the second, and y = 5 is within the 20 high
    // header. Hence "#1" below.
    test::Click(list, 150, 5);  // the "Aliases" title
    // The list only reports Delete; d is still there and selected at the end.
    test::PressKey(VK_DELETE);
    EXPECT_EQ(seen,
              (std::vector<std::string>{
                  std::to_string(static_cast<int>(NM_CLICK)) + "@1",
                  std::to_string(static_cast<int>(NM_DBLCLK)) + "@1",
                  std::to_string(static_cast<int>(LVN_ITEMACTIVATE)) + "@1",
                  std::to_string(static_cast<int>(NM_RCLICK)) + "@3",
                  std::to_string(static_cast<int>(LVN_COLUMNCLICK)) + "#1",
                  std::to_string(static_cast<int>(LVN_KEYDOWN)) + "#" + std::to_string(VK_DELETE),
              }));
    EXPECT_EQ(Selection(list), "d *d");  // a right click on an unselected item selects it
}

// Gets the lParam values of two items, not their indexes, and the value given with LVM_SORTITEMS.
// With sign 1 a smaller left value returns 1 and goes behind, so the order is descending; -1 turns
// it round.
int CALLBACK_ByParamDescending(LPARAM left, LPARAM right, LPARAM sign) {
    return left < right ? static_cast<int>(sign) : left > right ? -static_cast<int>(sign) : 0;
}

TEST_F(ListViewFixture, SortingUsesTheProgramsComparisonAndKeepsStates) {
    HWND list = recorder_.Create(WC_LISTVIEW, LVS_REPORT, 300, 200);
    AddColumn(list, 0, u"Name", 100);
    AddItem(list, 0, u"one", 1);
    AddItem(list, 1, u"three", 3);
    AddItem(list, 2, u"two", 2);
    LVITEMW state{};
    state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Selects and focuses "three" at index 1, so that the sort has to move the states along with
    // the item.
    SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    // The 1 in wParam reaches the comparison as sign. The params 1, 3, 2 become 3, 2, 1, which
    // puts "three" at index 0.
    EXPECT_TRUE(SendMessageW(list, LVM_SORTITEMS, 1,
                             reinterpret_cast<LPARAM>(&CALLBACK_ByParamDescending)));
    EXPECT_EQ(ItemText(list, 0) + ItemText(list, 1) + ItemText(list, 2), u"threetwoone");
    EXPECT_EQ(Selection(list), "three *three");
    // Searches by lParam instead of text: value 2 belongs to "two", which the sort moved from
    // index 2 to 1.
    LVFINDINFOW find{LVFI_PARAM, nullptr, 2};
    EXPECT_EQ(
        SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)),
        1);

    // An ascending list places each new item by its text.
    HWND sorted = recorder_.Create(WC_LISTVIEW, LVS_LIST | LVS_SORTASCENDING, 300, 200, u"", 101);
    for (const char16_t* name : {u"pear", u"Apple", u"fig"}) {
        AddItem(sorted, 0, name);
    }
    EXPECT_EQ(ItemText(sorted, 0) + u"," + ItemText(sorted, 1) + u"," + ItemText(sorted, 2),
              u"Apple,fig,pear");
}

TEST_F(ListViewFixture, EachViewPlacesItemsAndHitTestingFindsThem) {
    HWND list = MakeReport();
    const struct {
        DWORD view;
        int item;
    } cases[] = {
        {LV_VIEW_DETAILS, 3}, {LV_VIEW_LIST, 4}, {LV_VIEW_ICON, 2}, {LV_VIEW_SMALLICON, 1}};
    // The same five items are switched from view to view, and a different item is probed in each,
    // so a layout that handled only the first item would not pass.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.view);
        SendMessageW(list, LVM_SETVIEW, entry.view, 0);
        EXPECT_EQ(static_cast<DWORD>(SendMessageW(list, LVM_GETVIEW, 0, 0)), entry.view);
        // The left field is also an input: it says which part of the item is wanted, and the call
        // overwrites it with the rectangle.
        RECT label{LVIR_LABEL, 0, 0, 0};
        ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(entry.item),
                                 reinterpret_cast<LPARAM>(&label)));
        // One pixel inside the label's corner, so the rectangle that the layout reports and the
        // one that hit testing uses must agree in every view.
        LVHITTESTINFO hit{{label.left + 1, label.top + 1}, 0, -1, 0};
        EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), entry.item);
        EXPECT_EQ(hit.flags, LVHT_ONITEMLABEL);
    }
    // The last pixel of the 300 by 200 list, tested in the small icon view the loop ended with. No
    // item reaches that far.
    LVHITTESTINFO nowhere{{299, 199}, 0, 0, 0};
    EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&nowhere)), -1);
    EXPECT_EQ(nowhere.flags, LVHT_NOWHERE);
}

TEST_F(ListViewFixture, EnsureVisibleScrollsAReportByRows) {
    // The height is the header plus exactly three rows, 71 pixels, which makes the page count 3.
    HWND list = recorder_.Create(WC_LISTVIEW, LVS_REPORT, 200, kHeader + 3 * kRow);
    AddColumn(list, 0, u"Name", 100);
    for (int index = 0; index < 10; ++index) {
        AddItem(list, index, u"x");
    }
    EXPECT_EQ(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0), 3);
    // Item 7 is below the page, so the list scrolls just far enough to make it the bottom row: 5,
    // 6 and 7 show and the top index is 7 - 3 + 1 = 5.
    SendMessageW(list, LVM_ENSUREVISIBLE, 7, FALSE);
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 5);
    // Item 2 is above the page and becomes the top row itself. Scrolling goes the shortest way in
    // both directions.
    SendMessageW(list, LVM_ENSUREVISIBLE, 2, FALSE);
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 2);
}

// One way for a label edit to go. With refuseBegin set the edit never starts, so only result
// matters then; accept is the parent's reply to LVN_ENDLABELEDITW, and result is the text row 1
// has afterwards.
struct LabelEditCase {
    const char* name;
    bool refuseBegin;
    int endKey;  // VK_RETURN, VK_ESCAPE, or 0: the focus leaves
    LRESULT accept;
    const char16_t* endText;  // what LVN_ENDLABELEDITW carried (null: cancelled)
    const char16_t* result;
};

class ListViewLabels : public ListViewFixture,
                       public ::testing::WithParamInterface<LabelEditCase> {};

TEST_P(ListViewLabels, F2EditsAndTheParentDecides) {
    const LabelEditCase& entry = GetParam();
    HWND list = MakeReport(LVS_EDITLABELS);
    // Exists only to take the focus away in the case where no key ends the edit.
    HWND other = recorder_.Create(WC_EDIT, 0, 50, 20, u"", 7, 0, 250);
    ClickRow(list, 1);
    bool ended = false;
    std::u16string carried = u"(unset)";
    recorder_.answer = [&](NMHDR* header) -> LRESULT {
        if (header->code == LVN_BEGINLABELEDITW) {
            // TRUE refuses the edit and FALSE lets it start, the opposite sense of the reply to
            // LVN_ENDLABELEDITW, where TRUE accepts the text.
            return entry.refuseBegin ? TRUE : FALSE;
        }
        if (header->code == LVN_ENDLABELEDITW) {
            ended = true;
            const auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
            // The text is copied because the pointer is only good during the notification.
            // "(null)" marks a cancelled edit, as distinct from "(unset)", where no end
            // notification came.
            carried = info->item.pszText != nullptr ? info->item.pszText : u"(null)";
            return entry.accept;
        }
        return 0;
    };
    test::PressKey(VK_F2);
    HWND edit = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETEDITCONTROL, 0, 0));
    // A refused edit leaves no edit control and the old text, and the steps below need that
    // control, so the case ends here.
    if (entry.refuseBegin) {
        EXPECT_EQ(edit, nullptr);
        EXPECT_EQ(ItemText(list, 1), u"b");
        return;
    }
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetFocus(), edit);
    test::TypeText("new");  // replaces the selected old text
    if (entry.endKey != 0) {
        test::PressKey(entry.endKey);
    } else {
        SetFocus(other);
    }
    // Escape has to send the end notification too, only without a text.
    EXPECT_TRUE(ended);
    EXPECT_EQ(carried, entry.endText != nullptr ? entry.endText : u"(null)");
    EXPECT_EQ(ItemText(list, 1), entry.result);
    EXPECT_EQ(SendMessageW(list, LVM_GETEDITCONTROL, 0, 0), 0);
    EXPECT_FALSE(IsWindow(edit));
}

// The text changes only if it was carried and accepted too. "enterNotTaken" carries "new" but the
// parent says FALSE, so b stays; "escapeCancels" has a parent that says TRUE but no text, so b
// stays as well. Losing the focus commits just as Enter does.
INSTANTIATE_TEST_SUITE_P(
    Paths, ListViewLabels,
    ::testing::Values(LabelEditCase{"refused", true, 0, FALSE, nullptr, u"b"},
                      LabelEditCase{"enterAccepted", false, VK_RETURN, TRUE, u"new", u"new"},
                      LabelEditCase{"enterNotTaken", false, VK_RETURN, FALSE, u"new", u"b"},
                      LabelEditCase{"escapeCancels", false, VK_ESCAPE, TRUE, nullptr, u"b"},
                      LabelEditCase{"focusLeavesKeeps", false, 0, TRUE, u"new", u"new"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListViewFixture, ASecondClickOnTheSelectedLabelEditsAfterTheDoubleClickTime) {
    // Time is moved on by Advance, so the test can step past the waits without sleeping.
    VirtualClock clock;
    HWND list = MakeReport(LVS_EDITLABELS);
    ClickRow(list, 2);
    // One millisecond more than the double-click time, so the next click counts as a second single
    // click and not as a double click.
    clock.Advance(GetDoubleClickTime() + 1);
    ClickRow(list, 2);
    PumpUntilIdle();
    // The edit must not open at once, since the click could still turn out to be the first half of
    // a double click.
    EXPECT_EQ(SendMessageW(list, LVM_GETEDITCONTROL, 0, 0), 0);
    // Once the full double-click time has passed with no further click, the pending edit opens
    // when the messages are pumped.
    clock.Advance(GetDoubleClickTime());
    PumpUntilIdle();
    HWND edit = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(test::TextOf(edit), u"c");
    SendMessageW(list, LVM_CANCELEDITLABEL, 0, 0);
    EXPECT_FALSE(IsWindow(edit));
}

}  // namespace
}  // namespace platform
