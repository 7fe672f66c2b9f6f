// The connect dialog as the programs use it through the library's entry points: sessions
// chosen and read back, the warning above twenty sessions, a folder standing for every
// session inside it, host names asked for once and saved, a session only the other program
// can open, the browse modes giving paths back untouched, and the dialog's own rules (the
// Connect buttons following the selection, buttons in the browse modes, the tab box under
// one process, Enter on a folder, a disabled accelerator, the context menu per selection,
// the layout as the window grows).
#include <gtest/gtest.h>

#include "connect_test_support.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/session_config_interface.h"
#include "linkdesk/connect/connect_dialog_exports.h"
#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/connect/dialog_items.h"
#include "platform/framework/dialog_controls.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"

using namespace platform;

namespace {

// Drives the connect dialog from opening to result. A test stores sessions, runs an entry point or
// a ConnectDialog with an action that clicks and sends commands while the dialog is modal, then
// checks the result, the sessions chosen and the prompts recorded. ConnectTo leaves its choice in
// the library's hand-out list and ChosenSessions reads and empties that list, so the two are used
// in turn. An action that does not end the dialog leaves it to be cancelled by the responder,
// which is why IDCANCEL also stands for a command that did nothing.
class ConnectDialogEntryTest : public ConnectDialogTest {
protected:
    // The sessions the last ShowConnectDialog chose, by path, and the hand-out list emptied.
    std::vector<std::string> ChosenSessions() {
        std::vector<std::string> paths;
        for (unsigned int i = 0; i < GetConnectDialogSessionConfigCount(); ++i) {
            ISessionConfig* session = GetConnectDialogSessionConfig(i);
            paths.push_back(ConnectText(session->GetSessionPath()));
            // Gives back the reference the getter handed out; the path is a string of its own by
            // now, so the session is no longer needed.
            session->Release();
        }
        // Reading empties the list, so a second call without a new connect gives an empty vector
        // and choices of one run do not show up in the next check.
        CleanupConnectDialogSessionConfigs();
        return paths;
    }
    // Opens the dialog, selects `path` (opening its folder) and presses Connect.
    int ConnectTo(const std::u16string& path) {
        return RunEntry([] { return ShowConnectDialog(u"Connect", false, false); },
                        [&](ConnectDialog& live) {
                            // A path splits at its last backslash: "Dir\x" opens "Dir" and then
                            // clicks the session. A top-level name has no backslash and needs
                            // nothing opened. Just that one folder is expanded, not the folders
                            // above it.
                            const std::size_t slash = path.rfind(u'\\');
                            if (slash != std::u16string::npos) {
                                live.GetSessionTree().Expand(FindItem(live, path.substr(0, slash)));
                            }
                            ClickItem(live, path);
                            SendCommand(live, IDC_CONNECT_BUTTON);
                        });
    }
    void AddSessions(const std::u16string& folder, int count) {
        for (int i = 0; i < count; ++i) {
            // Names run through single letters: a count of 20 gives "sa" to "st", and 21 adds
            // "su". A count above 26 would leave the alphabet.
            const std::u16string index(1, static_cast<char16_t>(u'a' + i));
            AddSession(folder + u"\\s" + index, u"Telnet", u"h");
        }
    }
};

// Pins the limit from both sides: 20 sessions open without a question, 21 ask. The folder of 21 is
// then opened three times, once cancelled, once continued with the box checked, and once more to
// show that the stored option silences the warning.
TEST_F(ConnectDialogEntryTest, MoreThanTwentySessionsAskFirst) {
    AddSessions(u"Twenty", 20);
    AddSessions(u"More", 21);
    EXPECT_EQ(ConnectTo(u"Twenty"), IDOK);
    EXPECT_EQ(ChosenSessions().size(), 20u);
    EXPECT_TRUE(prompts.dialogsShown.empty());

    // Cancel opens nothing and stores nothing.
    std::string warning;
    bool checkBox = false;
    // One handler serves both phases. It captures checkBox by reference, so setting the flag
    // further down changes its answer without installing another handler.
    prompts.dialogs[IDD_MULTI_CONNECT_WARNING] = [&](HWND dialog) -> std::optional<int> {
        warning = ConnectText(GetDialogItemText(dialog, IDC_MULTI_CONNECT_TEXT));
        if (checkBox) {
            SendMessageW(GetDlgItem(dialog, IDC_MULTI_CONNECT_SUPPRESS), BM_CLICK, 0, 0);
            // The command goes to the dialog itself and no ready answer is returned, so the
            // dialog's own OK handling sees the checked box.
            SendMessageW(dialog, WM_COMMAND, IDOK, 0);
            return std::nullopt;
        }
        return IDCANCEL;
    };
    EXPECT_EQ(ConnectTo(u"More"), IDCANCEL);
    EXPECT_TRUE(ChosenSessions().empty());
    // The text has to contain the limit, 20; a warning that gave just the 21 sessions selected
    // would fail here.
    EXPECT_NE(warning.find("20"), std::string::npos) << warning;
    EXPECT_EQ(Config().Get(opt::global::SuppressMultipleSessionsWarning), 0);

    // Continue with the box checked opens them and asks no more.
    checkBox = true;
    EXPECT_EQ(ConnectTo(u"More"), IDOK);
    EXPECT_EQ(ChosenSessions().size(), 21u);
    EXPECT_EQ(Config().Get(opt::global::SuppressMultipleSessionsWarning), 1);
    // The list gathers dialogs over the whole test and holds two warnings by now. Without clearing
    // it the check for no further warning would fail.
    prompts.dialogsShown.clear();
    EXPECT_EQ(ConnectTo(u"More"), IDOK);
    EXPECT_TRUE(prompts.dialogsShown.empty());
    // Called for its side effect: the 21 sessions of the last run are released and the list is
    // left empty.
    ChosenSessions();
}

// The comparison is ordered, so it fixes the sequence as well as the set: a folder's subfolders
// come before its own sessions, which puts the deepest session first and "Work\a" last. "Other\d"
// must not appear, as it lies outside the folder.
TEST_F(ConnectDialogEntryTest, AFolderOpensEverySessionInsideIt) {
    AddSession(u"Work\\a", u"Telnet", u"h");
    AddSession(u"Work\\Deep\\b", u"Telnet", u"h");
    AddSession(u"Work\\Deep\\Deeper\\c", u"Telnet", u"h");
    AddSession(u"Other\\d", u"Telnet", u"h");
    EXPECT_EQ(ConnectTo(u"Work"), IDOK);
    EXPECT_EQ(ChosenSessions(),
              (std::vector<std::string>{"Work\\Deep\\Deeper\\c", "Work\\Deep\\b", "Work\\a"}));
}

// Four connects must lead to one prompt. Serial and TAPI sessions can connect without a host in
// the test protocol, the first connect to "NoHost" asks, and the second finds the host that the
// first one saved.
TEST_F(ConnectDialogEntryTest, AMissingHostIsAskedForOnceAndSaved) {
    AddSession(u"NoHost", u"Telnet", u"");
    AddSession(u"Line", u"Serial", u"");
    AddSession(u"Modem", u"TAPI", u"");
    int asked = 0;
    prompts.dialogs[IDD_HOSTNAME_PROMPT] = [&](HWND dialog) -> std::optional<int> {
        ++asked;
        // OK waits for a character; a blank is one.
        const HWND ok = GetDlgItem(dialog, IDOK);
        EXPECT_FALSE(IsWindowEnabled(ok));
        SetDialogItemText(dialog, IDC_HOSTNAME_EDIT, u"host.example");
        EXPECT_TRUE(IsWindowEnabled(ok));
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
        return std::nullopt;
    };
    // "NoHost" is listed twice on purpose: the second round fails the count of prompts if the host
    // was used for the connection but not stored.
    for (const char16_t* path : {u"Line", u"Modem", u"NoHost", u"NoHost"}) {
        SCOPED_TRACE(ConnectText(std::u16string(path)));
        EXPECT_EQ(ConnectTo(path), IDOK);
        EXPECT_EQ(ChosenSessions(), std::vector<std::string>{ConnectText(std::u16string(path))});
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(StoredHost(u"NoHost"), "host.example");

    // A cancelled prompt opens nothing.
    AddSession(u"Cancelled", u"Telnet", u"");
    // Replaces the handler that typed a host, so this prompt is refused and the count checked
    // above is not touched.
    prompts.dialogs[IDD_HOSTNAME_PROMPT] = [](HWND) -> std::optional<int> { return IDCANCEL; };
    EXPECT_EQ(ConnectTo(u"Cancelled"), IDCANCEL);
    EXPECT_TRUE(ChosenSessions().empty());
    // Reads the session back from the database: a cancelled prompt must leave the host empty there
    // too, not just open nothing.
    EXPECT_EQ(StoredHost(u"Cancelled"), "");
}

// One refused host prompt must not spoil the rest of a folder: the result is still IDOK and the
// session that has a host is the one handed out.
TEST_F(ConnectDialogEntryTest, AFolderOpensItsPreparedSessionWhenAnotherPromptIsCancelled) {
    prompts.dialogs[IDD_HOSTNAME_PROMPT] = [](HWND) -> std::optional<int> { return IDCANCEL; };
    // Either session may be prepared last.
    const struct {
        const char16_t* folder;
        const char16_t* withHost;
        // The names are swapped between the cases: the session with a host is "a" in the first
        // folder and "b" in the second. Code that let the session prepared last decide the result
        // would pass one case and fail the other.
        const char16_t* withoutHost;
    } cases[] = {{u"First", u"First\\a", u"First\\b"}, {u"Second", u"Second\\b", u"Second\\a"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ConnectText(std::u16string(c.folder)));
        AddSession(c.withHost, u"Telnet", u"h");
        AddSession(c.withoutHost, u"Telnet", u"");
        EXPECT_EQ(ConnectTo(c.folder), IDOK);
        EXPECT_EQ(ChosenSessions(),
                  std::vector<std::string>{ConnectText(std::u16string(c.withHost))});
    }
}

// The button and the toolbar's command are checked together for each item, since the two have to
// agree. The action presses neither, so the dialog ends by the responder's cancel and its result
// is of no interest.
TEST_F(ConnectDialogEntryTest, TheConnectButtonFollowsTheClickedItemWhenOnlyTheDialogIsShown) {
    AddSession(u"Host", u"Telnet", u"h");
    AddSession(u"NoHost", u"Telnet", u"");
    AddSession(u"Folder\\inside", u"Telnet", u"h");
    AddSession(u"Files", u"None", u"f", u"SFTP");
    // The transfer session has to be listed in the tree, because ClickItem finds items by walking
    // it and fails when one is not there.
    Config().SetShowTransferOnlySessions(true);
    // The tests' protocol cannot connect without a host; the transfer session belongs to the
    // other program; a folder stands for the sessions inside it.
    const struct {
        const char16_t* item;
        bool enabled;
    } cases[] = {
        {u"Host", true}, {u"NoHost", false}, {u"Folder", true}, {u"Files", false}, {u"", true}};
    RunEntry([] { return ShowConnectDialog(u"Connect", true, true); },
             [&](ConnectDialog& live) {
                 // The cases run in one open dialog, so each also checks that the state of the
                 // item before it is replaced: "NoHost" must disable what "Host" enabled, and
                 // "Folder" must enable it again. The empty path of the last case is the root,
                 // which FindItem returns for it.
                 for (const auto& c : cases) {
                     SCOPED_TRACE(ConnectText(std::u16string(c.item)));
                     ClickItem(live, c.item);
                     EXPECT_EQ(IsItemEnabled(live, IDC_CONNECT_BUTTON), c.enabled);
                     EXPECT_EQ(IsToolbarButtonEnabled(live, ID_CONNECT_TOOLBAR_CONNECT), c.enabled);
                 }
             });
}

// Connect on such a session hands its path to the sibling program through the recorded launcher.
// The dialog neither closes nor reports a chosen session.
TEST_F(ConnectDialogEntryTest, ASessionOnlyTheOtherProgramOpensStartsItAndTheDialogStays) {
    // Both programs have to be found in the programs folder; the fixture installs one by default,
    // and then there would be no sibling to start.
    InstallPrograms({"Ondrel", "Ferrowin"});
    // The space and the dollar sign would show up as a split or altered argument if the command
    // were put together as one line of text.
    AddSession(u"Dir\\Files $x", u"None", u"f", u"SFTP");
    Config().SetShowTransferOnlySessions(true);
    bool stillOpen = false;
    RunEntry([] { return ShowConnectDialog(u"Connect", false, false); },
             [&](ConnectDialog& live) {
                 live.GetSessionTree().Expand(FindItem(live, u"Dir"));
                 ClickItem(live, u"Dir\\Files $x");
                 SendCommand(live, IDC_CONNECT_BUTTON);
                 // Taken inside the action, because once it returns the responder's cancel closes
                 // the dialog and the window no longer exists.
                 stillOpen =
                     IsWindow(live.GetSafeHwnd()) != FALSE && IsWindowVisible(live.GetSafeHwnd());
             });
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(ChosenSessions().empty());
    ASSERT_EQ(launched.size(), 1u);
    // Guards the iterators below: the program's file comes first and the last two arguments are
    // read from the end, so fewer than three entries would not hold both parts.
    ASSERT_GE(launched[0].size(), 3u);
    EXPECT_NE(launched[0].front().find("Ferrowin"), std::string::npos);
    // The path is one argument, whatever it holds.
    EXPECT_EQ(std::vector<std::string>(launched[0].end() - 2, launched[0].end()),
              (std::vector<std::string>{"/S", "Dir\\Files $x"}));
}

// The single mode takes one path in and gives one back; the multiple mode gives back a list in
// which a folder stays a folder. Neither asks for a host nor warns about the number of sessions,
// though the data holds a session without a host and a folder of 21.
TEST_F(ConnectDialogEntryTest, BrowseModesGivePathsBackWithoutPreparingSessions) {
    AddSession(u"F\\NoHost", u"Telnet", u"");
    AddSession(u"G\\t", u"Telnet", u"h");
    AddSession(u"top", u"Telnet", u"h");
    AddSessions(u"Many", 21);
    // Both input and output: it names the item selected at the start and receives the path picked,
    // so it begins with a value other than the one expected at the end.
    YUnicodeString path(u"F\\NoHost");
    std::string connectText;
    std::string cancelText;
    bool toolbarConnect = true;
    EXPECT_EQ(
        RunEntry([&] { return ShowConnectDialogBrowseMode(u"Pick", path); },
                 [&](ConnectDialog& live) {
                     // It opens on the path given.
                     EXPECT_EQ(SelectedPaths(live), std::vector<std::string>{"F\\NoHost"});
                     // The texts are read while the dialog is open and compared later, as the
                     // controls are gone once it ends.
                     connectText =
                         ConnectText(GetDialogItemText(live.GetSafeHwnd(), IDC_CONNECT_BUTTON));
                     cancelText = ConnectText(GetDialogItemText(live.GetSafeHwnd(), IDCANCEL));
                     toolbarConnect = IsToolbarButtonEnabled(live, ID_CONNECT_TOOLBAR_CONNECT);
                     live.GetSessionTree().Expand(FindItem(live, u"G"));
                     ClickItem(live, u"G");
                     EXPECT_FALSE(IsItemEnabled(live, IDC_CONNECT_BUTTON));  // a folder
                     ClickItem(live, u"G\\t");
                     // The fourth argument holds Control, so "top" joins "G\t" in the selection.
                     // Each of the two could be picked alone; it is the count that disables the
                     // button.
                     ClickItem(live, u"top", false, true);
                     EXPECT_FALSE(IsItemEnabled(live, IDC_CONNECT_BUTTON));  // two
                     // A plain click replaces the selection of two, so what disables the button
                     // here is the missing host and no longer the count.
                     ClickItem(live, u"F\\NoHost");
                     EXPECT_FALSE(IsItemEnabled(live, IDC_CONNECT_BUTTON));  // no host
                     ClickItem(live, u"G\\t");
                     EXPECT_TRUE(IsItemEnabled(live, IDC_CONNECT_BUTTON));
                     SendCommand(live, IDC_CONNECT_BUTTON);
                 }),
        IDOK);
    EXPECT_EQ(ConnectText(path), "G\\t");
    EXPECT_EQ(connectText, "OK");
    EXPECT_EQ(cancelText, "Cancel");
    EXPECT_FALSE(toolbarConnect);

    YStringArray paths;
    EXPECT_EQ(RunEntry([&] { return ShowConnectDialogMultiSelectBrowseMode(u"Pick", paths); },
                       [&](ConnectDialog& live) {
                           // "Many" would set off the warning and "F" the host prompt if the
                           // folders were opened into their sessions. Both must come back as bare
                           // paths.
                           ClickItem(live, u"Many");
                           ClickItem(live, u"F", false, true);
                           ClickItem(live, u"top", false, true);
                           SendCommand(live, IDC_CONNECT_BUTTON);
                       }),
              IDOK);
    std::vector<std::string> picked;
    for (int i = 0; i < paths.GetSize(); ++i) {
        picked.push_back(ConnectText(paths[i]));
    }
    // The expected order is that of the tree, not of the clicks: "Many" was clicked first and "F"
    // second.
    EXPECT_EQ(picked, (std::vector<std::string>{"F", "Many", "top"}));
    // No host prompt, no warning.
    EXPECT_TRUE(prompts.dialogsShown.empty());
    EXPECT_EQ(StoredHost(u"F\\NoHost"), "");
}

// A disabled button does not stop a command sent straight to the dialog, so the command handlers
// need the same rule as the button. The refused cases check this for several commands; the last
// part shows that an allowed command still works.
TEST_F(ConnectDialogEntryTest, BrowseModePicksOnlyWhatItsOkButtonWould) {
    // With both programs installed, a connect command that slipped through could start the other
    // one, and the launch would be recorded and fail the checks below.
    InstallPrograms({"Ondrel", "Ferrowin"});
    AddSession(u"F\\NoHost", u"Telnet", u"");
    AddSession(u"G\\t", u"Telnet", u"h");
    // A folder, and a session this program cannot open, are picked by no way of picking:
    // the button's command (Alt+C), the connect commands, a double click's Connect, and
    // Quick Connect picks nothing in a browse mode.
    const struct {
        const char16_t* item;
        UINT command;
    } refused[] = {
        {u"G", IDC_CONNECT_BUTTON},          {u"F\\NoHost", IDC_CONNECT_BUTTON},
        {u"F\\NoHost", ID_CONNECT_TERMINAL}, {u"F\\NoHost", ID_CONNECT_BOTH},
        {u"G\\t", ID_CONNECT_QUICK_CONNECT},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(ConnectText(std::u16string(c.item)) + " " + std::to_string(c.command));
        YUnicodeString path(u"G\\t");
        EXPECT_EQ(RunEntry([&] { return ShowConnectDialogBrowseMode(u"Pick", path); },
                           [&](ConnectDialog& live) {
                               // Both folders are opened in each round, so that any item of the
                               // table can be clicked.
                               live.GetSessionTree().Expand(FindItem(live, u"F"));
                               live.GetSessionTree().Expand(FindItem(live, u"G"));
                               ClickItem(live, c.item);
                               // A refused command leaves the dialog open. The responder then
                               // cancels it, so IDCANCEL together with an unchanged path means
                               // that nothing was picked.
                               SendCommand(live, c.command);
                           }),
                  IDCANCEL);
        EXPECT_EQ(ConnectText(path), "G\\t");
    }
    EXPECT_TRUE(launched.empty());
    // The connect command on a session it can open picks that session's path.
    YUnicodeString path(u"F\\NoHost");
    // The path starts as "F\NoHost", so finding "G\t" in it afterwards proves that the command
    // wrote it.
    EXPECT_EQ(RunEntry([&] { return ShowConnectDialogBrowseMode(u"Pick", path); },
                       [&](ConnectDialog& live) {
                           live.GetSessionTree().Expand(FindItem(live, u"G"));
                           ClickItem(live, u"G\\t");
                           SendCommand(live, ID_CONNECT_TERMINAL);
                       }),
              IDOK);
    EXPECT_EQ(ConnectText(path), "G\\t");
    EXPECT_TRUE(launched.empty());
}

// The stored tab option is off, yet the box has to show as checked and disabled: the two process
// options set here outweigh it in what the dialog displays.
TEST_F(ConnectDialogEntryTest, OneProcessForAllWindowsOpensSessionsInTabsOnly) {
    Config().Set(opt::global::SingleInstance, 1);
    Config().Set(opt::global::LaunchNewWindowsInASeparateProcess, true);
    Config().Set(opt::global::OpenSessionsInTab, false);
    // Both start with the opposite of what is expected, so the test also fails if the action never
    // ran.
    bool enabled = true;
    bool checked = false;
    ConnectDialog dialog(u"Connect", Config(), false, false);
    Run(dialog, [&](ConnectDialog& live) {
        enabled = IsItemEnabled(live, IDC_CONNECT_OPEN_IN_TAB);
        checked = IsItemChecked(live.GetSafeHwnd(), IDC_CONNECT_OPEN_IN_TAB);
    });
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(checked);
}

// Keys are injected as real input and pass through message translation, so this covers Enter and
// Alt accelerators and not just the commands behind them.
TEST_F(ConnectDialogEntryTest, EnterOnAFolderOpensOrClosesItAndADisabledAcceleratorDoesNothing) {
    AddSession(u"Folder\\inside", u"Telnet", u"h");
    AddSession(u"Files", u"None", u"", u"SFTP");
    Config().SetShowTransferOnlySessions(true);
    ConnectDialog dialog(u"Connect", Config(), false, false);
    const LONG_PTR result = Run(dialog, [&](ConnectDialog& live) {
        ClickItem(live, u"Folder");
        PressKey(VK_RETURN);
        // In this notation a slash marks a folder and a plus an open one. The root has an empty
        // path, so it reads "/+"; "Folder/+" turns into "Folder/" after the second Enter, and the
        // session inside leaves the list.
        EXPECT_EQ(VisibleItems(live),
                  (std::vector<std::string>{"/+", "Folder/+", "Folder\\inside", "Files"}));
        PressKey(VK_RETURN);
        EXPECT_EQ(VisibleItems(live), (std::vector<std::string>{"/+", "Folder/", "Files"}));
        // A session only the other program opens: Connect Terminal is disabled, and its
        // accelerator neither chooses the session nor ends the dialog.
        ClickItem(live, u"Files");
        // The last argument holds Alt, making this Alt+T.
        PressKey('T', false, false, true);
        EXPECT_TRUE(IsWindowVisible(live.GetSafeHwnd()));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(launched.empty());
}

// Each case opens a fresh dialog, selects items, right-clicks the last one and picks a command
// from the recorded menu. It checks which line comes first and whether the picked command did
// anything, so a command shown but not available must have no effect even when it is picked.
TEST_F(ConnectDialogEntryTest, TheContextMenuFollowsTheSelection) {
    AddSession(u"Folder\\inside", u"Telnet", u"h");
    AddSession(u"Shell", u"Telnet", u"h");
    AddSession(u"Files", u"None", u"f", u"SFTP");
    InstallPrograms({"Ondrel", "Ferrowin"});
    Config().SetShowTransferOnlySessions(true);
    const struct {
        const char* name;
        std::vector<std::u16string> selection;
        bool browse;
        std::string first;  // the menu's first line
        int pick;           // a command picked from the menu
        bool runs;          // it ran: a session was chosen, or a box or a program came
    } cases[] = {
        {"terminal from a terminal session",
         {u"Shell"},
         false,
         "32772 Connect Terminal",
         32772,
         true},
        {"transfer from a terminal session",
         {u"Shell"},
         false,
         "32772 Connect Terminal",
         32773,
         false},
        {"transfer from a transfer session",
         {u"Files"},
         false,
         "32772 Connect Terminal",
         32773,
         true},
        {"terminal from a transfer session",
         {u"Files"},
         false,
         "32772 Connect Terminal",
         32772,
         false},
        {"delete on the root", {u""}, false, "32777 Connect in Tabs", 2106, false},
        {"rename on the root", {u""}, false, "32777 Connect in Tabs", 32922, false},
        {"delete on a folder", {u"Folder"}, false, "32777 Connect in Tabs", 2106, true},
        {"several items", {u"Folder", u"Shell"}, false, "32777 Connect in Tabs", 0, false},
        {"a session while browsing", {u"Shell"}, true, "2103 Cut", 0, false},
        {"a folder while browsing", {u"Folder"}, true, "2101 New Session", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.menus.clear();
        prompts.boxes.clear();
        // The deletion of "Folder" is answered with No. The box alone shows that the command ran,
        // and the folder has to survive for the later cases that click it.
        prompts.boxAnswers = {IDNO};
        // A pick of 0 stands for a menu closed without a choice; those cases check the menu's text
        // alone.
        prompts.menuAnswers = {c.pick};
        launched.clear();
        ConnectDialog dialog(u"Connect", Config(), false, false);
        if (c.browse) {
            dialog.SetMultiSelectBrowseMode();
        }
        const LONG_PTR result = Run(dialog, [&](ConnectDialog& live) {
            // The first click is plain and drops any earlier selection; the following ones hold
            // Control and add to it.
            ClickItem(live, c.selection.front());
            for (std::size_t i = 1; i < c.selection.size(); ++i) {
                ClickItem(live, c.selection[i], false, true);
            }
            // The right click lands on an item that is already selected. With "Folder" and "Shell"
            // selected, the menu must still be the one for several items.
            ClickItem(live, c.selection.back(), false, false, WM_RBUTTONDOWN);
        });
        ASSERT_EQ(prompts.menus.size(), 1u);
        const std::string& menu = prompts.menus[0];
        // The recorded text has one line per entry, each starting with its command number, so
        // cutting at the first line break leaves the first entry. Should there be no break, the
        // whole text is compared.
        EXPECT_EQ(menu.substr(0, menu.find('\n')), c.first) << menu;
        // Any one of the three traces counts as having run: the dialog ended with OK, a box was
        // shown, or a program was started. The lists were cleared at the top of the round, so
        // traces of an earlier case cannot count.
        EXPECT_EQ(result == IDOK || !prompts.boxes.empty() || !launched.empty(), c.runs) << menu;
        if (c.browse) {
            // The connect commands must be missing from the whole menu while browsing, not just
            // from its first line.
            for (const char* command : {"32772", "32773", "32774", "32777"}) {
                EXPECT_EQ(menu.find(command), std::string::npos) << menu;
            }
        }
    }
}

// Measures five controls, enlarges the window and compares: the tree grows both ways, the startup
// box moves down, the buttons move right and down at the same width, and the etched line grows in
// width only. The indexes into before follow the order of the controls array.
TEST_F(ConnectDialogEntryTest, ControlsFollowTheWindowAndItKeepsItsLeastSize) {
    const UINT controls[] = {IDC_CONNECT_TREE, IDC_CONNECT_SHOW_ON_STARTUP, IDC_CONNECT_BUTTON,
                             IDCANCEL, IDC_CONNECT_ETCHED_LINE};
    ConnectDialog dialog(u"Connect", Config(), false, false);
    Run(dialog, [&](ConnectDialog& live) {
        const HWND window = live.GetSafeHwnd();
        // Gives a control's place in client coordinates, so that the figures depend on the layout
        // and not on where the window stands on the screen. The far corner is the converted near
        // corner plus the size.
        const auto place = [&](UINT id) {
            RECT rect{};
            GetWindowRect(GetDlgItem(window, static_cast<int>(id)), &rect);
            POINT corner{rect.left, rect.top};
            ScreenToClient(window, &corner);
            return RECT{corner.x, corner.y, corner.x + rect.right - rect.left,
                        corner.y + rect.bottom - rect.top};
        };
        RECT before[std::size(controls)];
        for (std::size_t i = 0; i < std::size(controls); ++i) {
            before[i] = place(controls[i]);
        }
        RECT window0{};
        GetWindowRect(window, &window0);
        // Both steps are measured from the first size, not from each other: the second makes the
        // window 100 larger than at the start, not 140. A layout that added up its own shifts
        // would be off in the second round.
        for (const int grow : {40, 100}) {
            SCOPED_TRACE(grow);
            SetWindowPos(window, nullptr, 0, 0, window0.right - window0.left + grow,
                         window0.bottom - window0.top + grow, SWP_NOMOVE | SWP_NOZORDER);
            PumpConnectMessages();
            const RECT tree = place(IDC_CONNECT_TREE);
            EXPECT_EQ(tree.left, before[0].left);
            EXPECT_EQ(tree.right, before[0].right + grow);
            EXPECT_EQ(tree.bottom, before[0].bottom + grow);
            const RECT startup = place(IDC_CONNECT_SHOW_ON_STARTUP);
            EXPECT_EQ(startup.left, before[1].left);
            EXPECT_EQ(startup.top, before[1].top + grow);
            // Indexes 2 and 3 are the Connect and Cancel buttons.
            for (std::size_t i : {2u, 3u}) {
                const RECT button = place(controls[i]);
                EXPECT_EQ(button.left, before[i].left + grow);
                EXPECT_EQ(button.top, before[i].top + grow);
                EXPECT_EQ(button.right - button.left, before[i].right - before[i].left);
            }
            const RECT line = place(IDC_CONNECT_ETCHED_LINE);
            EXPECT_EQ(line.right, before[4].right + grow);
            EXPECT_EQ(line.top, before[4].top);
        }
        MINMAXINFO limits{};
        // Asked for directly with a zeroed structure, so the minimum sizes compared below are
        // those the dialog filled in.
        live.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        EXPECT_EQ(limits.ptMinTrackSize.x, live.GetMinimumTrackWidth());
        EXPECT_EQ(limits.ptMinTrackSize.y, ConnectDialog::kMinimumTrackHeight);
        // Without this, a least width of zero would match the zeroed structure and pass the
        // comparison above.
        EXPECT_GT(live.GetMinimumTrackWidth(), 0);
    });
}

}  // namespace
