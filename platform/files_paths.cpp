// Calls on paths rather than handles: DeleteFileW, RemoveDirectoryW and CreateDirectoryW.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/files_object.h"
#include "platform/scoped_descriptor.h"

namespace platform {

namespace {

// The native path and the status of the entry itself (a symbolic link is never followed,
// as the platform deletes a link and not its target); false with the last error.
bool StatEntry(const char16_t* path, std::string& nativePath, struct stat& status) {
    nativePath = files::NativePath(path);
    if (nativePath.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    if (::lstat(nativePath.c_str(), &status) != 0) {
        files::SetLastErrorForPath(errno, nativePath);
        return false;
    }
    return true;
}

}  // namespace

BOOL DeleteFileW(const char16_t* path) {
    std::string nativePath;
    struct stat status {};
    if (!StatEntry(path, nativePath, status)) {
        return FALSE;
    }
    if (S_ISDIR(status.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!files::CanDelete(files::IdentityOf(status))) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    if (::unlink(nativePath.c_str()) != 0) {
        files::SetLastErrorForPath(errno, nativePath);
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveDirectoryW(const char16_t* path) {
    std::string nativePath;
    struct stat status {};
    if (!StatEntry(path, nativePath, status)) {
        return FALSE;
    }
    if (!S_ISDIR(status.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    if (::rmdir(nativePath.c_str()) != 0) {
        files::SetLastErrorForPath(errno, nativePath);
        return FALSE;
    }
    return TRUE;
}

BOOL CreateDirectoryW(const char16_t* path, const SECURITY_ATTRIBUTES* securityAttributes) {
    const std::string nativePath = files::NativePath(path);
    if (nativePath.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    const mode_t mode = FileModeFromSecurityAttributes(securityAttributes, true);
    if (::mkdir(nativePath.c_str(), mode) != 0) {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
        return FALSE;
    }
    if (securityAttributes != nullptr && securityAttributes->lpSecurityDescriptor != nullptr) {
        // Created under the umask with the asked mode, so never wider than asked; now
        // exactly that mode.
        const ScopedDescriptor folder(
            ::open(nativePath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder.Get() >= 0) {
            ::fchmod(folder.Get(), mode);
        }
    }
    return TRUE;
}

}  // namespace platform
