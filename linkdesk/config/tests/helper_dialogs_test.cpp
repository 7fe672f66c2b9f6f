// The helper routines that ask the user or read the global options: folder checks with
// their questions, the anonymous password, the update reminder, the toolbar file clean-up
// and the tray-launcher check box.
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
#include "linkdesk/config/optional_message_box.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "linkdesk/config/tests/prompt_recorder.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"
#include "platform/framework/win_app.h"

namespace {

class HelperDialogsTest : public ConfigFolderTest {
protected:
    void TearDown() override {
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }
    // Global.ini with the prompt date `days` days and one hour ago.
    void StorePromptDate(int days, int never = 0) {
        const auto date = static_cast<unsigned long>(std::time(nullptr) - days * 86400L - 3600);
        char text[160];
        std::snprintf(text, sizeof text,
                      "D:\"Ondrel Update Prompt Date\"=%08lx\r\n"
                      "D:\"Ondrel Never Check For Updates\"=%08x\r\n",
                      date, never);
        Store("Global.ini", text);
    }

    platform::WinApp app_{u"Ondrel"};
    PromptRecorder prompts_;
};

// The optional box of the update reminder: records its calls, ticks the check box on
// request and answers with the scripted result.
struct UpdateBoxScript {
    static inline int calls = 0;
    static inline int answer = platform::IDOK;
    static inline bool tick = false;
    static inline std::u16string message;
    static int Box(const YUnicodeString& text, const YUnicodeString&, YProfile<int>& option,
                   const YUnicodeString&, platform::UINT) {
        ++calls;
        message = static_cast<const char16_t*>(text);
        if (tick) {
            option.SetValue(1);
        }
        return answer;
    }
};

TEST_F(HelperDialogsTest, TheColourPickerEditsTheCustomColoursAndGivesThemBackCompacted) {
    constexpr platform::COLORREF kWhite = 0xFFFFFF;
    platform::COLORREF custom[16];
    std::fill(std::begin(custom), std::end(custom), kWhite);
    custom[3] = 0x0000FF;
    // The picker opens with the start colour and the custom colours; the user picks a colour,
    // adds one custom colour and removes (whitens) another.
    prompts_.Inspect([](const platform::ModalPrompt& prompt) {
        if (prompt.reply != nullptr) {
            *prompt.reply =
                u"65280\n16777215\n16777215\n16777215\n16777215\n16777215\n"
                u"16777215\n16777215\n16777215\n16777215\n16777215\n4660\n"
                u"16777215\n16777215\n16777215\n16777215\n16777215";
        }
    });
    EXPECT_EQ(ChooseColorWithCustomColors(0x112233, custom), 0x00FF00u);
    ASSERT_EQ(prompts_.Prompts().size(), 1u);
    EXPECT_EQ(prompts_.Prompts()[0].text.substr(0, 16), u"1122867\n16777215");
    EXPECT_NE(prompts_.Prompts()[0].text.find(u"\n255\n"), std::u16string::npos);
    EXPECT_EQ(custom[0], 4660u);  // the one custom colour left, moved to the front
    EXPECT_EQ(custom[1], kWhite);

    // Cancelled: the start colour and the custom colours as they were.
    prompts_.Answer(platform::IDCANCEL);
    EXPECT_EQ(ChooseColorWithCustomColors(0x112233, custom), 0x112233u);
    EXPECT_EQ(custom[0], 4660u);
}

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
        const std::size_t before = prompts_.Prompts().size();
        YUnicodeString folder(platform::ToUtf16(c.folder, platform::CP_UTF8).c_str());
        EXPECT_EQ(CheckLocalDirectory(folder), c.result);
        EXPECT_EQ(prompts_.Prompts().size() - before, static_cast<std::size_t>(c.prompts));
        EXPECT_EQ(!c.folder.empty() && std::filesystem::is_directory(c.folder), c.exists);
    }
}

TEST_F(HelperDialogsTest, ARelativeFolderIsOfferedInItsFullForm) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(Native(""));
    YUnicodeString declined(u"relative");
    prompts_.Answer(platform::IDNO);
    EXPECT_FALSE(CheckLocalDirectory(declined));
    EXPECT_EQ(declined, YUnicodeString(u"relative"));

    YUnicodeString folder(u"relative");
    prompts_.Answer(platform::IDYES);
    prompts_.Answer(platform::IDYES);
    EXPECT_TRUE(CheckLocalDirectory(folder));
    std::filesystem::current_path(previous);
    EXPECT_EQ(folder, Path("relative"));
    EXPECT_TRUE(std::filesystem::is_directory(Native("relative")));
    const auto asked = prompts_.Prompts();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_NE(asked[1].text.find(Path("relative").operator const char16_t*()),
              std::u16string::npos);
    EXPECT_EQ(asked[1].type & 0xF, platform::MB_YESNO);
}

