// The Quick Connect dialog driven through the responder, with protocol rows whose page (a
// host box) comes from the test as a plug-in's would: the protocols listed, Connect
// following the host, the connection saved under a free name, the template kept between
// dialogs, Cancel, the start-up options, the host names that cannot be session names, and a
// page that refuses its data.
#include <gtest/gtest.h>

#include <filesystem>

#include "dialog_responder.h"
#include "frame_test_document.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/session_database.h"
#include "platform/controls/combo_box.h"
#include "platform/framework/cmd_ui.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_styles.h"
#include "quick_connect_fixture.h"
#include "terminal/frame/dialogs/quick_connect_dialog.h"
#include "terminal/frame/main/frame_commands.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// The tests register a callback in the responder under the dialog's template id; it runs while
// DoModal is in progress, with the live window and the number of the attempt. The id it returns is
// the button pressed, and a dialog that refuses the press stays open and gets the callback again
// with the next attempt.
class QuickConnectTest : public QuickConnectFixture {
protected:
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would
    // send is sent by hand; without it the dialog would keep the page of the previous protocol.
    // The index counts the listed rows: 0 is Telnet, 1 Serial, 2 TAPI.
    static void ChooseProtocol(HWND dialog, int index) {
        const HWND list = GetDlgItem(dialog, IDC_QUICK_PROTOCOL);
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_QUICK_PROTOCOL, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    }
    // CB_GETLBTEXT is given no buffer size, so a protocol name in these tests must fit 63
    // characters and the terminator.
    static std::vector<std::string> Protocols(HWND dialog) {
        const HWND list = GetDlgItem(dialog, IDC_QUICK_PROTOCOL);
        std::vector<std::string> names;
        const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            char16_t text[64] = {};
            SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(text));
            names.push_back(FrameText(text));
        }
        return names;
    }
    static bool ConnectEnabled(HWND dialog) {
        return IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
    }

    // The test framework builds a new fixture object per test, so callbacks, captions and message
    // boxes of one test do not reach the next.
    DialogResponder responder;
};

// Goes the whole way from the menu command to the document: the frame opens the dialog, and the
// session made there arrives as one recorded connect call.
TEST_F(QuickConnectTest, TheFramesCommandConnectsWhatTheDialogMadeInTheActiveSessionsFolder) {
    ASSERT_TRUE(RegisterFrameClass());
    SessionDatabase(false).InsertFolder(u"", u"Lab", u"", true);
    GetGlobalConfig()->Set(opt::global::SaveNewConnectEntries, 1);
    // This option is where "in tab" in the expected call comes from.
    GetGlobalConfig()->Set(opt::global::OpenSessionsInTab, true);
    FrameTestDocument document;
    document.AddSession(u"alpha");
    MainFrame* frame = MakeFrame(document);
    ASSERT_NE(frame, nullptr);
    const HWND window = frame->GetSafeHwnd();
    frame->GetTabs().AddTab(document.Token(0), u"alpha");
    document.SetActiveSession(document.Token(0));
    // The folder of this path is where the new session goes: "Lab\alpha" lies in "Lab", so host
    // "h" becomes "Lab\h", the bare name being still free.
    document.GetSessionConfigAt(0)->SetSessionPath(u"Lab\\alpha");
    // Drops the calls recorded during the preparation, so that the checks below see just what the
    // command causes.
    document.TakeCalls();

    // Cancelled: nothing connects.
    responder.dialogs[QuickConnectDialog::kTemplateId] = [](HWND, int) -> std::optional<int> {
        return IDCANCEL;
    };
    frame->SendMessage(WM_COMMAND, IDM_FRAME_FILE_QUICK_CONNECT);
    EXPECT_TRUE(document.TakeCalls().empty());

    responder.dialogs[QuickConnectDialog::kTemplateId] = [](HWND dialog,
                                                            int) -> std::optional<int> {
        TypeHost(dialog, u"h");
        return IDOK;
    };
    frame->SendMessage(WM_COMMAND, IDM_FRAME_FILE_QUICK_CONNECT);
    EXPECT_EQ(document.TakeCalls(), std::vector<std::string>{"connect Lab\\h in tab"});
    DestroyWindow(window);
}

