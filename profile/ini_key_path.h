// Where an INI key lives on disk.
//
// A key is the store's root folder and a list of names below it (the logical path
// "A\B\C" gives the names A, B and C). Its folder is the root joined with the names by
// '/', and its values file that folder's path with ".ini" appended: a sibling of the
// folder, not inside it (the root key's own values file lies beside the root folder).
//
// Names are matched the way the store's names compare: each is looked for by its exact
// spelling first, then without regard to case (locale-independent folding) among the
// entries of its parent folder, so the key "Global" finds "global.ini" and the sub-key
// "Old" finds "Old.INI". A name found nowhere keeps the spelling given, which is the one
// that new folders and files are created with.
//
// A name that is empty, "." or "..", or holds '/' or NUL would leave the configuration
// folder or name something else than asked: a path with such a name is not valid
// (ERROR_INVALID_NAME), and its key holds nothing and refuses every write. So is a path
// beyond the limits below (ERROR_FILENAME_EXCED_RANGE).
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/strings.h"
#include "platform/types.h"

// Limits of a key path below the store's root. An operation on a path that is not there as
// spelled looks up each name of the path in its folder, each lookup walking the path so
// far, so the cost grows with the square of the depth. The depth is the registry's; the
// length (names and the backslashes between them) leaves room, within the file system's
// 4096-byte paths, for the configuration folder's own path and for characters that take
// several bytes.
constexpr std::size_t kMaxIniKeyDepth = 512;
constexpr int kMaxIniKeyPathLength = 2048;

class YIniKeyPath {
public:
    // The root key of a store on that folder (trailing '/' are dropped, so that the root's
    // values file is a sibling of the folder).
    explicit YIniKeyPath(const YUnicodeString& rootFolder);

    // The key at the relative path (names joined by backslashes) below this one; an empty
    // path is the same key. The result is not valid when this one is not, when a name of
    // the path is refused, or when the whole path below the root is beyond the limits.
    YIniKeyPath Child(const YUnicodeString& relativePath) const;

    bool IsValid() const { return error_ == 0; }
    // Why the path is not valid (ERROR_INVALID_NAME or ERROR_FILENAME_EXCED_RANGE); 0 for
    // a valid path.
    platform::DWORD GetError() const { return error_; }

    // The key's folder and values file as they are found now (see above).
    YUnicodeString ResolveFolder() const;
    YUnicodeString ResolveValuesFile() const;
    // The values file's path with the names as they are spelled.
    YUnicodeString ExactValuesFile() const;

    // True when a name may stand in a key path.
    static bool IsValidName(const YUnicodeString& name);

private:
    // The parent folder of the last name, resolved.
    YUnicodeString ResolveParent() const;
    // The root joined with the first `count` names as they are spelled.
    YUnicodeString ExactPath(std::size_t count) const;

    YUnicodeString root_;
    std::vector<YUnicodeString> names_;
    // The names' length with the backslashes between them.
    int length_ = 0;
    platform::DWORD error_ = 0;
};

// The sub-keys that the entries of a key's folder stand for, in the folder's order: each
// folder by its name, each values file by its name without ".ini" (in any case). Only names
// that open their entry again are given: not "." or "..", and none holding a backslash.
std::vector<YUnicodeString> ListSubKeyNames(const YUnicodeString& folder);

// True when `a` comes before `b` in code-unit order: the order among names that are equal
// without regard to case.
bool CodeUnitsBefore(const YUnicodeString& a, const YUnicodeString& b);

// The entry of the folder that the name means: `name` itself when it exists, else the
// entry of the same name without regard to case (folders only when `wantFolder`, files only
// otherwise; the first in code-unit order when several match), else `name`. The result is
// the folder joined with that entry.
YUnicodeString FindEntryNoCase(const YUnicodeString& folder, const YUnicodeString& name,
                               bool wantFolder);
