// The user button bar on a frame over a configuration folder of its own: buttons shown with
// their labels, clicks run through the document, an empty button opening the editor, a
// locked bar taking no clicks; bars made (with the refused names), listed in order,
// switched, stored in their file and deleted, through the context menu answered by the
// responder.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dialog_responder.h"
#include "frame_test_document.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/toolbar.h"
#include "platform/framework/message_box.h"
#include "platform/framework/win_thread.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_test_hooks.h"
#include "terminal/frame/bars/button_bar_dialog.h"
#include "terminal/frame/bars/user_button_bar.h"
#include "terminal/frame/main/main_frame.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// Drives the bar with window messages and injected mouse input, on a frame whose document records
// what it is asked to do. Bars are stored through the database before the frame is opened, so that
// its list includes them. A click travels through the thread's queue to the bar, which then calls
// the document or opens a menu or dialog that a responder answers. Outcomes are read from three
// places: the bar's controls, the document's recorded calls, and a newly made database object for
// what was stored.
std::u16string ButtonText(const UserDefinedButtonBar& bar, int index) {
    char16_t text[64] = {};
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT | TBIF_BYINDEX;
    info.pszText = text;
    info.cchText = 64;
    SendMessageW(bar.GetSafeHwnd(), TB_GETBUTTONINFOW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&info));
    return text;
}

class UserButtonBarTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        ASSERT_TRUE(RegisterFrameClass());
        ResetGlobalConfig();
        // Set after the reset and before any frame is made, so that Open gets a frame with the bar
        // showing.
        GetGlobalConfig()->Set(opt::global::UserButtonBar, true);
    }
    void TearDown() override {
        // Teardown runs even when SetUp fails, and then no frame was made; IsWindow covers a frame
        // already destroyed.
        if (frame_ != nullptr && IsWindow(frame_->GetSafeHwnd()) != FALSE) {
            DestroyWindow(frame_->GetSafeHwnd());
        }
        // Messages left by the destruction are handled while the document and the configuration
        // folder still exist.
        PumpUntilIdle();
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }

    void StoreBar(const std::u16string& name, int index, int code, const std::u16string& text,
                  const std::u16string& label) {
        SessionDatabase database;
        // Works for a name not stored yet too: the tests make "alpha" and "Zulu" this way.
        YUnknownPointer<ProfileUserButtonMap> bar(database.GetButtonMap(name.c_str()), true);
        ProfileUserButtonMap::Item button;
        button.functionCode = code;
        button.runText = text.c_str();
        button.editText = text.c_str();
        button.label = label.c_str();
        bar->SetItem(index, button);
        ASSERT_TRUE(database.SaveButtonMap(bar.Get()));
    }

    UserDefinedButtonBar& Open() {
        document_.AddSession(u"alpha", true);
        frame_ = MakeFrame(document_);
        // EXPECT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(frame_, nullptr);
        PumpUntilIdle();
        // Drops the calls recorded while opening, so a test compares only those its own actions
        // cause.
        document_.TakeCalls();
        return frame_->GetButtonBar();
    }

    // A press and release of a mouse button over a button of the bar, run as the thread's
    // loop runs them.
    void Click(UserDefinedButtonBar& bar, int index, UINT down, UINT up) {
        RECT place{};
        bar.GetItemRect(index, &place);
        const int x = (place.left + place.right) / 2;
        const int y = (place.top + place.bottom) / 2;
        // Press and release are both injected before the loop below starts, aimed at the middle of
        // the button.
        InjectMouseInput(bar.GetSafeHwnd(), down, x, y);
        InjectMouseInput(bar.GetSafeHwnd(), up, x, y);
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            // A message taken by pre-translation must not be dispatched as well, or it would be
            // handled twice.
            if (!AfxPreTranslateMessage(&message)) {
                DispatchMessageW(&message);
            }
        }
        PumpUntilIdle();
    }
    void LeftClick(UserDefinedButtonBar& bar, int index) {
        Click(bar, index, WM_LBUTTONDOWN, WM_LBUTTONUP);
    }
    // The context menu over a button, answered with a command (0: cancelled).
    void ContextCommand(UserDefinedButtonBar& bar, int index, UINT command) {
        // Set before the click, because the menu is answered while Click runs. It has an effect
        // only if the test has installed a responder that returns menuAnswer_.
        menuAnswer_ = command;
        Click(bar, index, WM_RBUTTONDOWN, WM_RBUTTONUP);
    }

    // Gives the names in the database's own order, which differs from the sorted order of the
    // bar's list.
    std::vector<std::u16string> StoredNames() {
        SessionDatabase database;
        const YStringArray names = database.GetButtonBarNames();
        std::vector<std::u16string> listed;
        for (int i = 0; i < names.GetSize(); ++i) {
            listed.emplace_back(names[i], static_cast<std::size_t>(names[i].GetLength()));
        }
        return listed;
    }

    FrameTestDocument document_;
    MainFrame* frame_ = nullptr;
    DialogResponder responder_;
    UINT menuAnswer_ = 0;
    // The texts of popup menus and message boxes together, in the order they appeared.
    std::vector<std::u16string> menus_;
};

