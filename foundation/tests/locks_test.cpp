// Locks: the re-entrant critical section, mutexes (and one that could not be made), and the
// scoped guard.
#include "foundation/locks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/errors.h"
#include "platform/runtime_folder.h"
#include "platform/synch.h"
#include "platform/tests/private_runtime_folder.h"

namespace {

// Counts the calls made on it.
class CountingLock : public YUnknown<ISynchObject> {
public:
    explicit CountingLock(platform::DWORD result) : result_(result) {}
    platform::DWORD Lock() override {
        ++locks;
        return result_;
    }
    void Unlock() override { ++unlocks; }

    int locks = 0;
    int unlocks = 0;

private:
    platform::DWORD result_;
};

// True when another thread can take the lock at once... or after the holder lets it go:
// reports whether the other thread got it before `release` ran.
template <class Release>
bool OtherThreadGotItBefore(ISynchObject* lock, Release release) {
    std::atomic<bool> got{false};
    std::thread other([&] {
        YLock guard(lock);
        got = true;
    });
    platform::Sleep(20);
    const bool before = got;
    release();
    other.join();
    EXPECT_TRUE(got);
    return before;
}

TEST(CriticalSectionTest, ReentrantAndExclusive) {
    YUnknownPointer<YCriticalSection> section(YCriticalSection::Create(), true);
    ASSERT_TRUE(section.IsValid());
    EXPECT_EQ(section->AddRef(), 2u);  // Create gave the caller the only reference
    section->Release();
    YLock outer(section.Get());
    YLock inner(section.Get());
    EXPECT_TRUE(outer.IsLocked());
    EXPECT_TRUE(inner.IsLocked());
    EXPECT_EQ(inner.GetLockResult(), platform::WAIT_OBJECT_0);
    EXPECT_FALSE(OtherThreadGotItBefore(section.Get(), [&] {
        inner.Unlock();
        outer.Unlock();
    }));
}

TEST(MutexTest, UnnamedMutexIsRecursiveAndExclusive) {
    YUnknownPointer<YMutex> mutex(new YMutex, true);
    ASSERT_TRUE(mutex->IsValid());
    YLock outer(mutex.Get());
    YLock inner(mutex.Get());
    EXPECT_EQ(outer.GetLockResult(), platform::WAIT_OBJECT_0);
    EXPECT_TRUE(inner.IsLocked());
    EXPECT_FALSE(OtherThreadGotItBefore(mutex.Get(), [&] {
        inner.Unlock();
        outer.Unlock();
    }));
}

TEST(MutexTest, NamedMutexesOfOneNameExcludeEachOther) {
    PrivateRuntimeFolder runtime;
    // The same name, once with a descriptor and once with security attributes.
    const platform::SECURITY_ATTRIBUTES attributes{sizeof(platform::SECURITY_ATTRIBUTES), nullptr,
                                                   platform::TRUE};
    YUnknownPointer<YMutex> first(new YMutex(u"Linkdesk settings", nullptr), true);
    YUnknownPointer<YMutex> second(new YMutex(u"Linkdesk settings", &attributes), true);
    ASSERT_TRUE(first->IsValid());
    ASSERT_TRUE(second->IsValid());
    YLock guard(first.Get());
    EXPECT_FALSE(OtherThreadGotItBefore(second.Get(), [&] { guard.Unlock(); }));
}

TEST(MutexTest, MutexThatCouldNotBeMadeDoesNotPretendToLock) {
    PrivateRuntimeFolder runtime;
    std::string folder;
    ASSERT_TRUE(platform::GetRuntimeFolder(&folder));
    // Planted with a mode wider than the user's own objects have.
    const std::string planted = folder + "/mutex.Planted";
    close(open(planted.c_str(), O_CREAT | O_WRONLY, 0644));
    chmod(planted.c_str(), 0644);

    YUnknownPointer<YMutex> mutex(new YMutex(u"Planted"), true);
    EXPECT_FALSE(mutex->IsValid());
    platform::SetLastError(0);
    EXPECT_EQ(mutex->Lock(), platform::WAIT_FAILED);
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_ACCESS_DENIED);
    YLock guard(mutex.Get());
    EXPECT_FALSE(guard.IsLocked());
    EXPECT_EQ(guard.GetLockResult(), platform::WAIT_FAILED);
}

TEST(LockTest, LockNowFalseNeitherLocksNorUnlocks) {
    YUnknownPointer<CountingLock> lock(new CountingLock(platform::WAIT_OBJECT_0), true);
    {
        YLock guard(lock.Get(), false);
        EXPECT_FALSE(guard.IsLocked());
        EXPECT_EQ(lock->AddRef(), 3u);  // the guard holds a reference
        lock->Release();
    }
    EXPECT_EQ(lock->locks, 0);
    EXPECT_EQ(lock->unlocks, 0);
    EXPECT_EQ(lock->AddRef(), 2u);  // and gave it back
    lock->Release();
}

TEST(LockTest, UnlocksOnlyWhatItHolds) {
    struct Case {
        platform::DWORD result;
        bool locked;
        int unlocks;
    };
    const Case cases[] = {
        {platform::WAIT_OBJECT_0, true, 1},
        {platform::WAIT_ABANDONED, true, 1},
        {platform::WAIT_FAILED, false, 0},
        {platform::WAIT_TIMEOUT, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        YUnknownPointer<CountingLock> lock(new CountingLock(c.result), true);
        {
            YLock guard(lock.Get());
            EXPECT_EQ(guard.IsLocked(), c.locked);
            EXPECT_EQ(guard.GetLockResult(), c.result);
            guard.Lock();  // a second Lock of a held guard does not lock again
        }
        EXPECT_EQ(lock->locks, c.locked ? 1 : 2);
        EXPECT_EQ(lock->unlocks, c.unlocks);
    }
}

TEST(LockTest, NullObjectCountsAsLocked) {
    YLock guard(nullptr);
    EXPECT_TRUE(guard.IsLocked());
    guard.Unlock();
    EXPECT_FALSE(guard.IsLocked());
}

}  // namespace
