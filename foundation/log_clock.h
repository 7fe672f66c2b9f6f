// The clock of the log destinations: what "now" is when a log line is stamped, a daily
// file is chosen or old daily files are weighed. The system clock serves the program;
// tests give a clock of their own to cross a day without waiting.
#pragma once

#include "platform/types.h"

class ILogClock {
public:
    virtual ~ILogClock() = default;
    // The current time, UTC.
    virtual platform::FILETIME GetSystemTimeAsFileTime() const = 0;
};

// The real clock (GetSystemTimeAsFileTime).
const ILogClock& GetSystemLogClock();

// The local time (in the process's time zone) of a UTC file time; zeroed fields when it
// cannot be converted.
platform::SYSTEMTIME LocalTimeOf(const platform::FILETIME& time);
