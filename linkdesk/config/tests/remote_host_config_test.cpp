// A session's remote host settings: the firewall name of older sessions, temporary and
// unknown firewalls, the user-name and password policies, copies and the life cycle.
#include <gtest/gtest.h>

#include "linkdesk/config/firewall_config_store.h"
#include "linkdesk/config/remote_host_config.h"
#include "linkdesk/config/tests/firewall_test_support.h"
#include "profile/profile_store.h"

namespace {

// Runs a session's host settings through real ini files in a temporary configuration folder and
// checks what is loaded, resolved and written back. A test writes Sessions/Host.ini, builds a
// RemoteHostConfig from that key, changes it, then saves through the same key and compares the raw
// bytes of the file. Two firewalls are stored before each test, so a firewall name can be followed
// to its own configuration. Policies and global options are state outside the session object, so
// tests that vary them reset them between steps.
class RemoteHostConfigTest : public FirewallFolderTest {
protected:
    void SetUp() override {
        FirewallFolderTest::SetUp();
        // Numbers in the ini text are eight hexadecimal digits: 00000c3e is port 3134.
        StoreFirewall("Office", "S:\"Firewall Type\"=HTTP\r\nD:\"Firewall Port\"=00000c3e\r\n");
        StoreFirewall("DefaultTerminalFirewall", "S:\"Firewall Type\"=SOCKSv4\r\n");
    }
    // May be called repeatedly within a test, as the table loops do: creating a folder that
    // already exists is not an error.
    void StoreSession(const std::string& lines) {
        std::filesystem::create_directories(Native("config/Sessions"));
        Store("Sessions/Host.ini", lines);
    }
    std::string StoredSession() { return Stored("Sessions/Host.ini"); }
    // The store and key are locals that end with this call, so the returned settings outlive the
    // key they were read from; SaveSession opens the key again.
    YUnknownPointer<RemoteHostConfig> LoadSession() {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Sessions\\Host");
        return YUnknownPointer<RemoteHostConfig>(new RemoteHostConfig(&key), true);
    }
    bool SaveSession(RemoteHostConfig& config, bool force = false) {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Sessions\\Host");
        return config.Save(&key, force);
    }
    // The name of the resolved firewall, or "(none)".
    static std::string ResolvedFirewall(RemoteHostConfig& config) {
        // "(none)" means that no firewall was found. It differs from "None", a firewall name that
        // does resolve to a configuration.
        YUnknownPointer<FirewallConfig> firewall(config.GetFirewall(), true);
        return firewall.IsValid() ? std::string(YString(firewall->GetFirewallName()))
                                  : std::string("(none)");
    }
};

}  // namespace

TEST_F(RemoteHostConfigTest, TheFirewallNameOfOlderSessionsFollowsUseFirewall) {
    const struct {
        const char* session;
        const char* firewallName;
    } cases[] = {
        {"S:\"Hostname\"=host\r\nD:\"Use Firewall\"=00000001\r\n", "DefaultTerminalFirewall"},
        {"S:\"Hostname\"=host\r\nD:\"Use Firewall\"=00000000\r\n", "None"},
        {"S:\"Hostname\"=host\r\n", "None"},
        {"S:\"Firewall Name\"=Office\r\nD:\"Use Firewall\"=00000001\r\n", "Office"},
        {"S:\"Firewall Name\"=Gone\r\n", "Gone"},
    };
    // A stored firewall name wins over "Use Firewall". Without a name, 1 gives
    // DefaultTerminalFirewall, while 0 or a missing flag gives None.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.session);
        StoreSession(c.session);
        // Taken before the load, to show that a name derived from the old flag is not written back
        // just by reading the session.
        const auto before = ConfigurationFiles();
        auto config = LoadSession();
        EXPECT_EQ(std::string(YString(config->GetFirewallName())), c.firewallName);
        const std::string resolved =
            std::string(c.firewallName) == "Gone" ? "(none)" : c.firewallName;
        EXPECT_EQ(ResolvedFirewall(*config.Get()), resolved);
        EXPECT_FALSE(config->IsModified());
        // Dropped before the comparison, so that a write made while the settings are released
        // would show up too.
        config = nullptr;
        EXPECT_EQ(ConfigurationFiles(), before);
    }
}

TEST_F(RemoteHostConfigTest, ATemporaryFirewallIsReportedButNeverStored) {
    StoreSession("S:\"Hostname\"=host\r\nS:\"Firewall Name\"=None\r\n");
    auto config = LoadSession();
    config->SetTemporaryFirewallName(u"Office");
    EXPECT_TRUE(config->GetFirewallName() == u"Office");
    EXPECT_EQ(ResolvedFirewall(*config.Get()), "Office");
    // The lookup ignores case and reaches past the session's own options into those of the
    // resolved firewall, here the temporary Office.
    ASSERT_NE(config->GetOption(u"firewall port"), nullptr);
    EXPECT_EQ(config->Lookup(u"Firewall Name"), config->Lookup(1));
    config->SetHostname(u"other");
    // Forced, with another option changed as well: the file must take the new host name and still
    // hold None, not Office.
    ASSERT_TRUE(SaveSession(*config.Get(), true));
    EXPECT_NE(StoredSession().find("S:\"Firewall Name\"=None\r\n"), std::string::npos);
    EXPECT_NE(StoredSession().find("S:\"Hostname\"=other\r\n"), std::string::npos);

    // A copy does not inherit the temporary name: it resolves the stored one.
    YUnknownPointer<RemoteHostConfig> copy(config->Clone(), true);
    EXPECT_TRUE(copy->GetFirewallName() == u"None");
    EXPECT_EQ(ResolvedFirewall(*copy.Get()), "None");
    EXPECT_TRUE(copy->GetHostname() == u"other");

    // Clearing the temporary name goes back to the stored firewall.
    config->SetTemporaryFirewallName(u"");
    EXPECT_EQ(ResolvedFirewall(*config.Get()), "None");
}

