// The Logon Actions page and the expect/send pair dialog: which buttons the list allows (one
// table), the default pairs stored by an untouched OK and read back from the session file,
// a run of list edits through the pair dialog, hidden send texts never shown in clear, the
// unit separator refused, the protocol's panel saved with the page and replaced when the
// protocol changes, and the script file's browse.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "linkdesk/config/session_database.h"
#include "linkdesk/options/pages/expect_send_dialog.h"
#include "linkdesk/options/pages/session_logon_page.h"
#include "linkdesk/options/session_options_dialog.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/session_test_protocols.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_view.h"

using namespace platform;
using namespace dialogtest;
using namespace sessiontest;

namespace logon_page_test {

// Control ids handed to Item(), so they have to match the dialog templates. kExpect, kSend and
// kHide are looked up in the pair dialog and kProtocol on the Connection page.
constexpr UINT kAutomate = 1167;
constexpr UINT kList = 11537;
constexpr UINT kUp = 1269;
constexpr UINT kAdd = 11539;
constexpr UINT kEdit = 11540;
constexpr UINT kDelete = 11541;
constexpr UINT kScriptFile = 1153;
constexpr UINT kBrowse = 1245;
constexpr UINT kExpect = 11544;
constexpr UINT kSend = 11546;
constexpr UINT kHide = 11547;
constexpr UINT kProtocol = 1005;

std::string Utf8(const std::u16string& text) {
    return FromUtf16(text, CP_UTF8);
}

// The list's rows as "expect|send|hide", the selected one marked with "*".
std::vector<std::string> Rows(HWND list) {
    // Reads the cells through window messages, so a test compares what the control displays and
    // not what the page holds in memory.
    std::vector<std::string> rows;
    const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::string line;
        for (int column = 0; column < 3; ++column) {
            // A fresh zeroed buffer for each cell keeps an empty column from repeating the
            // previous cell's text. A text of more than 127 characters would be cut.
            char16_t text[128] = {};
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = 128;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                         reinterpret_cast<LPARAM>(&item));
            // The separator goes before each column but the first, so an empty send text still
            // leaves its place: "ogin:", "" and "No" give "ogin:||No".
            line += (column > 0 ? "|" : "") + Utf8(text);
        }
        // LVM_GETITEMSTATE returns just the bits named in its mask, so a nonzero answer means that
        // the row is selected.
        const bool selected =
            SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) != 0;
        rows.push_back(line + (selected ? " *" : ""));
    }
    return rows;
}

// Reads the pairs stored in the session, where Rows reads the control. Send texts come out in
// clear here, so a test can tell what was stored behind the stars. A hidden pair with no text
// gives "assword:||hidden", an open one "ogin:|".
std::vector<std::string> Pairs(const SessionConfig& session) {
    ExpectSendList pairs;
    session.GetExpectSendScript(pairs);
    std::vector<std::string> lines;
    for (const ExpectSendItem& pair : pairs) {
        lines.push_back(Utf8(ToU16String(pair.expect)) + "|" + Utf8(ToU16String(pair.send)) +
                        (pair.hide ? "|hidden" : ""));
    }
    return lines;
}

// What the pair dialog does when it opens: what it saw, and what it types.
struct PairAnswer {
    // Runs while the pair dialog is open, before the button is given. It may capture a test's
    // locals by reference, because Run uses it up before returning.
    std::function<void(HWND dialog)> act;
    int button = IDOK;
};

