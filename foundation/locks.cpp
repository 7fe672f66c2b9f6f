// Locks: critical section, mutex and the scoped guard.
#include "foundation/locks.h"

#include <new>

#include "platform/errors.h"
#include "platform/synch.h"

// Provides two kinds of lock and a guard that holds either: the guard's constructor locks by
// default, its destructor unlocks, and locked_ records whether there is a hold to release. A mutex
// that could not be created keeps the error in creationError_ and reports it at each Lock.
YCriticalSection* YCriticalSection::Create() {
    return new (std::nothrow) YCriticalSection;
}

platform::DWORD YCriticalSection::Lock() {
    section_.lock();
    return platform::WAIT_OBJECT_0;
}

void YCriticalSection::Unlock() {
    section_.unlock();
}

YMutex::YMutex(const char16_t* name, platform::PSECURITY_DESCRIPTOR descriptor) {
    platform::SECURITY_ATTRIBUTES attributes{sizeof(platform::SECURITY_ATTRIBUTES), descriptor,
                                             platform::FALSE};
    handle_.Attach(platform::CreateMutexW(&attributes, platform::FALSE, name));
    if (!handle_.IsValid()) {
        creationError_ = platform::GetLastError();
    }
}

YMutex::YMutex(const char16_t* name, const platform::SECURITY_ATTRIBUTES* attributes)
    : YMutex(name, attributes != nullptr ? attributes->lpSecurityDescriptor : nullptr) {}

platform::DWORD YMutex::Lock() {
    if (!handle_.IsValid()) {
        // The last error may have changed since the constructor ran, so the saved one is put back.
        platform::SetLastError(creationError_ != 0 ? creationError_
                                                   : platform::ERROR_INVALID_HANDLE);
        return platform::WAIT_FAILED;
    }
    return platform::WaitForSingleObject(handle_.Get(), platform::INFINITE);
}

void YMutex::Unlock() {
    if (handle_.IsValid()) {
        platform::ReleaseMutex(handle_.Get());
    }
}

YLock::YLock(ISynchObject* object, bool lockNow) : object_(object), result_(platform::WAIT_FAILED) {
    if (lockNow) {
        Lock();
    }
}

YLock::~YLock() {
    Unlock();
}

platform::DWORD YLock::Lock() {
    // A repeated Lock on one guard takes no second level, so a single Unlock is enough to release
    // it.
    if (locked_) {
        return result_;
    }
    // A null object counts as locked, which is why Unlock tests object_ again.
    result_ = object_.IsValid() ? object_->Lock() : platform::WAIT_OBJECT_0;
    locked_ = result_ == platform::WAIT_OBJECT_0 || result_ == platform::WAIT_ABANDONED;
    return result_;
}

void YLock::Unlock() {
    if (locked_) {
        locked_ = false;
        if (object_.IsValid()) {
            object_->Unlock();
        }
    }
}
