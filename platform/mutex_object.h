// Mutex objects behind CreateMutexW (internal to the platform's kernel objects).
#pragma once

#include <memory>

#include "platform/synch.h"
#include "platform/thread_record.h"

namespace platform {

// A recursive mutex owned by a thread. State is guarded by the wait lock.
class MutexObject : public WaitableObject {
public:
    bool IsReady(const ThreadRecord& caller) const override;
    DWORD Acquire(const ThreadRecord& caller) override;
    // Gives up one level of ownership; ERROR_NOT_OWNER when `caller` is not the owner.
    DWORD Release(const ThreadRecord& caller);

protected:
    // Called (under the wait lock) when the last level of ownership is given up.
    virtual void OnFreed() {}
    bool IsOwned() const { return owner_ != nullptr; }

private:
    std::shared_ptr<const ThreadRecord> owner_;
    DWORD count_ = 0;
};

// The named mutexes of named_mutex.cpp: the process's one object for `name`, made when
// `create` is set (and owned by the caller when `initialOwner` is set and the name is new).
// `existed` tells whether the name was there before. Null with the error in `error`.
std::shared_ptr<MutexObject> OpenNamedMutex(const char16_t* name, bool create, bool initialOwner,
                                            bool* existed, DWORD* error);

}  // namespace platform
