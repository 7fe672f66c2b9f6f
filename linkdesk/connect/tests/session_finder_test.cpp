// Find and Find Next in the live connect dialog: matches by session name, host name and
// description, with and without case, folder names alone, the walk into folders never
// opened, the wrap at the end and the message only for a search from the top, the find
// dialog's OK button and remembered values, and searches after renames and refills.
#include <gtest/gtest.h>

#include "connect_test_support.h"
#include "linkdesk/config/linkdesk_setup.h"
#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/connect/dialog_items.h"
#include "linkdesk/connect/session_finder.h"
#include "platform/controls/button.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"

using namespace platform;

namespace {

using Search = FindSessionValues;  // the text and where to look, as the find dialog asks

class SessionFinderTest : public ConnectDialogTest {
protected:
    // The find dialog is answered with the search and OK.
    void Answer(const Search& search) {
        prompts.dialogs[IDD_FIND_SESSION] = [search](HWND dialog) -> std::optional<int> {
            SetItemChecked(dialog, IDC_FIND_SESSION_NAME, search.sessionName);
            SetItemChecked(dialog, IDC_FIND_FOLDER_NAME, search.folderName);
            SetItemChecked(dialog, IDC_FIND_DESCRIPTION, search.description);
            SetItemChecked(dialog, IDC_FIND_HOSTNAME, search.hostname);
            SetItemChecked(dialog, IDC_FIND_MATCH_CASE, search.matchCase);
            SetDialogItemText(dialog, IDC_FIND_TEXT, u"");
            SetDialogItemText(dialog, IDC_FIND_TEXT, search.text);
            SendMessageW(dialog, WM_COMMAND, IDOK, 0);
            return std::nullopt;
        };
    }
    void Act(const std::function<void(ConnectDialog&)>& act) {
        ConnectDialog dialog(u"Connect", Config(), false, false);
        Run(dialog, act);
    }
    // The selected path after a command ("(none)" for no selection).
    static std::string After(ConnectDialog& dialog, UINT command) {
        SendCommand(dialog, command);
        const std::vector<std::string> selected = SelectedPaths(dialog);
        return selected.empty() ? "(none)" : selected.front();
    }
};

TEST(ContainsTextTest, IsLiteralAndIgnoresCaseOnlyWhenAsked) {
    const struct {
        const char16_t* text;
        const char16_t* pattern;
        bool matchCase;
        bool found;
    } cases[] = {
        {u"Production", u"prod", false, true},
        {u"Production", u"prod", true, false},
        {u"PROD-DB", u"prod", false, true},
        {u"PROD-DB", u"PROD", true, true},
        {u"web server", u"b s", false, true},
        {u"a*b", u"a*", true, true},
        {u"abc", u"a*", false, false},
        {u"abc", u"a?c", false, false},
        {u"", u"x", false, false},
        {u"stra\u00dfe", u"STRA\u00dfE", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ConnectText(std::u16string(c.text)) + " / " +
                     ConnectText(std::u16string(c.pattern)));
        EXPECT_EQ(ContainsText(c.text, c.pattern, c.matchCase), c.found);
    }
}

TEST_F(SessionFinderTest, NamesAndHostsMatchWithoutCaseAndTheSearchWraps) {
    AddSession(u"Production", u"Telnet", u"web1");
    AddSession(u"db", u"Telnet", u"PROD-DB");
    AddSession(u"other", u"Telnet", u"mail");
    AddSession(u"ftp", u"None", u"", u"SFTP");
    Act([&](ConnectDialog& live) {
        Answer({u"prod"});
        // The alphabetical order: db, ftp, other, Production.
        EXPECT_EQ(After(live, ID_CONNECT_EDIT_FIND), "db");
        EXPECT_EQ(After(live, ID_CONNECT_FIND_NEXT), "Production");
        // At the end the search starts again at the top, without a word.
        EXPECT_EQ(After(live, ID_CONNECT_FIND_NEXT), "db");
        // F3 repeats the search without asking; Ctrl+F asks again and starts at the top.
        Answer({u"prod", true, true, true, true, true});
        PressKey(VK_F3);
        EXPECT_EQ(SelectedPaths(live), std::vector<std::string>{"Production"});
        PressKey('F', false, true);
    });
    EXPECT_EQ(prompts.dialogsShown, (std::vector<UINT>{IDD_FIND_SESSION, IDD_FIND_SESSION}));
    EXPECT_EQ(prompts.boxes, std::vector<std::string>{"\"prod\" not found.\r\n"});
}

TEST_F(SessionFinderTest, WhereTheSearchLooks) {
    AddFolder(u"prodfolder");
    AddFolder(u"deep");
    AddFolder(u"deep\\inner");
    AddSession(u"prodfolder\\Production", u"Telnet", u"h");
    AddSession(u"deep\\inner\\target", u"Telnet", u"h", u"None", u"backup server\nsecond line");
    AddSession(u"deep\\inner\\plain", u"Telnet", u"h", u"None", u"");
    const struct {
        const char* what;
        Search search;
        std::string found;  // "(none)": not found
    } cases[] = {
        {"only folder names", {u"prod", false, true, false, false}, "prodfolder"},
        {"session names, not folder names",
         {u"prod", true, false, false, false},
         "prodfolder\\Production"},
        {"a description in a folder never opened",
         {u"BACKUP", false, false, true, false},
         "deep\\inner\\target"},
        {"a description's second line",
         {u"second", false, false, true, false},
         "deep\\inner\\target"},
        {"descriptions not looked at", {u"backup", true, true, false, true}, "(none)"},
        {"case matched", {u"Backup", false, false, true, false, true}, "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.boxes.clear();
        Act([&](ConnectDialog& live) {
            Answer(c.search);
            live.GetSessionTree().SelectOnly(live.GetSessionTree().GetRoot());
            const std::string found = After(live, ID_CONNECT_EDIT_FIND);
            EXPECT_EQ(found == "" ? "(none)" : found, c.found);
        });
        EXPECT_EQ(prompts.boxes.size(), c.found == "(none)" ? 1u : 0u);
    }
}

TEST_F(SessionFinderTest, OkWaitsForATextAndAPlaceAndTheValuesStayForTheNextDialog) {
    AddSession(u"one", u"Telnet", u"h");
    Answer({u"one"});
    Act([&](ConnectDialog& live) { SendCommand(live, ID_CONNECT_EDIT_FIND); });
    bool okWithText = false;
    bool okWithoutPlace = true;
    bool okWithoutText = true;
    std::string remembered;
    prompts.dialogs[IDD_FIND_SESSION] = [&](HWND dialog) -> std::optional<int> {
        remembered = ConnectText(GetDialogItemText(dialog, IDC_FIND_TEXT));
        okWithText = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
        for (const int box : {IDC_FIND_SESSION_NAME, IDC_FIND_FOLDER_NAME, IDC_FIND_DESCRIPTION,
                              IDC_FIND_HOSTNAME}) {
            SendMessageW(GetDlgItem(dialog, box), BM_CLICK, 0, 0);
        }
        okWithoutPlace = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
        SendMessageW(GetDlgItem(dialog, IDC_FIND_HOSTNAME), BM_CLICK, 0, 0);
        SetDialogItemText(dialog, IDC_FIND_TEXT, u"");
        okWithoutText = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
        // Enter with OK disabled does nothing.
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
        return IDCANCEL;
    };
    Act([&](ConnectDialog& live) { SendCommand(live, ID_CONNECT_EDIT_FIND); });
    EXPECT_EQ(remembered, "one");
    EXPECT_TRUE(okWithText);
    EXPECT_FALSE(okWithoutPlace);
    EXPECT_FALSE(okWithoutText);
    EXPECT_EQ(prompts.dialogsShown, (std::vector<UINT>{IDD_FIND_SESSION, IDD_FIND_SESSION}));
}

TEST_F(SessionFinderTest, FindNextAfterARenameOrARefillStartsWhereItCan) {
    LinkdeskDllInitGUI(nullptr, nullptr, nullptr, nullptr);
    for (const char16_t* name : {u"alpha1", u"alpha2", u"alpha3"}) {
        AddSession(name, u"Telnet", u"h");
    }
    Act([&](ConnectDialog& live) {
        Answer({u"alpha"});
        EXPECT_EQ(After(live, ID_CONNECT_EDIT_FIND), "alpha1");
        // The match is renamed: its item is replaced, and the search starts from the top.
        SendCommand(live, ID_CONNECT_RENAME);
        TypeIntoFocus(u"beta");
        EXPECT_EQ(After(live, ID_CONNECT_FIND_NEXT), "alpha2");
        EXPECT_EQ(After(live, ID_CONNECT_FIND_NEXT), "alpha3");
        // The tree is filled again in the other order: every item is new.
        SendCommand(live, ID_CONNECT_USER_ARRANGED);
        EXPECT_EQ(After(live, ID_CONNECT_FIND_NEXT), "alpha2");
    });
    EXPECT_TRUE(prompts.boxes.empty());
}

}  // namespace
