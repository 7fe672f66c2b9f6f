// The General page: its options through the controls (each box and the recent-list length
// with its range), "Show Connect Dialog" turning Quick Connect off, the configuration
// folder's flow against the registry pointer and a temporary folder (made, written at once,
// the restart notice only for another folder, refusals that keep the page), and the tray
// launcher's check.
#include <gtest/gtest.h>

#include "linkdesk/config/config_folder.h"
#include "linkdesk/global_general_pages_resources.h"
#include "linkdesk/options/pages/global_general_page.h"
#include "linkdesk/options/testing/dialog_dump.h"
#include "linkdesk/options/tests/global_options_fixture.h"
#include "platform/registry/tests/registry_fixture.h"
#include "platform/tests/scoped_environment.h"
#include "platform/text.h"
#include "profile/registry_store.h"

using namespace platform;
using namespace dialogtest;

namespace {

// Decodes the narrow paths that Native returns as UTF-8, so that they can be typed into a control
// or compared with its text.
std::u16string U16(const std::string& text) {
    return ToUtf16(text, CP_UTF8);
}

// Adds a registry of its own to the dialog fixture. As a member it is built before SetUp runs and
// destroyed after TearDown, so it is in place for everything the base fixture does as well.
class GlobalGeneralPageTest : public GlobalOptionsTest {
protected:
    HWND Control(GlobalOptionsDialog& dialog, UINT id) {
        // The page is looked up by its descriptor and not by its position, and the control handle
        // is good only while the dialog is open.
        return Item(dialog.FindPage(kGlobalGeneralPage)->GetSafeHwnd(), id);
    }
    // Leaves the General page for the Default Session page: whether it let go.
    bool Leave(GlobalOptionsDialog& dialog) {
        // Index 1 is Default Session, the page made right after General. A page that refuses its
        // values stays selected, so the comparison below tells a refusal from a change of page.
        SelectPage(dialog, *dialog.GetOptionPages()[1]);
        return dialog.GetCurrentPage() != dialog.FindPage(kGlobalGeneralPage);
    }

