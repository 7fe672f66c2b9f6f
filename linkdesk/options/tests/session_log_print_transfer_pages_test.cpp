// The Session Options pages of the log file, printing, X/Y/Zmodem, file transfer and FTP/SFTP,
// each run alone in a dialog on the fixture configuration and the "Sample" session: the log
// file name's checks, the custom log data rule, margins against a 600 dpi Letter printer
// with quarter-inch strips, the pass-through port choices, folders checked and browsed, the
// remote starting folder rolled back with the session, the time zone kept, and the file
// creation mask's check and enabling.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "linkdesk/config/tests/session_protocol_test_support.h"
#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/pages/session_file_transfer_pages.h"
#include "linkdesk/options/pages/session_log_file_page.h"
#include "linkdesk/options/pages/session_printing_pages.h"
#include "linkdesk/options/pages/session_xyzmodem_page.h"
#include "linkdesk/options/pass_through_settings.h"
#include "linkdesk/options/session_log_print_transfer_resources.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/testing/dialog_dump.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/letter_printer.h"
#include "platform/controls/edit.h"
#include "platform/printing/recording_print_backend.h"
#include "platform/window/window_input.h"

using namespace platform;
using namespace dialogtest;

namespace {

using Step = std::function<std::optional<int>(HWND page, int attempt)>;

// Gives the tests a fake 600 dpi printer and a working directory of their own, both process-wide
// settings that TearDown must put back. The tests set the canned answers below, call Run with a
// page and a step, then read the session and the recorded message texts.
class LogPrintTransferPagesTest : public FixtureConfigTest {
protected:
    void SetUp() override {
        FixtureConfigTest::SetUp();
        // SetPrintBackend hands back the backend it replaces. It is kept so that TearDown can
        // reinstall it; otherwise the fake "Office" printer would stay in place for later tests in
        // the same process.
        previousBackend_ = SetPrintBackend(std::make_shared<RecordingPrintBackend>(
            std::vector<PrinterModel>{{u"Office", kLetterAt600}}));
        folder_ = std::filesystem::path(Native("work"));
        std::filesystem::create_directories(folder_);
        previousDirectory_ = std::filesystem::current_path();
        // Relative names typed into a page resolve against this folder. The relative upload folder
        // test depends on it: "transfers" has to come out as folder_/transfers.
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        // The working directory is left before the base class tears down, so its teardown doesn't
        // run with the process still inside the work folder.
        std::filesystem::current_path(previousDirectory_);
        SetPrintBackend(previousBackend_);
        FixtureConfigTest::TearDown();
    }

    // Runs the page alone in a dialog; `step` acts on the page's window and names the button
    // that ends the attempt. What the message boxes said stays in `messages`.
    int Run(const PageDescriptor& descriptor, const Step& step, bool printerAvailable = false,
            bool locked = false) {
        // Declared first and therefore destroyed last: the records below take the configuration
        // from this local, and the page works on them for the whole modal run. The page is a local
        // too, handed to the dialog by address, so nothing may use it once Run returns.
        auto config = GetGlobalConfig();
        YPropertyTreeDialog dialog(u"Page", kPropertyTreeDialogIds, nullptr, nullptr, nullptr);
        PageRecords records{config.Get(), sampleSession.Get()};
        records.printerAvailable = printerAvailable;
        YDescriptorPage page(descriptor, records);
        page.SetLocked(locked);
        dialog.AddPage(&page);
        // The window handle is asked for on each call instead of being captured here, because the
        // page has no window until DoModal creates it. The dialog's own handle isn't needed by the
        // steps.
        DialogDriver driver([&](HWND, int attempt) { return step(page.GetSafeHwnd(), attempt); });
        // The answers are copied from the fixture at every Run, so a test must set them
        // beforehand, and they stay in force for its later runs until it changes them.
        driver.messageAnswer = messageAnswer;
        driver.commonAnswer = commonAnswer;
        driver.commonReply = commonReply;
        const int result = static_cast<int>(dialog.DoModal());
        // Both lists are replaced, not appended to, so they describe the latest Run only. A test
        // that runs two dialogs has to check the messages of the first before it starts the
        // second.
        messages = driver.messages;
        commonDialogs = driver.commonDialogs;
        return result;
    }

    // Leaves an edit as a user's Tab does for the page's handler.
    static void LoseFocus(HWND page, UINT id) {
        // Sends what an edit sends its parent when the focus leaves it: the control id in the low
        // word, EN_KILLFOCUS in the high word and the control's handle as lParam. Sending it
        // directly lets a test pick which edit reports the loss, whichever control really has the
        // focus.
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(Item(page, id)));
        PumpAsDialog();
    }

    std::filesystem::path folder_;
    // Every message box of a run gets this same answer, so a step that meets two questions can't
    // answer them differently.
    int messageAnswer = IDOK;
    // Common dialogs are cancelled unless a test asks for IDOK and also supplies commonReply.
    int commonAnswer = IDCANCEL;
    std::u16string commonReply;
    std::vector<std::u16string> messages;
    std::vector<std::u16string> commonDialogs;

private:
    std::shared_ptr<PrintBackend> previousBackend_;
    std::filesystem::path previousDirectory_;
};

// Widens one char at a time, which is exact for ASCII only. The test folders must therefore have
// ASCII paths, since a multi-byte character would turn into several wrong units.
std::u16string U16(const std::filesystem::path& path) {
    const std::string text = path.string();
    return std::u16string(text.begin(), text.end());
}

