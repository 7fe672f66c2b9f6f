// The helper routines that ask the user or read the global options: folder checks with
// their questions, the anonymous password, the update reminder and the toolbar file
// clean-up.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "foundation/folders.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/helper_paths.h"
#include "linkdesk/config/helper_routines.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "linkdesk/config/tests/prompt_recorder.h"
#include "linkdesk/config/tests/recording_user_prompts.h"
#include "linkdesk/values/application_name.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"

namespace {

// Feeds queued answers to the helpers that ask questions, then checks the result, the number of
// prompts and what is left on disk or in Global.ini. Folder questions go through the fixture's
// recorder, while the update reminder uses a separate one created in its test. The global
// configuration is kept in memory once read, so a test that rewrites Global.ini afterwards must
// reload it before calling the helper again.
class HelperDialogsTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        SetLibraryApplicationName(u"Ondrel");
    }
    // The configuration is dropped while the store factory is still installed, since the base
    // class removes the factory. The name is cleared so that it does not carry over into the next
    // test.
    void TearDown() override {
        ResetGlobalConfig();
        SetLibraryApplicationName(YUnicodeString());
        ConfigFolderTest::TearDown();
    }
    // Global.ini with the prompt date `days` days and one hour ago.
    void StorePromptDate(int days, int never = 0) {
        // The extra hour keeps the date clear of the day boundary while the test runs: 29 gives 29
        // days and one hour, still under the thirty-day limit, and 30 gives 30 days and one hour,
        // just over it.
        const auto date = static_cast<unsigned long>(std::time(nullptr) - days * 86400L - 3600);
        char text[160];
        std::snprintf(text, sizeof text,
                      "D:\"Ondrel Update Prompt Date\"=%08lx\r\n"
                      "D:\"Ondrel Never Check For Updates\"=%08x\r\n",
                      date, never);
        Store("Global.ini", text);
    }

    PromptRecorder prompts_;
};

}  // namespace

TEST_F(HelperDialogsTest, LocalFoldersAreCheckedAndCreatedOnRequest) {
    std::filesystem::create_directories(Native("present"));
    struct Case {
        std::string folder;
        std::vector<int> answers;
        bool result;
        int prompts;
        bool exists;  // the folder afterwards
    };
    // Prompts can outnumber answers, because a refusal is also shown as a prompt. For "two/levels"
    // the yes is followed by a second prompt and no folder, as the parent is missing. The tab and
    // the empty name give one prompt without any queued answer.
    const Case cases[] = {
        {Native("present"), {}, true, 0, true},
        {Native("missing"), {platform::IDYES}, true, 1, true},
        {Native("declined"), {platform::IDNO}, false, 1, false},
        {Native("two/levels"), {platform::IDYES}, false, 2, false},
        {Native("tab\there"), {}, false, 1, false},
        {"", {}, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        for (int answer : c.answers) {
            prompts_.Answer(answer);
        }
        // The recorder keeps its prompts across the whole table, so each case counts only what it
        // added.
        const std::size_t before = prompts_.Prompts().size();
        YUnicodeString folder(platform::ToUtf16(c.folder, platform::CP_UTF8).c_str());
        EXPECT_EQ(CheckLocalDirectory(folder), c.result);
        EXPECT_EQ(prompts_.Prompts().size() - before, static_cast<std::size_t>(c.prompts));
        EXPECT_EQ(!c.folder.empty() && std::filesystem::is_directory(c.folder), c.exists);
    }
}

TEST_F(HelperDialogsTest, ARelativeFolderIsOfferedInItsFullForm) {
    const std::filesystem::path previous = std::filesystem::current_path();
    // The working folder belongs to the whole process. It points into the temporary folder so that
    // "relative" resolves there, and it is put back before the final checks.
    std::filesystem::current_path(Native(""));
    YUnicodeString declined(u"relative");
    prompts_.Answer(platform::IDNO);
    // Declining the full form ends the call after one prompt and leaves the caller's text as it
    // was.
    EXPECT_FALSE(CheckLocalDirectory(declined));
    EXPECT_EQ(declined, YUnicodeString(u"relative"));

    YUnicodeString folder(u"relative");
    // The first yes accepts the full path, the second the creation of the folder.
    prompts_.Answer(platform::IDYES);
    prompts_.Answer(platform::IDYES);
    EXPECT_TRUE(CheckLocalDirectory(folder));
    std::filesystem::current_path(previous);
    EXPECT_EQ(folder, Path("relative"));
    EXPECT_TRUE(std::filesystem::is_directory(Native("relative")));
    const auto asked = prompts_.Prompts();
    // One prompt from the declined call and two from the accepted one, so index 1 is the second
    // offer of the full path.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_NE(asked[1].text.find(Path("relative").operator const char16_t*()),
              std::u16string::npos);
    // The low four bits of a message box type select its buttons; the mask removes icon and other
    // flags.
    EXPECT_EQ(asked[1].type & 0xF, platform::MB_YESNO);
}