TEST_F(UserButtonBarTest, ButtonsRunThroughTheDocumentAndAnEmptyOneOpensTheEditor) {
    StoreBar(u"Default", 0, 1, u"uptime", u"Up");
    UserDefinedButtonBar& bar = Open();
    EXPECT_TRUE(IsWindowVisible(bar.GetSafeHwnd()));
    EXPECT_EQ(ButtonText(bar, 0), u"Up");
    EXPECT_EQ(ButtonText(bar, 1), u"");
    EXPECT_TRUE(bar.IsButtonActive(0));
    EXPECT_FALSE(bar.IsButtonActive(1));
    // A bar has ten buttons, 0 to 9, so 10 is the first index past the end and must count as
    // inactive.
    EXPECT_FALSE(bar.IsButtonActive(10));
    EXPECT_EQ(bar.GetListNames(), std::vector<std::u16string>{u"Default"});

    LeftClick(bar, 0);
    // The recorded call holds the function code and then the text to run.
    EXPECT_EQ(document_.TakeCalls(), std::vector<std::string>{"button 1 uptime"});

    // The empty button opens "Map Button" for itself; what is saved shows at once.
    responder_.dialogs[263] = [](HWND dialog, int) -> std::optional<int> {
        // The line break is dropped from the text that runs: this entry is later recorded as
        // "button 1 datew".
        SetItemText(dialog, 1013, u"date\r\nw");
        SetItemText(dialog, 1153, u"When");
        return IDOK;
    };
    LeftClick(bar, 1);
    EXPECT_EQ(responder_.captions, std::vector<std::string>{"Map Button"});
    // The click that opens the editor runs nothing, even though the button has been filled by the
    // time it ends.
    EXPECT_TRUE(document_.TakeCalls().empty());
    EXPECT_EQ(ButtonText(bar, 1), u"When");
    EXPECT_TRUE(bar.IsButtonActive(1));
    LeftClick(bar, 1);
    EXPECT_EQ(document_.TakeCalls(), std::vector<std::string>{"button 1 datew"});

    // A locked bar takes no click and its list is disabled.
    bar.SetLocked(true);
    EXPECT_FALSE(bar.IsButtonActive(0));
    EXPECT_FALSE(IsWindowEnabled(bar.GetList()));
    // Button 0 is filled and button 5 is empty, so this covers both outcomes of a click: nothing
    // runs, and the editor does not open a second time.
    LeftClick(bar, 0);
    LeftClick(bar, 5);
    EXPECT_TRUE(document_.TakeCalls().empty());
    EXPECT_EQ(responder_.captions.size(), 1U);
    bar.SetLocked(false);
    EXPECT_TRUE(IsWindowEnabled(bar.GetList()));
}

