// Checks and opens of the files and folders that the user's own data is kept in.
#include "platform/trusted_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"
#include "platform/files_object.h"
#include "platform/scoped_descriptor.h"

namespace platform {
namespace {

// The error of a failed open or status of a trusted path.
DWORD TrustedPathError(int errnoValue, const std::string& path) {
    switch (errnoValue) {
        case ENOENT:
            return files::MissingPathError(path);
        case ELOOP:  // a link at the name
        case ENXIO:  // a FIFO without a reader, a socket, a device without its driver
            return ERROR_ACCESS_DENIED;
        default:
            return ErrorFromErrno(errnoValue);
    }
}

}  // namespace

bool MeetsTrustRule(const struct stat& status, const TrustRule& rule) {
    const uid_t user = ::geteuid();
    const bool trustedOwner = status.st_uid == user || (rule.rootMayOwn && status.st_uid == 0);
    // The type is compared under S_IFMT because st_mode holds the permissions too. With 022
    // forbidden, mode 0644 passes and 0664 fails, as it leaves 020.
    return (status.st_mode & S_IFMT) == rule.type && trustedOwner &&
           (status.st_mode & rule.forbiddenModeBits) == 0;
}

bool IsFolderOfUser(const std::string& path) {
    struct stat status {};
    // A relative path is refused because its meaning would change with the working directory.
    if (path.empty() || path.front() != '/' || ::stat(path.c_str(), &status) != 0 ||
        !S_ISDIR(status.st_mode)) {
        return false;
    }
    return status.st_uid == ::geteuid() || ::access(path.c_str(), W_OK) == 0;
}

DWORD CheckTrustedPath(const std::string& path, const TrustRule& rule) {
    struct stat status {};
    // lstat describes a link itself, so its type can't match a rule for a file or folder.
    if (::lstat(path.c_str(), &status) != 0) {
        return TrustedPathError(errno, path);
    }
    return MeetsTrustRule(status, rule) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

int OpenTrustedFile(const std::string& path, int flags, const TrustRule& rule, DWORD& error,
                    struct stat* status) {
    int opened;
    do {
        // Without O_NONBLOCK, opening a FIFO to read would wait for a writer. A signal may
        // interrupt the open, which is then repeated.
        opened = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) {
        error = TrustedPathError(errno, path);
        return -1;
    }
    ScopedDescriptor descriptor(opened);
    struct stat unused {};
    // Filled before the rule is tested, so the caller's status may be set even when the result is
    // -1.
    struct stat& info = status != nullptr ? *status : unused;
    // Asks about the open descriptor, not the path, so the file judged is the one returned even if
    // the name is replaced meanwhile.
    if (::fstat(descriptor.Get(), &info) != 0) {
        error = ErrorFromErrno(errno);
        return -1;
    }
    if (!MeetsTrustRule(info, rule)) {
        error = ERROR_ACCESS_DENIED;
        return -1;
    }
    if (!ClearNonBlocking(descriptor.Get())) {
        error = ErrorFromErrno(errno);
        return -1;
    }
    error = ERROR_SUCCESS;
    // Ownership passes to the caller, who must close it.
    return descriptor.Release();
}

bool ClearNonBlocking(int descriptor) {
    // F_SETFL replaces the status flags as a whole, so they are read first and written back less
    // O_NONBLOCK.
    const int flags = ::fcntl(descriptor, F_GETFL);
    return flags >= 0 && ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace platform