TEST_F(RemoteHostConfigTest, AnUnknownFirewallResolvesToNothing) {
    StoreSession("S:\"Firewall Name\"=Office\r\n");
    auto config = LoadSession();
    // Unlike a temporary name, this changes the stored option itself, which is why Rollback can
    // undo it below.
    config->SetFirewallName(u"Gone");
    EXPECT_EQ(ResolvedFirewall(*config.Get()), "(none)");
    EXPECT_EQ(config->GetOption(u"Firewall Port"), nullptr);
    // The session's own options are still found without a firewall, and the option reports its own
    // spelling rather than the one asked for.
    ASSERT_NE(config->GetOption(u"HOSTNAME"), nullptr);
    EXPECT_TRUE(config->GetOption(u"HOSTNAME")->GetName() == u"Hostname");
    EXPECT_EQ(config->Lookup(u"Firewall Port"), nullptr);

    // A roll-back to the stored name resolves its firewall again.
    config->Rollback();
    EXPECT_EQ(ResolvedFirewall(*config.Get()), "Office");
}

TEST_F(RemoteHostConfigTest, AUserNameThePolicyForbidsKeepingLoadsEmptyAndIsSavedEmpty) {
    StoreSession("S:\"Hostname\"=host\r\nS:\"Username\"=alice\r\n");
    {
        auto config = LoadSession();
        EXPECT_TRUE(config->GetUsername() == u"alice");
        EXPECT_TRUE(config->GetUsername().IsSecure());
        EXPECT_TRUE(config->CanSaveUsernames(nullptr));
        EXPECT_TRUE(config->CanSavePasswords(nullptr, false));
    }
    // The block above has already asked for the policies, so they are reset before the new value
    // is set.
    ResetCredentialPoliciesForTesting();
    SetPolicy(u"Save Usernames", 0);
    auto config = LoadSession();
    EXPECT_TRUE(config->GetUsername().IsEmpty());
    EXPECT_FALSE(config->CanSaveUsernames(u"Ondrel"));
    // Only "Save Usernames" is set to 0, yet passwords are refused too.
    EXPECT_FALSE(config->CanSavePasswords(u"Ondrel", false));
    // The save is not forced, but the name already on disk must still be overwritten with an empty
    // one.
    ASSERT_TRUE(SaveSession(*config.Get()));
    EXPECT_NE(StoredSession().find("S:\"Username\"=\r\n"), std::string::npos);
    EXPECT_EQ(StoredSession().find("alice"), std::string::npos);
}

TEST_F(RemoteHostConfigTest, TheApplicationsOwnPoliciesUnderGlobalApply) {
    SetPolicy(u"Save Passwords", 0, u"SOFTWARE\\Yorlith\\Ondrel\\Global");
    // Forbidding passwords leaves user names allowed; the dependence runs one way only.
    EXPECT_TRUE(CanSaveUsernames(u"Ondrel"));
    EXPECT_FALSE(CanSavePasswords(u"Ondrel"));
    ResetCredentialPoliciesForTesting();
    EXPECT_TRUE(CanSavePasswords(u"Quelltern"));
}

TEST_F(RemoteHostConfigTest, PasswordsAreNotKeptWhenOptionsAreNotSavedAutomatically) {
    const struct {
        const char* global;
        bool checkGlobal;
        bool allowed;
    } cases[] = {
        {"D:\"Auto Save Options\"=00000000\r\n", true, false},
        {"D:\"Auto Save Options\"=00000000\r\n", false, true},
        {"D:\"Auto Save Options\"=00000001\r\n", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.global);
        // Each row needs its own Global.ini read afresh; otherwise the instance loaded for an
        // earlier row could answer for this one.
        ResetGlobalConfig();
        Store("Global.ini", c.global);
        // With checkGlobal false the automatic-save option is ignored, so the same stored 0
        // refuses in the first row and allows in the second.
        EXPECT_EQ(RemoteHostConfig(nullptr).CanSavePasswords(nullptr, c.checkGlobal), c.allowed);
    }
}

TEST_F(RemoteHostConfigTest, ClonesAreIndependentAndKeepTheCheckpointState) {
    StoreSession("S:\"Hostname\"=host\r\nS:\"Firewall Name\"=Office\r\nS:\"Username\"=bob\r\n");
    auto config = LoadSession();
    config->SetHostname(u"changed");
    // The clone carries both the current value "changed" and the checkpoint value "host", so it
    // starts out modified and can roll back by itself.
    YUnknownPointer<RemoteHostConfig> copy(config->Clone(), true);
    EXPECT_TRUE(copy->IsModified());
    EXPECT_TRUE(copy->GetUsername() == u"bob");
    EXPECT_EQ(ResolvedFirewall(*copy.Get()), "Office");
    copy->Rollback();
    EXPECT_TRUE(copy->GetHostname() == u"host");
    EXPECT_TRUE(config->GetHostname() == u"changed");

    // A delta takes only what the other changed, and resolves a new firewall name.
    copy->Checkpoint();
    copy->SetFirewallName(u"DefaultTerminalFirewall");
    // The checkpoint made "host" the copy's baseline, so only the firewall name counts as changed,
    // and the target keeps "changed".
    config->ApplyDelta(copy.Get());
    EXPECT_TRUE(config->GetHostname() == u"changed");
    EXPECT_EQ(ResolvedFirewall(*config.Get()), "DefaultTerminalFirewall");
    // Index 3 finds nothing even with a firewall resolved, and gives null.
    EXPECT_EQ(config->Lookup(3), nullptr);
}
