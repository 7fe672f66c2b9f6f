// Recursive deletion and copying of folder trees.
#include "profile/folder_tree.h"

#include <vector>

#include "foundation/file.h"
#include "foundation/folders.h"
#include "foundation/paths.h"
#include "platform/errors.h"
#include "platform/files.h"

using namespace platform;

namespace {

bool IsDotEntry(const YUnicodeString& name) {
    return name == u"." || name == u"..";
}

// The names in the folder but "." and "..", taken before anything in it changes; none
// when it cannot be enumerated. The search is closed before the entries are visited, so a
// walk of a deep tree holds no descriptor per level.
std::vector<YUnicodeString> ListFolderEntries(const YUnicodeString& path) {
    std::vector<YUnicodeString> names;
    YFileFinder finder;
    if (finder.Open(path) != ERROR_SUCCESS) {
        return names;
    }
    YUnicodeString name;
    while (finder.GetNextName(name)) {
        if (!IsDotEntry(name)) {
            names.push_back(name);
        }
    }
    return names;
}

// Deletes one entry of a folder being emptied. The entry is first deleted as a file:
// that removes files and links (a link to a folder included, so the walk never leaves the
// tree); only a real folder refuses, and is then emptied and removed.
bool DeleteEntry(const YUnicodeString& path) {
    if (DeleteFilePath(path)) {
        return true;
    }
    if (GetLastError() != ERROR_ACCESS_DENIED || !YFileStatus(path).IsDirectory()) {
        return false;
    }
    return DeleteFolderTree(path);
}

}  // namespace

bool DeleteFolderTree(const YUnicodeString& path) {
    for (const YUnicodeString& name : ListFolderEntries(path)) {
        if (!DeleteEntry(CombinePath(path, name))) {
            return false;
        }
    }
    return RemoveDirectoryW(path) != FALSE;
}

bool CopyFolderTree(const YUnicodeString& source, const YUnicodeString& target,
                    ExistingFiles existing) {
    if (!CreateFolderRecursive(target)) {
        return false;
    }
    for (const YUnicodeString& name : ListFolderEntries(source)) {
        const YUnicodeString from = CombinePath(source, name);
        const YUnicodeString to = CombinePath(target, name);
        if (YFileStatus(from).IsDirectory()) {
            if (!CopyFolderTree(from, to, existing)) {
                return false;
            }
            continue;
        }
        if (existing == ExistingFiles::Keep && YFileStatus(to).Exists()) {
            continue;
        }
        YFile file;
        if (!file.Open(from, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL) ||
            !file.CopyTo(to, false)) {
            return false;
        }
    }
    return true;
}
