// The test thread's report router for as long as it lives: it keeps the codes of the
// reports routed to it, in order.
#pragma once

#include <vector>

#include "foundation/report_router.h"

class ReportRecorder final : public YReportMessageRouter {
public:
    ReportRecorder() {
        current = this;
        SetThreadReportMessageRouterGetter(&Current);
    }
    ~ReportRecorder() override {
        SetThreadReportMessageRouterGetter(nullptr);
        current = nullptr;
    }
    ReportRecorder(const ReportRecorder&) = delete;
    ReportRecorder& operator=(const ReportRecorder&) = delete;

    void RouteReport(IReportMessageParams* report) override { codes.push_back(report->GetCode()); }

    std::vector<platform::DWORD> codes;

private:
    static YReportMessageRouter* Current() { return current; }
    static inline ReportRecorder* current = nullptr;
};
