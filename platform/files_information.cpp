// What files tell about themselves, and their times: GetFileInformationByHandle,
// GetFileAttributesW, SetFileTime.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/files_object.h"
#include "platform/time.h"

namespace platform {
namespace {

// Reports a file's attributes, times, size, link count and identity, and sets its access and write
// times. The calls that take a handle resolve it to a file object and work on its descriptor,
// while the path call asks the system by name. Both queries take their attribute bits from
// files::AttributesOf, which needs the mode and the path. Times cross between FILETIME and Unix
// seconds plus nanoseconds through the shared converters.
timespec TimespecOf(const FILETIME& time) {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    UnixTimeFromFileTime(time, &seconds, &nanoseconds);
    timespec result{};
    result.tv_sec = static_cast<time_t>(seconds);
    result.tv_nsec = static_cast<long>(nanoseconds);
    return result;
}

}  // namespace

BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* information) {
    auto object = LookupHandleAs<files::FileObject>(file);
    if (!object) {
        return FALSE;
    }
    if (information == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int fd = object->NativeDescriptor();
    struct statx extended {};
    bool haveBirth = false;
    struct stat status {};
    // Asked only for the birth time, which fstat does not give. A failure here is not an error, as
    // the creation time then falls back to the status change time.
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &extended) == 0) {
        // The call can succeed without a birth time, so the returned mask decides whether
        // stx_btime holds one.
        haveBirth = (extended.stx_mask & STATX_BTIME) != 0;
    }
    if (::fstat(fd, &status) != 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    BY_HANDLE_FILE_INFORMATION result{};
    // The path is the one given at the open, so HIDDEN follows that name even after a rename.
    result.dwFileAttributes = files::AttributesOf(status.st_mode, object->Path());
    result.ftCreationTime =
        haveBirth ? FileTimeFromUnixTime(extended.stx_btime.tv_sec, extended.stx_btime.tv_nsec)
                  : FileTimeFromUnixTime(status.st_ctim.tv_sec, status.st_ctim.tv_nsec);
    result.ftLastAccessTime = FileTimeFromUnixTime(status.st_atim.tv_sec, status.st_atim.tv_nsec);
    result.ftLastWriteTime = FileTimeFromUnixTime(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    result.dwVolumeSerialNumber = static_cast<DWORD>(status.st_dev);
    // A size of 5 GiB (0x140000000) gives high 1 and low 0x40000000.
    files::SplitHalves(static_cast<std::uint64_t>(status.st_size), result.nFileSizeHigh,
                       result.nFileSizeLow);
    result.nNumberOfLinks = static_cast<DWORD>(status.st_nlink);
    files::SplitHalves(static_cast<std::uint64_t>(status.st_ino), result.nFileIndexHigh,
                       result.nFileIndexLow);
    *information = result;
    return TRUE;
}

DWORD GetFileAttributesW(const char16_t* path) {
    const std::string nativePath = files::NativePath(path);
    struct stat status {};
    // A null path ends here too, as NativePath turns it into an empty string.
    if (nativePath.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (::stat(nativePath.c_str(), &status) != 0) {
        files::SetLastErrorForPath(errno, nativePath);
        return INVALID_FILE_ATTRIBUTES;
    }
    return files::AttributesOf(status.st_mode, nativePath);
}

BOOL SetFileTime(HANDLE file, const FILETIME* /*creationTime*/, const FILETIME* lastAccessTime,
                 const FILETIME* lastWriteTime) {
    auto object = LookupHandleAs<files::FileObject>(file);
    if (!object) {
        return FALSE;
    }
    timespec times[2];
    // futimens takes the access time first and the write time second. Both start as UTIME_OMIT, so
    // a time whose pointer is null stays as it is on the file.
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = times[0];
    if (lastAccessTime != nullptr) {
        times[0] = TimespecOf(*lastAccessTime);
    }
    if (lastWriteTime != nullptr) {
        times[1] = TimespecOf(*lastWriteTime);
    }
    if (::futimens(object->NativeDescriptor(), times) != 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

}  // namespace platform