TEST_F(HelperDialogsTest, AValidatedFolderKeepsItsVariables) {
    ASSERT_EQ(setenv("ONDREL_HELPER_FOLDER", Native("").c_str(), 1), 0);
    YUnicodeString folder(u"%ONDREL_HELPER_FOLDER%/made");
    prompts_.Answer(platform::IDYES);
    EXPECT_TRUE(ValidateLocalDirectory(folder));
    // The folder is created under the expanded path, but the caller keeps the unexpanded text, so
    // a stored setting still follows the variable.
    EXPECT_EQ(folder, YUnicodeString(u"%ONDREL_HELPER_FOLDER%/made"));
    EXPECT_TRUE(std::filesystem::is_directory(Native("made")));
    unsetenv("ONDREL_HELPER_FOLDER");
}

TEST_F(HelperDialogsTest, TheAnonymousPasswordFallsBackToTheUserName) {
    EXPECT_EQ(GetDefaultAnonymousPassword(), GetUserNameW() + YUnicodeString(u"@"));
    Store("Global.ini", "S:\"Anonymous Password\"=guest@example.org\r\n");
    ReloadGlobalConfig();
    EXPECT_EQ(GetDefaultAnonymousPassword(), YUnicodeString(u"guest@example.org"));
}

TEST_F(HelperDialogsTest, TheUpdateReminderAsksEveryThirtyDays) {
    RecordingUserPrompts box;
    StorePromptDate(29);
    EXPECT_FALSE(CheckPeriodicUpdate());
    EXPECT_TRUE(box.lines.empty());

    StorePromptDate(30);
    ReloadGlobalConfig();
    // Taken before the call, so the date stored by the reminder cannot be earlier than this.
    const auto before = static_cast<unsigned long>(std::time(nullptr));
    box.answers.push_back(platform::IDOK);
    EXPECT_TRUE(CheckPeriodicUpdate());
    ASSERT_EQ(box.lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(box.lines[0].rfind("optional \r\n", 0), 0u);
    EXPECT_NE(box.lines[0].find("updates to Ondrel."), std::string::npos);
    // Asked once: the date moved, in memory and in the store.
    EXPECT_FALSE(CheckPeriodicUpdate());
    EXPECT_EQ(box.lines.size(), 1u);
    EXPECT_GE(ReloadGlobalConfig()->Get(opt::global::UpdatePromptDate), before);

    // "Don't remind me again" is saved at once; a reminder that is off never asks.
    StorePromptDate(45);
    ReloadGlobalConfig();
    box.tickOptional = true;
    box.answers.push_back(platform::IDCANCEL);
    EXPECT_FALSE(CheckPeriodicUpdate());
    // Read from the file itself with no save call in the test, so the helper must have written it.
    EXPECT_NE(Stored("Global.ini").find("D:\"Ondrel Never Check For Updates\"=00000001"),
              std::string::npos);
    StorePromptDate(400, 1);
    ReloadGlobalConfig();
    EXPECT_FALSE(CheckPeriodicUpdate());
    // Two boxes in all, from the 30-day and 45-day dates; the 400-day date added none.
    EXPECT_EQ(box.lines.size(), 2u);
}

TEST_F(HelperDialogsTest, AToolbarFileIsUsedOnceLookedAt) {
    WriteBytes("toolbar.xml", "<CommandBars ScreenSize=\"800, 600\"/>\n");
    // A missing file is refused and leaves no mark, so a file that appears later is still looked
    // at.
    EXPECT_FALSE(CustomizeToolbarXMLFileFixUp(Path("absent.xml"), 1));
    EXPECT_FALSE(GetGlobalConfig()->Get(opt::global::OndrelXmlFileFixed));
    EXPECT_TRUE(CustomizeToolbarXMLFileFixUp(Path("toolbar.xml"), 1));
    EXPECT_TRUE(GetGlobalConfig()->Get(opt::global::OndrelXmlFileFixed));
    EXPECT_FALSE(GetGlobalConfig()->Get(opt::global::FerrowinXmlFileFixed));
    // Marked: the file is used as it is, even when it is gone.
    std::filesystem::remove(Native("toolbar.xml"));
    EXPECT_TRUE(CustomizeToolbarXMLFileFixUp(Path("toolbar.xml"), 1));
    // The mark set for 1 does not cover 6: the same missing file is refused there.
    EXPECT_FALSE(CustomizeToolbarXMLFileFixUp(Path("toolbar.xml"), 6));
    EXPECT_FALSE(CustomizeToolbarXMLFileFixUp(nullptr, 7));
}
