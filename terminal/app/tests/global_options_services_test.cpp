// The program's steps after changed global options were applied: each default-link request
// registers the program for its URL scheme once and is cleared (the Telnet one too, so a
// later OK does not register it again), and a changed column limit is told once.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "platform/framework/modal_responder.h"
#include "platform/module.h"
#include "profile/desktop_url_handler.h"
#include "profile/tests/private_desktop.h"
#include "profile/tests/registry_raw_values.h"
#include "terminal/app/global_options_services.h"
#include "terminal/frame/main/global_options_command.h"

using namespace platform;

namespace {

class GlobalOptionsServicesTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        ResetGlobalConfig();
        previous_ = SetModalResponder([this](const ModalPrompt& prompt) -> std::optional<int> {
            messages.push_back(prompt.text);
            return IDOK;
        });
        InstallGlobalOptionsServices(nullptr, {});
    }
    void TearDown() override {
        SetGlobalOptionsServices({});
        SetModalResponder(std::move(previous_));
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }

    std::vector<std::u16string> messages;
    PrivateRegistry registry_;
    PrivateDesktop desktop_;

private:
    ModalResponder previous_;
};

TEST_F(GlobalOptionsServicesTest, EachRequestRegistersItsSchemeOnceAndIsCleared) {
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    config->makeDefaultTelnetApplication = true;
    config->makeDefaultSsh2Application = true;
    GetGlobalOptionsServices().applied(false);
    EXPECT_FALSE(config->makeDefaultTelnetApplication);
    EXPECT_FALSE(config->makeDefaultSsh2Application);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"Software\\Classes\\telnet\\shell\\open\\command"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"Software\\Classes\\ssh2\\shell\\open\\command"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\Classes\\ssh1"));
    // The desktop opens telnet, SSH2 and SSH links with the program, SSH1 ones as before.
    std::u16string program;
    GetModuleFileName(GetModuleHandleW(nullptr), program);
    for (const char* scheme : {"telnet", "ssh2", "ssh"}) {
        const std::u16string first = scheme[0] == 't' ? u"telnet" : u"ssh2";
        EXPECT_EQ(PrivateDesktop::DefaultHandler(scheme),
                  FromUtf16(UrlHandlerEntryName(program, first), CP_UTF8))
            << scheme;
    }
    EXPECT_EQ(PrivateDesktop::DefaultHandler("ssh1"), "");
    EXPECT_TRUE(messages.empty());
}

TEST_F(GlobalOptionsServicesTest, AChangedColumnLimitIsToldOnce) {
    GetGlobalOptionsServices().applied(false);
    EXPECT_TRUE(messages.empty());
    GetGlobalConfig()->Set(opt::global::MaxColumns, 200);
    GetGlobalOptionsServices().applied(false);
    GetGlobalOptionsServices().applied(false);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(u"The maximum number of columns setting has changed.", 0), 0u);
}

}  // namespace