// (Beside the recent sessions, in the same store.)
TEST_F(QuickConnectTest, TheContextMenusRecentScriptsFollowTheMenus) {
    ASSERT_TRUE(RegisterFrameClass());
    FrameTestDocument document;
    document.AddSession(u"alpha");
    MainFrame* frame = MakeFrame(document);
    ASSERT_NE(frame, nullptr);
    const HWND window = frame->GetSafeHwnd();
    // A context menu with the list's item (as a definition file's may have).
    CommandBar* context = frame->GetMenus().GetContextMenuBar();
    ASSERT_NE(context, nullptr);
    // The item goes into the bar before Rebind is handed that bar. The captions below are read
    // from this bar alone, so they show that the list fills the context menu too.
    context->Add(BarControlType::Button, IDM_FRAME_SCRIPT_RECENT, u"Recent Script");
    frame->GetRecentLists().Rebind(*frame->GetCommandBars(), context);

    // The newest script comes first: after both calls two.js has the list's base command and
    // number 1, and one.vbs the next command and number 2.
    frame->GetRecentLists().AddRecentScript(u"/scripts/one.vbs");
    frame->GetRecentLists().AddRecentScript(u"/scripts/two.js");
    const CommandBarControl* first = context->FindControl(IDM_FRAME_SCRIPT_RECENT);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->caption, u"&1 /scripts/two.js");
    const CommandBarControl* second = context->FindControl(IDM_FRAME_SCRIPT_RECENT + 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->caption, u"2 /scripts/one.vbs");

    frame->GetRecentLists().RemoveRecentScript(u"/scripts/two.js");
    // Removing two.js moves one.vbs from the second command to the first and renumbers it. The
    // control is looked up again so that the check does not depend on the earlier pointer
    // outliving the update.
    first = context->FindControl(IDM_FRAME_SCRIPT_RECENT);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->caption, u"&1 /scripts/one.vbs");
    DestroyWindow(window);
}

// (Beside Quick Connect for its stored sessions.)
TEST_F(QuickConnectTest, TheRecentSessionListTakesStoredSessionsButNotDefault) {
    ASSERT_TRUE(RegisterFrameClass());
    SessionDatabase(false).InsertFolder(u"", u"Lab", u"", true);
    AddStoredSession(u"Lab\\h");
    AddStoredSession(u"Lab\\k");
    FrameTestDocument document;
    document.AddSession(u"alpha");
    MainFrame* frame = MakeFrame(document);
    ASSERT_NE(frame, nullptr);
    const HWND window = frame->GetSafeHwnd();
    YXTToolkitRecentFileList* list = frame->GetRecentLists().GetSessionList();
    ASSERT_NE(list, nullptr);
    // While the list is empty its command is disabled; the same update after sessions were added
    // enables it.
    CmdUI empty(IDM_FRAME_FILE_RECENT_SESSION);
    empty.DoUpdate(*frame, true);
    EXPECT_FALSE(empty.enabled);

    // Of these four calls two leave an entry: "Default" is refused by name, and "Lab\missing" was
    // never stored. The newest stands first, so "Lab\k" precedes "Lab\h".
    frame->GetRecentLists().AddSession(u"Lab\\h");
    frame->GetRecentLists().AddSession(u"Default");
    frame->GetRecentLists().AddSession(u"Lab\\missing");
    frame->GetRecentLists().AddSession(u"Lab\\k");
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(std::u16string(list->GetItem(0)), u"Lab\\k");
    EXPECT_EQ(std::u16string(list->GetItem(1)), u"Lab\\h");
    CmdUI filled(IDM_FRAME_FILE_RECENT_SESSION);
    filled.DoUpdate(*frame, true);
    EXPECT_TRUE(filled.enabled);
    const CommandBarControl* first =
        frame->GetCommandBars()->FindControl(IDM_FRAME_FILE_RECENT_SESSION);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->caption, u"&1 Lab\\k");

    // "MRU Count" 0 lists nothing more.
    GetGlobalConfig()->Set(opt::global::MruCount, 0);
    // "Lab\h" is second at this point, so a call that still took effect would bring it to the
    // front; "Lab\k" staying first shows that it was ignored.
    frame->GetRecentLists().AddSession(u"Lab\\h");
    EXPECT_EQ(std::u16string(list->GetItem(0)), u"Lab\\k");
    DestroyWindow(window);
}

