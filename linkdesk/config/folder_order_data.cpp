// The display order of a session folder: listing, reconciling and storing its record.
#include "linkdesk/config/folder_order_data.h"

#include "foundation/map.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/session_key_paths.h"
#include "profile/profile_store.h"

namespace {

// A key of this name is never listed as a session or folder, though it still counts for
// HasChildren.
constexpr char16_t kFolderOrderTemporaryName[] = u"_@@TMP@@_";
constexpr int kFolderOrderBuckets = 25;

using FolderOrderSet = YMap<YUnicodeString, int>;

// The lock is declared after the pointer, so it is destroyed first: the configuration is unlocked
// before its reference is released.
bool FolderOrderHidesDotNames() {
    YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    YLock lock(config.Get());
    return config->Get(opt::global::HideDotSessionFiles);
}

// The order of `stored` (names each followed by ':') kept for the names still in `found`,
// then the names left in `found` in its iteration order (also into `appended`). True when
// that differs from the stored text.
bool FolderOrderReconcile(const YUnicodeString& stored, FolderOrderSet& found, YStringArray& order,
                          YStringArray& appended) {
    // Only text closed by a colon is read as a name. With "A:B:A:C:" stored and A, C and D found,
    // A is kept, B and the second A are dropped, C is kept and D is appended, which gives A, C, D
    // and true.
    bool changed = false;
    int start = 0;
    for (int colon = stored.Find(u':'); colon >= 0; colon = stored.Find(u':', start)) {
        const YUnicodeString piece = stored.Mid(start, colon - start);
        start = colon + 1;
        // Removing the name both tests that it exists and uses it up, so a repeated name fails the
        // second time and is dropped. What remains in the map afterwards is exactly what the
        // record did not know.
        if (found.RemoveKey(piece)) {
            order.Add(piece);
        } else {
            changed = true;
        }
    }
    for (const FolderOrderSet::Entry& entry : found) {
        order.Add(entry.key);
        appended.Add(entry.key);
        changed = true;
    }
    return changed;
}

// The last name gets its colon too, since FolderOrderReconcile reads a name only up to a colon. An
// empty order gives an empty text.
YUnicodeString FolderOrderJoin(const YStringArray& order) {
    YUnicodeString text;
    for (int i = 0; i < order.GetSize(); ++i) {
        text += order[i];
        text += u':';
    }
    return text;
}

// Inserts the name next to the neighbour, or appends it; nothing when the record held it
// already. A name only the reconciliation appended (an entry written just before its
// insertion) takes the place asked for.
bool FolderOrderInsert(YStringArray& order, const YStringArray& appended,
                       const YUnicodeString& name, const YUnicodeString& neighbour, bool after,
                       bool append) {
    // A name in both arrays got its place only from the reconciliation and may still move; one in
    // the order alone was placed by the record or an earlier change and stays put.
    const int present = order.Find(name);
    if (present >= 0 && appended.Find(name) < 0) {
        return false;
    }
    if (present >= 0) {
        // Taken out before the neighbour is looked up, so that the index found below fits the
        // shortened array. With A, B, X and X appended, inserting X before B leaves A, B, finds B
        // at 1 and gives A, X, B. A name that is its own neighbour is no longer found and goes to
        // the end.
        order.RemoveAt(present);
    }
    const int at = append || neighbour.IsEmpty() ? -1 : order.Find(neighbour);
    if (at < 0) {
        order.Add(name);
    } else {
        order.InsertAt(after ? at + 1 : at, name);
    }
    return true;
}

bool FolderOrderRemove(YStringArray& order, const YUnicodeString& name) {
    const int at = order.Find(name);
    if (at < 0) {
        return false;
    }
    order.RemoveAt(at);
    return true;
}

// The name leaves first and the neighbour's index is taken afterwards: moving A after B in A, B, C
// leaves B, C, finds B at 0, inserts at 1 and gives B, A, C. A name that was not in the order is
// still inserted when the neighbour is there.
void FolderOrderReorder(YStringArray& order, const YUnicodeString& name,
                        const YUnicodeString& neighbour, bool after) {
    FolderOrderRemove(order, name);
    const int at = neighbour.IsEmpty() ? -1 : order.Find(neighbour);
    if (at >= 0) {
        order.InsertAt(after ? at + 1 : at, name);
    }
}

// Adds to what the target holds already; a caller that wants only this folder's names passes an
// empty array.
void FolderOrderAppend(YStringArray& target, const YStringArray& source) {
    for (int i = 0; i < source.GetSize(); ++i) {
        target.Add(source[i]);
    }
}

}  // namespace

YUnicodeString ProfileFolderData::RecordPath(const YUnicodeString& folder) {
    YUnicodeString path = SessionKeyPaths::KeyPath(folder);
    path += u'\\';
    path += kRecordName;
    return path;
}

