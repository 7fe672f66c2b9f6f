// The termcap emulations dialog: its rows (names and aliases split at the first '|', an
// entry without '|', an already selected entry left out) and the dialog itself answered
// through the responder, with a row chosen, with the first row, cancelled, and without a
// termcap file.
#include <gtest/gtest.h>

#include <optional>

#include "platform/controls/list_view.h"
#include "platform/framework/modal_responder.h"
#include "terminal/frame/dialogs/termcap_emulation_dialog.h"
#include "terminal/frame/dialogs/termcap_emulation_rows.h"

using namespace platform;

namespace {

// Tests the dialog on two levels: the rows model is built straight from termcap strings and
// flattened to text for comparison, while the dialog runs modally with a responder in the user's
// place. The responder reads and changes the live list by messages and then returns a button id,
// so list checks happen inside the modal call and checks of the result and the chosen name after
// it. Narrowing to std::string keeps one byte per UTF-16 unit, which is enough for the ASCII names
// used here.
std::string Narrow(const YUnicodeString& text) {
    const std::u16string_view view = ToU16View(text);
    return std::string(view.begin(), view.end());
}

TEST(TermcapEmulationRowsTest, NamesAndAliasesSplitAtTheFirstBarAndSelectedNamesLeftOut) {
    const struct {
        const char* name;
        std::vector<std::string> fields;
        // Matched against the name alone, whole and with case: u"vt100" hides "vt100|dec vt100"
        // but not "VT100|x", "vt100x" or "dec vt100|vt100", where it is only an alias.
        std::vector<YUnicodeString> selected;
        std::vector<std::string> rows;  // "name/aliases"
    } cases[] = {
        {"split", {"vt100|dec vt100|vt100-am"}, {}, {"vt100/dec vt100|vt100-am"}},
        {"noBar", {"plain"}, {}, {"plain/"}},
        {"emptyAfterBar", {"odd|"}, {}, {"odd/"}},
        {"selectedHidden",
         {"vt100|dec vt100", "vt52|dec vt52", "ansi"},
         {u"vt100"},
         {"vt52/dec vt52", "ansi/"}},
        {"exactComparison", {"VT100|x", "vt100x"}, {u"vt100"}, {"VT100/x", "vt100x/"}},
        {"aliasIsNoName", {"dec vt100|vt100"}, {u"vt100"}, {"dec vt100/vt100"}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::vector<std::string> rows;
        const TermcapEmulationRows model(entry.fields, entry.selected);
        for (const TermcapEmulationRow& row : model.Rows()) {
            // With no aliases the joined text ends in the slash, so "plain" and "odd|" both show
            // an empty second column.
            rows.push_back(Narrow(row.name) + "/" + Narrow(row.aliases));
        }
        EXPECT_EQ(rows, entry.rows);
    }
}

// The row goes in the message's index argument and the column in the structure. The buffer starts
// zeroed, so a cell that yields nothing reads as an empty string; text over 63 characters would be
// cut.
std::u16string ItemText(HWND list, int index, int subItem) {
    char16_t buffer[64] = {};
    LVITEMW item{};
    item.iSubItem = subItem;
    item.pszText = buffer;
    item.cchTextMax = 64;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
    return buffer;
}

class TermcapDialogFixture : public ::testing::Test {
protected:
    // The responder set by Run refers to Run's arguments and stays installed after Run returns, so
    // it must be gone before anything else prompts.
    void TearDown() override { SetModalResponder({}); }

    // Runs the dialog; `inside` sees the dialog's list before the answer is given.
    LONG_PTR Run(TermcapEmulationDialog& dialog, int answer,
                 const std::function<void(HWND dialogWindow, HWND list)>& inside) {
        SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
            EXPECT_EQ(prompt.kind, ModalPrompt::Kind::Dialog);
            EXPECT_EQ(prompt.templateId, 259u);
            EXPECT_EQ(prompt.caption, u"Add termcap emulation");
            // Looked up on each prompt, because the list window exists only while the dialog is
            // open.
            HWND list = GetDlgItemOf(prompt.window, TermcapEmulationDialog::kEntryListId);
            inside(prompt.window, list);
            return answer;
        });
        return dialog.DoModal();
    }
    static HWND GetDlgItemOf(HWND dialog, UINT id) {
        return Wnd::FromHandle(dialog)->GetDlgItem(id);
    }
};

TEST_F(TermcapDialogFixture, ListsTheUnselectedEntriesAndAddReturnsTheChosenName) {
    TermcapEmulationDialog dialog(nullptr, {u"vt52"}, YUnicodeString(ONDREL_TERMCAP_FIXTURE));
    const LONG_PTR result = Run(dialog, IDOK, [](HWND, HWND list) {
        // A failed ASSERT leaves only this lambda; the responder still answers, so the dialog
        // closes and the test goes on.
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
        EXPECT_EQ(ItemText(list, 0, 0), u"vt100");
        EXPECT_EQ(ItemText(list, 0, 1), u"dec vt100|vt100-am");
        EXPECT_EQ(ItemText(list, 1, 0), u"plain");
        EXPECT_EQ(ItemText(list, 1, 1), u"");
        RECT client{};
        GetClientRect(list, &client);
        EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), client.right / 3);
        // Multiplied before dividing: a client width of 200 gives columns of 66 and 133.
        EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 2 * client.right / 3);
        // The first row is selected and focused, and the list has the keyboard focus.
        EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 0, LVIS_SELECTED | LVIS_FOCUSED),
                  LVIS_SELECTED | LVIS_FOCUSED);
        EXPECT_EQ(GetFocus(), list);
        // The user picks the second row.
        LVITEMW state{};
        // With only the selected bit in the mask, a zero state deselects row 0 and leaves its
        // focus alone. The name returned must therefore follow the selection, not the focus.
        state.stateMask = LVIS_SELECTED;
        SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
        state.state = LVIS_SELECTED;
        SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Narrow(dialog.GetSelectedName()), "plain");
}

TEST_F(TermcapDialogFixture, AddWithoutChangeTakesTheFirstRowAndCancelTakesNothing) {
    TermcapEmulationDialog added(nullptr, {}, YUnicodeString(ONDREL_TERMCAP_FIXTURE));
    EXPECT_EQ(Run(added, IDOK, [](HWND, HWND) {}), IDOK);
    EXPECT_EQ(Narrow(added.GetSelectedName()), "vt100");

    TermcapEmulationDialog cancelled(nullptr, {}, YUnicodeString(ONDREL_TERMCAP_FIXTURE));
    EXPECT_EQ(Run(cancelled, IDCANCEL, [](HWND, HWND) {}), IDCANCEL);
    EXPECT_TRUE(cancelled.GetSelectedName().IsEmpty());
}

TEST_F(TermcapDialogFixture, AMissingFileGivesAnEmptyListAndAnEmptyName) {
    TermcapEmulationDialog dialog(nullptr, {}, YUnicodeString(u"/nonexistent/termcap"));
    EXPECT_EQ(
        Run(dialog, IDOK,
            [](HWND, HWND list) { EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0); }),
        IDOK);
    // OK with no row still returns IDOK, so a caller has to check the name for emptiness as well
    // as the result.
    EXPECT_TRUE(dialog.GetSelectedName().IsEmpty());
}

}  // namespace
