// The session database: paths, lookups, lists and enumeration (nothing here writes).
#include "linkdesk/config/session_database.h"

#include "linkdesk/config/folder_order_data.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/store_names.h"
#include "linkdesk/messages.h"
#include "profile/profile_store.h"

namespace {

// Reads the tree of stored sessions: it turns paths into store keys, tells sessions from folders,
// loads configurations and lists or walks folders. KeyPath maps a path to its key, which is opened
// through a YProfileStore local to the method, so no store stays open between calls. Exists and
// IsFolder take a path as given, so Lookup, HasChildren and ExpandPaths run CheckPath before them.
// Display order comes from ProfileFolderData, while EnumAllSessions follows the key iterator.
constexpr char16_t kSessionDatabaseRoot[] = u"Sessions";
constexpr char16_t kSessionDatabaseDefault[] = u"Default";

// Calls itself for each subfolder with the path built so far and hands the context through
// untouched. The key given to the callback lives only until that call returns, so a callback must
// not keep its address.
void SessionDatabaseEnumerate(YProfileKey& folderKey, const YUnicodeString& folder,
                              SessionDatabase::EnumSessionsCallback callback, void* context) {
    YProfileKeyIterator children(folderKey, false);
    YUnicodeString name;
    while (children.Next(name)) {
        // The order record is a child key like the entries, but it is neither a session nor a
        // folder, so it must not reach the test below.
        if (name == ProfileFolderData::kRecordName) {
            continue;
        }
        YProfileKey child(folderKey, name);
        const YUnicodeString path = SessionDatabase::JoinPath(folder, name);
        if (SessionDatabase::IsFolder(child)) {
            SessionDatabaseEnumerate(child, path, callback, context);
        } else {
            callback(child, path, name, context);
        }
    }
}

}  // namespace

bool SessionDatabase::Refuse(IReportMessageParams* report, platform::DWORD id,
                             const YUnicodeString& insert) {
    // The constant false lets a caller refuse and return in one statement.
    FillLinkdeskReport(report, id, insert);
    return false;
}

// The empty path gives "Sessions" without a trailing backslash; "Work\Mail" gives
// "Sessions\Work\Mail".
YUnicodeString SessionDatabase::KeyPath(const YUnicodeString& path) {
    YUnicodeString key(kSessionDatabaseRoot);
    if (!path.IsEmpty()) {
        key += u'\\';
        key += path;
    }
    return key;
}

YUnicodeString SessionDatabase::JoinPath(const YUnicodeString& folder, const YUnicodeString& name) {
    // A name in the root stays bare, because a leading backslash would put an empty part in front
    // of it.
    if (folder.IsEmpty()) {
        return name;
    }
    YUnicodeString path(folder);
    path += u'\\';
    path += name;
    return path;
}

YUnicodeString SessionDatabase::ParentOf(const YUnicodeString& path) {
    const int slash = path.ReverseFind(u'\\');
    // For "Work\Mail" the backslash is at 4 and Left(4) gives "Work". A path without a backslash
    // lies in the root, whose path is empty.
    return slash < 0 ? YUnicodeString() : path.Left(slash);
}

YUnicodeString SessionDatabase::NameOf(const YUnicodeString& path) {
    // Without a backslash ReverseFind gives -1, so Mid(0) returns the whole path; for "Work\Mail"
    // it is Mid(5), which is "Mail".
    return path.Mid(path.ReverseFind(u'\\') + 1);
}

bool SessionDatabase::CheckName(const YUnicodeString& name, IReportMessageParams* report) {
    if (!CheckStoreName(name, report)) {
        return false;
    }
    // A backslash inside a name would become a level of its own once JoinPath has put the name
    // into a path, and the entry would land in another folder.
    if (name == u"." || name.Find(u'\\') >= 0) {
        Refuse(report, LDK_E_INVALID_STORE_NAME, name);
        return false;
    }
    return true;
}

bool SessionDatabase::CheckPath(const YUnicodeString& path, bool rootAllowed,
                                IReportMessageParams* report) {
    if (path.IsEmpty()) {
        if (!rootAllowed) {
            Refuse(report, LDK_E_SESSION_PATH_INVALID, path);
        }
        return rootAllowed;
    }
    int start = 0;
    while (true) {
        const int slash = path.Find(u'\\', start);
        // For "A\B" the first pass takes Mid(0, 1), "A", and start becomes 2; the second finds no
        // further backslash and takes "B" up to the end. A trailing backslash leaves an empty last
        // part, which is checked like the others.
        const YUnicodeString part = slash < 0 ? path.Mid(start) : path.Mid(start, slash - start);
        // The part is checked without the report, so that the message below names the whole path
        // and not just one part.
        if (!CheckName(part, nullptr)) {
            Refuse(report, LDK_E_SESSION_PATH_INVALID, path);
            return false;
        }
        if (slash < 0) {
            return true;
        }
        start = slash + 1;
    }
}

