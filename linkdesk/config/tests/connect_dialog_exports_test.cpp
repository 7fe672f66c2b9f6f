// The connect dialog's entry: the hand-out list is emptied before every run, filled only by
// an OK, and hands out references of its own.
#include "linkdesk/config/connect_dialog_exports.h"

#include <gtest/gtest.h>

#include "linkdesk/config/session_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "platform/framework/framework_messages.h"

namespace {

class ConnectDialogExportsTest : public ConfigFolderTest {
protected:
    void TearDown() override {
        SetConnectDialogRunner(nullptr);
        CleanupConnectDialogSessionConfigs();
        ConfigFolderTest::TearDown();
    }

    // A runner that chooses the given sessions and answers `result`.
    void Choose(int result, std::vector<SessionConfig*> sessions) {
        SetConnectDialogRunner(
            [this, result, sessions](const ConnectDialogRequest& request,
                                     YArray<YUnknownPointer<ISessionConfig>>& chosen) {
                lastRequest_ = request;
                for (SessionConfig* session : sessions) {
                    chosen.Add(YUnknownPointer<ISessionConfig>(session));
                }
                return result;
            });
    }

    static YUnknownPointer<SessionConfig> NewSession(const char16_t* name) {
        YUnknownPointer<SessionConfig> session;
        session.Attach(new SessionConfig(YUnicodeString(name), nullptr));
        return session;
    }

    ConnectDialogRequest lastRequest_;
};

}  // namespace

TEST_F(ConnectDialogExportsTest, OkHandsOutTheChosenSessionsWithReferencesOfTheirOwn) {
    YUnknownPointer<SessionConfig> first = NewSession(u"First");
    YUnknownPointer<SessionConfig> second = NewSession(u"Second");
    Choose(platform::IDOK, {first.Get(), second.Get()});
    EXPECT_EQ(ShowConnectDialog(u"Connect", true, true), platform::IDOK);
    EXPECT_TRUE(lastRequest_.caption == u"Connect");
    EXPECT_TRUE(lastRequest_.withSystemMenu);
    EXPECT_TRUE(lastRequest_.hideOpenInTab);
    ASSERT_EQ(GetConnectDialogSessionConfigCount(), 2u);
    ISessionConfig* handed = GetConnectDialogSessionConfig(1);
    EXPECT_EQ(handed, static_cast<ISessionConfig*>(second.Get()));
    EXPECT_EQ(GetConnectDialogSessionConfig(2), nullptr);
    // The caller's release leaves the list's own reference.
    handed->Release();
    EXPECT_EQ(GetConnectDialogSessionConfig(1), static_cast<ISessionConfig*>(second.Get()));
    second->Release();
    // Cleaning up gives the list's references back: ours is the last one then.
    CleanupConnectDialogSessionConfigs();
    EXPECT_EQ(GetConnectDialogSessionConfigCount(), 0u);
    EXPECT_EQ(second->AddRef(), 2u);
    second->Release();
}

TEST_F(ConnectDialogExportsTest, ACancelledDialogLeavesTheListEmpty) {
    YUnknownPointer<SessionConfig> first = NewSession(u"First");
    Choose(platform::IDOK, {first.Get()});
    ASSERT_EQ(ShowConnectDialog(u"Connect", true, false), platform::IDOK);
    ASSERT_EQ(GetConnectDialogSessionConfigCount(), 1u);
    Choose(platform::IDCANCEL, {first.Get()});
    EXPECT_EQ(ShowConnectDialog(u"Connect", true, false), platform::IDCANCEL);
    EXPECT_EQ(GetConnectDialogSessionConfig(0), nullptr);
    // Without a dialog nobody can choose.
    SetConnectDialogRunner(nullptr);
    EXPECT_EQ(ShowConnectDialog(u"Connect", true, false), platform::IDCANCEL);
}
