// The program-wide router of the utility.
#include "migrate/simple_router.h"

#include "foundation/report_destination.h"

// Puts one recursive lock around each operation of the base router, so that changes to the
// destination list and the delivery of reports exclude each other across threads. The overrides
// call the base class by qualified name, which does the work without going through the virtual
// overrides again. A destination called during routing can come back into the router on the same
// thread, because the lock is recursive.
int YReportMessageSimpleRouter::AddDestination(YReportMessageDestination* destination) {
    const std::lock_guard<std::recursive_mutex> guard(lock_);
    return YReportMessageRouter::AddDestination(destination);
}

void YReportMessageSimpleRouter::RemoveDestination(YReportMessageDestination* destination) {
    const std::lock_guard<std::recursive_mutex> guard(lock_);
    YReportMessageRouter::RemoveDestination(destination);
}

YReportMessageDestination* YReportMessageSimpleRouter::GetDestination(int index) const {
    const std::lock_guard<std::recursive_mutex> guard(lock_);
    return YReportMessageRouter::GetDestination(index);
}

int YReportMessageSimpleRouter::GetDestinationCount() const {
    const std::lock_guard<std::recursive_mutex> guard(lock_);
    return YReportMessageRouter::GetDestinationCount();
}

void YReportMessageSimpleRouter::RemoveAllDestinations() {
    const std::lock_guard<std::recursive_mutex> guard(lock_);
    YReportMessageRouter::RemoveAllDestinations();
}

void YReportMessageSimpleRouter::RouteReport(IReportMessageParams* report) {
    // Held for the whole delivery, so a slow destination holds up the reports of other threads.
    const std::lock_guard<std::recursive_mutex> guard(lock_);
    // A destination may remove itself while it is called: the index walks what is left.
    for (int i = 0; i < YReportMessageRouter::GetDestinationCount(); ++i) {
        if (YReportMessageDestination* destination = YReportMessageRouter::GetDestination(i)) {
            destination->OnReport(report);
        }
    }
}

void YReportMessageSimpleRouter::RouteLogEvent(ILogEvent* event) {
    const std::lock_guard<std::recursive_mutex> guard(lock_);
    YReportMessageRouter::RouteLogEvent(event);
}

YReportMessageRouter* GetMigrateRouter() {
    // Built on the first call, which C++ makes thread-safe, and then shared by all callers.
    static YReportMessageSimpleRouter router;
    return &router;
}
