// The Session Options dialog as a whole on the test protocols with every product installed:
// its dump as it opens for a session (tree and every control) against a golden file, the
// options a scripted edit of the Connection and Logon Actions pages changes on OK, and a
// Cancel after the same edits, with the caller's rollback, leaving the session file as it
// was byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "linkdesk/config/session_database.h"
#include "linkdesk/options/session_options_dialog.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/testing/dialog_dump.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/session_test_protocols.h"

using namespace platform;
using namespace dialogtest;
using namespace sessiontest;

namespace session_golden_test {

constexpr UINT kName = 1002;
constexpr UINT kTerminal = 11421;
constexpr UINT kTransfer = 1007;
constexpr UINT kDescription = 11415;
constexpr UINT kAutomate = 1167;
constexpr UINT kDelete = 11541;

std::filesystem::path Golden(const std::string& name) {
    return std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "golden" / name;
}

class SessionOptionsGoldenTest : public SessionOptionsTestBase {
protected:
    void SetUp() override {
        SessionOptionsTestBase::SetUp();
        InstallPrograms(Native("programs"), {"Ondrel", "Quelltern", "Ferrowin"});
        sampleSession->SetTerminalProtocol(u"Telnet");
        sampleSession->SetTransferProtocol(u"FTP");
        sampleSession->SetSessionPath(u"Sample");
        ASSERT_TRUE(SessionDatabase(false).Save(sampleSession.Get(), true));
    }
    // The edits of the scripted run: a new name and description, another transfer protocol,
    // "Automate logon" on and the first pair deleted.
    void Edit(SessionOptionsDialog& dialog) {
        const HWND connection = dialog.GetConnectionPage()->GetSafeHwnd();
        SetText(Item(connection, kName), u"Renamed");
        SetText(Item(connection, kDescription), u"Edited\r\ntwice");
        const HWND transfer = Item(connection, kTransfer);
        ChooseEntry(transfer, static_cast<int>(SendMessageW(transfer, CB_FINDSTRINGEXACT,
                                                            static_cast<WPARAM>(-1),
                                                            reinterpret_cast<LPARAM>(u"SFTP"))));
        YPropertyTreePage& logon = *dialog.GetConnectionPage()->GetChildPages().front();
        SelectPage(dialog, logon);
        Click(Item(logon.GetSafeHwnd(), kAutomate));
        Click(Item(logon.GetSafeHwnd(), kDelete));
    }

    RecordedDrawing drawing_;
};

TEST_F(SessionOptionsGoldenTest, TheDialogOpensAsReviewedAndAnEditChangesTheseOptions) {
    std::string opening;
    sampleSession->Checkpoint();
    {
        SessionOptionsDialog dialog(config.Get(), sampleSession.Get(), nullptr, 0, false, false,
                                    132, false, 500, true);
        DialogDriver driver([&](HWND window, int) -> std::optional<int> {
            opening = DumpDialog(window);
            Edit(dialog);
            return IDOK;
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(driver.messages.empty());
    }
    ExpectGolden(Golden("session_options.txt"), opening);
    ExpectGolden(Golden("session_options_edited.txt"),
                 ModifiedOptions("session", *sampleSession.Get()) +
                     "name: " + FromUtf16(ToU16String(sampleSession->GetSessionName()), CP_UTF8) +
                     "\ntransfer protocol: " +
                     FromUtf16(ToU16String(sampleSession->GetTransferProtocol()), CP_UTF8) + "\n");
}

TEST_F(SessionOptionsGoldenTest, CancelAfterEditsWithTheCallersRollbackLeavesTheFileAsItWas) {
    const std::string before = Stored("Sessions/Sample.ini");
    ASSERT_FALSE(before.empty());
    sampleSession->Checkpoint();
    {
        SessionOptionsDialog dialog(config.Get(), sampleSession.Get(), nullptr, 0, false, false,
                                    132, false, 500, true);
        DialogDriver driver([&](HWND, int) -> std::optional<int> {
            Edit(dialog);
            const HWND terminal = Item(dialog.GetConnectionPage()->GetSafeHwnd(), kTerminal);
            ChooseEntry(terminal, static_cast<int>(SendMessageW(
                                      terminal, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(u"Serial"))));
            return IDCANCEL;
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    sampleSession->Rollback();
    ASSERT_TRUE(SessionDatabase(false).Save(sampleSession.Get(), true));
    EXPECT_EQ(Stored("Sessions/Sample.ini"), before);
}

}  // namespace session_golden_test
