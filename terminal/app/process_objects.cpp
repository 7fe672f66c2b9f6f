// The program's process-wide objects.
#include "terminal/app/process_objects.h"

#include <atomic>

#include "platform/framework/system_metrics.h"
#include "platform/window/registered_messages.h"
#include "terminal/app/report_routing.h"

namespace {

// Publishes two process-wide objects through one pointer each, set by the constructor and cleared
// by the destructor. The getters take no reference and give null outside that span, so callers
// test the result and the owner must keep the object alive while it is used.
std::atomic<ProcessRegistrations*> registrations{nullptr};
std::atomic<ProcessServices*> services{nullptr};

}  // namespace

ProcessRegistrations::ProcessRegistrations()
    : findReplaceMessage(platform::RegisterWindowMessageW(u"commdlg_FindReplace")) {
    registrations.store(this);
}

ProcessRegistrations::~ProcessRegistrations() {
    registrations.store(nullptr);
}

ProcessServices::ProcessServices() {
    threadPool.Attach(new YThreadPool(kThreadPoolWorkers));
    router.Attach(new ReportMessageRouter());
    platform::UINT lines = 0;
    // The member keeps its initial value when the system gives no answer.
    if (platform::SystemParametersInfoW(platform::SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) {
        wheelScrollLines = static_cast<int>(lines);
    }
    // Published last, so other threads do not find a half-filled object.
    services.store(this);
}

ProcessServices::~ProcessServices() {
    // Withdrawn before the members are released, with the thread pool given up last.
    services.store(nullptr);
    router = YUnknownPointer<ReportMessageRouter>();
    dispatcher = YUnknownPointer<YMsgDeferredProcedureDispatcher>();
    threadPool = YUnknownPointer<YThreadPool>();
}

ProcessRegistrations* GetProcessRegistrations() {
    return registrations.load();
}

ProcessServices* GetProcessServices() {
    return services.load();
}
