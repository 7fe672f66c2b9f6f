// The session database: copying and renaming sessions and folders.
//
// A session is copied value by value through the store and read back before anything is
// removed, so a copy keeps the values this version does not know and a rename never
// loses the session.
#include <algorithm>
#include <vector>

#include "linkdesk/config/folder_order_data.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/messages.h"
#include "profile/profile_store.h"

namespace {

// One stored value of any kind.
struct SessionCopyValue {
    YUnicodeString name;
    YProfileValueKind kind = YProfileValueOther;
    platform::DWORD number = 0;
    YUnicodeString text;
    std::vector<platform::BYTE> bytes;
    std::vector<YUnicodeString> items;

    bool operator==(const SessionCopyValue& other) const = default;
};

// Reads a key's values into a list, one typed getter for each kind. A value enters the list only
// when its getter succeeded, and only the field that belongs to its kind is filled.
// SessionCopyValues uses this both to take the source and to read the copy back.
std::vector<SessionCopyValue> SessionCopyRead(YProfileKey& key) {
    std::vector<SessionCopyValue> values;
    YProfileKeyIterator iterator(key, true);
    SessionCopyValue value;
    while (iterator.Next(value.name, value.kind)) {
        bool read = false;
        if (value.kind == YProfileValueDword) {
            read = key.GetDword(value.name, value.number);
        } else if (value.kind == YProfileValueString) {
            read = key.GetString(value.name, value.text);
        } else if (value.kind == YProfileValueBinary) {
            platform::DWORD size = 0;
            // The call without a buffer only learns the size; bytes is then sized to it and the
            // second call fills it. That second call is skipped when the first one failed.
            read = key.GetBinary(value.name, nullptr, size);
            value.bytes.resize(size);
            read = read && key.GetBinary(value.name, value.bytes.data(), size);
        } else if (value.kind == YProfileValueMultiString) {
            YStringArray list;
            read = key.GetMultiString(value.name, list);
            for (int i = 0; i < list.GetSize(); ++i) {
                value.items.push_back(list[i]);
            }
        }
        if (read) {
            values.push_back(value);
        }
        // The same object serves every pass, so it is reset here. Otherwise the items of one
        // multi-string would be added to those of the next, and leftover fields would enter the
        // comparison, which covers every member whatever the kind.
        value = SessionCopyValue();
    }
    return values;
}

bool SessionCopyWrite(YProfileKey& key, const std::vector<SessionCopyValue>& values) {
    bool written = true;
    for (const SessionCopyValue& value : values) {
        if (value.kind == YProfileValueDword) {
            // The setter stands before "&& written" so that it runs even after an earlier failure:
            // the remaining values are still written, and the result stays false.
            written = key.SetDword(value.name, value.number) && written;
        } else if (value.kind == YProfileValueString) {
            written = key.SetString(value.name, value.text) && written;
        } else if (value.kind == YProfileValueBinary) {
            written = key.SetBinary(value.name, value.bytes.data(),
                                    static_cast<platform::DWORD>(value.bytes.size())) &&
                      written;
        } else {
            // Only multi-strings reach this branch, because SessionCopyRead keeps a value only
            // after one of its four typed reads succeeded.
            YStringArray list;
            for (const YUnicodeString& item : value.items) {
                list.Add(item);
            }
            written = key.SetMultiString(value.name, list) && written;
        }
    }
    return written;
}

// Writes the session's values under the new path (which must not exist) and reads them
// back: true only when the new key holds exactly what the old one holds.
bool SessionCopyValues(const YUnicodeString& source, const YUnicodeString& target) {
    YProfileStore store;
    YProfileKey sourceKey(store.GetRootKey(), SessionDatabase::KeyPath(source));
    std::vector<SessionCopyValue> values = SessionCopyRead(sourceKey);
    // A DWORD of this name counts as the mark whatever its number, and the name is matched without
    // regard to case. A source without it gets the value 1 added to the list, so the copy is
    // written with the mark and the read-back must find it too.
    const bool marked = std::any_of(values.begin(), values.end(), [](const SessionCopyValue& v) {
        return v.kind == YProfileValueDword && v.name.CompareNoCase(u"Is Session") == 0;
    });
    if (!marked) {
        SessionCopyValue isSession;
        isSession.name = u"Is Session";
        isSession.kind = YProfileValueDword;
        isSession.number = 1;
        values.push_back(isSession);
    }
    {
        // The inner block ends this key's lifetime before the target is opened again, so the
        // comparison reads through a fresh key and not the one just written.
        YProfileKey targetKey(store.GetRootKey(), SessionDatabase::KeyPath(target));
        if (!SessionCopyWrite(targetKey, values)) {
            return false;
        }
    }
    YProfileKey written(store.GetRootKey(), SessionDatabase::KeyPath(target));
    // Vector equality covers the order of the values as well as their names, kinds and contents.
    return SessionCopyRead(written) == values;
}

// Appends the folder's children that the list does not hold (its order record aside).
void SessionCopyAddUnlisted(const YUnicodeString& folder, YStringArray& children) {
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), SessionDatabase::KeyPath(folder));
    YProfileKeyIterator iterator(key, false);
    YUnicodeString name;
    while (iterator.Next(name)) {
        if (name.CompareNoCase(ProfileFolderData::kRecordName) != 0 && children.Find(name) < 0) {
            children.Add(name);
        }
    }
}

