// The migration wizard driven through the responder: the detected and proposed folders,
// the refusals that keep the user on a page, Back, Cancel, and the results page that runs
// the migration once and shows its log.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "migrate/exit_status.h"
#include "migrate/messages.h"
#include "migrate/migration_wizard.h"
#include "migrate/migrator.h"
#include "migrate/tests/migrate_test_support.h"
#include "platform/files.h"
#include "platform/framework/message_box.h"
#include "platform/framework/modal_responder.h"
#include "platform/handles.h"
#include "platform/text.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"

namespace {

using namespace platform;

std::string Narrow(const std::u16string& text) {
    return FromUtf16(text, CP_UTF8);
}

std::string ItemText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return Narrow(text);
}

// The active page, the visible buttons (Back, Next, Finish, Cancel: E enabled, D disabled,
// - hidden) and the label of Next or Finish.
std::string State(MigrationWizard& wizard) {
    std::string state = std::to_string(wizard.GetActivePage()->GetTemplateId()) + " ";
    for (const UINT id : {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, static_cast<UINT>(IDCANCEL)}) {
        const HWND button = wizard.GetDlgItem(id);
        state += IsWindowVisible(button) ? (IsWindowEnabled(button) ? "E" : "D") : "-";
    }
    const HWND shown = IsWindowVisible(wizard.GetDlgItem(ID_WIZNEXT))
                           ? wizard.GetDlgItem(ID_WIZNEXT)
                           : wizard.GetDlgItem(ID_WIZFINISH);
    return state + " " + ItemText(shown);
}

class MigrationWizardTest : public MigrateTest {
protected:
    MigrationWizardTest() : appData_("XDG_CONFIG_HOME", Native("appdata")) {
        std::filesystem::create_directories(Native("appdata"));
    }
    ~MigrationWizardTest() override { SetModalResponder({}); }

    // Runs the wizard with one step per prompt of the sheet; message boxes are recorded.
    int Run(MigrationWizard& wizard, const std::vector<std::function<int()>>& steps) {
        SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
            if (prompt.kind == ModalPrompt::Kind::MessageBox) {
                // Shown over the wizard, which owns them.
                EXPECT_EQ(prompt.window, wizard.GetSafeHwnd());
                boxes_.push_back(Narrow(prompt.text));
                return IDOK;
            }
            if (prompt.kind == ModalPrompt::Kind::CommonDialog) {
                // The folder picker: its starting folder recorded, the next reply given
                // (none: Cancel).
                browsedFrom_.push_back(Narrow(prompt.text));
                if (folderReplies_.empty() || folderReplies_.front().empty()) {
                    if (!folderReplies_.empty()) {
                        folderReplies_.erase(folderReplies_.begin());
                    }
                    return IDCANCEL;
                }
                *prompt.reply = ToUtf16(folderReplies_.front(), CP_UTF8);
                folderReplies_.erase(folderReplies_.begin());
                return IDOK;
            }
            if (prompt.kind != ModalPrompt::Kind::Dialog) {
                return std::nullopt;
            }
            states_.push_back(State(wizard));
            const auto step = static_cast<std::size_t>(prompt.attempt - 1);
            return step < steps.size() ? std::optional<int>(steps[step]()) : std::nullopt;
        });
        wizard.DoModal();
        SetModalResponder({});
        return wizard.GetResult();
    }

    // The results page runs the migration on a message posted to it: handled here before
    // Close is pressed.
    int RunPostedAndClose(MigrationWizard& wizard) {
        MSG message{};
        while (!IsWindowEnabled(wizard.GetDlgItem(ID_WIZFINISH)) &&
               PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
        shownLog_ = ItemText(wizard.GetActivePage()->GetDlgItem(1001));
        shownState_ = State(wizard);
        return static_cast<int>(ID_WIZFINISH);
    }

    ScopedEnvironment appData_;
    std::vector<std::string> boxes_;
    // The folder picker's replies in turn (an empty one cancels), and where it started.
    std::vector<std::string> folderReplies_;
    std::vector<std::string> browsedFrom_;
    std::vector<std::string> states_;
    // The results page's log and buttons when Close was pressed.
    std::string shownLog_;
    std::string shownState_;
};

