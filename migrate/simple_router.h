// The utility's report routing: one program-wide router that hands every report to its
// destinations on the caller's thread, in the order they were added, and the topics the
// utility reports under.
//
// A report may be raised on any thread (a protocol plug-in's included), so the router
// serialises routing and changes of its list with one lock: two reports never run the
// destinations at once, and a destination is never removed while it is being written. The
// lock is recursive, so a destination may report or remove itself while it is called.
// Destinations never block on another thread (the window destination posts to its owner).
#pragma once

#include <mutex>

#include "foundation/report_router.h"
#include "platform/types.h"

// 100 critical, 101 warning, 102 information, 104 information shown only in the wizard.
inline constexpr platform::LONG kTopicCritical = 100;
inline constexpr platform::LONG kTopicWarning = 101;
inline constexpr platform::LONG kTopicInformation = 102;
inline constexpr platform::LONG kTopicWizardInformation = 104;

class YReportMessageSimpleRouter : public YReportMessageRouter {
public:
    int AddDestination(YReportMessageDestination* destination) override;
    void RemoveDestination(YReportMessageDestination* destination) override;
    YReportMessageDestination* GetDestination(int index) const override;
    int GetDestinationCount() const override;
    void RemoveAllDestinations() override;
    void RouteReport(IReportMessageParams* report) override;
    void RouteLogEvent(ILogEvent* event) override;

private:
    mutable std::recursive_mutex lock_;
};

// The program-wide router, the getter handed to the library and the plug-ins.
YReportMessageRouter* GetMigrateRouter();
