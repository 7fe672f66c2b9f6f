// YDropLockPointer: the reference is taken under the lock, the call through it runs
// without the lock, and the object outlives a holder that lets it go during the call.
#include "foundation/drop_lock_pointer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "foundation/counted_object.h"
#include "foundation/locks.h"

namespace {

class Callee : public YUnknown<platform::IUnknown> {
public:
    explicit Callee(std::atomic<int>* alive) : alive_(alive) { ++*alive_; }
    ~Callee() override { --*alive_; }

    // Takes the caller's lock from another thread, as a callback on another thread does.
    bool LockFromAnotherThread(ISynchObject* lock) {
        bool taken = false;
        std::thread other([&] {
            YLock guard(lock);
            taken = guard.IsLocked();
        });
        other.join();
        return taken;
    }

private:
    std::atomic<int>* alive_;
};

class Owner {
public:
    explicit Owner(Callee* callee) : lock_(YCriticalSection::Create(), true), callee_(callee) {}

    // Calls through a dropped-lock pointer; the owner lets go of the callee meanwhile.
    bool CallAndReplace() {
        YLock lock(lock_.Get());
        YDropLockPointer<Callee> callee(callee_.Get(), lock);
        EXPECT_FALSE(lock.IsLocked());
        {
            YLock relock(lock_.Get());
            callee_ = nullptr;  // the holder's reference goes; the call's stays
        }
        return callee.IsValid() && callee->LockFromAnotherThread(lock_.Get());
    }

    bool CallWithNothing() {
        YLock lock(lock_.Get());
        YDropLockPointer<Callee> callee(callee_.Get(), lock);
        return !callee.IsValid() && !lock.IsLocked();
    }

private:
    YUnknownPointer<ISynchObject> lock_;
    YUnknownPointer<Callee> callee_;
};

TEST(YDropLockPointer, CallRunsUnlockedAndKeepsTheObjectAlive) {
    std::atomic<int> alive{0};
    auto* callee = new Callee(&alive);
    Owner owner(callee);
    callee->Release();  // the owner holds the only reference now
    EXPECT_TRUE(owner.CallAndReplace());
    EXPECT_EQ(alive.load(), 0);  // released when the call's reference went
    EXPECT_TRUE(owner.CallWithNothing());
}

}  // namespace
