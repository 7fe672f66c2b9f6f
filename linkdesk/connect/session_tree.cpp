// The session tree: filling, loading folders, paths, folder states and the selection forms
// (see session_tree.h).
#include "linkdesk/connect/session_tree.h"

#include <algorithm>
#include <string>

#include "foundation/locks.h"
#include "foundation_ui/framework_strings.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/session_config_interface.h"
#include "linkdesk/values/application_name.h"

using namespace platform;

namespace {

// The images of the tree's image list.
constexpr int kOpenFolderImage = 0;
constexpr int kClosedFolderImage = 1;
constexpr int kSessionImage = 2;
constexpr const char16_t* kRootText = u"Sessions";

// The program is a terminal program: its name holds the edition word.
bool RunsInTerminalProgram() {
    return GetLibraryApplicationName().Find(u"Ondrel") >= 0;
}

}  // namespace

// What the tree keeps for an item, reached through the item's lParam. InsertItem allocates it,
// RecordOf finds it again and OnDeleteItem frees it.
struct SessionTree::ItemRecord {
    bool folder = false;
    // Set once the folder's sessions have been inserted; it keeps LoadFolderSessions from
    // inserting them a second time.
    bool loaded = false;
    ISessionConfig* config = nullptr;  // one reference once read
    // A folder's stored expansion state, once its order record was read when its subfolders
    // were inserted; `recordSaved` when the record held every value a save writes as it was
    // last read or written.
    bool stateRead = false;
    bool storedExpanded = false;
    bool recordSaved = false;
    // A folder whose listing was read and whose subfolders were inserted; the subfolders of
    // a folder never shown open are inserted unread, and read when it first opens.
    bool listed = false;
};

// Copies the display options under the configuration's lock, so that loading a folder later can
// use them without taking it.
SessionTree::SessionTree(YMultiSelTreeCtrl& tree, GlobalConfig& config)
    : tree_(tree), config_(config) {
    YLock lock(&config_);
    options_.sortAlphabetical = config_.GetSortAlphabetical();
    options_.showDetails = config_.GetShowDetailsOnConnectDialog();
    options_.showTerminalOnlySessions = config_.GetShowTerminalOnlySessions();
    options_.showTransferOnlySessions = config_.GetShowTransferOnlySessions();
}

// Must come before FillTree, which reads both values. In Normal mode the start path comes from the
// configuration instead, so browsePath counts only in the other modes.
void SessionTree::SetMode(ConnectDialogMode mode, const YUnicodeString& browsePath) {
    mode_ = mode;
    browsePath_ = browsePath;
}

// --- Items ------------------------------------------------------------------------------------

SessionTree::ItemRecord* SessionTree::RecordOf(HTREEITEM item) const {
    if (item == nullptr) {
        return nullptr;
    }
    TVITEMW record{};
    record.mask = TVIF_PARAM | TVIF_HANDLE;
    record.hItem = item;
    // A failed query gives null, as a null item does; IsFolder and IsSession then both answer
    // false.
    if (tree_.SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record)) == 0) {
        return nullptr;
    }
    return reinterpret_cast<ItemRecord*>(record.lParam);
}

// Ends the record's life together with the config reference it holds, so pointers from RecordOf
// for this item are invalid afterwards. A null record is accepted.
void SessionTree::OnDeleteItem(LPARAM record) {
    auto* owned = reinterpret_cast<ItemRecord*>(record);
    if (owned != nullptr && owned->config != nullptr) {
        owned->config->Release();
    }
    delete owned;
}

