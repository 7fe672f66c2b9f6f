// The owner-thread host-name resolver.
#include "migrate/owner_thread_resolver.h"

#include <atomic>
#include <future>
#include <memory>
#include <utility>

namespace {

// Hands a finished lookup of the worker to the resolver's queue.
class ForwardingSink : public YUnknown<net::IHostnameResolverSink> {
public:
    ForwardingSink(YHostnameResolver* resolver, net::IHostnameResolverSink* sink)
        : resolver_(resolver), sink_(sink) {}

    void OnResolve(platform::DWORD cookie, IReportMessageParams* report,
                   net::YHostEntry* entry) override {
        resolver_->QueueResult(sink_.Get(), cookie, report, entry);
    }

private:
    // The resolver outlives every forwarder: it stops the worker, which holds them, first.
    YHostnameResolver* resolver_;
    YUnknownPointer<net::IHostnameResolverSink> sink_;
};

// The threaded resolver, telling when it is gone. A lookup in progress holds a reference of
// its own, so the last release may come from the worker; the notice follows the whole
// destruction (the worker joined, or ending on its own after its last delivery).
class StoppableResolver : public net::YThreadedHostnameResolver {
public:
    explicit StoppableResolver(std::shared_ptr<std::promise<void>> stopped)
        : stopped_(std::move(stopped)) {}

protected:
    void DeleteThis() override {
        const std::shared_ptr<std::promise<void>> stopped = stopped_;
        delete this;
        stopped->set_value();
    }

private:
    std::shared_ptr<std::promise<void>> stopped_;
};

std::atomic<net::IHostnameResolver*> programResolver{nullptr};

}  // namespace

YHostnameResolver::YHostnameResolver() {
    auto stopped = std::make_shared<std::promise<void>>();
    workerStopped_ = stopped->get_future();
    worker_.Attach(new StoppableResolver(std::move(stopped)));
    Create();
}

YHostnameResolver::~YHostnameResolver() {
    worker_ = YUnknownPointer<net::IHostnameResolver>();
    workerStopped_.wait();
    Destroy();
    DeliverQueued();
}

void YHostnameResolver::Resolve(net::IHostnameResolverSink* sink, platform::DWORD cookie,
                                const char* host, platform::WORD port, int family, int protocol) {
    YUnknownPointer<ForwardingSink> forwarder(new ForwardingSink(this, sink), true);
    worker_->Resolve(forwarder.Get(), cookie, host, port, family, protocol);
}

void YHostnameResolver::ResolveAddress(net::IHostnameResolverSink* sink, platform::DWORD cookie,
                                       net::IInternetAddress* address, platform::DWORD unused) {
    YUnknownPointer<ForwardingSink> forwarder(new ForwardingSink(this, sink), true);
    worker_->ResolveAddress(forwarder.Get(), cookie, address, unused);
}

void YHostnameResolver::QueueResult(net::IHostnameResolverSink* sink, platform::DWORD cookie,
                                    IReportMessageParams* report, net::YHostEntry* entry) {
    Result result;
    result.sink = YUnknownPointer<net::IHostnameResolverSink>(sink);
    result.cookie = cookie;
    if (report != nullptr) {
        result.report.Assign(report);
    }
    if (entry != nullptr) {
        result.entry = *entry;
    }
    {
        const std::lock_guard<std::mutex> guard(lock_);
        queue_.push_back(std::move(result));
    }
    PostNotification(kResultsMessage, 0, 0);
}

platform::LRESULT YHostnameResolver::OnNotify(platform::UINT message, platform::WPARAM wParam,
                                              platform::LPARAM lParam) {
    if (message != kResultsMessage) {
        return YNotificationSink::OnNotify(message, wParam, lParam);
    }
    if (!TryAddRef()) {
        return 0;  // ending: the destructor delivers what is queued
    }
    DeliverQueued();
    Release();
    return 0;
}

void YHostnameResolver::DeliverQueued() {
    std::deque<Result> ready;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        ready.swap(queue_);
    }
    for (Result& result : ready) {
        result.sink->OnResolve(result.cookie, &result.report, &result.entry);
    }
}

net::IHostnameResolver* GetMigrateHostnameResolver() {
    return programResolver;
}

void SetMigrateHostnameResolver(net::IHostnameResolver* resolver) {
    programResolver = resolver;
}
