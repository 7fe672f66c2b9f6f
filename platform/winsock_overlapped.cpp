// The overlapped socket calls: they check their arguments, describe the operation and hand
// it to the socket object, which does it now or when the socket is ready.
#include "platform/winsock_overlapped.h"

#include <cstring>

#include "platform/socket_object.h"
#include "platform/synch.h"

namespace platform {
namespace {

// Starts the operation on the socket; TRUE-style 0 when it finished at once (with its
// byte count), SOCKET_ERROR with WSA_IO_PENDING or the failure otherwise.
int StartOperation(SOCKET s, SocketOperation operation, DWORD* bytes) {
    // The checks run in a fixed order: a null OVERLAPPED fails before the socket is looked up, and
    // a failed lookup fails before anything is started.
    if (operation.overlapped == nullptr) {
        return FailSocketCall(WSAEINVAL);  // every socket operation here is overlapped
    }
    auto object = LookupSocket(s);
    if (!object) {
        // No error code is chosen here; the lookup's failure is passed on as a plain SOCKET_ERROR.
        return SOCKET_ERROR;
    }
    // Start runs under the socket's own lock, which is held until the result has been turned into
    // a return value.
    std::lock_guard guard(object->Lock());
    const DWORD result = object->Start(std::move(operation), bytes);
    // WSA_IO_PENDING is an ordinary nonzero result here, so a waiting operation takes the same
    // path as a failed one; callers tell them apart by the last error.
    return result == 0 ? 0 : FailSocketCall(result);
}

// Copies the descriptors, not the bytes they point to: the caller's WSABUF array may go away after
// the call, the memory behind each buf may not. No buffers at all (count 0) is accepted, as is a
// null buf with len 0; a null buf with len 5 gives false, which callers report as WSAEFAULT.
bool TakeBuffers(WSABUF* buffers, DWORD count, SocketOperation& operation) {
    if (count != 0 && buffers == nullptr) {
        return false;
    }
    operation.buffers.assign(buffers, buffers + count);
    for (const WSABUF& buffer : operation.buffers) {
        if (buffer.len != 0 && buffer.buf == nullptr) {
            return false;
        }
    }
    return true;
}

}  // namespace

int WSARecv(SOCKET s, WSABUF* buffers, DWORD bufferCount, DWORD* received, DWORD* flags,
            OVERLAPPED* overlapped, LPWSAOVERLAPPED_COMPLETION_ROUTINE) {
    SocketOperation operation;
    // The flags are only read here, and a null pointer counts as no flags. The flags of the
    // finished receive are left in the OVERLAPPED, not written back through this pointer.
    operation.flags = flags != nullptr ? *flags : 0;
    operation.kind =
        (operation.flags & MSG_OOB) != 0 ? SocketOperation::kReceiveOob : SocketOperation::kReceive;
    // Urgent data is expressed by the kind from here on, so the bit is removed from the flags;
    // with MSG_OOB and MSG_PEEK given, kReceiveOob goes on with MSG_PEEK alone.
    operation.flags &= ~MSG_OOB;
    operation.overlapped = overlapped;
    if (!TakeBuffers(buffers, bufferCount, operation)) {
        return FailSocketCall(WSAEFAULT);
    }
    return StartOperation(s, std::move(operation), received);
}

int WSASend(SOCKET s, WSABUF* buffers, DWORD bufferCount, DWORD* sent, DWORD flags,
            OVERLAPPED* overlapped, LPWSAOVERLAPPED_COMPLETION_ROUTINE) {
    SocketOperation operation;
    operation.kind = SocketOperation::kSend;
    // MSG_OOB is the one flag carried over; other bits are dropped without an error.
    operation.flags = flags & MSG_OOB;
    operation.overlapped = overlapped;
    if (!TakeBuffers(buffers, bufferCount, operation)) {
        return FailSocketCall(WSAEFAULT);
    }
    return StartOperation(s, std::move(operation), sent);
}

int WSARecvFrom(SOCKET s, WSABUF* buffers, DWORD bufferCount, DWORD* received, DWORD* flags,
                SOCKADDR* from, int* fromLength, OVERLAPPED* overlapped,
                LPWSAOVERLAPPED_COMPLETION_ROUTINE) {
    SocketOperation operation;
    operation.kind = SocketOperation::kReceiveFrom;
    // Of the flags only MSG_PEEK is kept, so a request for urgent data has no effect on a datagram
    // receive.
    operation.flags = (flags != nullptr ? *flags : 0) & MSG_PEEK;
    operation.overlapped = overlapped;
    // Both pointers are stored for the completion to write through, so the variable behind
    // fromLength must live as long as the buffers do.
    operation.from = from;
    operation.fromLength = fromLength;
    // An address area without a length is refused, because nothing would say how much may be
    // written to it; leaving out both is fine.
    if (!TakeBuffers(buffers, bufferCount, operation) ||
        (from != nullptr && fromLength == nullptr)) {
        return FailSocketCall(WSAEFAULT);
    }
    return StartOperation(s, std::move(operation), received);
}

int WSASendTo(SOCKET s, WSABUF* buffers, DWORD bufferCount, DWORD* sent, DWORD, const SOCKADDR* to,
              int toLength, OVERLAPPED* overlapped, LPWSAOVERLAPPED_COMPLETION_ROUTINE) {
    SocketOperation operation;
    operation.kind = SocketOperation::kSendTo;
    operation.overlapped = overlapped;
    if (!TakeBuffers(buffers, bufferCount, operation)) {
        return FailSocketCall(WSAEFAULT);
    }
    // The address is converted during the call, into the operation itself, so the caller's `to` is
    // not needed once this returns. A conversion error is reported before the socket is looked up.
    if (const DWORD error = ToNativeAddress(to, toLength, operation.to, operation.toLength);
        error != 0) {
        return FailSocketCall(error);
    }
    return StartOperation(s, std::move(operation), sent);
}

BOOL WSAGetOverlappedResult(SOCKET, OVERLAPPED* overlapped, DWORD* bytes, BOOL, DWORD* flags) {
    if (overlapped == nullptr) {
        SetLastError(WSAEFAULT);
        return FALSE;
    }
    // Reads only what the OVERLAPPED holds and ignores the socket and the wait argument, so it
    // returns immediately even while the operation is pending.
    const DWORD error = static_cast<DWORD>(overlapped->Internal);
    // The byte count and flags are handed out before the error is looked at, so they are filled in
    // on a FALSE return too.
    if (bytes != nullptr) {
        *bytes = static_cast<DWORD>(overlapped->InternalHigh);
    }
    if (flags != nullptr) {
        *flags = overlapped->Offset;
    }
    if (error != 0) {
        // The stored pending mark is translated for the caller: WSA_IO_PENDING becomes
        // WSA_IO_INCOMPLETE, and other errors pass unchanged.
        SetLastError(error == WSA_IO_PENDING ? WSA_IO_INCOMPLETE : error);
        return FALSE;
    }
    return TRUE;
}

BOOL AcceptEx(SOCKET listenSocket, SOCKET acceptSocket, void* buffer, DWORD receiveDataLength,
              DWORD localAddressLength, DWORD remoteAddressLength, DWORD* received,
              OVERLAPPED* overlapped) {
    // The accepting socket is resolved first and travels in the operation as an object; the
    // listening socket is looked up last, by StartOperation.
    auto target = LookupSocket(acceptSocket);
    if (!target) {
        return FALSE;
    }
    // Each area holds a length and the largest address record of the family.
    const DWORD needed = static_cast<DWORD>(sizeof(int) + sizeof(SOCKADDR_IN6));
    // The IPv6 record sets the minimum for both areas whatever the family is, so IPv4 callers need
    // the same room. Received data is refused because this accept only delivers addresses.
    if (buffer == nullptr || receiveDataLength != 0 || localAddressLength < needed ||
        remoteAddressLength < needed) {
        FailSocketCall(WSAEINVAL);
        return FALSE;
    }
    SocketOperation operation;
    operation.kind = SocketOperation::kAccept;
    operation.overlapped = overlapped;
    operation.acceptSocket = std::move(target);
    operation.acceptBuffer = static_cast<BYTE*>(buffer);
    operation.localLength = localAddressLength;
    operation.remoteLength = remoteAddressLength;
    return StartOperation(listenSocket, std::move(operation), received) == 0 ? TRUE : FALSE;
}

void GetAcceptExSockaddrs(void* buffer, DWORD receiveDataLength, DWORD localAddressLength, DWORD,
                          SOCKADDR** local, int* localLength, SOCKADDR** remote,
                          int* remoteLength) {
    // Must be given the same lengths as AcceptEx. With 0 data bytes and a local area of 64, the
    // local length is at offset 0 and its address at 4, the remote length at 64 and its address at
    // 68. The returned pointers point into the buffer and last only as long as it does.
    auto* bytes = static_cast<BYTE*>(buffer) + receiveDataLength;
    // The length is copied byte by byte because the caller's buffer need not be aligned for an
    // int.
    std::memcpy(localLength, bytes, sizeof(int));
    *local = reinterpret_cast<SOCKADDR*>(bytes + sizeof(int));
    std::memcpy(remoteLength, bytes + localAddressLength, sizeof(int));
    *remote = reinterpret_cast<SOCKADDR*>(bytes + localAddressLength + sizeof(int));
}

BOOL ConnectEx(SOCKET s, const SOCKADDR* address, int length, const void*, DWORD sendLength,
               DWORD* sent, OVERLAPPED* overlapped) {
    if (sendLength != 0) {
        FailSocketCall(WSAEINVAL);
        return FALSE;
    }
    SocketOperation operation;
    operation.kind = SocketOperation::kConnect;
    // Marks the connect as coming from the extension, whose completion errors differ from those of
    // an ordinary connect.
    operation.extensionConnect = true;
    operation.overlapped = overlapped;
    if (const DWORD error = ToNativeAddress(address, length, operation.to, operation.toLength);
        error != 0) {
        FailSocketCall(error);
        return FALSE;
    }
    return StartOperation(s, std::move(operation), sent) == 0 ? TRUE : FALSE;
}

int WSAEventSelect(SOCKET s, HANDLE event, long networkEvents) {
    auto object = LookupSocket(s);
    if (!object) {
        return SOCKET_ERROR;
    }
    // FD_CONNECT is 16, so 16 and 0 pass, while 17 asks for another event as well and is refused
    // as a whole.
    if ((networkEvents & ~FD_CONNECT) != 0) {
        return FailSocketCall(WSAEINVAL);  // only the connect notification is supported
    }
    std::lock_guard guard(object->Lock());
    object->SelectConnectEvent(event, networkEvents);
    return 0;
}

int WSAEnumNetworkEvents(SOCKET s, HANDLE event, WSANETWORKEVENTS* events) {
    if (events == nullptr) {
        return FailSocketCall(WSAEFAULT);
    }
    auto object = LookupSocket(s);
    if (!object) {
        return SOCKET_ERROR;
    }
    std::lock_guard guard(object->Lock());
    object->TakeNetworkEvents(events);
    // The reset happens while the socket's lock is still held, so an event recorded under that
    // lock cannot fall between taking the record and resetting the object and lose its signal.
    if (event != nullptr) {
        ResetEvent(event);
    }
    return 0;
}

}  // namespace platform
