// The global file-transfer pages on the fixture configuration: the transfer type's list and
// the retry ranges, the local folders checked (and made) when "Options" is left and picked
// with the folder picker, and the permission and log-file checks and the log file's browse of
// "Advanced".
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "linkdesk/global_printing_transfer_pages.h"
#include "linkdesk/options/pages/global_transfer_pages.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/single_page_dialog.h"
#include "platform/controls/up_down.h"

using namespace platform;
using namespace dialogtest;

namespace {

// Each test opens one transfer page by itself with RunSinglePage, over the configuration passed as
// its record. The callback plays the user: it fills the controls and returns the button to press,
// and when the page refuses OK it is called again with a higher attempt, where the tests check the
// focus and cancel. The result and messages of the run are then compared together with the stored
// options. Rows that store something are undone with Rollback, which returns to the checkpoint
// made in SetUp.
class GlobalTransferPagesTest : public FixtureConfigTest {
protected:
    void SetUp() override {
        FixtureConfigTest::SetUp();
        config_ = GetGlobalConfig();
        config_->Checkpoint();
    }
    void TearDown() override {
        // The test lets go of its reference before the base class takes the fixture down.
        config_ = YUnknownPointer<GlobalConfig>();
        FixtureConfigTest::TearDown();
    }

    // Native gives paths as narrow strings, while controls and options hold UTF-16.
    std::u16string U16(const std::string& text) { return ToUtf16(text, CP_UTF8); }

