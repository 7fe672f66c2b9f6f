// Firewall definitions: defaults, the type table, port bounds, option lookups, a
// definition written by an older version, stored passwords in every form, the requests for
// missing credentials and the configuration life cycle.
#include <gtest/gtest.h>

#include "linkdesk/config/firewall_config.h"
#include "linkdesk/config/firewall_config_store.h"
#include "linkdesk/config/tests/firewall_test_support.h"
#include "profile/profile_store.h"

namespace {

// Definitions are reached in two ways here: Load reads one through the store, while Make builds
// one in memory that has no file until it is saved. Holds and LineOf look at the stored text
// itself, so a test can tell what was written from what the object reports.
class FirewallConfigTest : public FirewallFolderTest {
protected:
    YUnknownPointer<FirewallConfig> Load(const char16_t* name) {
        return YUnknownPointer<FirewallConfig>(LoadFirewallConfig(YUnicodeString(name)), true);
    }
    YUnknownPointer<FirewallConfig> Make(const char16_t* name, const char16_t* type) {
        YUnknownPointer<FirewallConfig> config(new FirewallConfig(YUnicodeString(name), nullptr),
                                               true);
        config->Set(opt::FirewallType, YUnicodeString(type));
        return config;
    }
    // The line end is part of the search, so a longer value that merely begins with the expected
    // one does not match. The start of the line is not anchored.
    bool Holds(const std::string& name, const std::string& line) {
        return StoredFirewall(name).find(line + "\r\n") != std::string::npos;
    }
    // The stored line of a value, or empty.
    std::string LineOf(const std::string& name, const std::string& valueName) {
        // The result begins at the quote before the name, so the type prefix is left out:
        // S:"Firewall User"=bob gives "Firewall User"=bob. Tests that compare with this result
        // must not expect the "S:".
        const std::string file = StoredFirewall(name);
        const std::size_t start = file.find("\"" + valueName + "\"=");
        if (start == std::string::npos) {
            return std::string();
        }
        // If no line end follows, the count becomes huge and substr stops at the end of the text,
        // which still yields the last line.
        return file.substr(start, file.find("\r\n", start) - start);
    }
};

// Converting to UTF-8 gives a std::string, so comparisons are exact, case included, and a failed
// one prints readable text.
std::string FirewallText(const YUnicodeStringI& text) {
    return platform::FromUtf16(static_cast<const char16_t*>(text.GetString()), platform::CP_UTF8);
}

}  // namespace

TEST_F(FirewallConfigTest, ANewDefinitionHasTheDefaultsAndItsFirstSaveWritesThemAll) {
    auto config = Make(u"Office", u"None");
    EXPECT_TRUE(config->GetFirewallType() == u"None");
    EXPECT_EQ(config->GetIntFirewallType(), 0);
    EXPECT_TRUE(config->GetFirewallTypeDisplayName() == u"None");
    EXPECT_TRUE(config->GetFirewallHostname().IsEmpty());
    EXPECT_EQ(config->GetFirewallPort(), 1080);
    EXPECT_TRUE(config->GetFirewallPrompt().IsEmpty());
    EXPECT_TRUE(config->GetFirewallCommand().IsEmpty());
    YUnicodeStringI user;
    // The type "None" needs no credentials, so an empty user name still counts as a successful
    // answer.
    EXPECT_TRUE(config->GetFirewallUsername(&user));
    EXPECT_TRUE(user.IsEmpty());

    ASSERT_TRUE(SaveFirewallConfig(*config.Get(), false));
    // Make set the type alone; the other six lines come from the defaults, with port 1080 written
    // as hexadecimal 438.
    for (const char* line :
         {"S:\"Firewall Type\"=None", "S:\"Firewall Address\"=", "D:\"Firewall Port\"=00000438",
          "S:\"Proxy Prompt\"=", "S:\"Proxy Command\"=", "S:\"Firewall User\"=",
          "S:\"Firewall Password\"="}) {
        EXPECT_TRUE(Holds("Office", line)) << line;
    }
}