// OK once; a refused OK is followed by Cancel.
Step OkAfter(std::function<void(HWND)> edit) {
    // Attempts count from 1. If the page refuses OK, the dialog stays open and the step is called
    // again with attempt 2; without the Cancel there, the same bad input would be submitted over
    // and over. Run's result thus tells the two outcomes apart: IDOK for accepted, IDCANCEL for
    // refused. The edit is copied into the step, but what it captures by reference must outlive
    // the Run.
    return [edit](HWND page, int attempt) -> std::optional<int> {
        if (attempt > 1) {
            return IDCANCEL;
        }
        edit(page);
        return IDOK;
    };
}

// %S is a placeholder that is expanded for the checks alone, so the option must still hold the
// text "%S.log" afterwards. The refusals differ by what is wrong: a path ending in a separator has
// no file name, "a?b.log" has a bad character in its name, and both a missing folder and a name
// that is itself an existing folder give the path message.
TEST_F(LogPrintTransferPagesTest, TheLogFileNameIsCheckedAsExpandedAndStoredAsTyped) {
    std::filesystem::create_directories(folder_ / "logs");
    const std::u16string logs = U16(folder_ / "logs");
    const struct {
        std::u16string typed;
        const char16_t* message;  // null: accepted
    } cases[] = {
        {u"", nullptr},
        {logs + u"/%S.log", nullptr},
        {logs + u"/", u"Invalid log file specified."},
        {logs + u"/a?b.log",
         u"The log filename cannot contain any of the following illegal characters:\n\n\t\\ / : "
         u"* ? \" < > |"},
        {U16(folder_ / "missing") + u"/a.log", u"Invalid log file path specified."},
        {logs, u"Invalid log file path specified."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.typed.begin(), test.typed.end()));
        // Set again for every case, because an accepted case leaves its own text in the session.
        // It also makes the empty case meaningful: the option has to go from "before.log" to
        // empty, not merely stay empty.
        sampleSession->Set(opt::LogFilename, YUnicodeString(u"before.log"));
        bool focused = false;
        const int result =
            Run(kSessionLogFilePage, [&](HWND page, int attempt) -> std::optional<int> {
                // OkAfter won't do here, since the focus has to be read on the second attempt,
                // after the refusal and while the dialog is still open. For an accepted name there
                // is no second attempt and the flag isn't checked.
                if (attempt > 1) {
                    focused = GetFocus() == Item(page, IDC_LOG_FILENAME);
                    return IDCANCEL;
                }
                SetText(Item(page, IDC_LOG_FILENAME), test.typed);
                return IDOK;
            });
        if (test.message == nullptr) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(sampleSession->Get(opt::LogFilename), YUnicodeString(test.typed.c_str()));
        } else {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(messages, (std::vector<std::u16string>{test.message}));
            EXPECT_TRUE(focused);
            EXPECT_EQ(sampleSession->Get(opt::LogFilename), YUnicodeString(u"before.log"));
        }
    }
}

TEST_F(LogPrintTransferPagesTest, BlankCustomTextsAreEmptyAndTakeLogOnlyCustomDataWithThem) {
    // One non-blank custom text is enough to make the box for custom data only available, so the
    // page opens with that box enabled and checked.
    sampleSession->Set(opt::CustomLogMessageConnect, YUnicodeString(u"hello %S"));
    sampleSession->Set(opt::LogOnlyCustom, true);
    // The flags start at the opposite of what is expected, so the test fails if the edit never
    // runs.
    bool enabledAtFirst = false;
    bool enabledAfterBlanks = true;
    bool checkedAfterBlanks = true;
    const int result = Run(kSessionLogFilePage, OkAfter([&](HWND page) {
                               const HWND onlyCustom = Item(page, IDC_LOG_ONLY_CUSTOM);
                               enabledAtFirst =
                                   IsWindowEnabled(onlyCustom) != FALSE && IsChecked(onlyCustom);
                               // Spaces here and a tab with a space below: both count as blank,
                               // and both are stored as empty strings, not as the whitespace
                               // typed.
                               SetText(Item(page, IDC_LOG_CUSTOM_CONNECT), u"   ");
                               SetText(Item(page, IDC_LOG_CUSTOM_EACH_LINE), u"\t ");
                               enabledAfterBlanks = IsWindowEnabled(onlyCustom) != FALSE;
                               checkedAfterBlanks = IsChecked(onlyCustom);
                               // Clicked after the box has been read, to show that append and raw
                               // logging are still stored when the custom data box is cleared. One
                               // click toggles, so the true values expected below rely on both
                               // being off in the fixture session.
                               Click(Item(page, IDC_LOG_APPEND));
                               Click(Item(page, IDC_LOG_RAW));
                           }));
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(enabledAtFirst);
    EXPECT_FALSE(enabledAfterBlanks);
    EXPECT_FALSE(checkedAfterBlanks);
    EXPECT_EQ(sampleSession->Get(opt::CustomLogMessageConnect), YUnicodeString());
    EXPECT_EQ(sampleSession->Get(opt::CustomLogMessageEachLine), YUnicodeString());
    EXPECT_FALSE(sampleSession->Get(opt::LogOnlyCustom));
    EXPECT_TRUE(sampleSession->Get(opt::LogMode));
    EXPECT_TRUE(sampleSession->Get(opt::RawLog));
}

