// The Global Options dialog: its tree by the client programs installed (every page made,
// only the shown branches' pages in the tree), the page reselected on reopening until the
// state map is emptied, Cancel after edits written into the configuration, and the end with
// kGlobalOptionsReopen through the running dialog.
#include <gtest/gtest.h>

#include "linkdesk/config/protocol_table.h"
#include "linkdesk/global_general_pages_resources.h"
#include "linkdesk/options/options_checkpoint.h"
#include "linkdesk/options/pages/global_auto_session_page.h"
#include "linkdesk/options/pages/global_general_page.h"
#include "linkdesk/options/pages/global_tabs_page.h"
#include "linkdesk/options/pages/global_web_browser_page.h"
#include "linkdesk/options/testing/dialog_dump.h"
#include "linkdesk/options/tests/global_options_fixture.h"

using namespace platform;
using namespace dialogtest;

namespace {

TEST_F(GlobalOptionsTest, TheTreeShowsTheBranchesOfTheInstalledPrograms) {
    // Two rows share this outline: either terminal program alone brings up the same branch.
    constexpr const char* kTerminalOutline =
        "General{Default Session} Terminal{Appearance{ANSI Color Advanced} Tabs Printing{Advanced} "
        "Web Browser Advanced} Firewall";
    const struct {
        const char* name;
        std::vector<std::string> programs;
        const char* outline;
    } cases[] = {
        {"none", {}, "General{Default Session} Firewall"},
        {"terminalProgram", {"Ondrel"}, kTerminalOutline},
        {"sshTerminal", {"Quelltern"}, kTerminalOutline},
        {"fileTransferOnly",
         {"Ferrowin"},
         "General{Default Session} File Transfer{Options{Advanced} View FTP Sound} Firewall"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The programs have to be detected before the dialog opens, as its tree depends on them.
        InstallPrograms(entry.programs);
        std::string outline;
        std::size_t made = 0;
        EXPECT_EQ(Run([&](GlobalOptionsDialog& dialog) -> std::optional<int> {
                      // The outline is read from the live tree control, so it has to be taken
                      // inside the step.
                      outline = TreeOutline(dialog.GetTree());
                      made = dialog.GetOptionPages().size();
                      return IDCANCEL;
                  }),
                  IDCANCEL);
        EXPECT_EQ(outline, entry.outline);
        // Pages of hidden branches are made all the same.
        EXPECT_EQ(made, GlobalOptionsTree().size());
    }
}

TEST_F(GlobalOptionsTest, ReopeningSelectsTheLastPageUntilTheStateMapIsEmptied) {
    // Closes with Cancel, which shows that the page is remembered without an OK.
    auto selectTabs = [&](GlobalOptionsDialog& dialog) -> std::optional<int> {
        SelectPage(dialog, *dialog.FindPage(kGlobalTabsPage));
        return IDCANCEL;
    };
    Run(selectTabs);
    // Holds the descriptor and not the page: the page goes with its dialog, while the descriptor
    // can still be compared after Run returns.
    const PageDescriptor* current = nullptr;
    auto readCurrent = [&](GlobalOptionsDialog& dialog) -> std::optional<int> {
        current = &static_cast<YDescriptorPage*>(dialog.GetCurrentPage())->GetDescriptor();
        return IDCANCEL;
    };
    // Run makes a new dialog each time, so the selection can only have come through the state map.
    Run(readCurrent);
    EXPECT_EQ(current, &kGlobalTabsPage);
    // With the map emptied the dialog falls back to its first page, General.
    GlobalOptionsDialog::DeleteStateMap();
    Run(readCurrent);
    EXPECT_EQ(current, &kGlobalGeneralPage);
}

TEST_F(GlobalOptionsTest, CancelAfterAVisitedPageWroteItsValuesLeavesTheRollBackToTheCaller) {
    const LONG_PTR result = Run([&](GlobalOptionsDialog& dialog) -> std::optional<int> {
        Click(Item(dialog.FindPage(kGlobalGeneralPage)->GetSafeHwnd(), IDC_GENERAL_SORT));
        // Changing the page makes General write its values; the click alone has not stored
        // anything yet.
        SelectPage(dialog, *dialog.FindPage(kGlobalTabsPage));
        return IDCANCEL;
    });
    EXPECT_EQ(result, IDCANCEL);
    // The sort option starts as true, so false is the edited value. It is still there after
    // Cancel, and the dialog has not rolled it back.
    EXPECT_FALSE(config->GetSortAlphabetical());
    EXPECT_EQ(ModifiedOptions("global", *config.Get()), "global: Sort Alphabetical\n");
}

TEST_F(GlobalOptionsTest, CancelAfterEditsOnEveryPageLeavesTheSettingsFileAsItWas) {
    // Set and saved before the snapshot, so the name belongs to the state that the end is compared
    // with.
    config->Set(opt::global::AutoSessionName, YUnicodeString(u"A"));
    ASSERT_TRUE(SaveGlobalConfig(true));
    // Taken after the save, or the save itself would count as a change.
    const ConfigSnapshot before(Native("config"));
    // Made before the dialog opens, because the roll-back can return only to the state found here.
    OptionsCheckpoint checkpoint({config.Get()});
    const auto control = [](GlobalOptionsDialog& dialog, const PageDescriptor& page, UINT id) {
        return Item(dialog.FindPage(page)->GetSafeHwnd(), id);
    };
    // Each SelectPage below makes the page being left write its edits, so the order is edit first,
    // then select the next page.
    const LONG_PTR result = Run([&](GlobalOptionsDialog& dialog) -> std::optional<int> {
        Click(control(dialog, kGlobalGeneralPage, IDC_GENERAL_SORT));
        SetText(control(dialog, kGlobalGeneralPage, IDC_GENERAL_MRU_COUNT), u"7");
        SelectPage(dialog, *dialog.FindPage(kGlobalAutoSessionPage));
        Click(control(dialog, kGlobalAutoSessionPage, IDC_AUTO_SESSION_USE));
        SelectPage(dialog, *dialog.FindPage(kGlobalTabsPage));
        Click(control(dialog, kGlobalTabsPage, IDC_TABS_REUSE));
        SetText(control(dialog, kGlobalTabsPage, IDC_TABS_MIN_WIDTH), u"99");
        SelectPage(dialog, *dialog.FindPage(kGlobalWebBrowserPage));
        Click(control(dialog, kGlobalWebBrowserPage, IDC_BROWSER_USE_REGISTRY));
        SetText(control(dialog, kGlobalWebBrowserPage, IDC_BROWSER_PATH), u"/usr/bin/browser");
        // Going back to General makes the browser page the one being left, so that its edits are
        // written too.
        SelectPage(dialog, *dialog.FindPage(kGlobalGeneralPage));
        // Proves that the last page let go. A refused value would have kept the selection where it
        // was.
        EXPECT_EQ(dialog.GetCurrentPage(), dialog.FindPage(kGlobalGeneralPage));
        return IDCANCEL;
    });
    EXPECT_EQ(result, IDCANCEL);
    // The visited pages wrote into the options; the caller's roll-back takes them back.
    EXPECT_TRUE(checkpoint.IsModified());
    // The roll-back has to come before the save. In the other order the edited values would go
    // into the settings file and the comparison would fail.
    checkpoint.Rollback();
    ASSERT_TRUE(SaveGlobalConfig(false));
    EXPECT_EQ(before.Changes(), "");
}

TEST_F(GlobalOptionsTest, TheCallerEndsTheRunningDialogToReopenIt) {
    EXPECT_EQ(Run([&](GlobalOptionsDialog& dialog) -> std::optional<int> {
                  // The dialog ends itself here, as a caller holding the live pointer would do it.
                  dialog.EndDialog(static_cast<int>(kGlobalOptionsReopen));
                  // The driver gives no answer of its own, so the result can only be the code
                  // passed to EndDialog.
                  return std::nullopt;
              }),
              kGlobalOptionsReopen);
}

}  // namespace
