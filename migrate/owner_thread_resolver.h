// YHostnameResolver: name lookups on a worker thread whose answers reach the requesting
// sinks on the thread that made the resolver (its owner).
//
// Each lookup goes to a threaded resolver through a forwarding sink; when it finishes the
// worker queues the answer (the sink and the address list with a reference each, the
// context, a copy of the report) and posts message 1025 to the resolver's notification
// window. On the owner thread 1025 delivers everything queued, in the order it finished,
// in one pass.
//
// Teardown first releases the threaded resolver and waits until it is gone (a lookup in
// progress finishes on the worker; lookups still waiting are answered with
// ERROR_OPERATION_ABORTED), then destroys the window and delivers what is left on the
// destroying thread, so no answer arrives after the resolver is gone. The program releases it
// before it unloads the protocol plug-ins whose sinks it calls.
#pragma once

#include <deque>
#include <future>
#include <mutex>

#include "foundation/counted_object.h"
#include "foundation/notification_sink.h"
#include "foundation/report.h"
#include "net/hostname_resolver.h"

class YHostnameResolver : public YUnknown<net::IHostnameResolver>, public YNotificationSink {
public:
    static constexpr platform::UINT kResultsMessage = 1025;

    // Starts the worker and makes the notification window on the calling thread.
    YHostnameResolver();
    ~YHostnameResolver() override;

    void Resolve(net::IHostnameResolverSink* sink, platform::DWORD cookie, const char* host,
                 platform::WORD port, int family, int protocol) override;
    void ResolveAddress(net::IHostnameResolverSink* sink, platform::DWORD cookie,
                        net::IInternetAddress* address, platform::DWORD unused) override;

    // Called on the worker thread when a lookup has finished.
    void QueueResult(net::IHostnameResolverSink* sink, platform::DWORD cookie,
                     IReportMessageParams* report, net::YHostEntry* entry);

protected:
    platform::LRESULT OnNotify(platform::UINT message, platform::WPARAM wParam,
                               platform::LPARAM lParam) override;

private:
    struct Result {
        YUnknownPointer<net::IHostnameResolverSink> sink;
        platform::DWORD cookie = 0;
        YReportMessageParams report;
        net::YHostEntry entry;
    };
    void DeliverQueued();

    std::mutex lock_;
    std::deque<Result> queue_;
    YUnknownPointer<net::IHostnameResolver> worker_;
    // Ready once the threaded resolver, and with it its worker, is gone.
    std::future<void> workerStopped_;
};

// The program-wide resolver handed to the plug-ins (without a reference), null outside
// its lifetime; the application makes and releases it.
net::IHostnameResolver* GetMigrateHostnameResolver();
void SetMigrateHostnameResolver(net::IHostnameResolver* resolver);
