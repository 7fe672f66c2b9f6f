// Folder texts and folder identity.
#include "migrate/folder_paths.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/text.h"

namespace {

// The path with links and "." and ".." resolved as far as it exists.
std::filesystem::path Resolved(const YUnicodeString& path) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(
        std::filesystem::absolute(NativePath(path), error), error);
    // If resolving fails, the text is used as it stands, so the callers still have a path to
    // compare.
    return error ? std::filesystem::path(NativePath(path)) : resolved;
}

bool IsSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

}  // namespace

std::string NativePath(const YUnicodeString& path) {
    return platform::FromUtf16(ToU16View(path), platform::CP_UTF8);
}

YUnicodeString NormaliseFolder(const YUnicodeString& path) {
    int length = path.GetLength();
    // Stops at one character: "/a//" becomes "/a", while "/" stays "/".
    while (length > 1 && IsSeparator(path[length - 1])) {
        --length;
    }
    return path.Left(length);
}

bool IsSameFolder(const YUnicodeString& a, const YUnicodeString& b) {
    struct stat first {};
    struct stat second {};
    // Device and inode decide only when stat succeeds for both folders; if either fails, the
    // resolved paths are compared.
    if (::stat(NativePath(a).c_str(), &first) == 0 && ::stat(NativePath(b).c_str(), &second) == 0) {
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }
    return Resolved(a) == Resolved(b);
}

bool IsFolderInside(const YUnicodeString& inner, const YUnicodeString& outer) {
    const std::string in = Resolved(inner).string();
    std::string out = Resolved(outer).string();
    // The root already ends in '/'; a second one would make "//", with which no resolved path
    // below the root begins.
    if (out.empty() || out.back() != '/') {
        out += '/';
    }
    return in.size() > out.size() && in.compare(0, out.size(), out) == 0;
}

bool FoldersOverlap(const YUnicodeString& a, const YUnicodeString& b) {
    return IsSameFolder(a, b) || IsFolderInside(a, b) || IsFolderInside(b, a);
}

bool StartsWithFolder(const YUnicodeString& value, const YUnicodeString& prefix) {
    const int length = prefix.GetLength();
    // An empty prefix matches nothing. The length test also keeps the index in value[length] below
    // within the text.
    if (length == 0 || value.GetLength() < length || value.Left(length) != prefix) {
        return false;
    }
    // The last test serves a prefix that itself ends in a separator: "/old/" matches "/old/x",
    // although the character after the prefix is 'x'.
    return value.GetLength() == length || IsSeparator(value[length]) ||
           IsSeparator(prefix[length - 1]);
}
