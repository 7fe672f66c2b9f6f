// Path splitting, full and long paths, nested folder creation and file replacement.
#include "foundation/paths.h"

#include <string>

#include "foundation/folders.h"
#include "foundation/security_descriptor.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/path_calls.h"

using namespace platform;

namespace {

// Splits and resolves '/'-separated paths, creates nested folders, and replaces or deletes files.
// The splitting functions work on the text alone and build on each other; folder creation uses the
// parent they find to climb towards the root. Full and long paths share one helper that asks for
// the size first, and the long path starts from the full one. Path queries put their failure in
// the caller's report, whereas the folder and file operations leave it as the last error. The
// table below is compared with an upper-cased name, so its entries must be in capitals.
constexpr const char16_t* kReservedDeviceNames[] = {
    u"CON",  u"PRN",  u"AUX",  u"NUL",  u"COM1", u"COM2", u"COM3",   u"COM4",
    u"COM5", u"COM6", u"COM7", u"COM8", u"COM9", u"LPT1", u"LPT2",   u"LPT3",
    u"LPT4", u"LPT5", u"LPT6", u"LPT7", u"LPT8", u"LPT9", u"CLOCK$",
};

// Calls a platform path function that follows the size-query protocol: asked first for
// the size, then into a buffer of that size. False with the report reset on failure.
template <class Call>
bool QueryPath(Call call, YUnicodeString& result, IReportMessageParams& report) {
    // The size query counts the terminating null and the second call does not: "/a/b" needs 5 and
    // then returns 4. A length that reaches `needed` therefore means the path grew between the two
    // calls.
    const DWORD needed = call(nullptr, 0);
    if (needed == 0) {
        report.Reset(GetLastError());
        return false;
    }
    YUnicodeString buffer;
    const DWORD length = call(buffer.GetBuffer(static_cast<int>(needed)), needed);
    if (length == 0 || length >= needed) {
        buffer.ReleaseBuffer(0);
        // A result that no longer fits is not a failed call with a last error of its own, so the
        // code is named here.
        report.Reset(length == 0 ? GetLastError() : ERROR_INSUFFICIENT_BUFFER);
        return false;
    }
    buffer.ReleaseBuffer(static_cast<int>(length));
    result = buffer;
    return true;
}

}  // namespace

bool IsReservedDeviceName(const YUnicodeString& name) {
    YUnicodeString upper(name);
    upper.MakeUpper();
    for (const char16_t* reserved : kReservedDeviceNames) {
        if (upper == reserved) {
            return true;
        }
    }
    return false;
}

YUnicodeString GetModuleDirectory() {
    return GetParentFolder(GetModuleFileNamePath());
}

bool GetDriveLetter(const char* path, char& letter) {
    // The second character is read only after the first proved to be '/', so an empty string is
    // not read past its end. `letter` stays unchanged on false.
    if (path != nullptr && path[0] == '/' && path[1] == '\0') {
        letter = '/';
        return true;
    }
    return false;
}

void SplitPath(const YUnicodeString& path, YUnicodeString& folder, YUnicodeString& name,
               YUnicodeString& extension) {
    // Without a '/' this is -1, which makes the folder Left(0), so empty, and the last segment
    // Mid(0), the whole path.
    const int slash = path.ReverseFind(u'/');
    folder = path.Left(slash + 1);
    if (folder.GetLength() > 1) {
        folder = folder.Left(folder.GetLength() - 1);
    }
    // `path` is read again after `folder` was written, so the two must not be the same string. For
    // "/a/b.txt" the slash is at 2, giving folder "/a", name "b" and extension ".txt"; a dot in a
    // folder's name is not seen.
    const YUnicodeString last = path.Mid(slash + 1);
    const int dot = last.ReverseFind(u'.');
    if (dot < 0) {
        name = last;
        extension.Empty();
    } else {
        name = last.Left(dot);
        extension = last.Mid(dot);
    }
}

void SplitFolderAndName(const YUnicodeString& path, YUnicodeString& folder, YUnicodeString& name) {
    YUnicodeString extension;
    SplitPath(path, folder, name, extension);
    name += extension;
}

YUnicodeString SplitParent(const YUnicodeString& path, YUnicodeString& leaf) {
    leaf.Empty();
    if (path == u"/") {  // the root, this system's only drive
        return YUnicodeString();
    }
    YUnicodeString trimmed(path);
    // Stops at one character so that a path made only of '/' keeps its root.
    while (trimmed.GetLength() > 1 && trimmed.GetAt(trimmed.GetLength() - 1) == u'/') {
        trimmed = trimmed.Left(trimmed.GetLength() - 1);
    }
    const int slash = trimmed.ReverseFind(u'/');
    if (slash < 0) {
        leaf = trimmed;
        return YUnicodeString();
    }
    leaf = trimmed.Mid(slash + 1);
    // A slash at 0 is the root itself and has to stay: "/a" gives "/", while "/a/b" has its slash
    // at 2 and gives "/a".
    return slash == 0 ? trimmed.Left(1) : trimmed.Left(slash);
}

YUnicodeString GetParentFolder(const YUnicodeString& path) {
    YUnicodeString leaf;
    return SplitParent(path, leaf);
}

bool GetFullPath(const YUnicodeString& path, YUnicodeString& fullPath,
                 IReportMessageParams& report) {
    return QueryPath(
        [&](char16_t* buffer, DWORD size) { return GetFullPathNameW(path, size, buffer, nullptr); },
        fullPath, report);
}

bool GetLongPath(const YUnicodeString& path, YUnicodeString& longPath,
                 IReportMessageParams& report) {
    YUnicodeString fullPath;
    // The long-path query works on the absolute form, so a relative path is resolved first, and a
    // failure there has already set the report.
    if (!GetFullPath(path, fullPath, report)) {
        return false;
    }
    return QueryPath(
        [&](char16_t* buffer, DWORD size) { return GetLongPathNameW(fullPath, buffer, size); },
        longPath, report);
}

bool CreateFolderRecursive(const YUnicodeString& path, YSecurityDescriptor* descriptor) {
    if (path.IsEmpty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    // The folder itself is tried first, so the usual case, where the parent exists, takes a single
    // call.
    if (CreateFolder(path, descriptor) || GetLastError() == ERROR_ALREADY_EXISTS) {
        return true;
    }
    // Only a missing parent is worth climbing for; any other error is returned as it stands.
    if (GetLastError() != ERROR_PATH_NOT_FOUND) {
        return false;
    }
    const YUnicodeString parent = GetParentFolder(path);
    // Ends the recursion: a relative name without '/' has no parent to create. With only "/a"
    // present, "/a/b/c" fails first, the call for "/a/b" succeeds, and "c" is then created below.
    if (parent.IsEmpty() || parent == path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    if (!CreateFolderRecursive(parent, descriptor)) {
        return false;
    }
    // Another process may have created the folder since the first attempt, so its existence counts
    // as success here too.
    return CreateFolder(path, descriptor) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool ReplaceFile(const YUnicodeString& source, const YUnicodeString& target) {
    return MoveFileExW(source, target, MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool DeleteFilePath(const YUnicodeString& path) {
    return DeleteFileW(path) != FALSE;
}