bool SessionDatabase::CheckFolderPath(const YUnicodeString& folder, IReportMessageParams* report) {
    int end = 0;
    while (!folder.IsEmpty()) {
        end = folder.Find(u'\\', end);
        // Walks down from the top: for "A\B\C" it tests "A", then "A\B", then the whole path. A
        // level that does not exist yet passes, since only a session in the way is refused.
        const YUnicodeString above = end < 0 ? folder : folder.Left(end);
        if (Exists(above) && !IsFolder(above)) {
            return Refuse(report, LDK_E_SESSION_ENTRY_EXISTS, above);
        }
        if (end < 0) {
            break;
        }
        ++end;
    }
    return true;
}

bool SessionDatabase::IsFolder(YProfileKey& key) {
    platform::DWORD isSession = 0;
    // Only the presence of the value decides, not what it holds: a key with "Is Session" set to 0
    // is still a session.
    return !key.GetDword(u"Is Session", isSession);
}

bool SessionDatabase::IsFolder(const YUnicodeString& path) {
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), KeyPath(path));
    return IsFolder(key);
}

bool SessionDatabase::IsHidden(YProfileKey& key) {
    return key.IsHidden(IsFolder(key));
}

bool SessionDatabase::Exists(const YUnicodeString& path) {
    // The root has no parent to be looked up in, so its own key is sought directly below the
    // store's root.
    if (path.IsEmpty()) {
        YProfileStore store;
        return store.GetRootKey().SubKeyExists(kSessionDatabaseRoot);
    }
    return Exists(ParentOf(path), NameOf(path));
}

bool SessionDatabase::Exists(const YUnicodeString& folder, const YUnicodeString& name) {
    YProfileStore store;
    YProfileKey folderKey(store.GetRootKey(), KeyPath(folder));
    return folderKey.SubKeyExists(name);
}

ISessionConfig* SessionDatabase::Lookup(const YUnicodeString& path) {
    if (path.IsEmpty() || !CheckPath(path, false, nullptr)) {
        return nullptr;
    }
    if (!Exists(path)) {
        // "Default" can be loaded before it has ever been stored; it is then built without a key.
        return path == kSessionDatabaseDefault ? MakeSessionConfig(kSessionDatabaseDefault, nullptr)
                                               : nullptr;
    }
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), KeyPath(path));
    if (IsFolder(key)) {
        return nullptr;
    }
    ISessionConfig* config = MakeSessionConfig(NameOf(path), &key);
    if (config != nullptr) {
        // MakeSessionConfig is given only the last part of the path. The full path is set here,
        // because Save later takes the target key from it.
        config->SetSessionPath(path);
    }
    return config;
}

ISessionConfig* SessionDatabase::GetSessionConfig(const YUnicodeString& path,
                                                  const YUnicodeString& name) {
    YProfileStore store;
    const bool valid = CheckPath(path, false, nullptr);
    YProfileKey key(store.GetRootKey(), KeyPath(path));
    // A path that fails the check gives a configuration built without a key, and the path is still
    // set on it. Unlike Lookup, this tests neither whether the entry exists nor whether it is a
    // folder.
    ISessionConfig* config = MakeSessionConfig(name, valid ? &key : nullptr);
    if (config != nullptr) {
        config->SetSessionPath(path);
    }
    return config;
}

void SessionDatabase::EnumAllSessions(EnumSessionsCallback callback, void* context) {
    YProfileStore store;
    YProfileKey root(store.GetRootKey(), kSessionDatabaseRoot);
    // Starting with an empty folder path makes the reported paths relative to "Sessions", as the
    // other methods expect them.
    SessionDatabaseEnumerate(root, YUnicodeString(), callback, context);
}

bool SessionDatabase::HasChildren(const YUnicodeString& path) {
    if (!CheckPath(path, true, nullptr) || !Exists(path)) {
        return false;
    }
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), KeyPath(path));
    YProfileKeyIterator children(key, false);
    YUnicodeString name;
    while (children.Next(name)) {
        // A folder holding nothing but these two names counts as having no children; the first
        // other name settles the answer.
        if (name != kSessionDatabaseDefault && name != ProfileFolderData::kRecordName) {
            return true;
        }
    }
    return false;
}

