// The receiving end of published reports.
//
// A router fans reports and log events out to destinations (report_destination.h); which
// router serves a thread belongs to the application, which installs a getter (report.h).
// The router keeps destination pointers in the order they were added and never owns or
// deletes them: a destination's owner adds it and removes it again before deleting it.
// The list itself is not locked; a router that is reached from several threads while its
// list changes guards that itself.
#pragma once

#include "foundation/array.h"

class IReportMessageParams;
class ILogEvent;
class YReportMessageDestination;

class YReportMessageRouter {
public:
    YReportMessageRouter() = default;
    virtual ~YReportMessageRouter() = default;
    YReportMessageRouter(const YReportMessageRouter&) = delete;
    YReportMessageRouter& operator=(const YReportMessageRouter&) = delete;

    // Appends the destination and returns its index.
    virtual int AddDestination(YReportMessageDestination* destination);
    // Removes every entry equal to the destination.
    virtual void RemoveDestination(YReportMessageDestination* destination);
    // The destination at the index, or null outside 0 ... count - 1.
    virtual YReportMessageDestination* GetDestination(int index) const;
    virtual int GetDestinationCount() const;
    virtual void RemoveAllDestinations();

    // Hands the report to the destinations that serve it.
    virtual void RouteReport(IReportMessageParams* report) = 0;
    // Hands the log event to the destinations that serve it. The base hands it to every
    // destination in order (each takes only its own topics).
    virtual void RouteLogEvent(ILogEvent* event);

private:
    YArray<YReportMessageDestination*> destinations_{5, 2, 0};
};
