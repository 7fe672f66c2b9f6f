// Sockets in the platform's vocabulary: socket handles, the platform's address records and
// option numbers, and the synchronous socket calls.
//
// A SOCKET is a handle of the process's handle table (handles.h), so a closed socket's
// value never names a later one. Behind it sits a non-blocking operating-system socket that
// stays open until the last operation on it has finished (see winsock_overlapped.h).
//
// Everything at this interface keeps the platform's numbers: address families (AF_INET6 is
// 23), socket levels and option names (SOL_SOCKET is 0xFFFF), flag values, and error codes
// (WSAE..., read with WSAGetLastError). The translation to the operating system's numbers
// happens inside these calls and nowhere else. Failing calls return SOCKET_ERROR (or
// INVALID_SOCKET) and set the last error.
#pragma once

#include "platform/socket_native.h"  // first: it removes the system's clashing macros

#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/types.h"

namespace platform {

using SOCKET = ULONG_PTR;
constexpr SOCKET INVALID_SOCKET = ~static_cast<SOCKET>(0);
constexpr int SOCKET_ERROR = -1;

// Error codes beside those of errors.h.
constexpr DWORD WSA_IO_PENDING = ERROR_IO_PENDING;
constexpr DWORD WSA_OPERATION_ABORTED = ERROR_OPERATION_ABORTED;
constexpr DWORD WSA_IO_INCOMPLETE = ERROR_IO_INCOMPLETE;
constexpr DWORD WSAVERNOTSUPPORTED = 10092;
constexpr DWORD WSATYPE_NOT_FOUND = 10109;
constexpr DWORD ERROR_SEM_TIMEOUT = 121;
constexpr DWORD ERROR_CONNECTION_REFUSED = 1225;
constexpr DWORD ERROR_NETWORK_UNREACHABLE = 1231;
constexpr DWORD ERROR_HOST_UNREACHABLE = 1232;

// Address families, socket types and protocols.
constexpr int AF_UNSPEC = 0;
constexpr int AF_INET = 2;
constexpr int AF_INET6 = 23;
constexpr int SOCK_STREAM = 1;
constexpr int SOCK_DGRAM = 2;
constexpr int IPPROTO_TCP = 6;
constexpr int IPPROTO_UDP = 17;
constexpr int IPPROTO_IPV6 = 41;

// Levels and options of setsockopt and getsockopt.
constexpr int SOL_SOCKET = 0xFFFF;
constexpr int SO_REUSEADDR = 0x0004;
constexpr int SO_KEEPALIVE = 0x0008;
constexpr int SO_LINGER = 0x0080;
constexpr int SO_OOBINLINE = 0x0100;
constexpr int SO_SNDBUF = 0x1001;
constexpr int SO_RCVBUF = 0x1002;
constexpr int SO_ERROR = 0x1007;
constexpr int SO_TYPE = 0x1008;
constexpr int SO_UPDATE_ACCEPT_CONTEXT = 0x700B;
constexpr int SO_UPDATE_CONNECT_CONTEXT = 0x7010;
constexpr int TCP_NODELAY = 0x0001;
// Seconds a connect or an unacknowledged send may take before it fails with a time-out.
constexpr int TCP_MAXRT = 5;
constexpr int IPV6_V6ONLY = 27;

// Flags of receive and send; directions of shutdown.
constexpr DWORD MSG_OOB = 0x1;
constexpr DWORD MSG_PEEK = 0x2;
constexpr int SD_RECEIVE = 0;
constexpr int SD_SEND = 1;
constexpr int SD_BOTH = 2;

// The socket creation flag of WSASocketW (every socket here is overlapped anyway).
constexpr DWORD WSA_FLAG_OVERLAPPED = 0x01;

constexpr ULONG INADDR_ANY = 0;
constexpr ULONG INADDR_NONE = 0xFFFFFFFF;

// Address records, laid out as on the platform (and as the operating system lays out its
// own, apart from the family number).
struct SOCKADDR {
    WORD sa_family;
    char sa_data[14];
};
struct IN_ADDR {
    ULONG s_addr;  // network byte order
};
struct SOCKADDR_IN {
    short sin_family;
    WORD sin_port;  // network byte order
    IN_ADDR sin_addr;
    char sin_zero[8];
};
struct IN6_ADDR {
    union {
        BYTE Byte[16];
        WORD Word[8];
    } u;
};
struct SOCKADDR_IN6 {
    short sin6_family;
    WORD sin6_port;  // network byte order
    ULONG sin6_flowinfo;
    IN6_ADDR sin6_addr;
    ULONG sin6_scope_id;
};
struct SOCKADDR_STORAGE {
    short ss_family;
    char ss_pad[126];
};
static_assert(sizeof(SOCKADDR) == 16);
static_assert(sizeof(SOCKADDR_IN) == 16);
static_assert(sizeof(SOCKADDR_IN6) == 28);
static_assert(sizeof(SOCKADDR_STORAGE) == 128);

struct LINGER {
    WORD l_onoff;
    WORD l_linger;
};

constexpr WORD MAKEWORD(BYTE low, BYTE high) {
    return static_cast<WORD>(low | (high << 8));
}
constexpr BYTE LOBYTE(WORD value) {
    return static_cast<BYTE>(value & 0xFF);
}
constexpr BYTE HIBYTE(WORD value) {
    return static_cast<BYTE>(value >> 8);
}

// Start-up. WSAStartup always succeeds here with the version asked for when it is 2.0 or
// later (2.2 at most); WSACleanup does nothing but count. Both are kept so that callers
// follow the platform's order.
struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
};
int WSAStartup(WORD versionRequested, WSADATA* data);
int WSACleanup();
// For tests: the next WSAStartup calls return `result` and report `version` (in
// wVersion and wHighVersion). `active` false restores the normal behaviour.
void SetWSAStartupOverride(bool active, int result, WORD version);

