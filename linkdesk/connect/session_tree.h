// SessionTree: the connect dialog's tree of the session database. One root item
// "Sessions" stands for the whole database, its folders below it as they are nested in the
// store, and the sessions inside the folders. Every folder is inserted when the tree is
// filled; the sessions of a folder are read when it is first expanded, searched or reached
// by a selection form, so that a large database opens at once.
//
// Every item owns a record (its lParam): whether it is a session or a folder, whether the
// folder's sessions are loaded, and the session's configuration once it was read (one
// reference, released with the record when the item is deleted: OnDeleteItem).
//
// Paths are those of the session database: the item's name and its ancestors' below the
// root, joined by backslashes; the root's path is empty. The tree's order is the
// database's display order (alphabetical with "Sort Alphabetical", the user's order
// without), folders before the sessions of the same folder.
//
// Options are the dialog's copies of the global options, read when the tree is made and
// changed by the dialog's toggles; the expansion of the folders and the item to start on
// are kept in the global configuration and the folders' order records between openings.
#pragma once

#include <vector>

#include "foundation/strings.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/connect/multi_sel_tree_ctrl.h"

class GlobalConfig;
class ISessionConfig;

enum class ConnectDialogMode { Normal, Browse, MultiSelectBrowse };

// The dialog's copies of the options the tree depends on.
struct SessionTreeOptions {
    bool sortAlphabetical = true;          // "Sort Alphabetical"
    bool showDetails = true;               // "Show Details on Connect Dialog"
    bool showTerminalOnlySessions = true;  // "Show Terminal Only Sessions"
    bool showTransferOnlySessions = true;  // "Show Transfer Only Sessions"
};

class SessionTree {
public:
    // `tree` is the dialog's subclassed tree control; `config` the global configuration
    // (locked for each read and write of an option).
    SessionTree(YMultiSelTreeCtrl& tree, GlobalConfig& config);
    SessionTree(const SessionTree&) = delete;
    SessionTree& operator=(const SessionTree&) = delete;

    SessionTreeOptions& Options() { return options_; }
    const SessionTreeOptions& Options() const { return options_; }
    // The mode, and in browse mode the path to start on.
    void SetMode(ConnectDialogMode mode, const YUnicodeString& browsePath = YUnicodeString());
    ConnectDialogMode Mode() const { return mode_; }
    // The database in the tree's order.
    SessionDatabase Database() const { return SessionDatabase(options_.sortAlphabetical); }

    // --- Filling --------------------------------------------------------------------------
    // Deletes every item, inserts the root and every folder, restores the folders that were
    // open (with "Save Connect Dialog Folder State") and selects the start item: the browse
    // path, else "Connect Expand Path" (opened when "Is Expanded"); the root when it is not
    // found, except in multi-select browse mode, where nothing is selected.
    void FillTree();
    // One folder item; its path is `path`, or with `buildPath` the parent's path and the
    // name. It gets an expand button when the folder holds anything.
    platform::HTREEITEM InsertFolderItem(platform::HTREEITEM parent, const YUnicodeString& name,
                                         const YUnicodeString& path, bool buildPath,
                                         platform::HTREEITEM position);
    // Every subfolder of `path` below `parent`, each appended, with theirs down to `levels`
    // levels below (negative: all); each folder inserted so is listed and its order record
    // read once, for its subfolders, its expand button and its stored expansion state. The
    // subfolders of the last level are inserted unread (ListSubfolders reads them).
    void InsertFolderItems(platform::HTREEITEM parent, const YUnicodeString& path, int levels = -1);
    // Reads the folder's subfolders that were inserted unread (inserting theirs), and
    // restores their expansion when the tree restores it.
    void ListSubfolders(platform::HTREEITEM folder);
    // Inserts the folder's sessions once, through the filter of the program's side: in a
    // terminal program a session without a terminal protocol is left out unless "Show
    // Transfer Only Sessions", in another program one without a transfer protocol unless
    // "Show Terminal Only Sessions".
    void LoadFolderSessions(platform::HTREEITEM folder);
    // One session item; none for a session named "Default" (any case) below the root.
    platform::HTREEITEM InsertSessionItem(platform::HTREEITEM folder, const YUnicodeString& name,
                                          platform::HTREEITEM position);
    // Loads the folder's sessions and opens it.
    void Expand(platform::HTREEITEM folder);
    // Whether the folder's sessions were inserted (LoadFolderSessions ran for it).
    bool AreSessionsLoaded(platform::HTREEITEM folder) const;
    // Gives the folder an expand button (it was given something to hold).
    void GiveExpandButton(platform::HTREEITEM folder);

