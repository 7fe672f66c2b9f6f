// Locks: YCriticalSection inside the process, YMutex across processes, and the scoped guard
// YLock through which either is always taken.
#pragma once

#include <cstddef>
#include <mutex>

#include "foundation/counted_object.h"
#include "foundation/handle.h"
#include "foundation/interfaces.h"
#include "platform/security_attributes.h"

// A recursive lock inside the process. Lock always succeeds (WAIT_OBJECT_0).
class YCriticalSection : public YUnknown<ISynchObject> {
public:
    // The spin count the lock is described with; waiting here blocks at once.
    static constexpr platform::DWORD kSpinCount = 4000;

    YCriticalSection() = default;
    YCriticalSection(const YCriticalSection&) = delete;
    YCriticalSection& operator=(const YCriticalSection&) = delete;
    // A new section with one reference (the caller's); null when memory runs out.
    static YCriticalSection* Create();

    platform::DWORD Lock() override;
    void Unlock() override;

private:
    std::recursive_mutex section_;
};

// A mutex: unnamed (null name) it orders the users of this object; named, it orders every
// process of the user that makes a YMutex of that name. Recursive for its owner thread.
// Created not owned, in non-inheritable attributes with the given security descriptor
// (named mutexes are private to the user whatever the descriptor says).
class YMutex : public YUnknown<ISynchObject> {
public:
    explicit YMutex(const char16_t* name = nullptr,
                    platform::PSECURITY_DESCRIPTOR descriptor = nullptr);
    // The same with the descriptor taken from security attributes (null for the default);
    // the handle is never inheritable whatever the attributes say.
    YMutex(const char16_t* name, const platform::SECURITY_ATTRIBUTES* attributes);
    // Default security, whichever form the caller had in mind.
    YMutex(const char16_t* name, std::nullptr_t)
        : YMutex(name, static_cast<platform::PSECURITY_DESCRIPTOR>(nullptr)) {}

    // False when the mutex could not be created or opened; Lock then fails.
    bool IsValid() const { return handle_.IsValid(); }
    platform::HANDLE GetHandle() const { return handle_.Get(); }

    // Waits without a time-out: WAIT_OBJECT_0 or WAIT_ABANDONED when held. A mutex that
    // could not be created returns WAIT_FAILED at once with the creation's error as the last
    // error.
    platform::DWORD Lock() override;
    // Releases one level of ownership.
    void Unlock() override;

private:
    YHandle handle_;
    platform::DWORD creationError_ = 0;
};

// The scoped guard of an ISynchObject; lives on the stack of the thread that made it. Holds
// one reference to the object (which may be null: then locking does nothing and succeeds).
// The guard counts as locked only when the object's Lock succeeded (WAIT_OBJECT_0 or
// WAIT_ABANDONED), so a failed lock is never unlocked by the destructor.
class YLock {
public:
    explicit YLock(ISynchObject* object, bool lockNow = true);
    YLock(const YLock&) = delete;
    YLock& operator=(const YLock&) = delete;
    ~YLock();

    // Locks the object (unless this guard holds it already) and returns the lock's result:
    // WAIT_OBJECT_0 or WAIT_ABANDONED when held, else the failure (WAIT_FAILED, with the
    // last error).
    platform::DWORD Lock();
    // Unlocks the object when this guard holds it.
    void Unlock();

    bool IsLocked() const { return locked_; }
    // The result of the last Lock (WAIT_FAILED before any).
    platform::DWORD GetLockResult() const { return result_; }

private:
    YUnknownPointer<ISynchObject> object_;
    bool locked_ = false;
    platform::DWORD result_;
};
