// The display order of one session folder: the record "__FolderData__" inside the folder
// holds the order of its sessions ("Session List"), of its subfolders ("Folder List") and
// whether the folder is shown expanded ("Is Expanded").
//
// The store lists a folder's children in its own order, while users arrange them by hand;
// each record is reconciled with what the folder really holds whenever it is built: names
// that no longer exist (and repeated or empty ones) are dropped, names the record does not
// know are appended in the order of a 25-bucket YMap (bucket = sum of the name's UTF-16
// units modulo 25, the most recently listed name first within a bucket). Building a record
// never writes: the reconciled orders are stored by the next change (insert, remove,
// reorder) or by Save.
//
// Stored lists are the names each followed by ":" (A:B:C:); names are not escaped, so a
// name holding ':' loses its place (never the session). Names compare exactly here.
#pragma once

#include <array>
#include <optional>

#include "foundation/string_array.h"
#include "foundation/strings.h"
#include "linkdesk/config/folder_order_options.h"
#include "linkdesk/config/option_record.h"
#include "linkdesk/values/profile_dword.h"
#include "linkdesk/values/text_states.h"
#include "profile/profile_data.h"

class YProfileKey;

class ProfileFolderData : public ScopedOptionRecord<FolderOrderScope> {
public:
    // The name of the record's key inside each folder.
    static constexpr char16_t kRecordName[] = u"__FolderData__";

    // Lists the folder (its path below "Sessions"; empty for the root) and reconciles its
    // record. With the sort flag, lists come in the store's listing order and insertions
    // append.
    ProfileFolderData(const YUnicodeString& folder, bool sortFlag);
    ProfileFolderData(const ProfileFolderData&) = delete;
    ProfileFolderData& operator=(const ProfileFolderData&) = delete;

    // Display order (listing order under the sort flag); they append to the array.
    void GetSessionList(YStringArray& names) const;
    void GetFolderList(YStringArray& names) const;

    // Puts the name before or after the neighbour (appended when the neighbour is empty or
    // absent, or under the sort flag); nothing when the stored order holds the name already.
    // Saves.
    bool InsertSession(const YUnicodeString& name, const YUnicodeString& neighbour, bool after);
    bool InsertFolder(const YUnicodeString& name, const YUnicodeString& neighbour, bool after);
    // Removes the first exact match and saves; nothing when absent.
    bool RemoveSession(const YUnicodeString& name);
    bool RemoveFolder(const YUnicodeString& name);
    // Takes the name out and puts it next to the neighbour; with the neighbour absent the
    // name stays out (it comes back at the end on the next reconciliation). Saves.
    bool ReorderSession(const YUnicodeString& name, const YUnicodeString& neighbour, bool after);
    bool ReorderFolder(const YUnicodeString& name, const YUnicodeString& neighbour, bool after);

    // The folder holds a key other than "Default" and the record (hidden names count).
    bool HasChildren() const { return hasChildren_; }

    bool IsExpanded() const { return Get(opt::FolderIsExpanded); }
    void SetExpanded(bool expanded) { Set(opt::FolderIsExpanded, expanded); }
    // The "Is Expanded" the folder's record holds now, read without listing the folder; none
    // when the record holds no value of it that can be read.
    static std::optional<bool> ReadExpanded(const YUnicodeString& folder);

    // True when Save would write something: the reconciliation changed an order, the record
    // lacks a value, or a value was changed since it was read.
    bool HasUnsavedValues() const;

    // Writes both orders and the expansion state into the record's key (only what changed);
    // true when they reached the store.
    bool Save();

    // The record of the three values (folder_order_option_rows.h), in the order "Folder
    // List", "Session List", "Is Expanded"; saved into the record's key as a whole.
    using OptionRecord::Lookup;
    using OptionRecord::Save;
    YProfileData* Lookup(const char16_t* name) { return FindOption(name); }

    // The record's key path: "Sessions\__FolderData__" for the root, else
    // "Sessions\F\__FolderData__".
    static YUnicodeString RecordPath(const YUnicodeString& folder);

private:
    void StoreOrders();

    YStringArray foundFolders_;   // listing order
    YStringArray foundSessions_;  // listing order
    YStringArray folderOrder_;
    YStringArray sessionOrder_;
    YStringArray appendedFolders_;  // names the reconciliation appended
    YStringArray appendedSessions_;
    YUnicodeString recordPath_;
    bool sortFlag_;
    bool hasChildren_ = false;
};
