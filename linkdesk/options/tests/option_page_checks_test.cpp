// The option pages' helpers: the custom colours the colour chooser keeps, and the check box
// that needs the tray launcher.
#include <gtest/gtest.h>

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