HTREEITEM SessionTree::InsertItem(HTREEITEM parent, HTREEITEM position, const YUnicodeString& text,
                                  bool folder, bool button) {
    // The item structure wants a writable character pointer, so the text is copied into a local
    // string. The control makes its own copy during the insert.
    std::u16string label = ToU16String(text);
    auto* record = new ItemRecord{folder, false, nullptr};
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = position;
    insert.item.mask =
        TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
    insert.item.pszText = label.data();
    insert.item.iImage = folder ? kClosedFolderImage : kSessionImage;
    insert.item.iSelectedImage = folder ? kOpenFolderImage : kSessionImage;
    // The button is set explicitly rather than derived from child items, so a folder can show one
    // before anything has been inserted below it.
    insert.item.cChildren = button ? 1 : 0;
    insert.item.stateMask = TVIS_SELECTED | TVIS_CUT | TVIS_DROPHILITED | TVIS_EXPANDED |
                            TVIS_EXPANDEDONCE | TVIS_OVERLAYMASK;
    insert.item.lParam = reinterpret_cast<LPARAM>(record);
    auto item = reinterpret_cast<HTREEITEM>(
        tree_.SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    // Without an item no delete notice will ever come for the record, so it is freed here.
    if (item == nullptr) {
        delete record;
    }
    return item;
}

bool SessionTree::IsFolder(HTREEITEM item) const {
    const ItemRecord* record = RecordOf(item);
    return record != nullptr && record->folder;
}

bool SessionTree::IsSession(HTREEITEM item) const {
    const ItemRecord* record = RecordOf(item);
    return record != nullptr && !record->folder;
}

bool SessionTree::IsExpanded(HTREEITEM item) const {
    return tree_.GetItemState(item, TVIS_EXPANDED) != 0;
}

YUnicodeString SessionTree::GetItemText(HTREEITEM item) const {
    // The buffer grows until the whole text fits.
    std::u16string buffer(64, u'\0');
    for (;;) {
        TVITEMW record{};
        record.mask = TVIF_TEXT | TVIF_HANDLE;
        record.hItem = item;
        record.pszText = buffer.data();
        record.cchTextMax = static_cast<int>(buffer.size());
        if (tree_.SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&record)) == 0) {
            return YUnicodeString();
        }
        const std::size_t length = std::u16string_view(buffer.data()).size();
        // A cut text fills the buffer up to its terminator, so a text that just fits looks the
        // same as a cut one. With 64 characters, a length of 62 is accepted, while 63 leads to
        // another round with 128.
        if (length + 1 < buffer.size()) {
            return YUnicodeString(buffer.data(), static_cast<int>(length));
        }
        buffer.assign(buffer.size() * 2, u'\0');
    }
}

void SessionTree::SetItemText(HTREEITEM item, const YUnicodeString& text) {
    std::u16string label = ToU16String(text);
    TVITEMW record{};
    record.mask = TVIF_TEXT | TVIF_HANDLE;
    record.hItem = item;
    record.pszText = label.data();
    tree_.SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&record));
}

// Builds the path from the item upwards, putting each parent's name in front. The root's label is
// not part of it, so the root and a null item both give an empty path.
YUnicodeString SessionTree::GetItemPath(HTREEITEM item) const {
    const HTREEITEM root = GetRoot();
    YUnicodeString path;
    for (; item != nullptr && item != root; item = tree_.GetParentItem(item)) {
        path = path.IsEmpty() ? GetItemText(item) : GetItemText(item) + u"\\" + path;
    }
    return path;
}

YUnicodeString SessionTree::GetParentPath(HTREEITEM item) const {
    return SessionDatabase::ParentOf(GetItemPath(item));
}

// The root has no parent and is therefore its own folder.
HTREEITEM SessionTree::GetFolderOf(HTREEITEM item) const {
    const HTREEITEM parent = tree_.GetParentItem(item);
    return parent != nullptr ? parent : GetRoot();
}

// Reads the config on first use and keeps it in the record. The caller gets an additional
// reference and must release it. A failed lookup is not remembered, so the next call asks the
// database again; folders give null.
ISessionConfig* SessionTree::GetSessionConfig(HTREEITEM item) {
    ItemRecord* record = RecordOf(item);
    if (record == nullptr || record->folder) {
        return nullptr;
    }
    if (record->config == nullptr) {
        record->config = Database().Lookup(GetItemPath(item));
    }
    if (record->config != nullptr) {
        record->config->AddRef();
    }
    return record->config;
}

// Takes over the caller's reference, even when the item has no record, in which case it is
// released at once. Passing null empties the cache, and the next GetSessionConfig reads the
// database again.
void SessionTree::SetSessionConfig(HTREEITEM item, ISessionConfig* config) {
    ItemRecord* record = RecordOf(item);
    if (record == nullptr) {
        if (config != nullptr) {
            config->Release();
        }
        return;
    }
    if (record->config != nullptr) {
        record->config->Release();
    }
    record->config = config;
}

