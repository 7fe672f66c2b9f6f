// The per-user runtime folder: lookup, creation and ownership checks.
#include "platform/runtime_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/errors.h"
#include "platform/temp_path.h"
#include "platform/trusted_files.h"

namespace platform {
namespace {

// True when the open folder belongs to the effective user and has mode exactly 0700.
bool IsPrivateFolder(int descriptor) {
    constexpr TrustRule kOwnerOnlyFolder{S_IFDIR, 07077, false};
    struct stat info {};
    return fstat(descriptor, &info) == 0 && MeetsTrustRule(info, kOwnerOnlyFolder) &&
           (info.st_mode & 0700) == 0700;
}

// ERROR_SUCCESS when nobody but the user or root can rename or replace the parent's
// entries, so that the runtime folder, once checked, stays the folder its name leads to:
// the parent belongs to the user or root, and is sticky or not writable by group or others
// (else ERROR_ACCESS_DENIED). The parent's own name may be a link (a temp folder often is).
DWORD CheckRuntimeParent(const std::string& parent) {
    struct stat info {};
    if (stat(parent.c_str(), &info) != 0) {
        return ErrorFromErrno(errno);
    }
    const bool sticky = (info.st_mode & S_ISVTX) != 0;
    const TrustRule rule{S_IFDIR, sticky ? mode_t{0} : mode_t{022}, true};
    return MeetsTrustRule(info, rule) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Opens a folder without following a link; -1 with errno when it cannot.
int OpenFolder(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Makes `path` (mode 0700) in `parent` when missing and checks both; sets the last error
// when it fails.
bool UsePrivateFolder(const std::string& parent, const std::string& path) {
    if (const DWORD error = CheckRuntimeParent(parent); error != ERROR_SUCCESS) {
        SetLastError(error);
        return false;
    }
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
    std::string parent;
    std::string folder;
    if (IsUsableRuntimeDir(runtimeDir)) {
        parent = runtimeDir;
        folder = parent + "/ondrel";
    } else {
        parent = GetTempFolderPath();
        folder = (parent == "/" ? "" : parent) + "/ondrel-" + std::to_string(geteuid());
    }
    if (!UsePrivateFolder(parent, folder)) {
        return false;
    }
    *path = std::move(folder);
    return true;
}

}  // namespace platform