// Lists the folder first, then loads the record and reconciles it with the listing. The orders are
// changed in memory only; the store is written by a later Save.
ProfileFolderData::ProfileFolderData(const YUnicodeString& folder, bool sortFlag)
    : ScopedOptionRecord(kFolderOrderOptionRows, OptionCorrection::Modify,
                         ProfileRecordSave::Whole),
      recordPath_(RecordPath(folder)),
      sortFlag_(sortFlag) {
    // Read once before the listing, so the global configuration is not locked while the store is
    // walked.
    const bool hideDotNames = FolderOrderHidesDotNames();
    FolderOrderSet folders(kFolderOrderBuckets);
    FolderOrderSet sessions(kFolderOrderBuckets);
    YProfileStore store;
    YProfileKey folderKey(store.GetRootKey(), SessionKeyPaths::KeyPath(folder));
    YProfileKeyIterator children(folderKey, false);
    YUnicodeString name;
    while (children.Next(name)) {
        // Tested before the skip below, because a hidden name must count as a child as well.
        // "Default" does not count here but is still listed with the other names.
        if (name != SessionKeyPaths::kDefaultSession && name != kRecordName) {
            hasChildren_ = true;
        }
        if ((hideDotNames && name.GetLength() > 0 && name[0] == u'.') ||
            name.CompareNoCase(kRecordName) == 0 || name == kFolderOrderTemporaryName) {
            continue;
        }
        YProfileKey child(folderKey, name);
        if (SessionDatabase::IsFolder(child)) {
            // Each name is kept twice: the array preserves the listing order for the sort flag,
            // while the map is consumed by the reconciliation. The map's value is not used.
            foundFolders_.Add(name);
            folders[name] = 0;
        } else {
            foundSessions_.Add(name);
            sessions[name] = 0;
        }
    }

    YProfileKey record(store.GetRootKey(), recordPath_);
    LoadRows(&record);
    // Both results are computed before they are combined; calling the second reconciliation inside
    // the || would skip it, and leave the folder order empty, whenever the sessions had changed.
    const bool sessionsChanged =
        FolderOrderReconcile(Get(opt::SessionList), sessions, sessionOrder_, appendedSessions_);
    const bool foldersChanged =
        FolderOrderReconcile(Get(opt::FolderList), folders, folderOrder_, appendedFolders_);
    if (sessionsChanged || foldersChanged) {
        StoreOrders();
    }
}

// Under the sort flag this is the listing taken at construction: later inserts and removals change
// only the stored order and do not show here.
void ProfileFolderData::GetSessionList(YStringArray& names) const {
    FolderOrderAppend(names, sortFlag_ ? foundSessions_ : sessionOrder_);
}

void ProfileFolderData::GetFolderList(YStringArray& names) const {
    FolderOrderAppend(names, sortFlag_ ? foundFolders_ : folderOrder_);
}

// Saves even when the name was already placed, so an order the reconciliation changed is written
// by this call too. The sort flag is passed as the request to append, which makes the neighbour
// irrelevant.
bool ProfileFolderData::InsertSession(const YUnicodeString& name, const YUnicodeString& neighbour,
                                      bool after) {
    FolderOrderInsert(sessionOrder_, appendedSessions_, name, neighbour, after, sortFlag_);
    return Save();
}

bool ProfileFolderData::InsertFolder(const YUnicodeString& name, const YUnicodeString& neighbour,
                                     bool after) {
    FolderOrderInsert(folderOrder_, appendedFolders_, name, neighbour, after, sortFlag_);
    return Save();
}

// An absent name changes nothing in the order, but the save still runs and its result is what the
// caller gets.
bool ProfileFolderData::RemoveSession(const YUnicodeString& name) {
    FolderOrderRemove(sessionOrder_, name);
    return Save();
}

bool ProfileFolderData::RemoveFolder(const YUnicodeString& name) {
    FolderOrderRemove(folderOrder_, name);
    return Save();
}

// The sort flag is not consulted: the stored order changes even while GetSessionList shows the
// listing order.
bool ProfileFolderData::ReorderSession(const YUnicodeString& name, const YUnicodeString& neighbour,
                                       bool after) {
    FolderOrderReorder(sessionOrder_, name, neighbour, after);
    return Save();
}

bool ProfileFolderData::ReorderFolder(const YUnicodeString& name, const YUnicodeString& neighbour,
                                      bool after) {
    FolderOrderReorder(folderOrder_, name, neighbour, after);
    return Save();
}

// The record's own flag is enough for true; otherwise the first option that reports a change by
// either test decides.
bool ProfileFolderData::HasUnsavedValues() const {
    if (IsModifiedFlag()) {
        return true;
    }
    for (int index = 0; index < static_cast<int>(Rows().size()); ++index) {
        const YProfileData& option = RowOption(index);
        if (option.IsModified() || option.IsModifiedFlag()) {
            return true;
        }
    }
    return false;
}

// Loads a single value, with its name taken from the option table so that both readers use the
// same one. A failed load gives none instead of the table's default false, so the caller can tell
// "not stored" from "collapsed".
std::optional<bool> ProfileFolderData::ReadExpanded(const YUnicodeString& folder) {
    YProfileStore store;
    YProfileKey record(store.GetRootKey(), RecordPath(folder));
    YProfile<bool> expanded;
    expanded.SetName(kFolderOrderOptionRows[opt::FolderIsExpanded.index].name);
    if (!expanded.LoadValue(&record)) {
        return std::nullopt;
    }
    return expanded.GetValue();
}

// The arrays are what the changes work on, and the two text options follow them only here. Code
// that edits an array must come through here before the options are written.
void ProfileFolderData::StoreOrders() {
    Set(opt::FolderList, FolderOrderJoin(folderOrder_));
    Set(opt::SessionList, FolderOrderJoin(sessionOrder_));
}

// Saves without force, after bringing the options up to date with the arrays.
bool ProfileFolderData::Save() {
    StoreOrders();
    YProfileStore store;
    YProfileKey record(store.GetRootKey(), recordPath_);
    return Save(&record, false);
}