// --- Filling ----------------------------------------------------------------------------------

void SessionTree::FillTree() {
    // Removes all items, so item handles obtained before this call must not be used any more.
    tree_.SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    const HTREEITEM root = InsertItem(TVI_ROOT, TVI_LAST, kRootText, true, false);
    // The first view shows the root's folders: they are read for their buttons, and what
    // lies deeper when a folder opens.
    InsertFolderItems(root, YUnicodeString(), 1);

    YUnicodeString start = browsePath_;
    bool expandLast = false;
    bool restore = false;
    {
        // The settings are read together under the lock, which is released before the expanding
        // below goes to the database and the control.
        YLock lock(&config_);
        if (mode_ == ConnectDialogMode::Normal) {
            start = config_.GetConnectExpandPath();
            expandLast = config_.GetIsExpanded();
        }
        restore = config_.GetSaveConnectDialogFolderState();
    }
    // Must be set before RestoreExpansion: expanding reaches ListSubfolders, which consults this
    // member to decide whether newly read folders are restored too.
    restoreExpansion_ = restore;
    if (restore) {
        RestoreExpansion(root);
    }
    const HTREEITEM found = SelectPath(start, expandLast);
    if (found != nullptr) {
        // SelectPath also gives null for an empty path, so the root is then selected.
        // MultiSelectBrowse starts without a selection instead.
        SelectOnly(found);
    } else if (mode_ != ConnectDialogMode::MultiSelectBrowse) {
        SelectOnly(root);
    }
}

// With buildPath the path is made from the parent's path and the name, and the path argument is
// ignored; otherwise that argument must be the new folder's own path. The new record stays
// unlisted, so its subfolders are read when the parent is next loaded.
HTREEITEM SessionTree::InsertFolderItem(HTREEITEM parent, const YUnicodeString& name,
                                        const YUnicodeString& path, bool buildPath,
                                        HTREEITEM position) {
    const YUnicodeString folderPath =
        buildPath ? SessionDatabase::JoinPath(GetItemPath(parent), name) : path;
    return InsertItem(parent, position, name, true, Database().HasChildren(folderPath));
}

// Reads one folder and inserts its subfolders, going down as many further levels as asked. For
// "A\\B\\C", FillTree's level of 1 lists the root and A, inserts B unread and leaves C out. It
// does not look for items already there, so it must run only once for a folder; ListSubfolders
// checks this through the listed flag.
void SessionTree::InsertFolderItems(HTREEITEM parent, const YUnicodeString& path, int levels) {
    SessionDatabase database = Database();
    YStringArray names;
    const SessionDatabase::FolderListing listing = database.ReadFolder(path, names);
    if (ItemRecord* record = RecordOf(parent)) {
        record->stateRead = true;
        record->storedExpanded = listing.expanded;
        record->recordSaved = listing.recordSaved;
        record->listed = true;
    }
    TVITEMW button{};
    button.mask = TVIF_CHILDREN | TVIF_HANDLE;
    button.hItem = parent;
    button.cChildren = listing.hasChildren ? 1 : 0;
    tree_.SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&button));
    for (int i = 0; i < names.GetSize(); ++i) {
        const YUnicodeString childPath = SessionDatabase::JoinPath(path, names[i]);
        // The child's listing below gives its button.
        const HTREEITEM item = InsertItem(parent, TVI_LAST, names[i], true, false);
        if (item != nullptr && levels != 0) {
            InsertFolderItems(item, childPath, levels - 1);
        }
    }
}

// Reads one level ahead: when a folder opens, its subfolders are listed so that their buttons are
// right. Those already listed or already holding items are passed over, which prevents duplicates.
void SessionTree::ListSubfolders(HTREEITEM folder) {
    for (HTREEITEM child = tree_.GetChildItem(folder); child != nullptr;
         child = tree_.GetNextSiblingItem(child)) {
        const ItemRecord* record = RecordOf(child);
        if (record == nullptr || !record->folder || record->listed ||
            tree_.GetChildItem(child) != nullptr) {
            continue;
        }
        InsertFolderItems(child, GetItemPath(child), 0);
        if (restoreExpansion_) {
            // A restored child that was stored open expands in turn and comes back here for its
            // own subfolders, so a chain of open folders is followed down to the first closed one.
            RestoreExpansion(child);
        }
    }
}