// A free name in the folder: the name, or with `unique` the first "name (n)" from 1.
bool SessionCopyFreeName(const YUnicodeString& folder, const YUnicodeString& name, bool unique,
                         YUnicodeString& chosen) {
    chosen = name;
    for (int number = 1; SessionDatabase::Exists(folder, chosen); ++number) {
        if (!unique) {
            return false;
        }
        // Each try is built from the original name, so suffixes do not pile up: with "Web" and
        // "Web (1)" taken, the passes give "Web (1)", then "Web (2)", which is free.
        chosen.Format(u"%1 (%2!d!)", name, number);
    }
    return true;
}

// True when `inner` is `outer` or lies below it (names without regard to case).
bool SessionCopyIsWithin(const YUnicodeString& inner, const YUnicodeString& outer) {
    if (inner.GetLength() < outer.GetLength() ||
        inner.Left(outer.GetLength()).CompareNoCase(outer) != 0) {
        return false;
    }
    // The character after the common part must be a backslash: "Work\A" lies within "Work", but
    // "Workshop" does not, although its first four letters match.
    return inner.GetLength() == outer.GetLength() || inner[outer.GetLength()] == u'\\';
}

}  // namespace

// Makes every check before CopyEntry writes anything, and returns the path of the new entry, or an
// empty string after a refusal. The destination may be empty, which stands for the root and needs
// no existence test.
YUnicodeString SessionDatabase::Copy(const YUnicodeString& source,
                                     const YUnicodeString& destinationFolder, bool unique,
                                     const YUnicodeString& neighbour, bool after,
                                     IReportMessageParams* report) {
    if (!CheckPath(source, false, report) || !CheckPath(destinationFolder, true, report)) {
        return YUnicodeString();
    }
    if (!Exists(source)) {
        Refuse(report, LDK_E_SESSION_NOT_FOUND, source);
        return YUnicodeString();
    }
    if (!destinationFolder.IsEmpty() &&
        (!Exists(destinationFolder) || !IsFolder(destinationFolder))) {
        Refuse(report, LDK_E_SESSION_NOT_FOUND, destinationFolder);
        return YUnicodeString();
    }
    // Without this test the recursion in CopyEntry would not end. Copying "Work" into "Work\A"
    // first makes "Work\A\Work"; reading the children of "Work\A" then finds that new folder,
    // copies it, and so on ever deeper.
    if (IsFolder(source) && SessionCopyIsWithin(destinationFolder, source)) {
        Refuse(report, LDK_E_SESSION_COPY_INTO_ITSELF, source);
        return YUnicodeString();
    }
    YUnicodeString name;
    if (!SessionCopyFreeName(destinationFolder, NameOf(source), unique, name)) {
        Refuse(report, LDK_E_SESSION_ENTRY_EXISTS, JoinPath(destinationFolder, NameOf(source)));
        return YUnicodeString();
    }
    return CopyEntry(source, destinationFolder, name, neighbour, after, report);
}