TEST_F(QuickConnectTest, AConnectionIsSavedUnderTheFirstFreeNameOfItsHost) {
    SessionDatabase(false).InsertFolder(u"", u"Lab", u"", true);
    // With "h" and "h (1)" taken in the folder, the first free name for host "h" is "h (2)".
    AddStoredSession(u"Lab\\h");
    AddStoredSession(u"Lab\\h (1)");
    GetGlobalConfig()->Set(opt::global::SaveNewConnectEntries, 1);
    responder.dialogs[QuickConnectDialog::kTemplateId] = [&](HWND dialog,
                                                             int) -> std::optional<int> {
        // Three of the fixture's five rows are listed: "None" has no factory for its settings, and
        // "SSH2" belongs to another product.
        EXPECT_EQ(Protocols(dialog), (std::vector<std::string>{"Telnet", "Serial", "TAPI"}));
        EXPECT_EQ(ItemText(dialog, IDC_QUICK_PROTOCOL), "Telnet");
        EXPECT_EQ(GetFocus(), HostBox(dialog));  // past the list, on the page's first field
        // The box starts from SaveNewConnectEntries, set to 1 above.
        EXPECT_TRUE(IsItemChecked(dialog, IDC_QUICK_SAVE));
        EXPECT_FALSE(ConnectEnabled(dialog));
        // Typing makes the page store the host in the session and then tell the dialog, which
        // enables Connect in answer.
        TypeHost(dialog, u"h");
        EXPECT_TRUE(ConnectEnabled(dialog));
        return IDOK;
    };
    QuickConnectDialog dialog(u"Lab");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(responder.captions, (std::vector<std::string>{"Quick Connect"}));
    ISessionConfig* made = dialog.GetSessionConfig();
    EXPECT_EQ(FrameText(std::u16string(made->GetSessionPath())), "Lab\\h (2)");
    EXPECT_TRUE(made->IsPersistent());
    // Saving leaves the session unmodified, so the object the dialog hands out has no changes
    // waiting to be written.
    EXPECT_FALSE(made->IsModified());
    EXPECT_TRUE(SessionDatabase::Exists(u"Lab\\h (2)"));
    YUnknownPointer<ISessionConfig> stored(SessionDatabase().Lookup(u"Lab\\h (2)"), true);
    ASSERT_NE(stored.Get(), nullptr);
    EXPECT_EQ(FrameText(std::u16string(stored->GetTerminalProtocol())), "Telnet");
}

