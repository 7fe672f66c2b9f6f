// Named objects of the user: safe creation, opening, lifetime locks.
#include "platform/named_objects.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

#include "platform/errors.h"
#include "platform/hex_digits.h"
#include "platform/runtime_folder.h"

namespace platform {
namespace {

// Attempts before giving up on a name that keeps changing under us (a holder closing as we
// open, a creator racing us); each step normally succeeds at the first try.
constexpr int kAttempts = 64;
// How long an opener waits for a holder that is removing the object: the holder keeps the
// write lock on byte 0 for a few system calls, so only a holder stopped in between (a
// stopped or traced process) makes it wait this long.
constexpr auto kRemovalWait = std::chrono::seconds(1);

enum class Outcome { Found, Missing, Retry, Failed };

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when the open file is still the one the path names.
bool PathNamesFile(const std::string& path, int descriptor) {
    struct stat byPath {
    }, byDescriptor{};
    return lstat(path.c_str(), &byPath) == 0 && fstat(descriptor, &byDescriptor) == 0 &&
           SameFile(byPath, byDescriptor);
}

// Takes the read lock on byte 0, waiting at most kRemovalWait for a holder that is removing
// the object; false with errno set.
bool TakeHold(int descriptor) {
    const auto deadline = std::chrono::steady_clock::now() + kRemovalWait;
    while (!LockObjectByte(descriptor, 0, F_RDLCK, false)) {
        if ((errno != EAGAIN && errno != EACCES) || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        usleep(1000);
    }
    return true;
}

// Opens an existing object and takes the hold on it.
Outcome OpenExisting(const std::string& path, int* descriptor, DWORD* error) {
    // O_NONBLOCK: a planted FIFO must not hang the open; it fails the checks below.
    const int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return Outcome::Missing;
        }
        *error = (errno == ELOOP || errno == EACCES || errno == EPERM || errno == ENXIO)
                     ? ERROR_ACCESS_DENIED
                     : ErrorFromErrno(errno);
        return Outcome::Failed;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & 07777) != 0600) {
        close(fd);
        *error = ERROR_ACCESS_DENIED;
        return Outcome::Failed;
    }
    if (!TakeHold(fd)) {
        *error = errno == EAGAIN || errno == EACCES ? ERROR_BUSY : ErrorFromErrno(errno);
        close(fd);
        return Outcome::Failed;
    }
    if (!PathNamesFile(path, fd)) {
        close(fd);  // its last holder removed it meanwhile
        return Outcome::Retry;
    }
    if (LockObjectByte(fd, 0, F_WRLCK, false)) {
        // Nobody else holds it: left behind by a process that died.
        if (PathNamesFile(path, fd)) {
            unlink(path.c_str());
        }
        close(fd);
        return Outcome::Missing;
    }
    *descriptor = fd;
    return Outcome::Found;
}

// Makes a new object under a temporary name and links it into place.
Outcome CreateNew(const std::string& folder, const std::string& path,
                  const std::function<bool(int)>& prepare, int* descriptor, DWORD* error) {
    static std::atomic<unsigned> counter{0};
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kAttempts && fd < 0; ++attempt) {
        temporary = folder + "/.new-" + std::to_string(getpid()) + "-" +
                    std::to_string(counter.fetch_add(1));
        fd = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            *error = ErrorFromErrno(errno);
            return Outcome::Failed;
        }
    }
    if (fd < 0) {
        *error = ERROR_ACCESS_DENIED;
        return Outcome::Failed;
    }
    auto abandon = [&](DWORD code) {
        unlink(temporary.c_str());
        close(fd);
        *error = code;
        return Outcome::Failed;
    };
    if (fchmod(fd, 0600) != 0 || !LockObjectByte(fd, 0, F_RDLCK, false)) {
        return abandon(ErrorFromErrno(errno));
    }
    if (prepare && !prepare(fd)) {
        return abandon(GetLastError());
    }
    if (link(temporary.c_str(), path.c_str()) != 0) {
        if (errno == EEXIST) {
            unlink(temporary.c_str());
            close(fd);
            return Outcome::Retry;  // someone else made it first: open theirs
        }
        return abandon(ErrorFromErrno(errno));
    }
    unlink(temporary.c_str());
    *descriptor = fd;
    return Outcome::Found;
}

}  // namespace

bool LockObjectByte(int descriptor, off_t offset, short type, bool wait) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    for (;;) {
        if (fcntl(descriptor, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) {
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

bool NamedObjectFileName(const char* kind, const char16_t* name, std::string* fileName,
                         DWORD* error) {
    std::string result = std::string(kind) + ".";
    for (const char16_t* p = name; *p != u'\0'; ++p) {
        const char16_t c = *p;
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
            c == u'-' || c == u'_' || c == u'.') {
            result += static_cast<char>(c);
        } else {
            result += '%';
            for (int shift = 12; shift >= 0; shift -= 4) {
                result += UpperHexDigit(c >> shift);
            }
        }
        if (result.size() > NAME_MAX) {
            *error = ERROR_FILENAME_EXCED_RANGE;
            return false;
        }
    }
    *fileName = std::move(result);
    return true;
}

DWORD OpenNamedObject(const char* kind, const char16_t* name, bool create,
                      const std::function<bool(int)>& prepare, NamedObject* object, bool* existed) {
    DWORD error = ERROR_SUCCESS;
    std::string fileName;
    if (!NamedObjectFileName(kind, name, &fileName, &error)) {
        return error;
    }
    std::string folder;
    if (!GetRuntimeFolder(&folder)) {
        return GetLastError();
    }
    const std::string path = folder + "/" + fileName;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        int fd = -1;
        Outcome outcome = OpenExisting(path, &fd, &error);
        if (outcome == Outcome::Found) {
            *object = NamedObject{fd, path};
            *existed = true;
            return ERROR_SUCCESS;
        }
        if (outcome == Outcome::Failed) {
            return error;
        }
        if (outcome == Outcome::Retry) {
            continue;
        }
        if (!create) {
            return ERROR_FILE_NOT_FOUND;
        }
        outcome = CreateNew(folder, path, prepare, &fd, &error);
        if (outcome == Outcome::Found) {
            *object = NamedObject{fd, path};
            *existed = false;
            return ERROR_SUCCESS;
        }
        if (outcome == Outcome::Failed) {
            return error;
        }
    }
    return ERROR_BUSY;
}

void CloseNamedObject(NamedObject* object) {
    if (object->descriptor < 0) {
        return;
    }
    // Only the last holder gets the write lock.
    if (LockObjectByte(object->descriptor, 0, F_WRLCK, false) &&
        PathNamesFile(object->path, object->descriptor)) {
        unlink(object->path.c_str());
    }
    close(object->descriptor);
    object->descriptor = -1;
}

}  // namespace platform
