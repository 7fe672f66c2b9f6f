// Pages made from descriptors: the tree a tree table builds, rows bound to the records
// given (and left out without theirs), and a custom row (the colour button) that takes,
// shows and stores its option only when the page stores.
#include <gtest/gtest.h>

#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/options_test_resources.h"
#include "linkdesk/options/tests/support/sample_options_dialog.h"

using namespace platform;
using namespace dialogtest;

namespace {

class DescriptorPageTest : public FixtureConfigTest {
protected:
    void SetUp() override {
        FixtureConfigTest::SetUp();
        // The state map belongs to the class, not to a dialog, so without this a test would start
        // with what an earlier one left.
        SampleOptionsDialog::StateMap().Clear();
        config_ = GetGlobalConfig();
    }
    YUnknownPointer<GlobalConfig> config_;
};

TEST_F(DescriptorPageTest, TheTreeTablePutsEachPageUnderItsParentInTableOrder) {
    SampleOptionsDialog dialog(*config_.Get(), *sampleSession.Get());
    ASSERT_EQ(dialog.GetPages().size(), 3u);
    EXPECT_EQ(dialog.GetPages()[0], &dialog.behaviour);
    EXPECT_EQ(dialog.GetPages()[1], &dialog.window);
    EXPECT_EQ(dialog.GetPages()[2], &dialog.transfers);
    // The advanced page is reached only through its parent; the top level above does not list it.
    EXPECT_EQ(dialog.behaviour.GetChildPages(),
              (std::vector<YPropertyTreePage*>{&dialog.advanced}));
    // pages is the flat list, with page i made from entry i of the table, whatever its depth in
    // the tree.
    for (std::size_t index = 0; index < dialog.pages.size(); ++index) {
        EXPECT_EQ(&dialog.pages[index]->GetDescriptor(), kSampleOptionsTree[index]);
        EXPECT_EQ(dialog.pages[index]->GetTemplateId(), kSampleOptionsTree[index]->templateId);
    }
}

TEST_F(DescriptorPageTest, RowsOfAScopeWithoutItsRecordAreLeftOut) {
    // Only the global record is given. The printer row is bound to it and exists; ValueOf returns
    // null for the two rows whose records are absent.
    YDescriptorPage page(*kSampleOptionsTree[3], PageRecords{config_.Get()});
    EXPECT_NE(page.ValueOf(IDC_SAMPLE_PRINTER), nullptr);
    EXPECT_EQ(page.ValueOf(IDC_SAMPLE_DESCRIPTION), nullptr);
    EXPECT_EQ(page.ValueOf(IDC_SAMPLE_TIME_ZONE), nullptr);
}

TEST_F(DescriptorPageTest, TheColourButtonStoresTheChosenColourWithThePage) {
    // The colour changes only if both dialogs end with OK. The reply "255" is 0x0000FF.
    const struct {
        const char* name;
        int colourAnswer;
        int dialogEnd;
        int stored;
    } cases[] = {
        {"chosenAndOk", IDOK, IDOK, 0x0000FF},
        {"colourCancelled", IDCANCEL, IDOK, 0x28C828},
        {"chosenButTheDialogRefused", IDOK, IDCANCEL, 0x28C828},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Paired with the Rollback below: the first case stores 0x0000FF, and the next ones expect
        // to start from 0x28C828 again.
        config_->Checkpoint();
        SampleOptionsDialog dialog(*config_.Get(), *sampleSession.Get());
        // The handler uses driver by reference inside its own initialiser, which works because it
        // runs only during DoModal, when driver is complete.
        DialogDriver driver([&](HWND, int) -> std::optional<int> {
            SelectPage(dialog, dialog.transfers);
            // The answers must be set before the click, which opens the colour dialog and returns
            // after it has ended.
            driver.commonAnswer = entry.colourAnswer;
            driver.commonReply = u"255";
            Click(Item(dialog.transfers.GetSafeHwnd(), IDC_SAMPLE_COLOR));
            EXPECT_EQ(driver.commonDialogs.size(), 1u);
            // Nothing reaches the option before the page stores.
            EXPECT_EQ(config_->Get(opt::global::ConnectedColor), 0x28C828);
            return entry.dialogEnd;
        });
        EXPECT_EQ(dialog.DoModal(), entry.dialogEnd);
        EXPECT_EQ(config_->Get(opt::global::ConnectedColor), entry.stored);
        config_->Rollback();
    }
}

}  // namespace