TEST_F(HelperDialogsTest, AValidatedFolderKeepsItsVariables) {
    ASSERT_EQ(setenv("ONDREL_HELPER_FOLDER", Native("").c_str(), 1), 0);
    YUnicodeString folder(u"%ONDREL_HELPER_FOLDER%/made");
    prompts_.Answer(platform::IDYES);
    EXPECT_TRUE(ValidateLocalDirectory(folder));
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
    const OptionalMessageBoxFunction previous = SetOptionalMessageBox(&UpdateBoxScript::Box);
    UpdateBoxScript::calls = 0;
    StorePromptDate(29);
    EXPECT_FALSE(CheckPeriodicUpdate());
    EXPECT_EQ(UpdateBoxScript::calls, 0);

    StorePromptDate(30);
    ReloadGlobalConfig();
    const auto before = static_cast<unsigned long>(std::time(nullptr));
    EXPECT_TRUE(CheckPeriodicUpdate());
    EXPECT_EQ(UpdateBoxScript::calls, 1);
    EXPECT_NE(UpdateBoxScript::message.find(u"updates to Ondrel."), std::u16string::npos);
    EXPECT_EQ(UpdateBoxScript::message.rfind(u"\r\n", 1), 0u);
    // Asked once: the date moved, in memory and in the store.
    EXPECT_FALSE(CheckPeriodicUpdate());
    EXPECT_EQ(UpdateBoxScript::calls, 1);
    EXPECT_GE(ReloadGlobalConfig()
                  ->GetOptionAs<YProfile<unsigned long>>(u"Ondrel Update Prompt Date")
                  ->GetValue(),
              before);

    // "Don't remind me again" is saved at once; a reminder that is off never asks.
    StorePromptDate(45);
    ReloadGlobalConfig();
    UpdateBoxScript::tick = true;
    UpdateBoxScript::answer = platform::IDCANCEL;
    EXPECT_FALSE(CheckPeriodicUpdate());
    EXPECT_NE(Stored("Global.ini").find("D:\"Ondrel Never Check For Updates\"=00000001"),
              std::string::npos);
    StorePromptDate(400, 1);
    ReloadGlobalConfig();
    EXPECT_FALSE(CheckPeriodicUpdate());
    EXPECT_EQ(UpdateBoxScript::calls, 2);
    UpdateBoxScript::tick = false;
    UpdateBoxScript::answer = platform::IDOK;
    SetOptionalMessageBox(previous);
}

TEST_F(HelperDialogsTest, AToolbarFileIsUsedOnceLookedAt) {
    WriteBytes("toolbar.xml", "<CommandBars ScreenSize=\"800, 600\"/>\n");
    EXPECT_FALSE(CustomizeToolbarXMLFileFixUp(Path("absent.xml"), 1));
    EXPECT_FALSE(GetGlobalConfig()->GetFlag(u"Ondrel XML File Fixed"));
    EXPECT_TRUE(CustomizeToolbarXMLFileFixUp(Path("toolbar.xml"), 1));
    EXPECT_TRUE(GetGlobalConfig()->GetFlag(u"Ondrel XML File Fixed"));
    EXPECT_FALSE(GetGlobalConfig()->GetFlag(u"Ferrowin XML File Fixed"));
    // Marked: the file is used as it is, even when it is gone.
    std::filesystem::remove(Native("toolbar.xml"));
    EXPECT_TRUE(CustomizeToolbarXMLFileFixUp(Path("toolbar.xml"), 1));
    EXPECT_FALSE(CustomizeToolbarXMLFileFixUp(Path("toolbar.xml"), 6));
    EXPECT_FALSE(CustomizeToolbarXMLFileFixUp(nullptr, 7));
}

TEST_F(HelperDialogsTest, TheTrayLauncherCheckBoxNeedsTheLauncher) {
    // The tests' program folder holds no launcher.
    ASSERT_FALSE(std::filesystem::exists(
        platform::FromUtf16(GetApplicationFolder().operator const char16_t*(), platform::CP_UTF8) +
        "Kindrow"));
    int value = 1;
    platform::DataExchange loading(nullptr, false);
    DDV_KindrowInstalled(&loading, value);
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(prompts_.Prompts().empty());

    platform::DataExchange saving(nullptr, true);
    DDV_KindrowInstalled(&saving, value);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(saving.failed);
    ASSERT_EQ(prompts_.Prompts().size(), 1u);
    EXPECT_NE(prompts_.Prompts()[0].text.find(u"The Ondrel Kindrow is not currently installed."),
              std::u16string::npos);
}
