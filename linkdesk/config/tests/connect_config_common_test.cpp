// The objects a session's protocol configurations share, and the configuration of the
// protocol "None".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linkdesk/config/common_config.h"
#include "linkdesk/config/firewall_config.h"
#include "linkdesk/config/none_config.h"
#include "linkdesk/config/tests/firewall_test_support.h"
#include "profile/profile_store.h"

namespace {

// A plug-in's shared object: remembers the value it was made from and counts its clones.
class ConnectSharedObject : public YUnknown<ICommonSharedObject> {
public:
    explicit ConnectSharedObject(void* value) : value_(value) {}
    // The clone keeps the same value pointer and bypasses ConnectMakeShared, so it raises clones
    // but adds nothing to made.
    ConnectSharedObject* Clone() override {
        ++clones;
        return new ConnectSharedObject(value_);
    }
    void* Value() const { return value_; }

    // Both records are static and outlive a single test, so the fixture's SetUp has to reset them.
    static inline int clones = 0;
    static inline std::vector<std::pair<void*, bool>> made;

private:
    void* value_;
};

// Stands in for a plug-in's factory. Each call leaves its arguments in made, which shows both how
// often and with what it was called.
ICommonSharedObject* ConnectMakeShared(void* value, bool choice) {
    ConnectSharedObject::made.emplace_back(value, choice);
    return new ConnectSharedObject(value);
}

std::string ConnectCommonText(const YUnicodeString& text) {
    return std::string(YString(text));
}

class ConnectCommonConfigTest : public FirewallFolderTest {
protected:
    void SetUp() override {
        FirewallFolderTest::SetUp();
        ConnectSharedObject::clones = 0;
        ConnectSharedObject::made.clear();
        std::filesystem::create_directories(Native("config/Sessions"));
        Store("Sessions/One.ini", "S:\"Hostname\"=one\r\n");
        Store("Sessions/Two.ini", "S:\"Hostname\"=two\r\n");
    }
    // The key is closed on return, so later checks of the host name rest on what was read during
    // this call. The pointer takes over the reference that GetRemoteHostConfig hands out.
    YUnknownPointer<IRemoteHostConfig> RemoteHost(CommonConfig& common, const char16_t* session) {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), YUnicodeString(u"Sessions\\") + session);
        return YUnknownPointer<IRemoteHostConfig>(common.GetRemoteHostConfig(&key), true);
    }
    YUnknownPointer<ICommonSharedObject> Shared(CommonConfig& common, void* value, bool choice) {
        return YUnknownPointer<ICommonSharedObject>(
            common.GetSharedObject(value, choice, ConnectMakeShared), true);
    }
};

}  // namespace

// The second request passes the key of session Two but gets the object made from One, so its host
// name reads "one".
TEST_F(ConnectCommonConfigTest, TheRemoteHostSettingsAreMadeOnceFromTheFirstKey) {
    CommonConfig common;
    auto first = RemoteHost(common, u"One");
    auto second = RemoteHost(common, u"Two");
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(ConnectCommonText(second->GetHostname()), "one");
}

TEST_F(ConnectCommonConfigTest, EachChoiceOfSharedObjectIsMadeOnce) {
    CommonConfig common;
    int first = 0;
    int second = 0;
    auto a = Shared(common, &first, false);
    auto b = Shared(common, &second, true);
    // Choice false already has its object, so the new value pointer is ignored and the factory is
    // not called. That leaves two entries in made after three requests.
    auto again = Shared(common, &second, false);
    EXPECT_EQ(again.Get(), a.Get());
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_EQ(ConnectSharedObject::made,
              (std::vector<std::pair<void*, bool>>{{&first, false}, {&second, true}}));
    // A factory is needed only to make a missing object. Choice true exists, so null will do here,
    // while the empty configuration below answers null.
    EXPECT_EQ(common.GetSharedObject(&first, true, nullptr), b.Get());
    b->Release();  // the reference the call above handed out

    CommonConfig empty;
    EXPECT_EQ(empty.GetSharedObject(&first, false, nullptr), nullptr);
}

// The copy must have objects of its own that start with the original's values, for the remote host
// as well as for the shared object.
TEST_F(ConnectCommonConfigTest, ACopyClonesWhatTheOriginalHolds) {
    CommonConfig common;
    auto host = RemoteHost(common, u"One");
    int value = 0;
    auto shared = Shared(common, &value, true);

    CommonConfig copy(common);
    // The copy already holds a cloned host, so the key of session Two is not read and the name
    // stays "one".
    auto copiedHost = RemoteHost(copy, u"Two");
    EXPECT_NE(copiedHost.Get(), host.Get());
    EXPECT_EQ(ConnectCommonText(copiedHost->GetHostname()), "one");
    copiedHost->SetHostname(u"changed");
    EXPECT_EQ(ConnectCommonText(host->GetHostname()), "one");

    // The copy constructor has made the one clone, before the copy is asked for its shared object.
    EXPECT_EQ(ConnectSharedObject::clones, 1);
    // The null value passed here is ignored: the clone still carries the original's pointer.
    auto copiedShared = Shared(copy, nullptr, true);
    EXPECT_NE(copiedShared.Get(), shared.Get());
    EXPECT_EQ(static_cast<ConnectSharedObject*>(copiedShared.Get())->Value(), &value);
    // The choice the original never made is made afresh.
    Shared(copy, nullptr, false);
    // One entry comes from the original's choice true and one from the copy's choice false; the
    // clone adds none.
    EXPECT_EQ(ConnectSharedObject::made.size(), 2u);

    // An empty original gives an empty copy: the first key of the copy still counts.
    CommonConfig empty;
    CommonConfig emptyCopy(empty);
    EXPECT_EQ(ConnectCommonText(RemoteHost(emptyCopy, u"Two")->GetHostname()), "two");
}

// Creation and cloning both work without a key or a common configuration, so null is passed for
// them throughout.
TEST_F(ConnectCommonConfigTest, TheNoneConfigurationNeverConnectsAndUsesNoFirewall) {
    YUnknownPointer<ConnectConfig> none(NoneConfig::Create(nullptr, nullptr), true);
    EXPECT_EQ(none->CanConnect(), 0);
    EXPECT_EQ(none->GetPort(), -1);
    EXPECT_EQ(none->GetOption(u"Hostname"), nullptr);
    EXPECT_EQ(ConnectCommonText(none->GetFirewallName()), "None");
    // "None" still answers with a firewall object, whose name is "None", and not with a null
    // pointer.
    YUnknownPointer<FirewallConfig> firewall(none->GetFirewall(), true);
    ASSERT_TRUE(firewall.IsValid());
    EXPECT_EQ(ConnectCommonText(firewall->GetFirewallName()), "None");
    EXPECT_FALSE(none->IsModified());

    // These values are set after the check of IsModified and differ from each other, so the clone
    // has to carry each of them over.
    none->SetDefaultSession(1);
    none->SetTraceLevel(3);
    YUnknownPointer<ConnectConfig> copy(none->Clone(nullptr), true);
    EXPECT_NE(dynamic_cast<NoneConfig*>(copy.Get()), nullptr);
    EXPECT_EQ(copy->IsDefaultSession(), 1);
    EXPECT_EQ(copy->GetTraceLevel(), 3);
    EXPECT_EQ(copy->GetParentWindow(), none->GetParentWindow());
}
