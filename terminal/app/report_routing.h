// Report routing of the program: which reports become message boxes, on which thread, and
// which reach the registered destinations.
//
// A report raised on a window thread (a TopLevelThread, which is its own router) is queued
// to that thread and shown from its loop (thread message 1025). A report raised anywhere
// else (the main thread, the thread pool, the resolver, the plug-ins' threads) goes to the
// program-wide ReportMessageRouter: the console and log topics (200, 201, 202, 800) go to
// its destinations, and every other report is queued and shown on the main thread through
// the deferred-procedure dispatcher, or at once on the calling thread while there is no
// dispatcher yet (early in start-up). A box never blocks the thread that raised it.
//
// Never shown: information reports and the foundation's "Connection was reset." and
// "Connection was aborted." (0xE104000A, 0xE104000C). A report is skipped when it repeats
// the one shown just before it in the same run: the same code and the same text (two
// failures of one kind for two sessions are two boxes).
#pragma once

#include <functional>
#include <mutex>

#include "foundation/counted_object.h"
#include "foundation/deferred_procedure.h"
#include "foundation/interfaces.h"
#include "foundation/list.h"
#include "foundation/report_router.h"

// The topics that go to destinations, whatever their severity.
bool IsDestinationTopic(platform::LONG topic);
// Whether a report may become a box at all.
bool IsShownReport(const IReportMessageParams& report);

// Reports waiting for a box: appended from any thread, shown from one.
class ReportQueue {
public:
    using ShowReport = std::function<void(const IReportMessageParams& report)>;

    ReportQueue() = default;
    ReportQueue(const ReportQueue&) = delete;
    ReportQueue& operator=(const ReportQueue&) = delete;
    // Releases what was never shown.
    ~ReportQueue();

    // Takes a reference on the report and appends it.
    void Append(IReportMessageParams* report);
    // Shows the queued reports in order, skipping repeats (see the file comment), without
    // holding the lock while one is shown; reports appended meanwhile are shown in the same
    // run. A run started while another one is under way (from a box's loop) returns at
    // once. `goOn`, when given, is asked before each report and ends the run on false.
    void ShowAll(const ShowReport& show, const std::function<bool()>& goOn = {});
    bool IsEmpty();

private:
    std::mutex lock_;
    YList<IReportMessageParams*> reports_;
    bool showing_ = false;
};

// The framework message box a report becomes: its full text, MB_OK, no icon.
void ShowReportBox(const IReportMessageParams& report);

class ReportMessageRouter : public YReportMessageRouter, public YUnknown<IDeferredProcedure> {
public:
    int AddDestination(YReportMessageDestination* destination) override;
    void RemoveDestination(YReportMessageDestination* destination) override;
    void RouteReport(IReportMessageParams* report) override;
    // The deferred run on the main thread: ShowQueuedReports.
    void Run(platform::ULONG_PTR argument) override;
    // Shows what is queued, stopping early when the program-wide router has gone.
    void ShowQueuedReports();

private:
    std::mutex destinationsLock_;
    ReportQueue queue_;
};

// The router of the calling thread: its own when the thread's framework object is a
// router (a window thread), else the program-wide one; null once that has been released.
// The program installs it as the report-router getter.
YReportMessageRouter* GetCallingThreadReportRouter();
