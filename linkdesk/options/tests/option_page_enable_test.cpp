// Enable rules of option pages, on the sample dialog's "Transfers" page: the state of its
// controls when the dialog opens (the page never shown), after each kind of trigger (a check
// box, a radio choice, a list's selection), on a locked page and on a read-only page, which
// also stores nothing.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/options_test_resources.h"
#include "linkdesk/options/tests/support/sample_options_dialog.h"

using namespace platform;
using namespace dialogtest;

namespace {

// The controls the page's rules and rows enable, in the order of the expectations.
constexpr UINT kWatched[] = {IDC_SAMPLE_RETRIES,          IDC_SAMPLE_RETRIES_SPIN,
                             IDC_SAMPLE_RESUME,           IDC_SAMPLE_LOG_FILE,
                             IDC_SAMPLE_LOG_BROWSE,       IDC_SAMPLE_DOWNLOADS,
                             IDC_SAMPLE_DOWNLOADS_BROWSE, IDC_SAMPLE_TRANSFER_TYPE};

class OptionPageEnableTest : public FixtureConfigTest {
protected:
    void SetUp() override {
        FixtureConfigTest::SetUp();
        SampleOptionsDialog::StateMap().Clear();
        config_ = GetGlobalConfig();
        config_->Checkpoint();
    }

    // "1" for each watched control that is enabled, "0" for one that is not.
    static std::string States(YOptionPage& page) {
        std::string states;
        for (UINT id : kWatched) {
            states += IsWindowEnabled(Item(page.GetSafeHwnd(), id)) ? '1' : '0';
        }
        return states;
    }

    YUnknownPointer<GlobalConfig> config_;
};

TEST_F(OptionPageEnableTest, EachTriggerMovesItsControlsFromTheStateTheyHaveAtCreation) {
    const struct {
        const char* name;
        bool readOnly;
        bool locked;
        std::function<void(YOptionPage&)> act;
        const char* states;  // retries, spin, resume, log file, browse, downloads, browse, type
    } cases[] = {
        {"atCreation", false, false, [](YOptionPage&) {}, "00100111"},
        {"aListSelection", false, false,
         [](YOptionPage& page) {
             ChooseEntry(Item(page.GetSafeHwnd(), IDC_SAMPLE_TRANSFER_TYPE), 1);
         },
         "11100111"},
        {"aRadioChoice", false, false,
         [](YOptionPage& page) { Click(Item(page.GetSafeHwnd(), IDC_SAMPLE_OVERWRITE + 2)); },
         "00000111"},
        {"aCheckBox", false, false,
         [](YOptionPage& page) { Click(Item(page.GetSafeHwnd(), IDC_SAMPLE_LOG)); }, "00111111"},
        {"lockedPage", false, true, [](YOptionPage&) {}, "00100001"},
        {"readOnlyPage", true, false,
         [](YOptionPage& page) {
             ChooseEntry(Item(page.GetSafeHwnd(), IDC_SAMPLE_TRANSFER_TYPE), 1);
             Click(Item(page.GetSafeHwnd(), IDC_SAMPLE_LOG));
         },
         "00000000"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        SampleOptionsDialog dialog(*config_.Get(), *sampleSession.Get());
        dialog.transfers.SetReadOnly(entry.readOnly);
        dialog.transfers.SetLocked(entry.locked);
        DialogDriver driver([&](HWND, int) -> std::optional<int> {
            // The rules hold before the page is ever shown, and after it is.
            if (std::string(entry.name) == "atCreation" || entry.locked) {
                EXPECT_EQ(States(dialog.transfers), entry.states);
            }
            SelectPage(dialog, dialog.transfers);
            entry.act(dialog.transfers);
            EXPECT_EQ(States(dialog.transfers), entry.states);
            return IDOK;
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        config_->Rollback();
    }
}

TEST_F(OptionPageEnableTest, AReadOnlyPageStoresNothing) {
    SampleOptionsDialog dialog(*config_.Get(), *sampleSession.Get());
    dialog.transfers.SetReadOnly(true);
    DialogDriver driver([&](HWND, int) -> std::optional<int> {
        SelectPage(dialog, dialog.transfers);
        // What a program (not the user) puts into the disabled controls is not stored.
        SetText(Item(dialog.transfers.GetSafeHwnd(), IDC_SAMPLE_RETRIES), u"7");
        SendMessageW(Item(dialog.transfers.GetSafeHwnd(), IDC_SAMPLE_LOG), BM_SETCHECK, BST_CHECKED,
                     0);
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(config_->IsModified());
    EXPECT_EQ(config_->Get(opt::global::RetryAttempts), 20);
}

}  // namespace
