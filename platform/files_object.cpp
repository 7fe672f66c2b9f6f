// File objects, the process's share table, and the path helpers of the file calls.
#include "platform/files_object.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

namespace platform::files {
namespace {

// Tracks which opens of each file are live in this process, so that a new open or a deletion can
// be checked against their access and share modes. The table maps device and inode to pointers to
// the ShareRecords, and its lock guards each use. A record enters through AcquireShare and leaves
// through ReleaseShare, which the FileObject destructor calls. The remaining functions classify
// access masks and turn paths, errno values and modes into the platform's terms.
struct ShareTable {
    std::mutex lock;
    std::map<std::pair<dev_t, ino_t>, std::vector<const ShareRecord*>> opens;
};

// Never freed, so a FileObject destroyed while the process exits can still release its record.
ShareTable& Table() {
    static ShareTable* table = new ShareTable;  // outlives static destructors
    return *table;
}

// The map needs an ordering, which a pair has and FileIdentity, with equality only, does not.
std::pair<dev_t, ino_t> KeyOf(FileIdentity identity) {
    return {identity.device, identity.inode};
}

bool DeletesFile(DWORD access) {
    return (access & (DELETE | GENERIC_ALL)) != 0;
}

// An open that asks for neither data nor deletion, such as one for attributes only, conflicts with
// nothing.
bool TakesPartInSharing(DWORD access) {
    return ReadsData(access) || WritesData(access) || DeletesFile(access);
}

// True when an open with the first access and share mode may coexist with one with the
// second: each must share every kind of access the other holds.
bool Compatible(DWORD access, DWORD shareMode, DWORD otherAccess, DWORD otherShareMode) {
    if (!TakesPartInSharing(access) || !TakesPartInSharing(otherAccess)) {
        return true;
    }
    auto shares = [](DWORD held, DWORD sharing) {
        return (!ReadsData(held) || (sharing & FILE_SHARE_READ) != 0) &&
               (!WritesData(held) || (sharing & FILE_SHARE_WRITE) != 0) &&
               (!DeletesFile(held) || (sharing & FILE_SHARE_DELETE) != 0);
    };
    // Checked both ways. A reader sharing only reads conflicts with a writer sharing reads and
    // writes: the writer admits the reader, but the reader does not admit writing.
    return shares(access, otherShareMode) && shares(otherAccess, shareMode);
}

// Removes trailing slashes (not the one of the root).
std::string_view WithoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    return path;
}

}  // namespace

bool ReadsData(DWORD access) {
    return (access & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA)) != 0;
}

bool WritesData(DWORD access) {
    return (access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) != 0;
}

// FILE_APPEND_DATA together with GENERIC_WRITE is ordinary writing, so any wider write right makes
// this false.
bool AppendsOnly(DWORD access) {
    return (access & FILE_APPEND_DATA) != 0 &&
           (access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA)) == 0;
}

// Stores the pointer, not a copy, so the record must stay alive and in place until ReleaseShare.
// Check and entry happen under one lock, so two conflicting opens cannot both pass.
bool AcquireShare(const ShareRecord* record) {
    ShareTable& table = Table();
    std::lock_guard guard(table.lock);
    auto& opens = table.opens[KeyOf(record->identity)];
    for (const ShareRecord* other : opens) {
        if (!Compatible(record->access, record->shareMode, other->access, other->shareMode)) {
            return false;  // the list holds `other`, so it stays
        }
    }
    opens.push_back(record);
    return true;
}

void ReleaseShare(const ShareRecord* record) {
    ShareTable& table = Table();
    std::lock_guard guard(table.lock);
    auto found = table.opens.find(KeyOf(record->identity));
    if (found == table.opens.end()) {
        return;
    }
    // Matches by address, so another open with equal access and share mode keeps its entry.
    std::erase(found->second, record);
    if (found->second.empty()) {
        table.opens.erase(found);
    }
}

bool CanDelete(FileIdentity identity) {
    ShareTable& table = Table();
    std::lock_guard guard(table.lock);
    auto found = table.opens.find(KeyOf(identity));
    if (found == table.opens.end()) {
        return true;
    }
    for (const ShareRecord* other : found->second) {
        // The deletion is checked as an open that shares everything, so only another open without
        // FILE_SHARE_DELETE can refuse it. Nothing is entered, so the answer holds only while the
        // lock is held.
        if (!Compatible(DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        other->access, other->shareMode)) {
            return false;
        }
    }
    return true;
}

// The descriptor is closed last: while it is open the inode number cannot be reused, which the
// identity check relies on. The record leaves the table before its memory goes.
FileObject::~FileObject() {
    if (deleteOnClose_) {
        // Only the file this object opened goes, not one that took its name since.
        struct stat status {};
        if (::lstat(path_.c_str(), &status) == 0 && IdentityOf(status) == share_.identity) {
            ::unlink(path_.c_str());
        }
    }
    if (shareEntered_) {
        ReleaseShare(&share_);
    }
    ::close(descriptor_);
}

std::string NativePath(const char16_t* path) {
    if (path == nullptr) {
        return {};
    }
    return FromUtf16(path, CP_UTF8);
}

DWORD MissingPathError(std::string_view path) {
    path = WithoutTrailingSlashes(path);
    if (path.empty()) {
        return ERROR_PATH_NOT_FOUND;
    }
    // The folder is what precedes the last slash: "/a/b/" gives "/a", "/x" gives "/" and "notes"
    // gives the current folder.
    const auto slash = path.rfind('/');
    std::string folder;
    if (slash == std::string_view::npos) {
        folder = ".";
    } else if (slash == 0) {
        folder = "/";
    } else {
        folder = std::string(path.substr(0, slash));
    }
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        return ERROR_FILE_NOT_FOUND;
    }
    return ERROR_PATH_NOT_FOUND;
}

DWORD SetLastErrorForPath(int errnoValue, std::string_view path) {
    // ENOENT alone does not tell whether the file or its folder is missing, so only that value
    // needs the second look.
    const DWORD error = errnoValue == ENOENT ? MissingPathError(path) : ErrorFromErrno(errnoValue);
    SetLastError(error);
    return error;
}

DWORD AttributesOf(mode_t mode, std::string_view path) {
    DWORD attributes = 0;
    if (S_ISDIR(mode)) {
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    }
    // One write bit for owner, group or others is enough to avoid READONLY: 0444 has it, 0644 does
    // not.
    if ((mode & 0222) == 0) {
        attributes |= FILE_ATTRIBUTE_READONLY;
    }
    // Without this, "/a/.b/" would yield an empty name and miss HIDDEN. The root still yields an
    // empty name and is not hidden.
    path = WithoutTrailingSlashes(path);
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!name.empty() && name.front() == '.' && name != "." && name != "..") {
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    }
    // NORMAL stands only alone, never beside another attribute.
    return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace platform::files
