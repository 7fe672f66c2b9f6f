// FindExistingFolder, CopyFileIntoFolder and ProveFolderWritable (see folder_utilities.h).
#include "linkdesk/values/folder_utilities.h"

#include <algorithm>
#include <array>

#include "foundation/file.h"
#include "foundation/path_variables.h"
#include "foundation/paths.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace {

// How many other names CopyFileIntoFolder tries before it gives up.
constexpr int kLargestCopySuffix = 1000;

// OPEN_EXISTING makes a missing file fail instead of being created. Sharing for reading matters
// because CopyFileIntoFolder still holds its source open when HaveSameContents opens the same path
// a second time.
bool OpenForCompare(YFile& file, const YUnicodeString& path) {
    return file.Open(path, platform::GENERIC_READ, platform::FILE_SHARE_READ,
                     platform::OPEN_EXISTING, platform::FILE_ATTRIBUTE_NORMAL);
}

// True when both files can be read and hold the same bytes.
bool HaveSameContents(const YUnicodeString& one, const YUnicodeString& other) {
    YFile first;
    YFile second;
    // Files of different sizes can't match, so they are rejected before any byte is read.
    if (!OpenForCompare(first, one) || !OpenForCompare(second, other) ||
        first.GetSize() != second.GetSize()) {
        return false;
    }
    std::array<unsigned char, 8192> a{};
    std::array<unsigned char, 8192> b{};
    // Both files are read in step, 8192 bytes at a time. A failed read or unequal counts mean "not
    // the same", and only a read of 0 bytes from both, the common end, gives true. Two empty files
    // therefore match.
    for (;;) {
        platform::DWORD readA = 0;
        platform::DWORD readB = 0;
        if (!first.Read(a.data(), a.size(), &readA) || !second.Read(b.data(), b.size(), &readB) ||
            readA != readB) {
            return false;
        }
        if (readA == 0) {
            return true;
        }
        if (std::equal(a.begin(), a.begin() + readA, b.begin()) == false) {
            return false;
        }
    }
}

// "stem-N.ext" from "stem.ext".
YUnicodeString NumberedName(const YUnicodeString& name, int number) {
    YUnicodeString folder;
    YUnicodeString stem;
    YUnicodeString extension;
    SplitPath(name, folder, stem, extension);
    YUnicodeString numbered;
    // "report.txt" with number 2 becomes "report-2.txt".
    numbered.Format(u"%1-%2!d!%3", stem, number, extension);
    return numbered;
}

}  // namespace

YUnicodeString FindExistingFolder(const YUnicodeString& path) {
    YUnicodeString current = path;
    while (!current.IsEmpty()) {
        if (platform::GetFileAttributesW(current) != platform::INVALID_FILE_ATTRIBUTES) {
            return current;
        }
        const platform::DWORD error = platform::GetLastError();
        // Only the two not-found errors justify going up a level. After any other error, such as
        // denied access, the path may well exist, so it is returned as it is. With only "/a"
        // present, "/a/b/c" goes through "/a/b" to "/a".
        if (error != platform::ERROR_FILE_NOT_FOUND && error != platform::ERROR_PATH_NOT_FOUND) {
            return current;
        }
        const YUnicodeString parent = GetParentFolder(current);
        // A path that is its own parent can't get shorter, and the loop would never end.
        if (parent == current) {
            break;
        }
        current = parent;
    }
    return YUnicodeString();
}

YUnicodeString CopyFileIntoFolder(const YUnicodeString& path, const YUnicodeString& folder) {
    if (path.IsEmpty()) {
        return YUnicodeString();
    }
    YFile source;
    if (!OpenForCompare(source, path)) {
        return YUnicodeString();
    }
    // Files are made under the substituted folder, but the results below are built from the folder
    // as given, so a stored path keeps its variables.
    const YUnicodeString realFolder = SubstituteU3Variables(folder);
    if (!CreateFolderRecursive(realFolder)) {
        return YUnicodeString();
    }
    YUnicodeString parent;
    YUnicodeString name;
    SplitFolderAndName(path, parent, name);
    // Number 1 stands for the plain name, so the suffixes run from 2 to 1000.
    for (int number = 1; number <= kLargestCopySuffix; ++number) {
        const YUnicodeString candidate = number == 1 ? name : NumberedName(name, number);
        const YUnicodeString target = CombinePath(realFolder, candidate);
        if (source.CopyTo(target, false)) {
            return CombinePath(folder, candidate);
        }
        // Read straight after CopyTo, before other calls can replace it. Only a taken name is
        // worth another try; a different error ends the search.
        if (platform::GetLastError() != platform::ERROR_FILE_EXISTS) {
            return YUnicodeString();
        }
        // The name is taken: the same bytes (the file itself, or an earlier copy) are
        // fine to point at; other bytes are someone else's file.
        if (HaveSameContents(path, target)) {
            return CombinePath(folder, candidate);
        }
    }
    // The comparison ran after the last CopyTo and may have changed the last error, so it is set
    // again for the caller.
    platform::SetLastError(platform::ERROR_FILE_EXISTS);
    return YUnicodeString();
}

bool ProveFolderWritable(const YUnicodeString& folder) {
    if (folder.IsEmpty()) {
        platform::SetLastError(platform::ERROR_INVALID_NAME);
        return false;
    }
    if (!CreateFolderRecursive(folder)) {
        return false;
    }
    YFile probe;
    // Set before the file is created, so that the system removes it when the probe closes on
    // return.
    probe.SetAttributes(platform::FILE_ATTRIBUTE_NORMAL | platform::FILE_FLAG_DELETE_ON_CLOSE);
    YUnicodeString name;
    return probe.CreateUniqueFile(folder, YUnicodeString(u"TEST"), 0, name);
}
