// Atomic file replacement: the temporary file, its flush, and the rename or link into place.
#include "platform/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "platform/descriptor_bytes.h"
#include "platform/errors.h"
#include "platform/scoped_descriptor.h"

namespace platform {
namespace {

// The pattern of a temporary's name after the file's name: mkostemp puts six ASCII letters
// or digits in place of the X's.
constexpr std::string_view kTemporarySuffix = ".XXXXXX";

// The umask when /proc does not tell it: the usual one.
constexpr mode_t kUsualUmask = 022;

bool IsAsciiLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether `name` is a temporary file of a write of `file` (both names without folder).
bool IsTemporaryOf(std::string_view name, std::string_view file) {
    if (name.size() != file.size() + kTemporarySuffix.size() ||
        name.substr(0, file.size()) != file || name[file.size()] != '.') {
        return false;
    }
    const std::string_view random = name.substr(file.size() + 1);
    return std::all_of(random.begin(), random.end(), IsAsciiLetterOrDigit);
}

// Whether the entry of the folder is a leftover temporary that may go: a regular file of
// this user, old enough for the sweep, that no living writer holds locked. `file` is the
// entry opened without following a link; its lock is kept until it is closed.
bool IsLeftover(int folder, const char* name, int file, LeftoverSweep sweep) {
    struct stat status {};
    struct stat named {};
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        return false;
    }
    if (sweep == LeftoverSweep::OldOnly &&
        ::time(nullptr) - status.st_mtim.tv_sec < kLiveTemporaryAgeSeconds) {
        return false;
    }
    // A writer that lives holds the lock; the name must still be this file once it is had.
    return ::flock(file, LOCK_EX | LOCK_NB) == 0 &&
           ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           named.st_dev == status.st_dev && named.st_ino == status.st_ino;
}

// Writes the bytes into a new temporary beside `path`, with the mode, and flushes them;
// `temporary` is then its name, and `locked` its open descriptor (the caller's to close),
// which holds the lock that tells sweeps it is in use. On failure no temporary is
// left.
DWORD WriteTemporary(const std::string& path, std::string_view bytes, mode_t mode,
                     std::string& temporary, int& locked) {
    temporary = path + std::string(kTemporarySuffix);
    ScopedDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.Get() < 0) {
        // The temporary is made with O_CREAT: a missing name is a missing folder.
        return errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno);
    }
    // A file system without locks (ENOLCK, EOPNOTSUPP) still takes the write: the lock only
    // tells sweeps what is in use, and the age rule alone then keeps them off it.
    if ((::flock(file.Get(), LOCK_EX) != 0 && errno != ENOLCK && errno != EOPNOTSUPP) ||
        ::fchmod(file.Get(), mode) != 0 || !WriteAllBytes(file.Get(), bytes) ||
        ::fdatasync(file.Get()) != 0) {
        const DWORD error = ErrorFromErrno(errno);
        ::unlink(temporary.c_str());
        return error;
    }
    // The written data is flushed; what is closed is a second descriptor, whose close
    // reports what the first one's would.
    ScopedDescriptor check(::dup(file.Get()));
    if (check.Get() < 0 || !check.Close()) {
        const DWORD error = ErrorFromErrno(errno);
        ::unlink(temporary.c_str());
        return error;
    }
    locked = file.Release();
    return ERROR_SUCCESS;
}

}  // namespace

DWORD ReplaceFileContents(const std::string& path, std::string_view bytes, mode_t mode,
                          LeftoverSweep sweep) {
    RemoveLeftoverTemporaries(path, sweep);
    std::string temporary;
    int descriptor = -1;
    const DWORD written = WriteTemporary(path, bytes, mode, temporary, descriptor);
    if (written != ERROR_SUCCESS) {
        return written;
    }
    const ScopedDescriptor locked(descriptor);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const DWORD error = ErrorFromErrno(errno);
        ::unlink(temporary.c_str());
        return error;
    }
    return ERROR_SUCCESS;
}

DWORD CreateFileContents(const std::string& path, std::string_view bytes, mode_t mode) {
    RemoveLeftoverTemporaries(path, LeftoverSweep::OldOnly);
    std::string temporary;
    int descriptor = -1;
    const DWORD written = WriteTemporary(path, bytes, mode, temporary, descriptor);
    if (written != ERROR_SUCCESS) {
        return written;
    }
    const ScopedDescriptor locked(descriptor);
    // link never replaces: whatever is at the name stays, and the temporary goes either way.
    const DWORD result =
        ::link(temporary.c_str(), path.c_str()) == 0 ? ERROR_SUCCESS : ErrorFromErrno(errno);
    ::unlink(temporary.c_str());
    return result;
}

void RemoveLeftoverTemporaries(const std::string& path, LeftoverSweep sweep) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string_view fileName = path;
    fileName.remove_prefix(slash + 1);  // npos + 1: the whole path
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) {
        return;
    }
    const int folderDescriptor = ::dirfd(directory);
    while (const dirent* entry = ::readdir(directory)) {
        if (!IsTemporaryOf(entry->d_name, fileName)) {
            continue;
        }
        // A FIFO opens without waiting and a link not at all; neither is a leftover.
        const ScopedDescriptor file(
            ::openat(folderDescriptor, entry->d_name,
                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (file.Get() >= 0 && IsLeftover(folderDescriptor, entry->d_name, file.Get(), sweep)) {
            ::unlinkat(folderDescriptor, entry->d_name, 0);
        }
    }
    ::closedir(directory);
}

mode_t DefaultNewFileMode() {
    // The kernel reports the umask as "Umask:\t0022" among the process's status lines.
    mode_t umask = kUsualUmask;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            umask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
            break;
        }
    }
    return 0666 & ~umask;
}

}  // namespace platform
