// Creating a file private to the user: no link followed, owner and kind checked, mode 0600.
#include "platform/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/files_object.h"
#include "platform/scoped_descriptor.h"
#include "platform/trusted_files.h"

namespace platform {

HANDLE CreatePrivateFileW(const char16_t* path) {
    const std::string native = files::NativePath(path);
    if (native.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Any mode is taken, since the file is made private below.
    constexpr TrustRule kOwnedFile{S_IFREG, 0, false};
    DWORD error = ERROR_SUCCESS;
    struct stat status {};
    ScopedDescriptor descriptor(OpenTrustedFile(native, O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY,
                                                kOwnedFile, error, &status));
    if (descriptor.Get() < 0) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    if (::fchmod(descriptor.Get(), 0600) != 0 || ::ftruncate(descriptor.Get(), 0) != 0) {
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
