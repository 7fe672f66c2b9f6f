// The option tables as data: names that cannot be confused within a scope, tri-states that
// defer to the global option of their name, keys of the kinds their rows give, and the
// resolution of a tri-state left to the global setting.
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "linkdesk/config/firewall_options.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "profile/profile_store.h"

// A key reads as the value its row's kind holds; an option of another scope or a misspelt
// one does not compile.
static_assert(
    std::is_same_v<decltype(std::declval<SessionConfig&>().Get(opt::DisableZModem)), bool>);
static_assert(std::is_same_v<decltype(std::declval<SessionConfig&>().Get(opt::Rows)), int>);
static_assert(
    std::is_same_v<decltype(std::declval<GlobalConfig&>().Get(opt::global::MaxColumns)), int>);
static_assert(std::is_same_v<decltype(std::declval<SessionConfig&>().Option(opt::NormalFont)),
                             YProfileLogFont&>);
static_assert(
    std::is_same_v<decltype(std::declval<SessionConfig&>().Get(opt::AutoReconnect)), YTriState>);

namespace {

std::vector<const char16_t*> OptionTableNames(std::span<const OptionRow> rows) {
    std::vector<const char16_t*> names;
    for (const OptionRow& row : rows) {
        names.push_back(row.name);
        if (row.variantName != nullptr) {
            names.push_back(row.variantName);
        }
    }
    return names;
}

class OptionTablesTest : public ConfigFolderTest {
protected:
    void TearDown() override {
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }
};

}  // namespace

TEST_F(OptionTablesTest, NoTwoOptionsOfAScopeShareAName) {
    for (const auto rows : {kGlobalOptionRows, kFirewallOptionRows}) {
        const auto names = OptionTableNames(rows);
        for (std::size_t i = 0; i < names.size(); ++i) {
            for (std::size_t j = i + 1; j < names.size(); ++j) {
                EXPECT_NE(YUnicodeString(names[i]).CompareNoCase(names[j]), 0) << i << " " << j;
            }
        }
    }
}

TEST_F(OptionTablesTest, EveryTriStateDefersToTheGlobalFlagOfItsName) {
    int tristates = 0;
    for (const auto rows : {kSessionOptionRows, kTerminalOptionRows}) {
        for (const OptionRow& row : rows) {
            if (row.kind != OptionKind::TriState) {
                EXPECT_EQ(row.globalLink, -1) << YString(row.name).operator const char*();
                continue;
            }
            ++tristates;
            SCOPED_TRACE(YString(row.name).operator const char*());
            ASSERT_GE(row.globalLink, 0);
            const OptionRow& global = kGlobalOptionRows[static_cast<std::size_t>(row.globalLink)];
            EXPECT_TRUE(YUnicodeString(global.name) == row.name);
            EXPECT_EQ(global.kind, OptionKind::Flag);
        }
    }
    EXPECT_EQ(tristates, 13);
}

TEST_F(OptionTablesTest, ATriStateLeftToTheGlobalSettingReadsTheGlobalOption) {
    Store("Global.ini", "D:\"Auto Reconnect\"=00000001\r\nD:\"Show Toolbar FRW\"=00000000\r\n");
    SessionConfig session(u"S", nullptr);
    EXPECT_EQ(session.Get(opt::AutoReconnect), YTriStateUseGlobal);
    EXPECT_TRUE(session.GetResolved(opt::AutoReconnect));
    EXPECT_FALSE(session.GetResolved(opt::MinimizeToTray));
    session.Set(opt::AutoReconnect, YTriStateOff);
    EXPECT_FALSE(session.GetResolved(opt::AutoReconnect));
    session.Set(opt::MinimizeToTray, YTriStateOn);
    EXPECT_TRUE(session.GetResolved(opt::MinimizeToTray));
    // The terminal settings' tri-states follow the key the running program uses: the
    // file-transfer program's "Show Toolbar FRW" here, as no terminal program is named.
    EXPECT_FALSE(session.GetTerminalConfig().GetResolved(opt::ShowToolbar));
}
