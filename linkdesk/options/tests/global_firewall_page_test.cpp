// The global firewall page on the fixture configuration (the firewall "Office"): the list as
// stored, and each confirmed Add, Edit and Delete written to the store at once, which Cancel
// of the dialog leaves in place. The properties dialog is driven as a user fills it.
#include "linkdesk/options/pages/global_firewall_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "linkdesk/config/session_database.h"
#include "linkdesk/global_printing_transfer_pages.h"
#include "linkdesk/options/firewall_dialogs.h"
#include "linkdesk/options/testing/dialog_dump.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/single_page_dialog.h"
#include "platform/controls/list_view.h"

using namespace platform;
using namespace dialogtest;

namespace {

// The tests work on the files below config/. AddFirewall and the Restore functions write them
// directly, before the page opens; Rows then tells what the page shows and Stored what the store
// holds, so the two can be checked apart.
class GlobalFirewallPageTest : public FixtureConfigTest {
protected:
    // The rows of the list as the dialog dump shows them: "* " before the selected row, two
    // blanks before the others, the cells separated by " | ".
    static std::vector<std::string> Rows(HWND page) {
        // Searches the text dump of the page instead of asking the list view, so the type, host
        // and port are compared as they are displayed, along with the mark of the selected row.
        std::vector<std::string> rows;
        std::istringstream dump(DumpDialog(page));
        bool inList = false;
        for (std::string line; std::getline(dump, line);) {
            // rfind with position 0 tests how a line begins. A line with exactly two blanks starts
            // a new control and deeper ones belong to it, so the control line with 11429 opens the
            // part to collect and the next control line closes it.
            if (line.rfind("  ", 0) == 0 && line.rfind("   ", 0) != 0) {
                inList = line.rfind("  11429 ", 0) == 0;
            } else if (inList && line.find("columns:") == std::string::npos) {
                // Drops the six characters of indentation but keeps the two-character selection
                // mark, which gives "* Lab | ..." or "  Office | ...". The line with the column
                // headings was left out by the condition above.
                rows.push_back(line.substr(6));
            }
        }
        return rows;
    }
    static bool Enabled(HWND page, UINT id) { return IsWindowEnabled(Item(page, id)) != FALSE; }
    static bool Stored(const char16_t* name) {
        return SessionDatabase::FirewallExists(YUnicodeString(name));
    }
    // The selected row of a firewall that Fill gave the host and port below.
    static std::string EditedRow(const std::u16string& name) {
        // The type stays HTTP because Fill does not touch it, and the row is marked because an
        // edited row keeps the selection. Port 3129 is one more than the fixture's 3128, so an old
        // row cannot pass for an edited one.
        return "* " + FromUtf16(name, CP_UTF8) +
               " | HTTP (no authentication) | edited.example.org | 3129";
    }
    // Fills the open properties dialog: name, host and port.
    static void Fill(HWND dialog, const std::u16string& name, const std::u16string& host,
                     const std::u16string& port) {
        // The type is left as the dialog offers it: the one of the firewall being edited, or
        // "Generic proxy" for a new one.
        SetText(Item(dialog, FirewallPropertiesDialog::kNameId), name);
        SetText(Item(dialog, FirewallPropertiesDialog::kHostId), host);
        SetText(Item(dialog, FirewallPropertiesDialog::kPortId), port);
    }
    void AddFirewall(const std::string& name, const std::string& host) {
        // Numbers are written as eight hexadecimal digits: 00000438 is 4 * 256 + 3 * 16 + 8 =
        // 1080, the port the rows show.
        WriteBytes("config/Firewalls/" + name + ".ini",
                   "S:\"Firewall Type\"=SOCKSv5\r\nS:\"Firewall Address\"=" + host +
                       "\r\nD:\"Firewall Port\"=00000438\r\n");
    }
    // The fixture's firewalls again, and nothing else.
    void RestoreFirewalls() {
        // The folder goes first for two reasons: copy fails on a file that already exists, and
        // firewalls left from an earlier case, such as a renamed "Branch", would stay.
        std::filesystem::remove_all(Native("config/Firewalls"));
        std::filesystem::copy(
            std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "fixtures/config/Firewalls",
            Native("config/Firewalls"));
    }
    // The fixture's firewalls again, and no sessions or the three sessions Alpha and Gamma,
    // which name "Office" (in two spellings), and Beta, which names none.
    void RestoreFirewallsAndSessions(bool sessions) {
        RestoreFirewalls();
        // Removed in either case, so a case without sessions does not inherit those of the case
        // before it.
        std::filesystem::remove_all(Native("config/Sessions"));
        if (sessions) {
            AddSession("Alpha", "Office");
            AddSession("Beta", "None");
            AddSession("Gamma", "office");
        }
    }
    void AddSession(const std::string& name, const std::string& firewall) {
        // RestoreFirewallsAndSessions has just removed the folder, so it must be made again before
        // a file can be written into it. For the second and third session it is already there.
        std::filesystem::create_directories(Native("config/Sessions"));
        WriteBytes("config/Sessions/" + name + ".ini",
                   "D:\"Is Session\"=00000001\r\nS:\"Firewall Name\"=" + firewall + "\r\n");
    }
};

TEST_F(GlobalFirewallPageTest, TheListShowsTheStoredFirewallsInStoreOrder) {
    // Written before the page opens, so that it is part of the first filling of the list. It comes
    // out above "Office" and is the selected row.
    AddFirewall("Lab", "socks.example.org");
    // A key that is only a folder is no firewall.
    std::filesystem::create_directories(Native("config/Firewalls/Archive"));
    RunSinglePage(kGlobalFirewallPage, PageRecords{}, [&](const SinglePageStep& step) {
        EXPECT_EQ(Rows(step.page),
                  (std::vector<std::string>{
                      "* Lab | SOCKS version 5 (no authentication) | socks.example.org | 1080",
                      "  Office | HTTP (no authentication) | proxy.example.org | 3128"}));
        // The first row is selected as the page opens, so Edit can be used without a click in the
        // list.
        EXPECT_TRUE(Enabled(step.page, IDC_FIREWALLS_EDIT));
        return IDCANCEL;
    });

    // The folder itself is gone, not just its files. The page must take that as an empty list and
    // leave Add as the only one of its three buttons that works.
    std::filesystem::remove_all(Native("config/Firewalls"));
    RunSinglePage(kGlobalFirewallPage, PageRecords{}, [&](const SinglePageStep& step) {
        EXPECT_TRUE(Rows(step.page).empty());
        EXPECT_TRUE(Enabled(step.page, IDC_FIREWALLS_ADD));
        EXPECT_FALSE(Enabled(step.page, IDC_FIREWALLS_EDIT));
        EXPECT_FALSE(Enabled(step.page, IDC_FIREWALLS_DELETE));
        return IDCANCEL;
    });
}

TEST_F(GlobalFirewallPageTest, AnAddedFirewallIsStoredAtOnceAndACancelledOneNowhere) {
    const struct {
        const char* name;
        int answer;
        bool stored;
    } cases[] = {{"ok", IDOK, true}, {"cancelled", IDCANCEL, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have stored "Gateway", and the cancelled case can prove nothing
        // unless the name is absent when it starts.
        SessionDatabase().DeleteFirewall(YUnicodeString(u"Gateway"));
        RunSinglePage(kGlobalFirewallPage, PageRecords{}, [&](const SinglePageStep& step) {
            // RunSinglePage calls this function for the page's own dialog and again for the
            // properties dialog that Add opens. The second call happens during the Click below, so
            // the rows are read after it was answered.
            if (!step.IsPageDialog()) {
                Fill(step.dialog, u"Gateway", u"gw.example.org", u"8080");
                return c.answer;
            }
            Click(Item(step.page, IDC_FIREWALLS_ADD));
            std::vector<std::string> rows = {
                "  Office | HTTP (no authentication) | proxy.example.org | 3128"};
            // A new firewall is appended and takes the selection from "Office". When cancelled,
            // "Office" stays selected, so the first blank of its expected row becomes the star.
            if (c.stored) {
                rows.push_back("* Gateway | Generic proxy | gw.example.org | 8080");
            } else {
                rows[0][0] = '*';
            }
            EXPECT_EQ(Rows(step.page), rows);
            // The dialog's Cancel undoes nothing the page stored.
            return IDCANCEL;
        });
        // Checked after the page's dialog was closed with Cancel, so "Gateway" being there shows
        // that it did not wait for an OK.
        EXPECT_EQ(Stored(u"Gateway"), c.stored);
    }
}

TEST_F(GlobalFirewallPageTest, AnEditIsStoredUnderTheNewNameAndTheOldNameRemoved) {
    // `stored` lists the names that must lead to the edited firewall, `gone` those that must lead
    // nowhere. In the last case both spellings must work, as names are found in any case; removing
    // "Office" after saving "OFFICE" would delete what was just written.
    const struct {
        const char* name;
        std::u16string newName;
        std::vector<std::u16string> stored;
        std::vector<std::u16string> gone;
    } cases[] = {
        {"settings only", u"Office", {u"Office"}, {}},
        {"renamed", u"Branch", {u"Branch"}, {u"Office"}},
        // Letter case only: the same definition, which must survive its own rename.
        {"case only", u"OFFICE", {u"OFFICE", u"Office"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits "Office", and a rename takes it away, so it has to be put back first.
        RestoreFirewalls();
        RunSinglePage(kGlobalFirewallPage, PageRecords{}, [&](const SinglePageStep& step) {
            if (!step.IsPageDialog()) {
                Fill(step.dialog, c.newName, u"edited.example.org", u"3129");
                return IDOK;
            }
            Click(Item(step.page, IDC_FIREWALLS_EDIT));
            // Exactly one row: an edit changes the row in place, and a rename must not leave the
            // old name beside the new one.
            EXPECT_EQ(Rows(step.page), std::vector<std::string>{EditedRow(c.newName)});
            // When the properties dialog has closed, the focus is back on the button that opened
            // it, for a user who works from the keyboard.
            EXPECT_EQ(GetFocus(), Item(step.page, IDC_FIREWALLS_EDIT));
            return IDCANCEL;
        });
        for (const std::u16string& name : c.stored) {
            YUnknownPointer<FirewallConfig> firewall(
                SessionDatabase().GetFirewall(ToYUnicodeString(name)), true);
            ASSERT_NE(firewall.Get(), nullptr) << FromUtf16(name, CP_UTF8);
            // Finding the name is not enough, since "Office" existed before. The port tells the
            // edited definition, 3129, from the old one, 3128.
            EXPECT_EQ(firewall->GetFirewallPort(), 3129);
        }
        for (const std::u16string& name : c.gone) {
            EXPECT_FALSE(Stored(name.c_str())) << FromUtf16(name, CP_UTF8);
        }
    }
}

TEST_F(GlobalFirewallPageTest, AFirewallThatCannotBeSavedIsToldAndKeepsTheOldOneAndTheRows) {
    // A folder where the new name's values file would go: no write can replace it.
    std::filesystem::create_directories(Native("config/Firewalls/Branch.ini"));
    const SinglePageRun run =
        RunSinglePage(kGlobalFirewallPage, PageRecords{}, [&](const SinglePageStep& step) {
            if (!step.IsPageDialog()) {
                // Used for both clicks below, so the edit and the addition both aim at "Branch"
                // and both meet the folder that blocks its file.
                Fill(step.dialog, u"Branch", u"edited.example.org", u"3129");
                return IDOK;
            }
            Click(Item(step.page, IDC_FIREWALLS_EDIT));
            // An added firewall that cannot be saved gets no row either.
            Click(Item(step.page, IDC_FIREWALLS_ADD));
            // Neither failure shows in the list: the edited row keeps its old name, host and port
            // as well as the selection, and no second row appears.
            EXPECT_EQ(Rows(step.page),
                      std::vector<std::string>{
                          "* Office | HTTP (no authentication) | proxy.example.org | 3128"});
            return IDCANCEL;
        });
    // One message for the edit and one for the addition. They are collected in `run` and can be
    // checked once the dialog is closed.
    ASSERT_EQ(run.messages.size(), 2u);
    for (const std::u16string& message : run.messages) {
        // Only the beginning is compared, so any text after this sentence is left open.
        EXPECT_EQ(message.rfind(u"The firewall \"Branch\" could not be saved.", 0), 0u)
            << FromUtf16(message, CP_UTF8);
    }
    YUnknownPointer<FirewallConfig> office(SessionDatabase().GetFirewall(YUnicodeString(u"Office")),
                                           true);
    ASSERT_NE(office.Get(), nullptr);
    // The rename must save the new definition before it removes the old one. In the other order
    // this failure would have lost "Office" altogether; it is still there with its first port.
    EXPECT_EQ(office->GetFirewallPort(), 3128);
    EXPECT_FALSE(Stored(u"Branch"));
}

TEST_F(GlobalFirewallPageTest, ACancelledEditChangesNeitherTheRowNorTheStore) {
    RunSinglePage(kGlobalFirewallPage, PageRecords{}, [&](const SinglePageStep& step) {
        if (!step.IsPageDialog()) {
            // Name, host and port all differ from the stored ones, so a page that ignored Cancel
            // would show it in the row and in both checks of the store.
            Fill(step.dialog, u"Branch", u"edited.example.org", u"3129");
            return IDCANCEL;
        }
        Click(Item(step.page, IDC_FIREWALLS_EDIT));
        EXPECT_EQ(Rows(step.page),
                  std::vector<std::string>{
                      "* Office | HTTP (no authentication) | proxy.example.org | 3128"});
        return IDCANCEL;
    });
    EXPECT_TRUE(Stored(u"Office"));
    EXPECT_FALSE(Stored(u"Branch"));
}

TEST_F(GlobalFirewallPageTest, DeletingAsksFirstAndWarnsOfTheSessionsThatNameTheFirewall) {
    const std::u16string question = u"Do you want to delete the specified firewall?";
    // `sessions` decides whether sessions that name "Office" exist, which changes the text of the
    // question but not what an answer does. `byKey` takes the Delete key instead of the button,
    // and the outcome must be the same.
    const struct {
        const char* name;
        bool byKey;
        int answer;
        bool sessions;
        bool deleted;
    } cases[] = {
        {"button, no", false, IDNO, false, false},
        {"button, yes", false, IDYES, false, true},
        {"delete key, yes", true, IDYES, false, true},
        {"named by sessions, yes", false, IDYES, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RestoreFirewallsAndSessions(c.sessions);
        const SinglePageRun run =
            RunSinglePage(kGlobalFirewallPage, PageRecords{}, [&](const SinglePageStep& step) {
                // Has to be set before the key or the click, because the question is asked and
                // answered while that is being handled.
                step.driver.messageAnswer = c.answer;
                if (c.byKey) {
                    // Key presses go to the window with the focus, so the list needs it before
                    // Delete is pressed.
                    SetFocus(Item(step.page, IDC_FIREWALLS_LIST));
                    PressKeys({VK_DELETE});
                } else {
                    Click(Item(step.page, IDC_FIREWALLS_DELETE));
                }
                // The fixture has one firewall, so the list ends with no row or with one.
                EXPECT_EQ(Rows(step.page).size(), c.deleted ? 0u : 1u);
                if (c.deleted) {
                    // The only firewall gone: the focus goes to Add.
                    EXPECT_EQ(GetFocus(), Item(step.page, IDC_FIREWALLS_ADD));
                    // With no row left there is nothing to delete. The focus had to move, as it
                    // could otherwise rest on a disabled button.
                    EXPECT_FALSE(Enabled(step.page, IDC_FIREWALLS_DELETE));
                }
                return IDCANCEL;
            });
        // "Alpha" and "Gamma" are named although "Gamma" spells it "office", because names are
        // compared without regard to case; "Beta" is not. The warning and the usual question share
        // one box, so the user answers once.
        const std::u16string expected =
            c.sessions ? u"These sessions use the firewall \"Office\" and will fail to connect "
                         u"once it is deleted:\r\n\r\n\tAlpha\r\n\tGamma\r\n\r\n" +
                             question
                       : question;
        EXPECT_EQ(run.messages, std::vector<std::u16string>{expected});
        EXPECT_EQ(Stored(u"Office"), !c.deleted);
    }
}

// A rename takes the old name from the sessions that name it, as a delete does: they would
// fail to connect, so the user is warned first and a No leaves the firewall as it was.
TEST_F(GlobalFirewallPageTest, RenamingAFirewallThatSessionsNameWarnsFirst) {
    const std::u16string warning =
        u"These sessions use the firewall \"Office\" and will fail to connect once it is "
        u"renamed to \"Branch\":\r\n\r\n\tAlpha\r\n\tGamma\r\n\r\nDo you want to rename "
        u"the firewall?";
    // Where no warning is due, the answer is No on purpose: if one came up after all, it would
    // stop the edit and the row check would fail too. `renamed` means that "Office" is no longer
    // found, so it is false for a change of case.
    const struct {
        const char* name;
        std::u16string newName;
        bool sessions;
        int answer;
        bool warned;
        bool renamed;
    } cases[] = {
        {"named by sessions, no", u"Branch", true, IDNO, true, false},
        {"named by sessions, yes", u"Branch", true, IDYES, true, true},
        {"no session names it", u"Branch", false, IDNO, false, true},
        // Letter case only: the sessions still find the same definition.
        {"case only", u"OFFICE", true, IDNO, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RestoreFirewallsAndSessions(c.sessions);
        const SinglePageRun run =
            RunSinglePage(kGlobalFirewallPage, PageRecords{}, [&](const SinglePageStep& step) {
                // Set on every call, for the page as well as for the properties dialog, so it is
                // in place by the time the warning comes up.
                step.driver.messageAnswer = c.answer;
                if (!step.IsPageDialog()) {
                    Fill(step.dialog, c.newName, u"edited.example.org", u"3129");
                    return IDOK;
                }
                Click(Item(step.page, IDC_FIREWALLS_EDIT));
                // A No drops the whole edit, not just the new name: the host and port are the old
                // ones too. In the other three cases the row shows the new name with the edited
                // settings.
                EXPECT_EQ(Rows(step.page),
                          std::vector<std::string>{
                              c.warned && !c.renamed
                                  ? "* Office | HTTP (no authentication) | proxy.example.org | 3128"
                                  : EditedRow(c.newName)});
                return IDCANCEL;
            });
        EXPECT_EQ(run.messages,
                  c.warned ? std::vector<std::u16string>{warning} : std::vector<std::u16string>{});
        EXPECT_EQ(Stored(u"Branch"), c.renamed);
        // Holds in the case-only run as well: the firewall is now called "OFFICE", and looking for
        // "Office" still finds it.
        EXPECT_EQ(Stored(u"Office"), !c.renamed);
    }
}

TEST_F(GlobalFirewallPageTest, DeletingARowInTheMiddleSelectsTheNextOrThePrevious) {
    // With the fixture's firewall this makes three rows, "Lab", "Office" and "Zoo", so the list
    // has a middle row and a last one.
    AddFirewall("Lab", "socks.example.org");
    AddFirewall("Zoo", "zoo.example.org");
    RunSinglePage(kGlobalFirewallPage, PageRecords{}, [&](const SinglePageStep& step) {
        step.driver.messageAnswer = IDYES;
        const HWND list = Item(step.page, IDC_FIREWALLS_LIST);
        LVITEMW state{};
        // The mask names the bits to change, and `state` gives their new values. Selection and
        // focus move together, as they do when a user clicks a row.
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        // Row 1 is "Office", the middle one. Once it is deleted, "Zoo" moves up to row 1 and must
        // be selected.
        SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
        Click(Item(step.page, IDC_FIREWALLS_DELETE));
        std::vector<std::string> after = Rows(step.page);
        // An ASSERT returns without a value, which this function cannot do as it returns an int.
        // So the size is tested again in the next condition before a row is read.
        EXPECT_EQ(after.size(), 2u);
        // The row that moved into the deleted one's place.
        EXPECT_TRUE(after.size() == 2 && after[1][0] == '*');
        // The last row deleted: the new last is selected.
        Click(Item(step.page, IDC_FIREWALLS_DELETE));
        // "Zoo" was the last row and nothing follows it, so the selection falls back to row 0,
        // "Lab".
        after = Rows(step.page);
        EXPECT_EQ(after.size(), 1u);
        EXPECT_TRUE(!after.empty() && after[0][0] == '*');
        return IDCANCEL;
    });
}

}  // namespace
