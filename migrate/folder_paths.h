// How the utility compares folders.
//
// Texts are normalised by removing trailing '/' and '\' (never the root itself). Whether
// two folders are one is decided by the file system, not by their texts: two existing
// folders are the same when they are the same file (device and inode), so a link or a
// second mount of a folder is caught; a folder that does not exist yet is compared by its
// nearest existing parent resolved plus the rest of its text. A folder lies inside another
// only when the other's resolved path is followed by a separator, so "/old" does not hold
// "/older".
#pragma once

#include <string>

#include "foundation/strings.h"

// The path as the file system spells it (UTF-8).
std::string NativePath(const YUnicodeString& path);

YUnicodeString NormaliseFolder(const YUnicodeString& path);
bool IsSameFolder(const YUnicodeString& a, const YUnicodeString& b);
// `inner` is below `outer` (not equal to it).
bool IsFolderInside(const YUnicodeString& inner, const YUnicodeString& outer);
// Either folder is the other or holds it.
bool FoldersOverlap(const YUnicodeString& a, const YUnicodeString& b);
// `value` equals `prefix` or continues it after a '/' or '\' (text only, case-sensitive).
bool StartsWithFolder(const YUnicodeString& value, const YUnicodeString& prefix);
