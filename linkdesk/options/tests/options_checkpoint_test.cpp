// The checkpoint an options dialog's caller takes: after edits on every page of the sample
// dialog (each page left, so its values reached the records) and on a firewall, Cancel and a
// rollback leave the configuration folder byte for byte as it was once every record is
// saved again; OK keeps the edits, which then reach the files.
#include <gtest/gtest.h>

#include "linkdesk/config/firewall_config_store.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/options/options_checkpoint.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/testing/dialog_dump.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/options_test_resources.h"
#include "linkdesk/options/tests/support/sample_options_dialog.h"

using namespace platform;
using namespace dialogtest;

namespace {

class OptionsCheckpointTest : public FixtureConfigTest {};

// Changes a control of every page, leaving each page for the next.
void EditEveryPage(SampleOptionsDialog& dialog) {
    auto show = [&](YPropertyTreePage& page) {
        SelectPage(dialog, page);
        EXPECT_EQ(dialog.GetCurrentPage(), &page);
    };
    Click(Item(dialog.behaviour.GetSafeHwnd(), IDC_SAMPLE_AUTO_SAVE));
    SetText(Item(dialog.behaviour.GetSafeHwnd(), IDC_SAMPLE_TAB_WIDTH), u"90");
    show(dialog.advanced);
    Click(Item(dialog.advanced.GetSafeHwnd(), IDC_SAMPLE_USE_AUTO));
    SetText(Item(dialog.advanced.GetSafeHwnd(), IDC_SAMPLE_AUTO_NAME), u"Office");
    show(dialog.window);
    SetText(Item(dialog.window.GetSafeHwnd(), IDC_SAMPLE_MAX_COLUMNS), u"300");
    ChooseEntry(Item(dialog.window.GetSafeHwnd(), IDC_SAMPLE_DOUBLE_CLICK), 2);
    show(dialog.transfers);
    const HWND transfers = dialog.transfers.GetSafeHwnd();
    ChooseEntry(Item(transfers, IDC_SAMPLE_TRANSFER_TYPE), 0);
    ChooseEntry(Item(transfers, IDC_SAMPLE_PRINTER), 1);
    ChooseEntry(Item(transfers, IDC_SAMPLE_TIME_ZONE), 2);
    SetText(Item(transfers, IDC_SAMPLE_DESCRIPTION), u"Edited\r\nlines");
    show(dialog.behaviour);
}

TEST_F(OptionsCheckpointTest, CancelAfterEditsOnEveryPageLeavesTheFolderAsItWas) {
    const struct {
        const char* name;
        int end;
        bool filesChange;
    } cases[] = {
        {"cancel", IDCANCEL, false},
        {"ok", IDOK, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        SampleOptionsDialog::StateMap().Clear();
        auto config = GetGlobalConfig();
        SessionDatabase sessions;
        // Every record as it is stored before the dialog.
        ASSERT_TRUE(config->Save(true));
        ASSERT_TRUE(sessions.Save(sampleSession.Get(), true));
        YUnknownPointer<FirewallConfig> office(LoadFirewallConfig(YUnicodeString(u"Office")), true);
        const ConfigSnapshot before(Native("config"));

        OptionsCheckpoint checkpoint({config.Get(), sampleSession.Get(), office.Get()});
        SampleOptionsDialog dialog(*config.Get(), *sampleSession.Get());
        DialogDriver driver([&](HWND, int) -> std::optional<int> {
            EditEveryPage(dialog);
            office->Set(opt::FirewallPort, 1081u);
            EXPECT_TRUE(checkpoint.IsModified());
            return entry.end;
        });
        EXPECT_EQ(dialog.DoModal(), entry.end);
        if (entry.end != IDOK) {
            checkpoint.Rollback();
        }
        EXPECT_EQ(checkpoint.IsModified(), entry.filesChange);
        ASSERT_TRUE(config->Save(false));
        ASSERT_TRUE(sessions.Save(sampleSession.Get(), false));
        ASSERT_TRUE(sessions.SaveFirewall(office.Get(), false));
        EXPECT_EQ(before.Changes().empty(), !entry.filesChange) << before.Changes();
    }
}

}  // namespace
