// The session database: inserting, saving, removing and reordering entries, and changes
// applied to every session.
#include "foundation/report.h"
#include "linkdesk/config/folder_order_data.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/settings_not_saved.h"
#include "linkdesk/messages.h"
#include "profile/profile_data.h"
#include "profile/profile_store.h"

namespace {

// Adds, saves, removes and reorders entries of the session tree, and applies one change to all
// stored sessions. Insertions and removals check the path first, then write or delete the key, and
// touch the parent's ProfileFolderData only once the store has taken the change, so a failure
// leaves the order alone. Save passes a session that is not stored yet on to InsertSession. The
// bulk methods hand a small struct through EnumAllSessions as the context, and their callbacks
// work on each session's open key.
constexpr char16_t kSessionChangesDefault[] = u"Default";

// True when the key has sub-keys of its own.
bool SessionChangesHasSubKeys(YProfileKey& key) {
    YProfileKeyIterator children(key, false);
    YUnicodeString name;
    return children.Next(name);
}

// Holds the input and the running totals together, because a callback gets a single context
// pointer. The delta is borrowed from the caller and not released here.
struct SessionChangesDelta {
    ISessionConfig* delta;
    GlobalChangeTally tally;
};

void SessionChangesApplyDelta(YProfileKey& key, const YUnicodeString& path,
                              const YUnicodeString& name, void* context) {
    auto& work = *static_cast<SessionChangesDelta*>(context);
    ++work.tally.total;
    // Such a session is already in the total but never in the changed count, so the two numbers
    // differ when sessions were left alone.
    if (!key.IsWritable()) {
        return;
    }
    ISessionConfig* config = MakeSessionConfig(name, &key);
    if (config == nullptr) {
        return;
    }
    config->SetSessionPath(path);
    config->Checkpoint();
    auto* values = dynamic_cast<YProfileData*>(config);
    const auto* delta = dynamic_cast<const YProfileData*>(work.delta);
    if (values != nullptr && delta != nullptr) {
        values->ApplyDelta(delta);
    }
    // Counts sessions that were saved, whether or not the delta altered a value in them.
    if (config->Save(&key, true)) {
        ++work.tally.changed;
    }
    // The configuration was made for this one call, so each way out after the null test has to
    // come through here.
    config->Release();
}

// Points at the caller's string without copying it, which works because the enumeration finishes
// before EnumAndSetAllBoolValues returns.
struct SessionChangesFlag {
    const YUnicodeString* valueName;
    bool value;
};

void SessionChangesSetFlag(YProfileKey& key, const YUnicodeString&, const YUnicodeString&,
                           void* context) {
    const auto& flag = *static_cast<const SessionChangesFlag*>(context);
    key.SetDword(*flag.valueName, flag.value ? 1 : 0);
}

}  // namespace

bool SessionDatabase::InsertSession(const YUnicodeString& folder, const YUnicodeString& name,
                                    ISessionConfig* config, const YUnicodeString& neighbour,
                                    bool after, IReportMessageParams* report) {
    // The tests stop at the first failure, so the report describes the first thing refused.
    if (config == nullptr || !CheckPath(folder, true, report) || !CheckName(name, report) ||
        !CheckFolderPath(folder, report)) {
        return false;
    }
    const YUnicodeString path = JoinPath(folder, name);
    if (Exists(folder, name)) {
        return Refuse(report, LDK_E_SESSION_ENTRY_EXISTS, path);
    }
    // The path is set before the save and stays on the configuration even when the save fails.
    config->SetSessionPath(path);
    bool saved = false;
    {
        // The scope ends the key and the store before the checks below open the path afresh and
        // look at what was really stored.
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), KeyPath(path));
        saved = config->Save(&key, true);
    }
    // A save that failed (a secret that could not be sealed) writes no file at all.
    if (!saved || !Exists(folder, name) || IsFolder(path)) {
        return Refuse(report, LDK_E_SESSION_NOT_SAVED, path);
    }
    ProfileFolderData(folder, sortFlag_).InsertSession(name, neighbour, after);
    NoteSettingsSaved(KeyPath(path));
    return true;
}