    // --- Items ----------------------------------------------------------------------------
    YMultiSelTreeCtrl& Tree() { return tree_; }
    const YMultiSelTreeCtrl& Tree() const { return tree_; }
    platform::HTREEITEM GetRoot() const { return tree_.GetRootItem(); }
    bool IsFolder(platform::HTREEITEM item) const;
    bool IsSession(platform::HTREEITEM item) const;
    bool IsExpanded(platform::HTREEITEM item) const;
    YUnicodeString GetItemText(platform::HTREEITEM item) const;
    void SetItemText(platform::HTREEITEM item, const YUnicodeString& text);
    YUnicodeString GetItemPath(platform::HTREEITEM item) const;
    // The parent's path (empty below the root), and its last name ("Sessions" for the root).
    YUnicodeString GetParentPath(platform::HTREEITEM item) const;
    // The folder item that holds the item (the root for items below it and for the root).
    platform::HTREEITEM GetFolderOf(platform::HTREEITEM item) const;
    // The session's configuration, read on first use and cached; with one more reference,
    // which the caller releases. Null for a folder or a session no longer stored.
    ISessionConfig* GetSessionConfig(platform::HTREEITEM item);
    // Replaces the cached configuration (the caller's reference is taken over).
    void SetSessionConfig(platform::HTREEITEM item, ISessionConfig* config);
    // Frees the record of an item the tree deletes (TVN_DELETEITEM's lParam).
    static void OnDeleteItem(platform::LPARAM record);
    // The item whose path this is, expanding the folders on the way (names compared exactly);
    // the last one too when it is a folder and `expandLast`. Null when a name is missing,
    // and for the empty path (which with `expandLast` only opens the root).
    platform::HTREEITEM SelectPath(const YUnicodeString& path, bool expandLast);
    // The item whose path this is among the items the tree holds now, loading and opening
    // nothing (names without regard to case, as the database compares them); the root for
    // the empty path, null when the tree shows no such item.
    platform::HTREEITEM FindShownPath(const YUnicodeString& path) const;
    // Makes the item the only selected one and the caret, and shows it.
    void SelectOnly(platform::HTREEITEM item);

    // --- Folder states --------------------------------------------------------------------
    // Opens each folder of the subtree whose stored "Is Expanded" is set (as read when its
    // subfolders were inserted; read now for a folder inserted alone).
    void RestoreExpansion(platform::HTREEITEM item);
    // Stores, for each folder of the subtree, whether it is open; a folder whose record held
    // every value when it was read and holds that state now is not written again.
    void StoreExpansion(platform::HTREEITEM item);
    // In the normal mode with an item selected: the first selected item becomes "Connect
    // Expand Path" (and "Is Expanded": an open folder), the global options are saved with
    // "Auto Save Options", and the folders' states are stored with "Save Connect Dialog
    // Folder State".
    void SaveTreeState();

    // --- Selection forms ------------------------------------------------------------------
    // Every selected item, folders included, in the tree's order.
    std::vector<platform::HTREEITEM> GetSelectedItems();
    // One walk of the selection: the selected items without those inside a selected folder,
    // and the selected sessions with every session inside a selected folder, at any depth
    // (the folders' sessions are loaded first); a selected root gives every session.
    struct Selection {
        std::vector<platform::HTREEITEM> topItems;
        std::vector<platform::HTREEITEM> sessions;
    };
    Selection GetSelection();
    // The selection's sessions alone.
    std::vector<platform::HTREEITEM> GetSelectedSessions();

    // The tool tip of a session: its description as the connect dialog shows it.
    YUnicodeString GetInfoTip(platform::HTREEITEM item);

private:
    struct ItemRecord;
    ItemRecord* RecordOf(platform::HTREEITEM item) const;
    platform::HTREEITEM InsertItem(platform::HTREEITEM parent, platform::HTREEITEM position,
                                   const YUnicodeString& text, bool folder, bool button);
    void CollectSelectedItems(platform::HTREEITEM item, std::vector<platform::HTREEITEM>& items);
    void CollectSelection(platform::HTREEITEM item, Selection& selection);
    void CollectAllSessions(platform::HTREEITEM folder, std::vector<platform::HTREEITEM>& items);

    YMultiSelTreeCtrl& tree_;
    GlobalConfig& config_;
    SessionTreeOptions options_;
    ConnectDialogMode mode_ = ConnectDialogMode::Normal;
    YUnicodeString browsePath_;
    bool restoreExpansion_ = false;  // the stored expansion of folders is restored
};

// Copies a tool tip into a buffer of `size` units: at most size - 1 of them and a
// terminator; a text that was cut ends in "..." when the buffer has room for it (4 units).
void CopyInfoTip(const YUnicodeString& text, char16_t* buffer, int size);
