// The edit control driven by typing, keys, the mouse and its messages: the limit and
// EN_MAXTEXT, the selection keys, undo, read-only, password and number controls, several
// lines, and the notifications its parent relies on.
#include <gtest/gtest.h>

#include "control_test_support.h"
#include "platform/controls/control_window.h"
#include "platform/controls/edit.h"
#include "platform/framework/clipboard.h"

namespace platform {
namespace {

// Checks the control through what a user or parent window can observe: its text, its selection and
// the order of its notifications. Each test builds its control with Make, which also gives it the
// focus, because the typing and key helpers name no window and act on the focused one. recorder_
// keeps the notifications as text lines, and Take hands them over and starts afresh, so a check
// covers what happened since the Take before it. Expected lines are compared whole, so a missing,
// extra or reordered notification fails the test.
const std::string kUpdate = "command 100 " + std::to_string(EN_UPDATE);
const std::string kChange = "command 100 " + std::to_string(EN_CHANGE);
const std::string kMaxText = "command 100 " + std::to_string(EN_MAXTEXT);

// Reads both ends through the pointers, since the message's return value packs them into 16 bits
// each. Equal ends mean a bare caret with nothing selected.
std::pair<DWORD, DWORD> SelectionOf(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

class EditFixture : public ::testing::Test {
protected:
    // Taking the focus notifies the parent, so Take comes after SetFocus to drop those lines and
    // leave the test an empty record. A second Make in the same test moves the focus, and with it
    // the typed input, to the newer control.
    HWND Make(DWORD style, const char16_t* text = u"") {
        HWND edit = recorder_.Create(WC_EDIT, style | WS_TABSTOP, 300, 60, text);
        SetFocus(edit);
        recorder_.Take();
        return edit;
    }
    test::NotificationRecorder recorder_;
};

TEST_F(EditFixture, TypingStopsAtTheLimitAndReportsIt) {
    HWND edit = Make(ES_AUTOHSCROLL);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 30000);
    // With room for 3, "ab" fits and gives an update and change pair per character. Of "cd", the c
    // fills the control and gives one more pair, while the d is refused with EN_MAXTEXT and no
    // pair.
    SendMessageW(edit, EM_LIMITTEXT, 3, 0);
    test::TypeText("ab");
    EXPECT_EQ(recorder_.Take(), (std::vector<std::string>{kUpdate, kChange, kUpdate, kChange}));
    test::TypeText("cd");
    EXPECT_EQ(test::TextOf(edit), u"abc");
    EXPECT_EQ(recorder_.Take(), (std::vector<std::string>{kUpdate, kChange, kMaxText}));
    // A replacement is cut to the room left.
    SendMessageW(edit, EM_SETSEL, 1, 2);
    // Replacing the b frees one place under the limit of 3, so of "XYZ" just the X goes in and the
    // caret ends behind it, at 2.
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"XYZ"));
    EXPECT_EQ(test::TextOf(edit), u"aXc");
    EXPECT_EQ(SelectionOf(edit), (std::pair<DWORD, DWORD>{2, 2}));
    // 0 lifts the limit.
    SendMessageW(edit, EM_LIMITTEXT, 0, 0);
    EXPECT_GT(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 30000);
}

// One run of the key test: where the caret starts in "hello big world", the keys pressed in order,
// and the text and selection expected afterwards. Offsets count characters from 0, so 15 is the
// end of the starting text.
struct EditKeysCase {
    const char* name;
    int caret;
    std::vector<std::pair<int, int>> keys;  // modifier (0: none), key
    std::u16string text;
    DWORD start;
    DWORD end;
};

class EditKeys : public EditFixture, public ::testing::WithParamInterface<EditKeysCase> {};

TEST_P(EditKeys, KeysMoveSelectAndDelete) {
    const EditKeysCase& entry = GetParam();
    HWND edit = Make(ES_AUTOHSCROLL, u"hello big world");
    // Equal start and end place the caret without selecting anything.
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(entry.caret), entry.caret);
    for (const auto& [modifier, key] : entry.keys) {
        // The modifier is released after each key, so a pair affects its own key alone, and a case
        // that selects with Shift can go on with a plain key.
        if (modifier != 0) {
            test::HoldKey(modifier, true);
        }
        test::PressKey(key);
        if (modifier != 0) {
            test::HoldKey(modifier, false);
        }
    }
    EXPECT_EQ(test::TextOf(edit), entry.text);
    EXPECT_EQ(SelectionOf(edit), (std::pair<DWORD, DWORD>{entry.start, entry.end}));
}