void SessionTree::LoadFolderSessions(HTREEITEM folder) {
    ItemRecord* record = RecordOf(folder);
    if (record == nullptr || !record->folder) {
        return;
    }
    // Comes before the loaded check because InsertFolderItem may have added an unread subfolder
    // since the sessions were loaded.
    ListSubfolders(folder);
    if (record->loaded) {
        return;
    }
    // Set even if the list turns out empty, so an empty folder is not queried again each time it
    // opens.
    record->loaded = true;
    const bool terminalProgram = RunsInTerminalProgram();
    // The option that matters is the one for the other kind of session: a terminal program asks
    // whether to show transfer-only ones. When it is off, only sessions with a protocol for the
    // program's own side are inserted.
    const bool showAll =
        terminalProgram ? options_.showTransferOnlySessions : options_.showTerminalOnlySessions;
    const unsigned side = terminalProgram ? kProductQuelltern : kProductFerrowin;
    SessionDatabase database = Database();
    const YUnicodeString path = GetItemPath(folder);
    YStringArray names;
    database.GetSessionList(path, names);
    for (int i = 0; i < names.GetSize(); ++i) {
        if (showAll ||
            database.HasMatchingProtocol(side, SessionDatabase::JoinPath(path, names[i]))) {
            InsertSessionItem(folder, names[i], TVI_LAST);
        }
    }
    // Once an item has this state, TVM_EXPAND no longer sends TVN_ITEMEXPANDING for it; the
    // sessions are already in place by then.
    tree_.SetItemState(folder, TVIS_EXPANDEDONCE, TVIS_EXPANDEDONCE);
}

HTREEITEM SessionTree::InsertSessionItem(HTREEITEM folder, const YUnicodeString& name,
                                         HTREEITEM position) {
    // A session called Default directly below the root, in any case, gets no item, and the caller
    // receives null. In a subfolder the name is treated like others.
    if (folder == GetRoot() && name.CompareNoCase(u"Default") == 0) {
        return nullptr;
    }
    return InsertItem(folder, position, name, false, false);
}

// The sessions go in first because the control does not expand an item that has no children.
void SessionTree::Expand(HTREEITEM folder) {
    LoadFolderSessions(folder);
    tree_.SendMessage(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder));
}

bool SessionTree::AreSessionsLoaded(HTREEITEM folder) const {
    const ItemRecord* record = RecordOf(folder);
    return record != nullptr && record->folder && record->loaded;
}

void SessionTree::GiveExpandButton(HTREEITEM folder) {
    TVITEMW record{};
    record.mask = TVIF_CHILDREN | TVIF_HANDLE;
    record.hItem = folder;
    record.cChildren = 1;
    tree_.SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&record));
}

// Looks only among items already inserted and loads nothing, so null can also mean that a folder
// on the way has not been loaded. For "A\\B" it finds A below the root, then B below A. Names
// compare without regard to case; an empty path gives the root.
HTREEITEM SessionTree::FindShownPath(const YUnicodeString& path) const {
    HTREEITEM item = GetRoot();
    YUnicodeString rest = path;
    while (item != nullptr && !rest.IsEmpty()) {
        const int slash = rest.Find(u'\\');
        const YUnicodeString name = slash < 0 ? rest : rest.Left(slash);
        rest = slash < 0 ? YUnicodeString() : rest.Mid(slash + 1);
        HTREEITEM child = tree_.GetChildItem(item);
        while (child != nullptr && GetItemText(child).CompareNoCase(name) != 0) {
            child = tree_.GetNextSiblingItem(child);
        }
        item = child;
    }
    return item;
}