TEST_F(LogPrintTransferPagesTest, BrowsingForTheLogFileStartsAtSessionLog) {
    commonAnswer = IDOK;
    commonReply = U16(folder_ / "chosen.log");
    std::u16string shown;
    Run(kSessionLogFilePage, OkAfter([&](HWND page) {
            Click(Item(page, IDC_LOG_BROWSE));
            shown = TextOf(Item(page, IDC_LOG_FILENAME));
        }));
    // An ASSERT, not an EXPECT: the next line indexes the first entry, which must not happen on an
    // empty list.
    ASSERT_EQ(commonDialogs.size(), 1u);
    EXPECT_NE(commonDialogs[0].find(u"session.log"), std::u16string::npos);
    EXPECT_EQ(shown, commonReply);
}

TEST_F(LogPrintTransferPagesTest, AMarginBelowTheMinimumIsRaisedInTheEditOfItsSide) {
    // The edit that loses the focus is not always the margin at fault.
    const struct {
        UINT edited;
        const char16_t* value;
        // The edit that the focus leaves, not the left-hand margin. In the first row the left
        // margin is set to 0.1 while the right edit reports the loss, and it is still the left one
        // that must be raised.
        UINT left;
        UINT expectRaised;
    } cases[] = {
        {IDC_SESSION_PRINT_LEFT, u"0.1", IDC_SESSION_PRINT_RIGHT, IDC_SESSION_PRINT_LEFT},
        {IDC_SESSION_PRINT_BOTTOM, u"0.2", IDC_SESSION_PRINT_LEFT, IDC_SESSION_PRINT_BOTTOM},
        {IDC_SESSION_PRINT_TOP, u"0", IDC_SESSION_PRINT_TOP, IDC_SESSION_PRINT_TOP},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.edited);
        std::u16string raised;
        std::u16string leftAlone;
        Run(
            kSessionPrintingPage,
            [&](HWND page, int) -> std::optional<int> {
                // The session starts out using the global print settings, so this click turns them
                // off and gives it margins of its own.
                Click(Item(page, IDC_SESSION_PRINT_USE_GLOBAL));
                SetText(Item(page, test.edited), test.value);
                LoseFocus(page, test.left);
                raised = TextOf(Item(page, test.expectRaised));
                // Reads a margin that should not have moved. In the first two rows that is the
                // edit losing the focus; in the third that edit is the top margin, which is itself
                // raised from 0 to 0.250, so the right margin is read instead.
                leftAlone = TextOf(Item(
                    page, test.left == test.expectRaised ? IDC_SESSION_PRINT_RIGHT : test.left));
                // Cancel keeps the session's margins at 0.5, so each row starts from the same
                // values.
                return IDCANCEL;
            },
            true);
        // The printer's unprintable strips are a quarter inch wide, so 0.1, 0.2 and 0 are all
        // raised to 0.250. The edit shows three decimals.
        EXPECT_EQ(raised, u"0.250");
        EXPECT_EQ(leftAlone, u"0.500");
    }
}

// A Letter page is 8.5 inches wide, so a left margin of 9 lies beyond its right edge. With 1.5 on
// the left and 0.5 on the right, 6.5 inches remain and the margins are accepted.
TEST_F(LogPrintTransferPagesTest, MarginsOffThePageAreRefusedAndGoodOnesStored) {
    const int refused = Run(kSessionPrintingPage, OkAfter([](HWND page) {
                                Click(Item(page, IDC_SESSION_PRINT_USE_GLOBAL));
                                SetText(Item(page, IDC_SESSION_PRINT_LEFT), u"9");
                            }),
                            true);
    EXPECT_EQ(refused, IDCANCEL);
    EXPECT_EQ(messages,
              (std::vector<std::u16string>{u"Margins are either off the page or overlap"}));
    // A refused OK stores nothing from the page, not even the box that was valid by itself. That
    // is why the second run has to click it again.
    EXPECT_TRUE(sampleSession->Get(opt::UseGlobalPrintSettings));

    const int stored = Run(kSessionPrintingPage, OkAfter([](HWND page) {
                               Click(Item(page, IDC_SESSION_PRINT_USE_GLOBAL));
                               // The leading space is deliberate: it must not keep the number from
                               // being read as 1.5.
                               SetText(Item(page, IDC_SESSION_PRINT_LEFT), u" 1.5");
                           }),
                           true);
    EXPECT_EQ(stored, IDOK);
    EXPECT_FALSE(sampleSession->Get(opt::UseGlobalPrintSettings));
    EXPECT_EQ(sampleSession->Get(opt::PageMargins), YMarginData(1.5, 0.5, 0.5, 0.5));
}

TEST_F(LogPrintTransferPagesTest, APrinterThatCannotBeAskedKeepsTheMarginsButNotTheOtherChoices) {
    // A backend without printers, while Run is still told that one is available. The page is
    // therefore usable, and the failure only shows when the printer's limits are asked for.
    const auto previous =
        SetPrintBackend(std::make_shared<RecordingPrintBackend>(std::vector<PrinterModel>{}));
    EXPECT_EQ(Run(kSessionPrintingPage, OkAfter([](HWND page) {
                      Click(Item(page, IDC_SESSION_PRINT_USE_GLOBAL));
                      SetText(Item(page, IDC_SESSION_PRINT_LEFT), u"1.0");
                  }),
                  true),
              IDOK);
    SetPrintBackend(previous);
    // The page reports the failure yet still accepts OK. The use-global choice is stored, but the
    // typed 1.0 is dropped and the old 0.5 stays, as it could not be checked against a printer.
    EXPECT_EQ(messages, (std::vector<std::u16string>{u"Cannot get printer defaults.\r\n"}));
    EXPECT_FALSE(sampleSession->Get(opt::UseGlobalPrintSettings));
    EXPECT_EQ(sampleSession->Get(opt::PageMargins), YMarginData(0.5, 0.5, 0.5, 0.5));
}

