// Transfers and the file pointer: ReadFile, WriteFile, SetFilePointerEx, GetFileSizeEx,
// FlushFileBuffers.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/files_object.h"

namespace platform {
namespace {

// The largest part a single system call is asked to move.
constexpr std::size_t kMaxTransfer = 1u << 30;

// An OVERLAPPED offset with all bits set asks WriteFile to write at the end of the file.
constexpr std::uint64_t kEndOfFileOffset = 0xFFFFFFFFFFFFFFFFull;

// Widens the high half before the shift, since shifting a 32-bit value by 32 is undefined.
// OffsetHigh 1 with Offset 0x10 gives 0x100000010.
std::uint64_t OffsetOf(const OVERLAPPED& overlapped) {
    return (static_cast<std::uint64_t>(overlapped.OffsetHigh) << 32) | overlapped.Offset;
}

// Refuses offsets that off_t cannot hold. Cast unchecked, such a value would turn negative, which
// TransferAll takes to mean the file pointer.
bool ValidOffset(std::uint64_t offset) {
    return offset <= static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
}

// Moves up to `count` bytes at `offset` (or at the file pointer when offset is negative)
// until all have moved, the end of the file is reached (reads) or an error comes. Returns
// the bytes moved; `error` is the errno of a failure, else 0.
template <class Transfer>
std::size_t TransferAll(std::size_t count, off_t offset, int& error, Transfer transfer) {
    std::size_t done = 0;
    error = 0;
    while (done < count) {
        // A 3 GiB request needs at least three calls, and more when the system moves less than it
        // was asked to.
        const std::size_t part = std::min(count - done, kMaxTransfer);
        // The position advances with the bytes already moved: from offset 4096, after a full first
        // part of 1 GiB, the next call starts at 4096 + 1 GiB. Without an offset, -1 is passed on
        // and the system advances the file pointer itself.
        const ssize_t moved =
            transfer(done, part, offset < 0 ? -1 : offset + static_cast<off_t>(done));
        if (moved < 0) {
            // An interrupted call moved nothing, so the same part is tried again.
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            break;
        }
        // Ends the loop at the end of the file; without this, a read there would repeat forever.
        // The caller sees a count below the one asked for and decides what it means.
        if (moved == 0) {
            break;
        }
        done += static_cast<std::size_t>(moved);
    }
    return done;
}

}  // namespace

BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead,
              OVERLAPPED* overlapped) {
    // Cleared before any check, so that each early failure reports zero bytes.
    if (bytesRead != nullptr) {
        *bytesRead = 0;
    }
    auto object = LookupHandleAs<files::FileObject>(file);
    if (!object) {
        return FALSE;
    }
    if (!files::ReadsData(object->Access())) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (buffer == nullptr && bytesToRead != 0) {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    // Stays negative without an OVERLAPPED, which makes the transfer use and advance the file
    // pointer.
    off_t offset = -1;
    if (overlapped != nullptr) {
        const std::uint64_t requested = OffsetOf(*overlapped);
        if (!ValidOffset(requested)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        offset = static_cast<off_t>(requested);
    }
    const int fd = object->NativeDescriptor();
    auto* bytes = static_cast<char*>(buffer);
    // Held for the whole transfer, since it may take several system calls and a pointer move.
    // Another transfer or SetFilePointerEx on the same object cannot come between them.
    std::lock_guard guard(object->IoLock());
    int error = 0;
    const std::size_t done =
        TransferAll(bytesToRead, offset, error, [&](std::size_t at, std::size_t part, off_t where) {
            return where < 0 ? ::read(fd, bytes + at, part) : ::pread(fd, bytes + at, part, where);
        });
    // Stored before the error check, so a failure midway still tells how much arrived.
    if (bytesRead != nullptr) {
        *bytesRead = static_cast<DWORD>(done);
    }
    if (error != 0) {
        SetLastError(ErrorFromErrno(error));
        return FALSE;
    }
    // pread leaves the file pointer alone, so it is moved here to just after the bytes read.
    if (offset >= 0) {
        ::lseek(fd, offset + static_cast<off_t>(done), SEEK_SET);
        // Only a read with an OVERLAPPED reports the end of the file as an error. A read at the
        // file pointer returns TRUE with zero bytes there, and a request for zero bytes succeeds
        // either way.
        if (done == 0 && bytesToRead != 0) {
            SetLastError(ERROR_HANDLE_EOF);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten,
               OVERLAPPED* overlapped) {
    if (bytesWritten != nullptr) {
        *bytesWritten = 0;
    }
    auto object = LookupHandleAs<files::FileObject>(file);
    if (!object) {
        return FALSE;
    }
    if (!files::WritesData(object->Access())) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (buffer == nullptr && bytesToWrite != 0) {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    const int fd = object->NativeDescriptor();
    // Taken before the offset is worked out, because the end-of-file case moves the file pointer
    // and the write must follow with no other transfer of this object in between.
    std::lock_guard guard(object->IoLock());
    off_t offset = -1;
    if (overlapped != nullptr) {
        const std::uint64_t requested = OffsetOf(*overlapped);
        // Tested before ValidOffset, which would refuse this value. The offset stays -1, so the
        // transfer goes through write at the pointer just moved.
        if (requested == kEndOfFileOffset) {
            // At the end: the file pointer goes there and the write follows it.
            if (::lseek(fd, 0, SEEK_END) < 0) {
                SetLastErrorFromErrno();
                return FALSE;
            }
        } else if (!ValidOffset(requested)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        } else {
            offset = static_cast<off_t>(requested);
        }
    }
    const auto* bytes = static_cast<const char*>(buffer);
    int error = 0;
    const std::size_t done = TransferAll(
        bytesToWrite, offset, error, [&](std::size_t at, std::size_t part, off_t where) {
            return where < 0 ? ::write(fd, bytes + at, part)
                             : ::pwrite(fd, bytes + at, part, where);
        });
    if (bytesWritten != nullptr) {
        *bytesWritten = static_cast<DWORD>(done);
    }
    // pwrite does not move the file pointer either. It is placed after the bytes that did move,
    // also when the transfer ended in an error: 100 bytes written at offset 50 leave it at 150.
    if (offset >= 0) {
        ::lseek(fd, offset + static_cast<off_t>(done), SEEK_SET);
    }
    if (error != 0) {
        SetLastError(ErrorFromErrno(error));
        return FALSE;
    }
    // Reached when a write returned zero without an errno, so the shortfall needs an error of its
    // own.
    if (done < bytesToWrite) {
        SetLastError(ERROR_WRITE_FAULT);  // the system took no more bytes
        return FALSE;
    }
    return TRUE;
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* newPosition,
                      DWORD moveMethod) {
    auto object = LookupHandleAs<files::FileObject>(file);
    if (!object) {
        return FALSE;
    }
    int whence;
    switch (moveMethod) {
        case FILE_BEGIN:
            whence = SEEK_SET;
            break;
        case FILE_CURRENT:
            whence = SEEK_CUR;
            break;
        case FILE_END:
            whence = SEEK_END;
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
    // Keeps the pointer from moving in the middle of a transfer that runs on the same object.
    std::lock_guard guard(object->IoLock());
    // A target past the end is allowed and does not change the size; the file grows only when
    // something is written there.
    const off_t position = ::lseek(object->NativeDescriptor(), distance.QuadPart, whence);
    if (position < 0) {
        // The only way to get EINVAL with a known method is a target before the start.
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ErrorFromErrno(errno));
        return FALSE;
    }
    // The new position is optional, and is left untouched when the move fails.
    if (newPosition != nullptr) {
        newPosition->QuadPart = position;
    }
    return TRUE;
}

BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size) {
    auto object = LookupHandleAs<files::FileObject>(file);
    if (!object) {
        return FALSE;
    }
    // The size comes from the file's status rather than from a seek to the end, so the file
    // pointer stays put and IoLock is not needed.
    struct stat status {};
    if (::fstat(object->NativeDescriptor(), &status) != 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    if (size != nullptr) {
        size->QuadPart = status.st_size;
    }
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
    auto object = LookupHandleAs<files::FileObject>(file);
    if (!object) {
        return FALSE;
    }
    // Waits until the system reports the file's data and metadata as written to the device, so it
    // can take long. IoLock is not taken, so transfers on the object can go on meanwhile.
    if (::fsync(object->NativeDescriptor()) != 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

}  // namespace platform
