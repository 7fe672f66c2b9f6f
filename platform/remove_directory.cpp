// RemoveDirectoryW over rmdir.
#include "platform/remove_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"
#include "platform/files_object.h"

namespace platform {

// Checks with lstat that the native path names a folder itself, not a link to one, then leaves the
// removal to rmdir. Each failure sets the last error.
BOOL RemoveDirectoryW(const char16_t* path) {
    const std::string nativePath = files::NativePath(path);
    if (nativePath.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    struct stat status {};
    if (::lstat(nativePath.c_str(), &status) != 0) {
        files::SetLastErrorForPath(errno, nativePath);
        return FALSE;
    }
    if (!S_ISDIR(status.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    // The folder may vanish or gain entries after the check, so rmdir's own errno is reported.
    if (::rmdir(nativePath.c_str()) != 0) {
        files::SetLastErrorForPath(errno, nativePath);
        return FALSE;
    }
    return TRUE;
}

}  // namespace platform
