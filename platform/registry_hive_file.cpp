// A hive's file: loading the newest copy, locking across processes and atomic saves.
#include "platform/registry_hive_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/errors.h"
#include "platform/time.h"

namespace platform {
namespace {

// Closes a descriptor when it goes out of scope.
class ScopedDescriptor {
public:
    explicit ScopedDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~ScopedDescriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    // Two owners of one descriptor would close it twice, and the second close could hit a file
    // opened since under the same number.
    ScopedDescriptor(const ScopedDescriptor&) = delete;
    ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;
    int Get() const { return descriptor_; }
    // Closes now; false with errno when closing failed.
    bool Close() {
        const int descriptor = descriptor_;
        // Cleared before closing, so the destructor does not close the number again, even when
        // this close fails.
        descriptor_ = -1;
        return ::close(descriptor) == 0;
    }

private:
    int descriptor_;
};

// "a/b" gives "a", "/a" gives "/" and "a" gives "."; the last two end the climbs in MakeFolders
// and IsFolderWritable.
std::string ParentFolder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool Exists(const std::string& path) {
    struct stat status {};
    // lstat does not follow links, so a dangling link counts as existing.
    return ::lstat(path.c_str(), &status) == 0;
}

// Makes the folder and its missing parents with mode 0700.
DWORD MakeFolders(const std::string& folder) {
    if (Exists(folder) || folder == "/" || folder == ".") {
        return ERROR_SUCCESS;
    }
    const DWORD parent = MakeFolders(ParentFolder(folder));
    if (parent != ERROR_SUCCESS) {
        return parent;
    }
    // Another process may make the same folder after the check above; that is no failure.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return ErrorFromErrno(errno);
    }
    return ERROR_SUCCESS;
}

bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A write may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Reads the whole file, up to one byte more than a hive may hold.
bool ReadAll(int descriptor, std::string& bytes) {
    bytes.clear();
    char buffer[65536];
    while (bytes.size() <= kMaxRegistryHiveFileSize) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (count == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return true;
}

// No lock file, or one with fewer than eight bytes, counts as zero saves.
std::uint64_t ReadSaveCount(int lockFile) {
    if (lockFile < 0) {
        return 0;
    }
    unsigned char bytes[8] = {};
    if (::pread(lockFile, bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        return 0;
    }
    std::uint64_t count = 0;
    // The lowest byte is stored first: bytes 2, 1 and six zeros give 1 * 256 + 2 = 258.
    for (int i = 7; i >= 0; --i) {
        count = count << 8 | bytes[i];
    }
    return count;
}

void WriteSaveCount(int lockFile, std::uint64_t count) {
    unsigned char bytes[8];
    for (unsigned char& byte : bytes) {
        byte = static_cast<unsigned char>(count);
        count >>= 8;
    }
    // The count only saves a re-read; a failure to write it is caught by the file's stamp.
    [[maybe_unused]] const ssize_t written = ::pwrite(lockFile, bytes, sizeof bytes, 0);
}

}  // namespace

// Leaves the save count alone, since it comes from the lock file; Refresh and Save set it
// themselves.
void RegistryHiveFile::Stamp::Take(const struct stat& status) {
    exists = true;
    device = status.st_dev;
    inode = status.st_ino;
    size = status.st_size;
    seconds = status.st_mtim.tv_sec;
    nanoseconds = status.st_mtim.tv_nsec;
}

// Both file names are built from folder_, so folder_ must be declared before them.
RegistryHiveFile::RegistryHiveFile(std::string folder)
    : folder_(std::move(folder)), file_(folder_ + "/hive.txt"), lockFile_(folder_ + "/hive.lock") {}

// Returns a descriptor that holds the lock until the caller closes it. For a reader, -1 with
// ERROR_SUCCESS means going on without a lock; a writer must stop at -1.
int RegistryHiveFile::Lock(bool exclusive, DWORD& error) {
    error = ERROR_SUCCESS;
    int descriptor = -1;
    if (exclusive) {
        error = MakeFolders(folder_);
        if (error != ERROR_SUCCESS) {
            return -1;
        }
        descriptor = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor < 0) {
            error = ErrorFromErrno(errno);
            return -1;
        }
    } else {
        // A reader that cannot open the lock file (none was ever made, or the folder is
        // another user's) goes by the file's stamp alone.
        descriptor = ::open(lockFile_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (descriptor < 0) {
            return -1;
        }
    }
    while (::flock(descriptor, exclusive ? LOCK_EX : LOCK_SH) != 0) {
        if (errno != EINTR) {
            error = ErrorFromErrno(errno);
            ::close(descriptor);
            return -1;
        }
    }
    return descriptor;
}

// Brings root_ up to date, parsing the file only when its stamp differs from the last one taken. A
// missing file is an empty hive. A parse error is kept in brokenError_, so an unchanged broken
// file gives the same error again without being parsed.
DWORD RegistryHiveFile::Refresh(int lockFile) {
    Stamp now;
    now.saves = ReadSaveCount(lockFile);
    ScopedDescriptor file(::open(file_.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno != ENOENT) {
            return ErrorFromErrno(errno);
        }
        if (!loaded_ || !(now == stamp_)) {
            root_ = RegistryKeyNode{};
            brokenError_ = ERROR_SUCCESS;
        }
    } else {
        struct stat status {};
        if (::fstat(file.Get(), &status) != 0) {
            return ErrorFromErrno(errno);
        }
        now.Take(status);
        if (!loaded_ || !(now == stamp_)) {
            std::string bytes;
            if (!ReadAll(file.Get(), bytes)) {
                return ErrorFromErrno(errno);
            }
            brokenError_ = ParseRegistryHive(bytes, root_, nullptr);
        }
    }
    // Reached only when root_ and brokenError_ match the file. The early returns above keep the
    // old stamp.
    stamp_ = now;
    loaded_ = true;
    return brokenError_;
}

// Needs the exclusive lock and a Refresh under that same lock, as Change does, because the whole
// tree replaces the file.
DWORD RegistryHiveFile::Save(int lockFile) {
    const std::string bytes = WriteRegistryHive(root_);
    if (bytes.size() > kMaxRegistryHiveFileSize) {
        return ERROR_FILE_TOO_LARGE;
    }
    // The temporary file is in the hive's own folder, so the rename stays within one file system
    // and swaps the file in one step.
    std::string temporary = file_ + ".XXXXXX";
    ScopedDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.Get() < 0) {
        return ErrorFromErrno(errno);
    }
    // The data must reach the disk before the rename, or a crash could leave the hive's name on an
    // incomplete file. The chain stops at the first failure, so errno belongs to that step.
    if (!WriteAll(file.Get(), bytes) || ::fdatasync(file.Get()) != 0 || !file.Close() ||
        ::rename(temporary.c_str(), file_.c_str()) != 0) {
        const DWORD error = ErrorFromErrno(errno);
        ::unlink(temporary.c_str());
        return error;
    }
    // The count was read under the lock still held, so no other writer that takes the lock can
    // have raised it since.
    const std::uint64_t saves = stamp_.saves + 1;
    WriteSaveCount(lockFile, saves);
    // The copy in memory is what was saved; take the new file's stamp so that the next
    // call does not read it back.
    struct stat status {};
    if (::stat(file_.c_str(), &status) != 0) {
        // The save itself succeeded; only the stamp is unknown, so the next call reads the file
        // again.
        Forget();
        return ERROR_SUCCESS;
    }
    stamp_.Take(status);
    stamp_.saves = saves;
    return ERROR_SUCCESS;
}

void RegistryHiveFile::Forget() {
    root_ = RegistryKeyNode{};
    stamp_ = Stamp{};
    loaded_ = false;
    brokenError_ = ERROR_SUCCESS;
}

// The root passed to the callback is good only during the call, since a later Refresh may replace
// the tree.
DWORD RegistryHiveFile::Read(const std::function<DWORD(const RegistryKeyNode& root)>& read) {
    PreserveLastError keep;
    std::lock_guard guard(mutex_);
    DWORD error = ERROR_SUCCESS;
    ScopedDescriptor lock(Lock(false, error));
    // Tests the error and not the descriptor, because a reader may go on without a lock.
    if (error != ERROR_SUCCESS) {
        return error;
    }
    error = Refresh(lock.Get());
    return error != ERROR_SUCCESS ? error : read(root_);
}

DWORD RegistryHiveFile::Change(
    const std::function<DWORD(RegistryKeyNode& root, bool& modified)>& change) {
    PreserveLastError keep;
    std::lock_guard guard(mutex_);
    DWORD error = ERROR_SUCCESS;
    ScopedDescriptor lock(Lock(true, error));
    if (lock.Get() < 0) {
        return error;
    }
    // Picks up what other processes saved before this lock was granted; without it, Save would
    // write an older tree over their values.
    error = Refresh(lock.Get());
    if (error != ERROR_SUCCESS) {
        return error;
    }
    bool modified = false;
    // The callback must set modified whenever it touches the tree, even if it then fails;
    // otherwise the change is neither saved nor dropped.
    error = change(root_, modified);
    if (error == ERROR_SUCCESS && modified) {
        error = Save(lock.Get());
    }
    // The tree now holds changes that the file may lack, so it is dropped and the next call loads
    // the file.
    if (modified && error != ERROR_SUCCESS) {
        Forget();
    }
    return error;
}

// Answers from the stamp of the last Read or Change without looking at the disk; zero when no file
// was found or nothing is loaded.
FILETIME RegistryHiveFile::LastWriteTime() {
    std::lock_guard guard(mutex_);
    if (!stamp_.exists) {
        return FILETIME{0, 0};
    }
    return FileTimeFromUnixTime(stamp_.seconds, stamp_.nanoseconds);
}

// Tests the nearest existing ancestor, where MakeFolders would start: if only "/a" exists,
// "/a/b/c" is judged by "/a".
bool RegistryHiveFile::IsFolderWritable() const {
    std::string folder = folder_;
    while (!Exists(folder) && folder != "/" && folder != ".") {
        folder = ParentFolder(folder);
    }
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace platform
