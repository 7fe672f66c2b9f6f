// Overlapped socket operations: receive, send, accept and connect that finish later, and
// the connect notification of WSAEventSelect.
//
// One process-wide thread waits (epoll) for the sockets to become ready and performs the
// operations waiting on them. An operation that can finish at once is done at once, but
// its completion is reported the same way as a later one: the call returns 0 (TRUE) and
// the completion is still queued. An operation that must wait returns SOCKET_ERROR (FALSE)
// with WSA_IO_PENDING. Any other failure returns with that error and queues nothing.
//
// A completion goes to the completion port the socket is bound to (CreateIoCompletionPort
// with the socket as the handle, completion_port.h), with the binding's key, the byte
// count, the OVERLAPPED pointer and the error (0 on success). A socket that is not bound
// signals the OVERLAPPED's event instead, when it has one. Either way the OVERLAPPED
// receives the result: Internal the error, InternalHigh the byte count, Offset the flags of
// a receive (MSG_OOB for urgent data); WSAGetOverlappedResult reads them.
//
// The caller's OVERLAPPED and buffers must stay valid until the completion: the socket
// writes into them until then, and never after. Operations of one kind on one socket
// finish in the order they were started; a send completes when all its bytes were sent
// (a partial send goes on by itself). closesocket completes every pending operation with
// WSA_OPERATION_ABORTED.
#pragma once

#include "platform/files.h"  // OVERLAPPED
#include "platform/winsock.h"

namespace platform {

struct WSABUF {
    ULONG len;
    char* buf;
};

// The completion routine argument of the platform is not supported: pass null.
using LPWSAOVERLAPPED_COMPLETION_ROUTINE = void*;

int WSARecv(SOCKET s, WSABUF* buffers, DWORD bufferCount, DWORD* received, DWORD* flags,
            OVERLAPPED* overlapped, LPWSAOVERLAPPED_COMPLETION_ROUTINE routine);
int WSASend(SOCKET s, WSABUF* buffers, DWORD bufferCount, DWORD* sent, DWORD flags,
            OVERLAPPED* overlapped, LPWSAOVERLAPPED_COMPLETION_ROUTINE routine);
// Datagrams. The sender's address is written to `from` (at most *fromLength bytes) when the
// receive completes, and *fromLength set to its size.
int WSARecvFrom(SOCKET s, WSABUF* buffers, DWORD bufferCount, DWORD* received, DWORD* flags,
                SOCKADDR* from, int* fromLength, OVERLAPPED* overlapped,
                LPWSAOVERLAPPED_COMPLETION_ROUTINE routine);
int WSASendTo(SOCKET s, WSABUF* buffers, DWORD bufferCount, DWORD* sent, DWORD flags,
              const SOCKADDR* to, int toLength, OVERLAPPED* overlapped,
              LPWSAOVERLAPPED_COMPLETION_ROUTINE routine);

// The outcome recorded in the OVERLAPPED: TRUE with the bytes and flags, FALSE with the
// operation's error as the last error (WSA_IO_INCOMPLETE while it is pending; `wait` is
// not supported).
BOOL WSAGetOverlappedResult(SOCKET s, OVERLAPPED* overlapped, DWORD* bytes, BOOL wait,
                            DWORD* flags);

// Accepts a connection of the listening socket into `acceptSocket`, a socket made for the
// same family and not yet used: it takes over the accepted connection. `buffer` receives
// no data (receiveDataLength must be 0) and the local and remote addresses, each in an area
// of its length (at least 16 bytes more than the largest address); GetAcceptExSockaddrs
// reads them.
BOOL AcceptEx(SOCKET listenSocket, SOCKET acceptSocket, void* buffer, DWORD receiveDataLength,
              DWORD localAddressLength, DWORD remoteAddressLength, DWORD* received,
              OVERLAPPED* overlapped);
void GetAcceptExSockaddrs(void* buffer, DWORD receiveDataLength, DWORD localAddressLength,
                          DWORD remoteAddressLength, SOCKADDR** local, int* localLength,
                          SOCKADDR** remote, int* remoteLength);

// An overlapped connect of a bound socket (no data is sent with it: sendLength must be 0).
// Its completion errors are those of the platform's connect extension:
// ERROR_CONNECTION_REFUSED, ERROR_SEM_TIMEOUT, ERROR_NETWORK_UNREACHABLE,
// ERROR_HOST_UNREACHABLE, else the socket error.
BOOL ConnectEx(SOCKET s, const SOCKADDR* address, int length, const void* sendBuffer,
               DWORD sendLength, DWORD* sent, OVERLAPPED* overlapped);
using LPFN_CONNECTEX = BOOL (*)(SOCKET, const SOCKADDR*, int, const void*, DWORD, DWORD*,
                                OVERLAPPED*);

// Network events. Only FD_CONNECT is supported: once selected, the end of the socket's next
// connect (at once or later) records the event with its error (0, or WSAECONNREFUSED,
// WSAETIMEDOUT, ...) and signals the event object.
constexpr long FD_CONNECT_BIT = 4;
constexpr long FD_CONNECT = 1 << FD_CONNECT_BIT;
constexpr int FD_MAX_EVENTS = 10;
struct WSANETWORKEVENTS {
    long lNetworkEvents;
    int iErrorCode[FD_MAX_EVENTS];
};
// Selects the events (0 deselects) on the event object (an event handle, synch.h).
int WSAEventSelect(SOCKET s, HANDLE event, long networkEvents);
// Reads and clears the recorded events, and resets the event object when one is given.
int WSAEnumNetworkEvents(SOCKET s, HANDLE event, WSANETWORKEVENTS* events);

}  // namespace platform
