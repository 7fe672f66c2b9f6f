// Cancel of the Global Options dialog after edits on every page of the terminal branch
// (its colour pages included) and on the View, FTP and Sound pages: the dialog stores
// nothing of them (the colour-scheme list, which its page stores at once, is left alone
// here and pinned by its own test), and the caller's roll-back undoes what the pages wrote.
#include <gtest/gtest.h>

#include "linkdesk/options/global_terminal_view_resources.h"
#include "linkdesk/options/testing/dialog_dump.h"
#include "linkdesk/options/tests/global_pages_fixture.h"
#include "platform/controls/trackbar.h"

using namespace platform;
using namespace dialogtest;

namespace {

using GlobalPagesCancelTest = GlobalPagesTest;

TEST_F(GlobalPagesCancelTest, CancelAfterEditsOnEveryPageLeavesTheSettingsAsTheyWere) {
    const ConfigSnapshot before(Native("config"));
    GlobalPagesDialog dialog(*config.Get(), kGlobalTerminalViewPages);
    DialogDriver driver([&](HWND, int) -> std::optional<int> {
        Click(dialog.On(IDD_GLOBAL_TERMINAL, IDC_GT_PASTE));
        dialog.Show(IDD_GLOBAL_APPEARANCE);
        Click(dialog.On(IDD_GLOBAL_APPEARANCE, IDC_GA_SESSION_TABS));
        dialog.Show(IDD_GLOBAL_ANSI_COLOR);
        Click(dialog.On(IDD_GLOBAL_ANSI_COLOR, IDC_GAC_FIRST_SWATCH));
        dialog.Show(IDD_GLOBAL_COLOR_SCHEMES);
        SendMessageW(dialog.On(IDD_GLOBAL_COLOR_SCHEMES, IDC_GCS_ACTIVE), TBM_SETPOS, TRUE, 100);
        dialog.Show(IDD_GLOBAL_TERMINAL_ADVANCED);
        SetText(dialog.On(IDD_GLOBAL_TERMINAL_ADVANCED, IDC_GTA_MENU_TOOLBAR_FILE), u"x.mnu");
        dialog.Show(IDD_GLOBAL_VIEW);
        Click(dialog.On(IDD_GLOBAL_VIEW, IDC_GV_DISPLAY_LOG));
        dialog.Show(IDD_GLOBAL_FTP);
        Click(dialog.On(IDD_GLOBAL_FTP, IDC_GF_PASSIVE));
        dialog.Show(IDD_GLOBAL_SOUND);
        dialog.Show(IDD_GLOBAL_TERMINAL);
        SetText(dialog.On(IDD_GLOBAL_SOUND, IDC_GS_CONNECT), u"/no/such.wav");
        EXPECT_TRUE(driver.messages.empty());
        return IDCANCEL;
    });
    driver.commonAnswer = IDOK;
    driver.commonReply = u"255";
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(config->IsModified());
    EXPECT_EQ(before.Changes(), "");
    config->Rollback();
    EXPECT_FALSE(config->IsModified());
    EXPECT_EQ(config->Get(opt::global::ActiveWindowAlphaTransparency), 255);
    EXPECT_EQ(config->Get(opt::global::DataConnectionType), 2);
}

}  // namespace