// Copies a session directly and a folder by calling itself for each child. The caller must have
// made sure that the name is free in the folder: Copy does so with SessionCopyFreeName, Rename
// with its own existence test. An empty result means failure.
YUnicodeString SessionDatabase::CopyEntry(const YUnicodeString& source,
                                          const YUnicodeString& folder, const YUnicodeString& name,
                                          const YUnicodeString& neighbour, bool after,
                                          IReportMessageParams* report) {
    const YUnicodeString target = JoinPath(folder, name);
    if (!IsFolder(source)) {
        if (!SessionCopyValues(source, target)) {
            Refuse(report, LDK_E_SESSION_NOT_SAVED, target);
            return YUnicodeString();
        }
        // The display order learns of the session only after its values were read back and
        // matched, so a failed copy is not entered there.
        ProfileFolderData(folder, sortFlag_).InsertSession(name, neighbour, after);
        return target;
    }
    // The children are taken before anything is written: subfolders and sessions in display
    // order, then those the lists hide (dot names), so that nothing is left behind.
    const ProfileFolderData sourceOrder(source, sortFlag_);
    YStringArray children;
    sourceOrder.GetFolderList(children);
    sourceOrder.GetSessionList(children);
    SessionCopyAddUnlisted(source, children);
    if (!InsertFolder(folder, name, neighbour, after, report)) {
        return YUnicodeString();
    }
    if (sourceOrder.IsExpanded() && !IsExpanded(target, true)) {
        Refuse(report, LDK_E_SESSION_NOT_SAVED, target);
        return YUnicodeString();
    }
    for (int i = 0; i < children.GetSize(); ++i) {
        const YUnicodeString& child = children[i];
        // Children keep their names, since the target folder was only just made. A failure at any
        // depth returns an empty path through every level above and stops the copy.
        if (CopyEntry(JoinPath(source, child), target, child, YUnicodeString(), true, report)
                .IsEmpty()) {
            return YUnicodeString();
        }
    }
    return target;
}

bool SessionDatabase::Rename(const YUnicodeString& path, const YUnicodeString& newName,
                             const YUnicodeString& neighbour, IReportMessageParams* report) {
    if (!CheckPath(path, false, report) || !CheckName(newName, report)) {
        return false;
    }
    if (!Exists(path)) {
        return Refuse(report, LDK_E_SESSION_NOT_FOUND, path);
    }
    const YUnicodeString oldName = NameOf(path);
    // An unchanged name is a success with nothing written; the neighbour is not looked at.
    if (newName == oldName) {
        return true;
    }
    // A change of case only must skip the existence test, which would find the entry itself and
    // refuse.
    const bool caseOnly = newName.CompareNoCase(oldName) == 0;
    if (!caseOnly && Exists(ParentOf(path), newName)) {
        return Refuse(report, LDK_E_SESSION_ENTRY_EXISTS, JoinPath(ParentOf(path), newName));
    }
    if (caseOnly) {
        // The store compares names without regard to case: the entry goes through a
        // temporary name so that the old and the new spelling never meet.
        YUnicodeString temporary;
        // With unique set, SessionCopyFreeName can only return true, so its result needs no test.
        SessionCopyFreeName(ParentOf(path), YUnicodeString(u"__") + oldName + u"__", true,
                            temporary);
        // "web" to "Web" runs as "web" to "__web__", then "__web__" to "Web". Both steps change
        // more than the case, so neither call comes back into this branch. The second step runs
        // only when the first succeeded.
        return Rename(path, temporary, neighbour, report) &&
               Rename(JoinPath(ParentOf(path), temporary), newName, neighbour, report);
    }
    return IsFolder(path) ? RenameFolder(path, newName, neighbour, report)
                          : RenameSession(path, newName, neighbour, report);
}

bool SessionDatabase::RenameSession(const YUnicodeString& path, const YUnicodeString& newName,
                                    const YUnicodeString& neighbour, IReportMessageParams* report) {
    const YUnicodeString parent = ParentOf(path);
    const YUnicodeString target = JoinPath(parent, newName);
    if (!SessionCopyValues(path, target)) {
        return Refuse(report, LDK_E_SESSION_NOT_SAVED, target);
    }
    ProfileFolderData(parent, sortFlag_).InsertSession(newName, neighbour, true);
    // The old session is removed last, after the copy was verified and the new name entered in the
    // order. When the removal fails the result is false, though the new session is already
    // complete.
    return Remove(path, report);
}

bool SessionDatabase::RenameFolder(const YUnicodeString& path, const YUnicodeString& newName,
                                   const YUnicodeString& neighbour, IReportMessageParams* report) {
    // The copy goes into the folder's own parent under another name, so it is never inside its
    // source. The old tree is removed only after every child was copied.
    if (CopyEntry(path, ParentOf(path), newName, neighbour, true, report).IsEmpty()) {
        return false;
    }
    return Remove(path, report);
}
