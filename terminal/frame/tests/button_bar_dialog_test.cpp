// The button editor: the menu functions' commands; buttons opened and made by the form;
// and the dialog on a bar of a real configuration folder, answered through the responder:
// a button saved and read back, "&Clear", and a bar that cannot be saved.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "linkdesk/config/session_database.h"
#include "linkdesk/config/user_button_map.h"
#include "linkdesk/keyboard/key_function_controls.h"
#include "platform/controls/combo_box.h"
#include "platform/framework/message_box.h"
#include "platform/framework/modal_responder.h"
#include "platform/tests/temp_folder.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "profile/ini_file_store.h"
#include "profile/profile_store.h"
#include "terminal/frame/bars/button_bar_dialog.h"
#include "terminal/frame/bars/menu_functions.h"

using namespace platform;

namespace {

TEST(MenuFunctionsTest, MenuFunctionCodesGiveTheFramesCommands) {
    // Two runs are checked at both ends: codes 71 and 80 give 59000 and 59009, codes 97 and 106
    // give 32832 and 32841, so the offset of nine is kept in each. Codes 16 and 107 lie just
    // beyond the lowest and highest listed codes and, like 0 and -1, must give 0, which stands for
    // no command.
    const struct {
        int code;
        UINT command;
    } cases[] = {
        {17, 32816}, {18, 32816},  {35, 57619}, {65, 32950}, {71, 59000}, {80, 59009},
        {97, 32832}, {106, 32841}, {16, 0},     {107, 0},    {0, 0},      {-1, 0},
    };
    // EXPECT lets the loop go on after a mismatch, so the code is added to the message to tell
    // which entries failed.
    for (const auto& entry : cases) {
        EXPECT_EQ(MenuFunctionToCommandId(entry.code), entry.command) << "code " << entry.code;
    }
}

TEST(ButtonFormTest, ButtonsOpenAndAreMadeAsTheEditorShowsThem) {
    // The edit text keeps the line break while the run text drops it, so "ls" and "cd /tmp" run
    // together as "lscd /tmp". Reopening has to give both lines back, which the run text alone
    // could not do.
    KeyAssignmentForm twoLines;
    twoLines.sendText = u"ls\r\ncd /tmp";
    const ProfileUserButtonMap::Item sent = ButtonOfForm(twoLines, u"Go");
    EXPECT_EQ(sent.functionCode, 1);
    EXPECT_EQ(ToU16String(sent.editText), u"ls\r\ncd /tmp");
    EXPECT_EQ(ToU16String(sent.runText), u"lscd /tmp");
    EXPECT_EQ(OpeningButtonForm(sent).sendText, u"ls\r\ncd /tmp");

    // With neither content nor label the form makes an empty button, code 0, whatever its kind. A
    // label alone is enough for a script: "Login" without a path gives code 2.
    EXPECT_EQ(ButtonOfForm(KeyAssignmentForm(), u"").functionCode, 0);
    KeyAssignmentForm script;
    script.kind = KeyFunctionKind::RunScript;
    EXPECT_EQ(ButtonOfForm(script, u"").functionCode, 0);
    EXPECT_EQ(ButtonOfForm(script, u"Login").functionCode, 2);

    // The path holds a space, so the run text puts it in quotes ahead of the arguments. Opening
    // the button again must separate the two parts and remove the quotes.
    KeyAssignmentForm launch;
    launch.kind = KeyFunctionKind::LaunchApplication;
    launch.path = u"/opt/my tools/viewer";
    launch.arguments = u"--new";
    const ProfileUserButtonMap::Item launched = ButtonOfForm(launch, u"");
    EXPECT_EQ(launched.functionCode, 3);
    EXPECT_EQ(ToU16String(launched.runText), u"\"/opt/my tools/viewer\" --new");
    const KeyAssignmentForm reopened = OpeningButtonForm(launched);
    EXPECT_EQ(reopened.kind, KeyFunctionKind::LaunchApplication);
    EXPECT_EQ(reopened.path, launch.path);
    EXPECT_EQ(reopened.arguments, launch.arguments);

    // The code chosen in the list becomes the function code unchanged, and the way back must
    // recognise 153 as a VT function from that number alone.
    KeyAssignmentForm vt;
    vt.kind = KeyFunctionKind::VtFunction;
    vt.listCode = 153;
    EXPECT_EQ(ButtonOfForm(vt, u"Help").functionCode, 153);
    EXPECT_EQ(OpeningButtonForm(ButtonOfForm(vt, u"Help")).kind, KeyFunctionKind::VtFunction);

    // A code outside every kind opens as an empty string button.
    ProfileUserButtonMap::Item odd;
    // The edit text is filled in on purpose: it must not show up in the form, since code 4 belongs
    // to none of the kinds.
    odd.functionCode = 4;
    odd.editText = u"x";
    const KeyAssignmentForm empty = OpeningButtonForm(odd);
    EXPECT_EQ(empty.kind, KeyFunctionKind::SendString);
    EXPECT_EQ(empty.sendText, u"");
}

// A configuration folder of its own, as the store of the button bars.
class ButtonBarDialogFixture : public ::testing::Test {
protected:
    // Points the profile store at an empty temporary folder, so that the bars a test saves go to
    // real files there. A test that opens a bar depends on this having run first.
    void SetUp() override {
        const std::string& folder = temp_.Path();
        ASSERT_FALSE(folder.empty());
        const std::u16string path(folder.begin(), folder.end());
        factory_ = std::make_unique<YIniFileStoreFactory>(ToYUnicodeString(path));
        installed = factory_.get();
        // The lambda captures nothing, so it reaches the factory through the static pointer, which
        // has to be set before the getter can be called.
        SetProfileStoreFactoryGetter([]() -> YProfileStoreFactory* { return installed; });
    }
    // Runs before the fixture's members are destroyed, so the getter is withdrawn while the
    // factory it hands out still exists.
    void TearDown() override {
        SetModalResponder({});
        SetProfileStoreFactoryGetter(nullptr);
        installed = nullptr;
    }

