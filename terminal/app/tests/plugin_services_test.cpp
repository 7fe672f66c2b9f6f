// The sockets the plug-ins connect their sessions with: a session meant to go through a
// firewall never goes direct. Only the firewall "None" connects without one; a definition
// that is gone, a type that cannot be used, or a proxy that cannot be set up give no socket
// and a report that names the firewall.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/report.h"
#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/firewall_config.h"
#include "linkdesk/config/firewall_options.h"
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

TEST(PluginServicesNamesTest, TheVersionTextIsBuiltFromTheBuildsNumbers) {
    EXPECT_EQ(std::u16string(GetVersionText()), u"6.1.4 (build 489)");
    EXPECT_EQ(std::u16string(GetAppName()), u"Ondrel");
}

}  // namespace