// An unknown or empty type gives number 0, the same as "None". Only the display name tells them
// apart: "None" for the real type, empty for "Telnet proxy".
TEST_F(FirewallConfigTest, TypeNamesCompareWithoutRegardToCase) {
    const struct {
        const char16_t* stored;
        int type;
        const char16_t* displayName;
        bool needsCredentials;
    } cases[] = {
        {u"None", 0, u"None", false},
        {u"Generic Proxy", 1, u"Generic proxy", false},
        {u"SOCKSv4", 2, u"SOCKS version 4", false},
        {u"socksv4", 2, u"SOCKS version 4", false},
        {u"SOCKSV5_USERPASS", 4, u"SOCKS version 5 (username/password)", true},
        {u"http", 5, u"HTTP (no authentication)", false},
        {u"http_basicauth", 6, u"HTTP (Basic username/password)", true},
        {u"USER user@host login", 11, u"USER user@host login", true},
        {u"Telnet proxy", 0, u"", false},
        {u"", 0, u"", false},
    };
    ScriptedFirewallPrompt prompt;  // cancels every request
    for (const auto& c : cases) {
        SCOPED_TRACE(YString(c.stored).operator const char*());
        auto config = Make(u"Office", c.stored);
        EXPECT_EQ(config->GetIntFirewallType(), c.type);
        EXPECT_TRUE(config->GetFirewallTypeDisplayName() == c.displayName);
        // A type that needs credentials lacks the user name; it is asked for (and cancelled).
        YUnicodeStringI user;
        // One prompt serves all rows, so its record is emptied to make the count below belong to
        // this row.
        prompt.requests.clear();
        EXPECT_EQ(config->GetFirewallUsername(&user), !c.needsCredentials);
        EXPECT_EQ(net::AskMissingFirewallCredentials(*config.Get()), !c.needsCredentials);
        // The count covers both calls above. It is 1 and not 2 for a type with credentials,
        // because the cancelled user name question ends the asking before the password.
        EXPECT_EQ(prompt.requests.size(), c.needsCredentials ? 1u : 0u);
    }
    // Numbers start at 0 and the last row above uses 11, which fits a table of twelve entries.
    EXPECT_EQ(FirewallTypeTable().size(), 12u);
}

// Values are hexadecimal: 00010000 is 65536 and 00011170 is 70000. Cutting them to a 16-bit WORD
// would not do, since 70000 would become 4464 and ffffffff would become 65535, both of which look
// like usable ports. They must come out as 0 instead.
TEST_F(FirewallConfigTest, StoredPortsOutsideOneTo65535AreNeverUsedAndStayAsStored) {
    const struct {
        const char* stored;
        platform::WORD used;
    } cases[] = {
        {"00000438", 1080}, {"00000001", 1}, {"0000ffff", 65535}, {"00000000", 0},
        {"00010000", 0},    {"00011170", 0}, {"ffffffff", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::string line = std::string("D:\"Firewall Port\"=") + c.stored;
        StoreFirewall("Office", "S:\"Firewall Type\"=SOCKSv4\r\n" + line + "\r\n");
        auto config = Load(u"Office");
        ASSERT_TRUE(config.IsValid());
        EXPECT_EQ(config->GetFirewallPort(), c.used);
        EXPECT_TRUE(SaveFirewallConfig(*config.Get(), true));
        // The getter's 0 must not find its way into the file: after a save, 00011170 is still
        // stored as 00011170.
        EXPECT_TRUE(Holds("Office", line));
    }
}

// The positions 0 to 6 follow the order of this list, so moving or inserting an option changes
// what Lookup by number returns. Both kinds of lookup must give the same option object, not just
// an equal one.
TEST_F(FirewallConfigTest, OptionsAreFoundByPositionAndByNameWithoutRegardToCase) {
    auto config = Make(u"Office", u"None");
    const char16_t* const names[] = {u"Firewall Type",    u"Firewall Address", u"Firewall Port",
                                     u"Proxy Prompt",     u"Proxy Command",    u"Firewall User",
                                     u"Firewall Password"};
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(config->Lookup(i), nullptr);
        EXPECT_TRUE(config->Lookup(i)->GetName() == names[i]);
        EXPECT_EQ(config->Lookup(names[i]), config->Lookup(i));
    }
    EXPECT_EQ(config->Lookup(u"FIREWALL password"), config->Lookup(6));
    // Seven options make 7 the first position past the end; it and a negative position give null.
    EXPECT_EQ(config->Lookup(7), nullptr);
    EXPECT_EQ(config->Lookup(-1), nullptr);
    // A name has to match whole: "Firewall" begins several option names and still finds nothing.
    // "Hostname" fails too, as the option behind GetFirewallHostname is called "Firewall Address".
    EXPECT_EQ(config->Lookup(u"Firewall"), nullptr);
    EXPECT_EQ(config->Lookup(u"Hostname"), nullptr);
}

