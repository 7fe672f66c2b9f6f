// The kinds of option rows, on the sample dialog's "Transfers" page: an up-down buddy with
// the row's range and acceleration, paths picked with Browse (a file, a folder) and a folder
// that must be writable, run-time lists filled when the page is made and on request,
// matched exactly or ignoring case, a list that shows one text and stores another, and a
// multi-line text.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/options_test_resources.h"
#include "linkdesk/options/tests/support/sample_options_dialog.h"
#include "platform/controls/up_down.h"

using namespace platform;
using namespace dialogtest;

namespace {

// Runs the sample dialog modally from scripted callbacks and compares the controls with the
// options behind them. A test hands Run a callback that works on the live page and names the
// closing button; Run shows the page first and returns what DoModal gave. Stored values are
// checked after Run has returned, since OK is what writes the page. Options outlive the dialog in
// config_ and in the fixture's sampleSession, so a test that runs several dialogs has to reset or
// overwrite them in between.
class OptionPageRowsTest : public FixtureConfigTest {
protected:
    void SetUp() override {
        FixtureConfigTest::SetUp();
        SampleOptionsDialog::StateMap().Clear();
        // The list is static and the refill test replaces it, so each test starts again from these
        // two printers.
        SampleRunTimeEntries::printers = {u"Office Laser", u"Label Printer"};
        config_ = GetGlobalConfig();
    }

    // Runs the sample dialog on its "Transfers" page: `act` gets the page and answers with
    // the button that ends the dialog.
    // The message boxes shown are kept in `messages_`; a refused OK cancels the dialog.
    LONG_PTR Run(const std::function<int(HWND page, DialogDriver& driver)>& act) {
        SampleOptionsDialog dialog(*config_.Get(), *sampleSession.Get());
        // The callback has to pass on the driver that is still being constructed. It captures this
        // pointer by reference, and the pointer is set before DoModal can call back.
        DialogDriver* self = nullptr;
        DialogDriver driver([&](HWND, int attempt) -> std::optional<int> {
            // A second call means that the first answer did not close the dialog. Cancelling ends
            // the modal loop, and the caller sees the refusal as IDCANCEL.
            if (attempt > 1) {
                return IDCANCEL;
            }
            SelectPage(dialog, dialog.transfers);
            return act(dialog.transfers.GetSafeHwnd(), *self);
        });
        self = &driver;
        const LONG_PTR result = dialog.DoModal();
        // Copied out because the driver ends with this function. Each Run replaces the messages of
        // the one before.
        messages_ = driver.messages;
        return result;
    }

    YUnknownPointer<GlobalConfig> config_;
    std::vector<std::u16string> messages_;
};

TEST_F(OptionPageRowsTest, TheUpDownTakesTheRowsRangeAccelerationAndValue) {
    Run([&](HWND page, DialogDriver&) {
        const HWND spin = Item(page, IDC_SAMPLE_RETRIES_SPIN);
        // Neither expected bound is -1, so a message that leaves the variables alone cannot pass.
        int low = -1;
        int high = -1;
        SendMessageW(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                     reinterpret_cast<LPARAM>(&high));
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, 32000);
        UDACCEL steps[4] = {};
        // Room for four steps is offered and three come back, so a surplus fourth step would show
        // in the count.
        EXPECT_EQ(SendMessageW(spin, UDM_GETACCEL, 4, reinterpret_cast<LPARAM>(steps)), 3);
        // The second step applies once the arrow has been held for 2 seconds and then moves by 10
        // at a time.
        EXPECT_EQ(steps[1].nSec, 2u);
        EXPECT_EQ(steps[1].nInc, 10u);
        EXPECT_EQ(steps[2].nInc, 100u);
        EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 20);
        // The buddy's value goes back through the row's range.
        ChooseEntry(Item(page, IDC_SAMPLE_TRANSFER_TYPE), 1);
        // Entry 1 of the transfer type list has just enabled the retries edit and its spin, which
        // start disabled. 31999 lies one below the upper bound, so it is still accepted.
        SendMessageW(spin, UDM_SETPOS32, 0, 31999);
        return IDOK;
    });
    EXPECT_EQ(config_->Get(opt::global::RetryAttempts), 31999);
}

