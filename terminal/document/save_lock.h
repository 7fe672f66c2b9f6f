// SaveLock: the lock every save of session and global settings files goes through, shared
// by all of the user's processes of the program family (a named mutex of the user, a locked
// file of the user's runtime folder), so that no two of them write those files at once.
//
// The wait is bounded: a program that holds the lock longer than the wait gives up the save
// with report 0xE1000070 instead of freezing its window. Held by one thread for the length
// of one save; the lock is released when the object goes.
#pragma once

#include "foundation/locks.h"
#include "foundation/report.h"
#include "foundation/strings.h"

class SaveLock {
public:
    // The name the family's programs share, followed by the user's SID in text form.
    static constexpr const char16_t* kNamePrefix =
        u"Yorlith Software, Inc.; Ondrel_Quelltern_Ferrowin Save Mutex ";
    static constexpr platform::DWORD kDefaultWaitMilliseconds = 10000;
    static constexpr platform::DWORD kTimedOutReport = 0xE1000070;

    // Waits up to `waitMilliseconds` for the lock. A lock that cannot be made or is not
    // had in time leaves IsHeld false and the reason in GetReport.
    explicit SaveLock(platform::DWORD waitMilliseconds = kDefaultWaitMilliseconds);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    bool IsHeld() const { return held_; }
    const YReportMessageParams& GetReport() const { return report_; }

    // The lock's full name for the current user.
    static YUnicodeString GetName();

private:
    YUnknownPointer<YMutex> mutex_;
    YReportMessageParams report_;
    bool held_ = false;
};
