// The Global Options pages "View", "FTP" and "Sound" over the fixture configuration: the
// number style and the log buffer's range, the socket buffers shown as radio buttons and a
// size with its range, passive connections as 2 and 1, the sound files' check (a folder or
// a missing file refused, a text that cannot be expanded reported and kept, texts stored as
// typed), the play buttons following their edits and playing through the sound back end, and
// the browse starting in the system's sound folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "foundation/report.h"
#include "foundation/report_router.h"
#include "linkdesk/options/global_terminal_view_resources.h"
#include "linkdesk/options/pages/global_transfer_view_pages.h"
#include "linkdesk/options/testing/dialog_dump.h"
#include "linkdesk/options/tests/global_pages_fixture.h"
#include "platform/controls/edit.h"
#include "platform/framework/common_dialogs.h"
#include "platform/sound.h"

using namespace platform;
using namespace dialogtest;

namespace {

constexpr const PageDescriptor* kTransferTree[] = {&kGlobalViewPage, &kGlobalFtpPage,
                                                   &kGlobalSoundPage};

// Records the reports published on the thread.
class SoundPageReports : public YReportMessageRouter {
public:
    void RouteReport(IReportMessageParams* report) override { codes.push_back(report->GetCode()); }
    // Codes in order of arrival. The router belongs to the fixture and so outlives the cases of a
    // loop; a test that counts reports per case has to clear this first.
    std::vector<DWORD> codes;
};

// Adds what the Sound page needs to the base fixture: an existing file ring.wav, an existing
// folder, an environment variable leading to both, and recorders for played sounds and published
// reports.
class GlobalTransferViewPagesTest : public GlobalPagesTest {
protected:
    void SetUp() override {
        GlobalPagesTest::SetUp();
        previousSound_ = SetSoundBackEnd(sound_);
        // Set before the getter is installed, so that a report published right afterwards already
        // finds a router.
        current_ = &router_;
        SetThreadReportMessageRouterGetter(&CurrentRouter);
        WriteBytes("ring.wav", "RIFF");
        // A folder that exists, so a check for mere existence would wrongly accept it. The
        // variable set next is joined to names without a separator, as in
        // %ONDREL_SOUND_TEST_FOLDER%ring.wav, so its value has to end with one.
        std::filesystem::create_directories(Native("sounds"));
        ::setenv("ONDREL_SOUND_TEST_FOLDER", Native("").c_str(), 1);
    }
    // Undoes SetUp in reverse. The getter goes before current_ is cleared, so it is not asked for
    // a router that is gone, and the previous back end returns before the base fixture is torn
    // down. Anything left installed would reach into the next test.
    void TearDown() override {
        ::unsetenv("ONDREL_SOUND_TEST_FOLDER");
        SetThreadReportMessageRouterGetter(nullptr);
        current_ = nullptr;
        SetSoundBackEnd(previousSound_);
        GlobalPagesTest::TearDown();
    }