TEST_F(OptionPageRowsTest, BrowseFillsAPathWithTheChosenFileOrFolder) {
    const std::string folder = Native("downloads");
    // The folder row checks on OK that its path can be written, so the folder to be picked is made
    // first.
    std::filesystem::create_directories(folder);
    const struct {
        const char* name;
        UINT browse;
        const char16_t* reply;
        int answer;
    } cases[] = {
        {"aFile", IDC_SAMPLE_LOG_BROWSE, u"/var/tmp/transfers.log", IDOK},
        {"aFolder", IDC_SAMPLE_DOWNLOADS_BROWSE, nullptr, IDOK},
        {"cancelled", IDC_SAMPLE_DOWNLOADS_BROWSE, u"/elsewhere", IDCANCEL},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Paired with the rollback at the end of the loop. Without it the folder stored by
        // "aFolder" would still be there when "cancelled" expects an empty option.
        config_->Checkpoint();
        // A null reply stands for the folder made above, whose path is known only at run time.
        // Widening it char by char is right for ASCII paths only.
        const std::u16string reply =
            entry.reply != nullptr ? entry.reply : std::u16string(folder.begin(), folder.end());
        Run([&](HWND page, DialogDriver& driver) {
            driver.commonAnswer = entry.answer;
            driver.commonReply = reply;
            // Ticking the log box enables the log file's Browse button; the folder's Browse button
            // is enabled without it.
            Click(Item(page, IDC_SAMPLE_LOG));
            Click(Item(page, entry.browse));
            EXPECT_EQ(driver.commonDialogs.size(), 1u);
            return IDOK;
        });
        // The picker was given "/elsewhere" as its reply but was cancelled, so the reply must not
        // reach the option.
        if (entry.answer != IDOK) {
            EXPECT_EQ(config_->Get(opt::global::DefaultDownloadDirectory), YUnicodeString());
        } else if (entry.browse == IDC_SAMPLE_LOG_BROWSE) {
            EXPECT_EQ(config_->Get(opt::global::LogFile), YUnicodeString(reply.c_str()));
        } else {
            EXPECT_EQ(config_->Get(opt::global::DefaultDownloadDirectory),
                      YUnicodeString(reply.c_str()));
        }
        config_->Rollback();
    }
}

TEST_F(OptionPageRowsTest, AFolderThatCannotBeWrittenKeepsThePageWithItsMessage) {
    const std::string locked = Native("locked");
    std::filesystem::create_directories(locked);
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    // Permission bits do not hold back a privileged user, for whom the refusal would not happen.
    if (access(locked.c_str(), W_OK) == 0) {
        GTEST_SKIP() << "the tests run with a user that may write anywhere";
    }
    const std::u16string path(locked.begin(), locked.end());
    EXPECT_EQ(Run([&](HWND page, DialogDriver&) {
                  // The subfolder does not exist, so whether it can be written depends on its
                  // locked parent.
                  SetText(Item(page, IDC_SAMPLE_DOWNLOADS), path + u"/inside");
                  return IDOK;
              }),
              IDCANCEL);
    // Done before the assertions, since a failing ASSERT leaves the test at once and the folder
    // would stay locked.
    chmod(locked.c_str(), 0755);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(path), std::u16string::npos);
    EXPECT_EQ(config_->Get(opt::global::DefaultDownloadDirectory), YUnicodeString());
}