    static HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
    // Selects an entry as a user would. CB_SETCURSEL sends no notification of its own, so
    // CBN_SELCHANGE is sent by hand; without it the dialog would not switch to the fields of the
    // new kind. The search starts at -1, that is from the first entry, and wants the whole text.
    static void Choose(HWND dialog, int id, const std::u16string& text) {
        const HWND combo = Item(dialog, id);
        const LRESULT index = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(text.c_str()));
        ASSERT_GE(index, 0);
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    }
    // Sends the notification straight to the dialog. SendMessageW returns after the dialog has
    // handled it, so a test can check the fields on the next line.
    static void Click(HWND dialog, int id) {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Item(dialog, id)));
    }

    // Borrowed from factory_, which owns the object; TearDown resets it.
    static inline YProfileStoreFactory* installed = nullptr;
    // Members are destroyed in reverse order, so the database and the factory are gone before the
    // folder they work in.
    TempFolder temp_{"button_bars"};
    std::unique_ptr<YIniFileStoreFactory> factory_;
    SessionDatabase database_;
};

TEST_F(ButtonBarDialogFixture, AButtonIsSavedAndReadBack) {
    YUnknownPointer<ProfileUserButtonMap> bar(database_.GetButtonMap(u"Work"), true);
    ButtonBarDialog dialog(bar.Get(), 3);
    // The responder plays the user while DoModal runs: it works on the open dialog, and the value
    // it returns is the button pressed.
    SetModalResponder([](const ModalPrompt& prompt) -> std::optional<int> {
        EXPECT_EQ(prompt.templateId, 263u);
        EXPECT_EQ(prompt.caption, u"Map Button");
        const HWND window = prompt.window;
        // Button 3 of the new bar is still empty, and an empty button opens as a string to send.
        EXPECT_EQ(SelectedComboText(Item(window, 1453)), u"Send String");
        EXPECT_TRUE(IsWindowVisible(Item(window, 1259)));
        Choose(window, 1453, u"Menu Function");
        EXPECT_FALSE(IsWindowVisible(Item(window, 1259)));
        EXPECT_TRUE(IsWindowVisible(Item(window, 1004)));
        EXPECT_EQ(WindowText(Item(window, 1009)), u"Menu Function");
        // Back to the first kind before the text is entered, because the kind selected at OK
        // decides which code the button gets.
        Choose(window, 1453, u"Send String");
        SetWindowTextW(Item(window, 1013), u"uptime\r\nw");
        SetWindowTextW(Item(window, 1153), u"Load");
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);

    // The bar is asked for again by name, and the button is checked on that object instead of the
    // one the dialog edited.
    YUnknownPointer<ProfileUserButtonMap> read(database_.GetButtonMap(u"Work"), true);
    const ProfileUserButtonMap::Item& button = read->GetAt(3);
    EXPECT_EQ(button.functionCode, 1);
    EXPECT_EQ(ToU16String(button.label), u"Load");
    EXPECT_EQ(ToU16String(button.runText), u"uptimew");
    EXPECT_EQ(ToU16String(button.editText), u"uptime\r\nw");

    // Reopened, it shows the two lines; "&Clear" empties it, and OK leaves an empty button.
    ButtonBarDialog again(read.Get(), 3);
    SetModalResponder([](const ModalPrompt& prompt) -> std::optional<int> {
        EXPECT_EQ(WindowText(Item(prompt.window, 1013)), u"uptime\r\nw");
        EXPECT_EQ(WindowText(Item(prompt.window, 1153)), u"Load");
        Click(prompt.window, 1457);
        EXPECT_EQ(WindowText(Item(prompt.window, 1013)), u"");
        EXPECT_EQ(WindowText(Item(prompt.window, 1153)), u"");
        return IDOK;
    });
    EXPECT_EQ(again.DoModal(), IDOK);
    YUnknownPointer<ProfileUserButtonMap> cleared(database_.GetButtonMap(u"Work"), true);
    EXPECT_EQ(cleared->GetAt(3).functionCode, 0);
}

TEST_F(ButtonBarDialogFixture, ABarThatCannotBeSavedIsReportedAndKeepsItsButton) {
    // A name the store refuses: the save fails.
    YUnknownPointer<ProfileUserButtonMap> bar(database_.GetButtonMap(u"Bad\"Name"), true);
    std::vector<std::u16string> boxes;
    int attempts = 0;
    ButtonBarDialog dialog(bar.Get(), 0);
    // One responder answers both the dialog and the message box raised from it. The expected
    // course is OK, a failed save, the box, the dialog once more, then Cancel; only dialog prompts
    // are counted, hence two attempts and one box.
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        if (prompt.kind == ModalPrompt::Kind::MessageBox) {
            boxes.push_back(prompt.text);
            return IDOK;
        }
        ++attempts;
        if (prompt.attempt == 1) {
            SetWindowTextW(Item(prompt.window, 1013), u"date");
            return IDOK;
        }
        // Still open, with the edit.
        EXPECT_EQ(WindowText(Item(prompt.window, 1013)), u"date");
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(attempts, 2);
    ASSERT_EQ(boxes.size(), 1u);
    // The name goes into the message as it is, its own quotation mark included.
    EXPECT_EQ(boxes[0],
              u"The button bar \"Bad\"Name\" could not be saved in the configuration folder.\r\n");
    // The text "date" was entered and confirmed, yet the bar in memory must still hold the empty
    // button after the failed save.
    EXPECT_EQ(bar->GetAt(0).functionCode, 0);
}

}  // namespace