int WSAGetLastError();
void WSASetLastError(int error);

// Socket handles. Families AF_INET and AF_INET6, stream and datagram sockets; a protocol of
// 0 picks the type's usual one. Every socket is non-inheritable until SetHandleInformation
// says otherwise.
SOCKET socket(int family, int type, int protocol);
SOCKET WSASocketW(int family, int type, int protocol, void* protocolInfo, unsigned group,
                  DWORD flags);
// Ends the handle. Operations still pending on the socket complete with
// WSA_OPERATION_ABORTED; the operating-system socket closes once none is left.
int closesocket(SOCKET s);

int bind(SOCKET s, const SOCKADDR* address, int length);
int listen(SOCKET s, int backlog);
// A non-blocking connect: 0 when connected at once, else SOCKET_ERROR with WSAEWOULDBLOCK
// while the connect goes on (its outcome arrives through WSAEventSelect's FD_CONNECT) or
// with the failure.
int connect(SOCKET s, const SOCKADDR* address, int length);
int shutdown(SOCKET s, int how);
int setsockopt(SOCKET s, int level, int name, const char* value, int length);
int getsockopt(SOCKET s, int level, int name, char* value, int* length);
// The address written must fit *length (else WSAEFAULT); *length becomes its size.
int getpeername(SOCKET s, SOCKADDR* address, int* length);
int getsockname(SOCKET s, SOCKADDR* address, int* length);

// Inheritance of a socket handle by child processes (HANDLE_FLAG_INHERIT).
constexpr DWORD HANDLE_FLAG_INHERIT = 0x1;
BOOL SetSocketHandleInformation(SOCKET s, DWORD mask, DWORD flags);

// Byte order.
WORD htons(WORD value);
WORD ntohs(WORD value);
ULONG htonl(ULONG value);
ULONG ntohl(ULONG value);

// The dotted address text (every form the platform takes, such as 10.1) in network order,
// or INADDR_NONE.
ULONG inet_addr(const char* text);

}  // namespace platform