TEST_F(FirewallConfigTest, ADefinitionOfAnOlderVersionLoadsWithItsValuesAndLoadingWritesNothing) {
    StoreFirewall("Office", Fixture("firewall_older.ini"));
    const auto before = ConfigurationFiles();
    auto config = Load(u"Office");
    ASSERT_TRUE(config.IsValid());
    EXPECT_TRUE(config->GetFirewallName() == u"Office");
    EXPECT_TRUE(config->GetFirewallType() == u"socksv5_userpass");
    EXPECT_EQ(config->GetIntFirewallType(), 4);
    EXPECT_TRUE(config->GetFirewallHostname() == "proxy.example.org");
    EXPECT_EQ(config->GetFirewallPort(), 3128);
    YUnicodeStringI user;
    YUnicodeStringI password;
    EXPECT_TRUE(config->GetFirewallUsername(&user));
    EXPECT_TRUE(config->GetFirewallPassword(&password));
    EXPECT_EQ(FirewallText(user), "olduser");
    EXPECT_EQ(FirewallText(password), "Older-Proxy-Pass");
    EXPECT_TRUE(password.GetString().IsSecure());
    // Decoding the older password form does not mark the definition as changed, although the save
    // further down does rewrite that value.
    EXPECT_FALSE(config->IsModified());
    EXPECT_EQ(ConfigurationFiles(), before);

    // A save without changes replaces the password's encoded form by its sealed form alone.
    const std::string encodedPassword = LineOf("Office", "Firewall Password");
    EXPECT_TRUE(SaveFirewallConfig(*config.Get(), false));
    config = nullptr;
    // LineOf starts with a quote, so the searched text begins at position 1. rfind limited to
    // position 1 returns 1 only if the text stands right there, which makes this a test of how the
    // line begins.
    EXPECT_EQ(LineOf("Office", "Firewall Password").rfind("Firewall Password\"=CAPI:", 1), 1u);
    std::string rest = StoredFirewall("Office");
    // The old password line is put back into the text just written. If the result then equals the
    // fixture, the password was the one thing the save changed.
    rest.replace(rest.find(LineOf("Office", "Firewall Password")),
                 LineOf("Office", "Firewall Password").size(), encodedPassword);
    EXPECT_EQ(rest, Fixture("firewall_older.ini"));

    // A change writes that value alone: the unknown value and the password's stored form stay.
    const std::string storedPassword = LineOf("Office", "Firewall Password");
    // This load starts from the sealed form, so the save after it shows that an already sealed
    // password keeps its stored text when another option changes.
    config = Load(u"Office");
    config->Set(opt::FirewallAddress, YUnicodeString(u"relay.example.org"));
    EXPECT_TRUE(SaveFirewallConfig(*config.Get(), false));
    EXPECT_TRUE(Holds("Office", "S:\"Firewall Address\"=relay.example.org"));
    EXPECT_TRUE(Holds("Office", "S:\"Retired Firewall Option\"=kept as it was"));
    EXPECT_EQ(LineOf("Office", "Firewall Password"), storedPassword);
}