// Covers the protocols that need no host, and the template that an accepted dialog leaves for the
// next one.
TEST_F(QuickConnectTest, SerialConnectsWithoutAHostAndTheNextDialogStartsFromIt) {
    GetGlobalConfig()->Set(opt::global::SaveNewConnectEntries, 0);
    responder.dialogs[QuickConnectDialog::kTemplateId] = [&](HWND dialog,
                                                             int) -> std::optional<int> {
        // The dialog opens on Telnet with an empty host, which keeps Connect disabled.
        EXPECT_FALSE(ConnectEnabled(dialog));
        ChooseProtocol(dialog, 1);
        EXPECT_TRUE(ConnectEnabled(dialog));
        EXPECT_EQ(PagesMade(), 2);  // the Telnet page gave way to the Serial page
        ChooseProtocol(dialog, 2);
        EXPECT_TRUE(ConnectEnabled(dialog));
        // Ends on Serial and not on TAPI, so the checks below can tell the last choice from the
        // last new one.
        ChooseProtocol(dialog, 1);
        return IDOK;
    };
    {
        // The block destroys this dialog before the next is opened, so what the next one starts
        // from cannot be held by the dialog object itself.
        QuickConnectDialog dialog(u"");
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_FALSE(dialog.GetSessionConfig()->IsPersistent());
        EXPECT_EQ(FrameText(std::u16string(dialog.GetSessionConfig()->GetTerminalProtocol())),
                  "Serial");
    }
    EXPECT_EQ(GetGlobalConfig()->Get(opt::global::SaveNewConnectEntries), 0);
    responder.dialogs[QuickConnectDialog::kTemplateId] = [&](HWND dialog,
                                                             int) -> std::optional<int> {
        EXPECT_EQ(ItemText(dialog, IDC_QUICK_PROTOCOL), "Serial");
        return IDCANCEL;
    };
    QuickConnectDialog next(u"");
    EXPECT_EQ(next.DoModal(), IDCANCEL);
    // Nothing was stored in the session database.
    std::vector<std::string> stored;
    // "Default.ini" alone is expected here: the accepted Serial session was not saved, and the
    // cancelled dialog left nothing either.
    for (const auto& entry : std::filesystem::directory_iterator(Native("config/Sessions"))) {
        stored.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(stored, (std::vector<std::string>{"Default.ini"}));
}

// A protocol plug-in that offers no page of its own (the program's first dialog at
// start-up may well show it): the dialog opens without a page.
TEST_F(QuickConnectTest, AProtocolWithoutAPageOpensWithoutOne) {
    ConnectProtocolTable& table = GetConnectProtocolTable();
    int telnet = -1;
    for (int i = 0; i < table.GetSize(); ++i) {
        // Earlier tests leave their retired Telnet rows in the process's table, with the page
        // maker set to null. Testing the maker as well as the name finds the row this test's SetUp
        // added.
        if (table[i].protocolName == u"Telnet" && table[i].createQuickConnectPane != nullptr) {
            telnet = i;
        }
    }
    // Stops the test before -1 could be used as an index.
    ASSERT_GE(telnet, 0);
    const auto page = table[telnet].createQuickConnectPane;
    // Cleared before the dialog is opened, since the dialog takes the page maker from this row.
    // The old value is put back at the end.
    table[telnet].createQuickConnectPane = nullptr;
    responder.dialogs[QuickConnectDialog::kTemplateId] = [&](HWND dialog,
                                                             int) -> std::optional<int> {
        EXPECT_EQ(ItemText(dialog, IDC_QUICK_PROTOCOL), "Telnet");
        EXPECT_EQ(HostBox(dialog), nullptr);
        return IDCANCEL;
    };
    QuickConnectDialog dialog(u"");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // A count of 0 shows that no page was made at all, where the null host box alone could also
    // mean a hidden one.
    EXPECT_EQ(PagesMade(), 0);
    table[telnet].createQuickConnectPane = page;
}

TEST_F(QuickConnectTest, CancelKeepsTheTemplateButTheStartUpChoiceIsStored) {
    // Starts out set so that the test can see it cleared: choosing Quick Connect for start-up
    // turns the other start-up dialog off.
    GetGlobalConfig()->Set(opt::global::ShowConnectDialog, true);
    responder.dialogs[QuickConnectDialog::kTemplateId] = [&](HWND dialog,
                                                             int) -> std::optional<int> {
        TypeHost(dialog, u"changed");
        ChooseProtocol(dialog, 2);
        ClickItem(dialog, IDC_QUICK_SHOW_ON_STARTUP);
        // Checked while the dialog is still open: the click itself writes the option, which is why
        // Cancel does not take it back.
        EXPECT_TRUE(GetGlobalConfig()->Get(opt::global::ShowQuickConnectDialog));
        return IDCANCEL;
    };
    {
        QuickConnectDialog dialog(u"");
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    EXPECT_TRUE(GetGlobalConfig()->Get(opt::global::ShowQuickConnectDialog));
    EXPECT_FALSE(GetGlobalConfig()->Get(opt::global::ShowConnectDialog));
    responder.dialogs[QuickConnectDialog::kTemplateId] = [&](HWND dialog,
                                                             int) -> std::optional<int> {
        // The cancelled dialog had gone to TAPI with host "changed"; Telnet and an empty host show
        // that neither reached the template.
        EXPECT_EQ(ItemText(dialog, IDC_QUICK_PROTOCOL), "Telnet");
        EXPECT_EQ(FrameText(WindowText(HostBox(dialog))), "");
        return IDCANCEL;
    };
    QuickConnectDialog again(u"");
    // The result does not matter here, as the checks are made in the callback.
    again.DoModal();
}

TEST_F(QuickConnectTest, HostsThatCannotNameASessionAreRefusedOnlyWhenSaving) {
    // The device names are given in lower and upper case, and the message repeats the host as
    // typed. For the other three the test asks just that the message contains the host.
    const struct {
        const char16_t* host;
        const char* message;
    } cases[] = {
        {u"com1", "com1 is a reserved device name on Windows and cannot be used as a hostname."},
        {u"CON", "CON is a reserved device name on Windows and cannot be used as a hostname."},
        {u"a/b", "a/b"},
        {u"..", ".."},
        {u"x\\..\\..", "x\\..\\.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FrameText(c.host));
        // One box is expected per host, so those of the previous round have to go first.
        responder.boxes.clear();
        // Set anew in each round, because the previous round ended with the save box cleared.
        GetGlobalConfig()->Set(opt::global::SaveNewConnectEntries, 1);
        // The first attempt is refused with a message box and leaves the dialog open; the second
        // clears the save box and is accepted with the same host still in place.
        responder.dialogs[QuickConnectDialog::kTemplateId] =
            [&](HWND dialog, int attempt) -> std::optional<int> {
            if (attempt == 1) {
                TypeHost(dialog, c.host);
                EXPECT_TRUE(IsItemChecked(dialog, IDC_QUICK_SAVE));
                return IDOK;
            }
            // Still open: without saving the host connects.
            ClickItem(dialog, IDC_QUICK_SAVE);
            return IDOK;
        };
        QuickConnectDialog dialog(u"");
        ASSERT_EQ(dialog.DoModal(), IDOK);
        ASSERT_EQ(responder.boxes.size(), 1u);
        EXPECT_NE(responder.boxes[0].find(c.message), std::string::npos) << responder.boxes[0];
        EXPECT_FALSE(dialog.GetSessionConfig()->IsPersistent());
    }
    std::vector<std::string> stored;
    // Walks the subfolders too, since a host such as "a/b" taken as a path would put its file in a
    // folder below.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(Native("config/Sessions"))) {
        stored.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(stored, (std::vector<std::string>{"Default.ini"}));
}

TEST_F(QuickConnectTest, ASeparateProcessPerWindowForcesTabsAndAPageMayRefuseItsData) {
    // These two settings together make the dialog tick the tab box and disable it, although
    // OpenSessionsInTab is off.
    GetGlobalConfig()->Set(opt::global::SingleInstance, 1);
    GetGlobalConfig()->Set(opt::global::LaunchNewWindowsInASeparateProcess, true);
    GetGlobalConfig()->Set(opt::global::OpenSessionsInTab, false);
    responder.dialogs[QuickConnectDialog::kTemplateId] = [&](HWND dialog,
                                                             int attempt) -> std::optional<int> {
        if (attempt == 1) {
            EXPECT_TRUE(IsItemChecked(dialog, IDC_QUICK_IN_TAB));
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_QUICK_IN_TAB)));
            // HostPage fails its data exchange for this word, so the dialog shows the page's
            // message and stays open for a second attempt.
            TypeHost(dialog, u"refuse");
            return IDOK;
        }
        EXPECT_EQ(attempt, 2);
        TypeHost(dialog, u"ok.example");
        return IDOK;
    };
    QuickConnectDialog dialog(u"");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(responder.boxes.size(), 1u);
    // Connecting stores the forced choice: the option was false before the dialog.
    EXPECT_TRUE(GetGlobalConfig()->Get(opt::global::OpenSessionsInTab));
    EXPECT_EQ(
        FrameText(std::u16string(dialog.GetSessionConfig()->GetTermConnectConfig()->GetHostname())),
        "ok.example");
}

}  // namespace
