// The global printing pages on the fixture configuration and a recording print system
// ("Office", the default, and "Lab": Letter with quarter-inch unprintable strips): margins
// stored on OK and refused when they overlap, each field's minimum written into that field,
// the font and the print set-up stored at once, nothing stored without a printer, and the
// pass-through port's enabling and storing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "linkdesk/global_printing_transfer_pages.h"
#include "linkdesk/options/pages/global_printing_pages.h"
#include "linkdesk/options/pass_through_settings.h"
#include "linkdesk/options/printer_selection.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/single_page_dialog.h"
#include "platform/controls/edit.h"
#include "platform/printing/printer_defaults.h"
#include "platform/printing/recording_print_backend.h"

using namespace platform;
using namespace dialogtest;

namespace {

// Puts a recording print system with two printers and a checkpointed configuration under each
// test. Pages run one at a time through RunSinglePage, and tests read the options directly
// afterwards. The backend is set for the whole process, so the previous one is kept and put back.
class GlobalPrintingPagesTest : public FixtureConfigTest {
protected:
    void SetUp() override {
        FixtureConfigTest::SetUp();
        previousBackend_ = SetPrintBackend(std::make_shared<RecordingPrintBackend>(
            std::vector<std::u16string>{u"Office", u"Lab"}));
        config_ = GetGlobalConfig();
        // The roll-backs in the tests and the lists of modified options both count from this
        // point.
        config_->Checkpoint();
    }
    void TearDown() override {
        // Lets go of the configuration before the base fixture tears its own state down.
        config_ = YUnknownPointer<GlobalConfig>();
        // The backend kept is the one from before SetUp, so this is right even when a test has put
        // in another one meanwhile.
        SetPrintBackend(previousBackend_);
        FixtureConfigTest::TearDown();
    }

    // The flag is only what the page is told. It is independent of the backend: one test passes
    // true with no printers installed, another passes false with both present.
    PageRecords Records(bool printerAvailable = true) {
        PageRecords records{config_.Get()};
        records.printerAvailable = printerAvailable;
        return records;
    }

    // Types the four margins (left, right, top, bottom) into the page.
    static void TypeMargins(HWND page, const std::u16string& left, const std::u16string& right,
                            const std::u16string& top, const std::u16string& bottom) {
        // The order left, right, top, bottom is also that of YMarginData and of the tables below.
        SetText(Item(page, IDC_PRINT_LEFT), left);
        SetText(Item(page, IDC_PRINT_RIGHT), right);
        SetText(Item(page, IDC_PRINT_TOP), top);
        SetText(Item(page, IDC_PRINT_BOTTOM), bottom);
    }