// Keeps what one dialog run needs and what it leaves behind. A test fills pairAnswers and the
// common dialog's answer first, calls Run, then checks messages, commonDialogs and the session.
class SessionLogonPageTest : public SessionOptionsTestBase {
protected:
    void SetUp() override {
        SessionOptionsTestBase::SetUp();
        InstallPrograms(Native("programs"), {"Ondrel"});
        // Run takes the Connection page's first child, and Telnet is a protocol for which that
        // child is Logon Actions. With the terminal protocol "None" the Connection page has no
        // such child.
        sampleSession->SetTerminalProtocol(u"Telnet");
    }
    // Runs the dialog on the Logon Actions page: `act` acts on the page and gives the
    // button; the pair dialogs it opens are answered from `pairAnswers` in order; a refused
    // OK is cancelled.
    LONG_PTR Run(const std::function<int(SessionLogonScriptsPage& page, HWND window)>& act) {
        // Each run builds a new dialog over the same sampleSession, so a second Run in one test
        // starts from what the first one stored.
        SessionOptionsDialog dialog(config.Get(), sampleSession.Get(), nullptr, 0, false, false,
                                    132, false, 500, true);
        // The page objects exist before DoModal, so the page can be taken here. Its window handle
        // is asked for later, once the page has been selected.
        auto* page = dynamic_cast<SessionLogonScriptsPage*>(
            dialog.GetConnectionPage()->GetChildPages().front());
        DialogDriver driver([&](HWND window, int attempt) -> std::optional<int> {
            // Nested pair dialogs reach the same callback and are told apart by their caption.
            // This comes before the attempt check, so their answers do not depend on the count.
            if (WindowText(window) == u"Expect/Send Properties") {
                // A test must queue one answer for each pair dialog it opens, cancelled ones
                // included, since front() on an empty deque is undefined.
                PairAnswer answer = pairAnswers.front();
                pairAnswers.pop_front();
                answer.act(window);
                return answer.button;
            }
            // A second attempt means that the first button did not close the dialog. Cancelling
            // ends DoModal, and a test sees the refusal as IDCANCEL.
            if (attempt > 1) {
                return IDCANCEL;
            }
            SelectPage(dialog, *page);
            return act(*page, page->GetSafeHwnd());
        });
        driver.commonAnswer = commonAnswer;
        driver.commonReply = commonReply;
        const LONG_PTR result = dialog.DoModal();
        // The driver is local to this call, so its records are copied out. They replace those of
        // an earlier Run and do not add to them.
        messages = driver.messages;
        commonDialogs = driver.commonDialogs;
        return result;
    }

    // Used up from the front as pair dialogs open, so the order must be that of the clicks in the
    // test.
    std::deque<PairAnswer> pairAnswers;
    std::vector<std::u16string> messages;
    std::vector<std::u16string> commonDialogs;
    // Cancel by default; a test that wants a file picked sets both this and commonReply before
    // Run.
    int commonAnswer = IDCANCEL;
    std::u16string commonReply;
};

// Needs no window, as the rule is a plain function. The first flag follows automate, the second
// wants exactly one selected row, the third a row above the selected one and the fourth a row
// below. For "twoSelected", with row 1 of 3, the second is false because two rows are selected,
// while 1 > 0 and 1 < 2 make the last two true.
TEST(LogonButtonsTest, TheListsButtonsFollowAutomateAndTheSelection) {
    const struct {
        const char* name;
        bool automate;
        int selectedCount;
        int selected;
        int count;
        LogonButtons expected;
    } cases[] = {
        {"notAutomated", false, 1, 0, 2, {}},
        {"nothingSelected", true, 0, -1, 2, {true, false, false, false}},
        {"first", true, 1, 0, 2, {true, true, false, true}},
        {"last", true, 1, 1, 2, {true, true, true, false}},
        {"only", true, 1, 0, 1, {true, true, false, false}},
        {"twoSelected", true, 2, 1, 3, {true, false, true, true}},
        {"empty", true, 0, -1, 0, {true, false, false, false}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(
            LogonButtonsEnabled(entry.automate, entry.selectedCount, entry.selected, entry.count),
            entry.expected);
    }
}

TEST_F(SessionLogonPageTest, AnUntouchedOkStoresTheDefaultPairsWhichTheSessionFileKeeps) {
    std::vector<std::string> shown;
    std::vector<bool> enabled;
    const LONG_PTR result = Run([&](SessionLogonScriptsPage&, HWND page) {
        // Taken inside the callback, because the list's window is gone once Run returns.
        shown = Rows(Item(page, kList));
        for (const UINT id : {kList, kAdd, kEdit}) {
            enabled.push_back(IsWindowEnabled(Item(page, id)) != FALSE);
        }
        return IDOK;
    });
    EXPECT_EQ(result, IDOK);
    // The first row is selected on opening even though the list is disabled. The hidden password
    // row has no text yet and shows an empty cell, not stars. "ogin:" is found in both "Login:"
    // and "login:".
    EXPECT_EQ(shown, (std::vector<std::string>{"ogin:||No *", "assword:||Yes"}));
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false}));  // "Automate logon" is off
    // The session is saved under this path, and the same name is used for the lookup below.
    sampleSession->SetSessionPath(u"Sample");
    // Stops the test when saving fails, since the lookup would then say nothing about the stored
    // pairs.
    ASSERT_TRUE(SessionDatabase(false).Save(sampleSession.Get(), true));
    YUnknownPointer<ISessionConfig> reloaded(SessionDatabase(false).Lookup(u"Sample"), true);
    ASSERT_NE(reloaded.Get(), nullptr);
    // Both the empty send texts and the hide flag have to survive the round trip through the file.
    EXPECT_EQ(Pairs(*dynamic_cast<SessionConfig*>(reloaded.Get())),
              (std::vector<std::string>{"ogin:|", "assword:||hidden"}));
}

