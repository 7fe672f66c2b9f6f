// One hive's file and the process's copy of its tree, shared by every handle of the hive.
//
// The folder holds "hive.txt" (the tree, in the format of registry_hive.h) and
// "hive.lock". Readers take a shared lock on the lock file, writers an exclusive one, so
// a change is always made to the newest copy and no two processes lose each other's
// writes. The lock file also counts the saves: with the file's identity, size and times,
// the count tells whether the copy in memory is still the newest (the times alone may not
// change between two quick saves). A save writes a temporary file in the folder
// ("hive.txt." and six letters or digits), flushes it and renames it over the hive file, so
// the file is always whole; temporary files that a process left when it died mid-save are
// removed by the next save, which holds the exclusive lock.
//
// Reading the file again keeps the ids of the keys that are still there (see
// RegistryKeyNode::id). A change made by another process is known only by its result, so
// a key it deleted and made again between two of our reads keeps its id here: a handle
// of this process opened before then reaches the new key.
//
// A hive file that does not parse is never written: every call then fails with
// ERROR_BADDB until the file is mended. A hive whose file does not exist holds its initial
// tree (what an installation puts in it; empty unless given), which the first change saves
// with it.
//
// Every call first checks the registry's root folder and the hive's folder, and opens the
// hive file and the lock file only as trusted files (trusted_files.h): each must belong to
// the user (or root, whose hives a user may read but not write) and be writable by nobody
// else, and none may be a link. A folder or hive file that is not trusted makes every call
// fail with ERROR_ACCESS_DENIED, and nothing is written: a symbolic link at the hive
// file's name is refused rather than replaced by a plain file on the next save. A lock
// file that is not trusted fails a change the same way; a read goes without it. A FIFO at
// either name is refused without waiting for a writer.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/registry/registry_hive.h"
#include "platform/types.h"

namespace platform {

class RegistryHiveFile {
public:
    // The hive in the folder `name` of the registry's root folder, holding `initialTree`
    // (when given) until its file exists.
    RegistryHiveFile(std::string rootFolder, std::string_view name,
                     std::function<RegistryKeyNode()> initialTree = nullptr);
    RegistryHiveFile(const RegistryHiveFile&) = delete;
    RegistryHiveFile& operator=(const RegistryHiveFile&) = delete;

    const std::string& Folder() const { return folder_; }

    // Runs `read` on the newest saved tree; its result is returned, or the error that kept
    // the tree from being read.
    DWORD Read(const std::function<DWORD(const RegistryKeyNode& root)>& read);

    // Runs `change` on the newest tree under the exclusive lock, making the folders when
    // missing. When it returns ERROR_SUCCESS with `modified` set, the tree is saved, and a
    // failed save is the result. Whatever is not saved is dropped from memory.
    DWORD Change(const std::function<DWORD(RegistryKeyNode& root, bool& modified)>& change);

    // A number that tells the tree's copies apart: it changes whenever the tree Read gives
    // is replaced (read again or changed), and no other hive's tree has it. Asked from
    // inside Read's `read`, it names the tree that call is given.
    std::uint64_t TreeCopy() const { return treeCopy_; }

    // The time of the newest copy read or saved (zero when there is no file).
    FILETIME LastWriteTime();

    // True when the process may write the folder, or make it.
    bool IsFolderWritable() const;

private:
    struct Stamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::int64_t seconds = 0;
        long nanoseconds = 0;
        std::uint64_t saves = 0;
        bool operator==(const Stamp&) const = default;
        // The file's identity, size and modification time from its status.
        void Take(const struct stat& status);
    };

    // ERROR_SUCCESS when the root and hive folders are trusted or not made yet; `missing`
    // tells whether one is not made yet (the hive then has no files to open).
    DWORD CheckFolders(bool& missing) const;
    // Checks the folders, opens the lock file and takes the lock; -1 when there is none to
    // take (a reader whose folder has no lock file it can use), or -1 with `error` set.
    // `folderMissing` as CheckFolders gives it (false once a writer made the folders).
    int Lock(bool exclusive, DWORD& error, bool& folderMissing);
    // Brings the tree up to the newest saved copy (kept when the file did not change).
    // A hive whose folder is missing has no file to open.
    DWORD Refresh(int lockFile, bool folderMissing);
    // Writes `tree` as the hive file and counts the save; the tree is refused when it could
    // not be read back (too many keys, too large).
    DWORD Save(int lockFile, const RegistryKeyNode& tree);

    static constexpr std::string_view kFileName = "hive.txt";

    std::mutex mutex_;
    const std::string rootFolder_;
    const std::string folder_;
    const std::string file_;
    const std::string lockFile_;
    const std::function<RegistryKeyNode()> initialTree_;
    RegistryKeyNode root_;
    std::uint64_t treeCopy_ = NewRegistryKeyId();
    Stamp stamp_;
    bool loaded_ = false;
    DWORD brokenError_ = 0;
};

}  // namespace platform
