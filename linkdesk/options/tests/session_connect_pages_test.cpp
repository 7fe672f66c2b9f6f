// The Connection page of the Session Options dialog: the session-name checks against a
// session store (one table), a trimmed name stored on OK, protocols no loaded row provides
// (shown, never left selected), the two lists of the two-list form ("TAPI" and "Serial"
// leave no file transfer, both "None" refused) and their hand-over to the dialog's tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "linkdesk/config/session_database.h"
#include "linkdesk/options/pages/session_connect_pages.h"
#include "linkdesk/options/session_options_dialog.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/session_test_protocols.h"

using namespace platform;
using namespace dialogtest;
using namespace sessiontest;

namespace connect_pages_test {

// Control ids for Item(). kProtocol is the single protocol list; kTerminal and kTransfer are the
// two lists used by the test that installs three programs.
constexpr UINT kName = 1002;
constexpr UINT kProtocol = 1005;
constexpr UINT kTerminal = 11421;
constexpr UINT kTransfer = 1007;
constexpr UINT kDescription = 11415;

// The search starts from -1, so it covers the whole list. CB_FINDSTRINGEXACT ignores case, and the
// result is CB_ERR (-1) when no entry has the text.
int EntryNamed(HWND combo, const char16_t* text) {
    return static_cast<int>(SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(text)));
}

// CB_GETCURSEL answers -1 when nothing is chosen; that becomes an empty string, so a test can
// compare the result without a separate check.
std::u16string Selected(HWND combo) {
    const auto index = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    return index < 0 ? std::u16string() : ComboItemText(combo, index);
}

// The text has to be in the list: EntryNamed's index is handed on without a check.
void Choose(HWND combo, const char16_t* text) {
    ChooseEntry(combo, EntryNamed(combo, text));
}

class SessionConnectPagesTest : public SessionOptionsTestBase {
protected:
    // Takes a full path such as F\Gamma: the session is created under its last part and then given
    // the whole path. ASSERT_TRUE ends just this helper on failure, so the calling test goes on.
    void StoreSession(const char16_t* path) {
        const YUnicodeString full(path);
        YUnknownPointer<ISessionConfig> session(
            CreateSessionConfig(SessionDatabase::NameOf(full), nullptr), true);
        session->SetSessionPath(full);
        ASSERT_TRUE(SessionDatabase(false).Save(session.Get(), true));
    }
    // Runs the dialog on the session: `act` acts on the connection page and answers the
    // first prompt; a later prompt (OK refused) is cancelled.
    LONG_PTR Run(SessionConfig& session, const std::function<int(HWND page)>& act,
                 DialogDriver** driverOut = nullptr, int readOnlyMode = 0, bool nameFixed = false) {
        SessionOptionsDialog dialog(config.Get(), &session, nullptr, readOnlyMode, false, nameFixed,
                                    132, false, 500, true);
        // The driver has to exist before DoModal, which blocks until the dialog closes. It calls
        // this function once for each prompt, with attempt counting from 1.
        DialogDriver driver([&](HWND, int attempt) -> std::optional<int> {
            // A second prompt means that OK did not close the dialog. Cancelling it makes DoModal
            // return, so a test sees a refusal as IDCANCEL together with the text left in
            // messages.
            if (attempt > 1) {
                return IDCANCEL;
            }
            return act(dialog.GetConnectionPage()->GetSafeHwnd());
        });
        if (driverOut != nullptr) {
            *driverOut = &driver;
        }
        const LONG_PTR result = dialog.DoModal();
        // Copied out because the driver ends with this call. The assignment replaces the earlier
        // list, so messages describes the last Run alone.
        messages = driver.messages;
        return result;
    }

    std::vector<std::u16string> messages;
};