// Word cases rest on "big" covering offsets 6 to 9: Ctrl+Left from 8 stops at 6, and Ctrl+Right
// from 0 passes the blank at 5 to reach 6. Two Shift+Left from 9 select 7 to 9, which Backspace
// removes as a whole. Left on a selection of 0 to 15 goes to its start, not to 14. The lambda
// turns each case name into part of the test name, so names must be unique and hold just letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditKeys,
    ::testing::Values(
        EditKeysCase{"shiftEndSelectsToTheEnd", 6, {{VK_SHIFT, VK_END}}, u"hello big world", 6, 15},
        EditKeysCase{
            "ctrlLeftGoesToTheWordStart", 8, {{VK_CONTROL, VK_LEFT}}, u"hello big world", 6, 6},
        EditKeysCase{
            "ctrlRightPassesTheBlank", 0, {{VK_CONTROL, VK_RIGHT}}, u"hello big world", 6, 6},
        EditKeysCase{"backspaceDeletesBefore", 5, {{0, VK_BACK}}, u"hell big world", 4, 4},
        EditKeysCase{"deleteDeletesAfter", 0, {{0, VK_DELETE}}, u"ello big world", 0, 0},
        EditKeysCase{"deleteAtTheEndDoesNothing", 15, {{0, VK_DELETE}}, u"hello big world", 15, 15},
        EditKeysCase{"shiftLeftThenBackspace",
                     9,
                     {{VK_SHIFT, VK_LEFT}, {VK_SHIFT, VK_LEFT}, {0, VK_BACK}},
                     u"hello b world",
                     7,
                     7},
        EditKeysCase{"ctrlAThenTypingReplacesAll", 3, {{VK_CONTROL, 'A'}, {0, 'X'}}, u"x", 1, 1},
        EditKeysCase{"leftCollapsesASelection",
                     0,
                     {{VK_SHIFT, VK_END}, {0, VK_LEFT}},
                     u"hello big world",
                     0,
                     0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditFixture, UndoTakesBackTypingAsOneStepAndUndoingAgainRedoes) {
    HWND edit = Make(ES_AUTOHSCROLL, u"x");
    // The caret goes behind the x, so the typed letters give "xab" and one undo must remove both
    // of them.
    SendMessageW(edit, EM_SETSEL, 1, 1);
    EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0));
    test::TypeText("ab");
    EXPECT_TRUE(SendMessageW(edit, EM_CANUNDO, 0, 0));
    EXPECT_TRUE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
    test::HoldKey(VK_CONTROL, true);
    test::PressKey('Z');
    test::HoldKey(VK_CONTROL, false);
    EXPECT_EQ(test::TextOf(edit), u"x");
    // The undo is itself the step now held, so a second one brings "xab" back.
    SendMessageW(edit, EM_UNDO, 0, 0);
    EXPECT_EQ(test::TextOf(edit), u"xab");
    // WM_SETTEXT forgets the undo step and the modified flag.
    SetWindowTextW(edit, u"new");
    EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(EditFixture, ReadOnlyPasswordAndNumberControlsRefuseWhatTheyMust) {
    HWND readOnly = Make(ES_READONLY, u"fixed");
    test::TypeText("zz");
    test::PressKey(VK_BACK);
    EXPECT_EQ(test::TextOf(readOnly), u"fixed");
    // An end of -1 selects to the end of the text, so the replacement below takes the place of the
    // whole of "fixed".
    SendMessageW(readOnly, EM_SETSEL, 0, -1);
    SendMessageW(readOnly, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"set"));
    EXPECT_EQ(test::TextOf(readOnly), u"set");  // the program may still change it
    SendMessageW(readOnly, EM_SETREADONLY, FALSE, 0);
    // The caret stands behind the replaced text, so the s is appended.
    test::TypeText("s");
    EXPECT_EQ(test::TextOf(readOnly), u"sets");

    HWND password = Make(ES_PASSWORD, u"secret");
    EXPECT_EQ(SendMessageW(password, EM_GETPASSWORDCHAR, 0, 0), u'*');
    // A known text goes on the clipboard first, so that a copy or cut that got through would show
    // as a change to it.
    SetClipboardText(u"before");
    SendMessageW(password, EM_SETSEL, 0, -1);
    SendMessageW(password, WM_COPY, 0, 0);
    SendMessageW(password, WM_CUT, 0, 0);
    EXPECT_EQ(GetClipboardText(), std::optional<std::u16string>(u"before"));
    EXPECT_EQ(test::TextOf(password), u"secret");

    HWND number = Make(ES_NUMBER);
    test::TypeText("4a2");
    EXPECT_EQ(test::TextOf(number), u"42");
}

