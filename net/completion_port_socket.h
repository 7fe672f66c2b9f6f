// YCompletionPortSocket: the asynchronous TCP and UDP socket over the thread pool's
// completion port.
//
// Every operation is overlapped. Each one started allocates a YSocketOperation that holds
// a reference to the socket and to the buffer until its completion has been handled, so
// neither the socket nor a buffer handed to the system ends while the system may still
// use it. Completions run on pool workers through CompleteSocketOperation; an operation
// that fails while being started is posted to the port with its error, so its sink hears
// of it there too. Close completes every pending operation with 995.
//
// The lock guards the sinks and the handle's association; it is never held while a sink
// is called. Connects go through the connect extension (bound to the any-address first)
// while SetConnectExEnabled is on, else through the socket event thread the socket was
// handed when it was built (its IConnectEventSink face hears the outcome).
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "foundation/counted_object.h"
#include "net/hostname_resolver.h"
#include "net/socket_interfaces.h"
#include "net/socket_thread.h"
#include "platform/winsock_overlapped.h"

namespace net {

class YCompletionPortSocket;

// The record of one started operation; the OVERLAPPED comes first, so that the port's
// OVERLAPPED pointer is the record.
struct YSocketOperation {
    using Routine = void (*)(DWORD error, DWORD bytes, YSocketOperation* operation);

