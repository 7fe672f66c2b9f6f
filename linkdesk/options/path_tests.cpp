// The path tests: share roots, existence, folder and file parts, the nearest existing
// folder and whether it may be written to.
#include "linkdesk/options/path_tests.h"

#include <algorithm>
#include <string>

#include "foundation/file.h"
#include "foundation/paths.h"
#include "foundation/report.h"
#include "platform/files.h"
#include "platform/handles.h"

using namespace platform;

namespace {

// A find record of a folder named `name`, every other field zero.
void FolderRecord(const YUnicodeString& name, WIN32_FIND_DATAW& data) {
    data = WIN32_FIND_DATAW{};
    data.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
    // The copy stops one short of MAX_PATH, so the zeroed record still ends the name with a null.
    const auto length =
        std::min<std::size_t>(static_cast<std::size_t>(name.GetLength()), MAX_PATH - 1);
    std::copy_n(static_cast<const char16_t*>(name), length, data.cFileName);
}

// Compares the full form, so another spelling that resolves to "/" counts as the root too. A path
// with no full form is not the root.
bool IsRoot(const YUnicodeString& path) {
    YUnicodeString full;
    YReportMessageParams ignored;
    return GetFullPath(path, full, ignored) && full == YUnicodeString(u"/");
}

bool IsExistingFolder(const YUnicodeString& path) {
    const YFileStatus status(path);
    return status.Exists() && status.IsDirectory();
}

// Keeps at least one character: "/a//" becomes "/a", while "/" stays "/".
YUnicodeString WithoutTrailingSlashes(YUnicodeString path) {
    while (path.GetLength() > 1 && path.GetAt(path.GetLength() - 1) == u'/') {
        path = path.Left(path.GetLength() - 1);
    }
    return path;
}

// The folder part (drive and directory, without a final '/' unless it is the root) and the
// name of the path's full form.
void SplitFullPath(const YUnicodeString& path, YUnicodeString& folder, YUnicodeString& name) {
    YUnicodeString full;
    YReportMessageParams ignored;
    // When no full form can be made, the path is split as it was given, so the callers still get
    // two parts.
    if (!GetFullPath(path, full, ignored)) {
        full = path;
    }
    SplitFolderAndName(full, folder, name);
}

}  // namespace

// Works on the text alone and never asks the file system. "//srv/data/" leaves "srv/data/" after
// the slashes, then "data/", then "data". `shareName` is written only on success.
bool IsUncShareRoot(const YUnicodeString& path, YUnicodeString* shareName) {
    const std::u16string_view text = ToU16View(path);
    if (text.size() <= 2 || text.substr(0, 2) != u"//") {
        return false;
    }
    const std::u16string_view rest = text.substr(2);
    const std::size_t separator = rest.find(u'/');
    // Refuses an empty server ("///x"), a server without a share ("//srv") and an empty share
    // ("//srv/"). It also guarantees that the share text below has a last character to look at.
    if (separator == 0 || separator == std::u16string_view::npos || separator + 1 == rest.size()) {
        return false;
    }
    std::u16string_view share = rest.substr(separator + 1);
    if (share.back() == u'/') {
        share.remove_suffix(1);
    }
    // "//srv//" ends up empty here, and "//srv/a/b" still holds a '/', so neither is a share root.
    if (share.empty() || share.find(u'/') != std::u16string_view::npos) {
        return false;
    }
    if (shareName != nullptr) {
        *shareName = ToYUnicodeString(share);
    }
    return true;
}

bool GetShareRootFindData(const YUnicodeString& path, WIN32_FIND_DATAW& data) {
    YUnicodeString share;
    if (!IsUncShareRoot(path, &share)) {
        return false;
    }
    FolderRecord(share, data);
    return true;
}

bool PathExists(const YUnicodeString& path, WIN32_FIND_DATAW* data, bool mustBeFolder) {
    if (path.IsEmpty()) {
        return false;
    }
    WIN32_FIND_DATAW record{};
    // The root and share roots are answered before the search, because a find call looks up an
    // entry by name within its parent folder and these have none to be found in.
    if (IsRoot(path)) {
        FolderRecord(path, record);
        if (data != nullptr) {
            *data = record;
        }
        return true;
    }
    if (GetShareRootFindData(path, record)) {
        if (data != nullptr) {
            *data = record;
        }
        // The record was made from the text alone, so existence is tested separately; `data` is
        // filled even when the answer is false.
        return IsExistingFolder(path);
    }
    // One final '/' is dropped, since a find call does not take a path that ends in a separator.
    YUnicodeString searched = path;
    if (searched.GetAt(searched.GetLength() - 1) == u'/') {
        searched = searched.Left(searched.GetLength() - 1);
    }
    const HANDLE search = FindFirstFileW(searched, &record);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    // Only the first record is needed, so the search handle is released at once.
    FindClose(search);
    if (data != nullptr) {
        *data = record;
    }
    // A file found while a folder was demanded gives false, but `data` already describes that
    // file.
    return !mustBeFolder || (record.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool SplitPathToFolderAndFile(const YUnicodeString& path, YUnicodeString& folder,
                              YUnicodeString& file) {
    if (path.IsEmpty()) {
        return false;
    }
    if (IsRoot(path)) {
        folder = YUnicodeString(u"/");
        file.Empty();
        return true;
    }
    const YFileStatus status(path);
    // An existing folder is returned as typed, whereas a file is split from its full form.
    if (status.Exists()) {
        if (status.IsDirectory()) {
            folder = path;
            file.Empty();
        } else {
            SplitFullPath(path, folder, file);
        }
        return true;
    }
    // For a new "/tmp/new.log" the parts are "/tmp" and "new.log", and the result tells whether
    // "/tmp" is a folder. The parts are filled in even when it is false.
    SplitFullPath(path, folder, file);
    return IsRoot(folder) || IsExistingFolder(folder);
}

// Moves one name at a time from the end of `existing` to the front of `remainder`. If only "/a"
// exists, "/a/b/c" goes through "/a/b" with "c" to "/a" with "b/c". A plain file on the way is not
// accepted as a folder, so its name moves too.
bool FindExistingAncestor(const YUnicodeString& path, YUnicodeString& existing,
                          YUnicodeString& remainder) {
    existing = WithoutTrailingSlashes(path);
    remainder.Empty();
    bool found = false;
    while (!existing.IsEmpty() && !(found = PathExists(existing, nullptr, true))) {
        YUnicodeString folder;
        YUnicodeString name;
        SplitFolderAndName(existing, folder, name);
        // Without a name to take off, the path would not get shorter and the loop would not end.
        if (name.IsEmpty()) {
            break;
        }
        existing = folder;
        remainder = remainder.IsEmpty() ? name : CombinePath(name, remainder);
    }
    return found;
}

bool IsFolderWritable(const YUnicodeString& path) {
    YUnicodeString existing;
    YUnicodeString remainder;
    if (!FindExistingAncestor(path, existing, remainder)) {
        return false;
    }
    // The open itself is the test: it asks for write access, and OPEN_EXISTING creates nothing.
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder.
    const HANDLE folder =
        CreateFileW(existing, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(folder);
    return true;
}