TEST_F(LogPrintTransferPagesTest, WithoutAPrinterBothPrintingPagesAreDisabledAndStoreNothing) {
    for (const PageDescriptor* descriptor :
         {&kSessionPrintingPage, &kSessionAdvancedPrintingPage}) {
        SCOPED_TRACE(descriptor->templateId);
        // Sets the baseline for IsModified, so the check below sees only what this page's OK
        // changed.
        sampleSession->Checkpoint();
        std::vector<UINT> enabled;
        EXPECT_EQ(Run(*descriptor, OkAfter([&](HWND page) {
                      // Walks the page's direct children instead of naming them, so a control
                      // added later is covered as well.
                      for (HWND child = GetWindow(page, GW_CHILD); child != nullptr;
                           child = GetWindow(child, GW_HWNDNEXT)) {
                          const auto id = static_cast<UINT>(GetWindowLongPtrW(child, GWLP_ID));
                          // Controls with the id -1 and the group box are left out, because they
                          // take no input and may stay enabled on a disabled page. The id goes
                          // through UINT and back to int so that -1 compares correctly.
                          if (IsWindowEnabled(child) && static_cast<int>(id) != -1 &&
                              id != IDC_PASS_OTHER_GROUP) {
                              enabled.push_back(id);
                          }
                      }
                  })),
                  IDOK);
        // Compared as a list, not as a count, so a failure prints the ids of the controls that
        // were left enabled.
        EXPECT_EQ(enabled, std::vector<UINT>{});
        EXPECT_FALSE(sampleSession->IsModified());
    }
}

TEST_F(LogPrintTransferPagesTest, TheChosenPrinterFontIsShownAndStored) {
    commonAnswer = IDOK;
    // The reply carries one value per line, starting with the face name, the size in tenths of a
    // point and the weight. Here 115 is 11.5 points: the option keeps 115 exactly and only the
    // label is rounded.
    commonReply = u"Courier New\n115\n700\n0";
    std::u16string label;
    EXPECT_EQ(Run(kSessionPrintingPage, OkAfter([&](HWND page) {
                      Click(Item(page, IDC_SESSION_PRINT_USE_GLOBAL));
                      Click(Item(page, IDC_SESSION_PRINT_CHOOSE_FONT));
                      label = TextOf(Item(page, IDC_SESSION_PRINT_FONT_LABEL));
                  }),
                  true),
              IDOK);
    EXPECT_EQ(label, u"Courier New 12pt");  // 11.5 points rounded up
    EXPECT_EQ(sampleSession->Get(opt::PrinterFont).lfPointSize, 115);
    EXPECT_EQ(sampleSession->Get(opt::PrinterFont).lfWeight, 700);
}