    platform::OVERLAPPED overlapped{};
    YUnknownPointer<YCompletionPortSocket> socket;
    Routine routine = nullptr;
    DWORD cookie = 0;
    YUnknownPointer<YCompletionPortSocket> accepted;
    YUnknownPointer<IBuffer> buffer;
    DWORD immediateError = 0;
    platform::WSABUF piece{};
    // ReadFrom: the sender's address.
    platform::SOCKADDR_STORAGE from{};
    int fromLength = sizeof(platform::SOCKADDR_STORAGE);
    // Accept: the two address areas.
    static constexpr DWORD kAddressArea = 144;
    platform::BYTE acceptAddresses[2 * kAddressArea]{};
};

class YCompletionPortSocket : public YUnknown<ISocket>,
                              public IHostnameResolverSink,
                              public IConnectEventSink {
public:
    // A socket whose operations complete on the port, and whose connects without the
    // connect extension wait on `connectThread` (which must outlive it).
    YCompletionPortSocket(platform::HANDLE completionPort,
                          YCompletionPortSocketThread& connectThread);
    ~YCompletionPortSocket() override;

    // The faces share one count.
    platform::HRESULT QueryInterface(platform::REFIID id, void** object) override {
        return YUnknown<ISocket>::QueryInterface(id, object);
    }
    platform::ULONG AddRef() override { return YUnknown<ISocket>::AddRef(); }
    platform::ULONG Release() override { return YUnknown<ISocket>::Release(); }

    DWORD Read(DWORD cookie, IBuffer* buffer) override;
    DWORD Write(DWORD cookie, IBuffer* buffer) override;
    DWORD Close() override;
    void SetSink(ISocketSink* sink) override;
    void SetListenSink(IListenSocketSink* sink) override;
    DWORD Create(IInternetAddress* address) override;
    DWORD Bind(DWORD cookie, IInternetAddress* address) override;
    DWORD Listen(int backlog) override;
    DWORD Accept(DWORD cookie, ISocket* accepted) override;
    DWORD Connect(DWORD cookie, IInternetAddress* address) override;
    DWORD ConnectByName(DWORD cookie, const char* host, platform::WORD port,
                        IHostnameResolverSink* observer) override;
    DWORD Shutdown(int how) override;
    DWORD SetInheritable(bool inheritable) override;
    DWORD SetOption(int option, const void* value, int length, int level) override;
    DWORD GetOption(int option, void* value, int* length, int level) override;
    DWORD GetPeerAddress(IInternetAddress** address) override;
    DWORD GetLocalAddress(IInternetAddress** address) override;
    DWORD ReadOob(DWORD cookie, IBuffer* buffer) override;
    DWORD WriteOob(DWORD cookie, IBuffer* buffer) override;
    DWORD WriteTo(DWORD cookie, IInternetAddress* address, IBuffer* buffer) override;
    DWORD ReadFrom(DWORD cookie, IBuffer* buffer) override;

    // The resolver's answer to a connect by name.
    void OnResolve(DWORD cookie, IReportMessageParams* report, YHostEntry* entry) override;

    // The event thread's report of a connect: posted to the port as its completion.
    platform::SOCKET GetConnectHandle() override { return handle_.load(); }
    void OnConnectEvent(DWORD error) override;

    platform::SOCKET GetHandle() const { return handle_.load(); }

private:
    // The completion key of every socket operation.
    static void CompleteSocketOperation(DWORD error, DWORD bytes, platform::OVERLAPPED* overlapped);
    static platform::ULONG_PTR CompletionKey();
    YSocketOperation* NewOperation(YSocketOperation::Routine routine, DWORD cookie,
                                   IBuffer* buffer = nullptr);
    // Posts the operation to the port with its immediate error; runs it here when the
    // port no longer takes packets, so that it is still completed once.
    void PostOperation(YSocketOperation* operation, DWORD error);

    DWORD StartReceive(DWORD cookie, IBuffer* buffer, bool urgent);
    DWORD StartSend(DWORD cookie, IBuffer* buffer, bool urgent);
    // Reports the outcome of a started overlapped call: 0 or 997 as they are, else the
    // failure is posted.
    DWORD Started(YSocketOperation* operation, bool succeeded);
    void EnsureAssociated();
    DWORD ConnectWithExtension(DWORD cookie, const platform::SOCKADDR* address, int length);
    DWORD ConnectThroughEventThread(DWORD cookie, const platform::SOCKADDR* address, int length);
    DWORD QueryAddress(IInternetAddress** address, bool peer);
    // Connects to an address, making the handle for it first when there is none; a
    // failure is posted as OnConnect.
    void ConnectCreating(DWORD cookie, IInternetAddress* address);
    // Ends the connects by name still waiting for the resolver with 995 and forgets the
    // addresses still to try (Close).
    void AbandonConnectsByName();
    // After a connect by name failed with `error`: true when it goes on with the next
    // address of the lookup (the failure is then not delivered).
    bool TryNextAddress(DWORD cookie, DWORD error);
    // Delivers a connect's outcome to the sink, unless the next address is being tried.
    void DeliverConnect(DWORD cookie, DWORD error);
    YUnknownPointer<ISocketSink> TakeSink();
    YUnknownPointer<IListenSocketSink> TakeListenSink();

    static void CompleteRead(DWORD error, DWORD bytes, YSocketOperation* operation);
    static void CompleteReadOob(DWORD error, DWORD bytes, YSocketOperation* operation);
    static void CompleteWrite(DWORD error, DWORD bytes, YSocketOperation* operation);
    static void CompleteWriteOob(DWORD error, DWORD bytes, YSocketOperation* operation);
    // The sink call of a finished read or write, plain or urgent.
    static void DeliverTransfer(DWORD error, DWORD bytes, YSocketOperation* operation, bool write,
                                bool urgent);
    static void CompleteReadFrom(DWORD error, DWORD bytes, YSocketOperation* operation);
    static void CompleteConnectEx(DWORD error, DWORD bytes, YSocketOperation* operation);
    // Completion of a connect through the event thread.
    static void CompleteConnectEvent(DWORD error, DWORD bytes, YSocketOperation* operation);
    static void CompleteAccept(DWORD error, DWORD bytes, YSocketOperation* operation);
    static void CompleteBind(DWORD error, DWORD bytes, YSocketOperation* operation);

    std::recursive_mutex lock_;
    YUnknownPointer<ISocketSink> sink_;
    YUnknownPointer<IListenSocketSink> listenSink_;
    platform::HANDLE port_;
    YCompletionPortSocketThread& connectThread_;
    std::atomic<platform::SOCKET> handle_{platform::INVALID_SOCKET};
    bool associated_ = false;
    std::atomic<bool> bound_{false};
    std::atomic<bool> oobInline_{false};
    std::atomic<DWORD> connectCookie_{0};
    std::atomic<bool> watched_{false};  // registered with the socket event thread
    // The addresses of a connect by name still to try, and its cookie (under the lock).
    std::vector<YUnknownPointer<IInternetAddress>> nextAddresses_;
    DWORD nextCookie_ = 0;
    // Connects by name waiting for the resolver, by the resolver's cookie (under the lock).
    struct ResolveRequest {
        DWORD cookie = 0;
        YUnknownPointer<IHostnameResolverSink> observer;
    };
    std::map<DWORD, ResolveRequest> pendingResolves_;
    DWORD lastResolve_ = 0;
};

}  // namespace net
