// Firewall definitions in the store: which names find a definition (and that looking
// never writes), and saving new and existing definitions.
#include <gtest/gtest.h>

#include <filesystem>

#include "linkdesk/config/firewall_config_store.h"
#include "linkdesk/config/tests/firewall_test_support.h"
#include "linkdesk/messages.h"

namespace {

class FirewallStoreTest : public FirewallFolderTest {};

}  // namespace

// Each row is asked twice, by loading and by the existence check, and both must agree. A refused
// name loads as null, while "None" loads as an object with an empty host although no file backs
// it.
TEST_F(FirewallStoreTest, NamesFindADefinitionOnlyWhenItsKeyIsOneAndLookingWritesNothing) {
    StoreFirewall("Office", "S:\"Firewall Type\"=HTTP\r\nS:\"Firewall Address\"=proxy\r\n");
    std::filesystem::create_directories(Native("config/Firewalls/Folder"));
    std::filesystem::create_directories(Native("config/Sessions"));
    // Escape.ini is a real file holding a firewall value outside the Firewalls folder. The row
    // "..\Sessions\Escape" therefore shows that the name itself is refused; without this file, the
    // lookup could fail merely because nothing is there.
    Store("Sessions/Escape.ini", "S:\"Firewall Type\"=HTTP\r\n");
    // Taken after the set-up is complete, so the comparison at the end covers the lookups alone.
    const auto before = ConfigurationFiles();
    const struct {
        const char16_t* name;
        bool found;
        const char* host;
    } cases[] = {
        {u"Office", true, "proxy"},
        {u"OFFICE", true, "proxy"},  // store names compare without regard to case
        {u"None", true, ""},         // never stored: a definition without a key
        {u"Missing", false, ""},
        {u"Folder", false, ""},  // a folder without values is no definition
        {u"", false, ""},
        {u"..", false, ""},
        {u"..\\Sessions\\Escape", false, ""},
        {u"a/b", false, ""},
        {u"Office\r\n", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(YString(c.name).operator const char*());
        YUnknownPointer<FirewallConfig> config(LoadFirewallConfig(YUnicodeString(c.name)), true);
        EXPECT_EQ(config.IsValid(), c.found);
        EXPECT_EQ(FirewallConfigExists(YUnicodeString(c.name)), c.found);
        if (config.IsValid()) {
            // The definition is expected to carry the name it was asked for, which for "OFFICE"
            // differs in case from the stored one.
            EXPECT_TRUE(config->GetFirewallName() == c.name);
            EXPECT_TRUE(config->GetFirewallHostname() == c.host);
        }
    }
    EXPECT_EQ(ConfigurationFiles(), before);
}

TEST_F(FirewallStoreTest, SavingWritesANewDefinitionWholeAndAnExistingOneByItsChanges) {
    YUnknownPointer<FirewallConfig> config(new FirewallConfig(YUnicodeString(u"Lab"), nullptr),
                                           true);
    config->Set(opt::FirewallType, YUnicodeString(u"SOCKSv5"));
    config->Set(opt::FirewallAddress, YUnicodeString(u"socks.example.org"));
    ASSERT_TRUE(SaveFirewallConfig(*config.Get(), false));
    EXPECT_TRUE(FirewallConfigExists(YUnicodeString(u"Lab")));
    const std::string written = StoredFirewall("Lab");
    // 00000438 is hexadecimal for 1080, a port this test never sets. Its presence, like that of
    // the empty prompt and password, shows that a first save writes untouched options too.
    for (const char* line :
         {"S:\"Firewall Type\"=SOCKSv5", "S:\"Firewall Address\"=socks.example.org",
          "D:\"Firewall Port\"=00000438", "S:\"Proxy Prompt\"=", "S:\"Firewall Password\"="}) {
        // The appended line end makes the value end there: "Proxy Prompt"= matches only when the
        // prompt is empty.
        EXPECT_NE(written.find(std::string(line) + "\r\n"), std::string::npos) << line;
    }

    // Another writer changes the prompt; a save of this object's own change keeps it.
    YUnknownPointer<FirewallConfig> loaded(LoadFirewallConfig(YUnicodeString(u"Lab")), true);
    ASSERT_TRUE(loaded.IsValid());
    {
        // This write goes straight to the key after `loaded` was read, so that object still holds
        // the old empty prompt. A save that wrote its options whole would replace "login:" with
        // that empty value.
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Firewalls\\Lab");
        ASSERT_TRUE(key.SetString(u"Proxy Prompt", u"login:"));
    }
    loaded->Set(opt::FirewallPort, 1081);
    ASSERT_TRUE(SaveFirewallConfig(*loaded.Get(), false));
    // 1081 is 0x439, so the object's own change arrived beside the other writer's prompt.
    EXPECT_NE(StoredFirewall("Lab").find("D:\"Firewall Port\"=00000439\r\n"), std::string::npos);
    EXPECT_NE(StoredFirewall("Lab").find("S:\"Proxy Prompt\"=login:\r\n"), std::string::npos);

    // "None" is never stored; a name that cannot be a store name is refused.
    YUnknownPointer<FirewallConfig> none(new FirewallConfig(YUnicodeString(u"None"), nullptr),
                                         true);
    // Saving "None" counts as success although no file results, so the return value alone does not
    // prove that something was stored.
    EXPECT_TRUE(SaveFirewallConfig(*none.Get(), true));
    EXPECT_FALSE(FirewallFileExists("None"));
    const auto before = ConfigurationFiles();
    for (const char16_t* name : {u"", u"..", u"..\\Sessions\\Default", u"a/b"}) {
        SCOPED_TRACE(YString(name).operator const char*());
        YUnknownPointer<FirewallConfig> bad(new FirewallConfig(YUnicodeString(name), nullptr),
                                            true);
        // A fresh report for each name keeps the code of an earlier refusal from satisfying the
        // check.
        YReportMessageParams report;
        EXPECT_FALSE(SaveFirewallConfig(*bad.Get(), true, &report));
        EXPECT_EQ(report.GetCode(), LDK_E_INVALID_STORE_NAME);
    }
    EXPECT_EQ(ConfigurationFiles(), before);
}
