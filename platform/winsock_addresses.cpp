// Socket errors from errno, and address records between the platform's layout and the
// operating system's.
#include <cerrno>
#include <cstring>

#include "platform/socket_object.h"

namespace platform {

// Translates between the platform's socket numbers and the operating system's: errno values become
// WSA codes, address families map both ways, and address records are copied with the family field
// rewritten. The socket calls convert a caller's address with ToNativeAddress before a system call
// and bring names back with FromNativeAddress. Failures pass through FailSocketCall, which sets
// the last error and yields SOCKET_ERROR; the address converters only return their code, with 0
// for success.
DWORD SocketErrorFromErrno(int errnoValue) {
    switch (errnoValue) {
        case EINVAL:
            return WSAEINVAL;
        case EBADF:
            return WSAEBADF;
        case EACCES:
        case EPERM:
            return WSAEACCES;
        case EMFILE:
        case ENFILE:
            return WSAEMFILE;
        case ENOMEM:
        case ENOBUFS:
            return WSAENOBUFS;
        case EPIPE:
            return WSAESHUTDOWN;
        case EFAULT:
            return WSAEFAULT;
        case EAGAIN:
            return WSAEWOULDBLOCK;
        default:
            return ErrorFromErrno(errnoValue);
    }
}

int FailSocketCall(DWORD error) {
    SetLastError(error);
    return SOCKET_ERROR;
}

// Must run straight after the failed system call, before anything else can change errno.
int FailSocketCallFromErrno() {
    return FailSocketCall(SocketErrorFromErrno(errno));
}

int NativeFamily(int family) {
    switch (family) {
        case AF_INET:
            return PF_INET;
        case AF_INET6:
            return PF_INET6;
        case AF_UNSPEC:
            return PF_UNSPEC;
        default:
            return -1;
    }
}

// Not a full inverse of NativeFamily: the unspecified family, accepted there, gives -1 here.
int PlatformFamily(int nativeFamily) {
    switch (nativeFamily) {
        case PF_INET:
            return AF_INET;
        case PF_INET6:
            return AF_INET6;
        default:
            return -1;
    }
}

DWORD ToNativeAddress(const SOCKADDR* address, int length, sockaddr_storage& native,
                      socklen_t& nativeLength) {
    // The family field must be readable before it can choose the record size; the full size is
    // checked per family below.
    if (address == nullptr || length < static_cast<int>(sizeof(WORD))) {
        return WSAEFAULT;
    }
    std::memset(&native, 0, sizeof(native));
    if (address->sa_family == AF_INET) {
        if (length < static_cast<int>(sizeof(SOCKADDR_IN))) {
            return WSAEFAULT;
        }
        std::memcpy(&native, address, sizeof(SOCKADDR_IN));
        native.ss_family = PF_INET;
        nativeLength = sizeof(sockaddr_in);
        return 0;
    }
    if (address->sa_family == AF_INET6) {
        if (length < static_cast<int>(sizeof(SOCKADDR_IN6))) {
            return WSAEFAULT;
        }
        std::memcpy(&native, address, sizeof(SOCKADDR_IN6));
        native.ss_family = PF_INET6;
        nativeLength = sizeof(sockaddr_in6);
        return 0;
    }
    return WSAEAFNOSUPPORT;
}

DWORD FromNativeAddress(const sockaddr_storage& native, socklen_t nativeLength, SOCKADDR* address,
                        int* length) {
    static_assert(sizeof(sockaddr_in) == sizeof(SOCKADDR_IN));
    static_assert(sizeof(sockaddr_in6) == sizeof(SOCKADDR_IN6));
    int size;
    WORD family;
    if (native.ss_family == PF_INET && nativeLength >= sizeof(sockaddr_in)) {
        size = sizeof(SOCKADDR_IN);
        family = AF_INET;
    } else if (native.ss_family == PF_INET6 && nativeLength >= sizeof(sockaddr_in6)) {
        size = sizeof(SOCKADDR_IN6);
        family = AF_INET6;
    } else {
        return WSAEAFNOSUPPORT;
    }
    // An IPv6 address needs 28 bytes, so a 16-byte buffer gets WSAEFAULT, and neither the buffer
    // nor *length is changed.
    if (address == nullptr || length == nullptr || *length < size) {
        return WSAEFAULT;
    }
    // The layouts match except for the family number, so the copy brings the system's family along
    // and the next line replaces it, for example 10 by 23 for IPv6 on Linux.
    std::memcpy(address, &native, static_cast<size_t>(size));
    address->sa_family = family;
    *length = size;
    return 0;
}

WORD htons(WORD value) {
    return ::htons(value);
}
WORD ntohs(WORD value) {
    return ::ntohs(value);
}
ULONG htonl(ULONG value) {
    return ::htonl(value);
}
ULONG ntohl(ULONG value) {
    return ::ntohl(value);
}

ULONG inet_addr(const char* text) {
    if (text == nullptr) {
        return INADDR_NONE;
    }
    return ::inet_addr(text);
}

}  // namespace platform
