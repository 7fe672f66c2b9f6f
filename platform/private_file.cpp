// Creating a file private to the user: no link followed, owner and kind checked, mode 0600.
#include "platform/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/files_object.h"
#include "platform/scoped_descriptor.h"

namespace platform {

HANDLE CreatePrivateFileW(const char16_t* path) {
    const std::string native = files::NativePath(path);
    if (native.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Non-blocking, so that a pipe planted at the name cannot hold the open.
    int opened;
    do {
        opened = ::open(
            native.c_str(),
            O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) {
        if (errno == ELOOP) {
            SetLastError(ERROR_ACCESS_DENIED);
        } else {
            files::SetLastErrorForPath(errno, native);
        }
        return INVALID_HANDLE_VALUE;
    }
    ScopedDescriptor descriptor(opened);
    struct stat status {};
    if (::fstat(descriptor.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    if (::fchmod(descriptor.Get(), 0600) != 0 || ::ftruncate(descriptor.Get(), 0) != 0 ||
        ::fcntl(descriptor.Get(), F_SETFL, O_APPEND) != 0) {
        SetLastErrorFromErrno();
        return INVALID_HANDLE_VALUE;
    }
    files::ShareRecord share;
    share.identity = files::IdentityOf(status);
    share.access = FILE_APPEND_DATA;
    share.shareMode = FILE_SHARE_READ | FILE_SHARE_WRITE;
    return InsertHandle(std::make_shared<files::FileObject>(descriptor.Release(), share, native));
}

}  // namespace platform