bool SessionDatabase::Save(ISessionConfig* config, bool force, IReportMessageParams* report) {
    if (config == nullptr) {
        return false;
    }
    const YUnicodeString path = config->GetSessionPath();
    // An unforced save of "Default" writes nothing but still counts as success, so the caller does
    // not take it for an error.
    if (path == kSessionChangesDefault && !force) {
        return true;
    }
    if (!CheckPath(path, false, report)) {
        return false;
    }
    if (!Exists(path)) {
        // InsertSession saves with force in any case, so the force argument makes no difference
        // for a new session.
        return InsertSession(ParentOf(path), NameOf(path), config, YUnicodeString(), true, report);
    }
    if (IsFolder(path)) {
        // Values written into a folder's key would make one key both a session and a folder.
        return Refuse(report, LDK_E_SESSION_ENTRY_EXISTS, path);
    }
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), KeyPath(path));
    if (!config->Save(&key, force)) {
        return Refuse(report, LDK_E_SESSION_NOT_SAVED, path);
    }
    NoteSettingsSaved(KeyPath(path));
    return true;
}

bool SessionDatabase::Remove(const YUnicodeString& path, IReportMessageParams* report) {
    if (!CheckPath(path, false, report)) {
        return false;
    }
    if (!Exists(path)) {
        return Refuse(report, LDK_E_SESSION_NOT_FOUND, path);
    }
    const YUnicodeString parent = ParentOf(path);
    const YUnicodeString name = NameOf(path);
    // The kind can be read only while the key exists, but it is needed after the deletion to pick
    // the right order list, so it is kept outside the scope.
    bool folder = false;
    {
        YProfileStore store;
        YProfileKey parentKey(store.GetRootKey(), KeyPath(parent));
        {
            // The inner scope closes this key before the parent deletes it.
            YProfileKey key(parentKey, name);
            folder = IsFolder(key);
            // Deleting the key would take its sub-keys along, so a session that has some is
            // refused here, before anything has changed.
            if (!folder && SessionChangesHasSubKeys(key)) {
                return Refuse(report, LDK_E_SESSION_SHARES_FOLDER, path);
            }
        }
        if (!parentKey.DeleteSubKey(name)) {
            return Refuse(report, LDK_E_SESSION_NOT_SAVED, path);
        }
    }
    ProfileFolderData order(parent, sortFlag_);
    if (folder) {
        order.RemoveFolder(name);
    } else {
        order.RemoveSession(name);
    }
    return true;
}

YUnicodeString SessionDatabase::Reorder(const YUnicodeString& path, const YUnicodeString& neighbour,
                                        bool after) {
    if (CheckPath(path, false, nullptr) && Exists(path)) {
        ProfileFolderData order(ParentOf(path), sortFlag_);
        if (IsFolder(path)) {
            order.ReorderFolder(NameOf(path), neighbour, after);
        } else {
            order.ReorderSession(NameOf(path), neighbour, after);
        }
    }
    // The path comes back unchanged even when nothing was moved, so the result does not tell
    // whether the entry was found.
    return path;
}

bool SessionDatabase::InsertFolder(const YUnicodeString& parent, const YUnicodeString& name,
                                   const YUnicodeString& neighbour, bool after,
                                   IReportMessageParams* report) {
    if (!CheckPath(parent, true, report) || !CheckName(name, report) ||
        !CheckFolderPath(parent, report)) {
        return false;
    }
    const YUnicodeString path = JoinPath(parent, name);
    if (Exists(parent, name)) {
        return Refuse(report, LDK_E_SESSION_ENTRY_EXISTS, path);
    }
    // The folder comes into being with its own order record.
    ProfileFolderData(path, sortFlag_).Save();
    // The store decides whether the folder was made: its key must be found and must not be a
    // session.
    if (!Exists(parent, name) || !IsFolder(path)) {
        return Refuse(report, LDK_E_SESSION_NOT_SAVED, path);
    }
    ProfileFolderData(parent, sortFlag_).InsertFolder(name, neighbour, after);
    return true;
}

void SessionDatabase::EnumAndSetAllBoolValues(const YUnicodeString& valueName, bool value) {
    SessionChangesFlag flag{&valueName, value};
    EnumAllSessions(SessionChangesSetFlag, &flag);
}

GlobalChangeTally SessionDatabase::EnumAndApplyDelta(ISessionConfig* delta) {
    SessionChangesDelta work{delta, {}};
    // Without a delta no session is visited, and both counts stay 0.
    if (delta != nullptr) {
        EnumAllSessions(SessionChangesApplyDelta, &work);
    }
    return work.tally;
}
