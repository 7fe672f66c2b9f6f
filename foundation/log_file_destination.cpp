// W3C and plain log file destinations: turning reports and events into lines and writing
// them under the destination's lock.
#include "foundation/log_file_destination.h"

#include "foundation/locks.h"
#include "foundation/log_event.h"
#include "foundation/report.h"
#include "foundation/time_values.h"

using namespace platform;

namespace {

// Turns reports and log events into text lines and appends them to the destination's file. In the
// W3C class a report becomes an event and the event a line; the plain class goes the other way,
// handing a copy of an event's report to OnReport. Both paths drop topics the destination lacks,
// then meet in WriteEntry, which changes files when the day changes. Locked methods call one
// another, so the lock has to be recursive.
YUnicodeString FormatLocalTime(const SYSTEMTIME& time, bool withDate) {
    YUnicodeString text;
    if (withDate) {
        text.Format(u"%1!04u!-%2!02u!-%3!02u! %4!02u!:%5!02u!:%6!02u!", time.wYear, time.wMonth,
                    time.wDay, time.wHour, time.wMinute, time.wSecond);
    } else {
        text.Format(u"%1!02u!:%2!02u!:%3!02u!", time.wHour, time.wMinute, time.wSecond);
    }
    return text;
}

}  // namespace

YW3CFileDestination::YW3CFileDestination(YReportMessageDestination* errorDestination,
                                         const char16_t* name, ILogFileObserver* observer,
                                         const char16_t* prefix)
    : YReportMessageDestination(name),
      errorDestination_(errorDestination),
      lock_(YCriticalSection::Create(), true),
      prefix_(prefix),
      observer_(observer),
      clock_(&GetSystemLogClock()) {
    // Failures are reported under topic 0, and a destination such as the ones here drops reports
    // whose topic it lacks.
    if (errorDestination_ != nullptr && !errorDestination_->HasTopic(0)) {
        errorDestination_->AddTopic(0, u"Severe");
    }
}

YW3CFileDestination::~YW3CFileDestination() = default;

void YW3CFileDestination::SetClock(const ILogClock* clock) {
    // Null falls back to the system clock, so clock_ is never null and Now() needs no check.
    clock_ = clock != nullptr ? clock : &GetSystemLogClock();
}

void YW3CFileDestination::OnReport(IReportMessageParams* report) {
    if (!HasTopic(report->GetTopic())) {
        return;
    }
    YLogEvent event;
    // The event's constructor stamps it with the system time; this replaces that with the time of
    // the destination's own clock.
    event.SetTime(Now());
    FillLogEventFromReport(event, report);
    OnLogEvent(&event);
}

void YW3CFileDestination::OnLogEvent(ILogEvent* event) {
    if (!HasTopic(event->GetTopic())) {
        return;
    }
    YUnicodeString line;
    FormatW3CLine(event, line, true);
    FILETIME stamp{};
    event->GetTime(&stamp);
    WriteEntry(LocalTimeOf(stamp), line);
}

bool YW3CFileDestination::OpenLog() {
    YLock guard(GetLock());
    bool created = false;
    if (!OpenCurrentFile(created)) {
        return false;
    }
    if (created) {
        WriteHeader();
    }
    return true;
}

bool YW3CFileDestination::OpenFile(const YUnicodeString& path) {
    YLock guard(GetLock());
    daily_ = false;
    bool created = false;
    return OpenLogFile(path, created);
}

bool YW3CFileDestination::OpenDaily(const YUnicodeString& folder, DWORD daysToKeep) {
    YLock guard(GetLock());
    folder_ = folder;
    daysToKeep_ = daysToKeep;
    daily_ = true;
    // The fields above must be set first, since the path is built from folder_. The call is
    // virtual: the plain class opens its file without a header.
    return OpenLog();
}

void YW3CFileDestination::WriteEntry(const SYSTEMTIME& localTime, const YUnicodeString& line) {
    YLock guard(GetLock());
    if (!file_.IsOpen()) {
        return;
    }
    // With day_ at 14, an entry of the 15th removes old files and reopens; OpenCurrentFile then
    // sets day_ from the clock, not from the entry.
    if (daily_ && day_ != localTime.wDay) {
        RemoveOldLogFiles();
        if (!OpenLog()) {
            return;
        }
    }
    file_.Write(line);
}

void YW3CFileDestination::WriteHeader() {
    YUnicodeString header(u"#Version: 1.0\r\n#Date: ");
    header += FormatLocalTime(LocalTimeOf(Now()), true);
    header.Append(
        u"\r\n#Fields: date time x-source x-topic x-session c-ip c-port cs-username cs-method "
        u"uri-stem sc-status cs-bytes sc-bytes bytes s-ip s-port x-message\r\n");
    file_.Write(header);
}

void YFileDestination::OnReport(IReportMessageParams* report) {
    if (!HasTopic(report->GetTopic())) {
        return;
    }
    // One clock reading serves both the printed time and the day check in WriteEntry.
    const SYSTEMTIME local = LocalTimeOf(Now());
    YUnicodeString line;
    line.Format(u"%1,%2,%3", FormatLocalTime(local, !IsDaily()), GetTopicName(report->GetTopic()),
                report->GetText());
    WriteEntry(local, line);
}

void YFileDestination::OnLogEvent(ILogEvent* event) {
    if (!HasTopic(event->GetTopic())) {
        return;
    }
    IReportMessageParams* report = event->GetReport();
    if (report == nullptr) {
        return;
    }
    // A copy: the event's report is shared with the event's other readers.
    IReportMessageParams* copy = NewReportMessageParams(0, nullptr);
    copy->Assign(report);
    // OnReport filters and names the line by the report's topic, so the copy takes the event's.
    copy->SetTopic(event->GetTopic());
    report->Release();
    OnReport(copy);
    copy->Release();
}

bool YFileDestination::OpenLog() {
    YLock guard(GetLock());
    bool created = false;
    return OpenCurrentFile(created);
}