// Tests the rule as a plain function, with no dialog. A missing printer overrides the three boxes,
// and the global settings override raw mode and port; the remaining rows use the session's own
// settings, where choosing raw mode disables the port and the other way round.
TEST_F(LogPrintTransferPagesTest, PassThroughEnablingFollowsTheBoxes) {
    PassThroughEnabling none;
    PassThroughEnabling onlyUseGlobal;
    onlyUseGlobal.useGlobal = true;
    // The arguments are the expected enabled states of the raw mode box, the port box and the
    // port's details, not whether they are checked. With the port chosen, own(false, true, true)
    // means raw mode is locked out while the port box and its details are available. The other
    // four fields are true whenever the session has its own settings.
    const auto own = [](bool raw, bool usePort, bool port) {
        PassThroughEnabling enabling{true, true, true, raw, usePort, port, true};
        return enabling;
    };
    const struct {
        bool printer, useGlobal, raw, usePort;
        PassThroughEnabling expected;
    } cases[] = {
        {false, false, false, false, none},
        {false, true, true, true, none},
        {true, true, false, true, onlyUseGlobal},
        {true, false, false, false, own(true, true, false)},
        {true, false, true, false, own(true, false, false)},
        {true, false, false, true, own(false, true, true)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(::testing::Message()
                     << test.printer << test.useGlobal << test.raw << test.usePort);
        EXPECT_EQ(AdvancedPrintingEnabling(test.printer, test.useGlobal, test.raw, test.usePort),
                  test.expected);
    }
}

TEST_F(LogPrintTransferPagesTest, RawModeAndThePortExcludeEachOtherAndATypedPortIsStored) {
    // Static so that the editor below can write to it without capturing anything.
    static YSerialDeviceConfig* edited = nullptr;
    // The library installs the pass-through port dialog as the editor when it is loaded.
    const PassThroughSettingsEditor installed = SetPassThroughSettingsEditor(nullptr);
    ASSERT_NE(installed, nullptr);
    const PassThroughSettingsEditor previous =
        SetPassThroughSettingsEditor([](YSerialDeviceConfig& settings, Wnd*) {
            edited = &settings;
            return true;
        });
    bool rawEnabledWithPort = true;
    bool portEnabledWithRaw = true;
    bool portChoiceClearedByRaw = false;
    EXPECT_EQ(Run(kSessionAdvancedPrintingPage, OkAfter([&](HWND page) {
                      Click(Item(page, IDC_PASS_USE_GLOBAL));
                      Click(Item(page, IDC_PASS_USE_PORT));
                      rawEnabledWithPort = IsWindowEnabled(Item(page, IDC_PASS_RAW_MODE)) != FALSE;
                      // The port has to be given up first: while it is chosen the raw mode box is
                      // disabled. The same holds in reverse further down, where raw mode is turned
                      // off before the port is chosen again.
                      Click(Item(page, IDC_PASS_USE_PORT));
                      Click(Item(page, IDC_PASS_RAW_MODE));
                      portEnabledWithRaw = IsWindowEnabled(Item(page, IDC_PASS_USE_PORT)) != FALSE;
                      portChoiceClearedByRaw = !IsChecked(Item(page, IDC_PASS_USE_PORT));
                      Click(Item(page, IDC_PASS_RAW_MODE));
                      Click(Item(page, IDC_PASS_USE_PORT));
                      SetText(Item(page, IDC_PASS_PORT), u"COM5");
                      Click(Item(page, IDC_PASS_SETTINGS));
                  }),
                  true),
              IDOK);
    // The editor is shared by the whole process, so it is put back before the checks. The later
    // EXPECT on the previous editor confirms that the first call really had removed it.
    SetPassThroughSettingsEditor(installed);
    EXPECT_EQ(previous, nullptr);
    EXPECT_FALSE(rawEnabledWithPort);
    EXPECT_FALSE(portEnabledWithRaw);
    EXPECT_TRUE(portChoiceClearedByRaw);
    // Compares addresses: the editor must be given the session's own settings object, because
    // changes made to a copy would be lost.
    EXPECT_EQ(edited, &sampleSession->Option(opt::PrinterPortSettings));
    EXPECT_TRUE(sampleSession->Get(opt::UsePrinterPort));
    EXPECT_FALSE(sampleSession->Get(opt::UseRawMode));
    EXPECT_FALSE(sampleSession->Get(opt::UseGlobalAdvancedPrintSettings));
    EXPECT_EQ(sampleSession->Option(opt::PrinterPortSettings).port.GetValue(),
              YUnicodeString(u"COM5"));
}

// 0 selects the 128 radio and 1 the 1024 radio. 7 matches neither, so both stay clear, and
// pressing OK without a choice must leave 7 in the session instead of falling back to one of the
// two.
TEST_F(LogPrintTransferPagesTest, PacketSizeRadiosKeepTheStoredValue) {
    const struct {
        int stored;
        bool shows128;
        bool shows1024;
    } cases[] = {{0, true, false}, {1, false, true}, {7, false, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.stored);
        sampleSession->Set(opt::XModemSendPacketSize, test.stored);
        bool shows128 = false;
        bool shows1024 = false;
        EXPECT_EQ(Run(kSessionXModemZModemPage, OkAfter([&](HWND page) {
                          shows128 = IsChecked(Item(page, IDC_XYZ_PACKET_128));
                          shows1024 = IsChecked(Item(page, IDC_XYZ_PACKET_1024));
                      })),
                  IDOK);
        EXPECT_EQ(shows128, test.shows128);
        EXPECT_EQ(shows1024, test.shows1024);
        EXPECT_EQ(sampleSession->Get(opt::XModemSendPacketSize), test.stored);
    }
}

TEST_F(LogPrintTransferPagesTest, AChangedRelativeFolderIsOfferedAsFullPathAndMade) {
    // Yes to "full path?" and to "create?"; No keeps the page with the focus on the edit.
    const struct {
        int answer;
        bool stored;
    } cases[] = {{IDYES, true}, {IDNO, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.answer);
        // The first case creates the folder. It has to be gone again so that the second case also
        // starts from a folder that doesn't exist.
        std::filesystem::remove_all(folder_ / "transfers");
        // In the second case this is the full path stored by the first, so refusing must keep that
        // path and not go back to the fixture's value.
        const YUnicodeString before = sampleSession->Get(opt::UploadDirectory);
        messageAnswer = test.answer;
        bool focused = false;
        const int result =
            Run(kSessionXModemZModemPage, [&](HWND page, int attempt) -> std::optional<int> {
                if (attempt > 1) {
                    focused = GetFocus() == Item(page, IDC_XYZ_UPLOAD);
                    return IDCANCEL;
                }
                SetText(Item(page, IDC_XYZ_UPLOAD), u"transfers");
                return IDOK;
            });
        // Only checks that something was asked. The number of questions depends on the answer,
        // since No already ends it at a question that Yes would pass.
        EXPECT_FALSE(messages.empty());
        if (test.stored) {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(sampleSession->Get(opt::UploadDirectory),
                      YUnicodeString(U16(folder_ / "transfers").c_str()));
            EXPECT_TRUE(std::filesystem::is_directory(folder_ / "transfers"));
        } else {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_TRUE(focused);
            EXPECT_EQ(sampleSession->Get(opt::UploadDirectory), before);
        }
    }
}

// The upload edit starts at /home/tester. A reply that differs from it only in case is the same
// place, so the edit keeps its spelling; a reply naming another folder replaces the text.
TEST_F(LogPrintTransferPagesTest, BrowsingToTheSamePlaceLeavesTheFolderAsTyped) {
    const struct {
        std::u16string reply;
        std::u16string shown;
    } cases[] = {
        {u"/HOME/TESTER", u"/home/tester"},
        {U16(folder_), U16(folder_)},
    };
    for (const auto& test : cases) {
        commonAnswer = IDOK;
        commonReply = test.reply;
        std::u16string shown;
        Run(kSessionXModemZModemPage, [&](HWND page, int) -> std::optional<int> {
            Click(Item(page, IDC_XYZ_UPLOAD_BROWSE));
            shown = TextOf(Item(page, IDC_XYZ_UPLOAD));
            return IDCANCEL;
        });
        ASSERT_EQ(commonDialogs.size(), 1u);
        EXPECT_EQ(shown, test.shown);
    }
}

// A session whose transfer side is "FTP" or "SFTP", served by the test configuration.
class TransferSessionPagesTest : public LogPrintTransferPagesTest {
protected:
    void SetUp() override {
        LogPrintTransferPagesTest::SetUp();
        // Added after the base SetUp and cleared before its TearDown, so the rows are in use only
        // while the fixture configuration exists.
        AddRow(u"SFTP", SessionProtocolTestFactory<1>);
        AddRow(u"FTP", SessionProtocolTestFactory<2>);
    }
    void TearDown() override {
        // The table keeps its rows: these lose their name too, so that no later lookup by
        // name finds them.
        for (const int row : rows_) {
            GetConnectProtocolTable()[row].protocolName = YUnicodeString();
            GetConnectProtocolTable()[row].productId = 0;
            GetConnectProtocolTable()[row].createConfig = nullptr;
        }
        LogPrintTransferPagesTest::TearDown();
    }

private:
    void AddRow(const char16_t* name, ConnectConfigFactory factory) {
        ConnectProtocolTableElement row;
        row.protocolName = name;
        row.productId = kProductFerrowin;
        row.createConfig = factory;
        // Add returns the row's index, which is remembered because it can't be fixed in advance:
        // rows are never removed, so every test using this fixture makes the table two rows
        // longer.
        rows_.push_back(GetConnectProtocolTable().Add(row));
    }
    std::vector<int> rows_;
};

TEST_F(TransferSessionPagesTest, TheRemoteStartingFolderIsStoredAndRolledBackWithTheSession) {
    sampleSession->SetTransferProtocol(u"FTP");
    sampleSession->SetInitialDirectory(u"/pub");
    // Taken once the protocol and /pub are set, so that Rollback returns to /pub and not to the
    // state before this test's own preparation.
    sampleSession->Checkpoint();
    std::u16string shown;
    EXPECT_EQ(Run(kSessionFileTransferPage, OkAfter([&](HWND page) {
                      shown = TextOf(Item(page, IDC_FT_REMOTE));
                      SetText(Item(page, IDC_FT_REMOTE), u"/incoming");
                  })),
              IDOK);
    EXPECT_EQ(shown, u"/pub");
    EXPECT_EQ(sampleSession->GetInitialDirectory(), YUnicodeString(u"/incoming"));
    sampleSession->Rollback();
    EXPECT_EQ(sampleSession->GetInitialDirectory(), YUnicodeString(u"/pub"));

    // Without a transfer connection there is no remote folder to show or set.
    sampleSession->SetTransferProtocol(u"None");
    EXPECT_EQ(Run(kSessionFileTransferPage, OkAfter([&](HWND page) {
                      shown = TextOf(Item(page, IDC_FT_REMOTE));
                      SetText(Item(page, IDC_FT_REMOTE), u"/ignored");
                  })),
              IDOK);
    // The variable still held /pub from the first run, so an empty text here really was read from
    // the page. The text typed afterwards is ignored without a message, and OK still succeeds.
    EXPECT_EQ(shown, u"");
    EXPECT_EQ(sampleSession->GetInitialDirectory(), YUnicodeString());
}

// Digits are read as octal: 0777 is 511, the largest mask allowed, and 1000 is 512, one too many.
// 0888 fails because 8 is not an octal digit. An empty mask is valid and is stored as empty.
TEST_F(TransferSessionPagesTest, TheFileCreationMaskIsOctalUpTo0777) {
    sampleSession->SetTransferProtocol(u"FTP");
    const struct {
        const char16_t* typed;
        bool stored;
    } cases[] = {{u"", true}, {u"0644", true}, {u"0777", true}, {u"0888", false}, {u"1000", false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(std::u16string(test.typed).size());
        // Reset for each case, so a refused mask must leave 0022 and not the mask accepted just
        // before it.
        sampleSession->Set(opt::FileCreationMask, YUnicodeString(u"0022"));
        const int result =
            Run(kSessionFtpSftpPage,
                OkAfter([&](HWND page) { SetText(Item(page, IDC_FTP_MASK), test.typed); }));
        EXPECT_EQ(result, test.stored ? IDOK : IDCANCEL);
        EXPECT_EQ(messages.size(), test.stored ? 0u : 1u);
        EXPECT_EQ(sampleSession->Get(opt::FileCreationMask),
                  YUnicodeString(test.stored ? test.typed : u"0022"));
    }
}

TEST_F(TransferSessionPagesTest, TheMaskFollowsTheTransferProtocolAndTheLock) {
    sampleSession->Set(opt::FileCreationMask, YUnicodeString(u"0640"));
    sampleSession->SetTransferProtocol(u"SFTP");
    bool enabledForSftp = true;
    bool enabledForFtp = false;
    EXPECT_EQ(Run(kSessionFtpSftpPage,
                  [&](HWND page, int) -> std::optional<int> {
                      enabledForSftp = IsWindowEnabled(Item(page, IDC_FTP_MASK)) != FALSE;
                      // The connection page changes the protocol; the dialog refreshes this page.
                      sampleSession->SetTransferProtocol(u"ftp");
                      // Only a refresh makes the page look at the protocol again, so the mask's
                      // state is read after it. The lower-case "ftp" must match just as "FTP"
                      // does.
                      dynamic_cast<YPropertyTreePage*>(Wnd::FromHandle(page))->RefreshPage();
                      enabledForFtp = IsWindowEnabled(Item(page, IDC_FTP_MASK)) != FALSE;
                      return IDOK;
                  }),
              IDOK);
    EXPECT_FALSE(enabledForSftp);
    EXPECT_TRUE(enabledForFtp);
    // The mask was disabled when the page opened for SFTP; that must not clear the stored value.
    EXPECT_EQ(sampleSession->Get(opt::FileCreationMask), YUnicodeString(u"0640"));

    // The session is still on "ftp" from the run above, so here it is the lock, not the protocol,
    // that disables the mask. The lock leaves the choice of file name case enabled.
    std::vector<bool> enabled;
    Run(
        kSessionFtpSftpPage,
        [&](HWND page, int) -> std::optional<int> {
            for (UINT id : {IDC_FTP_OS, IDC_FTP_TIME_ZONE, IDC_FTP_MASK, IDC_FTP_CASE}) {
                enabled.push_back(IsWindowEnabled(Item(page, id)) != FALSE);
            }
            return IDCANCEL;
        },
        false, true);
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, true}));
}