// Opens the folders along the path and returns the last item; selecting it is left to the caller.
// Names must match exactly here, unlike in FindShownPath. If a part is missing the result is null,
// but the folders opened so far stay open.
HTREEITEM SessionTree::SelectPath(const YUnicodeString& path, bool expandLast) {
    const HTREEITEM root = GetRoot();
    if (root == nullptr) {
        return nullptr;
    }
    // An empty path stands for the root, as GetItemPath writes it, so expandLast opens the root
    // here.
    if (path.IsEmpty()) {
        if (expandLast) {
            Expand(root);
        }
        return nullptr;
    }
    Expand(root);
    YUnicodeString rest = path.GetAt(0) == u'\\' ? path.Mid(1) : path;
    HTREEITEM current = root;
    while (true) {
        const int slash = rest.Find(u'\\');
        const YUnicodeString name = slash < 0 ? rest : rest.Left(slash);
        HTREEITEM found = nullptr;
        for (HTREEITEM child = tree_.GetChildItem(current); child != nullptr;
             child = tree_.GetNextSiblingItem(child)) {
            if (GetItemText(child) == name) {
                found = child;
                break;
            }
        }
        if (found == nullptr) {
            return nullptr;
        }
        current = found;
        if (slash < 0) {
            break;
        }
        // Expanding loads the folder's sessions, without which the next part of the path could not
        // be found among its children.
        Expand(current);
        rest = rest.Mid(slash + 1);
    }
    if (expandLast && IsFolder(current)) {
        Expand(current);
    }
    return current;
}

void SessionTree::SelectOnly(HTREEITEM item) {
    // Clearing comes first; done last, it would deselect the item again.
    tree_.SelectAll(false);
    tree_.SetCaret(item);
    tree_.SetSelected(item, true);
    tree_.SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
}

// --- Folder states ----------------------------------------------------------------------------

void SessionTree::RestoreExpansion(HTREEITEM item) {
    const ItemRecord* record = RecordOf(item);
    if (record == nullptr || !record->folder) {
        return;
    }
    // A state read along with the listing saves a database query; other folders are looked up by
    // path.
    const bool expanded =
        record->stateRead ? record->storedExpanded : Database().IsExpanded(GetItemPath(item));
    if (expanded) {
        Expand(item);
    }
    // The children are visited even if this folder stays closed, so an open folder inside a closed
    // one shows up again when the outer one is opened.
    for (HTREEITEM child = tree_.GetChildItem(item); child != nullptr;
         child = tree_.GetNextSiblingItem(child)) {
        // A subfolder not read yet is restored when its folder first opens.
        const ItemRecord* childRecord = RecordOf(child);
        if (childRecord != nullptr && childRecord->folder && !childRecord->listed) {
            continue;
        }
        RestoreExpansion(child);
    }
}

void SessionTree::StoreExpansion(HTREEITEM item) {
    ItemRecord* record = RecordOf(item);
    if (record == nullptr || !record->folder) {
        return;
    }
    // A record that held every value when it was read, and holds this state now (another
    // dialog may have stored another meanwhile), is not listed and written again.
    const bool expanded = IsExpanded(item);
    // A folder never read keeps what is stored for it.
    if (!record->listed && !expanded) {
        return;
    }
    SessionDatabase database = Database();
    const YUnicodeString path = GetItemPath(item);
    // StoredExpansion is asked only if the record was complete. The two-argument IsExpanded writes
    // the state, and the fields below change only when it reports success, so a failed write is
    // tried again at the next save.
    const bool stored = record->recordSaved && database.StoredExpansion(path) == expanded;
    if (stored || database.IsExpanded(path, expanded)) {
        record->stateRead = true;
        record->storedExpanded = expanded;
        record->recordSaved = true;
    }
    for (HTREEITEM child = tree_.GetChildItem(item); child != nullptr;
         child = tree_.GetNextSiblingItem(child)) {
        StoreExpansion(child);
    }
}

// Remembers the selection and folder states for the next Normal dialog. In other modes, or with
// nothing selected, it stores nothing at all, folder states included.
void SessionTree::SaveTreeState() {
    if (mode_ != ConnectDialogMode::Normal) {
        return;
    }
    const std::vector<HTREEITEM> selected = GetSelectedItems();
    if (selected.empty()) {
        return;
    }
    const HTREEITEM first = selected.front();
    bool storeFolders = false;
    {
        YLock lock(&config_);
        // The first selected item in display order is the one remembered. For the root the path is
        // empty, and the expanded flag alone tells SelectPath to open it again.
        config_.SetConnectExpandPath(GetItemPath(first));
        config_.SetIsExpanded(IsFolder(first) && IsExpanded(first));
        if (config_.GetAutoSaveOptions()) {
            config_.Save();
        }
        storeFolders = config_.GetSaveConnectDialogFolderState();
    }
    if (storeFolders) {
        // Runs after the configuration's lock is released, since it goes through the tree and may
        // write to the database for many folders.
        StoreExpansion(GetRoot());
    }
}