TEST_F(SessionLogonPageTest, PairsAreAddedMovedDeletedAndEditedWithoutShowingAHiddenText) {
    // Without this the list, Add and Edit stay disabled, as the untouched page shows, and the
    // clicks below would have nothing to act on.
    sampleSession->Set(opt::UseLoginScript, true);
    sampleSession->SetExpectSendScript(
        {{true, u"assword:", YUnicodeString(u"secret")}, {false, u"$", u"ls"}});
    std::vector<std::vector<std::string>> steps;
    std::vector<std::string> pairDialog;
    // Three answers for the three clicks that open the pair dialog: Add, the first Edit and the
    // second Edit. Up and Delete open none.
    pairAnswers = {
        {[](HWND dialog) {  // Add
            SetText(Item(dialog, kExpect), u"#");
            SetText(Item(dialog, kSend), u"exit");
        }},
        {[&](HWND dialog) {  // Edit of the hidden pair: masked, and unticking Hide clears it
            pairDialog.push_back(Utf8(TextOf(Item(dialog, kExpect))));
            // EM_GETPASSWORDCHAR gives the masking character, or 0 for a plain field. The expected
            // 42 is "*". It is read before the untick, while the pair is still hidden.
            pairDialog.push_back(
                std::to_string(SendMessageW(Item(dialog, kSend), EM_GETPASSWORDCHAR, 0, 0)));
            // The pair opens with Hide ticked, so one click unticks it. The send field has to be
            // emptied by that, or unticking would reveal the stored text.
            Click(Item(dialog, kHide));
            pairDialog.push_back("after untick: '" + Utf8(TextOf(Item(dialog, kSend))) + "'");
            SetText(Item(dialog, kSend), u"open");
        }},
        {[](HWND dialog) { SetText(Item(dialog, kExpect), u"changed"); }, IDCANCEL},
    };
    const LONG_PTR result = Run([&](SessionLogonScriptsPage&, HWND page) {
        const HWND list = Item(page, kList);
        steps.push_back(Rows(list));
        // The new pair goes to the end and becomes the selected row, which is what the next click
        // moves.
        Click(Item(page, kAdd));
        steps.push_back(Rows(list));
        // Row 2 changes places with row 1 and stays selected, so "#|exit" now stands above "$|ls".
        Click(Item(page, kUp));
        steps.push_back(Rows(list));
        Click(Item(page, kDelete));  // the moved row: the next one takes its place
        steps.push_back(Rows(list));
        Click(Item(page, kDelete));  // the last row: the one before is selected
        steps.push_back(Rows(list));
        // The selection has fallen back to the password row, so the second queued answer meets the
        // hidden pair.
        Click(Item(page, kEdit));
        steps.push_back(Rows(list));
        Click(Item(page, kEdit));  // cancelled: nothing changes
        steps.push_back(Rows(list));
        return IDOK;
    });
    EXPECT_EQ(result, IDOK);
    // One entry for each snapshot: the opening list, then the list after Add, Up, Delete, Delete,
    // Edit and the cancelled Edit. The last two are equal because Cancel drops the typed
    // "changed".
    EXPECT_EQ(steps, (std::vector<std::vector<std::string>>{
                         {"assword:|******|Yes *", "$|ls|No"},
                         {"assword:|******|Yes", "$|ls|No", "#|exit|No *"},
                         {"assword:|******|Yes", "#|exit|No *", "$|ls|No"},
                         {"assword:|******|Yes", "$|ls|No *"},
                         {"assword:|******|Yes *"},
                         {"assword:|open|No *"},
                         {"assword:|open|No *"},
                     }));
    EXPECT_EQ(pairDialog, (std::vector<std::string>{"assword:", "42", "after untick: ''"}));
    EXPECT_EQ(Pairs(*sampleSession.Get()), (std::vector<std::string>{"assword:|open"}));
}

