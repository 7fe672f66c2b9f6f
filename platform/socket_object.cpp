// The socket object: starting operations, finishing them when the socket is ready, and
// completing them through the bound port.
#include "platform/socket_object.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/synch.h"

namespace platform {
namespace {

// Translates bit by bit, so platform flag bits other than these two are dropped and never reach
// the system call.
int NativeMessageFlags(DWORD flags) {
    int native = 0;
    if ((flags & MSG_OOB) != 0) {
        native |= native::kMsgOob;
    }
    if ((flags & MSG_PEEK) != 0) {
        native |= native::kMsgPeek;
    }
    return native;
}

// The connect extension's errors for what a finished connect reports.
DWORD ExtensionConnectError(DWORD error) {
    // Only Complete applies this mapping, so an error that Start returns directly keeps its socket
    // code. Success (0) and WSA_OPERATION_ABORTED pass through the default unchanged.
    switch (error) {
        case WSAECONNREFUSED:
            return ERROR_CONNECTION_REFUSED;
        case WSAETIMEDOUT:
            return ERROR_SEM_TIMEOUT;
        case WSAENETUNREACH:
            return ERROR_NETWORK_UNREACHABLE;
        case WSAEHOSTUNREACH:
            return ERROR_HOST_UNREACHABLE;
        default:
            return error;
    }
}

// Writes one accepted address into its area of the accept buffer: a 4-byte length, then
// the record. False when the area is too small.
bool StoreAcceptAddress(const sockaddr_storage& native, socklen_t nativeLength, BYTE* area,
                        DWORD areaLength) {
    if (areaLength < sizeof(int)) {
        return false;
    }
    // The room left behind the length field: an area of 32 bytes leaves 28. FromNativeAddress then
    // replaces it with the record's real size, 16 for an IPv4 address, which is why the length
    // field is written last.
    int length = static_cast<int>(areaLength - sizeof(int));
    if (FromNativeAddress(native, nativeLength, reinterpret_cast<SOCKADDR*>(area + sizeof(int)),
                          &length) != 0) {
        return false;
    }
    std::memcpy(area, &length, sizeof(int));
    return true;
}

}  // namespace

// The object takes ownership of the descriptor. Registration with the reactor waits for the first
// Start, because shared_from_this cannot be used before a shared_ptr owns the object.
SocketObject::SocketObject(int descriptor, int family, int type)
    : descriptor_(descriptor), family_(family), type_(type) {}

SocketObject::~SocketObject() {
    Close();
}

DWORD SocketObject::BindCompletionPort(std::shared_ptr<CompletionQueue> queue, ULONG_PTR key) {
    std::lock_guard guard(lock_);
    // A socket is bound to a port once; a second bind fails and leaves the first queue and key in
    // place.
    if (queue_) {
        return ERROR_INVALID_PARAMETER;
    }
    queue_ = std::move(queue);
    key_ = key;
    return ERROR_SUCCESS;
}

std::deque<SocketOperation>& SocketObject::QueueOf(SocketOperation::Kind kind) {
    switch (kind) {
        case SocketOperation::kReceiveOob:
            return urgentReceives_;
        case SocketOperation::kSend:
        case SocketOperation::kSendTo:
            return sends_;
        case SocketOperation::kConnect:
            return connects_;
        // Accepts share this queue with the normal receives, because a listening socket reports a
        // pending connection as EPOLLIN, the event that runs receives_.
        default:
            return receives_;
    }
}

DWORD SocketObject::Start(SocketOperation operation, DWORD* bytesDone) {
    if (closed_) {
        return WSAENOTSOCK;
    }
    if (receivesShut_ && (operation.kind == SocketOperation::kReceive ||
                          operation.kind == SocketOperation::kReceiveOob ||
                          operation.kind == SocketOperation::kReceiveFrom)) {
        return WSAESHUTDOWN;
    }
    // Registered before the first attempt, so that readiness arriving right after a failed attempt
    // is not lost: OnReady blocks on the lock the caller holds until the operation is in its
    // queue. An id of 0 means not registered, so a failed registration is tried again by the next
    // Start.
    if (reactorId_ == 0) {
        reactorId_ = RegisterWithReactor(shared_from_this(), descriptor_);
        if (reactorId_ == 0) {
            return WSAENOBUFS;
        }
    }
    // Must precede the attempt and the queueing, since Complete writes the final status into the
    // same fields and a later reset would wipe it out.
    if (operation.overlapped != nullptr) {
        operation.overlapped->Internal = WSA_IO_PENDING;
        operation.overlapped->InternalHigh = 0;
    }
    auto& queue = QueueOf(operation.kind);
    // With others waiting, the operation goes to the back without an attempt; otherwise a later
    // send could put its bytes on the wire ahead of an earlier one.
    if (queue.empty()) {
        DWORD error = 0;
        DWORD bytes = 0;
        DWORD flags = 0;
        if (Attempt(operation, error, bytes, flags) == Outcome::kDone) {
            // A failure at this point is reported by the return value alone: no completion is
            // posted and no event is set.
            if (error != 0) {
                return error;
            }
            if (bytesDone != nullptr) {
                *bytesDone = bytes;
            }
            Complete(operation, 0, bytes, flags);
            return 0;
        }
    }
    // The move carries operation.done along, so a send that got part of its bytes out in the
    // attempt above resumes from there.
    queue.push_back(std::move(operation));
    return WSA_IO_PENDING;
}

void SocketObject::OnReady(std::uint32_t events) {
    std::lock_guard guard(lock_);
    if (closed_) {
        return;
    }
    // Errors and hang-ups run every queue, so that each waiting operation makes its system call
    // and picks up the actual result.
    const std::uint32_t failed = EPOLLERR | EPOLLHUP;
    if ((events & (EPOLLIN | EPOLLRDHUP | failed)) != 0) {
        RunQueue(receives_);
    }
    if ((events & (EPOLLPRI | failed)) != 0) {
        RunQueue(urgentReceives_);
    }
    if ((events & (EPOLLOUT | failed)) != 0) {
        // Connects run ahead of sends, so that a connect finishing now lets the sends behind it go
        // out on the same event.
        RunQueue(connects_);
        RunQueue(sends_);
    }
}

void SocketObject::RunQueue(std::deque<SocketOperation>& queue) {
    // One event may satisfy several operations, so the queue is drained until one has to wait. A
    // failed operation also counts as finished and does not stop those behind it.
    while (!queue.empty()) {
        DWORD error = 0;
        DWORD bytes = 0;
        DWORD flags = 0;
        // The front is tried in place, by reference, so the progress kept in its done field
        // survives until the next event.
        if (Attempt(queue.front(), error, bytes, flags) == Outcome::kWait) {
            return;
        }
        SocketOperation operation = std::move(queue.front());
        queue.pop_front();
        Complete(operation, error, bytes, flags);
    }
}

SocketObject::Outcome SocketObject::Attempt(SocketOperation& operation, DWORD& error, DWORD& bytes,
                                            DWORD& flags) {
    switch (operation.kind) {
        case SocketOperation::kSend:
        case SocketOperation::kSendTo:
            return AttemptSend(operation, error, bytes);
        case SocketOperation::kAccept:
            return AttemptAccept(operation, error);
        case SocketOperation::kConnect:
            return AttemptConnect(operation, error);
        default:
            return AttemptReceive(operation, error, bytes, flags);
    }
}

SocketObject::Outcome SocketObject::AttemptReceive(SocketOperation& operation, DWORD& error,
                                                   DWORD& bytes, DWORD& flags) {
    std::vector<iovec> pieces;
    for (const WSABUF& buffer : operation.buffers) {
        pieces.push_back({buffer.buf, buffer.len});
    }
    sockaddr_storage from{};
    msghdr message{};
    message.msg_iov = pieces.data();
    message.msg_iovlen = pieces.size();
    if (operation.kind == SocketOperation::kReceiveFrom) {
        message.msg_name = &from;
        message.msg_namelen = sizeof(from);
    }
    // Urgent receives have their own queue and run on EPOLLPRI, so one waiting for an urgent byte
    // does not hold up normal data.
    const bool urgent = operation.kind == SocketOperation::kReceiveOob;
    if (urgent && oobInline_) {
        error = WSAEINVAL;  // urgent data arrives with the normal data
        return Outcome::kDone;
    }
    ssize_t received;
    do {
        // MSG_DONTWAIT keeps the call from blocking, which matters because it runs under the
        // object's lock and often on the reactor thread shared by all sockets.
        received = ::recvmsg(
            descriptor_, &message,
            NativeMessageFlags(operation.flags) | (urgent ? native::kMsgOob : 0) | MSG_DONTWAIT);
    } while (received < 0 && errno == EINTR);
    if (received < 0) {
        // No urgent byte has arrived yet: EINVAL, which means wait here.
        if (errno == EAGAIN || errno == EWOULDBLOCK || (urgent && errno == EINVAL)) {
            return Outcome::kWait;
        }
        error = SocketErrorFromErrno(errno);
        return Outcome::kDone;
    }
    // A count of 0 is a normal finish too: on a stream it means the peer has ended its sending
    // side.
    bytes = static_cast<DWORD>(received);
    flags = urgent ? MSG_OOB : 0;
    if (operation.kind == SocketOperation::kReceiveFrom && operation.from != nullptr &&
        operation.fromLength != nullptr) {
        error = FromNativeAddress(from, message.msg_namelen, operation.from, operation.fromLength);
    }
    return Outcome::kDone;
}

SocketObject::Outcome SocketObject::AttemptSend(SocketOperation& operation, DWORD& error,
                                                DWORD& bytes) {
    for (;;) {
        // The pieces not yet sent.
        std::vector<iovec> pieces;
        // Skips what earlier rounds sent. With buffers of 100 and 50 bytes and done = 120, the
        // first is passed over, leaving skip = 20, and the second gives one piece of 30 bytes
        // starting at offset 20.
        DWORD skip = operation.done;
        for (const WSABUF& buffer : operation.buffers) {
            if (skip >= buffer.len) {
                skip -= buffer.len;
                continue;
            }
            pieces.push_back({buffer.buf + skip, buffer.len - skip});
            skip = 0;
        }
        if (pieces.empty()) {
            bytes = operation.done;
            return Outcome::kDone;
        }
        msghdr message{};
        message.msg_iov = pieces.data();
        message.msg_iovlen = pieces.size();
        if (operation.kind == SocketOperation::kSendTo) {
            message.msg_name = &operation.to;
            message.msg_namelen = operation.toLength;
        }
        // MSG_NOSIGNAL turns a write to a closed connection into EPIPE; without it SIGPIPE would
        // by default end the process.
        const ssize_t sent =
            ::sendmsg(descriptor_, &message,
                      NativeMessageFlags(operation.flags) | MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // done keeps the bytes already sent; the operation completes only once all of them
                // are out or an error occurs.
                return Outcome::kWait;
            }
            error = SocketErrorFromErrno(errno);
            bytes = operation.done;
            return Outcome::kDone;
        }
        operation.done += static_cast<DWORD>(sent);
        if (operation.kind == SocketOperation::kSendTo) {
            bytes = operation.done;  // a datagram goes whole or not at all
            return Outcome::kDone;
        }
    }
}

