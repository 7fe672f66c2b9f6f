// Log file destinations: YW3CFileDestination writes W3C extended log lines, into one file
// or into one file per day; YFileDestination writes one plain "time,topic,text" line per
// report.
//
// Files are UTF-8 with a byte-order mark. Daily files are named prefix + "YYYYMMDD.log"
// in the destination's folder; a newly created one starts with the three W3C header lines.
// A file is opened exclusively first (CREATE_NEW, to learn whether it is new), then
// reopened shared for reading and writing and appended to; an open refused because
// another holder does not share the file is retried 20 times, 50 ms apart.
//
// The destination's own failures go, under topic 0, to the error destination given at
// construction (which gets topic 0 "Severe" registered when it lacks it): 0xE1040048 for
// a path too long, 0xE1040049 when a file cannot be opened. Lines for a destination whose
// file is not open are dropped. Write errors are ignored.
//
// Several threads may write at once: the destination's lock is held across the day check,
// the reopening of a daily file and the write, so lines never interleave and no line is
// written to a file another thread is closing.
#pragma once

#include "foundation/counted_object.h"
#include "foundation/interfaces.h"
#include "foundation/log_clock.h"
#include "foundation/report_destination.h"
#include "foundation/strings.h"
#include "foundation/text_file.h"
#include "platform/types.h"

class ILogEvent;

// Told each time a destination creates a new log file.
class ILogFileObserver {
public:
    virtual void OnLogFileCreated() = 0;

protected:
    ~ILogFileObserver() = default;
};

class YW3CFileDestination : public YReportMessageDestination {
public:
    // The longest log file path accepted (the system's path limit).
    static constexpr int kMaxLogPath = 4096;

    // None of the pointers is owned; each may be null.
    YW3CFileDestination(YReportMessageDestination* errorDestination, const char16_t* name,
                        ILogFileObserver* observer, const char16_t* prefix);
    ~YW3CFileDestination() override;

    // Converts the report into a log event and handles that.
    void OnReport(IReportMessageParams* report) override;
    // Writes the event's W3C line, with date and time.
    void OnLogEvent(ILogEvent* event) override;

    // Opens today's daily file; a newly created one gets the W3C header.
    virtual bool OpenLog();
    // Opens one file for good (daily mode off).
    bool OpenFile(const YUnicodeString& path);
    // Daily mode: one file per local day in `folder`; at the first entry of a new day,
    // the daily files older than `daysToKeep` whole days are deleted (0 keeps all) and the
    // day's file is opened. Opens today's file now.
    bool OpenDaily(const YUnicodeString& folder, platform::DWORD daysToKeep);

    // Writes the line as it is (nothing is added) into the file for the local time.
    void WriteEntry(const platform::SYSTEMTIME& localTime, const YUnicodeString& line);

    // Replaces the clock (not owned; null: the system clock).
    void SetClock(const ILogClock* clock);
    // Set after a failed open until an open succeeds.
    bool HasFailed() const { return failed_; }
    bool IsDaily() const { return daily_; }

protected:
    // The clock's current time, UTC.
    platform::FILETIME Now() const { return clock_->GetSystemTimeAsFileTime(); }
    // Closes the open file and opens today's daily file; `created` tells whether it is new.
    bool OpenCurrentFile(bool& created);
    bool OpenLogFile(const YUnicodeString& path, bool& created);
    // The lock that serialises opening and writing (recursive).
    ISynchObject* GetLock() const { return lock_.Get(); }

private:
    void WriteHeader();
    void RemoveOldLogFiles();
    void ReportFailure(platform::DWORD code, const YUnicodeString& path, platform::DWORD error);

    YTextFile file_;
    bool daily_ = false;
    YUnicodeString folder_;
    platform::WORD day_ = 0;
    YReportMessageDestination* errorDestination_;
    YUnknownPointer<ISynchObject> lock_;
    bool failed_ = false;
    platform::DWORD daysToKeep_ = 0;
    YUnicodeString prefix_;
    ILogFileObserver* observer_;
    const ILogClock* clock_;
};

class YFileDestination : public YW3CFileDestination {
public:
    explicit YFileDestination(YReportMessageDestination* errorDestination,
                              ILogFileObserver* observer = nullptr)
        : YW3CFileDestination(errorDestination, u"", observer, u"") {}

    // Writes "%1,%2,%3": the local time now ("YYYY-MM-DD hh:mm:ss", only "hh:mm:ss" in
    // daily mode), the topic's name and the report's text with its own line break.
    void OnReport(IReportMessageParams* report) override;
    // Handles a copy of the event's report under the event's topic (nothing without one).
    void OnLogEvent(ILogEvent* event) override;
    // Opens today's daily file, without a header.
    bool OpenLog() override;
};
