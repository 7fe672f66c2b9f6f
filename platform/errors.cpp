// The thread's last error, errno translation and structured exceptions.
#include "platform/errors.h"

#include <cerrno>
#include <cstddef>
#include <iterator>

namespace platform {

namespace {

// Each thread has its own copy, starting at ERROR_SUCCESS, so a failure in one thread can't
// overwrite the code another is about to read.
thread_local DWORD lastError = ERROR_SUCCESS;

}  // namespace

DWORD GetLastError() {
    return lastError;
}

void SetLastError(DWORD error) {
    lastError = error;
}

namespace {

// On Linux these pairs are one value each, so one row covers both names.
static_assert(EWOULDBLOCK == EAGAIN && EOPNOTSUPP == ENOTSUP && EDEADLOCK == EDEADLK);

// Each errno value with its nearest system error code; an errno found in no row maps to
// ERROR_INVALID_FUNCTION.
struct ErrnoMapping {
    int errnoValue;
    DWORD error;
};
// Several errno values may share one code, so the table can't be read backwards. The choice
// depends on the errno value alone: EAGAIN becomes WSAEWOULDBLOCK even when it came from a file.
// The table is constexpr so that the check below can run during compilation.
constexpr ErrnoMapping kErrnoMappings[] = {
    {0, ERROR_SUCCESS},
    // Files and processes.
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENXIO, ERROR_FILE_NOT_FOUND},
    {ENODEV, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_WRITE_PROTECT},
    {EEXIST, ERROR_ALREADY_EXISTS},
    {EBADF, ERROR_INVALID_HANDLE},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {EFAULT, ERROR_NOACCESS},
    {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},
    {EFBIG, ERROR_FILE_TOO_LARGE},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EBUSY, ERROR_BUSY},
    {ETXTBSY, ERROR_SHARING_VIOLATION},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {EXDEV, ERROR_NOT_SAME_DEVICE},
    {ELOOP, ERROR_CANT_RESOLVE_FILENAME},
    {EIO, ERROR_IO_DEVICE},
    {EPIPE, ERROR_BROKEN_PIPE},
    {ENOEXEC, ERROR_BAD_EXE_FORMAT},
    {ENOSYS, ERROR_CALL_NOT_IMPLEMENTED},
    {ERANGE, ERROR_INSUFFICIENT_BUFFER},
    {EILSEQ, ERROR_NO_UNICODE_TRANSLATION},
    {EDEADLK, ERROR_POSSIBLE_DEADLOCK},
    {ECANCELED, ERROR_OPERATION_ABORTED},
    // Sockets.
    {EINTR, WSAEINTR},
    {EAGAIN, WSAEWOULDBLOCK},
    {EINPROGRESS, WSAEINPROGRESS},
    {EALREADY, WSAEALREADY},
    {ENOTSOCK, WSAENOTSOCK},
    {EDESTADDRREQ, WSAEDESTADDRREQ},
    {EMSGSIZE, WSAEMSGSIZE},
    {EPROTOTYPE, WSAEPROTOTYPE},
    {ENOPROTOOPT, WSAENOPROTOOPT},
    {EPROTONOSUPPORT, WSAEPROTONOSUPPORT},
    {ESOCKTNOSUPPORT, WSAESOCKTNOSUPPORT},
    {EOPNOTSUPP, WSAEOPNOTSUPP},
    {EPFNOSUPPORT, WSAEPFNOSUPPORT},
    {EAFNOSUPPORT, WSAEAFNOSUPPORT},
    {EADDRINUSE, WSAEADDRINUSE},
    {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
    {ENETDOWN, WSAENETDOWN},
    {ENETUNREACH, WSAENETUNREACH},
    {ENETRESET, WSAENETRESET},
    {ECONNABORTED, WSAECONNABORTED},
    {ECONNRESET, WSAECONNRESET},
    {ENOBUFS, WSAENOBUFS},
    {EISCONN, WSAEISCONN},
    {ENOTCONN, WSAENOTCONN},
    {ESHUTDOWN, WSAESHUTDOWN},
    {ETIMEDOUT, WSAETIMEDOUT},
    {ECONNREFUSED, WSAECONNREFUSED},
    {EHOSTDOWN, WSAEHOSTDOWN},
    {EHOSTUNREACH, WSAEHOSTUNREACH},
};

// Starting the inner index at a + 1 compares each pair of rows once and never a row with itself.
constexpr bool EachErrnoHasOneRow() {
    for (std::size_t a = 0; a < std::size(kErrnoMappings); ++a) {
        for (std::size_t b = a + 1; b < std::size(kErrnoMappings); ++b) {
            if (kErrnoMappings[a].errnoValue == kErrnoMappings[b].errnoValue) {
                return false;
            }
        }
    }
    return true;
}
// The look-up stops at the first match, so a second row for the same errno would never be reached.
// A duplicate stops the build here instead, which also makes the order of the rows irrelevant to
// the result.
static_assert(EachErrnoHasOneRow());

}  // namespace

DWORD ErrorFromErrno(int errnoValue) {
    for (const ErrnoMapping& mapping : kErrnoMappings) {
        if (mapping.errnoValue == errnoValue) {
            return mapping.error;
        }
    }
    // Reached only when no row matches; an errno of 0 has its own row and gives ERROR_SUCCESS.
    return ERROR_INVALID_FUNCTION;
}

DWORD SetLastErrorFromErrno() {
    // Call this directly after the failing system call, since any library call in between may
    // change errno. The value is read once, so the stored and the returned code agree.
    const DWORD error = ErrorFromErrno(errno);
    SetLastError(error);
    return error;
}

void RaiseException(DWORD code, DWORD flags) {
    // Thrown by value, with code and flags passed on unexamined. A handler must name
    // StructuredException or catch everything to receive it.
    throw StructuredException{code, flags};
}

}  // namespace platform
