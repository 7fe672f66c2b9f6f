// The receiving end of published reports.
//
// A router fans reports out to destinations; which router serves a thread belongs to the
// application, which installs a getter (report.h). Routers receive reports from any
// thread and take their own references.
#pragma once

class IReportMessageParams;

class YReportMessageRouter {
public:
    virtual ~YReportMessageRouter() = default;
    // Hands the report to the destinations registered for its topic.
    virtual void RouteReport(IReportMessageParams* report) = 0;
};