TEST_F(MigrationWizardTest, ProposalsRefusalsBackAndOneMigration) {
    MakeOlderFolder("old");
    MarkStatus("appdata/Yorlith/Config", 2);
    MarkStatus("appdata/Yorlith/ConfigYorlith", 2);
    ASSERT_EQ(
        LoadProtocols(3, YUnicodeString(ToUtf16(MIGRATE_TEST_PROGRAM_FOLDER, CP_UTF8).c_str())), 0);
    // Once per process: a second load asks no folder again.
    EXPECT_EQ(LoadProtocols(3, Path("no plug-ins here")), 0);

    // With the older folder known, the proposal passes the migrated folders.
    EXPECT_EQ(MigrationWizard(0, Path("old"), YUnicodeString(), true).GetDestination(),
              Path("appdata/Yorlith/ConfigYorlith1"));
    MigrationWizard wizard(0, YUnicodeString(), YUnicodeString(), true);
    EXPECT_TRUE(wizard.GetSource().IsEmpty());
    EXPECT_EQ(wizard.GetDestination(), Path("appdata/Yorlith/Config"));
    auto edit = [&](UINT id) { return wizard.GetActivePage()->GetDlgItem(id); };
    const std::vector<std::function<int()>> steps = {
        [] { return static_cast<int>(ID_WIZNEXT); },
        [] { return static_cast<int>(ID_WIZNEXT); },  // no folder: refused
        [&] {
            SetWindowTextW(edit(1011), ToU16View(Path("old")).data());
            return static_cast<int>(ID_WIZNEXT);
        },
        [&] {
            SetWindowTextW(edit(1006), ToU16View(Path("old/inside")).data());
            return static_cast<int>(ID_WIZNEXT);  // inside the source: refused
        },
        [] { return static_cast<int>(ID_WIZBACK); },
        [] { return static_cast<int>(ID_WIZNEXT); },
        [&] {
            SetWindowTextW(edit(1006), ToU16View(Path("new")).data());
            return static_cast<int>(ID_WIZNEXT);
        },
        [&] { return RunPostedAndClose(wizard); },
    };
    EXPECT_EQ(Run(wizard, steps), 0);
    EXPECT_EQ(states_,
              (std::vector<std::string>{"11463 DE-E Next >", "134 EE-E Next >", "134 EE-E Next >",
                                        "133 EE-E Migrate", "133 EE-E Migrate", "134 EE-E Next >",
                                        "133 EE-E Migrate", "130 --D- Close"}));
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0],
              "A valid Ondrel/Quelltern configuration was not found in the folder:\r\n\r\n\r\n");
    EXPECT_EQ(boxes_[1].rfind("Migrate failed because the destination folder is the same", 0), 0u);
    EXPECT_EQ(shownState_, "130 --E- Close");
    const std::string& log = shownLog_;
    EXPECT_NE(log.find("Log file: " + Native("new/MigrateLog.txt")), std::string::npos) << log;
    EXPECT_NE(log.find("Migration finished successfully."), std::string::npos) << log;
    EXPECT_EQ(ReadBytes("old/YLTRedirect.ini").find(Native("new")) != std::string::npos, true);
}

TEST_F(MigrationWizardTest, CancelOnTheFirstThreePagesEndsWithTwo) {
    MakeOlderFolder("old");
    for (int pages = 0; pages < 3; ++pages) {
        SCOPED_TRACE(pages);
        MigrationWizard wizard(3, Path("old"), Path("new"), true);
        std::vector<std::function<int()>> steps(static_cast<std::size_t>(pages),
                                                [] { return static_cast<int>(ID_WIZNEXT); });
        steps.push_back([] { return static_cast<int>(IDCANCEL); });
        EXPECT_EQ(Run(wizard, steps), static_cast<int>(kMigrateWizardClosed));
        EXPECT_FALSE(Exists("new"));
    }
}

TEST_F(MigrationWizardTest, AFailedMigrationIsShownAndCloseIsEnabled) {
    // A folder too deep to copy.
    std::string deep = "old";
    while (Native(deep).size() < 270) {
        deep += "/deeper";
    }
    MakeOlderFolder(deep);
    MigrationWizard wizard(3, Path(deep), Path("new"), true);
    std::vector<std::function<int()>> steps(3, [] { return static_cast<int>(ID_WIZNEXT); });
    steps.push_back([&] { return RunPostedAndClose(wizard); });
    EXPECT_EQ(static_cast<platform::DWORD>(Run(wizard, steps)), MIG_E_COPY_FAILED);
    EXPECT_EQ(boxes_, std::vector<std::string>{"Migration failed. Please see log file.\r\n"});
    EXPECT_NE(shownLog_.find("Copying files failed."), std::string::npos) << shownLog_;
    EXPECT_EQ(shownState_, "130 --E- Close");
}

TEST_F(MigrationWizardTest, AMissingSourceStopsTheProposalAtTheFirstCandidate) {
    MarkStatus("appdata/Yorlith/Ondrel/Config", 2);
    const MigrationWizard wizard(3, Path("nowhere"), YUnicodeString(), true);
    EXPECT_EQ(wizard.GetDestination(), Path("appdata/Yorlith/Ondrel/Config"));
}

// The "..." buttons open the folder picker at the typed folder, or at its nearest existing
// parent; a chosen folder replaces the text, a cancelled picker leaves it.
TEST_F(MigrationWizardTest, TheFolderButtonsBrowseFromTheNearestExistingFolder) {
    MakeOlderFolder("old");
    std::filesystem::create_directories(Native("picked"));
    MigrationWizard wizard(3, YUnicodeString(), Path("new"), true);
    auto page = [&] { return wizard.GetActivePage(); };
    const auto click = [&](UINT button) {
        SendMessageW(page()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(page()->GetDlgItem(button)));
    };
    std::vector<std::string> sourceTexts;
    std::string destinationText;
    folderReplies_ = {Native("picked"), "", Native("picked")};
    const std::vector<std::function<int()>> steps = {
        [] { return static_cast<int>(ID_WIZNEXT); },
        [&] {
            SetWindowTextW(page()->GetDlgItem(1011), ToU16View(Path("old/missing/deeper")).data());
            click(1012);
            sourceTexts.push_back(ItemText(page()->GetDlgItem(1011)));
            click(1012);
            sourceTexts.push_back(ItemText(page()->GetDlgItem(1011)));
            SetWindowTextW(page()->GetDlgItem(1011), ToU16View(Path("old")).data());
            return static_cast<int>(ID_WIZNEXT);
        },
        [&] {
            click(1007);
            destinationText = ItemText(page()->GetDlgItem(1006));
            return static_cast<int>(IDCANCEL);
        },
    };
    EXPECT_EQ(Run(wizard, steps), static_cast<int>(kMigrateWizardClosed));
    EXPECT_EQ(sourceTexts, (std::vector<std::string>{Native("picked"), Native("picked")}));
    EXPECT_EQ(destinationText, Native("picked"));
    // The typed folder does not exist: the picker starts at the older folder; then at the
    // chosen one; the destination's "new" does not exist yet: at the test's folder.
    EXPECT_EQ(browsedFrom_,
              (std::vector<std::string>{Native("old"), Native("picked"), Native("")}));
}

}  // namespace
