// The library's dialogs as the configuration model's user prompts: installed when the
// library is loaded, a message box for each message, and the download offer's dialog with
// its texts and the choices that continue, exit, or exit with the download page opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/report.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/tests/prompt_recorder.h"
#include "linkdesk/config/user_prompts.h"
#include "linkdesk/messages.h"
#include "platform/framework/message_box.h"
#include "platform/framework/shell_execute.h"
#include "platform/framework/tests/test_controls.h"
#include "platform/framework/wnd.h"
#include "platform/text.h"
#include "platform/window/window.h"

namespace {

// Each test scripts the button to press on a PromptRecorder, calls the prompts object that
// GetUserPrompts returns, and then compares the returned value with what the recorder saw. The
// fixture swaps the process-wide shell handler for one that only records, so a page that would
// open in a browser ends up in opened_ as "verb file". Text is turned into UTF-8 on the way so
// that it compares with plain literals and prints legibly when a check fails.
std::string DialogPromptText(const char16_t* text) {
    return platform::FromUtf16(text, platform::CP_UTF8);
}

class DialogPromptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::test::RegisterTestControls();
        // The handler in place before is kept because TearDown must put it back: the lambda
        // captures this fixture and would dangle if it stayed installed after the test.
        previousShell_ = platform::SetShellExecuteHandler(
            [this](const std::u16string& verb, const std::u16string& file) {
                opened_.push_back(DialogPromptText((verb + u" " + file).c_str()));
                // ShellExecute reports success as a value above 32, so 33 tells the caller that
                // the page opened.
                return platform::LONG_PTR{33};
            });
    }
    void TearDown() override { platform::SetShellExecuteHandler(previousShell_); }

    std::vector<std::string> opened_;
    platform::ShellExecuteHandler previousShell_;
};

}  // namespace

TEST_F(DialogPromptsTest, AMessageIsAMessageBoxWithItsButtons) {
    PromptRecorder prompts;
    // No is not the default button of a Yes/No box, so getting IDNO back shows that the scripted
    // answer reached the caller.
    prompts.Answer(platform::IDNO);
    YReportMessageParams report(LDK_E_SIBLING_LAUNCH_FAILED, GetLinkdeskModule());
    report.AddInsert(u"Ferrowin");
    report.AddInsert(u"/opt/ferrowin");
    EXPECT_EQ(GetUserPrompts().ShowMessage(report, platform::MB_YESNO), platform::IDNO);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    // The low four bits of a message box type hold its button set; the mask drops icon and other
    // flags that may have been added.
    EXPECT_EQ(prompts.Prompts()[0].type & 0xF, platform::MB_YESNO);
    EXPECT_NE(prompts.Prompts()[0].text.find(u"Ferrowin could not be launched"),
              std::u16string::npos);
}

TEST_F(DialogPromptsTest, TheDownloadOfferNamesTheProductsAndOpensThePageOnRequest) {
    ProtocolDownloadOffer offer;
    offer.caption = u"Quelltern";
    offer.rowProduct = u"Ferrowin";
    offer.upgradeProduct = u"Ferrowin";
    offer.sessionKind = u"file transfer";
    offer.downloadUrl = u"https://www.yorlith.com/go.php?pid=Ferrowin&guid=x";
    const struct {
        const char* name;
        int button;
        DownloadOfferChoice choice;
        std::vector<std::string> opened;
    } cases[] = {
        {"continue", 2042, DownloadOfferChoice::Continue, {}},
        {"exit", 2043, DownloadOfferChoice::Exit, {}},
        {"download",
         3,
         DownloadOfferChoice::Exit,
         {"open https://www.yorlith.com/go.php?pid=Ferrowin&guid=x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // opened_ belongs to the fixture and outlives a loop pass, so it is emptied to let each
        // row be compared with its own list alone.
        opened_.clear();
        PromptRecorder prompts;
        prompts.Answer(c.button);
        std::vector<std::string> texts;
        // The controls can be read only while the dialog is up, so their texts are copied out here
        // and compared after the call has returned.
        prompts.Inspect([&texts](const platform::ModalPrompt& prompt) {
            EXPECT_EQ(prompt.templateId, 11471u);
            for (const platform::UINT id : {1301u, 11455u, 3u}) {
                char16_t text[512] = {};
                platform::GetWindowTextW(platform::Wnd::FromHandle(prompt.window)->GetDlgItem(id),
                                         text, 512);
                texts.push_back(DialogPromptText(text));
            }
            char16_t caption[64] = {};
            platform::GetWindowTextW(prompt.window, caption, 64);
            texts.push_back(DialogPromptText(caption));
        });
        EXPECT_EQ(GetUserPrompts().OfferProtocolDownload(offer), c.choice);
        EXPECT_EQ(opened_, c.opened);
        // The order is that of the reads: controls 1301, 11455 and 3, then the window caption,
        // which comes from offer.caption. Comparing the whole vector also shows that one dialog
        // was inspected: none would leave it empty, two would give eight entries.
        EXPECT_EQ(texts, (std::vector<std::string>{
                             "In order for integration with Ferrowin to work correctly, a "
                             "compatible version of Ferrowin must be installed.  You can either "
                             "upgrade Ferrowin or continue, with integration temporarily "
                             "disabled.",
                             "It is strongly recommended that if you continue without upgrading "
                             "Ferrowin, you do not modify any sessions that are configured for "
                             "file transfer.",
                             "&Download Ferrowin ...", "Quelltern"}));
    }
}
