// The sockets the plug-ins connect their sessions with: a session meant to go through a
// firewall never goes direct. Only the firewall "None" connects without one; a definition
// that is gone, a type that cannot be used, or a proxy that cannot be set up give no socket
// and a report that names the firewall. The credentials a user keeps while the socket is
// built are saved with the firewall.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/report.h"
#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/firewall_config.h"
#include "linkdesk/config/firewall_config_store.h"
#include "linkdesk/config/firewall_options.h"
#include "linkdesk/config/tests/firewall_test_support.h"
#include "ondrel/messages.h"
#include "report_recorder.h"
#include "terminal/app/plugin_services.h"
#include "terminal/app/process_objects.h"

namespace {

// A session's connection settings that name a firewall, and the definition the store holds
// for it (null: none).
class FirewallConnectConfig final : public ConnectConfig {
public:
    FirewallConnectConfig(const char16_t* name, FirewallConfig* stored)
        : name_(name), stored_(stored) {}
    ConnectConfig* Clone(ICommonConfig*) const override { return nullptr; }
    YUnicodeString GetFirewallName() override { return name_; }
    FirewallConfig* GetFirewall() override {
        if (stored_ != nullptr) {
            stored_->AddRef();
        }
        return stored_;
    }

private:
    YUnicodeString name_;
    FirewallConfig* stored_;
};

// The proxy a factory made, or none: the test's stand-in for the proxy sockets.
bool proxyWorks = true;
net::ISocket* FakeProxy(FirewallConfig*, net::ISocket* inner) {
    if (!proxyWorks) {
        return nullptr;
    }
    inner->AddRef();
    return inner;
}

class PluginServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousFactory_ = SetProxySocketFactory(&FakeProxy);
        ASSERT_TRUE(services_.threadPool->Start());
    }
    void TearDown() override {
        services_.threadPool->Stop();
        SetProxySocketFactory(previousFactory_);
    }

    ProcessServices services_;
    ReportRecorder router_;
    ProxySocketFactory previousFactory_ = nullptr;
};

TEST_F(PluginServicesTest, AFirewallThatCannotBeUsedGivesNoSocketAndAReport) {
    const struct {
        const char* what;
        const char16_t* asked;   // the session's firewall name
        const char16_t* stored;  // the definition's name (null: none in the store)
        const char16_t* type;
        bool proxyWorks;
        bool socket;
        std::vector<platform::DWORD> reports;
    } cases[] = {
        {"no firewall", u"None", u"None", u"None", true, true, {}},
        {"a proxy", u"Office", u"Office", u"SOCKSv5", true, true, {}},
        {"a definition's name in another case", u"office", u"Office", u"HTTP", true, true, {}},
        {"a definition that is gone",
         u"Office",
         nullptr,
         u"SOCKSv5",
         true,
         false,
         {OND_E_FIREWALL_NOT_FOUND}},
        {"a type outside the table",
         u"Office",
         u"Office",
         u"Carrier pigeon",
         true,
         false,
         {OND_E_FIREWALL_TYPE_UNSUPPORTED}},
        {"a proxy that cannot be set up",
         u"Office",
         u"Office",
         u"HTTP",
         false,
         false,
         {OND_E_FIREWALL_NOT_INITIALIZED}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        router_.codes.clear();
        proxyWorks = c.proxyWorks;
        YUnknownPointer<FirewallConfig> stored;
        if (c.stored != nullptr) {
            stored.Attach(new FirewallConfig(YUnicodeString(c.stored), nullptr));
            stored->Set(opt::FirewallType, YUnicodeString(c.type));
            stored->Set(opt::FirewallAddress, YUnicodeString(u"proxy.example.org"));
        }
        YUnknownPointer<ConnectConfig> config;
        config.Attach(new FirewallConnectConfig(c.asked, stored.Get()));
        YUnknownPointer<net::ISocket> socket;
        socket.Attach(CreateFirewallSocket(config.Get(), nullptr));
        EXPECT_EQ(socket.IsValid(), c.socket);
        EXPECT_EQ(router_.codes, c.reports);
    }
}

// The sockets the plug-ins get with the real proxy sockets, over a configuration folder.
class PluginFirewallCredentialsTest : public FirewallFolderTest {
protected:
    void SetUp() override {
        FirewallFolderTest::SetUp();
        ASSERT_TRUE(services_.threadPool->Start());
    }
    void TearDown() override {
        services_.threadPool->Stop();
        FirewallFolderTest::TearDown();
    }

    ProcessServices services_;
    ReportRecorder router_;
};

// The proxy socket's builder saves with the firewall what the user kept, once every question
// was answered; a question cancelled half-way leaves the firewall's file as it was.
TEST_F(PluginFirewallCredentialsTest, TheCredentialsAUserKeepsAreSavedWithTheFirewall) {
    const std::string definition =
        "S:\"Firewall Type\"=SOCKSv5_USERPASS\r\nS:\"Firewall Address\"=127.0.0.1\r\n";
    const struct {
        const char* name;
        std::vector<FirewallPromptAnswer> answers;
        bool saved;
    } cases[] = {
        {"both kept", {{true, u"carol", true}, {true, u"pa55", true}}, true},
        {"the password cancelled", {{true, u"carol", true}, {false, u"", false}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFirewall("Socks", definition);
        YUnknownPointer<FirewallConfig> stored(LoadFirewallConfig(YUnicodeString(u"Socks")), true);
        ASSERT_TRUE(stored.IsValid());
        ScriptedFirewallPrompt prompt;
        prompt.answers.assign(c.answers.begin(), c.answers.end());
        YUnknownPointer<ConnectConfig> config;
        config.Attach(new FirewallConnectConfig(u"Socks", stored.Get()));
        YUnknownPointer<net::ISocket> socket;
        socket.Attach(CreateFirewallSocket(config.Get(), nullptr));
        ASSERT_TRUE(socket.IsValid());
        socket->Close();
        EXPECT_EQ(prompt.requests.size(), 2u);
        const std::string file = StoredFirewall("Socks");
        EXPECT_EQ(file != definition, c.saved) << file;
        EXPECT_EQ(file.find("S:\"Firewall User\"=carol") != std::string::npos, c.saved) << file;
        EXPECT_EQ(file.find("pa55"), std::string::npos) << file;
    }
}

TEST(PluginServicesNamesTest, TheVersionTextIsBuiltFromTheBuildsNumbers) {
    EXPECT_EQ(std::u16string(GetVersionText()), u"6.1.4 (build 489)");
    EXPECT_EQ(std::u16string(GetAppName()), u"Ondrel");
}

}  // namespace