    YUnknownPointer<GlobalConfig> config_;

private:
    std::shared_ptr<PrintBackend> previousBackend_;
};

TEST_F(GlobalPrintingPagesTest, MarginsAreShownWithThreeDecimalsAndStoredOnlyByOk) {
    // Both rows type the same margins and differ only in the button, so any difference in what is
    // stored comes from OK or Cancel.
    const struct {
        const char* name;
        int button;
        YMarginData stored;
    } cases[] = {
        {"ok", IDOK, YMarginData(1.0, 0.75, 0.25, 2.5)},
        {"cancel", IDCANCEL, YMarginData(0.5, 0.5, 0.5, 0.5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SinglePageRun run =
            RunSinglePage(kGlobalPrintingPage, Records(), [&](const SinglePageStep& step) {
                // The stored 0.5 is shown as "0.500".
                EXPECT_EQ(TextOf(Item(step.page, IDC_PRINT_LEFT)), u"0.500");
                EXPECT_EQ(TextOf(Item(step.page, IDC_PRINT_FONT_LABEL)), u"Courier New 10pt");
                // The top margin of 0.25 equals the smallest margin allowed and passes without a
                // message.
                TypeMargins(step.page, u"1", u"0.75", u"0.25", u"2.5");
                return c.button;
            });
        EXPECT_EQ(run.result, c.button);
        EXPECT_TRUE(run.messages.empty());
        EXPECT_EQ(config_->Get(opt::global::PageMargins), c.stored);
        // Brings the margins back to 0.5, which the next row expects to see when its page opens.
        config_->Rollback();
    }
}

TEST_F(GlobalPrintingPagesTest, OverlappingMarginsKeepTheUserOnThePage) {
    const SinglePageRun run =
        RunSinglePage(kGlobalPrintingPage, Records(), [&](const SinglePageStep& step) {
            // The step runs again each time the dialog stays open after an answer, and the attempt
            // number tells the rounds apart.
            if (step.attempt == 1) {
                // Letter paper is 8.5 inches wide, and 4.5 + 4.5 = 9 leaves no room between the
                // margins. Top and bottom are valid, so only the horizontal pair can be refused.
                TypeMargins(step.page, u"4.5", u"4.5", u"0.5", u"0.5");
                return IDOK;  // refused: the dialog asks again
            }
            // Compares the whole list, so the refusal must have shown exactly one message by the
            // second round.
            EXPECT_EQ(step.driver.messages,
                      std::vector<std::u16string>{u"Margins are either off the page or overlap"});
            return IDCANCEL;
        });
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(config_->Get(opt::global::PageMargins), YMarginData(0.5, 0.5, 0.5, 0.5));
}

TEST_F(GlobalPrintingPagesTest, AMarginLeftBelowItsSidesMinimumTakesThatMinimum) {
    // Each row types the margins, then moves the focus out of one field. Another side's
    // fault is not this field's: leaving "Right" with a too small left margin says nothing.
    const struct {
        const char* name;
        // The control that loses the focus, on whichever side it is; it is not the left margin.
        UINT left;
        std::u16string margins[4];
        std::vector<std::u16string> messages;
        // The field texts expected afterwards. Only a corrected field changes its format: "0.1"
        // becomes "0.250", while an accepted "0.5" stays as typed.
        std::u16string fields[4];
    } cases[] = {
        {"left too small",
         IDC_PRINT_LEFT,
         {u"0.1", u"0.5", u"0.5", u"0.5"},
         {u"The minimum left margin is 0.250"},
         {u"0.250", u"0.5", u"0.5", u"0.5"}},
        {"bottom too small",
         IDC_PRINT_BOTTOM,
         {u"0.5", u"0.5", u"0.5", u"0"},
         {u"The minimum bottom margin is 0.250"},
         {u"0.5", u"0.5", u"0.5", u"0.250"}},
        {"right fine, left too small",
         IDC_PRINT_RIGHT,
         {u"0.1", u"0.5", u"0.5", u"0.5"},
         {},
         {u"0.1", u"0.5", u"0.5", u"0.5"}},
        {"all fine",
         IDC_PRINT_TOP,
         {u"0.25", u"0.25", u"0.25", u"0.25"},
         {},
         {u"0.25", u"0.25", u"0.25", u"0.25"}},
    };
    // Same order as the margins and the expected fields of a row, because one index runs through
    // both.
    const UINT edits[] = {IDC_PRINT_LEFT, IDC_PRINT_RIGHT, IDC_PRINT_TOP, IDC_PRINT_BOTTOM};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SinglePageRun run =
            RunSinglePage(kGlobalPrintingPage, Records(), [&](const SinglePageStep& step) {
                TypeMargins(step.page, c.margins[0], c.margins[1], c.margins[2], c.margins[3]);
                // The check belongs to losing the focus, so the field first has to have it. The
                // font button takes it next because it is not a margin field and brings no check
                // of its own.
                SetFocus(Item(step.page, c.left));
                SetFocus(Item(step.page, IDC_PRINT_CHOOSE_FONT));
                // Messages still waiting after the change of focus are handled before the fields
                // are read.
                PumpAsDialog();
                for (int side = 0; side < 4; ++side) {
                    EXPECT_EQ(TextOf(Item(step.page, edits[side])), c.fields[side]) << side;
                }
                // Cancel keeps the check made on OK out of the recorded messages.
                return IDCANCEL;
            });
        // An empty list matters as much as a message here: it shows that a fault on another side
        // stays unreported.
        EXPECT_EQ(run.messages, c.messages);
    }
}

TEST_F(GlobalPrintingPagesTest, TheFontAndThePrintSetUpAreStoredAtOnce) {
    // Stored at once by design: the caller's roll-back undoes them after Cancel.
    const SinglePageRun run =
        RunSinglePage(kGlobalPrintingPage, Records(), [&](const SinglePageStep& step) {
            // The answer and the reply have to be set before the click, because the common dialog
            // is opened and answered within it.
            step.driver.commonAnswer = IDOK;
            step.driver.commonReply = u"Lucida Console\n115";
            Click(Item(step.page, IDC_PRINT_CHOOSE_FONT));
            // The size is held in tenths of a point. The reply's 115 is 11.5 points, which the
            // label rounds to 12, while the option keeps 115.
            EXPECT_EQ(TextOf(Item(step.page, IDC_PRINT_FONT_LABEL)), u"Lucida Console 12pt");
            const YLogFont font = config_->Get(opt::global::PrinterFont);
            EXPECT_EQ(font.GetFaceName(), u"Lucida Console");
            EXPECT_EQ(font.lfPointSize, 115);

            // The four lines of the reply are the printer, the orientation, the paper size and the
            // paper source, as the checks below read them back.
            step.driver.commonReply = u"Lab\n2\n9\n3";
            Click(Item(step.page, IDC_PRINT_SETUP));
            // Checked while the page is still open, before any button could have stored it.
            EXPECT_EQ(std::u16string(config_->Get(opt::global::PrinterName)), u"Lab");
            EXPECT_EQ(config_->Get(opt::global::PageOrientation), 2);
            EXPECT_EQ(config_->Get(opt::global::PaperSize), 9);
            EXPECT_EQ(config_->Get(opt::global::PaperSource), 3);
            return IDCANCEL;
        });
    EXPECT_EQ(run.result, IDCANCEL);
    // Cancel has not taken the printer back, since undoing it is left to the caller.
    EXPECT_EQ(std::u16string(config_->Get(opt::global::PrinterName)), u"Lab");
    EXPECT_TRUE(run.messages.empty());
}

TEST_F(GlobalPrintingPagesTest, WithoutPrinterDefaultsTheFontAndTheSetUpSayWhyAndChangeNothing) {
    // Takes the printers away while Records still reports one as available, so the page opens
    // enabled and its buttons find out for themselves.
    SetPrintBackend(std::make_shared<RecordingPrintBackend>(std::vector<std::u16string>{}));
    const SinglePageRun run =
        RunSinglePage(kGlobalPrintingPage, Records(), [&](const SinglePageStep& step) {
            // A usable answer is ready on purpose: had a dialog opened, the font would have
            // changed.
            step.driver.commonAnswer = IDOK;
            step.driver.commonReply = u"Lucida Console\n115";
            Click(Item(step.page, IDC_PRINT_CHOOSE_FONT));
            Click(Item(step.page, IDC_PRINT_SETUP));
            // Both buttons gave up before opening a common dialog.
            EXPECT_TRUE(step.driver.commonDialogs.empty());
            return IDCANCEL;
        });
    // The margin field that had the focus is checked first, and its checker finds no printer
    // either (the library's message, with its line end).
    EXPECT_EQ(run.messages, (std::vector<std::u16string>{u"Cannot get printer defaults.\r\n",
                                                         u"Cannot get printer defaults.",
                                                         u"Cannot get printer defaults."}));
    // Neither the failed buttons nor the margin check may leave an option modified.
    EXPECT_EQ(ModifiedOptions("global", *config_.Get()), "");
}

TEST_F(GlobalPrintingPagesTest, WithoutAPrinterBothPagesAreDisabledAndStoreNothing) {
    const struct {
        const PageDescriptor* page;
        std::vector<UINT> controls;
    } pages[] = {
        {&kGlobalPrintingPage,
         {IDC_PRINT_LEFT, IDC_PRINT_RIGHT, IDC_PRINT_TOP, IDC_PRINT_BOTTOM, IDC_PRINT_LEFT_LABEL,
          IDC_PRINT_FONT_LABEL, IDC_PRINT_UNITS, IDC_PRINT_CHOOSE_FONT, IDC_PRINT_SETUP}},
        {&kGlobalAdvancedPrintingPage,
         {IDC_PASS_THROUGH_DISABLE, IDC_PASS_THROUGH_BUFFER, IDC_PASS_THROUGH_RAW,
          IDC_PASS_THROUGH_TO_PORT, IDC_PASS_THROUGH_PORT, IDC_PASS_THROUGH_SETTINGS,
          IDC_PRINT_BLACK_ON_WHITE}},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page->templateId);
        // Only the flag says that there is no printer; the backend still has both. The disabling
        // therefore follows what the caller passes in.
        const SinglePageRun run =
            RunSinglePage(*p.page, Records(false), [&](const SinglePageStep& step) {
                for (const UINT id : p.controls) {
                    EXPECT_FALSE(IsWindowEnabled(Item(step.page, id))) << id;
                }
                // Whatever the controls hold, nothing is stored.
                SetText(Item(step.page, IDC_PRINT_LEFT), u"2");
                // BM_SETCHECK sets the state directly, which works on a disabled box too, so the
                // page holds a changed value when OK comes.
                SendMessageW(Item(step.page, IDC_PASS_THROUGH_BUFFER), BM_SETCHECK, BST_CHECKED, 0);
                // OK and not Cancel, because only OK would have stored the edits.
                return IDOK;
            });
        EXPECT_EQ(run.result, IDOK);
        EXPECT_TRUE(run.messages.empty());
        EXPECT_EQ(ModifiedOptions("global", *config_.Get()), "");
    }
}

TEST_F(GlobalPrintingPagesTest, RawModeAndPrintingToAPortExcludeEachOther) {
    // Stored raw mode and port use, then the boxes and their enabling as the page opens, and
    // after clicks on raw mode or on the port box.
    enum Action { NoClick, ClickRaw, ClickToPort };
    const struct {
        const char* name;
        int raw;
        int toPort;
        Action click;
        // The last flag stands for both the port list and its settings button, which are enabled
        // together.
        bool rawChecked, rawEnabled, toPortChecked, toPortEnabled, portEnabled;
    } cases[] = {
        {"neither", 0, 0, NoClick, false, true, false, true, false},
        {"raw", 1, 0, NoClick, true, true, false, false, false},
        {"port", 0, 1, NoClick, false, false, true, true, true},
        // Raw mode stored on wins: the port box shows unchecked and disabled.
        {"both stored", 1, 1, NoClick, true, true, false, false, false},
        {"port ticked", 0, 0, ClickToPort, false, false, true, true, true},
        {"raw ticked", 0, 0, ClickRaw, true, true, false, false, false},
        // The port's controls follow the port box as it is now, not as last stored.
        {"port unticked, raw toggled twice", 0, 1, ClickToPort, false, true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored before the page opens, because the opening state is derived from these two
        // options. The roll-back at the end of the row removes them again.
        config_->Set(opt::global::UseRawMode, c.raw);
        config_->Set(opt::global::UsePrinterPort, c.toPort);
        RunSinglePage(kGlobalAdvancedPrintingPage, Records(), [&](const SinglePageStep& step) {
            const HWND page = step.page;
            if (c.click == ClickRaw) {
                Click(Item(page, IDC_PASS_THROUGH_RAW));
            }
            if (c.click == ClickToPort) {
                Click(Item(page, IDC_PASS_THROUGH_TO_PORT));
                // Applies to the last row only. The first click unticks the port box although 1 is
                // still stored. Ticking and unticking raw mode then makes the page work out the
                // enabling twice more. If it went by the stored 1, the port controls would come
                // back enabled; they must stay disabled.
                if (c.toPort != 0) {
                    Click(Item(page, IDC_PASS_THROUGH_RAW));
                    Click(Item(page, IDC_PASS_THROUGH_RAW));
                }
            }
            // A ticked box disables the other one and stays enabled itself, so the user can always
            // get back to neither.
            EXPECT_EQ(IsChecked(Item(page, IDC_PASS_THROUGH_RAW)), c.rawChecked);
            EXPECT_EQ(IsWindowEnabled(Item(page, IDC_PASS_THROUGH_RAW)) != FALSE, c.rawEnabled);
            EXPECT_EQ(IsChecked(Item(page, IDC_PASS_THROUGH_TO_PORT)), c.toPortChecked);
            EXPECT_EQ(IsWindowEnabled(Item(page, IDC_PASS_THROUGH_TO_PORT)) != FALSE,
                      c.toPortEnabled);
            EXPECT_EQ(IsWindowEnabled(Item(page, IDC_PASS_THROUGH_PORT)) != FALSE, c.portEnabled);
            EXPECT_EQ(IsWindowEnabled(Item(page, IDC_PASS_THROUGH_SETTINGS)) != FALSE,
                      c.portEnabled);
            // Nothing is to be stored here; the row is about the controls alone.
            return IDCANCEL;
        });
        config_->Rollback();
    }
}

// Takes the address of the settings out of the editor below, whose lambda captures nothing.
YSerialDeviceConfig* settingsShown = nullptr;

TEST_F(GlobalPrintingPagesTest, ThePassThroughPortIsStoredTypedOrChosenAndItsSettingsEdited) {
    // Replaces the settings dialog with an editor that changes the baud rate and reports success,
    // so that no window has to be driven. The previous editor is put back as soon as the page has
    // run.
    const PassThroughSettingsEditor previous =
        SetPassThroughSettingsEditor([](YSerialDeviceConfig& settings, platform::Wnd*) {
            settingsShown = &settings;
            settings.baudRate.SetValue(9600);
            return true;
        });
    const SinglePageRun run =
        RunSinglePage(kGlobalAdvancedPrintingPage, Records(), [&](const SinglePageStep& step) {
            // Has to come first, as the port list and the settings button are disabled until this
            // box is ticked.
            Click(Item(step.page, IDC_PASS_THROUGH_TO_PORT));
            EXPECT_EQ(ComboEntries(Item(step.page, IDC_PASS_THROUGH_PORT)),
                      (std::vector<std::u16string>{u"COM1", u"COM2", u"COM3", u"COM4", u"LPT1",
                                                   u"LPT2", u"LPT3"}));
            // The name is none of the seven entries, which shows that a typed port is stored as
            // well as a chosen one.
            SetText(Item(step.page, IDC_PASS_THROUGH_PORT), u"/dev/usb/lp0");
            // The editor runs inside this click, before OK has stored the port name.
            Click(Item(step.page, IDC_PASS_THROUGH_SETTINGS));
            Click(Item(step.page, IDC_PASS_THROUGH_BUFFER));
            return IDOK;
        });
    SetPassThroughSettingsEditor(previous);
    EXPECT_EQ(run.result, IDOK);
    // Compares addresses: the editor was given the configuration's own settings object and not a
    // copy, so its changes are in the option straight away.
    EXPECT_EQ(settingsShown, &config_->Option(opt::global::PrinterPortSettings));
    EXPECT_EQ(config_->Get(opt::global::UsePrinterPort), 1);
    EXPECT_EQ(config_->Get(opt::global::BufferPassThroughPrinting), 1);
    // The port name typed on the page and the baud rate from the editor end up in the same object,
    // so storing the name on OK must not overwrite the rest of it.
    const YSerialDeviceConfig& port = config_->Option(opt::global::PrinterPortSettings);
    EXPECT_EQ(ToU16String(port.port.GetValue()), u"/dev/usb/lp0");
    EXPECT_EQ(port.baudRate.GetValue(), 9600);
}

TEST_F(GlobalPrintingPagesTest, ThePrintSetUpOfASessionWithoutGlobalOptionsWritesOnlyTheSession) {
    // Kept to show afterwards that the global margins are untouched, next to the check that no
    // global option is modified.
    const YMarginData before = config_->Get(opt::global::PageMargins);
    // No page is open here, so the step has nothing to do; the driver is needed only for its reply
    // to the common dialog.
    DialogDriver driver([](HWND, int) { return std::optional<int>(); });
    driver.commonAnswer = IDOK;
    driver.commonReply = u"Lab\n2\n9\n3";
    // The first argument is the global options and the second the session. With the first null,
    // the printer and the orientation go into the session.
    DoPrintSetup(nullptr, sampleSession.Get());
    EXPECT_EQ(std::u16string(sampleSession->Get(opt::PrinterName)), u"Lab");
    EXPECT_EQ(sampleSession->Get(opt::PageOrientation), 2);
    EXPECT_EQ(ModifiedOptions("global", *config_.Get()), "");
    EXPECT_EQ(config_->Get(opt::global::PageMargins), before);
    // Neither a session nor global options: no dialog, nothing chosen.
    DoPrintSetup(nullptr, nullptr);
    // The single entry is from the first call, so the second one returned without opening a
    // dialog.
    EXPECT_EQ(driver.commonDialogs.size(), 1u);
}

}  // namespace