TEST_F(SessionConnectPagesTest, SessionNamesAreCheckedForCharactersDevicesAndNamesInUse) {
    // The store then holds Alpha and Beta at the top and Gamma inside F, so the same name can be
    // tried in a folder where it is taken and in one where it is free.
    SessionDatabase(false).InsertFolder(u"", u"F", u"", true);
    for (const char16_t* path : {u"Alpha", u"Beta", u"F\\Gamma"}) {
        StoreSession(path);
    }
    const std::u16string inUse = u" is already in use.\r\n";
    // A name the configuration store cannot hold as a file name.
    const std::u16string tooLong(245, u'x');
    // The order of the checks shows in some rows: a?b:c is refused for the colon although the
    // question mark comes first in the name. Device names match in either case but only as a
    // whole, so CON1 and CON.x pass. A name in use is looked for in the session's own folder,
    // ignoring case: Beta is free inside F, and gamma is not. ALPHA passes for the session Alpha,
    // as a session does not collide with itself.
    const struct {
        const char16_t* name;
        const char16_t* sessionPath;  // a new session's folder, or an existing one's path
        bool isNew;
        // Empty when the name is accepted.
        std::u16string refusal;
        // True just for the rows where the name is in use; the other refusals expect false.
        bool warning;
    } cases[] = {
        {u"", u"Alpha", false, u"The session name must be specified", false},
        {u"a/b", u"Alpha", false, u"The session name contains an illegal character: ' / '", false},
        {u"a?b:c", u"Alpha", false, u"The session name contains an illegal character: ' : '",
         false},
        {u"x\\y", u"Alpha", false, u"The session name contains an illegal character: ' \\ '",
         false},
        {u"com1", u"Alpha", false,
         u"com1 is a reserved device name on Windows and cannot be used as a session name.", false},
        {u"Com9", u"Alpha", false,
         u"Com9 is a reserved device name on Windows and cannot be used as a session name.", false},
        {u"clock$", u"Alpha", false,
         u"clock$ is a reserved device name on Windows and cannot be used as a session name.",
         false},
        {tooLong.c_str(), u"Alpha", false,
         u"The name \"" + tooLong +
             u"\" is too long.\r\n\r\nA name becomes the name of a file in the configuration "
             u"folder and may have at most 244 bytes as UTF-8 (244 letters of the Latin "
             u"alphabet, fewer of other scripts).\r\n",
         false},
        {u"CON1", u"Alpha", false, u"", false},
        {u"CON.x", u"Alpha", false, u"", false},
        {u"Alpha", u"Alpha", false, u"", false},
        {u"ALPHA", u"Alpha", false, u"", false},
        {u"Beta", u"Alpha", false, u"'Beta'" + inUse, true},
        {u"beta", u"Alpha", false, u"'beta'" + inUse, true},
        {u"Gamma", u"Alpha", false, u"", false},
        {u"Alpha", u"F\\Gamma", false, u"", false},
        {u"Beta", u"", true, u"'Beta'" + inUse, true},
        {u"Beta", u"F", true, u"", false},
        {u"gamma", u"F", true, u"'gamma'" + inUse, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(FromUtf16(entry.name, CP_UTF8) + " in " +
                     FromUtf16(entry.sessionPath, CP_UTF8));
        const YUnicodeString path(entry.sessionPath);
        // For a new session the path is only its folder, so no name can be taken from it and "New"
        // is used instead.
        YUnknownPointer<ISessionConfig> session(
            CreateSessionConfig(entry.isNew ? u"New" : SessionDatabase::NameOf(path), nullptr),
            true);
        session->SetSessionPath(path);
        // The function needs the concrete SessionConfig, hence the cast from the interface. The
        // session tells it which folder to look in, and isNew whether the path ends in the
        // session's own name.
        const SessionNameRefusal refusal = RefuseSessionName(
            YUnicodeString(entry.name), *dynamic_cast<SessionConfig*>(session.Get()), entry.isNew);
        EXPECT_EQ(refusal.message, entry.refusal);
        EXPECT_EQ(refusal.warning, entry.warning);
    }
}

TEST_F(SessionConnectPagesTest, OkStoresTheTrimmedNameAndTheDescriptionALockedNameIsNotChecked) {
    const struct {
        const char* name;
        const char16_t* typed;
        bool nameFixed;
        LONG_PTR result;
        // Compared only when the dialog ends with OK.
        const char16_t* stored;
    } cases[] = {
        {"trimmed", u"  Renamed  ", false, IDOK, u"Renamed"},
        {"refused", u"a|b", false, IDCANCEL, u"Sample"},
        {"fixedNotChecked", u"a|b", true, IDOK, u"a|b"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Each case writes to the same shared session, so its changes are bracketed by this
        // checkpoint and the rollback at the end of the loop.
        sampleSession->Checkpoint();
        const LONG_PTR result = Run(
            *sampleSession.Get(),
            [&](HWND page) {
                EXPECT_EQ(IsWindowEnabled(Item(page, kName)) != FALSE, !entry.nameFixed);
                // SetText reaches the edit even when it is disabled. That is how the locked case
                // gets "a|b" into the field, and its being stored shows that the check was
                // skipped.
                SetText(Item(page, kName), entry.typed);
                SetText(Item(page, kDescription), u"first line\r\nsecond line");
                return IDOK;
            },
            nullptr, 0, entry.nameFixed);
        EXPECT_EQ(result, entry.result);
        // The refused case ends through the second prompt's cancel, so the message is checked
        // there in place of stored values.
        if (result == IDOK) {
            EXPECT_EQ(ToU16String(sampleSession->GetSessionName()), entry.stored);
            EXPECT_EQ(ToU16String(sampleSession->Option(opt::Description).GetText(true)),
                      u"first line\r\nsecond line");
        } else {
            EXPECT_EQ(messages, (std::vector<std::u16string>{
                                    u"The session name contains an illegal character: ' | '"}));
        }
        sampleSession->Rollback();
        // The name is set back explicitly, so the next case starts from "Sample" whatever the
        // rollback covers.
        sampleSession->SetSessionName(u"Sample");
    }
}

TEST_F(SessionConnectPagesTest, AProtocolNoRowProvidesIsShownButCannotBeLeftSelected) {
    sampleSession->SetTerminalProtocol(u"Gopher");
    std::u16string shown;
    int gophers = 0;
    std::u16string afterPick;
    std::u16string storedAfterPick;
    const LONG_PTR result = Run(*sampleSession.Get(), [&](HWND page) {
        const HWND list = Item(page, kProtocol);
        shown = Selected(list);
        const std::vector<std::u16string> entries = ComboEntries(list);
        // Counts the entries to show that the unknown protocol is added to the list once, not
        // twice.
        gophers = static_cast<int>(std::count(entries.begin(), entries.end(), u"Gopher"));
        Choose(list, u"Telnet");
        // Read while the dialog is still open: a pick in the list reaches the session at once,
        // without waiting for OK.
        storedAfterPick = ToU16String(sampleSession->GetRelevantProtocol());
        Choose(list, u"Gopher");  // back to the protocol nobody provides: refused
        afterPick = Selected(list);
        return IDOK;
    });
    EXPECT_EQ(shown, u"Gopher");
    EXPECT_EQ(gophers, 1);
    EXPECT_EQ(storedAfterPick, u"Telnet");
    EXPECT_EQ(afterPick, u"Telnet");
    EXPECT_EQ(result, IDOK);
    // The single message comes from picking Gopher again. The list had gone back to Telnet by
    // then, so the OK that follows passes without another one.
    EXPECT_EQ(messages, (std::vector<std::u16string>{
                            u"The protocol Gopher is not supported in this version.\r\n"}));

    // Left as it was loaded, the page cannot be left.
    sampleSession->SetTerminalProtocol(u"Gopher");
    // Nothing is picked this time, so Gopher is still selected at OK. The page refuses, the second
    // prompt is cancelled, and the result is IDCANCEL.
    EXPECT_EQ(Run(*sampleSession.Get(), [](HWND) { return IDOK; }), IDCANCEL);
    EXPECT_EQ(messages, (std::vector<std::u16string>{
                            u"The protocol Gopher is not supported in this version.\r\n"}));
}

TEST_F(SessionConnectPagesTest, ASerialTerminalLeavesNoFileTransferAndBothNoneAreRefused) {
    // With these three programs installed the page is driven through its terminal and transfer
    // lists. The next test installs one and uses the single protocol list.
    InstallPrograms(Native("programs"), {"Ondrel", "Quelltern", "Ferrowin"});
    sampleSession->SetTerminalProtocol(u"Telnet");
    sampleSession->SetTransferProtocol(u"SFTP");
    struct Seen {
        std::u16string transfer;
        bool transferEnabled;
        std::u16string storedTransfer;
    };
    std::vector<Seen> seen;
    std::vector<std::string> logonShown;
    std::vector<std::string> pagesLog;
    const LONG_PTR result = Run(*sampleSession.Get(), [&](HWND page) {
        const HWND terminal = Item(page, kTerminal);
        const HWND transfer = Item(page, kTransfer);
        // Takes the control's state and the session's value at the same moment, so a list that
        // shows "None" while the session still holds SFTP would be noticed.
        auto look = [&] {
            seen.push_back({Selected(transfer), IsWindowEnabled(transfer) != FALSE,
                            ToU16String(sampleSession->GetTransferProtocol())});
        };
        // Drops what opening the dialog logged, so the lines collected below come from the two
        // choices alone.
        Log().clear();
        Choose(terminal, u"Serial");
        look();
        Choose(terminal, u"Telnet");
        look();
        for (const std::string& line : Log()) {
            // rfind with position 0 is a prefix test: lines that start with "panel" are left out
            // of the comparison.
            if (line.rfind("panel", 0) != 0) {
                pagesLog.push_back(line);
            }
        }
        // The transfer list is still at "None", so this makes both "None" and the OK is refused.
        // The log was copied before, so this choice adds nothing to pagesLog.
        Choose(terminal, u"None");
        return IDOK;
    });
    EXPECT_EQ(result, IDCANCEL);
    // Fatal on purpose, since the lines below index both elements.
    ASSERT_EQ(seen.size(), 2u);
    // Serial: the list shows "None", is disabled, and the session has no transfer at once.
    EXPECT_EQ(seen[0].transfer, u"None");
    EXPECT_FALSE(seen[0].transferEnabled);
    EXPECT_EQ(seen[0].storedTransfer, u"None");
    // Telnet again: the list is enabled with "None" still chosen, and SFTP's pages stay away.
    EXPECT_EQ(seen[1].transfer, u"None");
    EXPECT_TRUE(seen[1].transferEnabled);
    // The first four lines belong to choosing Serial, the last three to going back. Telnet returns
    // with "show" and no second "make", so its pages are kept while hidden.
    EXPECT_EQ(pagesLog,
              (std::vector<std::string>{"hide Telnet", "make Serial", "show Serial", "hide SFTP",
                                        "hide Serial", "show Telnet", "make None"}));
    EXPECT_EQ(messages,
              (std::vector<std::u16string>{u"Both selected protocols cannot be 'None'."}));
}

TEST_F(SessionConnectPagesTest, ATerminalProtocolOfNoneTakesTheLogonActionsOutOfTheTree) {
    InstallPrograms(Native("programs"), {"Ondrel"});
    sampleSession->SetTerminalProtocol(u"Telnet");
    std::vector<bool> inTree;
    Run(*sampleSession.Get(), [&](HWND page) {
        // The page's parent window is the dialog. FromHandle finds the object behind it, and the
        // cast gives access to its connection page.
        auto* dialog = dynamic_cast<SessionOptionsDialog*>(Wnd::FromHandle(GetParent(page)));
        YPropertyTreePage* logon = dialog->GetConnectionPage()->GetChildPages().front();
        // A page that is out of the tree has no tree item, so a null item is the sign of removal.
        // The page object itself stays and is asked again after each choice.
        inTree.push_back(logon->GetTreeItem() != nullptr);
        Choose(Item(page, kProtocol), u"None");
        inTree.push_back(logon->GetTreeItem() != nullptr);
        Choose(Item(page, kProtocol), u"Telnet");
        inTree.push_back(logon->GetTreeItem() != nullptr);
        // The answers are already collected, so the dialog is simply cancelled.
        return IDCANCEL;
    });
    EXPECT_EQ(inTree, (std::vector<bool>{true, false, true}));
}

}  // namespace connect_pages_test
