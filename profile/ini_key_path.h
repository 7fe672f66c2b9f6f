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
// folder or name something else than asked: a path with such a name is not valid, and
// its key holds nothing and refuses every write.
#pragma once

#include <vector>

#include "foundation/strings.h"

class YIniKeyPath {
public:
    // The root key of a store on that folder (trailing '/' are dropped, so that the root's
    // values file is a sibling of the folder).
    explicit YIniKeyPath(const YUnicodeString& rootFolder);

    // The key at the relative path (names joined by backslashes) below this one; an empty
    // path is the same key. The result is not valid when this one is not or when a name
    // of the path is refused.
    YIniKeyPath Child(const YUnicodeString& relativePath) const;

    bool IsValid() const { return valid_; }

    // The key's folder and values file as they are found now (see above).
    YUnicodeString ResolveFolder() const;
    YUnicodeString ResolveValuesFile() const;

    // True when a name may stand in a key path.
    static bool IsValidName(const YUnicodeString& name);

private:
    // The parent folder of the last name, resolved.
    YUnicodeString ResolveParent() const;

    YUnicodeString root_;
    std::vector<YUnicodeString> names_;
    bool valid_ = true;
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
