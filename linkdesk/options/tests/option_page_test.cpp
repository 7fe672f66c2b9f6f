// Option pages made of rows, through the sample dialog of three pages over the global
// options: what each page shows, values kept by an untouched OK (stored values no list
// offers among them), values written when a page is left, refusals with their message and
// the focus, a rule over two rows, and a row enabled by a check box.
#include <gtest/gtest.h>

#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/options_test_resources.h"
#include "linkdesk/options/tests/support/sample_options_dialog.h"

using namespace platform;
using namespace dialogtest;

namespace {

// Drives the three-page dialog from a driver callback that is called again, with a higher attempt
// number, whenever its answer did not close the dialog. Checks inside the callback see what moving
// between pages has already written; checks after DoModal see what OK or Cancel left behind. All
// tests work on the global options through config_, and the checkpoint taken in SetUp is the state
// that IsModified compares with.
class OptionPageTest : public FixtureConfigTest {
protected:
    void SetUp() override {
        FixtureConfigTest::SetUp();
        // The map is static, so it would carry what an earlier test's dialog left into this one.
        SampleOptionsDialog::StateMap().Clear();
        config_ = GetGlobalConfig();
        config_->Checkpoint();
    }

    void Show(SampleOptionsDialog& dialog, YPropertyTreePage& page) { SelectPage(dialog, page); }
    // Looks the control up by the page's own window, so the same call serves whichever page the
    // control is on.
    HWND On(YPropertyTreePage& page, UINT id) { return Item(page.GetSafeHwnd(), id); }

