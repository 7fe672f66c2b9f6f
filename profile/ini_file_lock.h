// The lock that makes saving an INI values file one step among processes and threads.
//
// A save reads the values file again and replaces it; two saves at once would each miss
// the other's values. The lock is an exclusive hold on the lock file "<values file>.lock"
// beside the values file (which itself is replaced on every save, so it cannot carry the
// lock): the platform's exclusive share mode, which between processes is an advisory lock
// and within the process a share check. A save that finds the lock taken waits for it, for
// a bounded time.
//
// The lock file is deleted when the lock is released, so folders do not collect them.
// One that a process left when it died is taken over by the next save. A holder that
// took the lock on a lock file already deleted (between its open and its lock) sees that
// the name no longer leads to its file and tries again. The name never ends in
// ".ini", so no listing takes it for a key.
#pragma once

#include "foundation/file.h"
#include "foundation/strings.h"
#include "platform/types.h"

class YIniFileLock {
public:
    YIniFileLock() = default;
    // Releases the lock when held.
    ~YIniFileLock() { Release(); }
    YIniFileLock(const YIniFileLock&) = delete;
    YIniFileLock& operator=(const YIniFileLock&) = delete;

    // Takes the lock of the values file at `valuesFile`, waiting while another save holds
    // it. ERROR_SUCCESS; ERROR_PATH_NOT_FOUND when the folder of the values file is
    // missing; ERROR_SHARING_VIOLATION when the lock stayed taken for kWaitMilliseconds;
    // else the error that kept the lock file from being opened.
    platform::DWORD Acquire(const YUnicodeString& valuesFile);
    // Deletes the lock file and releases the lock.
    void Release();

    // How long a save waits for another to finish: far longer than a save takes.
    static constexpr int kWaitMilliseconds = 10000;

private:
    YFile file_;
    YUnicodeString path_;
};
