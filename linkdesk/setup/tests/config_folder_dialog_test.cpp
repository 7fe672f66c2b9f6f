// The configuration-folder dialog: its texts for each product, and OK, which ends the dialog
// only with a folder that could be made and written, and otherwise warns and stays open.
#include "linkdesk/setup/config_folder_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "foundation/tests/temp_folder_fixture.h"
#include "linkdesk/config/tests/prompt_recorder.h"
#include "platform/framework/message_box.h"
#include "platform/framework/tests/test_controls.h"
#include "platform/framework/wnd.h"
#include "platform/text.h"
#include "platform/window/window.h"

namespace {

// Drives the real modal dialog through a PromptRecorder, which supplies queued answers and keeps a
// record of what was shown. One test reads the texts while the dialog is open, one accepts a
// folder that does not exist yet, and one goes through unusable folders. Answers must be queued
// before DoModal, in the order in which the prompts will appear. The folders live below the
// fixture's temporary folder, named by Path for the dialog and by Native for the file system
// calls.
std::string DialogText(platform::HWND window) {
    char16_t text[512] = {};
    platform::GetWindowTextW(window, text, 512);
    return platform::FromUtf16(text, platform::CP_UTF8);
}

// Goes through the Wnd object of the prompt's window handle, because the items are looked up by
// the id constants of ConfigFolderDialog.
platform::HWND DialogItem(const platform::ModalPrompt& prompt, platform::UINT id) {
    return platform::Wnd::FromHandle(prompt.window)->GetDlgItem(id);
}

class ConfigFolderDialogTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        platform::test::RegisterTestControls();
    }
};

}  // namespace

TEST_F(ConfigFolderDialogTest, TheTextsNameTheProductWithItsMark) {
    // The last case is a name without a mark of its own: its mark is a space, which is why "Other
    // ." is expected with a gap before the full stop.
    const struct {
        const char16_t* product;
        const char* introduction;
    } cases[] = {
        {u"Ondrel",
         "This is the first time that you have run this version of Ondrel\u2122.  Ondrel needs "
         "to set a folder where configuration data can be stored."},
        {u"Ferrowin",
         "This is the first time that you have run this version of Ferrowin\u00AE.  Ferrowin "
         "needs to set a folder where configuration data can be stored."},
        {u"Other",
         "This is the first time that you have run this version of Other .  Other needs to set "
         "a folder where configuration data can be stored."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.introduction);
        PromptRecorder prompts;
        prompts.Answer(platform::IDCANCEL);
        std::string caption;
        std::string introduction;
        std::string folder;
        // The texts are copied out while the dialog is showing, because its controls cannot be
        // read once DoModal has returned.
        prompts.Inspect([&](const platform::ModalPrompt& prompt) {
            caption = DialogText(prompt.window);
            introduction = DialogText(DialogItem(prompt, ConfigFolderDialog::kIntroductionId));
            folder = DialogText(DialogItem(prompt, ConfigFolderDialog::kFolderId));
        });
        ConfigFolderDialog dialog(YUnicodeString(u"/start/here"), YUnicodeString(c.product),
                                  nullptr, nullptr);
        EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
        EXPECT_EQ(caption, platform::FromUtf16(c.product, platform::CP_UTF8));
        EXPECT_EQ(introduction, c.introduction);
        EXPECT_EQ(folder, "/start/here");
    }
}

TEST_F(ConfigFolderDialogTest, OkMakesTheFolderAndEndsWithItsFullPath) {
    PromptRecorder prompts;
    // No answer is queued here, so the test relies on the recorder ending the dialog with OK by
    // default.
    ConfigFolderDialog dialog(Path("made/below/config"), YUnicodeString(u"Ondrel"), nullptr,
                              nullptr);
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    EXPECT_TRUE(std::filesystem::is_directory(Native("made/below/config")));
    EXPECT_TRUE(dialog.GetPath() == Path("made/below/config"));
    // The proof of writing leaves nothing behind.
    EXPECT_TRUE(std::filesystem::is_empty(Native("made/below/config")));
    // The dialog itself counts as a prompt, so exactly one means that no warning was shown.
    EXPECT_EQ(prompts.Prompts().size(), 1u);
}

TEST_F(ConfigFolderDialogTest, AFolderThatCannotBeMadeOrWrittenWarnsAndKeepsTheDialogOpen) {
    // A plain file as the parent makes "file/below" impossible to create, even for root.
    WriteBytes("file", "in the way");
    // Mode 0500 lets the owner list and enter the folder but not create anything in it. It is set
    // back to 0700 after the cases.
    std::filesystem::create_directories(Native("locked"));
    ::chmod(Native("locked").c_str(), 0500);
    const bool root = ::geteuid() == 0;  // root may write any folder
    const struct {
        const char* folder;
        const char* warning;
        bool deniedToUsersOnly;
    } cases[] = {
        {"locked", "Access to the following folder is denied:", true},
        {"locked/below", "Access to the following folder is denied:", true},
        {"file/below", "The folder is not valid:", false},
        {"", "The folder is not valid:", false},
    };
    for (const auto& c : cases) {
        if (c.deniedToUsersOnly && root) {
            continue;
        }
        SCOPED_TRACE(c.folder);
        PromptRecorder prompts;
        prompts.Answer(platform::IDOK);      // the dialog's OK
        prompts.Answer(platform::IDOK);      // the warning
        prompts.Answer(platform::IDCANCEL);  // the dialog, asked again
        // The empty case bypasses Path, so that the dialog starts with an empty field and not with
        // a path below the temporary folder.
        const YUnicodeString folder = *c.folder != 0 ? Path(c.folder) : YUnicodeString();
        ConfigFolderDialog dialog(folder, YUnicodeString(u"Ondrel"), nullptr, nullptr);
        EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
        const auto shown = prompts.Prompts();
        // The three prompts are the dialog, the warning and the dialog again. The count must hold
        // before the entries are indexed below.
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[1].kind, platform::ModalPrompt::Kind::MessageBox);
        EXPECT_EQ(shown[1].type & platform::MB_ICONMASK, platform::MB_ICONWARNING);
        // rfind with position 0 can match only at the start, so this checks how the warning begins
        // and leaves the rest of its text open.
        EXPECT_EQ(platform::FromUtf16(shown[1].text, platform::CP_UTF8).rfind(c.warning, 0), 0u);
        // Attempt 2 shows that the same dialog was asked again after the warning, not a new one
        // opened.
        EXPECT_EQ(shown[2].attempt, 2);
    }
    ::chmod(Native("locked").c_str(), 0700);
}
