// The process's global configuration across threads: a reload publishes a new instance
// while holders of the old one keep using it, and readers on other threads read options
// while one thread reloads in a loop (run under ThreadSanitizer by scripts/tsan).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"

namespace {

class GlobalConfigThreads : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        Store("Global.ini",
              "S:\"Connect Expand Path\"=Servers\\Web\r\nD:\"MRU Count\"=00000007\r\n");
    }
    void TearDown() override {
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }
};

}  // namespace

TEST_F(GlobalConfigThreads, AReloadLeavesTheOldInstanceToItsHolders) {
    YUnknownPointer<GlobalConfig> old = GetGlobalConfig();
    ASSERT_TRUE(old.IsValid());
    EXPECT_EQ(GetGlobalConfig().Get(), old.Get());
    old->SetConnectExpandPath(u"Changed\\Here");

    YUnknownPointer<GlobalConfig> fresh = ReloadGlobalConfig();
    ASSERT_TRUE(fresh.IsValid());
    EXPECT_NE(fresh.Get(), old.Get());
    EXPECT_EQ(GetGlobalConfig().Get(), fresh.Get());
    EXPECT_EQ(fresh->GetConnectExpandPath(), YUnicodeString(u"Servers\\Web"));
    // The old object stays whole for its holder; its lock is the same lock.
    EXPECT_EQ(old->GetConnectExpandPath(), YUnicodeString(u"Changed\\Here"));
    {
        YLock lock(old.Get());
        EXPECT_TRUE(lock.IsLocked());
        YLock nested(fresh.Get());  // recursive: one process-wide lock
        EXPECT_TRUE(nested.IsLocked());
    }

    fresh->Set(opt::global::MruCount, 2);
    EXPECT_TRUE(SaveGlobalConfig(false));
    EXPECT_EQ(ReloadGlobalConfig()->Get(opt::global::MruCount), 2);
    ResetGlobalConfig();
    EXPECT_FALSE(ReloadGlobalConfig().IsValid());
    EXPECT_FALSE(SaveGlobalConfig(false));
    EXPECT_EQ(GetGlobalConfig()->Get(opt::global::MruCount), 2);
}

TEST_F(GlobalConfigThreads, ReadersReadWhileAnotherThreadReloads) {
    GetGlobalConfig();
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!done.load()) {
                YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
                YLock lock(config.Get());
                EXPECT_EQ(config->GetConnectExpandPath(), YUnicodeString(u"Servers\\Web"));
                EXPECT_EQ(config->Get(opt::global::MruCount), 7);
                EXPECT_TRUE(config->GetShowConnectDialog());
                reads.fetch_add(1);
            }
        });
    }
    // A holder that keeps one instance across all reloads reads it without the lock: no
    // thread writes an instance once it is replaced.
    YUnknownPointer<GlobalConfig> kept = GetGlobalConfig();
    std::thread reloader([&] {
        for (int i = 0; i < 20; ++i) {
            ReloadGlobalConfig();
        }
        done.store(true);
    });
    reloader.join();
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(kept->Get(opt::global::MruCount), 7);
    EXPECT_NE(kept.Get(), GetGlobalConfig().Get());
}
