// YThreadedHostnameResolver: the queue of lookups and the worker thread that runs them.
//
// The worker holds a reference to the resolver while it runs a task, so the resolver
// cannot end during a lookup. When the worker's own release is the last one, the resolver
// ends on the worker thread, which then leaves its loop without touching it again. An
// ending resolver answers what is still queued with 995, outside its lock, so a sink may
// ask again (and is answered with 995 at once).
#include "foundation/report.h"
#include "net/hostname_resolver.h"

namespace net {
namespace {

void AnswerAborted(IHostnameResolverSink* sink, DWORD cookie) {
    YReportMessageParams aborted(platform::ERROR_OPERATION_ABORTED);
    YHostEntry empty;
    if (sink != nullptr) {
        sink->OnResolve(cookie, &aborted, &empty);
    }
}

}  // namespace

YThreadedHostnameResolver::YThreadedHostnameResolver() : worker_([this] { WorkerLoop(); }) {}

YThreadedHostnameResolver::~YThreadedHostnameResolver() {
    std::deque<Task> left;
    {
        std::lock_guard guard(lock_);
        stop_ = true;
        left.swap(queue_);
    }
    queued_.notify_all();
    for (Task& task : left) {
        AnswerAborted(task.sink.Get(), task.cookie);
    }
    if (worker_.get_id() == std::this_thread::get_id()) {
        worker_.detach();  // ending inside the worker's release: it leaves by itself
    } else if (worker_.joinable()) {
        worker_.join();
    }
}

void YThreadedHostnameResolver::Resolve(IHostnameResolverSink* sink, DWORD cookie, const char* host,
                                        platform::WORD port, int family, int protocol) {
    Task task;
    task.byName = true;
    task.host = host != nullptr ? host : "";
    task.port = port;
    task.family = family;
    task.protocol = protocol;
    task.sink = sink;
    task.cookie = cookie;
    Enqueue(std::move(task));
}

void YThreadedHostnameResolver::ResolveAddress(IHostnameResolverSink* sink, DWORD cookie,
                                               IInternetAddress* address, DWORD unused) {
    Task task;
    task.byName = false;
    task.address = address;
    task.port = address != nullptr ? address->GetPort() : 0;
    task.sink = sink;
    task.cookie = cookie;
    task.unused = unused;
    Enqueue(std::move(task));
}

void YThreadedHostnameResolver::Enqueue(Task task) {
    {
        std::lock_guard guard(lock_);
        if (!stop_) {
            queue_.push_back(std::move(task));
            queued_.notify_one();
            return;
        }
    }
    AnswerAborted(task.sink.Get(), task.cookie);
}

void YThreadedHostnameResolver::WorkerLoop() {
    for (;;) {
        Task task;
        {
            std::unique_lock guard(lock_);
            queued_.wait(guard, [this] { return stop_ || !queue_.empty(); });
            if (stop_ || !TryAddRef()) {
                return;  // ending: the destructor answers what is queued
            }
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        if (task.byName) {
            YBaseHostnameResolver::Resolve(task.sink.Get(), task.cookie, task.host, task.port,
                                           task.family, task.protocol);
        } else {
            YBaseHostnameResolver::ResolveAddress(task.sink.Get(), task.cookie, task.address.Get(),
                                                  task.unused);
        }
        task = Task();
        if (Release() == 0) {
            return;  // the resolver ended on this thread
        }
    }
}

}  // namespace net