    YUnknownPointer<GlobalConfig> config_;
};

TEST_F(OptionPageTest, EachPageShowsItsOptionsAndAnUntouchedOkChangesNone) {
    SampleOptionsDialog dialog(*config_.Get(), *sampleSession.Get());
    DialogDriver driver([&](HWND, int) -> std::optional<int> {
        EXPECT_TRUE(IsChecked(On(dialog.behaviour, IDC_SAMPLE_CONNECT_DIALOG)));
        EXPECT_TRUE(IsChecked(On(dialog.behaviour, IDC_SAMPLE_AUTO_SAVE)));
        EXPECT_EQ(TextOf(On(dialog.behaviour, IDC_SAMPLE_TAB_WIDTH)), u"60");

        Show(dialog, dialog.window);
        EXPECT_EQ(TextOf(On(dialog.window, IDC_SAMPLE_MAX_COLUMNS)), u"200");
        EXPECT_EQ(TextOf(On(dialog.window, IDC_SAMPLE_LEFT_MARGIN)), u"3");
        // A stored position the list does not offer is an extra entry, selected.
        const HWND actions = On(dialog.window, IDC_SAMPLE_DOUBLE_CLICK);
        EXPECT_EQ(ComboEntries(actions),
                  (std::vector<std::u16string>{u"Nothing", u"Close Tab", u"Clone Tab", u"7"}));
        // The three offered actions take indexes 0 to 2, so the stored 7 is found at index 3.
        EXPECT_EQ(SendMessageW(actions, CB_GETCURSEL, 0, 0), 3);
        EXPECT_FALSE(IsChecked(On(dialog.window, IDC_SAMPLE_TABS_SHOWN)));
        // The buttons of a radio row have consecutive ids counted from the first one, so this is
        // the third button.
        EXPECT_TRUE(IsChecked(On(dialog.window, IDC_SAMPLE_TABS_SHOWN + 2)));

        Show(dialog, dialog.advanced);
        EXPECT_FALSE(IsChecked(On(dialog.advanced, IDC_SAMPLE_USE_AUTO)));
        // The name row follows the box above it, which is not ticked.
        EXPECT_FALSE(IsWindowEnabled(On(dialog.advanced, IDC_SAMPLE_AUTO_NAME)));
        const HWND formats = On(dialog.advanced, IDC_SAMPLE_CLIPBOARD);
        // The empty text is an entry of its own and comes first; the stored format stands last.
        EXPECT_EQ(ComboEntries(formats),
                  (std::vector<std::u16string>{u"", u"Text", u"Unicode text", u"CF_OEMTEXT"}));
        EXPECT_EQ(SelectedComboText(formats), u"CF_OEMTEXT");
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.messages.empty());
    EXPECT_FALSE(config_->IsModified());
    // The extra entry is what carries the 7 through OK: without a matching entry the list would
    // have no selection to store it from.
    EXPECT_EQ(config_->Get(opt::global::DoubleClickAction), 7);
    EXPECT_EQ(config_->Get(opt::global::ClipboardDataFormat), YUnicodeString(u"CF_OEMTEXT"));
}

TEST_F(OptionPageTest, APageLeftWritesItsValuesAndOkWritesTheCurrentPages) {
    SampleOptionsDialog dialog(*config_.Get(), *sampleSession.Get());
    DialogDriver driver([&](HWND, int) -> std::optional<int> {
        // Spaces around the number are accepted and dropped, so 48 is stored.
        SetText(On(dialog.behaviour, IDC_SAMPLE_TAB_WIDTH), u" 48 ");
        Click(On(dialog.behaviour, IDC_SAMPLE_AUTO_SAVE));
        Show(dialog, dialog.window);
        // Leaving a page writes to the options at once, before OK. Cancel alone therefore does not
        // take such values back; that needs a rollback to a checkpoint.
        EXPECT_EQ(config_->Get(opt::global::MinTabWidth), 48);
        EXPECT_FALSE(config_->Get(opt::global::AutoSaveOptions));

        ChooseEntry(On(dialog.window, IDC_SAMPLE_DOUBLE_CLICK), 1);
        // The first button of the row stores 0.
        Click(On(dialog.window, IDC_SAMPLE_TABS_SHOWN));
        EXPECT_EQ(config_->Get(opt::global::DoubleClickAction), 7);  // not yet
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(config_->Get(opt::global::DoubleClickAction), 1);
    EXPECT_EQ(config_->Get(opt::global::ShowSessionTabs), 0);
    // The window page was written by OK as well, and its untouched column count came through
    // unchanged.
    EXPECT_EQ(config_->Get(opt::global::MaxColumns), 200);
}

TEST_F(OptionPageTest, AValueOutsideItsRangeOrNoNumberKeepsThePageWithItsMessageAndFocus) {
    const struct {
        const char* name;
        const char16_t* text;
        const char16_t* message;
    } cases[] = {
        {"belowTheTablesRange", u"10", u"Enter a whole number from 20 to 2147483647."},
        {"notANumber", u"wide", u"Enter a whole number."},
    };
    // "10" is a number but lies below the minimum of 20, so its message names the range; "wide" is
    // no number, so its message names none.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        SampleOptionsDialog dialog(*config_.Get(), *sampleSession.Get());
        // The lambda may name the driver it initializes because its body runs only once DoModal is
        // under way.
        DialogDriver driver([&](HWND window, int attempt) -> std::optional<int> {
            // One message came from trying to leave the page and one from OK. Only Cancel can end
            // the dialog now, since the bad text is still in the field.
            if (attempt == 2) {
                // OK was refused the same way.
                EXPECT_EQ(driver.messages.size(), 2u);
                return IDCANCEL;
            }
            const HWND width = On(dialog.behaviour, IDC_SAMPLE_TAB_WIDTH);
            SetText(width, entry.text);
            SetText(On(dialog.behaviour, IDC_SAMPLE_TAB_WIDTH), entry.text);
            // A valid edit on the same page, made to prove that one refused row holds back the
            // others too.
            Click(On(dialog.behaviour, IDC_SAMPLE_AUTO_SAVE));
            // Tries to leave the page; the refusal keeps the behaviour page current.
            Show(dialog, dialog.window);
            EXPECT_EQ(dialog.GetCurrentPage(), &dialog.behaviour);
            EXPECT_EQ(driver.messages, (std::vector<std::u16string>{entry.message}));
            EXPECT_EQ(GetFocus(), width);
            // Nothing of the page reached the options.
            EXPECT_TRUE(config_->Get(opt::global::AutoSaveOptions));
            EXPECT_EQ(config_->Get(opt::global::MinTabWidth), 60);
            (void)window;
            return IDOK;
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_FALSE(config_->IsModified());
    }
}

TEST_F(OptionPageTest, TheBoxEnablesItsRowAndTheRuleOverBothRowsRefusesAnEmptyName) {
    SampleOptionsDialog dialog(*config_.Get(), *sampleSession.Get());
    DialogDriver driver([&](HWND, int attempt) -> std::optional<int> {
        const HWND name = On(dialog.advanced, IDC_SAMPLE_AUTO_NAME);
        // The first attempt ticks the box but leaves the name empty, which the rule refuses on OK.
        if (attempt == 1) {
            Show(dialog, dialog.advanced);
            Click(On(dialog.advanced, IDC_SAMPLE_USE_AUTO));
            // The row is enabled by the click itself, before anything is stored.
            EXPECT_TRUE(IsWindowEnabled(name));
            return IDOK;
        }
        if (attempt == 2) {
            EXPECT_EQ(driver.messages, (std::vector<std::u16string>{
                                           u"Enter the name of the session to open on start-up."}));
            EXPECT_EQ(GetFocus(), name);
            // Still 0 although the box is ticked: a refusal by the rule writes neither row.
            EXPECT_EQ(config_->Get(opt::global::UseAutoSession), 0);
            // The box stays ticked after the refusal, so the name is all that is missing.
            SetText(name, u"Office");
            return IDOK;
        }
        // A third call means that OK was refused again. Cancel ends the modal loop so that the
        // test fails instead of hanging.
        ADD_FAILURE() << "the dialog stayed open";
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(config_->Get(opt::global::UseAutoSession), 1);
    EXPECT_EQ(config_->Get(opt::global::AutoSessionName), YUnicodeString(u"Office"));
}

}  // namespace
