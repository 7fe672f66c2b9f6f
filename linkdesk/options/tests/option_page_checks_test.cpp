// The option pages' helpers: the custom colours the colour chooser keeps, and the check box
// that needs the tray launcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "linkdesk/config/helper_paths.h"
#include "linkdesk/config/tests/prompt_recorder.h"
#include "linkdesk/options/option_page_checks.h"
#include "linkdesk/values/application_name.h"
#include "platform/framework/data_exchange.h"
#include "platform/text.h"

TEST(OptionPageChecksTest, CustomColorsAreCompactedBeforeWhite) {
    platform::COLORREF colors[16];
    for (int i = 0; i < 16; ++i) {
        colors[i] = i % 3 == 0 ? 0x000100u * static_cast<unsigned>(i) : 0xFFFFFFu;
    }
    CompactCustomColors(colors);
    const platform::COLORREF expected[16] = {
        0x000000, 0x000300, 0x000600, 0x000900, 0x000C00, 0x000F00, 0xFFFFFF, 0xFFFFFF,
        0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(colors[i], expected[i]) << i;
    }
}

TEST(OptionPageChecksTest, TheTrayLauncherCheckBoxNeedsTheLauncher) {
    SetLibraryApplicationName(u"Ondrel");
    PromptRecorder prompts;
    // The tests' program folder holds no launcher.
    ASSERT_FALSE(std::filesystem::exists(
        platform::FromUtf16(GetApplicationFolder().operator const char16_t*(), platform::CP_UTF8) +
        "Kindrow"));
    int value = 1;
    platform::DataExchange loading(nullptr, false);
    DDV_KindrowInstalled(&loading, value);
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(prompts.Prompts().empty());

    platform::DataExchange saving(nullptr, true);
    DDV_KindrowInstalled(&saving, value);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(saving.failed);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_NE(prompts.Prompts()[0].text.find(u"The Ondrel Kindrow is not currently installed."),
              std::u16string::npos);
    SetLibraryApplicationName(YUnicodeString());
}

TEST(OptionPageChecksTest, TheColourPickerEditsTheCustomColoursAndGivesThemBackCompacted) {
    PromptRecorder prompts;
    constexpr platform::COLORREF kWhite = 0xFFFFFF;
    platform::COLORREF custom[16];
    std::fill(std::begin(custom), std::end(custom), kWhite);
    custom[3] = 0x0000FF;
    // The picker opens with the start colour and the custom colours; the user picks a colour,
    // adds one custom colour and removes (whitens) another.
    prompts.Inspect([](const platform::ModalPrompt& prompt) {
        if (prompt.reply != nullptr) {
            *prompt.reply =
                u"65280\n16777215\n16777215\n16777215\n16777215\n16777215\n"
                u"16777215\n16777215\n16777215\n16777215\n16777215\n4660\n"
                u"16777215\n16777215\n16777215\n16777215\n16777215";
        }
    });
    EXPECT_EQ(ChooseColorWithCustomColors(0x112233, custom), 0x00FF00u);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text.substr(0, 16), u"1122867\n16777215");
    EXPECT_NE(prompts.Prompts()[0].text.find(u"\n255\n"), std::u16string::npos);
    EXPECT_EQ(custom[0], 4660u);  // the one custom colour left, moved to the front
    EXPECT_EQ(custom[1], kWhite);

    // Cancelled: the start colour and the custom colours as they were.
    prompts.Answer(platform::IDCANCEL);
    EXPECT_EQ(ChooseColorWithCustomColors(0x112233, custom), 0x112233u);
    EXPECT_EQ(custom[0], 4660u);
}
