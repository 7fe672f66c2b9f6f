// Named values of enumerated options: every set's names come from the library's strings,
// and the entry or radio button a user picks by its name stores the value that the
// option's readers act on (a tab double-clicked with "Clone Tab" is cloned).
#include <gtest/gtest.h>

#include <set>

#include "linkdesk/options/option_value_sets.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/options_test_resources.h"
#include "linkdesk/options/tests/support/sample_options_dialog.h"

using namespace platform;
using namespace dialogtest;

namespace {

// Checks the tables of named values on their own and then through the sample dialog. The first
// test walks each table and needs no dialog; the others pick an entry or a radio button and read
// the option back after OK. Together they tie the text a user sees to the number that is stored.
TEST(OptionValueSetsTest, EverySetNamesEachOfItsValuesOnce) {
    const struct {
        const char* name;
        NamedValueSet set;
    } cases[] = {
        {"DoubleClickAction", kDoubleClickActions},
        {"TransferType", kTransferTypes},
        {"OverwriteAction", kOverwriteActions},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::set<std::u16string> names;
        std::set<int> values;
        for (const NamedValue& named : entry.set) {
            EXPECT_FALSE(NameOfValue(named).empty()) << named.textId;
            names.insert(NameOfValue(named));
            values.insert(named.value);
        }
        // A set drops duplicates, so the sizes agree only if no two entries share a name; the next
        // line does the same for values.
        EXPECT_EQ(names.size(), entry.set.size());
        EXPECT_EQ(values.size(), entry.set.size());
    }
}

class OptionValueRowsTest : public FixtureConfigTest {};

TEST_F(OptionValueRowsTest, AnEntryPickedByItsNameStoresTheValueItsReadersActOn) {
    const struct {
        const char* name;
        const char16_t* shown;
        int stored;
    } cases[] = {
        {"closeTab", u"Close Tab", kDoubleClickCloseTab},
        {"cloneTab", u"Clone Tab", kDoubleClickCloneTab},
        {"nothing", u"Nothing", kDoubleClickNothing},
    };
    auto config = GetGlobalConfig();
    // The options are not rolled back between cases. Each case stores a value that differs from
    // the previous one, so an OK that wrote nothing would be noticed.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        SampleOptionsDialog::StateMap().Clear();
        SampleOptionsDialog dialog(*config.Get(), *sampleSession.Get());
        DialogDriver driver([&](HWND, int) -> std::optional<int> {
            const HWND list = Item(dialog.window.GetSafeHwnd(), IDC_SAMPLE_DOUBLE_CLICK);
            // Starting at -1 searches the whole list. Finding the entry by its text keeps the test
            // independent of the order of entries; CB_ERR, which is -1, means that it is not
            // there.
            const auto index =
                static_cast<int>(SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(entry.shown)));
            // An ASSERT would not compile here, because it returns without a value and this lambda
            // has to return one.
            EXPECT_GE(index, 0);
            SelectPage(dialog, dialog.window);
            ChooseEntry(list, index);
            return IDOK;
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(config->Get(opt::global::DoubleClickAction), entry.stored);
    }
}

TEST_F(OptionValueRowsTest, RadioButtonsShowAndStoreTheirNamedValues) {
    auto config = GetGlobalConfig();
    // Set before the dialog is built, so that the page's controls are filled from it.
    config->Set(opt::global::OverwriteAction, 3);
    SampleOptionsDialog::StateMap().Clear();
    SampleOptionsDialog dialog(*config.Get(), *sampleSession.Get());
    DialogDriver driver([&](HWND, int) -> std::optional<int> {
        const HWND page = dialog.transfers.GetSafeHwnd();
        // The button's offset from the first id equals the stored value: 3 is checked here, and
        // clicking offset 2 below stores 2. The check comes before the page is selected, since its
        // controls are already filled.
        EXPECT_TRUE(IsChecked(Item(page, IDC_SAMPLE_OVERWRITE + 3)));
        SelectPage(dialog, dialog.transfers);
        Click(Item(page, IDC_SAMPLE_OVERWRITE + 2));
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(config->Get(opt::global::OverwriteAction), 2);
}

}  // namespace