SocketObject::Outcome SocketObject::AttemptAccept(SocketOperation& operation, DWORD& error) {
    sockaddr_storage remote{};
    socklen_t remoteLength = sizeof(remote);
    int accepted;
    // ECONNABORTED means that a pending connection went away before it was taken, so the next one
    // is tried instead of failing the accept.
    do {
        accepted = ::accept4(descriptor_, reinterpret_cast<sockaddr*>(&remote), &remoteLength,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    } while (accepted < 0 && (errno == EINTR || errno == ECONNABORTED));
    if (accepted < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return Outcome::kWait;
        }
        error = SocketErrorFromErrno(errno);
        return Outcome::kDone;
    }
    sockaddr_storage local{};
    socklen_t localLength = sizeof(local);
    ::getsockname(accepted, reinterpret_cast<sockaddr*>(&local), &localLength);
    // The local area comes first and the remote one directly behind it: with a localLength of 32,
    // the remote area starts at offset 32. If either is too small, the accepted connection is
    // closed, since no object owns it yet.
    if (!StoreAcceptAddress(local, localLength, operation.acceptBuffer, operation.localLength) ||
        !StoreAcceptAddress(remote, remoteLength, operation.acceptBuffer + operation.localLength,
                            operation.remoteLength)) {
        ::close(accepted);
        error = WSAEFAULT;
        return Outcome::kDone;
    }
    SocketObject& target = *operation.acceptSocket;
    // The listening socket's lock is already held, so the order is listener first, then target.
    // Code that takes both locks the other way round could deadlock with this.
    std::lock_guard guard(target.lock_);
    if (target.closed_) {
        ::close(accepted);
        error = WSA_OPERATION_ABORTED;
        return Outcome::kDone;
    }
    target.Adopt(accepted);
    return Outcome::kDone;
}