// 15 has no entry in the list, so the combo shows the bare number. Pressing OK must write back 15
// and not a listed system, which the unmodified session proves.
TEST_F(TransferSessionPagesTest, AServerSystemOutsideTheListIsShownAndKept) {
    sampleSession->Set(opt::OperatingSystem, 15);
    sampleSession->Set(opt::FileSystemCase, 2);
    sampleSession->Checkpoint();
    std::u16string system;
    std::u16string nameCase;
    EXPECT_EQ(Run(kSessionFtpSftpPage, OkAfter([&](HWND page) {
                      system = SelectedComboText(Item(page, IDC_FTP_OS));
                      nameCase = SelectedComboText(Item(page, IDC_FTP_CASE));
                  })),
              IDOK);
    EXPECT_EQ(system, u"15");
    EXPECT_EQ(nameCase, u"Lowercase");
    EXPECT_FALSE(sampleSession->IsModified());
}

// A stored "europe/berlin" selects the listed zone but keeps its own spelling in the session,
// since OK leaves the session unmodified. An unknown zone is shown as it is stored, and an empty
// one stands for automatic detection.
TEST_F(TransferSessionPagesTest, AStoredTimeZoneIsFoundIgnoringCaseOrKeptWhenUnknown) {
    const struct {
        const char16_t* stored;
        const char16_t* shown;
    } cases[] = {
        {u"", u"Automatic detect"},
        {u"europe/berlin", u"(UTC+01:00) Europe/Berlin"},
        {u"Mars/Olympus_Mons", u"Mars/Olympus_Mons"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::u16string(test.stored).size());
        sampleSession->Set(opt::TimeZone, YUnicodeString(test.stored));
        sampleSession->Checkpoint();
        std::u16string shown;
        EXPECT_EQ(Run(kSessionFtpSftpPage, OkAfter([&](HWND page) {
                          shown = SelectedComboText(Item(page, IDC_FTP_TIME_ZONE));
                      })),
                  IDOK);
        EXPECT_EQ(shown, test.shown);
        EXPECT_FALSE(sampleSession->IsModified());
    }
}

