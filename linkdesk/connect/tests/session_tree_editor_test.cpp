// Creating, renaming and deleting sessions and folders from the live connect dialog, each
// checked against the configuration folder on disk: the names of new items, the label edit
// ended by Enter, Escape and a loss of focus, the names it refuses, a folder rename that
// keeps what was open, a delete of a folder with a session inside, a delete the database
// refuses, and the desktop shortcut.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "connect_test_support.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/linkdesk_setup.h"
#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/connect/dialog_items.h"
#include "linkdesk/connect/session_renames.h"
#include "platform/controls/tree_view.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"

using namespace platform;

namespace {

// The tests drive a live connect dialog with its own commands, clicks and keys, and compare the
// outcome with the stored tree. Each call to Act builds a dialog, hands it to the test's callback
// and lets it close, so a check after Act sees what that dialog left behind. Message boxes are
// collected in prompts.boxes and answered from prompts.boxAnswers, which a test fills before the
// command that asks. A session's options go through a callback registered for the whole program;
// this one accepts them unchanged, so a new session needs no input.
int ConfirmSessionOptions(ISessionConfig*, int) {
    return 1;
}

// Fixture that pairs the registration of the options callback with its removal around every test.
class SessionTreeEditorTest : public ConnectDialogTest {
protected:
    // The base class sets up first, since Config() is used here. The wizard is switched off so
    // that the new session command does not depend on it.
    void SetUp() override {
        ConnectDialogTest::SetUp();
        LinkdeskDllInitGUI(nullptr, nullptr, ConfirmSessionOptions, nullptr);
        Config().Set(opt::global::NewSessionUsesWizard, 0);
    }
    // The callback is taken out again before the base class cleans up. This also covers the test
    // that registers RenameInSessionOptions in place of the usual one, so no later test inherits
    // either.
    void TearDown() override {
        LinkdeskDllInitGUI(nullptr, nullptr, nullptr, nullptr);
        ConnectDialogTest::TearDown();
    }