    // Shared with the installed back end, so a test can end a sound or read the recorded lines
    // while the pages play through the same object.
    std::shared_ptr<RecordingSoundBackEnd> sound_ = std::make_shared<RecordingSoundBackEnd>();
    SoundPageReports router_;

private:
    std::shared_ptr<SoundBackEnd> previousSound_;
    static YReportMessageRouter* CurrentRouter() { return current_; }
    // Static because the getter is passed as a plain function with no object to look at; it points
    // at the router of the fixture now running.
    static inline SoundPageReports* current_ = nullptr;
};

TEST_F(GlobalTransferViewPagesTest, TheNumberStyleIsShownByValueAndStoredBack) {
    const struct {
        int stored;
        std::vector<std::u16string> entries;
        int selected;
    } cases[] = {
        {1, {u"Punctuated", u"Abbreviated"}, 0},
        {2, {u"Punctuated", u"Abbreviated"}, 1},
        // Not a style: shown as it is and kept, not replaced by another value.
        {7, {u"Punctuated", u"Abbreviated", u"7"}, 2},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.stored);
        // The style is written afresh for each case, so no rollback is needed. With 7 the list
        // grows a third entry, u"7", at index 2, and OK without touching the combo box must write
        // 7 back.
        config->Set(opt::global::TransferViewNumberStyle, entry.stored);
        GlobalPagesDialog dialog(*config.Get(), kTransferTree);
        DialogDriver driver([&](HWND, int) -> std::optional<int> {
            const HWND style = dialog.On(IDD_GLOBAL_VIEW, IDC_GV_NUMBER_STYLE);
            EXPECT_EQ(ComboEntries(style), entry.entries);
            EXPECT_EQ(SendMessageW(style, CB_GETCURSEL, 0, 0), entry.selected);
            return IDOK;
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(config->Get(opt::global::TransferViewNumberStyle), entry.stored);
    }
}

// Tries both ends of the range and the values just outside. An accepted text closes the dialog on
// the first attempt; a refused one brings the callback back for a second, which cancels. The
// result of DoModal therefore tells the two apart.
TEST_F(GlobalTransferViewPagesTest, TheLogBufferKeepsItsRange) {
    const struct {
        const char16_t* text;
        bool accepted;
    } cases[] = {{u"49", false}, {u"50", true}, {u"32500", true}, {u"32501", false}};
    for (const auto& entry : cases) {
        const std::u16string text(entry.text);
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        GlobalPagesDialog dialog(*config.Get(), kTransferTree);
        DialogDriver driver([&](HWND, int attempt) -> std::optional<int> {
            if (attempt == 1) {
                SetText(dialog.On(IDD_GLOBAL_VIEW, IDC_GV_LOG_BUFFER), entry.text);
                return IDOK;
            }
            // Reached when OK was refused: one message has been shown, and the focus is back on
            // the edit at fault.
            EXPECT_EQ(driver.messages,
                      (std::vector<std::u16string>{u"Enter a whole number from 50 to 32500."}));
            EXPECT_EQ(GetFocus(), dialog.On(IDD_GLOBAL_VIEW, IDC_GV_LOG_BUFFER));
            return IDCANCEL;
        });
        EXPECT_EQ(dialog.DoModal(), entry.accepted ? IDOK : IDCANCEL);
        if (entry.accepted) {
            EXPECT_EQ(config->Get(opt::global::LogBufferSize),
                      std::stoi(std::string(text.begin(), text.end())));
        }
        config->Rollback();
    }
}

// Both -1 and 0 mean the default: the size edit is disabled and shows 8192, yet -1 is what gets
// saved, so a stored 0 turns into -1 by pressing OK alone. A stored 4096 selects the other radio
// button and is kept.
TEST_F(GlobalTransferViewPagesTest, BuffersShowAsDefaultOrSizeAndAreStoredAsMinusOneOrTheSize) {
    const struct {
        int stored;
        bool sized;
        const char16_t* shown;
        int saved;
    } cases[] = {
        {-1, false, u"8192", -1},
        {0, false, u"8192", -1},
        {4096, true, u"4096", 4096},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.stored);
        config->Set(opt::global::ReceiveBufferSize, entry.stored);
        config->Set(opt::global::SendBufferSize, entry.stored);
        GlobalPagesDialog dialog(*config.Get(), kTransferTree);
        DialogDriver driver([&](HWND, int) -> std::optional<int> {
            dialog.Show(IDD_GLOBAL_FTP);
            // Relies on consecutive control ids for both buffers: the default radio button, then
            // the sized one at +1, then the size edit at +2. Renumbering the resources would make
            // these checks look at other controls.
            for (UINT radio : {IDC_GF_RECEIVE_DEFAULT, IDC_GF_SEND_DEFAULT}) {
                EXPECT_EQ(IsChecked(dialog.On(IDD_GLOBAL_FTP, radio)), !entry.sized);
                EXPECT_EQ(IsChecked(dialog.On(IDD_GLOBAL_FTP, radio + 1)), entry.sized);
                const HWND size = dialog.On(IDD_GLOBAL_FTP, radio + 2);
                EXPECT_EQ(TextOf(size), entry.shown);
                EXPECT_EQ(IsWindowEnabled(size) != FALSE, entry.sized);
            }
            return IDOK;
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(config->Get(opt::global::ReceiveBufferSize), entry.saved);
        EXPECT_EQ(config->Get(opt::global::SendBufferSize), entry.saved);
    }
}

// Here the size is checked on leaving the FTP page, not on OK, so a refusal shows within the same
// callback run and no attempt number is needed. The edit follows its radio button by one id.
TEST_F(GlobalTransferViewPagesTest, AChosenSizeMustLieBetween1024And65536) {
    const struct {
        UINT sizedRadio;
        const char16_t* text;
        bool accepted;
    } cases[] = {
        {IDC_GF_RECEIVE_SIZED, u"1023", false},
        {IDC_GF_RECEIVE_SIZED, u"1024", true},
        {IDC_GF_SEND_SIZED, u"65536", true},
        {IDC_GF_SEND_SIZED, u"65537", false},
    };
    for (const auto& entry : cases) {
        const std::u16string text(entry.text);
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        GlobalPagesDialog dialog(*config.Get(), kTransferTree);
        DialogDriver driver([&](HWND, int) -> std::optional<int> {
            dialog.Show(IDD_GLOBAL_FTP);
            const HWND size = dialog.On(IDD_GLOBAL_FTP, entry.sizedRadio + 1);
            // Depends on the buffer still being at its default. The last case uses the send buffer
            // after the case before it stored 65536 there, so without the rollback at the end of
            // the loop this would fail.
            EXPECT_FALSE(IsWindowEnabled(size));
            Click(dialog.On(IDD_GLOBAL_FTP, entry.sizedRadio));
            EXPECT_TRUE(IsWindowEnabled(size));
            SetText(size, entry.text);
            // Changing the page triggers the check. With 1023 or 65537 the switch is refused,
            // leaving the FTP page current.
            dialog.Show(IDD_GLOBAL_VIEW);
            if (entry.accepted) {
                EXPECT_TRUE(driver.messages.empty());
                return IDOK;
            }
            EXPECT_EQ(driver.messages, (std::vector<std::u16string>{
                                           u"Please enter a buffer size between 1024 and 65536."}));
            EXPECT_EQ(dialog.GetCurrentPage(), &dialog.Page(IDD_GLOBAL_FTP));
            EXPECT_EQ(GetFocus(), size);
            DWORD start = 0;
            DWORD end = 0;
            SendMessageW(size, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
            // The refused text is fully selected, ready to be typed over: for u"1023" the
            // selection runs from 0 to 4, the end being exclusive.
            EXPECT_EQ(start, 0u);
            EXPECT_EQ(end, text.size());
            return IDCANCEL;
        });
        EXPECT_EQ(dialog.DoModal(), entry.accepted ? IDOK : IDCANCEL);
        if (entry.accepted) {
            const int stored = entry.sizedRadio == IDC_GF_RECEIVE_SIZED
                                   ? config->Get(opt::global::ReceiveBufferSize)
                                   : config->Get(opt::global::SendBufferSize);
            EXPECT_EQ(stored, std::stoi(std::string(text.begin(), text.end())));
        }
        config->Rollback();
    }
}

// The two rounds build on each other, so the order 1, 2 matters and config is not rolled back
// between them. Each round toggles both boxes: the first goes from passive to 1 and sets the
// server-to-server option to 1, the second brings back 2 and 0.
TEST_F(GlobalTransferViewPagesTest, PassiveConnectionsAreStoredAsTwoAndActiveOnesAsOne) {
    for (const int expected : {1, 2}) {
        SCOPED_TRACE(expected);
        GlobalPagesDialog dialog(*config.Get(), kTransferTree);
        DialogDriver driver([&](HWND, int) -> std::optional<int> {
            dialog.Show(IDD_GLOBAL_FTP);
            Click(dialog.On(IDD_GLOBAL_FTP, IDC_GF_PASSIVE));
            Click(dialog.On(IDD_GLOBAL_FTP, IDC_GF_NO_SERVER_TO_SERVER));
            return IDOK;
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(config->Get(opt::global::DataConnectionType), expected);
        EXPECT_EQ(config->Get(opt::global::DisableServerToServerTransfers), expected == 1 ? 1 : 0);
    }
}

// A text that expands must name an existing file, or be empty. One that cannot be expanded, such
// as u"ring.wav%" with its lone percent sign, is accepted but publishes one report. What is stored
// is the typed text with the variable still in it.
TEST_F(GlobalTransferViewPagesTest, SoundFilesMustBeFilesAndAreStoredAsTyped) {
    const struct {
        const char* name;
        const char16_t* text;
        bool accepted;
        bool reported;
    } cases[] = {
        {"empty", u"", true, false},
        {"a file", u"%ONDREL_SOUND_TEST_FOLDER%ring.wav", true, false},
        {"a folder", u"%ONDREL_SOUND_TEST_FOLDER%sounds", false, false},
        {"missing", u"%ONDREL_SOUND_TEST_FOLDER%gone.wav", false, false},
        {"cannot be expanded", u"ring.wav%", true, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        router_.codes.clear();
        GlobalPagesDialog dialog(*config.Get(), kTransferTree);
        DialogDriver driver([&](HWND, int attempt) -> std::optional<int> {
            // Looked up ahead of the attempt check because both runs need it: the first to type
            // the text, the second to see that the focus returned to it.
            const HWND edit = dialog.On(IDD_GLOBAL_SOUND, IDC_GS_COMPLETE);
            if (attempt == 1) {
                dialog.Show(IDD_GLOBAL_SOUND);
                SetText(edit, entry.text);
                return IDOK;
            }
            EXPECT_EQ(driver.messages, (std::vector<std::u16string>{u"Invalid sound file."}));
            EXPECT_EQ(GetFocus(), edit);
            return IDCANCEL;
        });
        EXPECT_EQ(dialog.DoModal(), entry.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(router_.codes.size(), entry.reported ? 1u : 0u);
        if (entry.accepted) {
            EXPECT_EQ(config->Get(opt::global::TransferCompleteSoundFile),
                      YUnicodeString(entry.text));
        }
        config->Rollback();
    }
}

// The button follows its own edit as the text changes: filling the error sound enables its play
// button and leaves the connect one disabled. Emptying the text disables it again.
TEST_F(GlobalTransferViewPagesTest, PlayButtonsFollowTheirEditsAndPlayTheExpandedFile) {
    GlobalPagesDialog dialog(*config.Get(), kTransferTree);
    DialogDriver driver([&](HWND, int) -> std::optional<int> {
        dialog.Show(IDD_GLOBAL_SOUND);
        const HWND play = dialog.On(IDD_GLOBAL_SOUND, IDC_GS_ERROR_PLAY);
        EXPECT_FALSE(IsWindowEnabled(play));
        SetText(dialog.On(IDD_GLOBAL_SOUND, IDC_GS_ERROR), u"%ONDREL_SOUND_TEST_FOLDER%ring.wav");
        EXPECT_TRUE(IsWindowEnabled(play));
        EXPECT_FALSE(IsWindowEnabled(dialog.On(IDD_GLOBAL_SOUND, IDC_GS_CONNECT_PLAY)));
        Click(play);
        // Ends the first sound, so that the next click happens with nothing playing and its
        // silence is due to the missing file.
        sound_->EndSound();
        // A file that is not there plays nothing, not the default sound.
        SetText(dialog.On(IDD_GLOBAL_SOUND, IDC_GS_ERROR), u"/no/such/bell.wav");
        Click(play);
        SetText(dialog.On(IDD_GLOBAL_SOUND, IDC_GS_ERROR), u"");
        EXPECT_FALSE(IsWindowEnabled(play));
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Three texts and two clicks leave a single line, holding the expanded path and not the typed
    // variable.
    EXPECT_EQ(sound_->Lines(), (std::vector<std::string>{"play " + Native("ring.wav")}));
}

TEST_F(GlobalTransferViewPagesTest, BrowsingStartsFromTheTextOrTheSystemSoundFolder) {
    config->Set(opt::global::ConnectSoundFile,
                YUnicodeString(u"%ONDREL_SOUND_TEST_FOLDER%ring.wav"));
    GlobalPagesDialog dialog(*config.Get(), kTransferTree);
    DialogDriver driver([&](HWND, int) -> std::optional<int> {
        dialog.Show(IDD_GLOBAL_SOUND);
        // The reply for the file picker has to be in place before the click, since the picker is
        // answered while Click is still running.
        driver.commonAnswer = IDOK;
        driver.commonReply = u"/sounds/bell.wav";
        Click(dialog.On(IDD_GLOBAL_SOUND, IDC_GS_DISCONNECT_BROWSE));
        EXPECT_EQ(TextOf(dialog.On(IDD_GLOBAL_SOUND, IDC_GS_DISCONNECT)), u"/sounds/bell.wav");
        EXPECT_TRUE(IsWindowEnabled(dialog.On(IDD_GLOBAL_SOUND, IDC_GS_DISCONNECT_PLAY)));
        // The file the text names already: the text stays as typed.
        driver.commonReply = WideText(Native("ring.wav"));
        Click(dialog.On(IDD_GLOBAL_SOUND, IDC_GS_CONNECT_BROWSE));
        EXPECT_EQ(TextOf(dialog.On(IDD_GLOBAL_SOUND, IDC_GS_CONNECT)),
                  u"%ONDREL_SOUND_TEST_FOLDER%ring.wav");
        driver.commonAnswer = IDCANCEL;
        return IDCANCEL;
    });
    // Has to exist before DoModal, as it collects the titles and flags of the pickers opened
    // meanwhile.
    const CommonDialogTitles seen;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(seen.titles, (std::vector<std::u16string>{u"Browse For Disconnect Sound File",
                                                        u"Browse For Connect Sound File"}));
    // Masked so that both flags are required while other flags remain free to change.
    EXPECT_EQ(seen.flags[0] & (OFN_HIDEREADONLY | OFN_PATHMUSTEXIST),
              OFN_HIDEREADONLY | OFN_PATHMUSTEXIST);
    // Where each picker started: the empty disconnect text gives the system folder with a *.wav
    // pattern, the connect text gives its expanded file.
    EXPECT_EQ(driver.commonDialogs,
              (std::vector<std::u16string>{std::u16string(kSystemSoundFolder) + u"/*.wav",
                                           WideText(Native("ring.wav"))}));
}

}  // namespace
