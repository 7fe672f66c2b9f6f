// SessionKeyPaths: where the session database keeps its sessions and folders in the
// configuration store, and how the logical paths of sessions ("Folder\Session") are joined
// and split. The session database and a folder's display-order record both build their
// store keys here.
#pragma once

#include "foundation/strings.h"

struct SessionKeyPaths {
    // The store key that holds every session and folder.
    static constexpr const char16_t* kSessionsRoot = u"Sessions";
    // The session whose settings new sessions start from.
    static constexpr const char16_t* kDefaultSession = u"Default";

    // "Sessions", or "Sessions\" and the path.
    static YUnicodeString KeyPath(const YUnicodeString& path);
    // The folder and the name joined (the name alone for the root).
    static YUnicodeString JoinPath(const YUnicodeString& folder, const YUnicodeString& name);
    // The part before the last backslash (empty when there is none), and the part after.
    static YUnicodeString ParentOf(const YUnicodeString& path);
    static YUnicodeString NameOf(const YUnicodeString& path);
};
