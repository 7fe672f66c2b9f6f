// The per-user runtime folder: lookup, creation and ownership checks.
#include "platform/runtime_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/errors.h"

namespace platform {
namespace {

// True when the open folder belongs to the effective user and has mode exactly 0700.
bool IsPrivateFolder(int descriptor) {
    struct stat info {};
    return fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 07777) == 0700;
}

// Opens a folder without following a link; -1 with errno when it cannot.
int OpenFolder(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Makes `path` (mode 0700) when missing and checks it; sets the last error when it fails.
bool UsePrivateFolder(const std::string& path) {
    bool created = false;
    if (mkdir(path.c_str(), 0700) == 0) {
        created = true;
    } else if (errno != EEXIST) {
        SetLastErrorFromErrno();
        return false;
    }
    const int descriptor = OpenFolder(path);
    if (descriptor < 0) {
        // A link (ELOOP) or something that is not a folder is not ours to use.
        if (errno == ELOOP || errno == ENOTDIR) {
            SetLastError(ERROR_ACCESS_DENIED);
        } else {
            SetLastErrorFromErrno();
        }
        return false;
    }
    // A folder just made may have lost bits to the umask.
    if (created) {
        struct stat info {};
        if (fstat(descriptor, &info) == 0 && info.st_uid == geteuid()) {
            fchmod(descriptor, 0700);
        }
    }
    const bool safe = IsPrivateFolder(descriptor);
    close(descriptor);
    if (!safe) {
        SetLastError(ERROR_ACCESS_DENIED);
    }
    return safe;
}

bool IsUsableRuntimeDir(const char* path) {
    if (path == nullptr || path[0] != '/') {
        return false;
    }
    const int descriptor = OpenFolder(path);
    if (descriptor < 0) {
        return false;
    }
    const bool safe = IsPrivateFolder(descriptor);
    close(descriptor);
    return safe;
}

}  // namespace

bool GetRuntimeFolder(std::string* path) {
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    std::string folder;
    if (IsUsableRuntimeDir(runtimeDir)) {
        folder = std::string(runtimeDir) + "/ondrel";
    } else {
        const char* temp = std::getenv("TMPDIR");
        folder = (temp != nullptr && temp[0] == '/') ? temp : "/tmp";
        while (folder.size() > 1 && folder.back() == '/') {
            folder.pop_back();
        }
        folder += "/ondrel-" + std::to_string(geteuid());
    }
    if (!UsePrivateFolder(folder)) {
        return false;
    }
    *path = std::move(folder);
    return true;
}

}  // namespace platform