    YUnknownPointer<GlobalConfig> config_;
};

TEST_F(GlobalTransferPagesTest, AnUnknownTransferTypeShowsPromptAndIsStoredAsPrompt) {
    // The list's entries are the stored values less one: 1 shows entry 0, 2 shows entry 1, and 3
    // shows entry 2. The values 0 and 4 have no entry of their own, so they show entry 2 and are
    // saved as 3.
    const struct {
        int stored;
        int shown;
        int saved;
    } cases[] = {{0, 2, 3}, {1, 0, 1}, {2, 1, 2}, {3, 2, 3}, {4, 2, 3}};
    // Each row adds its line to this same text, so the lines of earlier rows do not pile up.
    const std::string original = ReadBytes("config/global.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Seven zeros and one digit make up the eight digits of a number in the file, so a row's
        // stored value has to be a single digit.
        WriteBytes("config/global.ini",
                   original + "D:\"Transfer Type\"=0000000" + std::to_string(c.stored) + "\r\n");
        // The file is read again only after a reset, and the pointer must be fetched anew because
        // the old one still refers to the previous configuration.
        ResetGlobalConfig();
        config_ = GetGlobalConfig();
        const SinglePageRun run = RunSinglePage(
            kGlobalFileTransferPage, PageRecords{config_.Get()}, [&](const SinglePageStep& step) {
                EXPECT_EQ(SendMessageW(Item(step.page, IDC_TRANSFER_TYPE), CB_GETCURSEL, 0, 0),
                          c.shown);
                EXPECT_EQ(ComboEntries(Item(step.page, IDC_TRANSFER_TYPE)).size(), 3u);
                return IDOK;
            });
        EXPECT_EQ(run.result, IDOK);
        // The list was not touched: OK alone turns an unknown value such as 0 into 3.
        EXPECT_EQ(config_->Get(opt::global::TransferType), c.saved);
    }
}

TEST_F(GlobalTransferPagesTest, RetriesOutsideTheirRangesAreRefused) {
    // The rows stand on both sides of the upper limits: 32000 attempts and a delay of 32400 pass,
    // and one more of either is refused.
    const struct {
        UINT edit;
        std::u16string typed;
        bool refused;
    } cases[] = {
        {IDC_TRANSFER_ATTEMPTS, u"32000", false},
        {IDC_TRANSFER_ATTEMPTS, u"32001", true},
        {IDC_TRANSFER_DELAY, u"32400", false},
        {IDC_TRANSFER_DELAY, u"32401", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.edit << " " << platform::FromUtf16(c.typed, CP_UTF8));
        const SinglePageRun run = RunSinglePage(
            kGlobalFileTransferPage, PageRecords{config_.Get()}, [&](const SinglePageStep& step) {
                // An accepted OK ends the run at the first attempt; a refused one brings the
                // callback back, and Cancel is then the way out.
                if (step.attempt == 1) {
                    SetText(Item(step.page, c.edit), c.typed);
                    // A second, valid change on the same page, there to show that a refused number
                    // keeps the rest of the page from being stored too.
                    ChooseEntry(Item(step.page, IDC_TRANSFER_UPLOAD_ACTION), 2);
                    return IDOK;
                }
                return IDCANCEL;
            });
        EXPECT_EQ(run.result, c.refused ? IDCANCEL : IDOK);
        EXPECT_EQ(run.messages.size(), c.refused ? 1u : 0u);
        // Still 0 after a refusal, although entry 2 had been chosen.
        EXPECT_EQ(config_->Get(opt::global::RemoteEditUploadAction), c.refused ? 0 : 2);
        config_->Rollback();
    }
}

TEST_F(GlobalTransferPagesTest, TheRetryUpDownsSpeedUpAsTheyAreHeld) {
    RunSinglePage(
        kGlobalFileTransferPage, PageRecords{config_.Get()}, [&](const SinglePageStep& step) {
            for (const UINT spin : {IDC_TRANSFER_ATTEMPTS_SPIN, IDC_TRANSFER_DELAY_SPIN}) {
                // UDM_GETACCEL takes the size of the array, fills it and returns how many steps
                // the control has.
                UDACCEL steps[8] = {};
                const auto count = SendMessageW(Item(step.page, spin), UDM_GETACCEL, 8,
                                                reinterpret_cast<LPARAM>(steps));
                std::vector<std::pair<UINT, UINT>> read;
                for (LRESULT index = 0; index < count; ++index) {
                    read.emplace_back(steps[index].nSec, steps[index].nInc);
                }
                // Each pair is the seconds held and the step used from then on: by 1 at first, by
                // 50 after one second, by 100 after two and by 500 after four.
                EXPECT_EQ(read,
                          (std::vector<std::pair<UINT, UINT>>{{0, 1}, {1, 50}, {2, 100}, {4, 500}}))
                    << spin;
            }
            return IDCANCEL;
        });
}

TEST_F(GlobalTransferPagesTest, LocalFoldersAreCheckedWhenThePageIsLeft) {
    const std::string made = Native("made/here");
    // The parent is there from the start, so in the rows that use this path only the last folder
    // is missing.
    std::filesystem::create_directories(Native("made"));
    // The answer is what the user would give if asked. The existing folder is paired with IDNO, so
    // a needless question would keep the user on the page and fail that row.
    const struct {
        const char* name;
        std::u16string download;
        int answer;
        bool left;
        std::u16string stored;
        bool created;
    } cases[] = {
        {"empty", u"", IDYES, true, u"", false},
        {"existing", U16(Native("config")), IDNO, true, U16(Native("config")), false},
        // A missing folder is made at once when the user agrees (whatever the dialog's end).
        {"missing, made", U16(made), IDYES, true, U16(made), true},
        {"missing, declined", U16(made), IDNO, false, u"", false},
        // A relative folder is offered in its full form; No keeps the user on the page.
        {"relative, declined", u"downloads", IDNO, false, u"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row that agrees leaves a real folder behind; without this the declined row would
        // find it and have nothing to ask.
        std::filesystem::remove_all(made);
        const SinglePageRun run = RunSinglePage(
            kGlobalTransferOptionsPage, PageRecords{config_.Get()},
            [&](const SinglePageStep& step) {
                if (step.attempt == 1) {
                    step.driver.messageAnswer = c.answer;
                    SetText(Item(step.page, IDC_TRANSFER_DOWNLOAD_FOLDER), c.download);
                    // Set along with the folder to show that the page is stored as a whole or not
                    // at all.
                    SetText(Item(step.page, IDC_TRANSFER_ANONYMOUS_PASSWORD), u"me@example.org");
                    return IDOK;
                }
                // Reached only after a refusal, which puts the focus back on the folder in
                // question.
                EXPECT_EQ(GetFocus(), Item(step.page, IDC_TRANSFER_DOWNLOAD_FOLDER));
                return IDCANCEL;
            });
        EXPECT_EQ(run.result, c.left ? IDOK : IDCANCEL);
        EXPECT_EQ(std::u16string(config_->Get(opt::global::DefaultDownloadDirectory)), c.stored);
        EXPECT_EQ(std::u16string(config_->Get(opt::global::AnonymousPassword)),
                  c.left ? u"me@example.org" : u"");
        // Looks at the disk and not at the configuration: the folder appears only in the row where
        // the user agreed.
        EXPECT_EQ(std::filesystem::is_directory(made), c.created);
        // Undoes the options but not the folder on disk, which the next row removes for itself.
        config_->Rollback();
    }
}

TEST_F(GlobalTransferPagesTest, TheFolderPickerReplacesTheTextOnlyByAnotherFolder) {
    // The value ends with a separator, which is why the typed texts join "config" to the variable
    // directly.
    setenv("ONDREL_TEST_TRANSFER_ROOT", Native("").c_str(), 1);
    // The pick is compared with the expanded text: "%ONDREL_TEST_TRANSFER_ROOT%config" leads to
    // the config folder, so picking that folder changes nothing, while picking "made" replaces the
    // text.
    const struct {
        const char* name;
        std::u16string typed;
        int answer;
        std::u16string picked;
        std::u16string shown;
    } cases[] = {
        {"another folder", u"%ONDREL_TEST_TRANSFER_ROOT%config", IDOK, U16(Native("made")),
         U16(Native("made"))},
        // The pick is where the text leads already: the text keeps its field.
        {"the same folder", u"%ONDREL_TEST_TRANSFER_ROOT%config", IDOK, U16(Native("config")),
         u"%ONDREL_TEST_TRANSFER_ROOT%config"},
        {"cancelled", u"%ONDREL_TEST_TRANSFER_ROOT%config", IDCANCEL, U16(Native("made")),
         u"%ONDREL_TEST_TRANSFER_ROOT%config"},
    };
    std::filesystem::create_directories(Native("made"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunSinglePage(kGlobalTransferOptionsPage, PageRecords{config_.Get()},
                      [&](const SinglePageStep& step) {
                          SetText(Item(step.page, IDC_TRANSFER_CACHE_FOLDER), c.typed);
                          step.driver.commonAnswer = c.answer;
                          step.driver.commonReply = c.picked;
                          Click(Item(step.page, IDC_TRANSFER_CACHE_BROWSE));
                          // Counted in each row, so a text that stays the same cannot be explained
                          // by a picker that failed to open.
                          EXPECT_EQ(step.driver.commonDialogs.size(), 1u);
                          EXPECT_EQ(TextOf(Item(step.page, IDC_TRANSFER_CACHE_FOLDER)), c.shown);
                          // Cancel keeps the picked folder out of the configuration, so no
                          // rollback is needed between rows.
                          return IDCANCEL;
                      });
    }
    // The variable belongs to the whole process and would otherwise be seen by later tests.
    unsetenv("ONDREL_TEST_TRANSFER_ROOT");
}

TEST_F(GlobalTransferPagesTest, PermissionsAreOctalMasksOfAtMost7777) {
    // Three checks with a message each: 648 has a digit that octal lacks; 17777 is valid octal
    // but, at 8191, is over the 4095 of 7777; and the last value is too long to be converted at
    // all. An empty text is accepted and means no error.
    const struct {
        std::u16string typed;
        std::u16string message;  // empty: accepted; the library's message, with its line end
    } cases[] = {
        {u"", u""},
        {u"0000", u""},
        {u"644", u""},
        {u"7777", u""},
        {u"648", u"Invalid octal digit.\r\n"},
        {u"17777", u"Invalid octal value.\r\n"},
        {u"777777777777777", u"Octal value is out of range.\r\n"},
    };
    // Both edits follow the same rules, so every row runs once for each of them.
    for (const UINT edit : {IDC_TRANSFER_FILE_PERMISSIONS, IDC_TRANSFER_FOLDER_PERMISSIONS}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << edit << " " << FromUtf16(c.typed, CP_UTF8));
            const SinglePageRun run =
                RunSinglePage(kGlobalTransferAdvancedPage, PageRecords{config_.Get()},
                              [&](const SinglePageStep& step) {
                                  if (step.attempt == 1) {
                                      SetText(Item(step.page, edit), c.typed);
                                      return IDOK;
                                  }
                                  EXPECT_EQ(GetFocus(), Item(step.page, edit));
                                  return IDCANCEL;
                              });
            const bool accepted = c.message.empty();
            EXPECT_EQ(run.result, accepted ? IDOK : IDCANCEL);
            // The whole list is compared, so a refusal must give exactly one message and an
            // accepted value none.
            EXPECT_EQ(run.messages, accepted ? std::vector<std::u16string>{}
                                             : std::vector<std::u16string>{c.message});
            // Picks the option that belongs to the edit under test.
            const auto option = edit == IDC_TRANSFER_FILE_PERMISSIONS
                                    ? opt::global::FilePermissions
                                    : opt::global::DirectoryPermissions;
            // Accepted text is stored as typed, without padding or conversion: "644" stays "644"
            // and "0000" stays "0000". A refusal leaves the option empty.
            EXPECT_EQ(std::u16string(config_->Get(option)), accepted ? c.typed : u"");
            config_->Rollback();
        }
    }
}

TEST_F(GlobalTransferPagesTest, TheLogFileIsCheckedOnlyWhileLoggingIsOn) {
    // The complete message, with its line breaks and the tab before the characters, because the
    // test compares the text exactly.
    const std::u16string illegal =
        u"The log filename cannot contain any of the following illegal characters:\r\n\r\n"
        u"\t\\ / : * ? \" < > |";
    // Native("") names a folder with no file after it, hence the "no name" row. The last row has
    // both a missing folder and a question mark in its name, yet passes because logging is off.
    const struct {
        const char* name;
        bool enable;
        std::u16string path;
        std::u16string message;  // empty: accepted
    } cases[] = {
        {"fine", true, U16(Native("transfers.log")), u""},
        {"missing folder", true, U16(Native("nowhere/transfers.log")),
         u"Invalid log file path specified."},
        {"no name", true, U16(Native("")), u"Invalid log file path specified."},
        {"illegal character", true, U16(Native("what?.log")), illegal},
        // With logging off the text is stored as typed.
        {"off, missing folder", false, U16(Native("nowhere/what?.log")), u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SinglePageRun run = RunSinglePage(
            kGlobalTransferAdvancedPage, PageRecords{config_.Get()},
            [&](const SinglePageStep& step) {
                if (step.attempt == 1) {
                    // Logging is off when the page opens, so the edit starts disabled. The
                    // rollback at the end of each row keeps this true for the next one.
                    EXPECT_FALSE(IsWindowEnabled(Item(step.page, IDC_TRANSFER_LOG_FILE)));
                    if (c.enable) {
                        Click(Item(step.page, IDC_TRANSFER_LOG));
                    }
                    // The edit and its Browse button follow the box at once, before anything is
                    // stored.
                    EXPECT_EQ(IsWindowEnabled(Item(step.page, IDC_TRANSFER_LOG_FILE)) != FALSE,
                              c.enable);
                    EXPECT_EQ(IsWindowEnabled(Item(step.page, IDC_TRANSFER_LOG_BROWSE)) != FALSE,
                              c.enable);
                    // Disabling a window stops the user's input but not text set by a program, so
                    // the row with logging off can still fill the edit.
                    SetText(Item(step.page, IDC_TRANSFER_LOG_FILE), c.path);
                    return IDOK;
                }
                // Only refused rows get here, and the focus has to be on the path.
                EXPECT_EQ(GetFocus(), Item(step.page, IDC_TRANSFER_LOG_FILE));
                return IDCANCEL;
            });
        const bool accepted = c.message.empty();
        EXPECT_EQ(run.result, accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(run.messages, accepted ? std::vector<std::u16string>{}
                                         : std::vector<std::u16string>{c.message});
        // With logging off even the unusable path is stored; a refused one leaves the option
        // empty.
        EXPECT_EQ(std::u16string(config_->Get(opt::global::LogFile)), accepted ? c.path : u"");
        config_->Rollback();
    }
}

TEST_F(GlobalTransferPagesTest, TheLogBrowseStartsFromTheLastExchangedTextExpanded) {
    setenv("ONDREL_TEST_TRANSFER_ROOT", Native("").c_str(), 1);
    // Expands to the full path of transfers.log, which the file dialogs below are expected to
    // start from.
    const std::u16string stored = u"%ONDREL_TEST_TRANSFER_ROOT%transfers.log";
    // Logging has to be on, since the Browse button is disabled without it.
    config_->Set(opt::global::EnableLogFile, 1);
    config_->Set(opt::global::LogFile, YUnicodeString(stored.c_str()));
    // Only a pick that differs from the expanded text reaches the edit; picking the same file or
    // cancelling keeps the text with its variable.
    const struct {
        const char* name;
        int answer;
        std::u16string picked;
        std::u16string shown;
    } cases[] = {
        {"another file", IDOK, U16(Native("other.log")), U16(Native("other.log"))},
        // The pick is where the text leads already: the text keeps its field.
        {"the same file", IDOK, U16(Native("transfers.log")), stored},
        {"cancelled", IDCANCEL, U16(Native("other.log")), stored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunSinglePage(kGlobalTransferAdvancedPage, PageRecords{config_.Get()},
                      [&](const SinglePageStep& step) {
                          const HWND edit = Item(step.page, IDC_TRANSFER_LOG_FILE);
                          step.driver.commonAnswer = c.answer;
                          step.driver.commonReply = c.picked;
                          Click(Item(step.page, IDC_TRANSFER_LOG_BROWSE));
                          // The starting file is the expanded path and not the text with the
                          // variable, whatever the row answers afterwards.
                          EXPECT_EQ(step.driver.commonDialogs,
                                    std::vector<std::u16string>{U16(Native("transfers.log"))});
                          EXPECT_EQ(TextOf(edit), c.shown);
                          // Ending with Cancel leaves the stored path alone, so each row and the
                          // run after the loop begin from the same text.
                          return IDCANCEL;
                      });
    }
    // Unsaved typing is not where the dialog starts.
    RunSinglePage(kGlobalTransferAdvancedPage, PageRecords{config_.Get()},
                  [&](const SinglePageStep& step) {
                      // Only the control's text changes here. Nothing has read it into the page
                      // before the click, so the dialog still starts from the stored path.
                      SetText(Item(step.page, IDC_TRANSFER_LOG_FILE), u"/elsewhere/typed.log");
                      Click(Item(step.page, IDC_TRANSFER_LOG_BROWSE));
                      EXPECT_EQ(step.driver.commonDialogs,
                                std::vector<std::u16string>{U16(Native("transfers.log"))});
                      return IDCANCEL;
                  });
    // Removed only now because the run after the loop also expands the variable.
    unsetenv("ONDREL_TEST_TRANSFER_ROOT");
}

}  // namespace