    // Runs the dialog on `act`, with the dialog itself handed on.
    void Act(const std::function<void(ConnectDialog&)>& act) {
        // The dialog is local to the call, so a second Act in the same test starts from the stored
        // configuration and not from the earlier tree.
        ConnectDialog dialog(u"Connect", Config(), false, false);
        Run(dialog, act);
    }
};

// The tree view answers TVM_GETEDITCONTROL with the handle of its edit box, or null while no label
// is being edited.
bool Editing(ConnectDialog& dialog) {
    return dialog.GetSessionTree().Tree().SendMessage(TVM_GETEDITCONTROL) != 0;
}

// Starts editing the label of the item at `path`.
void StartRename(ConnectDialog& dialog, const std::u16string& path) {
    // The rename command works on the selection, so the item has to be clicked first.
    ClickItem(dialog, path);
    SendCommand(dialog, ID_CONNECT_RENAME);
    // A failed ASSERT leaves this helper only; the calling test carries on after it.
    ASSERT_TRUE(Editing(dialog)) << ConnectText(path);
}

// Free names are looked for within one folder. At the top "New" is taken, so the two new sessions
// become "New (1)" and "New (2)", while the empty Box still gives a plain "New".
TEST_F(SessionTreeEditorTest, NewSessionsAndFoldersTakeTheFirstFreeName) {
    AddSession(u"New", u"Telnet", u"h");
    AddFolder(u"Box");
    Act([&](ConnectDialog& live) {
        // The root is clicked before each command because a new item becomes the selection, and
        // the selection decides where the next one goes.
        ClickItem(live, u"");
        SendCommand(live, ID_CONNECT_NEW_SESSION);
        ClickItem(live, u"");
        SendCommand(live, ID_CONNECT_NEW_SESSION);
        // A new session in a folder goes into it.
        ClickItem(live, u"Box");
        SendCommand(live, ID_CONNECT_NEW_SESSION);
        EXPECT_EQ(SelectedPaths(live), std::vector<std::string>{"Box\\New"});
        // A new folder keeps its name when the edit is cancelled at once.
        ClickItem(live, u"");
        SendCommand(live, ID_CONNECT_NEW_FOLDER);
        ASSERT_TRUE(Editing(live));
        // Escape ends the edit and not the creation: the folder exists by the time its label can
        // be edited.
        PressKey(VK_ESCAPE);
        EXPECT_EQ(SelectedPaths(live), std::vector<std::string>{"New Folder"});
        ClickItem(live, u"");
        SendCommand(live, ID_CONNECT_NEW_FOLDER);
        // The spaces around the typed name are dropped, so the folder is stored as "Named".
        TypeIntoFocus(u"  Named  ");
    });
    EXPECT_EQ(StoredTree(),
              (std::vector<std::string>{"F:Box", "F:Named", "F:New Folder", "S:Box\\New", "S:New",
                                        "S:New (1)", "S:New (2)"}));
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(SessionTreeEditorTest, ALabelEditEndsWithEnterEscapeOrALossOfFocus) {
    AddSession(u"one", u"Telnet", u"h");
    AddSession(u"two", u"Telnet", u"h");
    AddSession(u"three", u"Telnet", u"h");
    Act([&](ConnectDialog& live) {
        StartRename(live, u"one");
        // TypeIntoFocus also finishes the edit, as the next check shows. The cases below set the
        // text directly instead, which leaves the edit running until Escape or the loss of focus
        // ends it.
        TypeIntoFocus(u"first");
        EXPECT_FALSE(Editing(live));
        EXPECT_EQ(SelectedPaths(live), std::vector<std::string>{"first"});

        StartRename(live, u"two");
        SetWindowTextW(GetFocus(), u"ignored");
        PressKey(VK_ESCAPE);
        EXPECT_FALSE(Editing(live));

        StartRename(live, u"three");
        SetWindowTextW(GetFocus(), u"third");
        SetFocus(live.GetDlgItem(IDC_CONNECT_BUTTON));
        // Waiting messages are handled before the check, so an end of the edit that arrives by
        // message is counted.
        PumpConnectMessages();
        EXPECT_FALSE(Editing(live));
    });
    // The text typed before Escape is lost and "two" keeps its name, whereas the loss of focus
    // stores "third" just as Enter would.
    EXPECT_EQ(StoredTree(), (std::vector<std::string>{"S:first", "S:third", "S:two"}));
}

// A name is compared without regard to case against the other sessions, so TAKEN collides with
// "taken", but not against the item itself, so Abc may become abc. For "a:b*c", which holds two
// refused characters, the message names the colon.
TEST_F(SessionTreeEditorTest, RefusedNamesSayWhyAndTheEditStartsAgain) {
    AddSession(u"Abc", u"Telnet", u"h");
    AddSession(u"taken", u"Telnet", u"h");
    const struct {
        const char16_t* typed;
        std::string message;  // empty: accepted
    } cases[] = {
        {u"   ", "Rename error.\n\nName must be non-empty."},
        {u"a\\b", "Rename error.\n\nName cannot contain: ' \\ '"},
        {u"a/b", "Rename error.\n\nName cannot contain: ' / '"},
        {u"a:b*c", "Rename error.\n\nName cannot contain: ' : '"},
        {u"a*b", "Rename error.\n\nName cannot contain: ' * '"},
        {u"a?b", "Rename error.\n\nName cannot contain: ' ? '"},
        {u"a\"b", "Rename error.\n\nName cannot contain: ' \" '"},
        {u"a<b", "Rename error.\n\nName cannot contain: ' < '"},
        {u"a>b", "Rename error.\n\nName cannot contain: ' > '"},
        {u"a|b", "Rename error.\n\nName cannot contain: ' | '"},
        {u"COM3",
         "COM3 is a reserved device name on Windows and cannot be used as a session name."},
        {u"CLOCK$",
         "CLOCK$ is a reserved device name on Windows and cannot be used as a session name."},
        {u"TAKEN", "in use"},
        {u"abc", ""},  // a change of case only
    };
    // The accepted case has to stay last: it stores "abc", and each refused case expects to find
    // "Abc" in the store.
    for (const auto& c : cases) {
        SCOPED_TRACE(ConnectText(std::u16string(c.typed)));
        // The recorded boxes outlive a dialog, and each refused case counts on exactly one.
        prompts.boxes.clear();
        Act([&](ConnectDialog& live) {
            const std::u16string current = FindItem(live, u"Abc") != nullptr ? u"Abc" : u"abc";
            StartRename(live, current);
            TypeIntoFocus(c.typed);
            if (!c.message.empty()) {
                // The old name is back, and the edit runs again.
                EXPECT_TRUE(Editing(live));
                EXPECT_NE(FindItem(live, current), nullptr);
                // The edit that started again is ended here, so that the dialog does not close
                // with a label still open.
                PressKey(VK_ESCAPE);
            }
        });
        if (c.message.empty()) {
            EXPECT_TRUE(prompts.boxes.empty());
            EXPECT_EQ(StoredTree(), (std::vector<std::string>{"S:abc", "S:taken"}));
        } else {
            // The count is asserted before the first box is read, since indexing an empty list is
            // undefined.
            ASSERT_EQ(prompts.boxes.size(), 1u);
            EXPECT_NE(prompts.boxes[0].find(c.message), std::string::npos) << prompts.boxes[0];
            EXPECT_EQ(StoredTree(), (std::vector<std::string>{"S:Abc", "S:taken"}));
        }
    }
}

TEST_F(SessionTreeEditorTest, AFolderRenameKeepsWhatWasOpenInside) {
    AddSession(u"Top\\Open\\Inner\\s", u"Telnet", u"h");
    AddSession(u"Top\\Shut\\t", u"Telnet", u"h");
    // Remembers the latest rename so far, so that the check at the end sees only what this test
    // adds.
    const std::uint64_t seen = LatestSessionRename();
    Act([&](ConnectDialog& live) {
        SessionTree& tree = live.GetSessionTree();
        // The folders are opened from the top down, because FindItem finds a deeper item only once
        // its parent has been read.
        tree.Expand(FindItem(live, u"Top"));
        tree.Expand(FindItem(live, u"Top\\Open"));
        tree.Expand(FindItem(live, u"Top\\Open\\Inner"));
        StartRename(live, u"Top");
        TypeIntoFocus(u"Renamed");
        // A folder ends in "/+" when open and in "/" when closed. Shut has to stay closed, so its
        // session t is missing from this list though it appears in the stored one.
        EXPECT_EQ(VisibleItems(live),
                  (std::vector<std::string>{"/+", "Renamed/+", "Renamed\\Open/+",
                                            "Renamed\\Open\\Inner/+", "Renamed\\Open\\Inner\\s",
                                            "Renamed\\Shut/"}));
    });
    EXPECT_EQ(StoredTree(),
              (std::vector<std::string>{"F:Renamed", "F:Renamed\\Open", "F:Renamed\\Open\\Inner",
                                        "F:Renamed\\Shut", "S:Renamed\\Open\\Inner\\s",
                                        "S:Renamed\\Shut\\t"}));
    // The program's windows learn of it: the sessions below moved with the folder.
    EXPECT_EQ(SessionRenamesSince(seen), (std::vector<SessionRename>{{u"Top", u"Renamed"}}));
}

TEST_F(SessionTreeEditorTest, DeletingAFolderWithASessionInsideRemovesBothQuietly) {
    AddSession(u"Old\\inner", u"Telnet", u"h");
    AddSession(u"keep", u"Telnet", u"h");
    AddSession(u"gone", u"Telnet", u"h");
    // One answer for each delete command, in order: the first is declined, the second confirmed.
    prompts.boxAnswers = {IDNO, IDYES};
    Act([&](ConnectDialog& live) {
        live.GetSessionTree().Expand(FindItem(live, u"Old"));
        ClickItem(live, u"Old");
        // The last argument adds the item to the selection. The session is now selected both by
        // itself and through its folder; deleting it again after the folder would fail and raise a
        // third box.
        ClickItem(live, u"Old\\inner", false, true);
        ClickItem(live, u"gone", false, true);
        SendCommand(live, ID_CONNECT_DELETE);  // answered No: nothing goes
        EXPECT_NE(FindItem(live, u"Old\\inner"), nullptr);
        SendCommand(live, ID_CONNECT_DELETE);
        EXPECT_EQ(VisibleItems(live), (std::vector<std::string>{"/+", "keep"}));
        // The next sibling of the last deleted item, else the one before it, is selected.
        EXPECT_EQ(SelectedPaths(live), std::vector<std::string>{"keep"});
    });
    EXPECT_EQ(prompts.boxes.size(), 2u);  // the two confirmations, no error
    EXPECT_EQ(StoredTree(), std::vector<std::string>{"S:keep"});
}

TEST_F(SessionTreeEditorTest, ADeleteTheDatabaseRefusesStopsAndKeepsTheRest) {
    for (const char16_t* name : {u"first", u"second", u"third"}) {
        AddSession(name, u"Telnet", u"h");
    }
    prompts.boxAnswers = {IDYES};
    Act([&](ConnectDialog& live) {
        ClickItem(live, u"first");
        // The third argument extends the selection from the last click, so "second" is included
        // and the delete runs over first, second and third.
        ClickItem(live, u"third", true);
        // Another program removed one of them meanwhile.
        std::filesystem::remove(Native("config/Sessions/second.ini"));
        // The delete removes "first", fails on "second", whose file is gone, and never reaches
        // "third". The item "second" stays in the tree although nothing is stored for it any more.
        SendCommand(live, ID_CONNECT_DELETE);
        EXPECT_EQ(FindItem(live, u"first"), nullptr);
        EXPECT_NE(FindItem(live, u"second"), nullptr);
        EXPECT_NE(FindItem(live, u"third"), nullptr);
    });
    // The first box is the confirmation, the second the error.
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_NE(prompts.boxes[1].find("Deletion of folder or session from the database failed"),
              std::string::npos);
    EXPECT_EQ(StoredTree(), std::vector<std::string>{"S:third"});
}

// The session's options, where the user renames the session.
const char16_t* renamedTo = nullptr;
// The callback is a plain function and can capture nothing, so the wanted name comes through
// renamedTo, which must be set before the dialog runs.
int RenameInSessionOptions(ISessionConfig* session, int) {
    session->SetSessionName(renamedTo);
    return 1;
}

TEST_F(SessionTreeEditorTest, ARenameInTheSessionsOptionsIsStoredOrRefusedWithTheItemKept) {
    AddSession(u"old", u"Telnet", u"h");
    AddSession(u"taken", u"Telnet", u"h");
    // Replaces the callback that SetUp registered; TearDown removes this one too.
    LinkdeskDllInitGUI(nullptr, nullptr, RenameInSessionOptions, nullptr);
    const std::uint64_t seen = LatestSessionRename();
    // The refused name comes first, so "old" is still there for the rename that succeeds.
    for (const char16_t* name : {u"taken", u"new"}) {
        SCOPED_TRACE(ConnectText(std::u16string(name)));
        renamedTo = name;
        prompts.boxes.clear();
        Act([&](ConnectDialog& live) {
            const std::u16string current = FindItem(live, u"old") != nullptr ? u"old" : u"new";
            ClickItem(live, current);
            SendCommand(live, ID_CONNECT_PROPERTIES);
            // The name is a pointer, so it is turned into a string to compare the text and not the
            // address.
            EXPECT_EQ(SelectedPaths(live),
                      std::vector<std::string>{name == std::u16string(u"new") ? "new" : "old"});
        });
        // A name in use is reported.
        EXPECT_EQ(prompts.boxes.size(), name == std::u16string(u"taken") ? 1u : 0u);
    }
    EXPECT_EQ(StoredTree(), (std::vector<std::string>{"S:new", "S:taken"}));
    // Only the rename that was stored reaches the program's windows.
    EXPECT_EQ(SessionRenamesSince(seen), (std::vector<SessionRename>{{u"old", u"new"}}));
}

TEST_F(SessionTreeEditorTest, AShortcutStartsTheProgramOnTheChosenSessions) {
    AddSession(u"A", u"Telnet", u"h");
    // The name holds characters that need escaping in the entry's command line. The backslash is
    // written as four and the dollar sign gets two backslashes before it: reading the entry's
    // value halves them, and undoing the quotes of the argument takes away the rest.
    AddSession(u"B\\C $(rm -rf ~)", u"Telnet", u"h");
    const std::string home = Native("home");
    std::filesystem::create_directories(home);
    const char* oldHome = std::getenv("HOME");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);  // no user-dirs file
    // Fills in the label and presses OK in the real dialog; the empty result leaves the ending to
    // that dialog. The spaces around "Both" must not reach the file name or the Name line.
    prompts.dialogs[IDD_SHORTCUT_NAME] = [](HWND dialog) -> std::optional<int> {
        SetDialogItemText(dialog, IDC_SHORTCUT_LABEL, u" Both ");
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
        return std::nullopt;
    };
    Act([&](ConnectDialog& live) {
        live.GetSessionTree().Expand(FindItem(live, u"B"));
        ClickItem(live, u"A");
        ClickItem(live, u"B\\C $(rm -rf ~)", false, true);
        SendCommand(live, ID_CONNECT_SHORTCUT);
    });
    // The environment is put back before the first assertion that can end the test, so a failure
    // does not carry the temporary home into later tests.
    setenv("HOME", savedHome.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    const std::string entry = home + "/Desktop/Both.desktop";
    std::ifstream in(entry);
    ASSERT_TRUE(in.good()) << entry;
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(text.find("Name=Both\n"), std::string::npos) << text;
    // Folders come first, in the tree's order.
    EXPECT_NE(text.find("\"/S\" \"B\\\\\\\\C \\\\$(rm -rf ~)\" \"/S\" \"A\"\n"), std::string::npos)
        << text;
    // The exit code is 0 only if desktop-file-validate is installed and accepts the entry, so the
    // test needs that tool on the machine.
    const std::string validate = "desktop-file-validate '" + entry + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(validate.c_str()), 0) << text;
    EXPECT_TRUE(prompts.boxes.empty());
}

}  // namespace