TEST_F(SessionLogonPageTest, DeletingTheOnlyPairLeavesTheFocusOnAdd) {
    sampleSession->Set(opt::UseLoginScript, true);
    sampleSession->SetExpectSendScript({{false, u"$", u"ls"}});
    // Both handles are only compared after the run, never used, since their windows no longer
    // exist by then.
    HWND focus = nullptr;
    HWND add = nullptr;
    std::vector<bool> enabled;
    Run([&](SessionLogonScriptsPage&, HWND page) {
        Click(Item(page, kDelete));
        // The clicked Delete button becomes disabled once the list is empty, and a disabled window
        // cannot take keyboard input, so the focus has to move to a button that still works.
        focus = GetFocus();
        add = Item(page, kAdd);
        for (const UINT id : {kEdit, kDelete, kUp}) {
            enabled.push_back(IsWindowEnabled(Item(page, id)) != FALSE);
        }
        return IDOK;
    });
    EXPECT_EQ(focus, add);
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false}));
    // An emptied list is stored as empty; the default pairs do not come back in its place.
    EXPECT_TRUE(Pairs(*sampleSession.Get()).empty());
}

TEST_F(SessionLogonPageTest, ThePairDialogRefusesTheUnitSeparatorAndCancelLeavesThePair) {
    // The separator literals are in two pieces because \x takes in every hex digit that follows:
    // "\x1Fb" would be the single character 0x1FB, and "\x1F0" would be 0x1F0.
    const struct {
        const char* name;
        const char16_t* expect;
        const char16_t* send;
        int button;
        // What DoModal returns in the end. A refused OK also ends as IDCANCEL, through the second
        // attempt, so the messages are what tell it from a plain Cancel.
        LONG_PTR result;
        std::vector<std::u16string> messages;
        std::string stored;
    } cases[] = {
        {"plain", u"login:", u"me", IDOK, IDOK, {}, "login:|me|hidden"},
        {"separatorInExpect",
         u"a\x1F"
         u"b",
         u"me",
         IDOK,
         IDCANCEL,
         {u"The text cannot contain the unit separator character (U+001F)."},
         "old|secret|hidden"},
        {"separatorInSend",
         u"login:",
         u"1\x1F"
         u"0",
         IDOK,
         IDCANCEL,
         {u"The text cannot contain the unit separator character (U+001F)."},
         "old|secret|hidden"},
        {"cancelled", u"login:", u"me", IDCANCEL, IDCANCEL, {}, "old|secret|hidden"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Built anew for each case, so an accepted edit cannot leak into the next one. Hide is not
        // touched, which is why each expected text ends in "|hidden".
        ExpectSendItem pair{true, u"old", YUnicodeString(u"secret")};
        ExpectSendPropertiesDialog dialog(pair);
        DialogDriver driver([&](HWND window, int attempt) -> std::optional<int> {
            if (attempt > 1) {
                return IDCANCEL;
            }
            SetText(Item(window, kExpect), entry.expect);
            SetText(Item(window, kSend), entry.send);
            return entry.button;
        });
        EXPECT_EQ(dialog.DoModal(), entry.result);
        EXPECT_EQ(driver.messages, entry.messages);
        // The pair changes only on an accepted OK; a refusal in either field leaves both of the
        // old texts.
        EXPECT_EQ(Utf8(ToU16String(pair.expect)) + "|" + Utf8(ToU16String(pair.send)) +
                      (pair.hide ? "|hidden" : ""),
                  entry.stored);
        // Only this case puts a new send text into the pair, and as the pair is still hidden, that
        // text has to be held as a secure string.
        if (entry.result == IDOK) {
            EXPECT_TRUE(pair.send.IsSecure());
        }
    }
}

TEST_F(SessionLogonPageTest, TheProtocolsPanelSavesWithThePageAndGoesWithItsProtocol) {
    // This switch is shared with the test protocols and outlives the dialog, so it is turned off
    // again before the second run.
    RefusingPanel() = true;
    std::vector<std::string> afterSwitch;
    bool panelShown = false;
    const LONG_PTR refused = Run([&](SessionLogonScriptsPage& page, HWND) {
        panelShown = page.GetProtocolPanel() != nullptr &&
                     IsWindowVisible(page.GetProtocolPanel()->GetSafeHwnd()) != FALSE;
        return IDOK;
    });
    EXPECT_TRUE(panelShown);
    EXPECT_EQ(refused, IDCANCEL);
    EXPECT_EQ(messages, (std::vector<std::u16string>{u"The panel refuses"}));

    RefusingPanel() = false;
    // Drops the first run's lines, so the panel lines collected below belong to the second dialog
    // alone.
    Log().clear();
    const LONG_PTR accepted = Run([&](SessionLogonScriptsPage& page, HWND) {
        auto* dialog = dynamic_cast<SessionOptionsDialog*>(page.GetParentTreeDialog());
        // The protocol list is on the Connection page, so the run leaves Logon Actions while that
        // page and its panel still exist.
        SelectPage(*dialog, *dialog->GetConnectionPage());
        const HWND list = Item(dialog->GetConnectionPage()->GetSafeHwnd(), kProtocol);
        // A start index of -1 makes the search cover the whole list, and the exact match keeps a
        // longer name that begins with "SSH2" from being taken.
        ChooseEntry(list,
                    static_cast<int>(SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(u"SSH2"))));
        // Read before the dialog closes, so that nothing logged during closing gets in. The log
        // also holds the protocol pages' lines, hence the prefix check.
        for (const std::string& line : Log()) {
            if (line.rfind("panel", 0) == 0) {
                afterSwitch.push_back(line);
            }
        }
        afterSwitch.push_back(page.GetProtocolPanel() == nullptr ? "no panel" : "a panel");
        return IDOK;
    });
    EXPECT_EQ(accepted, IDOK);
    // The Telnet panel is made on opening and goes with the change to SSH2. The page then has
    // none, and its OK is no longer held up by a panel.
    EXPECT_EQ(afterSwitch, (std::vector<std::string>{"panel Telnet", "panel gone", "no panel"}));
}

TEST_F(SessionLogonPageTest, TheScriptBrowseStartsAtLoginVbsAndTakesADifferentPick) {
    sampleSession->Set(opt::UseScriptFile, true);
    // The driver answers the file dialog with this button and path, so no real file is needed.
    commonAnswer = IDOK;
    commonReply = u"/scripts/logon.js";
    std::u16string picked;
    Run([&](SessionLogonScriptsPage&, HWND page) {
        Click(Item(page, kBrowse));
        picked = TextOf(Item(page, kScriptFile));
        return IDOK;
    });
    // Guards the index below and shows that one click opens one file dialog.
    ASSERT_EQ(commonDialogs.size(), 1u);
    EXPECT_TRUE(commonDialogs[0].ends_with(u"/login.vbs")) << Utf8(commonDialogs[0]);
    // The pick has another name and extension than the suggested file, so a field merely left at
    // the suggestion would fail here.
    EXPECT_EQ(picked, u"/scripts/logon.js");
    EXPECT_EQ(ToU16String(sampleSession->Get(opt::ScriptFilename)), u"/scripts/logon.js");
}

}  // namespace logon_page_test
