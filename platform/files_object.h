// The kernel object behind a file handle, the process's share table and the helpers that
// the file calls share. Internal to the platform layer's file calls.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "platform/handles.h"
#include "platform/types.h"

namespace platform::files {

// Which file an open refers to, independent of the path that named it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

inline FileIdentity IdentityOf(const struct stat& status) {
    return {status.st_dev, status.st_ino};
}

// A 64-bit size or index as the high and low halves of the platform's records.
inline void SplitHalves(std::uint64_t value, DWORD& high, DWORD& low) {
    high = static_cast<DWORD>(value >> 32);
    low = static_cast<DWORD>(value);
}

// One open of a file as the share table sees it.
struct ShareRecord {
    FileIdentity identity;
    DWORD access = 0;     // the desired access of the open
    DWORD shareMode = 0;  // the share mode of the open
};

// Enters the record when its open is compatible with every open of the same file; false
// (nothing entered) on a conflict.
bool AcquireShare(const ShareRecord* record);
// Removes an entered record.
void ReleaseShare(const ShareRecord* record);
// True when no open of the file refuses to share deletion.
bool CanDelete(FileIdentity identity);

// An open file. Closing its last handle releases its share entry and its lock (with the
// descriptor), and removes it when it was opened for deletion on close.
class FileObject final : public KernelObject {
public:
    FileObject(int descriptor, const ShareRecord& share, std::string path)
        : descriptor_(descriptor), share_(share), path_(std::move(path)) {}
    ~FileObject() override;
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    int NativeDescriptor() const override { return descriptor_; }

    // Marks the share record as entered in the table (released on destruction).
    void SetShareEntered() { shareEntered_ = true; }
    // Makes closing the last handle remove the file; set once the open has succeeded.
    void SetDeleteOnClose() { deleteOnClose_ = true; }
    const ShareRecord& Share() const { return share_; }
    DWORD Access() const { return share_.access; }
    const std::string& Path() const { return path_; }
    // Serialises the transfers and pointer moves of the handle.
    std::mutex& IoLock() { return ioLock_; }

private:
    int descriptor_;
    ShareRecord share_;
    bool shareEntered_ = false;
    std::string path_;
    bool deleteOnClose_ = false;
    std::mutex ioLock_;
};

// Data access of an open, for the share checks and the transfer calls.
bool ReadsData(DWORD access);
bool WritesData(DWORD access);
// True when appending is the only writing the access allows.
bool AppendsOnly(DWORD access);

// The UTF-8 form of a UTF-16 path; a null path gives the empty string.
std::string NativePath(const char16_t* path);

// The error for a path that does not exist: ERROR_FILE_NOT_FOUND when its folder exists,
// ERROR_PATH_NOT_FOUND when it does not (or the path is empty).
DWORD MissingPathError(std::string_view path);

// Sets the last error for a failed call on a path: a missing path as MissingPathError,
// other errno values through the errno mapping. Returns the error.
DWORD SetLastErrorForPath(int errnoValue, std::string_view path);

// The attributes of a file from its mode and path: DIRECTORY, READONLY without write bits,
// HIDDEN when its name starts with '.' ("." and ".." are not names), else NORMAL.
DWORD AttributesOf(mode_t mode, std::string_view path);

}  // namespace platform::files
