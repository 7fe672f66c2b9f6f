// The kernel object behind a socket handle and the operations waiting on it. Internal to
// the socket calls (winsock*.cpp, socket_*.cpp).
//
// The object owns the non-blocking operating-system socket. Everything that touches the
// descriptor or the waiting operations does so under the object's lock: the calls of the
// caller's threads, and the reactor thread that finishes waiting operations when epoll
// reports the socket ready. Closing marks the object closed and completes what waits with
// WSA_OPERATION_ABORTED under that lock, so no operation reaches the descriptor (or the
// caller's buffers) afterwards; the descriptor itself is closed with the last reference.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/completion_port.h"
#include "platform/winsock_overlapped.h"

namespace platform {

class SocketObject;

// One started operation that waits for its socket.
struct SocketOperation {
    enum Kind { kReceive, kReceiveOob, kReceiveFrom, kSend, kSendTo, kAccept, kConnect };
    Kind kind = kReceive;
    OVERLAPPED* overlapped = nullptr;
    std::vector<WSABUF> buffers;
    DWORD flags = 0;           // MSG_OOB / MSG_PEEK of a receive or send
    DWORD done = 0;            // bytes sent so far
    SOCKADDR* from = nullptr;  // kReceiveFrom: where the sender goes
    int* fromLength = nullptr;
    sockaddr_storage to{};  // kSendTo: the native destination
    socklen_t toLength = 0;
    std::shared_ptr<SocketObject> acceptSocket;  // kAccept
    BYTE* acceptBuffer = nullptr;
    DWORD localLength = 0;
    DWORD remoteLength = 0;
    bool extensionConnect = false;  // kConnect: ConnectEx (else the FD_CONNECT event)
};

class SocketObject : public KernelObject,
                     public CompletionPortTarget,
                     public std::enable_shared_from_this<SocketObject> {
public:
    SocketObject(int descriptor, int family, int type);
    ~SocketObject() override;

    int NativeDescriptor() const override { return descriptor_; }
    DWORD BindCompletionPort(std::shared_ptr<CompletionQueue> queue, ULONG_PTR key) override;

    int Family() const { return family_; }  // the platform's number
    int Type() const { return type_; }
    std::mutex& Lock() { return lock_; }
    bool IsClosed() const { return closed_; }  // under the lock

    // Under the lock: tries the operation at once when nothing of its kind waits before
    // it; returns 0 when it finished (the completion is queued; *bytes, when given, gets
    // its count before that), WSA_IO_PENDING when it waits now, or the error of a failure
    // that queues nothing.
    DWORD Start(SocketOperation operation, DWORD* bytes);
    // Called by the reactor with the ready events (EPOLLIN, ...).
    void OnReady(std::uint32_t events);
    // Marks the object closed and aborts every waiting operation. Takes the lock.
    void Close();
    // Takes over another descriptor (an accepted connection), closing its own. Under the
    // lock of this object.
    void Adopt(int descriptor);

    // FD_CONNECT selection (under the lock).
    void SelectConnectEvent(HANDLE event, long events);
    int TakeNetworkEvents(WSANETWORKEVENTS* events);
    void SetOobInline(bool inlineOob) { oobInline_ = inlineOob; }
    // After a shutdown of the receiving side no receive starts (WSAESHUTDOWN); those
    // already waiting stay until data comes or the socket closes (under the lock).
    void ShutReceives() { receivesShut_ = true; }
    void SetListening() { listening_ = true; }

private:
    enum class Outcome { kDone, kWait };
    // Tries one operation; kDone when it finished (error and bytes set).
    Outcome Attempt(SocketOperation& operation, DWORD& error, DWORD& bytes, DWORD& flags);
    Outcome AttemptReceive(SocketOperation& operation, DWORD& error, DWORD& bytes, DWORD& flags);
    Outcome AttemptSend(SocketOperation& operation, DWORD& error, DWORD& bytes);
    Outcome AttemptAccept(SocketOperation& operation, DWORD& error);
    Outcome AttemptConnect(SocketOperation& operation, DWORD& error);
    std::deque<SocketOperation>& QueueOf(SocketOperation::Kind kind);
    void RunQueue(std::deque<SocketOperation>& queue);
    void Complete(SocketOperation& operation, DWORD error, DWORD bytes, DWORD flags);
    void SignalConnect(DWORD error);

    std::mutex lock_;
    int descriptor_;
    int family_;
    int type_;
    std::uint64_t reactorId_ = 0;
    bool closed_ = false;
    bool oobInline_ = false;
    bool listening_ = false;
    bool receivesShut_ = false;
    std::shared_ptr<CompletionQueue> queue_;
    ULONG_PTR key_ = 0;
    std::deque<SocketOperation> receives_;  // receive, receive-from, accept
    std::deque<SocketOperation> urgentReceives_;
    std::deque<SocketOperation> sends_;
    std::deque<SocketOperation> connects_;
    HANDLE connectEvent_ = nullptr;
    long selectedEvents_ = 0;
    long recordedEvents_ = 0;
    int connectError_ = 0;
};

// The socket object a handle names, or null with WSAENOTSOCK.
std::shared_ptr<SocketObject> LookupSocket(SOCKET s);

// The socket error nearest to an errno value (EINVAL -> WSAEINVAL, EPIPE -> WSAESHUTDOWN,
// ...; others through ErrorFromErrno).
DWORD SocketErrorFromErrno(int errnoValue);
// Sets the socket error of the current errno and returns SOCKET_ERROR.
int FailSocketCallFromErrno();
int FailSocketCall(DWORD error);

// The operating system's number of a family, and the platform's number of a native one
// (-1 for families other than IPv4 and IPv6).
int NativeFamily(int family);
int PlatformFamily(int nativeFamily);
// Address records between the two layouts. ToNative checks the length against the
// family's record; FromNative writes at most *length bytes (WSAEFAULT when they do not
// fit) and sets *length. Both return 0 or the error.
DWORD ToNativeAddress(const SOCKADDR* address, int length, sockaddr_storage& native,
                      socklen_t& nativeLength);
DWORD FromNativeAddress(const sockaddr_storage& native, socklen_t nativeLength, SOCKADDR* address,
                        int* length);

// The reactor: one epoll thread for every socket of the process, started with the first.
// Register returns the id under which the object's events arrive (0 on failure).
std::uint64_t RegisterWithReactor(const std::shared_ptr<SocketObject>& socket, int descriptor);
void UnregisterFromReactor(std::uint64_t id, int descriptor);

}  // namespace platform
