// The older global proxy settings moved into the firewall "DefaultTerminalFirewall".
#include <gtest/gtest.h>

#include "linkdesk/config/firewall_config_store.h"
#include "linkdesk/config/firewall_migration.h"
#include "linkdesk/config/tests/firewall_test_support.h"

namespace {

// Runs MigrateQLTNFirewall over a hand-written Global.ini and reads the resulting firewall back
// through LoadFirewallConfig. The first test drives a table of global settings through that path
// and compares the loaded fields, the second runs the migration twice with different settings in
// between. What the steps share is on disk, in Global.ini and the Firewalls folder, so the order
// of storing, migrating and loading matters.
class FirewallMigrationTest : public FirewallFolderTest {
protected:
    // The pointer is not valid when there is no such firewall to load, which is how the cases with
    // made == false are told apart.
    YUnknownPointer<FirewallConfig> Migrated() {
        return YUnknownPointer<FirewallConfig>(
            LoadFirewallConfig(YUnicodeString(u"DefaultTerminalFirewall")), true);
    }
};

}  // namespace

TEST_F(FirewallMigrationTest, TheOlderGlobalProxyBecomesTheDefaultTerminalFirewall) {
    const struct {
        const char* name;
        std::string global;  // lines of Global.ini
        // False when neither hostname is stored: a type and a port alone, even with the prompt and
        // command added below, make no firewall.
        bool made;
        const char16_t* type;
        const char* host;
        // The files hold ports in hexadecimal, so 00000401 is 1025 and 00000017 is 23. A missing
        // SOCKS port gives 1080, a missing proxy port gives 0.
        platform::WORD port;
    } cases[] = {
        {"nothing to move", "S:\"Firewall Type\"=SOCKSv5\r\nD:\"SOCKS Port\"=00000400\r\n", false,
         u"", "", 0},
        {"only a SOCKS host, no type", "S:\"SOCKS Hostname\"=socks.example.org\r\n", true, u"None",
         "socks.example.org", 1080},
        {"a generic proxy takes the Proxy values",
         "S:\"SOCKS Hostname\"=socks\r\nD:\"SOCKS Port\"=00000401\r\n"
         "S:\"Proxy Hostname\"=relay\r\nD:\"Proxy Port\"=00000017\r\n"
         "S:\"Firewall Type\"=Generic Proxy\r\n",
         true, u"Generic Proxy", "relay", 23},
        {"whatever the case of its type",
         "S:\"SOCKS Hostname\"=socks\r\nS:\"Proxy Hostname\"=relay\r\n"
         "D:\"Proxy Port\"=00000017\r\nS:\"Firewall Type\"=generic proxy\r\n",
         true, u"generic proxy", "relay", 23},
        {"a generic proxy without its port",
         "S:\"Proxy Hostname\"=relay\r\n"
         "S:\"Firewall Type\"=Generic Proxy\r\n",
         true, u"Generic Proxy", "relay", 0},
        {"a known type keeps its spelling",
         "S:\"SOCKS Hostname\"=socks\r\nD:\"SOCKS Port\"=00000401\r\n"
         "S:\"Proxy Hostname\"=relay\r\nS:\"Firewall Type\"=socksv5\r\n",
         true, u"socksv5", "socks", 1025},
        {"an unknown type becomes None",
         "S:\"SOCKS Hostname\"=socks\r\nS:\"Firewall Type\"=Telnet Gateway\r\n", true, u"None",
         "socks", 1080},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A definition that exists is left as it is by the migration, so without this a later case
        // would read the firewall of an earlier one.
        std::filesystem::remove_all(Native("config/Firewalls"));
        const std::string global = c.global +
                                   "S:\"Proxy Prompt\"=Name?\r\n"
                                   "S:\"Proxy Command\"=connect %h %p\\n\r\n";
        Store("Global.ini", global);
        MigrateQLTNFirewall();
        auto firewall = Migrated();
        // An ASSERT, since the checks below dereference the pointer.
        ASSERT_EQ(firewall.IsValid(), c.made);
        // The global values are copied, not moved: the file stays the same byte for byte, whether
        // or not a firewall was made.
        EXPECT_EQ(Stored("Global.ini"), global);
        if (!c.made) {
            continue;
        }
        EXPECT_TRUE(firewall->GetFirewallType() == c.type);
        EXPECT_TRUE(firewall->GetFirewallHostname() == c.host);
        EXPECT_EQ(firewall->GetFirewallPort(), c.port);
        EXPECT_TRUE(firewall->GetFirewallPrompt() == "Name?");
        // The literal holds a backslash followed by the letter n, so the escape is carried over as
        // two characters and not turned into a line feed.
        EXPECT_TRUE(firewall->GetFirewallCommand() == "connect %h %p\\n");
        YUnicodeStringI user;
        YUnicodeStringI password;
        // No user or password is among the global values, yet reading them succeeds and yields
        // empty text.
        EXPECT_TRUE(firewall->GetFirewallUsername(&user));
        EXPECT_TRUE(user.IsEmpty());
        EXPECT_TRUE(firewall->GetFirewallPassword(&password));
        EXPECT_TRUE(password.IsEmpty());
        // Every value is in the file.
        EXPECT_NE(StoredFirewall("DefaultTerminalFirewall").find("\"Firewall User\"="),
                  std::string::npos);
    }
}

TEST_F(FirewallMigrationTest, ASecondRunChangesNothingEvenWhenTheGlobalValuesChanged) {
    Store("Global.ini", "S:\"SOCKS Hostname\"=first\r\n");
    MigrateQLTNFirewall();
    const std::string made = StoredFirewall("DefaultTerminalFirewall");
    ASSERT_FALSE(made.empty());
    // Both the host and the type differ from the first run, so a second conversion would show in
    // the bytes compared below.
    Store("Global.ini", "S:\"SOCKS Hostname\"=second\r\nS:\"Firewall Type\"=HTTP\r\n");
    MigrateQLTNFirewall();
    EXPECT_EQ(StoredFirewall("DefaultTerminalFirewall"), made);
    EXPECT_TRUE(Migrated()->GetFirewallHostname() == "first");
}
