// The synchronous socket calls: start-up, creating and closing sockets, bind, listen,
// connect, shutdown, names and options.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/socket_object.h"

namespace platform {
namespace {

// Carries out the synchronous socket calls on top of system sockets. A call typically resolves the
// handle with LookupSocket, translates addresses or option numbers, takes the object's lock, runs
// the system call and turns errno into a WSA code in the last error. Connect instead hands an
// operation to the socket object, and closing goes through the object before the handle is
// dropped. Start-up state is separate: a counter and a lock-protected test override, which the
// socket calls do not consult.
struct StartupOverride {
    std::mutex lock;
    bool active = false;
    int result = 0;
    WORD version = 0;
};

// A function-local static is built on first use, and the language makes that safe when several
// threads arrive at once.
StartupOverride& Override() {
    static StartupOverride value;
    return value;
}

// Counts the normal successful WSAStartup calls that WSACleanup has not yet matched.
std::atomic<int> startupCount{0};

// The native level and name of a platform option; false when it has none.
bool NativeOption(int level, int name, int& nativeLevel, int& nativeName) {
    // The level is written before the name is known to be supported, so both outputs mean
    // something only when the function returns true.
    if (level == SOL_SOCKET) {
        nativeLevel = native::kSolSocket;
        switch (name) {
            case SO_REUSEADDR:
                nativeName = native::kSoReuseAddr;
                return true;
            case SO_KEEPALIVE:
                nativeName = native::kSoKeepAlive;
                return true;
            case SO_LINGER:
                nativeName = native::kSoLinger;
                return true;
            case SO_OOBINLINE:
                nativeName = native::kSoOobInline;
                return true;
            case SO_SNDBUF:
                nativeName = native::kSoSndBuf;
                return true;
            case SO_RCVBUF:
                nativeName = native::kSoRcvBuf;
                return true;
            case SO_ERROR:
                nativeName = native::kSoError;
                return true;
            case SO_TYPE:
                nativeName = native::kSoType;
                return true;
            default:
                return false;
        }
    }
    if (level == IPPROTO_TCP) {
        nativeLevel = IPPROTO_TCP;
        switch (name) {
            case TCP_NODELAY:
                nativeName = native::kTcpNoDelay;
                return true;
            // The platform counts this time in seconds and the system's user time-out in
            // milliseconds, so setsockopt and getsockopt convert the value: 30 is stored as 30000
            // and read back as 30.
            case TCP_MAXRT:
                nativeName = native::kTcpUserTimeout;
                return true;
            default:
                return false;
        }
    }
    if (level == IPPROTO_IPV6 && name == IPV6_V6ONLY) {
        nativeLevel = IPPROTO_IPV6;
        nativeName = native::kIpv6V6Only;
        return true;
    }
    return false;
}

// These two exist only on the platform. setsockopt accepts them before consulting NativeOption;
// getsockopt has no such step and reports WSAENOPROTOOPT for them.
bool IsContextOption(int level, int name) {
    return level == SOL_SOCKET &&
           (name == SO_UPDATE_ACCEPT_CONTEXT || name == SO_UPDATE_CONNECT_CONTEXT);
}

}  // namespace

void SetWSAStartupOverride(bool active, int result, WORD version) {
    // One lock covers all three fields, so a concurrent WSAStartup sees either the old set or the
    // new one, never a mixture.
    std::lock_guard guard(Override().lock);
    Override().active = active;
    Override().result = result;
    Override().version = version;
}

// Returns its error code directly and leaves the last error alone, unlike the socket calls below.
int WSAStartup(WORD versionRequested, WSADATA* data) {
    if (data == nullptr) {
        return static_cast<int>(WSAEFAULT);
    }
    std::memset(data, 0, sizeof(*data));
    {
        // The override is tested before the version check and before counting, so an overridden
        // start never raises startupCount, even when its result is 0.
        std::lock_guard guard(Override().lock);
        if (Override().active) {
            data->wVersion = data->wHighVersion = Override().version;
            return Override().result;
        }
    }
    // The low byte is the major version. A request for 1.1 (0x0101) has major 1 and is refused,
    // yet the record still names 2.2 as the version on offer.
    if (LOBYTE(versionRequested) < 2) {
        data->wVersion = data->wHighVersion = MAKEWORD(2, 2);
        return static_cast<int>(WSAVERNOTSUPPORTED);
    }
    data->wHighVersion = MAKEWORD(2, 2);
    data->wVersion = LOBYTE(versionRequested) > 2 ? MAKEWORD(2, 2) : versionRequested;
    std::strcpy(data->szDescription, "Sockets over epoll");
    std::strcpy(data->szSystemStatus, "Running");
    startupCount.fetch_add(1);
    return 0;
}

int WSACleanup() {
    // A cleanup without a counted start fails with WSANOTINITIALISED.
    if (startupCount.load() <= 0) {
        return FailSocketCall(WSANOTINITIALISED);
    }
    startupCount.fetch_sub(1);
    return 0;
}

// Socket errors share one slot with the platform's general last error, so a caller must read the
// code before another call replaces it.
int WSAGetLastError() {
    return static_cast<int>(GetLastError());
}

void WSASetLastError(int error) {
    SetLastError(static_cast<DWORD>(error));
}

// Resolves a handle to its socket object. An unknown handle and a handle of another kind both end
// as a null cast and report WSAENOTSOCK. The returned shared pointer keeps the object alive for
// the rest of the call, even if another thread closes the handle meanwhile.
std::shared_ptr<SocketObject> LookupSocket(SOCKET s) {
    auto object = LookupHandle(reinterpret_cast<HANDLE>(s));
    auto socket = std::dynamic_pointer_cast<SocketObject>(object);
    if (!socket) {
        SetLastError(WSAENOTSOCK);
    }
    return socket;
}

SOCKET socket(int family, int type, int protocol) {
    const int nativeFamily = NativeFamily(family);
    // NativeFamily accepts AF_UNSPEC because name lookups need it, but a socket must have a
    // definite family, so it is refused separately here.
    if (nativeFamily < 0 || family == AF_UNSPEC) {
        SetLastError(WSAEAFNOSUPPORT);
        return INVALID_SOCKET;
    }
    if (type != SOCK_STREAM && type != SOCK_DGRAM) {
        SetLastError(WSAESOCKTNOSUPPORT);
        return INVALID_SOCKET;
    }
    // Both flags are set in the creating call itself, so there is no moment at which a child
    // process started by another thread could inherit the descriptor.
    const int descriptor = ::socket(
        nativeFamily,
        (type == SOCK_STREAM ? ::SOCK_STREAM : ::SOCK_DGRAM) | SOCK_NONBLOCK | SOCK_CLOEXEC,
        protocol);
    if (descriptor < 0) {
        FailSocketCallFromErrno();
        return INVALID_SOCKET;
    }
    // The object keeps the platform's family and type numbers; getsockopt later answers SO_TYPE
    // from them without translating back.
    auto object = std::make_shared<SocketObject>(descriptor, family, type);
    // Cleared before the insertion, so that an error set while inserting would not be wiped out.
    SetLastError(ERROR_SUCCESS);
    return reinterpret_cast<SOCKET>(InsertHandle(std::move(object)));
}

// The protocol record, group and flags are ignored, so a socket made without WSA_FLAG_OVERLAPPED
// behaves the same as one made with it.
SOCKET WSASocketW(int family, int type, int protocol, void*, unsigned, DWORD) {
    return socket(family, type, protocol);
}

int closesocket(SOCKET s) {
    auto object = LookupSocket(s);
    if (!object) {
        return SOCKET_ERROR;
    }
    // The object is closed first, which ends its pending operations; dropping the handle then
    // removes the name. A second closesocket on the same value fails in LookupSocket with
    // WSAENOTSOCK.
    object->Close();
    CloseHandle(reinterpret_cast<HANDLE>(s));
    return 0;
}

int bind(SOCKET s, const SOCKADDR* address, int length) {
    auto object = LookupSocket(s);
    if (!object) {
        return SOCKET_ERROR;
    }
    sockaddr_storage native{};
    socklen_t nativeLength = 0;
    if (const DWORD error = ToNativeAddress(address, length, native, nativeLength); error != 0) {
        return FailSocketCall(error);
    }
    // Held over both fetching the descriptor and using it. On failure errno is read before the
    // guard unlocks, so the unlock cannot disturb it.
    std::lock_guard guard(object->Lock());
    if (::bind(object->NativeDescriptor(), reinterpret_cast<sockaddr*>(&native), nativeLength) !=
        0) {
        return FailSocketCallFromErrno();
    }
    return 0;
}

int listen(SOCKET s, int backlog) {
    auto object = LookupSocket(s);
    if (!object) {
        return SOCKET_ERROR;
    }
    std::lock_guard guard(object->Lock());
    if (::listen(object->NativeDescriptor(), backlog) != 0) {
        return FailSocketCallFromErrno();
    }
    // Marked only after the system accepted the call, so a failed listen leaves the object's state
    // as it was.
    object->SetListening();
    return 0;
}

int connect(SOCKET s, const SOCKADDR* address, int length) {
    auto object = LookupSocket(s);
    if (!object) {
        return SOCKET_ERROR;
    }
    SocketOperation operation;
    operation.kind = SocketOperation::kConnect;
    // The address is stored in the operation itself, because the connect can outlast this call and
    // the caller's buffer.
    if (const DWORD error = ToNativeAddress(address, length, operation.to, operation.toLength);
        error != 0) {
        return FailSocketCall(error);
    }
    std::lock_guard guard(object->Lock());
    const DWORD result = object->Start(std::move(operation), nullptr);
    if (result == 0) {
        return 0;
    }
    // Pending is the normal outcome for a non-blocking connect, and callers of this function
    // expect it as WSAEWOULDBLOCK. Other codes pass through unchanged.
    return FailSocketCall(result == WSA_IO_PENDING ? WSAEWOULDBLOCK : result);
}

int shutdown(SOCKET s, int how) {
    auto object = LookupSocket(s);
    if (!object) {
        return SOCKET_ERROR;
    }
    if (how != SD_RECEIVE && how != SD_SEND && how != SD_BOTH) {
        return FailSocketCall(WSAEINVAL);
    }
    std::lock_guard guard(object->Lock());
    // The receiving side is shut in the object only: the system's SHUT_RD would end the
    // receives already waiting with an empty read, where they wait for data or for the
    // close that aborts them. Nothing of it reaches the peer either way.
    if (how != SD_RECEIVE && ::shutdown(object->NativeDescriptor(), SHUT_WR) != 0) {
        return FailSocketCallFromErrno();
    }
    // With SD_BOTH this is reached only after the sending side was shut; if that failed, receiving
    // stays open.
    if (how != SD_SEND) {
        object->ShutReceives();
    }
    return 0;
}

int setsockopt(SOCKET s, int level, int name, const char* value, int length) {
    auto object = LookupSocket(s);
    if (!object) {
        return SOCKET_ERROR;
    }
    // Accepted before the value is looked at, so even a null value succeeds for these options.
    if (IsContextOption(level, name)) {
        return 0;  // the accepted or connected socket needs no update here
    }
    int nativeLevel = 0;
    int nativeName = 0;
    if (!NativeOption(level, name, nativeLevel, nativeName)) {
        return FailSocketCall(WSAENOPROTOOPT);
    }
    if (value == nullptr) {
        return FailSocketCall(WSAEFAULT);
    }
    std::lock_guard guard(object->Lock());
    int result;
    // The platform's record holds two 16-bit fields (4 bytes) and the system's two ints, so each
    // field is widened instead of passing the caller's bytes on. The level is compared too,
    // because option numbers are unique only within a level.
    if (nativeName == native::kSoLinger && nativeLevel == native::kSolSocket) {
        if (length < static_cast<int>(sizeof(LINGER))) {
            return FailSocketCall(WSAEFAULT);
        }
        LINGER linger;
        std::memcpy(&linger, value, sizeof(linger));
        const ::linger nativeLinger{linger.l_onoff, linger.l_linger};
        result = ::setsockopt(object->NativeDescriptor(), nativeLevel, nativeName, &nativeLinger,
                              sizeof(nativeLinger));
    } else {
        // Every other option is an int (a BOOL or a size); a single byte is taken as a BOOL.
        int number = 0;
        // With 4 bytes or more the first int is used. With 1 to 3 bytes only the first byte
        // counts, so a one-byte 1 becomes the int 1. A length of zero or less is refused.
        if (length >= static_cast<int>(sizeof(int))) {
            std::memcpy(&number, value, sizeof(int));
        } else if (length >= 1) {
            number = static_cast<unsigned char>(value[0]);
        } else {
            return FailSocketCall(WSAEFAULT);
        }
        if (level == IPPROTO_TCP && name == TCP_MAXRT) {
            number = number > 0 && number < 0x7FFFFF ? number * 1000 : 0;
        }
        result = ::setsockopt(object->NativeDescriptor(), nativeLevel, nativeName, &number,
                              sizeof(number));
        // The object keeps its own copy of this setting, updated only once the system has accepted
        // it.
        if (result == 0 && level == SOL_SOCKET && name == SO_OOBINLINE) {
            object->SetOobInline(number != 0);
        }
    }
    return result == 0 ? 0 : FailSocketCallFromErrno();
}

int getsockopt(SOCKET s, int level, int name, char* value, int* length) {
    auto object = LookupSocket(s);
    if (!object) {
        return SOCKET_ERROR;
    }
    int nativeLevel = 0;
    int nativeName = 0;
    // The code below returns a single int, which cannot hold the linger record, so that option is
    // refused here although setsockopt takes it.
    if (!NativeOption(level, name, nativeLevel, nativeName) || nativeName == native::kSoLinger) {
        return FailSocketCall(WSAENOPROTOOPT);
    }
    if (value == nullptr || length == nullptr || *length < static_cast<int>(sizeof(int))) {
        return FailSocketCall(WSAEFAULT);
    }
    int number = 0;
    socklen_t numberLength = sizeof(number);
    std::lock_guard guard(object->Lock());
    if (::getsockopt(object->NativeDescriptor(), nativeLevel, nativeName, &number, &numberLength) !=
        0) {
        return FailSocketCallFromErrno();
    }
    // The system reports a pending error as an errno value and clears it on reading. Zero means no
    // error and must stay zero, so it is not translated.
    if (nativeLevel == native::kSolSocket && nativeName == native::kSoError && number != 0) {
        number = static_cast<int>(SocketErrorFromErrno(number));
    } else if (nativeLevel == native::kSolSocket && nativeName == native::kSoType) {
        number = object->Type();
    } else if (level == IPPROTO_TCP && name == TCP_MAXRT) {
        number /= 1000;
    }
    // Copied bytewise because the caller's char buffer need not be aligned for an int.
    std::memcpy(value, &number, sizeof(number));
    *length = sizeof(number);
    return 0;
}

namespace {
// Shared body of getpeername and getsockname. The system writes into a local record of full size,
// and the caller's buffer is checked only during conversion, so an unconnected socket reports its
// system error even when the buffer is too small.
int QuerySocketName(SOCKET s, SOCKADDR* address, int* length, bool peer) {
    auto object = LookupSocket(s);
    if (!object) {
        return SOCKET_ERROR;
    }
    sockaddr_storage native{};
    socklen_t nativeLength = sizeof(native);
    {
        // The lock is released before the conversion, which works on the local copy alone.
        std::lock_guard guard(object->Lock());
        const int result = peer
                               ? ::getpeername(object->NativeDescriptor(),
                                               reinterpret_cast<sockaddr*>(&native), &nativeLength)
                               : ::getsockname(object->NativeDescriptor(),
                                               reinterpret_cast<sockaddr*>(&native), &nativeLength);
        if (result != 0) {
            return FailSocketCallFromErrno();
        }
    }
    if (const DWORD error = FromNativeAddress(native, nativeLength, address, length); error != 0) {
        return FailSocketCall(error);
    }
    return 0;
}
}  // namespace

int getpeername(SOCKET s, SOCKADDR* address, int* length) {
    return QuerySocketName(s, address, length, true);
}

int getsockname(SOCKET s, SOCKADDR* address, int* length) {
    return QuerySocketName(s, address, length, false);
}

BOOL SetSocketHandleInformation(SOCKET s, DWORD mask, DWORD flags) {
    auto object = LookupSocket(s);
    if (!object) {
        return FALSE;
    }
    // Inheritance is the one property handled; a mask without its bit succeeds and changes
    // nothing.
    if ((mask & HANDLE_FLAG_INHERIT) == 0) {
        return TRUE;
    }
    // The flags are read, altered and written back, so the lock must span both fcntl calls or a
    // concurrent change through this function could be lost.
    std::lock_guard guard(object->Lock());
    const int descriptor = object->NativeDescriptor();
    const int current = ::fcntl(descriptor, F_GETFD);
    if (current < 0) {
        FailSocketCallFromErrno();
        return FALSE;
    }
    // The system's flag has the opposite sense: close-on-exec set means not inherited. Asking for
    // inheritance with current at FD_CLOEXEC gives 0; the other descriptor flags are kept.
    const int wanted =
        (flags & HANDLE_FLAG_INHERIT) != 0 ? (current & ~FD_CLOEXEC) : (current | FD_CLOEXEC);
    if (::fcntl(descriptor, F_SETFD, wanted) != 0) {
        FailSocketCallFromErrno();
        return FALSE;
    }
    return TRUE;
}

}  // namespace platform