TEST_F(FirewallConfigTest, PasswordsAreWrittenSealedAndASealedOneIsReadAsItIsAndNeverLost) {
    auto config = Make(u"Office", u"HTTP_BASICAUTH");
    config->Set(opt::FirewallUser, YUnicodeString(u"alice"));
    config->Set(opt::FirewallPassword, YUnicodeString(u"Sealed-Secret-7"));
    ASSERT_TRUE(SaveFirewallConfig(*config.Get(), false));
    const std::string sealed = LineOf("Office", "Firewall Password");
    // rfind limited to position 0 is a test for the beginning of the line.
    EXPECT_EQ(sealed.rfind("\"Firewall Password\"=CAPI:", 0), 0u) << sealed;
    EXPECT_EQ(StoredFirewall("Office").find("Sealed-Secret-7"), std::string::npos);
    // The value is everything after the first '='; any later '=' belongs to the value and is kept.
    // Decoding it as an ordinary profile string must not reveal the password, which rules out that
    // the text was merely encoded behind the CAPI: mark.
    const YUnicodeString storedForm(
        platform::ToUtf16(sealed.substr(sealed.find('=') + 1), platform::CP_UTF8).c_str());
    EXPECT_EQ(DecodeProfileString(storedForm).Find(u"Sealed-Secret-7"), -1);

    // Read back by its user, unchanged by the reading.
    const auto before = ConfigurationFiles();
    config = Load(u"Office");
    YUnicodeStringI password;
    EXPECT_TRUE(config->GetFirewallPassword(&password));
    EXPECT_EQ(FirewallText(password), "Sealed-Secret-7");
    config = nullptr;
    EXPECT_EQ(ConfigurationFiles(), before);

    // Another user cannot unseal it: it loads empty, and no save replaces the stored form.
    ProtectKeyOfUser other{keyFolder_, "other"};
    // The other user's key stays in force until the test ends, so the load and both saves below
    // run without being able to unseal the password.
    config = Load(u"Office");
    YUnicodeStringI unreadable;
    EXPECT_FALSE(config->GetFirewallPassword(&unreadable));
    config->Set(opt::FirewallAddress, YUnicodeString(u"relay.example.org"));
    EXPECT_TRUE(SaveFirewallConfig(*config.Get(), true));
    {
        // Here the object is saved straight to its key, without SaveFirewallConfig. The stored
        // password must survive this way too, so the protection cannot rest in the store function
        // alone.
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Firewalls\\Office");
        EXPECT_TRUE(config->Save(&key, true));
    }
    EXPECT_TRUE(Holds("Office", "S:\"Firewall Address\"=relay.example.org"));
    // The object held an empty password through both saves. Writing that out would have destroyed
    // a value its own user can still read.
    EXPECT_EQ(LineOf("Office", "Firewall Password"), sealed);
}

