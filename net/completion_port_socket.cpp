// YCompletionPortSocket: creating, reading, writing, accepting and closing, and the
// completion routines that deliver each outcome to the sinks.
#include "net/completion_port_socket.h"

#include <algorithm>

#include "foundation/messages.h"
#include "platform/completion_port.h"

namespace net {
namespace {

using platform::SOCKET;
using platform::WSAGetLastError;

DWORD LastSocketError() {
    return static_cast<DWORD>(WSAGetLastError());
}

// The address in an accept area (a length, then the record), or null when the length
// does not fit the area.
IInternetAddress* AcceptedAddress(platform::SOCKADDR* address, int length) {
    // 144 - 4 leaves room for 140 bytes: an IPv4 record of 16 passes, a length of 141 or of 0
    // gives null.
    const int room = static_cast<int>(YSocketOperation::kAddressArea - sizeof(int));
    if (length <= 0 || length > room) {
        return nullptr;
    }
    return CreateAddressFromSockaddr(address, length);
}

}  // namespace

YCompletionPortSocket::YCompletionPortSocket(platform::HANDLE completionPort,
                                             YCompletionPortSocketThread& connectThread)
    : port_(completionPort), connectThread_(connectThread) {}

// Each started operation holds a reference to the socket, so none is outstanding when the
// destructor runs.
YCompletionPortSocket::~YCompletionPortSocket() {
    std::lock_guard guard(lock_);
    sink_ = nullptr;
    listenSink_ = nullptr;
    const SOCKET handle = handle_.exchange(platform::INVALID_SOCKET);
    if (handle != platform::INVALID_SOCKET) {
        platform::closesocket(handle);
    }
}

// The key is the address of the completion routine itself. EnsureAssociated and PostOperation both
// use it, so packets from the system and posted ones reach the same routine.
platform::ULONG_PTR YCompletionPortSocket::CompletionKey() {
    return reinterpret_cast<platform::ULONG_PTR>(&CompleteSocketOperation);
}

// Makes the heap record that the caller must then hand to the system or to PostOperation;
// CompleteSocketOperation deletes it. Accept and Bind pass no buffer and leave it null.
YSocketOperation* YCompletionPortSocket::NewOperation(YSocketOperation::Routine routine,
                                                      DWORD cookie, IBuffer* buffer) {
    auto* operation = new YSocketOperation;
    operation->socket = this;
    operation->routine = routine;
    operation->cookie = cookie;
    operation->buffer = buffer;
    return operation;
}

// An error of 0 is allowed and posts a success, as Bind does. The record may already be deleted
// when this returns, so callers must not touch it again. If posting fails, the sink is called on
// this thread, which is why the caller must not hold lock_.
void YCompletionPortSocket::PostOperation(YSocketOperation* operation, DWORD error) {
    operation->immediateError = error;
    if (!platform::PostQueuedCompletionStatus(port_, 0, CompletionKey(), &operation->overlapped)) {
        CompleteSocketOperation(0, 0, &operation->overlapped);
    }
}

void YCompletionPortSocket::CompleteSocketOperation(DWORD error, DWORD bytes,
                                                    platform::OVERLAPPED* overlapped) {
    auto* operation = reinterpret_cast<YSocketOperation*>(overlapped);
    // A posted failure arrives in a packet whose own error is 0, so the stored one is looked at
    // first: immediateError 10014 with packet error 0 gives 10014. A failed operation also reports
    // 0 bytes.
    const DWORD outcome = operation->immediateError != 0 ? operation->immediateError : error;
    operation->routine(outcome, outcome == 0 ? bytes : 0, operation);
    delete operation;  // gives back the socket, buffer and accepted socket
}

// Sorts out who completes the record. On success and on WSA_IO_PENDING the system queues a packet,
// so the record is left alone; delivering an immediate success here would make the sink hear it
// twice. On another error no packet comes, so the failure is posted, and the caller gets the code
// as well.
DWORD YCompletionPortSocket::Started(YSocketOperation* operation, bool succeeded) {
    if (succeeded) {
        return 0;
    }
    const DWORD error = LastSocketError();
    if (error == platform::WSA_IO_PENDING) {
        return platform::WSA_IO_PENDING;
    }
    PostOperation(operation, error);
    return error;
}

// Ties the current handle to the port once; associating it a second time would fail. Without a
// handle it does nothing, and the socket call that follows reports the error. After a failure
// associated_ stays false, so the next operation tries again.
void YCompletionPortSocket::EnsureAssociated() {
    std::lock_guard guard(lock_);
    const SOCKET handle = handle_.load();
    if (associated_ || handle == platform::INVALID_SOCKET) {
        return;
    }
    associated_ = platform::CreateIoCompletionPort(reinterpret_cast<platform::HANDLE>(handle),
                                                   port_, CompletionKey(), 0) != nullptr;
}

// Returns a counted copy made under the lock, so the sink outlives the callback even when SetSink
// replaces it meanwhile.
YUnknownPointer<ISocketSink> YCompletionPortSocket::TakeSink() {
    std::lock_guard guard(lock_);
    return sink_;
}

YUnknownPointer<IListenSocketSink> YCompletionPortSocket::TakeListenSink() {
    std::lock_guard guard(lock_);
    return listenSink_;
}

void YCompletionPortSocket::SetSink(ISocketSink* sink) {
    YUnknownPointer<ISocketSink> taken(sink);
    std::lock_guard guard(lock_);
    sink_ = taken;
}

void YCompletionPortSocket::SetListenSink(IListenSocketSink* sink) {
    YUnknownPointer<IListenSocketSink> taken(sink);
    std::lock_guard guard(lock_);
    listenSink_ = taken;
}

// Reports errors through the return value alone, with no sink call. A socket that has a handle is
// refused with WSAEINVAL until Close clears it.
DWORD YCompletionPortSocket::Create(IInternetAddress* address) {
    if (address == nullptr) {
        return platform::WSAEFAULT;
    }
    if (handle_.load() != platform::INVALID_SOCKET) {
        return platform::WSAEINVAL;
    }
    const SOCKET handle =
        platform::WSASocketW(address->GetFamily(), address->GetSocketType(), address->GetProtocol(),
                             nullptr, 0, platform::WSA_FLAG_OVERLAPPED);
    if (handle == platform::INVALID_SOCKET) {
        return LastSocketError();
    }
    if (oobInline_.load()) {
        const int on = 1;
        platform::setsockopt(handle, platform::SOL_SOCKET, platform::SO_OOBINLINE,
                             reinterpret_cast<const char*>(&on), sizeof(on));
    }
    // The receive and send buffers keep the system's sizes: a size of 0 would throttle
    // every transfer here instead of avoiding a copy.
    {
        // The new handle and the cleared flag change together, so EnsureAssociated can't take the
        // previous handle's association for this one's.
        std::lock_guard guard(lock_);
        handle_.store(handle);
        associated_ = false;
    }
    if (address->GetSocketType() != platform::SOCK_STREAM) {
        EnsureAssociated();
    }
    return 0;
}

DWORD YCompletionPortSocket::Close() {
    // Comes before the handle test so that connects by name still waiting for the resolver end
    // even when the socket has no handle yet.
    AbandonConnectsByName();
    // The exchange lets one caller at most obtain the handle: a second Close gets INVALID_SOCKET
    // and returns WSAENOTSOCK instead of closing twice.
    const SOCKET handle = handle_.exchange(platform::INVALID_SOCKET);
    // The event thread is told to drop the socket before closesocket, after which the system may
    // reuse the handle's number.
    if (watched_.exchange(false)) {
        connectThread_.Unwatch(this, platform::WSA_OPERATION_ABORTED);
    }
    {
        std::lock_guard guard(lock_);
        associated_ = false;
    }
    bound_.store(false);
    if (handle == platform::INVALID_SOCKET) {
        return platform::WSAENOTSOCK;
    }
    platform::shutdown(handle, platform::SD_BOTH);
    return platform::closesocket(handle) == 0 ? 0 : LastSocketError();
}

DWORD YCompletionPortSocket::Read(DWORD cookie, IBuffer* buffer) {
    return StartReceive(cookie, buffer, false);
}

DWORD YCompletionPortSocket::ReadOob(DWORD cookie, IBuffer* buffer) {
    return StartReceive(cookie, buffer, true);
}

DWORD YCompletionPortSocket::Write(DWORD cookie, IBuffer* buffer) {
    return StartSend(cookie, buffer, false);
}

DWORD YCompletionPortSocket::WriteOob(DWORD cookie, IBuffer* buffer) {
    return StartSend(cookie, buffer, true);
}

DWORD YCompletionPortSocket::StartReceive(DWORD cookie, IBuffer* buffer, bool urgent) {
    YSocketOperation* operation =
        NewOperation(urgent ? &CompleteReadOob : &CompleteRead, cookie, buffer);
    if (buffer == nullptr) {
        PostOperation(operation, platform::WSAEFAULT);
        return platform::WSAEFAULT;
    }
    // The whole capacity is offered, whatever length the buffer had before; DeliverTransfer later
    // sets the length to what arrived.
    operation->piece = {buffer->GetCapacity(), reinterpret_cast<char*>(buffer->GetData())};
    EnsureAssociated();
    DWORD flags = urgent ? platform::MSG_OOB : 0;
    return Started(operation, platform::WSARecv(handle_.load(), &operation->piece, 1, nullptr,
                                                &flags, &operation->overlapped, nullptr) == 0);
}

// Sends the buffer's current length, unlike StartReceive, which uses its capacity. The operation's
// reference keeps the buffer alive until the completion.
DWORD YCompletionPortSocket::StartSend(DWORD cookie, IBuffer* buffer, bool urgent) {
    YSocketOperation* operation =
        NewOperation(urgent ? &CompleteWriteOob : &CompleteWrite, cookie, buffer);
    if (buffer == nullptr) {
        PostOperation(operation, platform::WSAEFAULT);
        return platform::WSAEFAULT;
    }
    operation->piece = {buffer->GetLength(), reinterpret_cast<char*>(buffer->GetData())};
    EnsureAssociated();
    return Started(operation, platform::WSASend(handle_.load(), &operation->piece, 1, nullptr,
                                                urgent ? platform::MSG_OOB : 0,
                                                &operation->overlapped, nullptr) == 0);
}

// Shares CompleteWrite with Write, so a datagram's outcome reaches the sink as OnWrite.
DWORD YCompletionPortSocket::WriteTo(DWORD cookie, IInternetAddress* address, IBuffer* buffer) {
    YSocketOperation* operation = NewOperation(&CompleteWrite, cookie, buffer);
    const platform::SOCKADDR* record = nullptr;
    int length = 0;
    if (buffer == nullptr || address == nullptr || !address->GetSockaddr(&record, &length)) {
        PostOperation(operation, platform::WSAEFAULT);
        return platform::WSAEFAULT;
    }
    operation->piece = {buffer->GetLength(), reinterpret_cast<char*>(buffer->GetData())};
    EnsureAssociated();
    return Started(operation,
                   platform::WSASendTo(handle_.load(), &operation->piece, 1, nullptr, 0, record,
                                       length, &operation->overlapped, nullptr) == 0);
}

DWORD YCompletionPortSocket::ReadFrom(DWORD cookie, IBuffer* buffer) {
    YSocketOperation* operation = NewOperation(&CompleteReadFrom, cookie, buffer);
    if (buffer == nullptr) {
        PostOperation(operation, platform::WSAEFAULT);
        return platform::WSAEFAULT;
    }
    operation->piece = {buffer->GetCapacity(), reinterpret_cast<char*>(buffer->GetData())};
    EnsureAssociated();
    DWORD flags = 0;
    // The sender's address and its length live in the operation because the system may fill them
    // in after this method has returned.
    return Started(operation, platform::WSARecvFrom(
                                  handle_.load(), &operation->piece, 1, nullptr, &flags,
                                  reinterpret_cast<platform::SOCKADDR*>(&operation->from),
                                  &operation->fromLength, &operation->overlapped, nullptr) == 0);
}

DWORD YCompletionPortSocket::Bind(DWORD cookie, IInternetAddress* address) {
    const platform::SOCKADDR* record = nullptr;
    int length = 0;
    DWORD result = platform::WSAEFAULT;
    if (address != nullptr && address->GetSockaddr(&record, &length)) {
        result = platform::bind(handle_.load(), record, length) == 0 ? 0 : LastSocketError();
    }
    bound_.store(true);
    bool bindSink;
    {
        std::lock_guard guard(lock_);
        bindSink = dynamic_cast<IBindSocketSink*>(listenSink_.Get()) != nullptr ||
                   dynamic_cast<IBindSocketSink*>(sink_.Get()) != nullptr;
    }
    // The bind itself is synchronous. Without a sink that implements IBindSocketSink the result
    // goes straight back; with one the caller gets WSA_IO_PENDING even for a failed bind, and
    // OnBind brings the real code.
    if (!bindSink) {
        return result;
    }
    PostOperation(NewOperation(&CompleteBind, cookie), result);
    return platform::WSA_IO_PENDING;
}

DWORD YCompletionPortSocket::Listen(int backlog) {
    EnsureAssociated();
    return platform::listen(handle_.load(), backlog) == 0 ? 0 : LastSocketError();
}

DWORD YCompletionPortSocket::Accept(DWORD cookie, ISocket* accepted) {
    YSocketOperation* operation = NewOperation(&CompleteAccept, cookie);
    auto* target = dynamic_cast<YCompletionPortSocket*>(accepted);
    if (target == nullptr || target->GetHandle() == platform::INVALID_SOCKET) {
        PostOperation(operation, platform::WSAEINVAL);  // only a created socket of this class
        return platform::WSAEINVAL;
    }
    operation->accepted = target;
    target->EnsureAssociated();
    EnsureAssociated();
    DWORD received = 0;
    // The receive length of 0 makes AcceptEx complete on the connection alone, without waiting for
    // first data. The two address areas follow each other in the operation, 288 bytes in all.
    const DWORD result = Started(
        operation,
        platform::AcceptEx(handle_.load(), target->GetHandle(), operation->acceptAddresses, 0,
                           YSocketOperation::kAddressArea, YSocketOperation::kAddressArea,
                           &received, &operation->overlapped) != platform::FALSE);
    // An immediate success is reported as 1, so the result is never 0; OnAccept still follows.
    return result == 0 ? 1 : result;
}

DWORD YCompletionPortSocket::Shutdown(int how) {
    return platform::shutdown(handle_.load(), how) == 0 ? 0 : LastSocketError();
}

DWORD YCompletionPortSocket::SetInheritable(bool inheritable) {
    return platform::SetSocketHandleInformation(handle_.load(), platform::HANDLE_FLAG_INHERIT,
                                                inheritable ? platform::HANDLE_FLAG_INHERIT : 0)
               ? 0
               : LastSocketError();
}

// Only SO_OOBINLINE at SOL_SOCKET can be set before Create: it is kept in oobInline_ and applied
// to each handle made later, since Close doesn't clear it. With a handle open the option goes to
// the system and oobInline_ stays as it was.
DWORD YCompletionPortSocket::SetOption(int option, const void* value, int length, int level) {
    if (handle_.load() == platform::INVALID_SOCKET && option == platform::SO_OOBINLINE &&
        level == platform::SOL_SOCKET) {
        int on = 0;
        if (value != nullptr && length > 0) {
            // Copies at most sizeof(int) bytes into a zeroed int, so a one-byte 1 counts as on and
            // an 8-byte value doesn't overrun it. A null or empty value means off.
            std::copy_n(static_cast<const char*>(value), std::min<int>(length, sizeof(on)),
                        reinterpret_cast<char*>(&on));
        }
        oobInline_.store(on != 0);
        return 0;
    }
    return platform::setsockopt(handle_.load(), level, option, static_cast<const char*>(value),
                                length) == 0
               ? 0
               : LastSocketError();
}

DWORD YCompletionPortSocket::GetOption(int option, void* value, int* length, int level) {
    return platform::getsockopt(handle_.load(), level, option, static_cast<char*>(value), length) ==
                   0
               ? 0
               : LastSocketError();
}

DWORD YCompletionPortSocket::GetPeerAddress(IInternetAddress** address) {
    return QueryAddress(address, true);
}

DWORD YCompletionPortSocket::GetLocalAddress(IInternetAddress** address) {
    return QueryAddress(address, false);
}

// The result pointer is cleared before the query, so after a failed query it is null and not a
// stale address.
DWORD YCompletionPortSocket::QueryAddress(IInternetAddress** address, bool peer) {
    if (address == nullptr) {
        return platform::WSAEFAULT;
    }
    *address = nullptr;
    platform::SOCKADDR_STORAGE record{};
    int length = sizeof(record);
    auto* raw = reinterpret_cast<platform::SOCKADDR*>(&record);
    const int result = peer ? platform::getpeername(handle_.load(), raw, &length)
                            : platform::getsockname(handle_.load(), raw, &length);
    if (result != 0) {
        return LastSocketError();
    }
    *address = CreateAddressFromSockaddr(raw, length);
    return *address != nullptr ? 0 : YRK_E_ADDRESS_TYPE_NOT_SUPPORTED;
}

// --- Completion routines

void YCompletionPortSocket::CompleteRead(DWORD error, DWORD bytes, YSocketOperation* operation) {
    DeliverTransfer(error, bytes, operation, false, false);
}

// The four transfer routines differ in two flags, which Routine's signature has no room for;
// DeliverTransfer does the work.
void YCompletionPortSocket::CompleteReadOob(DWORD error, DWORD bytes, YSocketOperation* operation) {
    DeliverTransfer(error, bytes, operation, false, true);
}

void YCompletionPortSocket::CompleteWrite(DWORD error, DWORD bytes, YSocketOperation* operation) {
    DeliverTransfer(error, bytes, operation, true, false);
}

void YCompletionPortSocket::CompleteWriteOob(DWORD error, DWORD bytes,
                                             YSocketOperation* operation) {
    DeliverTransfer(error, bytes, operation, true, true);
}

void YCompletionPortSocket::DeliverTransfer(DWORD error, DWORD bytes, YSocketOperation* operation,
                                            bool write, bool urgent) {
    // The sink is called without lock_, so it may start the next Read or Write or close the socket
    // from inside the callback.
    YUnknownPointer<ISocketSink> sink = operation->socket->TakeSink();
    // Borrowed from the operation, which is deleted once the routine returns; a sink that wants
    // the buffer longer needs its own reference or passes it to another operation.
    IBuffer* buffer = operation->buffer.Get();
    if (!write) {
        // Never more than the buffer holds, whatever the count says.
        buffer->SetLength(std::min(bytes, buffer->GetCapacity()));
    }
    if (!sink.IsValid()) {
        return;
    }
    if (write) {
        urgent ? sink->OnWriteOob(operation->cookie, error, buffer, bytes)
               : sink->OnWrite(operation->cookie, error, buffer, bytes);
    } else {
        urgent ? sink->OnReadOob(operation->cookie, error, buffer)
               : sink->OnRead(operation->cookie, error, buffer);
    }
}

void YCompletionPortSocket::CompleteReadFrom(DWORD error, DWORD bytes,
                                             YSocketOperation* operation) {
    YUnknownPointer<ISocketSink> sink = operation->socket->TakeSink();
    // A datagram is delivered when the sink also implements IReadFromSocketSink; the cast of a
    // missing sink gives null too, and the outcome is dropped.
    auto* fromSink = dynamic_cast<IReadFromSocketSink*>(sink.Get());
    IBuffer* buffer = operation->buffer.Get();
    buffer->SetLength(std::min(bytes, buffer->GetCapacity()));
    YUnknownPointer<IInternetAddress> sender;
    // The length is checked against the storage before it is used; on an error or a length that
    // doesn't fit, the sink gets a null sender.
    if (error == 0 && operation->fromLength > 0 &&
        operation->fromLength <= static_cast<int>(sizeof(operation->from))) {
        sender.Attach(CreateAddressFromSockaddr(
            reinterpret_cast<platform::SOCKADDR*>(&operation->from), operation->fromLength));
    }
    if (fromSink != nullptr) {
        fromSink->OnReadFrom(operation->cookie, error, buffer, sender.Get(), 0);
    }
}

void YCompletionPortSocket::CompleteAccept(DWORD error, DWORD, YSocketOperation* operation) {
    YCompletionPortSocket& socket = *operation->socket.Get();
    YUnknownPointer<IInternetAddress> local;
    YUnknownPointer<IInternetAddress> remote;
    if (error == 0) {
        platform::SOCKADDR* localRecord = nullptr;
        platform::SOCKADDR* remoteRecord = nullptr;
        int localLength = 0;
        int remoteLength = 0;
        // The 0 and the two area sizes have to match those given to AcceptEx, since they tell
        // where the records lie.
        platform::GetAcceptExSockaddrs(operation->acceptAddresses, 0,
                                       YSocketOperation::kAddressArea,
                                       YSocketOperation::kAddressArea, &localRecord, &localLength,
                                       &remoteRecord, &remoteLength);
        // Without this update the accepted socket lacks the listener's properties, and calls such
        // as getpeername and shutdown fail on it, so it happens before OnAccept hands the socket
        // over.
        const SOCKET listening = socket.GetHandle();
        platform::setsockopt(operation->accepted->GetHandle(), platform::SOL_SOCKET,
                             platform::SO_UPDATE_ACCEPT_CONTEXT,
                             reinterpret_cast<const char*>(&listening), sizeof(listening));
        local.Attach(AcceptedAddress(localRecord, localLength));
        remote.Attach(AcceptedAddress(remoteRecord, remoteLength));
    }
    YUnknownPointer<IListenSocketSink> sink = socket.TakeListenSink();
    if (sink.IsValid()) {
        sink->OnAccept(operation->cookie, error, operation->accepted.Get(), local.Get(),
                       remote.Get());
    }
}

void YCompletionPortSocket::CompleteBind(DWORD error, DWORD, YSocketOperation* operation) {
    YCompletionPortSocket& socket = *operation->socket.Get();
    YUnknownPointer<IBindSocketSink> bindSink;
    {
        // The sinks are looked up again because they may have changed since Bind. The listen sink
        // comes first, and one of the two gets the call, not both.
        std::lock_guard guard(socket.lock_);
        if (auto* fromListen = dynamic_cast<IBindSocketSink*>(socket.listenSink_.Get());
            fromListen != nullptr) {
            bindSink = fromListen;
        } else {
            bindSink = dynamic_cast<IBindSocketSink*>(socket.sink_.Get());
        }
    }
    if (bindSink.IsValid()) {
        bindSink->OnBind(operation->cookie, error);
    }
}

}  // namespace net
