// The standard handles over descriptors 0, 1 and 2, and writing text to a terminal.
#include "platform/console.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>

#include "platform/errors.h"
#include "platform/files_object.h"
#include "platform/security.h"
#include "platform/text.h"

namespace platform {

namespace {

// Maps the three standard handle ids to file handles, classifies what a handle's descriptor refers
// to, and writes UTF-16 text to a terminal. The table below is process-wide state guarded by its
// lock: GetStdHandle fills a slot on first use through HandleOnDescriptor, and SetStdHandle
// overwrites one. GetFileType and WriteConsoleW don't touch the table; they work on any handle
// whose object has a native descriptor.
struct StandardHandles {
    std::mutex lock;
    HANDLE handles[3] = {nullptr, nullptr, nullptr};
};

StandardHandles& Standard() {
    // Built on the first call, which the language makes thread-safe, so it is ready even for
    // callers that run during static initialization.
    static StandardHandles standard;
    return standard;
}

// The index of a standard handle id, or -1.
int IndexOf(DWORD stdHandle) {
    switch (stdHandle) {
        case STD_INPUT_HANDLE:
            return 0;
        case STD_OUTPUT_HANDLE:
            return 1;
        case STD_ERROR_HANDLE:
            return 2;
        default:
            return -1;
    }
}

// A file handle on a duplicate of the descriptor, outside the share table.
HANDLE HandleOnDescriptor(int descriptor) {
    // Asks for the lowest free descriptor from 3 up, so the copy can't land in a standard slot
    // that happens to be closed, and it isn't inherited across exec.
    const int copy = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
    if (copy < 0) {
        SetLastErrorFromErrno();
        return INVALID_HANDLE_VALUE;
    }
    struct stat status {};
    ::fstat(copy, &status);
    files::ShareRecord share;
    share.identity = files::IdentityOf(status);
    // Descriptor 0 is opened for reading only, 1 and 2 for writing only.
    share.access = descriptor == 0 ? GENERIC_READ : GENERIC_WRITE;
    share.shareMode = 0x7;  // read, write and delete
    return InsertHandle(std::make_shared<files::FileObject>(copy, share, std::string()));
}

}  // namespace

HANDLE GetStdHandle(DWORD stdHandle) {
    const int index = IndexOf(stdHandle);
    if (index < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    StandardHandles& standard = Standard();
    // Held while the handle is made, so two first callers can't each create one.
    std::lock_guard guard(standard.lock);
    // Null means "not made yet", so setting a slot to null makes the next call build a fresh
    // handle on the descriptor.
    if (standard.handles[index] == nullptr) {
        const HANDLE made = HandleOnDescriptor(index);
        // A failure isn't stored, so a later call tries again.
        if (made == INVALID_HANDLE_VALUE) {
            return made;
        }
        standard.handles[index] = made;
    }
    return standard.handles[index];
}

BOOL SetStdHandle(DWORD stdHandle, HANDLE handle) {
    const int index = IndexOf(stdHandle);
    if (index < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    StandardHandles& standard = Standard();
    std::lock_guard guard(standard.lock);
    // The handle that was in the slot is replaced, not closed.
    standard.handles[index] = handle;
    return TRUE;
}

DWORD GetFileType(HANDLE file) {
    const auto object = LookupHandle(file);
    if (!object) {
        return FILE_TYPE_UNKNOWN;
    }
    struct stat status {};
    if (object->NativeDescriptor() < 0 || ::fstat(object->NativeDescriptor(), &status) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FILE_TYPE_UNKNOWN;
    }
    // FILE_TYPE_UNKNOWN is also the failure value, so callers look at the last error; it is
    // cleared on success.
    SetLastError(ERROR_SUCCESS);
    if (S_ISCHR(status.st_mode)) {
        return FILE_TYPE_CHAR;
    }
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) {
        return FILE_TYPE_PIPE;
    }
    return FILE_TYPE_DISK;
}

BOOL WriteConsoleW(HANDLE console, const void* buffer, DWORD count, DWORD* written,
                   void* reserved) {
    // Zeroed before the checks, so each early return reports nothing written.
    if (written != nullptr) {
        *written = 0;
    }
    const auto object = LookupHandle(console);
    if (!object) {
        return FALSE;
    }
    const int descriptor = object->NativeDescriptor();
    if (descriptor < 0 || ::isatty(descriptor) != 1) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (reserved != nullptr || (buffer == nullptr && count != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string bytes =
        FromUtf16(std::u16string_view(static_cast<const char16_t*>(buffer), count), CP_UTF8);
    std::size_t done = 0;
    // A write may take only part of the text. If 10 bytes are pending and 4 are accepted, done
    // becomes 4 and the next pass offers the remaining 6.
    while (done < bytes.size()) {
        const ssize_t result = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (result < 0) {
            // A signal arrived before any byte was written; the same range is tried again.
            if (errno == EINTR) {
                continue;
            }
            SetLastErrorFromErrno();
            return FALSE;
        }
        done += static_cast<std::size_t>(result);
    }
    // Counted in UTF-16 units, not in the UTF-8 bytes sent: "é" is one unit and two bytes, and
    // reports 1.
    if (written != nullptr) {
        *written = count;
    }
    return TRUE;
}

}  // namespace platform