TEST_F(EditFixture, ClipboardKeysCutCopyAndPasteOneLine) {
    HWND edit = Make(ES_AUTOHSCROLL, u"copy me");
    SendMessageW(edit, EM_SETSEL, 0, 4);
    test::HoldKey(VK_CONTROL, true);
    test::PressKey('X');
    test::HoldKey(VK_CONTROL, false);
    EXPECT_EQ(GetClipboardText(), std::optional<std::u16string>(u"copy"));
    EXPECT_EQ(test::TextOf(edit), u" me");
    // After the cut the caret is at 0 before " me"; the blank in the result below comes from
    // there, not from the pasted text.
    SetClipboardText(u"one\r\ntwo");
    test::HoldKey(VK_CONTROL, true);
    test::PressKey('V');
    test::HoldKey(VK_CONTROL, false);
    EXPECT_EQ(test::TextOf(edit), u"one me");  // a one-line control takes the first line
}

TEST_F(EditFixture, SeveralLinesTakeEnterAndMoveByLines) {
    HWND edit = Make(ES_MULTILINE | ES_WANTRETURN);
    test::TypeText("abc");
    test::PressKey(VK_RETURN);
    test::TypeText("d");
    EXPECT_EQ(test::TextOf(edit), u"abc\r\nd");
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(edit, EM_LINEINDEX, 1, 0), 5);
    EXPECT_EQ(SendMessageW(edit, EM_LINEINDEX, 2, 0), -1);
    // The argument is a character offset, not a line number: offset 1 lies in "abc".
    EXPECT_EQ(SendMessageW(edit, EM_LINELENGTH, 1, 0), 3);
    char16_t line[8] = {};
    // EM_GETLINE reads the buffer's size from its first element and adds no terminating null, so
    // the string below is built from the returned length.
    line[0] = 8;
    EXPECT_EQ(SendMessageW(edit, EM_GETLINE, 0, reinterpret_cast<LPARAM>(line)), 3);
    EXPECT_EQ(std::u16string(line, 3), u"abc");
    // The caret is at 6, one character into the second line; Up keeps that column and lands at 1,
    // and Down returns to 6, where Backspace removes the d.
    test::PressKey(VK_UP);
    EXPECT_EQ(SelectionOf(edit), (std::pair<DWORD, DWORD>{1, 1}));
    test::PressKey(VK_DOWN);
    test::PressKey(VK_BACK);
    EXPECT_EQ(test::TextOf(edit), u"abc\r\n");
    test::PressKey(VK_BACK);  // a line break goes as one
    EXPECT_EQ(test::TextOf(edit), u"abc");
    // Passing the Enter message asks whether the control wants this key itself; without that claim
    // a dialog would use Enter for its default button.
    MSG enter{edit, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_NE(
        SendMessageW(edit, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS,
        0);
}

TEST_F(EditFixture, TheMousePlacesTheCaretAndSelects) {
    HWND edit = Make(ES_AUTOHSCROLL, u"alpha beta");
    // A click on the boundary before the fourth character puts the caret at 3, which then serves
    // as the anchor: the Shift click at 8 extends from it.
    test::Click(edit, 3 * controls::kCharWidth, 5);
    EXPECT_EQ(SelectionOf(edit), (std::pair<DWORD, DWORD>{3, 3}));
    test::HoldKey(VK_SHIFT, true);
    InjectMouseInput(edit, WM_LBUTTONDOWN, 8 * controls::kCharWidth, 5, 0);
    InjectMouseInput(edit, WM_LBUTTONUP, 8 * controls::kCharWidth, 5, 0);
    PumpUntilIdle();
    test::HoldKey(VK_SHIFT, false);
    EXPECT_EQ(SelectionOf(edit), (std::pair<DWORD, DWORD>{3, 8}));
    // Character 7 lies inside "beta", so the double click selects that word, 6 to 10, in place of
    // the earlier selection.
    SendMessageW(edit, WM_LBUTTONDBLCLK, 0, MAKELPARAM(7 * controls::kCharWidth, 5));
    EXPECT_EQ(SelectionOf(edit), (std::pair<DWORD, DWORD>{6, 10}));
}

TEST_F(EditFixture, FocusIsReportedAndTheDialogSelectsAll) {
    HWND first = Make(0, u"text");
    HWND second = Make(0);
    EXPECT_EQ(SendMessageW(first, WM_GETDLGCODE, 0, 0),
              DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    // The second control holds the focus from its Make, so it reports the loss before the first
    // reports the gain. Both lines carry the same id, and the order is what is checked.
    SetFocus(first);
    EXPECT_EQ(recorder_.Take(),
              (std::vector<std::string>{"command 100 " + std::to_string(EN_KILLFOCUS),
                                        "command 100 " + std::to_string(EN_SETFOCUS)}));
    SendMessageW(first, EM_SETSEL, 0, -1);
    EXPECT_EQ(SelectionOf(first), (std::pair<DWORD, DWORD>{0, 4}));
    (void)second;
}

}  // namespace
}  // namespace platform
