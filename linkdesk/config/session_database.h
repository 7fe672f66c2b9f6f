// The session database: the tree of stored sessions below the store's key "Sessions".
//
// A session is a key with the DWORD "Is Session"; a folder is a key without it; every
// folder keeps the display order of its children in its "__FolderData__" record
// (folder_order_data.h). Paths are relative to "Sessions", their names joined by
// backslashes (Folder\Sub\Name); the empty path is the root. The object holds only the
// sort flag; each operation opens the store on the current factory and closes it again.
//
// Guards, so that no operation loses or hides data:
// - A path or name whose parts are empty, "." or ".." or fail the store-name check is
//   refused; an empty path never means the root for Remove, Rename or a Copy source.
// - An entry is never replaced: inserting, copying or renaming onto a name that exists
//   (as a session or as a folder, without regard to case) is refused, so a session and a
//   folder never share one key. A name that differs only in case renames in place.
// - Rename and Copy write the new entry, read it back, and only then (Rename) remove the
//   old one; a failure leaves the old entry whole. Sessions are copied value by value
//   through the store, so values this version does not know travel with them.
// - A folder is never copied or moved into itself or into one of its descendants.
// - Removing a session whose key also holds sub-keys (a folder of the same name made
//   outside the program) is refused instead of deleting the folder with it.
// - Reading (lists, lookups, enumeration) never writes.
// Refusals return false or an empty path and, when a report is given, carry the message.
#pragma once

#include <optional>

#include "foundation/report.h"
#include "foundation/string_array.h"
#include "foundation/strings.h"
#include "linkdesk/config/session_database_sessions.h"
#include "linkdesk/config/session_key_paths.h"

class FirewallConfig;
class IBuffer;
class ProfileUserButtonMap;
class SynchronizeConfig;
class YProfileKey;

// The result of applying a change to every session: sessions rewritten and sessions met.
struct GlobalChangeTally {
    platform::DWORD changed = 0;
    platform::DWORD total = 0;
};

class SessionDatabase : public SessionKeyPaths {
public:
    explicit SessionDatabase(bool sortFlag = false) : sortFlag_(sortFlag) {}

    // --- Paths ------------------------------------------------------------------------------
    // KeyPath, JoinPath, ParentOf and NameOf (session_key_paths.h).
    // True when every part of the path is a sound name (below); the empty path only when
    // `rootAllowed`.
    static bool CheckPath(const YUnicodeString& path, bool rootAllowed,
                          IReportMessageParams* report);
    // One part: a store name (store_names.h) that is not "." and holds no backslash.
    static bool CheckName(const YUnicodeString& name, IReportMessageParams* report);

    // --- Lookup and enumeration -------------------------------------------------------------
    // The key has no DWORD "Is Session" (a missing key counts as a folder).
    static bool IsFolder(YProfileKey& key);
    static bool IsFolder(const YUnicodeString& path);
    static bool IsHidden(YProfileKey& key);
    // The path's key exists, as a session or as a folder (names without regard to case).
    static bool Exists(const YUnicodeString& path);
    static bool Exists(const YUnicodeString& folder, const YUnicodeString& name);

    // A new configuration of the session at the path (count 1), named by its last part;
    // null for a folder or a missing key, except "Default", which gives a fresh Default
    // session from the factory.
    ISessionConfig* Lookup(const YUnicodeString& path);
    // A new configuration of that name loaded from the path's key (defaults when missing),
    // with its session path set to the path.
    ISessionConfig* GetSessionConfig(const YUnicodeString& path, const YUnicodeString& name);

    using EnumSessionsCallback = void (*)(YProfileKey& key, const YUnicodeString& path,
                                          const YUnicodeString& name, void* context);
    // Every session, depth first in the store's listing order; folders are entered, not
    // reported; no session's values are read.
    static void EnumAllSessions(EnumSessionsCallback callback, void* context);

    // The key exists and has a child other than "Default" and "__FolderData__".
    bool HasChildren(const YUnicodeString& path);
    // The session's stored protocol of the product's side ("Protocol Name" for product 3,
    // else "Transfer Protocol Name") is one of that side's protocol names and not "None".
    bool HasMatchingProtocol(unsigned product, const YUnicodeString& path);
    // The folder's session and subfolder names in display order; they append.
    void GetSessionList(const YUnicodeString& folder, YStringArray& names);
    void GetFolderList(const YUnicodeString& folder, YStringArray& names);
    bool IsExpanded(const YUnicodeString& folder);
    // GetFolderList, IsExpanded and HasChildren from one listing of the folder and one
    // reading of its order record, and whether that record holds everything a save would
    // write (storing the same expansion state again would then change nothing).
    struct FolderListing {
        bool expanded = false;
        bool recordSaved = false;
        bool hasChildren = false;
    };
    FolderListing ReadFolder(const YUnicodeString& folder, YStringArray& names);
    // Stores the folder's expansion state at once.
    bool IsExpanded(const YUnicodeString& folder, bool expanded);
    // The expansion state the folder's order record holds now, read without listing the
    // folder; none for a path that is not valid or a record without a readable state.
    std::optional<bool> StoredExpansion(const YUnicodeString& folder);
    // For each path in order: a session goes to `sessions`, a folder gives its sessions and
    // then those of its subfolders (display order), a missing key goes to `missing`.
    void ExpandPaths(const YStringArray& paths, YStringArray& sessions, YStringArray& missing);
    // The root holds exactly one session and no folder.
    bool IsEmpty();
    // `name`, or the first of "name (2)", "name (3)", ... that does not exist.
    YUnicodeString GetUniqueSessionName(const YUnicodeString& name);

