// Full and long path names, and moving files by renaming.
#include "platform/path_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files_object.h"
#include "platform/text.h"

namespace platform {

namespace {

// The current folder, or empty with the last error.
std::u16string CurrentFolder() {
    // The buffer doubles from 256 bytes until the folder fits, so a 700-byte path succeeds on the
    // third call, with 1024. ERANGE is the one error that means "too small"; any other ends the
    // search with an empty result and the last error set.
    std::vector<char> buffer(256);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            SetLastErrorFromErrno();
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    return ToUtf16(buffer.data(), CP_UTF8);
}

// The absolute, lexically normalised form of `path` (see path_calls.h).
bool FullPath(std::u16string_view path, std::u16string& full) {
    std::u16string text;
    // `path` must not be empty, since front() needs a character; GetFullPathNameW turns empty
    // names away before calling.
    if (path.front() != u'/') {
        text = CurrentFolder();
        if (text.empty()) {
            return false;
        }
        text.push_back(u'/');
    }
    text.append(path);
    // Noted before the split, because the loop drops empty segments and with them the trace of a
    // final slash.
    const bool trailingSlash = text.back() == u'/';
    std::vector<std::u16string_view> segments;
    // The segments are views into `text`, so it must stay unchanged until `full` has been built
    // from them.
    const std::u16string_view view(text);
    for (std::size_t at = 0; at < view.size();) {
        // The last segment has no slash after it: find gives npos, which min turns into the text's
        // end, and the step past it ends the loop.
        const std::size_t slash = std::min(view.find(u'/', at), view.size());
        const std::u16string_view segment = view.substr(at, slash - at);
        if (segment == u"..") {
            // With nothing left to take away, ".." is dropped, so "/../a" becomes "/a".
            if (!segments.empty()) {
                segments.pop_back();
            }
        } else if (!segment.empty() && segment != u".") {
            segments.push_back(segment);
        }
        at = slash + 1;
    }
    full.clear();
    for (const std::u16string_view segment : segments) {
        full.push_back(u'/');
        full.append(segment);
    }
    // "/a/./b//../c/" leaves the segments a and c and gives "/a/c/"; "/a/.." leaves none and gives
    // "/" rather than an empty text.
    if (full.empty() || trailingSlash) {
        full.push_back(u'/');
    }
    return true;
}

// Copies `text` into the caller's buffer by the platform's size rules.
DWORD CopyOut(const std::u16string& text, char16_t* buffer, DWORD size) {
    const auto length = static_cast<DWORD>(text.size());
    // The terminator needs room too. For "/tmp" a size of 4 returns 5 and writes nothing, while a
    // size of 5 copies the text and returns 4.
    if (buffer == nullptr || size <= length) {
        return length + 1;
    }
    std::copy(text.begin(), text.end(), buffer);
    buffer[length] = u'\0';
    return length;
}

// True when no open of this process keeps the file at `path` from being renamed.
bool MayRename(const std::string& path) {
    struct stat status {};
    // A path that can't be examined counts as movable, which lets a replacing move go ahead when
    // its target does not exist yet. lstat looks at a link itself, as rename does.
    return ::lstat(path.c_str(), &status) != 0 || files::CanDelete(files::IdentityOf(status));
}

bool PathExists(const std::string& path) {
    struct stat status {};
    // lstat makes a link whose target is gone count as existing, since its name is taken all the
    // same.
    return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace

DWORD GetFullPathNameW(const char16_t* path, DWORD size, char16_t* buffer, char16_t** filePart) {
    if (filePart != nullptr) {
        *filePart = nullptr;
    }
    if (path == nullptr || *path == u'\0') {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::u16string full;
    if (!FullPath(path, full)) {
        return 0;
    }
    const DWORD result = CopyOut(full, buffer, size);
    // CopyOut returns the bare length only after copying; a short or null buffer gives length + 1.
    // So `buffer` is known to hold the text here, and the offset after the last '/' is valid in
    // it.
    if (result == full.size() && filePart != nullptr && full.back() != u'/') {
        *filePart = buffer + full.rfind(u'/') + 1;
    }
    return result;
}

DWORD GetLongPathNameW(const char16_t* shortPath, char16_t* longPath, DWORD size) {
    if (shortPath == nullptr || *shortPath == u'\0') {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    const std::string native = files::NativePath(shortPath);
    struct stat status {};
    // stat follows links, so a link that leads nowhere fails here. On success the caller's own
    // text is copied out, not the native form.
    if (::stat(native.c_str(), &status) != 0) {
        files::SetLastErrorForPath(errno, native);
        return 0;
    }
    return CopyOut(shortPath, longPath, size);
}

BOOL MoveFileW(const char16_t* existingName, const char16_t* newName) {
    return MoveFileExW(existingName, newName, 0);
}

BOOL MoveFileExW(const char16_t* existingName, const char16_t* newName, DWORD flags) {
    const std::string source = files::NativePath(existingName);
    const std::string target = files::NativePath(newName);
    if (source.empty() || target.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    // Checked up front so that a later ENOENT from the rename can be put down to the target's
    // folder.
    if (!PathExists(source)) {
        files::SetLastErrorForPath(ENOENT, source);
        return FALSE;
    }
    const bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
    // The target's opens matter only when it would be replaced; otherwise an existing target makes
    // the rename itself fail.
    if (!MayRename(source) || (replace && !MayRename(target))) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    int result;
    if (replace) {
        result = ::rename(source.c_str(), target.c_str());
    } else {
        // RENAME_NOREPLACE has the kernel test for the target and rename in one step.
        result = ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
        if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without the exclusive rename: test first, then rename.
            if (PathExists(target)) {
                // `result` is still nonzero, so this errno reaches the switch below and is
                // reported as ERROR_ALREADY_EXISTS.
                errno = EEXIST;
            } else {
                result = ::rename(source.c_str(), target.c_str());
            }
        }
    }
    if (result == 0) {
        return TRUE;
    }
    switch (errno) {
        case EEXIST:
        // rename gives ENOTEMPTY when a folder would replace one that has entries.
        case ENOTEMPTY:
            SetLastError(ERROR_ALREADY_EXISTS);
            break;
        case EXDEV:
            SetLastError(ERROR_NOT_SAME_DEVICE);
            break;
        case ENOENT:
            SetLastError(
                ERROR_PATH_NOT_FOUND);  // the source exists: the target's folder is missing
            break;
        default:
            SetLastErrorFromErrno();
            break;
    }
    return FALSE;
}

}  // namespace platform