TEST_F(TransferSessionPagesTest, TheSessionsRollbackUndoesWhatThePagesChanged) {
    sampleSession->SetTransferProtocol(u"FTP");
    sampleSession->SetInitialDirectory(u"/pub");
    // Stands in for the port dialog and changes a value inside the port settings object, so that
    // the rollback is tested on nested settings as well as on plain options.
    const PassThroughSettingsEditor installed =
        SetPassThroughSettingsEditor([](YSerialDeviceConfig& settings, Wnd*) {
            settings.baudRate.SetValue(300);
            return true;
        });
    sampleSession->Checkpoint();
    // Read before the pages run, as the value that Rollback must bring back.
    const int baudRate = sampleSession->Option(opt::PrinterPortSettings).baudRate.GetValue();
    commonAnswer = IDOK;
    // Two lines are enough for this reply: the face name and 140, which is 14 points.
    commonReply = u"Courier New\n140";
    EXPECT_EQ(Run(kSessionPrintingPage, OkAfter([](HWND page) {
                      Click(Item(page, IDC_SESSION_PRINT_USE_GLOBAL));
                      Click(Item(page, IDC_SESSION_PRINT_CHOOSE_FONT));
                      SetText(Item(page, IDC_SESSION_PRINT_TOP), u"1.25");
                  }),
                  true),
              IDOK);
    EXPECT_EQ(Run(kSessionAdvancedPrintingPage, OkAfter([](HWND page) {
                      Click(Item(page, IDC_PASS_USE_GLOBAL));
                      Click(Item(page, IDC_PASS_USE_PORT));
                      Click(Item(page, IDC_PASS_SETTINGS));
                  }),
                  true),
              IDOK);
    EXPECT_EQ(Run(kSessionFileTransferPage,
                  OkAfter([](HWND page) { SetText(Item(page, IDC_FT_REMOTE), u"/incoming"); })),
              IDOK);
    SetPassThroughSettingsEditor(installed);
    // Shows that the edits really arrived. Without these two checks the rollback checks below
    // could pass even if the pages had stored nothing.
    EXPECT_EQ(sampleSession->Option(opt::PrinterPortSettings).baudRate.GetValue(), 300);
    EXPECT_EQ(sampleSession->Get(opt::PrinterFont).lfPointSize, 140);

    sampleSession->Rollback();
    EXPECT_FALSE(sampleSession->IsModified());
    EXPECT_EQ(sampleSession->Option(opt::PrinterPortSettings).baudRate.GetValue(), baudRate);
    EXPECT_EQ(sampleSession->Get(opt::PrinterFont).lfPointSize, 100);
    EXPECT_EQ(sampleSession->Get(opt::PageMargins), YMarginData(0.5, 0.5, 0.5, 0.5));
    EXPECT_EQ(sampleSession->GetInitialDirectory(), YUnicodeString(u"/pub"));
}