// --- Selection forms --------------------------------------------------------------------------

void SessionTree::CollectAllSessions(HTREEITEM folder, std::vector<HTREEITEM>& items) {
    // Loads folders that were never opened, so the result does not depend on what the user has
    // expanded. This can read a whole subtree from the database. Sessions hidden by the display
    // options have no item and are left out.
    LoadFolderSessions(folder);
    for (HTREEITEM child = tree_.GetChildItem(folder); child != nullptr;
         child = tree_.GetNextSiblingItem(child)) {
        if (IsFolder(child)) {
            CollectAllSessions(child, items);
        } else {
            items.push_back(child);
        }
    }
}

// Lists selected items in display order without loading anything. A selected folder does not end
// the descent: if A and its session x are both selected, both are returned.
void SessionTree::CollectSelectedItems(HTREEITEM item, std::vector<HTREEITEM>& items) {
    if (tree_.IsSelected(item)) {
        items.push_back(item);
    }
    if (IsFolder(item)) {
        for (HTREEITEM child = tree_.GetChildItem(item); child != nullptr;
             child = tree_.GetNextSiblingItem(child)) {
            CollectSelectedItems(child, items);
        }
    }
}

void SessionTree::CollectSelection(HTREEITEM item, Selection& selection) {
    const bool selected = tree_.IsSelected(item);
    if (!IsFolder(item)) {
        if (selected) {
            selection.topItems.push_back(item);
            selection.sessions.push_back(item);
        }
        return;
    }
    // A selected folder stands for everything below it, so the descent stops here. If A and its
    // session x are both selected, topItems holds only A and sessions holds x once.
    if (selected) {
        selection.topItems.push_back(item);
        CollectAllSessions(item, selection.sessions);
        return;
    }
    for (HTREEITEM child = tree_.GetChildItem(item); child != nullptr;
         child = tree_.GetNextSiblingItem(child)) {
        CollectSelection(child, selection);
    }
}

std::vector<HTREEITEM> SessionTree::GetSelectedItems() {
    std::vector<HTREEITEM> items;
    if (const HTREEITEM root = GetRoot()) {
        CollectSelectedItems(root, items);
    }
    return items;
}

SessionTree::Selection SessionTree::GetSelection() {
    Selection selection;
    if (const HTREEITEM root = GetRoot()) {
        CollectSelection(root, selection);
    }
    return selection;
}

std::vector<HTREEITEM> SessionTree::GetSelectedSessions() {
    return GetSelection().sessions;
}

// --- Tool tips --------------------------------------------------------------------------------

YUnicodeString SessionTree::GetInfoTip(HTREEITEM item) {
    // Folders have no config and so get an empty tip. The first tip for a session may read its
    // config from the database; later ones use the cached one.
    ISessionConfig* config = GetSessionConfig(item);
    if (config == nullptr) {
        return YUnicodeString();
    }
    YUnicodeString tip = config->GetConnectDialogDescription();
    // Gives back the reference GetSessionConfig added; the record keeps its own.
    config->Release();
    return tip;
}

// Here size counts characters including the terminator. A text of 10 with a size of 8 is cut to 7,
// and the last three become dots: four characters, three dots and the terminator. With a size of 3
// the text is cut to 2 without dots.
void CopyInfoTip(const YUnicodeString& text, char16_t* buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return;
    }
    const int length = std::min(text.GetLength(), size - 1);
    std::copy_n(static_cast<const char16_t*>(text), length, buffer);
    buffer[length] = u'\0';
    // A cut text says so, when three dots fit in front of the terminator.
    if (length < text.GetLength() && size >= 4) {
        std::fill_n(buffer + length - 3, 3, u'.');
    }
}