TEST_F(UserButtonBarTest, BarsAreMadeSwitchedStoredAndDeleted) {
    StoreBar(u"alpha", 0, 1, u"ls", u"List");
    StoreBar(u"Zulu", 0, 2, u"/tmp/login.js", u"Login");
    SetModalResponder([this](const ModalPrompt& prompt) -> std::optional<int> {
        if (prompt.kind == ModalPrompt::Kind::PopupMenu) {
            menus_.push_back(prompt.text);
            return static_cast<int>(menuAnswer_);
        }
        if (prompt.kind == ModalPrompt::Kind::MessageBox) {
            menus_.push_back(prompt.text);
            // Also answers the boxes that refuse a name, not just the question before deleting.
            return IDYES;
        }
        if (prompt.templateId == ButtonBarDialog::kTemplateId) {
            SetItemText(prompt.window, 1013, u"pwd");
            SetItemText(prompt.window, 1153, u"Where");
            return IDOK;
        }
        if (prompt.templateId != NewButtonBarDialog::kTemplateId) {
            return IDCANCEL;
        }
        // Refused names keep the dialog open; the third name is taken.
        const char16_t* names[] = {u"NEW...", u"alpha", u"zeta"};
        // Attempts count from 1: the first takes names[0], the second names[1], and the third and
        // later ones stay at names[2], within the array.
        SetItemText(prompt.window, NewButtonBarDialog::kNameId,
                    names[std::min(prompt.attempt, 3) - 1]);
        return IDOK;
    });
    UserDefinedButtonBar& bar = Open();
    // "Default" stands first and the rest are sorted without regard to case; by character code
    // "Zulu" would come before "alpha".
    EXPECT_EQ(bar.GetListNames(), (std::vector<std::u16string>{u"Default", u"alpha", u"Zulu"}));

    // Choosing a bar in the list shows its buttons and records it for the session.
    SendMessageW(bar.GetList(), CB_SETCURSEL, 1, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the notification a user's choice would
    // cause is sent by hand.
    SendMessageW(bar.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDM_FRAME_BUTTON_LIST, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(bar.GetList()));
    EXPECT_EQ(bar.GetName(), u"alpha");
    EXPECT_EQ(ButtonText(bar, 0), u"List");
    EXPECT_EQ(document_.TakeCalls(), std::vector<std::string>{"bar-name alpha"});
    // "Configure..." edits the button under the pointer, stored with its bar.
    ContextCommand(bar, 2, IDM_FRAME_BUTTON_BAR_CONFIGURE);
    EXPECT_EQ(ButtonText(bar, 2), u"Where");
    EXPECT_TRUE(bar.IsButtonActive(2));
    {
        // A new database object shows that the edit reached the store and not just the bar on
        // screen.
        SessionDatabase database;
        YUnknownPointer<ProfileUserButtonMap> stored(database.GetButtonMap(u"alpha"), true);
        EXPECT_EQ(stored->GetAt(2).functionCode, 1);
    }
    // The document's choice of a bar that is gone falls back to "Default".
    bar.SelectButtonMap(u"gone");
    EXPECT_EQ(bar.GetName(), u"Default");
    EXPECT_EQ(SelectedComboText(bar.GetList()), u"Default");
    // Nothing was stored for "Default" in this test, so its buttons are empty.
    EXPECT_EQ(ButtonText(bar, 0), u"");

    // "Delete" does nothing on "Default".
    ContextCommand(bar, 0, IDM_FRAME_BUTTON_BAR_DELETE);
    EXPECT_EQ(bar.GetListNames().size(), 3U);

    // The earlier context menus were recorded too; clearing them lets the next comparison be
    // exact.
    menus_.clear();
    ContextCommand(bar, 2, IDM_FRAME_BUTTON_BAR_NEW);
    // One menu, then one box for each refused name. "NEW..." is refused despite its capitals, so
    // the comparison with "New..." ignores case.
    EXPECT_EQ(menus_, (std::vector<std::u16string>{
                          u"33016 Configure...\n33017 New...\n33018 Delete\n",
                          u"\"New...\" is an invalid name.  Please choose a new name.",
                          u"There is already a button bar with that name.  Please choose a new "
                          u"name."}));
    EXPECT_EQ(bar.GetListNames(),
              (std::vector<std::u16string>{u"Default", u"alpha", u"zeta", u"Zulu"}));
    EXPECT_EQ(bar.GetName(), u"zeta");
    EXPECT_EQ(SelectedComboText(bar.GetList()), u"zeta");
    EXPECT_FALSE(bar.IsButtonActive(0)) << "a new bar has ten empty buttons";
    // These are all the calls since "alpha" was chosen: neither the fallback from "gone" to
    // "Default", nor the edit, nor the refused names reported a bar name.
    EXPECT_EQ(document_.TakeCalls(), std::vector<std::string>{"bar-name zeta"});
    // Stored bars keep the order they were made in, with "Default" last, while the list above puts
    // "zeta" before "Zulu".
    EXPECT_EQ(StoredNames(), (std::vector<std::u16string>{u"alpha", u"Zulu", u"zeta", u"Default"}));

    menus_.clear();
    ContextCommand(bar, 0, IDM_FRAME_BUTTON_BAR_DELETE);
    // The menu and the question; stops here if there are fewer, since menus_[1] is read next.
    ASSERT_EQ(menus_.size(), 2U);
    EXPECT_EQ(menus_[1], u"Are you sure you want to delete the button bar called \"zeta\"?\r\n");
    EXPECT_EQ(bar.GetListNames(), (std::vector<std::u16string>{u"Default", u"alpha", u"Zulu"}));
    EXPECT_EQ(bar.GetName(), u"Default");
    // Unlike the fallback from a missing bar, deleting the current one does report the change to
    // "Default".
    EXPECT_EQ(document_.TakeCalls(), std::vector<std::string>{"bar-name Default"});
    EXPECT_EQ(StoredNames(), (std::vector<std::u16string>{u"alpha", u"Zulu", u"Default"}));
    // The responder captures this fixture, so it is removed before the fixture is destroyed.
    SetModalResponder({});
}

}  // namespace