SocketObject::Outcome SocketObject::AttemptConnect(SocketOperation& operation, DWORD& error) {
    // For a connect, done is no byte count but a mark: 0 before the connect call, 1 after it.
    // Later attempts only ask for the outcome.
    if (operation.done == 0) {
        // Not started yet: the connect call itself.
        operation.done = 1;
        if (::connect(descriptor_, reinterpret_cast<const sockaddr*>(&operation.to),
                      operation.toLength) == 0) {
            return Outcome::kDone;
        }
        // After EINTR the connection goes on being set up in the background, just as with
        // EINPROGRESS, so connect is not called again.
        if (errno == EINPROGRESS || errno == EINTR) {
            return Outcome::kWait;
        }
        error = SocketErrorFromErrno(errno);
        return Outcome::kDone;
    }
    // Reading SO_ERROR also clears it, so the failure has to be taken from this one call.
    int failure = 0;
    socklen_t length = sizeof(failure);
    ::getsockopt(descriptor_, native::kSolSocket, native::kSoError, &failure, &length);
    if (failure != 0) {
        error = SocketErrorFromErrno(failure);
        return Outcome::kDone;
    }
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof(peer);
    if (::getpeername(descriptor_, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
        return Outcome::kWait;  // still connecting (a readiness from before the connect)
    }
    return Outcome::kDone;
}

void SocketObject::Complete(SocketOperation& operation, DWORD error, DWORD bytes, DWORD flags) {
    // A plain connect reports through the selected FD_CONNECT event and touches neither an
    // OVERLAPPED nor the port.
    if (operation.kind == SocketOperation::kConnect && !operation.extensionConnect) {
        SignalConnect(error);
        return;
    }
    if (operation.kind == SocketOperation::kConnect) {
        error = ExtensionConnectError(error);
    }
    OVERLAPPED* overlapped = operation.overlapped;
    if (overlapped == nullptr) {
        return;
    }
    // The results go in before the post or the event, because a woken thread may read or reuse the
    // structure at once. Nothing here may touch it after that.
    overlapped->Internal = error;
    overlapped->InternalHigh = bytes;
    overlapped->Offset = flags;
    // A bound port takes precedence: hEvent is set only for a socket without one.
    if (queue_) {
        queue_->Post({key_, bytes, overlapped, error});
    } else if (overlapped->hEvent != nullptr) {
        SetEvent(overlapped->hEvent);
    }
}

void SocketObject::Close() {
    std::lock_guard guard(lock_);
    if (closed_) {
        return;
    }
    closed_ = true;
    // Plain connects are dropped without a signal; the others complete as aborted. closed_ is
    // already set, so an OnReady that was waiting for the lock returns without touching the
    // descriptor.
    for (auto* queue : {&receives_, &urgentReceives_, &sends_, &connects_}) {
        while (!queue->empty()) {
            SocketOperation operation = std::move(queue->front());
            queue->pop_front();
            if (operation.kind != SocketOperation::kConnect || operation.extensionConnect) {
                Complete(operation, WSA_OPERATION_ABORTED, 0, 0);
            }
        }
    }
    // Unregistered while the descriptor is still open, because the system may give its number to
    // another socket as soon as it is closed.
    UnregisterFromReactor(reactorId_, descriptor_);
    reactorId_ = 0;
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

void SocketObject::Adopt(int descriptor) {
    UnregisterFromReactor(reactorId_, descriptor_);
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
    descriptor_ = descriptor;
    // The new descriptor needs a registration of its own, as the old id went with the old one.
    // Should it fail, the id is 0 and the next Start registers again.
    reactorId_ = RegisterWithReactor(shared_from_this(), descriptor_);
}

void SocketObject::SelectConnectEvent(HANDLE event, long events) {
    // Replaces any earlier selection. The handle is kept as given and used later by SignalConnect,
    // so the event has to stay open while FD_CONNECT is selected.
    connectEvent_ = event;
    selectedEvents_ = events;
}

void SocketObject::SignalConnect(DWORD error) {
    // Without a selection the result is discarded, not kept for a later one.
    if ((selectedEvents_ & FD_CONNECT) == 0) {
        return;
    }
    // Recorded before the event is set, so that the woken thread finds the result. Success is
    // signalled as well, with error 0.
    recordedEvents_ |= FD_CONNECT;
    connectError_ = static_cast<int>(error);
    SetEvent(connectEvent_);
}

int SocketObject::TakeNetworkEvents(WSANETWORKEVENTS* events) {
    std::memset(events, 0, sizeof(*events));
    events->lNetworkEvents = recordedEvents_;
    if ((recordedEvents_ & FD_CONNECT) != 0) {
        // FD_CONNECT is the mask bit and FD_CONNECT_BIT its index in the error array; the two are
        // not interchangeable.
        events->iErrorCode[FD_CONNECT_BIT] = connectError_;
    }
    // Taking the events clears them, so a second call reports none until another connect finishes.
    // The event handle itself is not reset here.
    recordedEvents_ = 0;
    return 0;
}

}  // namespace platform