TEST_F(OptionPageRowsTest, ListsMatchTheStoredTextAsTheirRowSaysAndShowTheirOwnTexts) {
    const struct {
        const char* name;
        UINT list;
        const char16_t* stored;
        std::vector<std::u16string> entries;
        // Index from CB_GETCURSEL, where -1 means that no entry is selected.
        int selected;
    } cases[] = {
        {"ignoringCase",
         IDC_SAMPLE_PRINTER,
         u"office LASER",
         {u"Office Laser", u"Label Printer"},
         0},
        {"notOffered",
         IDC_SAMPLE_PRINTER,
         u"Gone",
         {u"Office Laser", u"Label Printer", u"Gone"},
         2},
        {"emptyIsNoChoice", IDC_SAMPLE_PRINTER, u"", {u"Office Laser", u"Label Printer"}, -1},
        {"shownNotStored",
         IDC_SAMPLE_TIME_ZONE,
         u"Eastern Standard Time",
         {u"(UTC) Coordinated Universal Time", u"(UTC+01:00) Berlin, Rome, Vienna",
          u"(UTC-05:00) Eastern Time"},
         2},
        {"exactElsewhere",
         IDC_SAMPLE_TIME_ZONE,
         u"utc",
         {u"(UTC) Coordinated Universal Time", u"(UTC+01:00) Berlin, Rome, Vienna",
          u"(UTC-05:00) Eastern Time", u"utc"},
         3},
    };
    // The printer list ignores case, so "office LASER" selects entry 0 and adds nothing, while
    // "Gone" is appended as entry 2. The time zone list compares exactly and by stored text:
    // "Eastern Standard Time" selects entry 2 under its shown text, but "utc" matches none and
    // becomes entry 3.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        config_->Set(opt::global::PrinterName, YUnicodeString(entry.stored));
        sampleSession->Set(opt::TimeZone, YUnicodeString(entry.stored));
        // Taken after the texts are set, so that IsModified reports only what the dialog changes.
        config_->Checkpoint();
        sampleSession->Checkpoint();
        Run([&](HWND page, DialogDriver&) {
            const HWND list = Item(page, entry.list);
            EXPECT_EQ(ComboEntries(list), entry.entries);
            EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), entry.selected);
            return IDOK;
        });
        // An untouched list keeps the stored text, in its own spelling.
        EXPECT_FALSE(config_->IsModified());
        EXPECT_FALSE(sampleSession->IsModified());
    }
}

TEST_F(OptionPageRowsTest, ARunTimeListStoresItsEntrysTextAndIsRefilledOnRequest) {
    config_->Set(opt::global::PrinterName, YUnicodeString(u"Label Printer"));
    Run([&](HWND page, DialogDriver&) {
        // Changed while the page is open; the list takes the new printers when Refresh is clicked.
        SampleRunTimeEntries::printers = {u"Plotter", u"Label Printer", u"Photo"};
        Click(Item(page, IDC_SAMPLE_PRINTER_REFRESH));
        const HWND printers = Item(page, IDC_SAMPLE_PRINTER);
        EXPECT_EQ(ComboEntries(printers),
                  (std::vector<std::u16string>{u"Plotter", u"Label Printer", u"Photo"}));
        // The refill keeps the current choice, as its text is offered again.
        EXPECT_EQ(SelectedComboText(printers), u"Label Printer");
        ChooseEntry(printers, 2);
        // This entry shows "(UTC+01:00) Berlin, Rome, Vienna" but stores "W. Europe Standard
        // Time".
        ChooseEntry(Item(page, IDC_SAMPLE_TIME_ZONE), 1);
        return IDOK;
    });
    EXPECT_EQ(config_->Get(opt::global::PrinterName), YUnicodeString(u"Photo"));
    EXPECT_EQ(sampleSession->Get(opt::TimeZone), YUnicodeString(u"W. Europe Standard Time"));
}

TEST_F(OptionPageRowsTest, AMultiLineTextShowsAndStoresItsLines) {
    // The option separates lines with \n and the edit control with \r\n, so the page converts in
    // both directions.
    sampleSession->Option(opt::Description).SetText(YUnicodeString(u"one\ntwo"));
    Run([&](HWND page, DialogDriver&) {
        EXPECT_EQ(TextOf(Item(page, IDC_SAMPLE_DESCRIPTION)), u"one\r\ntwo");
        // The blank line in the middle has to survive too: \r\n\r\n comes back as \n\n.
        SetText(Item(page, IDC_SAMPLE_DESCRIPTION), u"first\r\n\r\nthird");
        return IDOK;
    });
    EXPECT_EQ(sampleSession->Option(opt::Description).GetText(false),
              YUnicodeString(u"first\n\nthird"));
}

}  // namespace