    PrivateRegistry registry_;
};

TEST_F(GlobalGeneralPageTest, EachBoxAndTheRecentListLengthReachTheirOptions) {
    // The tray box and the "Show Connect Dialog" box are left out because they have side effects,
    // which tests of their own cover.
    const UINT boxes[] = {IDC_GENERAL_CONNECTION_CLOSED, IDC_GENERAL_CONFIRM_DISCONNECT,
                          IDC_GENERAL_FOLDER_STATE,      IDC_GENERAL_WIZARD,
                          IDC_GENERAL_TOOLBAR,           IDC_GENERAL_STATUS_BAR,
                          IDC_GENERAL_MENU_BAR,          IDC_GENERAL_SORT};
    EXPECT_EQ(Run([&](GlobalOptionsDialog& dialog) -> std::optional<int> {
                  // One click reverses each box, so every option ends up different from its
                  // checkpointed value and must appear in the list of modified options.
                  for (UINT box : boxes) {
                      Click(Control(dialog, box));
                  }
                  // Zero is accepted as a length, while the text "10" is refused in a later test.
                  SetText(Control(dialog, IDC_GENERAL_MRU_COUNT), u"0");
                  return IDOK;
              }),
              IDOK);
    // Eight boxes and the list length make nine lines. Their order does not follow the clicks: the
    // sort box is clicked last and listed first. A new option on this page changes this text.
    EXPECT_EQ(ModifiedOptions("global", *config.Get()),
              "global: Sort Alphabetical\n"
              "global: Save Connect Dialog Folder State\n"
              "global: New Session Uses Wizard\n"
              "global: Show Toolbar\n"
              "global: Show Menu Bar\n"
              "global: Show Status Bar\n"
              "global: Show Connection Closed Dialog\n"
              "global: Show Confirm Disconnect Dialog\n"
              "global: MRU Count\n");
    EXPECT_EQ(config->Get(opt::global::MruCount), 0);
    EXPECT_EQ(config->Get(opt::global::ShowConnectionClosedDialog), 1);
    // The toolbar box opens ticked, so its click clears the option.
    EXPECT_FALSE(config->Get(opt::global::ShowToolbar));
}

TEST_F(GlobalGeneralPageTest, TheBarAndTrayBoxesFollowTheProgramsRestrictions) {
    // The first three flags and the application name go in, and the last three say which boxes
    // must be enabled. In the last row no bar is fixed, yet the menu bar box is disabled because
    // of the application name alone.
    const struct {
        const char* name;
        bool trayOptionEnabled;
        bool menuBarFixed;
        bool toolbarFixed;
        const char16_t* application;
        bool tray;
        bool menuBar;
        bool toolbar;
    } cases[] = {
        {"free", true, false, false, u"Ondrel", true, true, true},
        {"noTray", false, false, false, u"Ondrel", false, true, true},
        {"noMenu", true, true, false, u"Ondrel", true, false, true},
        {"noToolbar", true, false, true, u"Ondrel", true, true, false},
        {"fileTransferProgram", true, false, false, u"Ferrowin", true, false, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The name is set for the whole library and not for one dialog, so it has to be in place
        // before the dialog is built and put back after the loop.
        SetLibraryApplicationName(entry.application);
        // The dialog is built directly because Run passes fixed restrictions: tray option enabled,
        // neither bar fixed.
        GlobalOptionsDialog dialog(config.Get(), YUnicodeString(), entry.trayOptionEnabled,
                                   entry.menuBarFixed, entry.toolbarFixed, 500, true, nullptr,
                                   nullptr, nullptr);
        // The states are copied out while the dialog is open, since the controls exist no longer
        // once DoModal returns.
        bool tray = false;
        bool menuBar = false;
        bool toolbar = false;
        // The driver has to exist before DoModal, which returns only when this step answers.
        DialogDriver driver([&](HWND, int) -> std::optional<int> {
            tray = IsWindowEnabled(Control(dialog, IDC_GENERAL_TRAY)) != FALSE;
            menuBar = IsWindowEnabled(Control(dialog, IDC_GENERAL_MENU_BAR)) != FALSE;
            toolbar = IsWindowEnabled(Control(dialog, IDC_GENERAL_TOOLBAR)) != FALSE;
            return IDCANCEL;
        });
        dialog.DoModal();
        EXPECT_EQ(tray, entry.tray);
        EXPECT_EQ(menuBar, entry.menuBar);
        EXPECT_EQ(toolbar, entry.toolbar);
    }
    SetLibraryApplicationName(u"Ondrel");
}

TEST_F(GlobalGeneralPageTest, ARecentListLengthOfTenIsRefused) {
    std::vector<std::u16string> messages;
    EXPECT_EQ(Run(
                  [&](GlobalOptionsDialog& dialog) -> std::optional<int> {
                      SetText(Control(dialog, IDC_GENERAL_MRU_COUNT), u"10");
                      // Leaving the page is what triggers the range check. The refusal leaves
                      // General selected.
                      EXPECT_FALSE(Leave(dialog));
                      return IDCANCEL;
                  },
                  &messages),
              IDCANCEL);
    // 4 is the length from before the edit: the refused text has not reached the option.
    EXPECT_EQ(config->Get(opt::global::MruCount), 4);
}

TEST_F(GlobalGeneralPageTest, ShowingTheConnectDialogTurnsQuickConnectOff) {
    const struct {
        const char* name;
        bool connectDialog;
        bool quickConnectAfter;
    } cases[] = {
        {"connectDialogOn", true, false},
        {"connectDialogOff", false, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Starts from the opposite state, so that the single click below brings the box to the
        // row's value.
        config->SetShowConnectDialog(!entry.connectDialog);
        // Quick Connect starts switched on in both rows. If it is off afterwards, the page did it:
        // ticking the connect dialog clears it, unticking leaves it alone.
        config->SetShowQuickConnectDialog(true);
        Run([&](GlobalOptionsDialog& dialog) -> std::optional<int> {
            Click(Control(dialog, IDC_GENERAL_CONNECT_DIALOG));
            return IDOK;
        });
        EXPECT_EQ(config->GetShowConnectDialog(), entry.connectDialog);
        EXPECT_EQ(config->GetShowQuickConnectDialog(), entry.quickConnectAfter);
    }
}

TEST_F(GlobalGeneralPageTest, TheConfigurationFolderIsCheckedAndItsPointerWrittenAtOnce) {
    std::filesystem::create_directories(Native("current"));
    // Lets the second row name the current folder by another spelling.
    const ScopedEnvironment variable("GENERAL_PAGE_FOLDER", Native("current"));
    WriteBytes("a-file", "x");
    // The refused rows expect the pointer to remain at "current". The second row expects its text
    // stored with the percent signs, not expanded. The third asks for a folder below a regular
    // file, which cannot be created.
    const struct {
        const char* name;
        std::u16string typed;
        bool leaves;
        std::u16string pointer;   // the registry pointer afterwards
        const char16_t* message;  // the start of the one message shown, or null
    } cases[] = {
        {"anotherFolderIsMadeWithTheRestartNotice", U16(Native("new/config")), true,
         U16(Native("new/config")), u"The change to the Configuration Folder will take effect"},
        {"theSameFolderWrittenWithoutNotice", u"%GENERAL_PAGE_FOLDER%", true,
         u"%GENERAL_PAGE_FOLDER%", nullptr},
        {"aFolderThatCannotBeMade", U16(Native("a-file/config")), false, U16(Native("current")),
         u"The folder is not valid:"},
        {"anUnmatchedPercent", u"folder%", false, U16(Native("current")),
         u"Unmatched percent character found."},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // An earlier row may have moved the pointer, so each row sets it again before the dialog
        // reads it.
        ASSERT_TRUE(SaveAppConfigPath(Path("current"), true));
        // A row that leaves the page closes the dialog on Default Session, and the state map would
        // reopen it there.
        GlobalOptionsDialog::DeleteStateMap();
        std::vector<std::u16string> messages;
        bool left = false;
        Run(
            [&](GlobalOptionsDialog& dialog) -> std::optional<int> {
                const HWND folder = Control(dialog, IDC_GENERAL_CONFIG_FOLDER);
                EXPECT_EQ(TextOf(folder), U16(Native("current")));
                EXPECT_TRUE(IsWindowEnabled(folder));
                // This click marks whether the page's other values were written. The box opens
                // ticked, so a page that lets go stores false.
                Click(Control(dialog, IDC_GENERAL_SORT));
                SetText(folder, entry.typed);
                left = Leave(dialog);
                // The dialog is cancelled, so a changed pointer can only have been written when
                // the page was left.
                return IDCANCEL;
            },
            &messages);
        EXPECT_EQ(left, entry.leaves);
        EXPECT_EQ(ToU16String(GetAppConfigPath(u"Ondrel")).empty(), false);
        YUnicodeString stored;
        {
            // Reads the value straight from the registry key, so that the text is compared exactly
            // as stored. The block closes the key and the store before their factory goes.
            YRegistryStoreFactory factory(HKEY_CURRENT_USER, u"SOFTWARE\\Yorlith");
            YProfileStore store(true, &factory);
            YProfileKey key(store.GetRootKey(), YUnicodeString(u"Ondrel"));
            key.GetString(u"Config Path", stored);
        }
        EXPECT_EQ(ToU16String(stored), entry.pointer);
        // Stops the test on a wrong count, because the next check reads the first message.
        ASSERT_EQ(messages.size(), entry.message != nullptr ? 1u : 0u);
        if (entry.message != nullptr) {
            // Searching backwards from position 0 matches only at the start, so this compares the
            // beginning and leaves the rest of the message open.
            EXPECT_EQ(messages[0].rfind(entry.message, 0), 0u) << FromUtf16(messages[0], CP_UTF8);
        }
        // A refused folder keeps every change of the page out of the options.
        EXPECT_EQ(config->GetSortAlphabetical(), !entry.leaves);
        // Without this the sort box would open unticked in the next row, and its click would tick
        // it.
        config->Rollback();
    }
    // The test itself made only "current", so both levels of this path come from the page.
    EXPECT_TRUE(std::filesystem::is_directory(Native("new/config")));
}

TEST_F(GlobalGeneralPageTest, TheTrayBoxNeedsTheTrayLauncher) {
    std::vector<std::u16string> messages;
    Run(
        [&](GlobalOptionsDialog& dialog) -> std::optional<int> {
            const HWND tray = Control(dialog, IDC_GENERAL_TRAY);
            EXPECT_TRUE(IsWindowEnabled(tray));
            Click(tray);
            EXPECT_FALSE(Leave(dialog));
            // The refusal also clears the tick.
            EXPECT_FALSE(IsChecked(tray));
            return IDCANCEL;
        },
        &messages);
    // One message only: cancelling afterwards does not repeat the check.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(u"The Ondrel Kindrow is not currently installed.", 0), 0u);
    EXPECT_FALSE(config->Get(opt::global::MinimizeToTray));
}

}  // namespace