void SessionDatabase::GetSessionList(const YUnicodeString& folder, YStringArray& names) {
    // A refused path leaves the list as it was, and the caller gets no sign of it.
    if (CheckPath(folder, true, nullptr)) {
        ProfileFolderData(folder, sortFlag_).GetSessionList(names);
    }
}

void SessionDatabase::GetFolderList(const YUnicodeString& folder, YStringArray& names) {
    if (CheckPath(folder, true, nullptr)) {
        ProfileFolderData(folder, sortFlag_).GetFolderList(names);
    }
}

bool SessionDatabase::IsExpanded(const YUnicodeString& folder) {
    return CheckPath(folder, true, nullptr) && ProfileFolderData(folder, sortFlag_).IsExpanded();
}

SessionDatabase::FolderListing SessionDatabase::ReadFolder(const YUnicodeString& folder,
                                                           YStringArray& names) {
    if (!CheckPath(folder, true, nullptr)) {
        return {};
    }
    const ProfileFolderData data(folder, sortFlag_);
    data.GetFolderList(names);
    // The values fill FolderListing by position, so their order must follow its fields. The second
    // is negated because the field says that nothing is left to save.
    return {data.IsExpanded(), !data.HasUnsavedValues(), data.HasChildren()};
}

bool SessionDatabase::IsExpanded(const YUnicodeString& folder, bool expanded) {
    // Never makes a folder, nor a folder inside a session's key.
    if (!CheckPath(folder, true, nullptr) ||
        (!folder.IsEmpty() && (!Exists(folder) || !IsFolder(folder)))) {
        return false;
    }
    ProfileFolderData data(folder, sortFlag_);
    data.SetExpanded(expanded);
    return data.Save();
}

std::optional<bool> SessionDatabase::StoredExpansion(const YUnicodeString& folder) {
    if (!CheckPath(folder, true, nullptr)) {
        return std::nullopt;
    }
    return ProfileFolderData::ReadExpanded(folder);
}

void SessionDatabase::ExpandPaths(const YStringArray& paths, YStringArray& sessions,
                                  YStringArray& missing) {
    // The outputs are emptied before the paths are read, so neither may be the same array as the
    // input.
    sessions.RemoveAll();
    missing.RemoveAll();
    // Folders still to expand, each followed by its subfolders before the next path.
    for (int i = 0; i < paths.GetSize(); ++i) {
        const YUnicodeString& path = paths[i];
        if (!CheckPath(path, true, nullptr) || !Exists(path)) {
            missing.Add(path);
            continue;
        }
        if (!IsFolder(path)) {
            sessions.Add(path);
            continue;
        }
        ProfileFolderData data(path, sortFlag_);
        YStringArray names;
        data.GetSessionList(names);
        for (int n = 0; n < names.GetSize(); ++n) {
            sessions.Add(JoinPath(path, names[n]));
        }
        YStringArray folders;
        data.GetFolderList(folders);
        for (int n = 0; n < folders.GetSize(); ++n) {
            // GetFolderList gives bare names, but the nested call needs paths from the root.
            folders[n] = JoinPath(path, folders[n]);
        }
        // The nested call empties the lists it is given. Each level therefore collects into lists
        // of its own and appends them afterwards; passing the outer lists down would lose what was
        // found so far.
        YStringArray nestedSessions;
        YStringArray nestedMissing;
        ExpandPaths(folders, nestedSessions, nestedMissing);
        for (int n = 0; n < nestedSessions.GetSize(); ++n) {
            sessions.Add(nestedSessions[n]);
        }
        for (int n = 0; n < nestedMissing.GetSize(); ++n) {
            missing.Add(nestedMissing[n]);
        }
    }
}

bool SessionDatabase::IsEmpty() {
    ProfileFolderData data(YUnicodeString(), sortFlag_);
    YStringArray sessions;
    YStringArray folders;
    data.GetSessionList(sessions);
    data.GetFolderList(folders);
    // The session is only counted, not compared with "Default", so a single session of another
    // name also makes the root count as empty.
    return sessions.GetSize() == 1 && folders.IsEmpty();
}

YUnicodeString SessionDatabase::GetUniqueSessionName(const YUnicodeString& name) {
    YUnicodeString candidate(name);
    // With "Web" and "Web (2)" taken, the candidates are "Web", "Web (2)" and then "Web (3)",
    // which is returned. Each is formatted from the original name, so the suffixes do not pile up.
    for (int number = 2; Exists(candidate); ++number) {
        candidate.Format(u"%1 (%2!d!)", name, number);
    }
    return candidate;
}