// Each page gets the same scripted edit twice: first ended by Cancel, which must leave the session
// unmodified, then by OK, whose changes are collected for the golden file.
TEST_F(TransferSessionPagesTest, AScriptedEditOfEachPageChangesItsOptionsOnOkAndNoneOnCancel) {
    sampleSession->SetTransferProtocol(u"FTP");
    sampleSession->Checkpoint();
    const struct {
        const PageDescriptor* page;
        std::function<void(HWND)> edit;
    } pages[] = {
        {&kSessionLogFilePage,
         [](HWND page) {
             SetText(Item(page, IDC_LOG_FILENAME), u"%S-%M%D.log");
             Click(Item(page, IDC_LOG_START_ON_CONNECT));
             Click(Item(page, IDC_LOG_APPEND));
             SetText(Item(page, IDC_LOG_CUSTOM_DISCONNECT), u"bye");
             // Comes after the disconnect text, because this box is disabled while the custom
             // texts are blank and the click would then do nothing.
             Click(Item(page, IDC_LOG_ONLY_CUSTOM));
         }},
        {&kSessionPrintingPage,
         [](HWND page) {
             Click(Item(page, IDC_SESSION_PRINT_USE_GLOBAL));
             SetText(Item(page, IDC_SESSION_PRINT_BOTTOM), u"0.75");
         }},
        {&kSessionAdvancedPrintingPage,
         [](HWND page) {
             Click(Item(page, IDC_PASS_USE_GLOBAL));
             Click(Item(page, IDC_PASS_BUFFER));
             Click(Item(page, IDC_PASS_RAW_MODE));
             Click(Item(page, IDC_PASS_BLACK_ON_WHITE));
         }},
        {&kSessionXModemZModemPage,
         [](HWND page) {
             Click(Item(page, IDC_XYZ_PACKET_1024));
             Click(Item(page, IDC_XYZ_DISABLE_ZMODEM));
             // An empty folder must be accepted without a question, as the loop expects no
             // messages. The "/" typed as the local folder further down is chosen likewise: it is
             // a full path that already exists.
             SetText(Item(page, IDC_XYZ_DOWNLOAD), u"");
         }},
        {&kSessionFileTransferPage,
         [](HWND page) {
             SetText(Item(page, IDC_FT_LOCAL), u"/");
             Click(Item(page, IDC_FT_RESOLVE_LINKS));
         }},
        {&kSessionFtpSftpPage,
         [](HWND page) {
             // Entries are picked by position, so reordering one of these lists can change the
             // golden text even though the page still works.
             ChooseEntry(Item(page, IDC_FTP_OS), 1);
             ChooseEntry(Item(page, IDC_FTP_TIME_ZONE), 7);
             ChooseEntry(Item(page, IDC_FTP_CASE), 2);
             SetText(Item(page, IDC_FTP_MASK), u"022");
         }},
    };
    std::string dump;
    for (const auto& test : pages) {
        SCOPED_TRACE(test.page->templateId);
        EXPECT_EQ(Run(
                      *test.page,
                      [&](HWND page, int) -> std::optional<int> {
                          test.edit(page);
                          return IDCANCEL;
                      },
                      true),
                  IDCANCEL);
        EXPECT_FALSE(sampleSession->IsModified());
        // A printer is reported for all the pages because the two printing pages store nothing
        // without one; the others share the call.
        EXPECT_EQ(Run(*test.page, OkAfter(test.edit), true), IDOK);
        EXPECT_TRUE(messages.empty());
        // Collected before the rollback, since afterwards there would be no modified options to
        // list. The rollback then gives the next page a clean session, so its section holds its
        // own changes only.
        dump += std::to_string(test.page->templateId) + "\n" +
                ModifiedOptions("session", *sampleSession.Get());
        sampleSession->Rollback();
    }
    // The sections follow the order of the table above and are headed by template id, so
    // reordering the pages or renumbering a template changes the expected text too.
    ExpectGolden(std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "golden" / "pages" /
                     "session_log_print_transfer_edits.txt",
                 dump);
}

}  // namespace
