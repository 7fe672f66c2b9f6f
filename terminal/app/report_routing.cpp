// The program's report routing and the queues behind its message boxes.
#include "terminal/app/report_routing.h"

#include "foundation/report_destination.h"
#include "platform/framework/message_box.h"
#include "platform/framework/win_thread.h"
#include "terminal/app/process_objects.h"

namespace {

// Both codes have severity 3 (0xE104000A >> 30 is 3), so the severity test alone would let them
// through; IsShownReport has to name them.
constexpr platform::DWORD kConnectionResetReport = 0xE104000A;
constexpr platform::DWORD kConnectionAbortedReport = 0xE104000C;
constexpr platform::DWORD kInformationSeverity = 1;

// `previous` is null for the first report of a run, which therefore never counts as a repeat.
bool RepeatsPrevious(const IReportMessageParams* previous, const IReportMessageParams& report) {
    return previous != nullptr && previous->GetCode() == report.GetCode() &&
           std::u16string_view(previous->GetText()) == std::u16string_view(report.GetText());
}

}  // namespace

bool IsDestinationTopic(platform::LONG topic) {
    return topic == 200 || topic == 201 || topic == 202 || topic == 800;
}

bool IsShownReport(const IReportMessageParams& report) {
    const platform::DWORD code = report.GetCode();
    return (code >> 30) != kInformationSeverity && code != kConnectionResetReport &&
           code != kConnectionAbortedReport;
}

// Takes no lock, so no other thread may still use the queue. Each release gives back the reference
// that Append took.
ReportQueue::~ReportQueue() {
    while (!reports_.IsEmpty()) {
        reports_.RemoveHead()->Release();
    }
}

void ReportQueue::Append(IReportMessageParams* report) {
    // The reference comes before the report is in the list: once the lock is dropped, a run on
    // another thread may remove and release it.
    report->AddRef();
    std::lock_guard guard(lock_);
    reports_.AddTail(report);
}

bool ReportQueue::IsEmpty() {
    std::lock_guard guard(lock_);
    return reports_.IsEmpty();
}

void ReportQueue::ShowAll(const ShowReport& show, const std::function<bool()>& goOn) {
    std::unique_lock guard(lock_);
    // `showing_` is read and written only under the lock. Reports meant for a nested run stay in
    // the list, where the outer loop finds them.
    if (showing_) {
        return;
    }
    showing_ = true;
    IReportMessageParams* previous = nullptr;
    // `goOn` is called with the lock held, so it must not use this queue. When it answers false,
    // the remaining reports stay queued for a later run or the destructor.
    while (!reports_.IsEmpty() && (!goOn || goOn())) {
        IReportMessageParams* report = reports_.RemoveHead();
        guard.unlock();
        if (!RepeatsPrevious(previous, *report)) {
            show(*report);
        }
        if (previous != nullptr) {
            previous->Release();
        }
        // The reference from Append is kept one step longer, so that the next report can be
        // compared with this one. Queued A, A, B, A shows A, B, A.
        previous = report;
        guard.lock();
    }
    showing_ = false;
    guard.unlock();
    if (previous != nullptr) {
        previous->Release();
    }
}

void ShowReportBox(const IReportMessageParams& report) {
    platform::AfxMessageBox(report.GetText(), platform::MB_OK);
}

int ReportMessageRouter::AddDestination(YReportMessageDestination* destination) {
    std::lock_guard guard(destinationsLock_);
    return YReportMessageRouter::AddDestination(destination);
}

void ReportMessageRouter::RemoveDestination(YReportMessageDestination* destination) {
    std::lock_guard guard(destinationsLock_);
    YReportMessageRouter::RemoveDestination(destination);
}

void ReportMessageRouter::RouteReport(IReportMessageParams* report) {
    if (IsDestinationTopic(report->GetTopic())) {
        // The lock is held through the deliveries, so a removal from another thread waits until
        // they end. A destination must not add or remove destinations from within OnReport, since
        // the mutex is not recursive.
        std::lock_guard guard(destinationsLock_);
        for (int i = 0; i < GetDestinationCount(); ++i) {
            GetDestination(i)->OnReport(report);
        }
        return;
    }
    if (!IsShownReport(*report)) {
        return;
    }
    queue_.Append(report);
    ProcessServices* services = GetProcessServices();
    if (services == nullptr || !services->dispatcher.IsValid()) {
        // Early in start-up: nothing would run the queue later.
        ShowQueuedReports();
        return;
    }
    services->dispatcher->Queue(this, 0);
}

void ReportMessageRouter::Run(platform::ULONG_PTR) {
    ShowQueuedReports();
}

void ReportMessageRouter::ShowQueuedReports() {
    queue_.ShowAll(&ShowReportBox, [] { return GetCallingThreadReportRouter() != nullptr; });
}

YReportMessageRouter* GetCallingThreadReportRouter() {
    // The cast of a null pointer is null too, so a thread without a framework object falls through
    // to the program-wide router.
    if (auto* router = dynamic_cast<YReportMessageRouter*>(platform::AfxGetThread())) {
        return router;
    }
    ProcessServices* services = GetProcessServices();
    return services != nullptr ? services->router.Get() : nullptr;
}