    // --- Changing the tree ------------------------------------------------------------------
    // Sets the configuration's session path to folder\name, saves it with force into that
    // key and puts the name into the folder's order next to the neighbour. Refused when the
    // name exists; false, with no session file, when the save failed.
    bool InsertSession(const YUnicodeString& folder, const YUnicodeString& name,
                       ISessionConfig* config, const YUnicodeString& neighbour, bool after,
                       IReportMessageParams* report = nullptr);
    // Saves the configuration at its session path with the given force (a new one is
    // inserted, appended to its folder); the path "Default" only when forced. False, with
    // nothing written, when the values did not all reach the store.
    bool Save(ISessionConfig* config, bool force, IReportMessageParams* report = nullptr);
    // Deletes the session, or the folder with everything below it, and its order entry.
    bool Remove(const YUnicodeString& path, IReportMessageParams* report = nullptr);
    // Moves the entry next to the neighbour within its folder's order; returns the path.
    YUnicodeString Reorder(const YUnicodeString& path, const YUnicodeString& neighbour, bool after);
    // Creates the folder (its order record) and puts it into the parent's order.
    bool InsertFolder(const YUnicodeString& parent, const YUnicodeString& name,
                      const YUnicodeString& neighbour, bool after,
                      IReportMessageParams* report = nullptr);
    // Copies the session, or the folder with its expansion state, subfolders and sessions
    // (display order), into the destination folder; with `unique` a taken name becomes the
    // first free "name (1)", "name (2)", ... Returns the new path; empty when refused or
    // failed (what was copied so far stays).
    YUnicodeString Copy(const YUnicodeString& source, const YUnicodeString& destinationFolder,
                        bool unique, const YUnicodeString& neighbour, bool after,
                        IReportMessageParams* report = nullptr);
    // Gives the entry a new name in the same folder, placed after the neighbour.
    bool Rename(const YUnicodeString& path, const YUnicodeString& newName,
                const YUnicodeString& neighbour, IReportMessageParams* report = nullptr);

    // Writes the DWORD (0 or 1) into every session key, without loading the sessions.
    static void EnumAndSetAllBoolValues(const YUnicodeString& valueName, bool value);
    // Every writable session is loaded, checkpointed, given the delta's modified values and
    // saved with force; read-only ones are only counted.
    GlobalChangeTally EnumAndApplyDelta(ISessionConfig* delta);

    // --- Firewalls (below the key "Firewalls") ----------------------------------------------
    // The definition of that name (count 1; "None" always exists); null when there is none.
    FirewallConfig* GetFirewall(const YUnicodeString& name);
    static bool FirewallExists(const YUnicodeString& name);
    bool SaveFirewall(FirewallConfig* config, bool force, IReportMessageParams* report = nullptr);
    // Deletes the definition's key; false when there is none.
    bool DeleteFirewall(const YUnicodeString& name);
    // Empties the buffer and writes "None" and the stored definitions' names (listing order)
    // in the list wire form (foundation/string_array.h).
    static bool GetSerializedFirewallNames(IBuffer* buffer);

    // --- User button bars (multi-string values of the key "ButtonBar") ----------------------
    // The bar of that name (count 1; ten empty buttons when it is not stored).
    ProfileUserButtonMap* GetButtonMap(const YUnicodeString& name);
    // Writes the bar with force; false when it did not reach the store.
    bool SaveButtonMap(ProfileUserButtonMap* map);
    bool DeleteButtonMap(const YUnicodeString& name);
    // The stored bars in listing order, and "Default" at the end when none is named so.
    YStringArray GetButtonBarNames();

    // --- Synchronisation configurations (keys below "SynchronizeDB") ------------------------
    // "SynchronizeDB", or "SynchronizeDB" and the name.
    static YUnicodeString GetSynchronizeDBPath(const YUnicodeString& name);
    // The stored configuration (count 1), or null when there is none.
    SynchronizeConfig* LookupSyncConfig(const YUnicodeString& name);
    static bool SynchronizeConfigExists(const YUnicodeString& name);
    // Saves under the configuration's name, with the given force; true when the values
    // reached the store.
    bool SaveSynchronizeConfig(SynchronizeConfig* config, bool force);
    bool DeleteSynchronizeConfig(const YUnicodeString& name);

private:
    // False, with LDK_E_SESSION_ENTRY_EXISTS, when the folder path or a folder above it is a
    // session: entries inside it would share the session's key.
    static bool CheckFolderPath(const YUnicodeString& folder, IReportMessageParams* report);
    // Resets the report (when given) to the message with the insert; false.
    static bool Refuse(IReportMessageParams* report, platform::DWORD id,
                       const YUnicodeString& insert);
    // The copy of one session or folder under the name given; empty on failure.
    YUnicodeString CopyEntry(const YUnicodeString& source, const YUnicodeString& folder,
                             const YUnicodeString& name, const YUnicodeString& neighbour,
                             bool after, IReportMessageParams* report);
    bool RenameSession(const YUnicodeString& path, const YUnicodeString& newName,
                       const YUnicodeString& neighbour, IReportMessageParams* report);
    bool RenameFolder(const YUnicodeString& path, const YUnicodeString& newName,
                      const YUnicodeString& neighbour, IReportMessageParams* report);

    bool sortFlag_;
};
