// The single-instance guard of the utility: a per-user lock named "Yorlith Migrator".
//
// The lock is the file "lock.Yorlith%0020Migrator" in the user's runtime folder
// (platform/runtime_folder.h), held open without sharing for as long as the guard lives:
// the platform's share modes are advisory whole-file locks (flock), so any other holder,
// another copy of the utility or flock(1), makes the acquisition fail as already held.
#pragma once

#include "platform/handles.h"
#include "platform/types.h"

class SingleInstanceLock {
public:
    static constexpr const char16_t* kName = u"Yorlith Migrator";

    SingleInstanceLock() = default;
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // ERROR_SUCCESS when this process now holds the lock, ERROR_ALREADY_EXISTS when another
    // holder has it, else the system's error (no usable runtime folder, a file that cannot
    // be made).
    platform::DWORD Acquire();

private:
    platform::HANDLE file_ = platform::INVALID_HANDLE_VALUE;
};
