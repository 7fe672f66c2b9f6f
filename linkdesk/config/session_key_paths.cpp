// The store keys and logical paths of the session database.
#include "linkdesk/config/session_key_paths.h"

// Builds store keys and splits logical paths by string work alone, without touching the store. An
// empty path or folder means the root, so no backslash is added for it.
YUnicodeString SessionKeyPaths::KeyPath(const YUnicodeString& path) {
    YUnicodeString key(kSessionsRoot);
    if (!path.IsEmpty()) {
        key += u'\\';
        key += path;
    }
    return key;
}

YUnicodeString SessionKeyPaths::JoinPath(const YUnicodeString& folder, const YUnicodeString& name) {
    if (folder.IsEmpty()) {
        return name;
    }
    YUnicodeString path(folder);
    path += u'\\';
    path += name;
    return path;
}

YUnicodeString SessionKeyPaths::ParentOf(const YUnicodeString& path) {
    const int slash = path.ReverseFind(u'\\');
    return slash < 0 ? YUnicodeString() : path.Left(slash);
}

YUnicodeString SessionKeyPaths::NameOf(const YUnicodeString& path) {
    // Without a backslash the search gives -1, so Mid starts at 0 and returns the whole path.
    return path.Mid(path.ReverseFind(u'\\') + 1);
}
