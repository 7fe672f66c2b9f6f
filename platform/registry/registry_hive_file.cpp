// A hive's file: loading the newest copy, locking across processes and atomic saves.
#include "platform/registry/registry_hive_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor_bytes.h"
#include "platform/errors.h"
#include "platform/file_replace.h"
#include "platform/scoped_descriptor.h"
#include "platform/time.h"
#include "platform/trusted_files.h"

namespace platform {
namespace {

// The registry's folders and files: the user's, or root's (a hive the user may only
// read), and writable by nobody else.
constexpr TrustRule kRegistryFolderRule{S_IFDIR, 022, true};
constexpr TrustRule kRegistryFileRule{S_IFREG, 022, true};

bool IsMissingHiveEntry(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::string ParentFolder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool Exists(const std::string& path) {
    struct stat status {};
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
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return ErrorFromErrno(errno);
    }
    return ERROR_SUCCESS;
}

std::uint64_t ReadSaveCount(int lockFile) {
    if (lockFile < 0) {
        return 0;
    }
    unsigned char bytes[8] = {};
    if (::pread(lockFile, bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        return 0;
    }
    std::uint64_t count = 0;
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

void RegistryHiveFile::Stamp::Take(const struct stat& status) {
    exists = true;
    device = status.st_dev;
    inode = status.st_ino;
    size = status.st_size;
    seconds = status.st_mtim.tv_sec;
    nanoseconds = status.st_mtim.tv_nsec;
}

RegistryHiveFile::RegistryHiveFile(std::string rootFolder, std::string_view name,
                                   std::function<RegistryKeyNode()> initialTree)
    : rootFolder_(std::move(rootFolder)),
      folder_(rootFolder_ + "/" + std::string(name)),
      file_(folder_ + "/" + std::string(kFileName)),
      lockFile_(folder_ + "/hive.lock"),
      initialTree_(std::move(initialTree)) {}

DWORD RegistryHiveFile::CheckFolders(bool& missing) const {
    // A folder not made yet holds nothing to distrust; the folders a writer makes are its own.
    missing = false;
    for (const std::string* folder : {&rootFolder_, &folder_}) {
        const DWORD error = CheckTrustedPath(*folder, kRegistryFolderRule);
        if (IsMissingHiveEntry(error)) {
            missing = true;
            return ERROR_SUCCESS;
        }
        if (error != ERROR_SUCCESS) {
            return error;
        }
    }
    return ERROR_SUCCESS;
}

int RegistryHiveFile::Lock(bool exclusive, DWORD& error, bool& folderMissing) {
    error = CheckFolders(folderMissing);
    if (error != ERROR_SUCCESS) {
        return -1;
    }
    int opened = -1;
    if (exclusive) {
        error = MakeFolders(folder_);
        if (error != ERROR_SUCCESS) {
            return -1;
        }
        folderMissing = false;
        opened = OpenTrustedFile(lockFile_, O_RDWR | O_CREAT, kRegistryFileRule, error);
        if (opened < 0) {
            return -1;
        }
    } else {
        // A reader that cannot use the lock file (none was ever made, or it is root's and
        // not readable) goes by the file's stamp alone; a folder not made yet has neither.
        if (folderMissing) {
            return -1;
        }
        DWORD ignored = ERROR_SUCCESS;
        opened = OpenTrustedFile(lockFile_, O_RDONLY, kRegistryFileRule, ignored);
        if (opened < 0) {
            return -1;
        }
    }
    ScopedDescriptor descriptor(opened);
    while (::flock(descriptor.Get(), exclusive ? LOCK_EX : LOCK_SH) != 0) {
        if (errno != EINTR) {
            error = ErrorFromErrno(errno);
            return -1;
        }
    }
    return descriptor.Release();
}

DWORD RegistryHiveFile::Refresh(int lockFile, bool folderMissing) {
    Stamp now;
    now.saves = ReadSaveCount(lockFile);
    DWORD opened = ERROR_PATH_NOT_FOUND;
    struct stat status {};
    ScopedDescriptor file(
        folderMissing ? -1 : OpenTrustedFile(file_, O_RDONLY, kRegistryFileRule, opened, &status));
    if (file.Get() < 0) {
        if (!IsMissingHiveEntry(opened)) {
            return opened;
        }
    } else {
        now.Take(status);
    }
    if (loaded_ && now == stamp_) {
        return brokenError_;
    }
    std::string bytes;  // no file: an empty hive, or the initial tree
    if (file.Get() >= 0 && !ReadAllBytes(file.Get(), kMaxRegistryHiveFileSize, bytes)) {
        return ErrorFromErrno(errno);
    }
    // A file that does not parse keeps the last good tree, for the ids of its keys.
    RegistryKeyNode fresh;
    if (file.Get() < 0 && initialTree_) {
        fresh = initialTree_();
        brokenError_ = ERROR_SUCCESS;
    } else {
        brokenError_ = ParseRegistryHive(bytes, fresh, nullptr);
    }
    if (brokenError_ == ERROR_SUCCESS) {
        AdoptRegistryKeyIds(fresh, root_);
        root_ = std::move(fresh);
        treeCopy_ = NewRegistryKeyId();
    }
    stamp_ = now;
    loaded_ = true;
    return brokenError_;
}

DWORD RegistryHiveFile::Save(int lockFile, const RegistryKeyNode& tree) {
    if (CountRegistryKeys(tree) > kMaxRegistryKeyCount) {
        return ERROR_FILE_TOO_LARGE;
    }
    const std::string bytes = WriteRegistryHive(tree);
    if (bytes.size() > kMaxRegistryHiveFileSize) {
        return ERROR_FILE_TOO_LARGE;
    }
    // Every writer of the hive holds its exclusive lock: any leftover is a dead process's.
    const DWORD replaced = ReplaceFileContents(file_, bytes, 0600, LeftoverSweep::All);
    if (replaced != ERROR_SUCCESS) {
        return replaced;
    }
    const std::uint64_t saves = stamp_.saves + 1;
    WriteSaveCount(lockFile, saves);
    // The tree saved is the newest copy; the new file's stamp spares the next call reading
    // it back. Without a stamp the next call reads it, keeping the keys' ids.
    struct stat status {};
    if (::stat(file_.c_str(), &status) != 0) {
        loaded_ = false;
        return ERROR_SUCCESS;
    }
    stamp_.Take(status);
    stamp_.saves = saves;
    return ERROR_SUCCESS;
}

DWORD RegistryHiveFile::Read(const std::function<DWORD(const RegistryKeyNode& root)>& read) {
    PreserveLastError keep;
    std::lock_guard guard(mutex_);
    DWORD error = ERROR_SUCCESS;
    bool folderMissing = false;
    ScopedDescriptor lock(Lock(false, error, folderMissing));
    if (error != ERROR_SUCCESS) {
        return error;
    }
    error = Refresh(lock.Get(), folderMissing);
    return error != ERROR_SUCCESS ? error : read(root_);
}

DWORD RegistryHiveFile::Change(
    const std::function<DWORD(RegistryKeyNode& root, bool& modified)>& change) {
    PreserveLastError keep;
    std::lock_guard guard(mutex_);
    DWORD error = ERROR_SUCCESS;
    bool folderMissing = false;
    ScopedDescriptor lock(Lock(true, error, folderMissing));
    if (lock.Get() < 0) {
        return error;
    }
    error = Refresh(lock.Get(), folderMissing);
    if (error != ERROR_SUCCESS) {
        return error;
    }
    // The change is made on a copy, which becomes the tree once saved: a change that fails
    // part-way, or whose save fails, leaves the tree as the file still has it.
    RegistryKeyNode working = CopyRegistryTree(root_);
    bool modified = false;
    error = change(working, modified);
    if (error != ERROR_SUCCESS || !modified) {
        return error;
    }
    error = Save(lock.Get(), working);
    if (error == ERROR_SUCCESS) {
        root_ = std::move(working);
        treeCopy_ = NewRegistryKeyId();
    }
    return error;
}

FILETIME RegistryHiveFile::LastWriteTime() {
    std::lock_guard guard(mutex_);
    if (!stamp_.exists) {
        return FILETIME{0, 0};
    }
    return FileTimeFromUnixTime(stamp_.seconds, stamp_.nanoseconds);
}

bool RegistryHiveFile::IsFolderWritable() const {
    std::string folder = folder_;
    while (!Exists(folder) && folder != "/" && folder != ".") {
        folder = ParentFolder(folder);
    }
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace platform