// An answer holds whether the user accepted, the text, and whether to keep it. The text reaches
// the file only if the user accepted, wanted it kept and the policy allows it: "Entered-3" asks to
// be kept, yet the policy limits it to the object.
TEST_F(FirewallConfigTest, AMissingPasswordIsAskedForAndKeptAsTheUserAndThePolicyAllow) {
    const struct {
        const char* name;
        bool passwordsAllowed;
        std::vector<FirewallPromptAnswer> answers;
        bool ok;
        const char* password;  // the answer, when ok
        bool stored;           // kept in the definition's file
    } cases[] = {
        {"saved", true, {{true, u"Entered-1", true}}, true, "Entered-1", true},
        {"for this object only", true, {{true, u"Entered-2", false}}, true, "Entered-2", false},
        {"cancelled", true, {{false, u"Ignored", true}}, false, "", false},
        {"the policy forbids keeping it",
         false,
         {{true, u"Entered-3", true}},
         true,
         "Entered-3",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Policies are reset and the registry is replaced for each row, before any policy is set,
        // so a ban from one row does not reach the next.
        ResetCredentialPoliciesForTesting();
        PrivateRegistry registry;
        if (!c.passwordsAllowed) {
            SetPolicy(u"Save Passwords", 0);
        }
        // The definition is stored with a user name but no password, then loaded again, so the
        // password is the single credential missing.
        auto config = Make(u"Office", u"HTTP_BASICAUTH");
        config->Set(opt::FirewallUser, YUnicodeString(u"alice"));
        ASSERT_TRUE(SaveFirewallConfig(*config.Get(), false));
        config = Load(u"Office");
        const std::string file = StoredFirewall("Office");
        ScriptedFirewallPrompt prompt;
        prompt.answers.assign(c.answers.begin(), c.answers.end());

        // The stored user name is given without asking; only the password is asked for,
        // as the proxy socket is built.
        YUnicodeStringI user;
        EXPECT_TRUE(config->GetFirewallUsername(&user));
        EXPECT_EQ(FirewallText(user), "alice");
        EXPECT_EQ(net::AskMissingFirewallCredentials(*config.Get()), c.ok);
        // The definition never saves itself: its file changes only when the prompts' caller
        // saves what the user kept, and a cancelled prompt leaves it byte for byte.
        EXPECT_EQ(StoredFirewall("Office"), file);
        // True for the first row alone: a declined, cancelled or forbidden answer leaves nothing
        // waiting to be saved.
        EXPECT_EQ(config->HoldsUnsavedCredential(), c.stored);
        // Succeeds even when there is nothing to save, as after a cancelled prompt, and leaves no
        // credential pending.
        EXPECT_TRUE(SaveKeptFirewallCredentials(*config.Get()));
        EXPECT_FALSE(config->HoldsUnsavedCredential());
        YUnicodeStringI password;
        EXPECT_EQ(config->GetFirewallPassword(&password), c.ok);
        // After a cancelled prompt the text "Ignored" must not show up here; the password stays
        // empty.
        EXPECT_EQ(FirewallText(password), c.password);
        ASSERT_EQ(prompt.requests.size(), 1u);
        EXPECT_EQ(prompt.requests[0].which, FirewallCredential::Password);
        // The policy is passed on to the prompt, so it can know beforehand that keeping the
        // password is not possible.
        EXPECT_EQ(prompt.requests[0].saveAllowed, c.passwordsAllowed);

        // An answer is not asked for again by this object; a copy or a new load asks again
        // unless it was stored.
        if (c.ok) {
            EXPECT_TRUE(net::AskMissingFirewallCredentials(*config.Get()));
            YUnicodeStringI again;
            EXPECT_TRUE(config->GetFirewallPassword(&again));
            EXPECT_EQ(FirewallText(again), c.password);
            EXPECT_EQ(prompt.requests.size(), 1u);
        }
        EXPECT_EQ(StoredFirewall("Office") != file, c.stored);
        if (c.ok) {
            // Holds for the stored password too, since the file has its sealed form instead of the
            // entered text.
            EXPECT_EQ(StoredFirewall("Office").find(c.password), std::string::npos);
        }
        // Copying leaves out an answer that was not to be kept, so "Entered-2" is usable in the
        // original but missing from the copy.
        YUnknownPointer<FirewallConfig> copy(new FirewallConfig(*config.Get()), true);
        YUnicodeStringI copied;
        EXPECT_EQ(copy->GetFirewallPassword(&copied), c.stored);
        // The scripted answers are used up by now, so the outcome is of no interest. What counts
        // is whether a question was asked: the total stays 1 if the password was stored and
        // becomes 2 otherwise.
        net::AskMissingFirewallCredentials(*copy.Get());
        EXPECT_EQ(prompt.requests.size(), c.stored ? 1u : 2u);
        auto reloaded = Load(u"Office");
        YUnicodeStringI reread;
        EXPECT_EQ(reloaded->GetFirewallPassword(&reread), c.stored);
        EXPECT_EQ(FirewallText(reread), c.stored ? c.password : "");
    }
}

TEST_F(FirewallConfigTest, WithoutAPromptAMissingCredentialIsRefused) {
    // The library installs its credential dialogs as it loads; this process asks no one.
    IFirewallCredentialPrompt* const installed = SetFirewallCredentialPrompt(nullptr);
    auto config = Make(u"Office", u"SOCKSv5_USERPASS");
    EXPECT_FALSE(net::AskMissingFirewallCredentials(*config.Get()));
    // The prompt is process-wide, so it is put back for the tests that follow. An ASSERT between
    // taking it out and this line could return early and skip that.
    SetFirewallCredentialPrompt(installed);
    YUnicodeStringI user;
    // The text is filled beforehand to show that a getter that fails leaves its caller's string as
    // it was.
    user.Assign(u"unchanged", -1, false);
    EXPECT_FALSE(config->GetFirewallUsername(&user));
    EXPECT_EQ(FirewallText(user), "unchanged");
    EXPECT_FALSE(FirewallFileExists("Office"));
}

// A cancelled question ends the asking: a proxy that needs both credentials does not ask
// for the password after the user name was refused.
TEST_F(FirewallConfigTest, ACancelledQuestionIsNotFollowedByAnother) {
    // Neither credential is set, so two questions would be due.
    auto config = Make(u"Office", u"HTTP_BASICAUTH");
    ScriptedFirewallPrompt prompt;
    prompt.answers.push_back({false, u"", false});
    EXPECT_FALSE(net::AskMissingFirewallCredentials(*config.Get()));
    // ASSERT stops the test here if the list is empty, before element 0 is read.
    ASSERT_EQ(prompt.requests.size(), 1u);
    EXPECT_EQ(prompt.requests[0].which, FirewallCredential::Username);
}

TEST_F(FirewallConfigTest, CopiesCheckpointsRollbacksAndDeltas) {
    auto config = Make(u"Office", u"SOCKSv4");
    config->Set(opt::FirewallAddress, YUnicodeString(u"one.example.org"));
    // The checkpoint makes the current values the ones to return to. Rollback therefore brings
    // back "one.example.org" and not the empty default address.
    config->Checkpoint();
    config->Set(opt::FirewallAddress, YUnicodeString(u"two.example.org"));
    EXPECT_TRUE(config->IsModified());
    config->Rollback();
    EXPECT_TRUE(config->GetFirewallHostname() == "one.example.org");
    EXPECT_FALSE(config->IsModified());

    // A delta takes only what the other definition changed.
    YUnknownPointer<FirewallConfig> other(new FirewallConfig(*config.Get()), true);
    EXPECT_TRUE(other->GetFirewallName() == u"Office");
    // Without this checkpoint the changes would not be counted from here. With it, the port is the
    // one change of `other`, and its address "one.example.org" does not overwrite
    // "mine.example.org".
    other->Checkpoint();
    other->Set(opt::FirewallPort, 8080);
    config->Set(opt::FirewallAddress, YUnicodeString(u"mine.example.org"));
    config->ApplyDelta(other.Get());
    EXPECT_EQ(config->GetFirewallPort(), 8080);
    EXPECT_TRUE(config->GetFirewallHostname() == "mine.example.org");

    // Assignment copies the options and the name.
    auto assigned = Make(u"Other", u"HTTP");
    *assigned.Get() = *other.Get();
    EXPECT_TRUE(assigned->GetFirewallName() == u"Office");
    EXPECT_TRUE(assigned->GetFirewallType() == u"SOCKSv4");
    EXPECT_EQ(assigned->GetFirewallPort(), 8080);
}
