// The credential policies against registry fixtures: each case starts as a new process
// would, with no answer kept.
#include <gtest/gtest.h>

#include "linkdesk/values/credential_policies.h"
#include "platform/registry/tests/registry_fixture.h"

namespace {

// Checks whether user names and passwords may be saved, by writing registry values and then asking
// the two policy functions. The table test gives each row its own registry: it drops the kept
// answers, writes the row's values, asks about user names, then about passwords. The second test
// keeps one registry and changes it between questions, to show which answers outlive a change. The
// reset has to come before the first question, because an answer already kept would hide the
// values just written.
struct PolicyValue {
    platform::HKEY hive;
    const char16_t* path;
    const char16_t* name;
    platform::DWORD value;
};

const platform::HKEY kMachine = platform::HKEY_LOCAL_MACHINE;
constexpr char16_t kPolicies[] = u"Software\\Policies\\Yorlith";
constexpr char16_t kFerrowinKey[] = u"SOFTWARE\\Yorlith\\Ferrowin\\Settings";
constexpr char16_t kMarrowfinKey[] = u"SOFTWARE\\Yorlith\\Marrowfin\\Settings";
constexpr char16_t kSubKey[] = u"Settings";

class CredentialPoliciesTest : public RegistryTest {
protected:
    void SetUp() override { ResetCredentialPoliciesForTesting(); }
    // The answers outlive a test, so they are dropped here too; otherwise a later test in the same
    // process could start with them.
    void TearDown() override { ResetCredentialPoliciesForTesting(); }
};

TEST_F(CredentialPoliciesTest, PolicyTable) {
    const struct {
        const char* name;
        // An empty list leaves the registry without values, and both answers are then expected to
        // be yes.
        std::vector<PolicyValue> values;
        const char16_t* product;
        bool usernames;
        bool passwords;
    } kCases[] = {
        {"nothing set", {}, u"Ondrel", true, true},
        {"nothing set, file transfer", {}, u"Ferrowin", true, true},
        {"no user names means no passwords",
         {{kMachine, kPolicies, u"Save Usernames", 0}, {kMachine, kPolicies, u"Save Passwords", 1}},
         u"Ondrel",
         false,
         false},
        {"passwords forbidden",
         {{kMachine, kPolicies, u"Save Passwords", 0}},
         u"Ondrel",
         true,
         false},
        {"disabled in the product key (the name compared without case)",
         {{kMachine, kFerrowinKey, u"Disable Passwords", 1}},
         u"FERROWIN",
         true,
         false},
        {"the policy key is asked first",
         {{kMachine, kFerrowinKey, u"Disable Passwords", 1},
          {kMachine, kPolicies, u"Save Passwords", 1}},
         u"Ferrowin",
         true,
         true},
        {"disabled in the older product's key",
         {{kMachine, kMarrowfinKey, u"Disable Passwords", 1}},
         u"Ferrowin",
         true,
         false},
        {"the older value matters to the file-transfer product only",
         {{kMachine, kFerrowinKey, u"Disable Passwords", 1},
          {kMachine, u"SOFTWARE\\Yorlith\\Ondrel\\Settings", u"Disable Passwords", 1}},
         u"Ondrel",
         true,
         true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ResetCredentialPoliciesForTesting();
        // Each row needs a registry of its own. The row for the older product's key expects a no
        // for passwords, and a "Save Passwords" of 1 left from the row before it would turn that
        // into a yes.
        PrivateRegistry fresh;
        for (const PolicyValue& value : c.values) {
            platform::HKEY key = Create(value.hive, value.path);
            ASSERT_EQ(SetDword(key, value.name, value.value), 0);
            platform::RegCloseKey(key);
        }
        EXPECT_EQ(AllowSaveUsernames(c.product, kSubKey), c.usernames);
        EXPECT_EQ(AllowSavePasswords(c.product, kSubKey), c.passwords);
    }
}

TEST_F(CredentialPoliciesTest, AnswersAreKeptExceptANoToUserNames) {
    platform::HKEY key = Create(kMachine, kPolicies);
    ASSERT_EQ(SetDword(key, u"Save Passwords", 0), 0);
    EXPECT_FALSE(AllowSavePasswords(u"Ondrel", kSubKey));
    // The first answer stays, whatever changes and whichever product asks next.
    ASSERT_EQ(SetDword(key, u"Save Passwords", 1), 0);
    EXPECT_FALSE(AllowSavePasswords(u"Ferrowin", kSubKey));

    // The kept no for passwords has to go first, or it would answer the next question by itself.
    // "Save Passwords" is 1 by now, so the no expected below can come only from "Save Usernames"
    // being 0.
    ResetCredentialPoliciesForTesting();
    ASSERT_EQ(SetDword(key, u"Save Usernames", 0), 0);
    EXPECT_FALSE(AllowSavePasswords(u"Ondrel", kSubKey));
    EXPECT_FALSE(AllowSaveUsernames(u"Ondrel", kSubKey));
    platform::RegCloseKey(key);
}

}  // namespace
