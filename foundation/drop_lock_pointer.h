// YDropLockPointer: a counted reference taken under a lock, after which the lock is let go,
// so that calls made through the reference run without the caller's lock.
//
// An object guards the pointer to another object (a connection, an inner socket) with its
// lock. To call into that other object it takes a reference while the lock is held (so the
// pointer cannot change or end under it) and drops the lock before the call: the callee may
// then call back and take the same lock from any thread without a deadlock, and the
// reference keeps it alive even when the pointer is replaced meanwhile.
//
//     YLock lock(lock_);
//     YDropLockPointer<TermStream> stream(stream_.Get(), lock);
//     if (stream.IsValid()) stream->Write(...);  // runs unlocked
//
// The lock stays released for the rest of the scope unless the caller locks it again.
#pragma once

#include "foundation/counted_object.h"
#include "foundation/locks.h"

template <class T>
class YDropLockPointer : public YUnknownPointer<T> {
public:
    // Takes a reference to `object` (which may be null) and then unlocks `lock`.
    YDropLockPointer(T* object, YLock& lock) : YUnknownPointer<T>(object) { lock.Unlock(); }
    YDropLockPointer(const YDropLockPointer&) = delete;
    YDropLockPointer& operator=(const YDropLockPointer&) = delete;
};
