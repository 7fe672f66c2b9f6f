// YCompletionPortSocket's connects: through the connect extension or the socket event
// thread, and by name through the program-wide resolver.
//
// A connect by name tries the addresses of the lookup in order: when one is refused,
// unreachable or times out, the next one is tried on a new handle, and only the last
// failure reaches OnConnect (a name whose first address is IPv6 still connects over IPv4
// on a host without an IPv6 route). Close ends a connect still waiting for its lookup
// with 995, and the lookup's answer then starts nothing.
#include "foundation/report.h"
#include "net/completion_port_socket.h"
#include "net/socket_errors.h"
#include "net/winsock_startup.h"

namespace net {
namespace {

// Starts a connect by one of two routes and brings both back to DeliverConnect, which either tries
// the next address or calls the sink. Names that are not numeric go from ConnectByName through the
// resolver to OnResolve, then to ConnectCreating and Connect like numeric ones. Failures found
// while starting are posted as completed operations, so they take the same way back as late ones.
// The lock guards the pending lookups and the addresses left to try, and it is released before
// connects are started or sinks called.
DWORD LastError() {
    return static_cast<DWORD>(platform::WSAGetLastError());
}

// Failures after which another address of the same name may still answer.
bool AnotherAddressMayAnswer(DWORD error) {
    switch (error) {
        case platform::WSAECONNREFUSED:
        // Refusal, unreachable network and unreachable host are listed twice because the extension
        // completes with system codes and plain connect with Winsock ones: 1225 and 10061 both
        // mean refused.
        case platform::ERROR_CONNECTION_REFUSED:
        case platform::WSAENETUNREACH:
        case platform::ERROR_NETWORK_UNREACHABLE:
        case platform::WSAEHOSTUNREACH:
        case platform::ERROR_HOST_UNREACHABLE:
        case platform::WSAETIMEDOUT:
        case platform::WSAEAFNOSUPPORT:
        case platform::WSAEADDRNOTAVAIL:
            return true;
        default:
            // Code 995, an aborted operation, ends here, so a closed connect does not go on to
            // another address.
            return false;
    }
}

}  // namespace

DWORD YCompletionPortSocket::Connect(DWORD cookie, IInternetAddress* address) {
    const platform::SOCKADDR* record = nullptr;
    int length = 0;
    if (address == nullptr || !address->GetSockaddr(&record, &length)) {
        // The sink must hear this failure too, so it is posted as well as returned.
        PostOperation(NewOperation(&CompleteConnectEx, cookie), platform::WSAEFAULT);
        return platform::WSAEFAULT;
    }
    if (IsConnectExEnabled() && GetConnectEx(handle_.load()) != nullptr) {
        return ConnectWithExtension(cookie, record, length);
    }
    return ConnectThroughEventThread(cookie, record, length);
}

DWORD YCompletionPortSocket::ConnectWithExtension(DWORD cookie, const platform::SOCKADDR* address,
                                                  int length) {
    const platform::SOCKET handle = handle_.load();
    if (!bound_.load()) {
        // The extension needs a bound socket; a failure here shows in the connect.
        YUnknownPointer<IInternetAddress> any(CreateAddress(address->sa_family), true);
        const platform::SOCKADDR* anyRecord = nullptr;
        int anyLength = 0;
        if (any.IsValid() && any->GetSockaddr(&anyRecord, &anyLength)) {
            platform::bind(handle, anyRecord, anyLength);
        }
    }
    // The handle has to be on the completion port before the overlapped connect starts, or its
    // completion would not arrive there.
    EnsureAssociated();
    YSocketOperation* operation = NewOperation(&CompleteConnectEx, cookie);
    const platform::LPFN_CONNECTEX connect = GetConnectEx(handle);
    // ConnectEx normally returns FALSE with ERROR_IO_PENDING, so FALSE alone does not mean that
    // the connect failed.
    Started(operation, connect(handle, address, length, nullptr, 0, nullptr,
                               &operation->overlapped) != platform::FALSE);
    return 1;
}

DWORD YCompletionPortSocket::ConnectThroughEventThread(DWORD cookie,
                                                       const platform::SOCKADDR* address,
                                                       int length) {
    const platform::SOCKET handle = handle_.load();
    // Stored before the watch begins, because OnConnectEvent reads it on the event thread.
    connectCookie_.store(cookie);
    const platform::HANDLE event = connectThread_.WatchConnect(this);
    DWORD error = event == nullptr ? platform::WSAENOBUFS : 0;
    if (error == 0) {
        // Set before the event is selected: the completion clears this flag on another thread, and
        // a later store here could set it again after the connect has ended.
        watched_.store(true);
        // WSAEventSelect also makes the socket non-blocking, so the connect below normally reports
        // WSAEWOULDBLOCK and its outcome comes through the event.
        if (platform::WSAEventSelect(handle, event, platform::FD_CONNECT) != 0) {
            error = LastError();
        } else if (platform::connect(handle, address, length) == 0) {
            return 0;
        } else {
            error = LastError();
            if (error == platform::WSAEWOULDBLOCK) {
                return platform::WSAEWOULDBLOCK;
            }
        }
        // Failed at once: the event never fires, so take the socket off at once.
        watched_.store(false);
        // Error 0 makes the event thread drop the entry without calling OnConnectEvent, so the
        // operation posted below is the only report of this failure.
        connectThread_.Unwatch(this, 0);
    }
    PostOperation(NewOperation(&CompleteConnectEx, cookie), error);
    return error;
}

DWORD YCompletionPortSocket::ConnectByName(DWORD cookie, const char* host, platform::WORD port,
                                           IHostnameResolverSink* observer) {
    YUnknownPointer<IInternetAddress> numeric(
        CreateAddressFromNumeric(host != nullptr ? host : "", port), true);
    // An empty or null host goes to the resolver even if the parser made an address for it. A
    // numeric host needs no lookup, so the observer is not called.
    if (numeric.IsValid() && host != nullptr && *host != '\0') {
        ConnectCreating(cookie, numeric.Get());
        return 0;
    }
    YUnknownPointer<IHostnameResolver> resolver(GetHostnameResolver(), true);
    if (!resolver.IsValid()) {
        PostOperation(NewOperation(&CompleteConnectEx, cookie), platform::WSAHOST_NOT_FOUND);
        return platform::WSAHOST_NOT_FOUND;
    }
    // The resolver's cookie names the request: the connect's cookie and the observer.
    DWORD request;
    {
        std::lock_guard guard(lock_);
        // The request is recorded before Resolve is called, since OnResolve ignores a number it
        // cannot find. The lock is released first because OnResolve takes it too.
        request = ++lastResolve_;
        pendingResolves_[request] = {cookie, YUnknownPointer<IHostnameResolverSink>(observer)};
    }
    resolver->Resolve(this, request, host, port, 0, platform::IPPROTO_TCP);
    return platform::WSA_IO_PENDING;
}

void YCompletionPortSocket::AbandonConnectsByName() {
    std::map<DWORD, ResolveRequest> abandoned;
    {
        std::lock_guard guard(lock_);
        // Whoever removes a request from the map under the lock reports its outcome: after this
        // swap OnResolve finds nothing and returns, so the sink does not hear 995 and a second
        // result for one lookup.
        abandoned.swap(pendingResolves_);
        nextAddresses_.clear();
    }
    for (const auto& [request, connect] : abandoned) {
        PostOperation(NewOperation(&CompleteConnectEx, connect.cookie),
                      platform::WSA_OPERATION_ABORTED);
    }
}

void YCompletionPortSocket::OnResolve(DWORD request, IReportMessageParams* report,
                                      YHostEntry* entry) {
    ResolveRequest taken;
    {
        std::lock_guard guard(lock_);
        auto found = pendingResolves_.find(request);
        if (found == pendingResolves_.end()) {
            return;
        }
        taken = found->second;
        pendingResolves_.erase(found);
    }
    // The observer gets the caller's cookie, not the request number, and is called without the
    // lock.
    if (taken.observer.IsValid()) {
        taken.observer->OnResolve(taken.cookie, report, entry);
    }
    if (report->GetCode() != 0 || entry == nullptr || entry->addresses.empty()) {
        const DWORD error =
            report->GetCode() != 0 ? SocketErrorFromReport(report) : platform::WSAHOST_NOT_FOUND;
        PostOperation(NewOperation(&CompleteConnectEx, taken.cookie), error);
        return;
    }
    {
        std::lock_guard guard(lock_);
        // The rest is stored before the first connect starts, because that connect may fail on
        // another thread at once. With addresses A, B and C, A is tried below and B and C wait
        // here.
        nextAddresses_.assign(entry->addresses.begin() + 1, entry->addresses.end());
        nextCookie_ = taken.cookie;
    }
    ConnectCreating(taken.cookie, entry->addresses.front().Get());
}

void YCompletionPortSocket::ConnectCreating(DWORD cookie, IInternetAddress* address) {
    // A handle the caller already made is used for the first address. TryNextAddress leaves no
    // handle, so later addresses each get one of their own family here.
    if (handle_.load() == platform::INVALID_SOCKET) {
        if (const DWORD error = Create(address); error != 0) {
            // Posting the error leads back to DeliverConnect, so a family the host lacks
            // (WSAEAFNOSUPPORT) also moves on to the next address.
            PostOperation(NewOperation(&CompleteConnectEx, cookie), error);
            return;
        }
    }
    Connect(cookie, address);
}

bool YCompletionPortSocket::TryNextAddress(DWORD cookie, DWORD error) {
    YUnknownPointer<IInternetAddress> next;
    {
        std::lock_guard guard(lock_);
        // The cookie ties the stored addresses to the connect by name they came from. Returning
        // false leaves the error for the sink.
        if (nextAddresses_.empty() || nextCookie_ != cookie || !AnotherAddressMayAnswer(error)) {
            nextAddresses_.clear();
            return false;
        }
        next = nextAddresses_.front();
        nextAddresses_.erase(nextAddresses_.begin());
        // The failed handle goes; the next address may be of the other family.
        const platform::SOCKET failed = handle_.exchange(platform::INVALID_SOCKET);
        // Association and binding belonged to the old handle; left set, they would make
        // ConnectWithExtension skip the bind that the new handle needs.
        associated_ = false;
        bound_.store(false);
        if (failed != platform::INVALID_SOCKET) {
            platform::closesocket(failed);
        }
    }
    ConnectCreating(cookie, next.Get());
    return true;
}

void YCompletionPortSocket::DeliverConnect(DWORD cookie, DWORD error) {
    if (error != 0 && TryNextAddress(cookie, error)) {
        return;
    }
    // Once connected, the remaining addresses are dropped so that no later failure can use them.
    if (error == 0) {
        std::lock_guard guard(lock_);
        nextAddresses_.clear();
    }
    YUnknownPointer<ISocketSink> sink = TakeSink();
    if (sink.IsValid()) {
        sink->OnConnect(cookie, error);
    }
}

void YCompletionPortSocket::CompleteConnectEx(DWORD error, DWORD, YSocketOperation* operation) {
    // The extension reports a timeout as 121, which AnotherAddressMayAnswer does not know; as
    // 10060 it lets the next address be tried.
    if (error == platform::ERROR_SEM_TIMEOUT) {
        error = platform::WSAETIMEDOUT;
    }
    YCompletionPortSocket& socket = *operation->socket.Get();
    if (error == 0) {
        // Until this option is set, shutdown, getpeername and getsockname do not work on a socket
        // connected by ConnectEx.
        platform::setsockopt(socket.GetHandle(), platform::SOL_SOCKET,
                             platform::SO_UPDATE_CONNECT_CONTEXT, nullptr, 0);
    }
    socket.DeliverConnect(operation->cookie, error);
}

void YCompletionPortSocket::OnConnectEvent(DWORD error) {
    // Posted rather than delivered here, so that a slow sink does not hold up the event thread,
    // which waits for other sockets too.
    PostOperation(NewOperation(&CompleteConnectEvent, connectCookie_.load()), error);
}

void YCompletionPortSocket::CompleteConnectEvent(DWORD error, DWORD, YSocketOperation* operation) {
    YCompletionPortSocket& socket = *operation->socket.Get();
    socket.watched_.store(false);
    // The event route connects without an overlapped operation, so association can wait until now,
    // but it must come before the sink, which may start reads in OnConnect.
    socket.EnsureAssociated();
    socket.DeliverConnect(operation->cookie, error);
}

}  // namespace net
