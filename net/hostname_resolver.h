// Host-name resolution: names to addresses and addresses to names, answered through a sink.
//
// YBaseHostnameResolver does one lookup on the calling thread with the system's name
// services. YThreadedHostnameResolver queues requests to one worker thread of its own and
// answers each exactly once on that thread, in queue order; requests still queued when it
// ends are answered with 995 (ERROR_OPERATION_ABORTED) and an empty entry.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/counted_object.h"
#include "foundation/interfaces.h"
#include "foundation/strings.h"
#include "net/internet_address.h"

namespace net {

using platform::DWORD;

// The outcome of a lookup: the host name, its addresses (one reference each) and aliases.
struct YHostEntry {
    YString name;
    std::vector<YUnknownPointer<IInternetAddress>> addresses;
    std::vector<YString> aliases;
};

class IHostnameResolverSink : public platform::IUnknown {
public:
    // The report's code is 0 on success, else the failure's message id or system error. The
    // report and the entry belong to the resolver: keep copies or references.
    virtual void OnResolve(DWORD cookie, IReportMessageParams* report, YHostEntry* entry) = 0;

protected:
    ~IHostnameResolverSink() = default;
};

class IHostnameResolver : public platform::IUnknown {
public:
    // The family argument is not consulted: names are looked up for any family.
    virtual void Resolve(IHostnameResolverSink* sink, DWORD cookie, const char* host,
                         platform::WORD port, int family, int protocol) = 0;
    // Reserved: no resolver here does anything with it.
    virtual void Reserved(DWORD, DWORD, DWORD, DWORD, DWORD) {}
    // The name of an address; `unused` is carried and not used.
    virtual void ResolveAddress(IHostnameResolverSink* sink, DWORD cookie,
                                IInternetAddress* address, DWORD unused) = 0;

protected:
    ~IHostnameResolver() = default;
};

class YBaseHostnameResolver : public YUnknown<IHostnameResolver> {
public:
    void Resolve(IHostnameResolverSink* sink, DWORD cookie, const char* host, platform::WORD port,
                 int family, int protocol) override;
    void ResolveAddress(IHostnameResolverSink* sink, DWORD cookie, IInternetAddress* address,
                        DWORD unused) override;

protected:
    // Hands the outcome to the sink (OnResolve).
    virtual void DeliverResult(IHostnameResolverSink* sink, DWORD cookie,
                               IReportMessageParams* report, YHostEntry* entry);
    // The report of the last socket error of the calling thread.
    virtual void SetLastSocketError(IReportMessageParams* report, const char* file, int line);
};

// The short name joined to the canonical domain: `requested` and `canonical` are split at
// their first '.' (not at position 0); equal host parts give no alias (false); otherwise the
// requested host part, then '.' and the canonical domain, else '.' and the requested
// domain, else nothing.
bool BuildHostAlias(const char* requested, const char* canonical, YString& alias);

class YThreadedHostnameResolver : public YBaseHostnameResolver {
public:
    YThreadedHostnameResolver();
    ~YThreadedHostnameResolver() override;

    void Resolve(IHostnameResolverSink* sink, DWORD cookie, const char* host, platform::WORD port,
                 int family, int protocol) override;
    void ResolveAddress(IHostnameResolverSink* sink, DWORD cookie, IInternetAddress* address,
                        DWORD unused) override;

private:
    struct Task {
        bool byName = true;
        YString host;
        platform::WORD port = 0;
        int family = 0;
        int protocol = 0;
        YUnknownPointer<IInternetAddress> address;
        YUnknownPointer<IHostnameResolverSink> sink;
        DWORD cookie = 0;
        DWORD unused = 0;
    };
    void Enqueue(Task task);
    void WorkerLoop();

    std::mutex lock_;
    std::condition_variable queued_;
    std::deque<Task> queue_;
    bool stop_ = false;
    std::thread worker_;
};

// The program-wide resolver that sockets use for connects by name: with one reference for
// the caller, or null. Setting one replaces the previous (null clears it).
IHostnameResolver* GetHostnameResolver();
void SetHostnameResolver(IHostnameResolver* resolver);

}  // namespace net
