// CreateFileW: opening and creating files with the platform's dispositions, share modes
// and security.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/files_object.h"
#include "platform/scoped_descriptor.h"
#include "platform/trusted_files.h"

namespace platform {
namespace {

int OpenRetrying(const char* path, int flags, mode_t mode) {
    int descriptor;
    do {
        descriptor = ::open(path, flags, mode);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

// The open flags for an access: data access opens for reading and writing as asked; an
// open without data access only refers to the file (enough for its status), except when it
// may create the file, which needs a real open. Opens never block (a FIFO would wait for
// its other end, a serial line for its carrier); the handle blocks again once opened.
int AccessFlags(DWORD access, bool mayCreate, bool truncates) {
    const bool reads = files::ReadsData(access);
    const bool writes = files::WritesData(access) || truncates;
    int flags;
    if (reads && writes) {
        flags = O_RDWR;
    } else if (writes) {
        flags = O_WRONLY;
    } else if (reads || mayCreate) {
        flags = O_RDONLY;
    } else {
        flags = O_PATH;
    }
    if (files::AppendsOnly(access)) {
        flags |= O_APPEND;
    }
    return flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
}

// FIFOs and sockets are not files this call opens.
bool IsPipeOrSocket(mode_t mode) {
    return S_ISFIFO(mode) || S_ISSOCK(mode);
}

// The error of a failed open: a FIFO without a reader, or a socket, refuses a
// non-blocking open with ENXIO, as a device without its driver does.
void SetLastErrorForOpen(int errnoValue, const std::string& path) {
    struct stat status {};
    if (errnoValue == ENXIO && ::stat(path.c_str(), &status) == 0 &&
        IsPipeOrSocket(status.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return;
    }
    files::SetLastErrorForPath(errnoValue, path);
}

struct Opened {
    int descriptor = -1;
    bool existed = false;
};

// Opens the path by the disposition; on failure the descriptor is -1 and errno tells why
// (EEXIST only for CREATE_NEW).
Opened OpenByDisposition(const char* path, int flags, DWORD disposition, mode_t createMode) {
    Opened opened;
    switch (disposition) {
        case CREATE_NEW:
            opened.descriptor = OpenRetrying(path, flags | O_CREAT | O_EXCL, createMode);
            return opened;
        case OPEN_EXISTING:
        case TRUNCATE_EXISTING:
            opened.descriptor = OpenRetrying(path, flags, 0);
            opened.existed = true;
            return opened;
        default:  // CREATE_ALWAYS, OPEN_ALWAYS
            break;
    }
    // Open an existing file, else create it exclusively, so that whether it existed is
    // known. A file that appears in between is opened; a dangling symbolic link (which the
    // exclusive create refuses) is followed and its target created.
    opened.descriptor = OpenRetrying(path, flags, 0);
    if (opened.descriptor >= 0 || errno != ENOENT) {
        opened.existed = true;
        return opened;
    }
    opened.descriptor = OpenRetrying(path, flags | O_CREAT | O_EXCL, createMode);
    if (opened.descriptor >= 0 || errno != EEXIST) {
        return opened;
    }
    opened.descriptor = OpenRetrying(path, flags, 0);
    if (opened.descriptor >= 0 || errno != ENOENT) {
        opened.existed = true;
        return opened;
    }
    opened.descriptor = OpenRetrying(path, flags | O_CREAT, createMode);
    return opened;
}

// A folder holds no data to write: asked for with write access and backup semantics, it
// opens for reading when the effective user may change its entries, and is refused with
// EACCES when not (the open's errno is left as the answer).
int OpenFolderForWriting(const char* path) {
    if (::faccessat(AT_FDCWD, path, W_OK | X_OK, AT_EACCESS) != 0) {
        return -1;
    }
    return OpenRetrying(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
}

// Gives a created file the mode its attributes ask for. The file was created with that
// mode under the umask, so it is never wider than asked, also when this fails.
void ApplyCreatedMode(int descriptor, const SECURITY_ATTRIBUTES* securityAttributes,
                      DWORD flagsAndAttributes) {
    const bool hasDescriptor =
        securityAttributes != nullptr && securityAttributes->lpSecurityDescriptor != nullptr;
    const bool readOnly = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (!hasDescriptor && !readOnly) {
        return;
    }
    mode_t mode = FileModeFromSecurityAttributes(securityAttributes, false);
    if (!hasDescriptor) {
        struct stat status {};
        if (::fstat(descriptor, &status) != 0) {
            return;
        }
        mode = status.st_mode & 07777;
    }
    if (readOnly) {
        mode &= ~static_cast<mode_t>(0222);
    }
    ::fchmod(descriptor, mode);
}

// Takes the advisory lock that stands for the share mode between processes; false when
// another process holds a conflicting one. File systems without locks take none.
bool LockForShareMode(int descriptor, DWORD access, DWORD shareMode) {
    if (!files::ReadsData(access) && !files::WritesData(access)) {
        return true;
    }
    const bool exclusive = (shareMode & (FILE_SHARE_READ | FILE_SHARE_WRITE)) == 0;
    int result;
    do {
        result = ::flock(descriptor, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0 || errno != EWOULDBLOCK;
}

}  // namespace

HANDLE CreateFileW(const char16_t* path, DWORD desiredAccess, DWORD shareMode,
                   const SECURITY_ATTRIBUTES* securityAttributes, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile) {
    if (path == nullptr || templateFile != nullptr || creationDisposition < CREATE_NEW ||
        creationDisposition > TRUNCATE_EXISTING ||
        (creationDisposition == TRUNCATE_EXISTING && !files::WritesData(desiredAccess))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string nativePath = files::NativePath(path);
    if (nativePath.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const bool mayCreate = creationDisposition == CREATE_NEW ||
                           creationDisposition == CREATE_ALWAYS ||
                           creationDisposition == OPEN_ALWAYS;
    const bool truncates =
        creationDisposition == CREATE_ALWAYS || creationDisposition == TRUNCATE_EXISTING;
    const int flags = AccessFlags(desiredAccess, mayCreate, truncates);
    const mode_t createMode = FileModeFromSecurityAttributes(securityAttributes, false);

    Opened opened = OpenByDisposition(nativePath.c_str(), flags, creationDisposition, createMode);
    if (opened.descriptor < 0 && errno == EISDIR && !truncates &&
        (flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) != 0) {
        opened.descriptor = OpenFolderForWriting(nativePath.c_str());
        opened.existed = true;
    }
    if (opened.descriptor < 0) {
        if (errno == EEXIST && creationDisposition == CREATE_NEW) {
            SetLastError(ERROR_FILE_EXISTS);
        } else {
            SetLastErrorForOpen(errno, nativePath);
        }
        return INVALID_HANDLE_VALUE;
    }
    ScopedDescriptor descriptor(opened.descriptor);

    struct stat status {};
    if (::fstat(descriptor.Get(), &status) != 0) {
        SetLastErrorFromErrno();
        return INVALID_HANDLE_VALUE;
    }
    if ((S_ISDIR(status.st_mode) && (flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) == 0) ||
        IsPipeOrSocket(status.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    if ((flags & O_PATH) == 0 && !ClearNonBlocking(descriptor.Get())) {
        SetLastErrorFromErrno();
        return INVALID_HANDLE_VALUE;
    }

    const files::ShareRecord share{files::IdentityOf(status), desiredAccess, shareMode};
    auto object = std::make_shared<files::FileObject>(descriptor.Release(), share, nativePath);
    if (!files::AcquireShare(&object->Share())) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }
    object->SetShareEntered();
    const int fd = object->NativeDescriptor();
    if (!LockForShareMode(fd, desiredAccess, shareMode)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }

    if (opened.existed) {
        if (truncates && ::ftruncate(fd, 0) != 0) {
            SetLastErrorFromErrno();
            return INVALID_HANDLE_VALUE;
        }
    } else {
        ApplyCreatedMode(fd, securityAttributes, flagsAndAttributes);
    }

    if ((flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0) {
        object->SetDeleteOnClose();
    }
    const bool reportsExisting =
        creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS;
    const HANDLE handle = InsertHandle(std::move(object));
    SetLastError(opened.existed && reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

}  // namespace platform
