// Writing a new file below a folder, each step opened relative to the one before it and
// refusing links.
#include "platform/file_below.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor_bytes.h"
#include "platform/errors.h"
#include "platform/file_replace.h"
#include "platform/scoped_descriptor.h"

namespace platform {
namespace {

// The default mode under the umask for folders made without attributes.
constexpr mode_t kDefaultFolderMode = 0;

// Opens the folder `name` inside `parent`, making it when missing (with `mode`, or the
// default under the umask); -1 when it is a link or no folder, or cannot be made.
int OpenFolderBelow(int parent, const std::string& name, mode_t mode) {
    constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int folder = ::openat(parent, name.c_str(), kFolderFlags);
    if (folder < 0 && errno == ENOENT && ::mkdirat(parent, name.c_str(), 0777) == 0) {
        folder = ::openat(parent, name.c_str(), kFolderFlags);
        if (folder >= 0 && mode != kDefaultFolderMode) {
            // Set after the making, so that the umask cannot change it.
            ::fchmod(folder, mode);
        }
    }
    return folder;
}

// Goes down from `folder` through the names of `relative` to the file.
DWORD WriteBelow(int folder, std::string_view relative, std::string_view bytes, mode_t folderMode,
                 bool& created) {
    const std::size_t slash = relative.find('/');
    const std::string name(relative.substr(0, slash));
    if (name.empty() || name == "." || name == "..") {
        return ERROR_PATH_NOT_FOUND;
    }
    if (slash != std::string_view::npos) {
        const ScopedDescriptor next(OpenFolderBelow(folder, name, folderMode));
        if (next.Get() < 0) {
            return ERROR_PATH_NOT_FOUND;
        }
        return WriteBelow(next.Get(), relative.substr(slash + 1), bytes, folderMode, created);
    }
    ScopedDescriptor file(::openat(folder, name.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                   DefaultNewFileMode()));
    if (file.Get() < 0) {
        return errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(errno);
    }
    created = true;
    if (!WriteAllBytes(file.Get(), bytes) || !file.Close()) {
        return ErrorFromErrno(errno);
    }
    return ERROR_SUCCESS;
}

}  // namespace

DWORD WriteNewFileBelow(const std::string& folder, std::string_view relative,
                        std::string_view bytes, const SECURITY_ATTRIBUTES* folderAttributes,
                        bool& created) {
    created = false;
    const ScopedDescriptor top(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (top.Get() < 0) {
        return ERROR_PATH_NOT_FOUND;
    }
    const bool described =
        folderAttributes != nullptr && folderAttributes->lpSecurityDescriptor != nullptr;
    const mode_t folderMode =
        described ? FileModeFromSecurityAttributes(folderAttributes, true) : kDefaultFolderMode;
    return WriteBelow(top.Get(), relative, bytes, folderMode, created);
}

}  // namespace platform
