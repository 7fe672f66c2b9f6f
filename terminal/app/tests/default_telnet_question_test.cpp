// The default-Telnet question at a window's start, against the real xdg-mime in a desktop of
// the test's own: asked only while "Check Shell Telnet Command" is on and the desktop opens
// telnet links with another program; Yes makes this program their handler; the check box's
// answer is saved alone; a Yes that cannot register is told.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "linkdesk/config/tests/recording_user_prompts.h"
#include "platform/framework/modal_responder.h"
#include "platform/module.h"
#include "platform/tests/scoped_environment.h"
#include "profile/desktop_url_handler.h"
#include "profile/tests/private_desktop.h"
#include "profile/tests/registry_raw_values.h"
#include "terminal/app/default_telnet_question.h"

namespace {

constexpr char kQuestion[] =
    " is not currently your default Telnet application.\r\nWould you like to make ";

class DefaultTelnetQuestionTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        ResetGlobalConfig();
        std::u16string program;
        platform::GetModuleFileName(platform::GetModuleHandleW(nullptr), program);
        entry_ = platform::FromUtf16(UrlHandlerEntryName(program, u"telnet"), platform::CP_UTF8);
    }
    void TearDown() override {
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }

    PrivateRegistry registry_;
    PrivateDesktop desktop_;
    std::string entry_;  // this program's entry
};

TEST_F(DefaultTelnetQuestionTest, AskedWhileAnotherProgramOpensTelnetLinksAndYesTakesThemOver) {
    const struct {
        const char* name;
        bool checkOn;
        int answer;
        bool untick;
        bool asked;
        bool ours;  // this program opens telnet links afterwards
    } cases[] = {
        {"yes", true, platform::IDOK, false, true, true},
        {"no", true, platform::IDCANCEL, false, true, false},
        {"no, and never again", true, platform::IDCANCEL, true, true, false},
        {"the check is off", false, platform::IDOK, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string global = c.checkOn ? "" : "D:\"Check Shell Telnet Command\"=00000000\r\n";
        Store("Global.ini", global);
        ReloadGlobalConfig();
        ASSERT_TRUE(desktop_.SetOtherHandler("telnet"));
        RecordingUserPrompts box;
        box.answers.push_back(c.answer);
        box.untickOptional = c.untick;
        OfferDefaultTelnetHandler();
        ASSERT_EQ(box.lines.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(PrivateDesktop::DefaultHandler("telnet"),
                  c.ours ? entry_ : PrivateDesktop::kOtherHandler);
        if (c.asked) {
            EXPECT_NE(box.lines[0].find(kQuestion), std::string::npos) << box.lines[0];
            // The check box's answer is saved at once.
            const std::string saved =
                std::string("D:\"Check Shell Telnet Command\"=0000000") + (c.untick ? "0" : "1");
            EXPECT_NE(Stored("Global.ini").find(saved), std::string::npos) << Stored("Global.ini");
        } else {
            EXPECT_EQ(Stored("Global.ini"), global);
        }
        // Once this program opens the links, it is not asked again.
        if (c.ours) {
            OfferDefaultTelnetHandler();
            EXPECT_EQ(box.lines.size(), 1u);
        }
    }
}

// Without xdg-mime the desktop cannot be asked or told: the question comes (this program is
// not known to be the handler), and a Yes that could not register is told, not kept quiet.
TEST_F(DefaultTelnetQuestionTest, AYesThatCannotRegisterIsTold) {
    const ScopedEnvironment path("PATH", desktop_.Root().string());
    std::vector<std::u16string> boxes;
    platform::ModalResponder previous =
        platform::SetModalResponder([&boxes](const platform::ModalPrompt& prompt) {
            boxes.push_back(prompt.text);
            return std::optional<int>(platform::IDOK);
        });
    RecordingUserPrompts box;
    box.answers.push_back(platform::IDOK);
    OfferDefaultTelnetHandler();
    platform::SetModalResponder(std::move(previous));
    EXPECT_EQ(box.lines.size(), 1u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(u" was not set as the default Telnet application."),
              std::u16string::npos);
}

}  // namespace
