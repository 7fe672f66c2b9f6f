// Cut, copy and paste in the session tree and the copy and move rules (see
// session_tree_transfer.h).
#include "linkdesk/connect/session_tree_transfer.h"

#include "linkdesk/config/session_database.h"
#include "linkdesk/connect/dialog_items.h"
#include "platform/framework/clipboard.h"
#include "platform/framework/cursor.h"
#include "platform/framework/data_object_source.h"
#include "platform/framework/message_box.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

// Case is ignored, so "Work\Mail" and "work\mail" count as one entry when a copy or move is
// checked.
bool SamePath(const YUnicodeString& a, const YUnicodeString& b) {
    return a.CompareNoCase(b) == 0;
}

// `path` lies below `folder` (at any depth).
bool IsInside(const YUnicodeString& path, const YUnicodeString& folder) {
    // The separator is part of the comparison so that a shared beginning is not enough. For folder
    // "Work" (length 4), "Work\Mail" is longer than 5 and starts with "Work\", so it is inside;
    // "Workshop" starts with "Works" and is not. The folder itself is not inside either, so
    // callers test for equality separately.
    const int length = folder.GetLength();
    return path.GetLength() > length + 1 && SamePath(path.Left(length + 1), folder + u"\\");
}

}  // namespace

SessionTreeTransfer::SessionTreeTransfer(SessionTree& tree, TreePlacement& placement, Wnd& dialog,
                                         std::function<void(bool)> pasteReadyChanged)
    : tree_(tree),
      placement_(placement),
      dialog_(dialog),
      pasteReadyChanged_(std::move(pasteReadyChanged)) {}

void SessionTreeTransfer::Warn(const YUnicodeString& text) const {
    ShowMessage(dialog_.GetSafeHwnd(), text, MB_OK | MB_ICONWARNING);
}

void SessionTreeTransfer::SetPasteReady(bool ready) {
    // The flag is set before the callback runs, so a listener that asks back sees the new state.
    // The callback may be empty.
    pasteReady_ = ready;
    if (pasteReadyChanged_) {
        pasteReadyChanged_(ready);
    }
}

void SessionTreeTransfer::ClearCutMark() {
    if (cutItem_ != nullptr) {
        // The mask limits the change to the cut look; selection and expansion bits stay as they
        // are.
        tree_.Tree().SetItemState(cutItem_, 0, TVIS_CUT);
        cutItem_ = nullptr;
    }
}

void SessionTreeTransfer::Forget() {
    ClearCutMark();
    SetPasteReady(false);
}

// Drops the handle without touching the tree, so that a later ClearCutMark does not use an item
// that is gone. Pasting stays enabled, because Paste works from the path in the clipboard block,
// not from this handle.
void SessionTreeTransfer::OnItemDeleted(HTREEITEM item) {
    if (item == cutItem_) {
        cutItem_ = nullptr;
    }
}

// A session stands for the folder that holds it. Paste, CopyItemInto, MoveItem and
// SelectPastedItem all resolve the target here, so placement, insertion and selection agree on one
// folder.
HTREEITEM SessionTreeTransfer::FolderOfTarget(HTREEITEM target) const {
    return tree_.IsFolder(target) ? target : tree_.GetFolderOf(target);
}

// --- Cut, Copy and Paste ----------------------------------------------------------------------

HTREEITEM SessionTreeTransfer::PutItemOnClipboard(bool move) {
    const std::vector<HTREEITEM> selected = tree_.GetSelectedItems();
    if (selected.size() != 1) {
        return nullptr;
    }
    const HTREEITEM item = selected.front();
    const HGLOBAL block =
        MakeFolderTreeBlock(item, tree_.GetItemPath(item), tree_.GetParentPath(item), move);
    if (block == nullptr) {
        return nullptr;
    }
    OleDataSource source;
    source.CacheGlobalData(FolderTreeFormat(), block);
    return source.SetClipboard() ? item : nullptr;
}

void SessionTreeTransfer::Cut() {
    const std::vector<HTREEITEM> selected = tree_.GetSelectedItems();
    if (selected.size() != 1 || selected.front() == tree_.GetRoot()) {
        return;
    }
    // Only one item can carry the cut mark, so the earlier one loses it before the handle is
    // replaced.
    ClearCutMark();
    const HTREEITEM item = PutItemOnClipboard(true);
    if (item == nullptr) {
        Warn(u"ERROR: Unable to copy item to clipboard");
        return;
    }
    // Marked only after the clipboard took the block; a failed cut leaves no item looking cut.
    tree_.Tree().SetItemState(item, TVIS_CUT, TVIS_CUT);
    cutItem_ = item;
    SetPasteReady(true);
}

void SessionTreeTransfer::Copy() {
    const std::vector<HTREEITEM> selected = tree_.GetSelectedItems();
    if (selected.size() != 1 || selected.front() == tree_.GetRoot()) {
        return;
    }
    // A copy also ends a pending cut: the clipboard is about to hold a block that no longer moves
    // the marked item.
    ClearCutMark();
    if (PutItemOnClipboard(false) == nullptr) {
        Warn(u"ERROR: Unable to copy item to clipboard");
        return;
    }
    SetPasteReady(true);
}

std::optional<TransferSource> SessionTreeTransfer::ResolveSource(const FolderTreeSource& block) {
    // The entry may have been deleted or renamed since it was cut or copied, so the database is
    // asked again at paste time. The item in the result is null when the tree does not show the
    // path; MoveItem and ReorderItem handle that case.
    if (!SessionDatabase::Exists(block.path)) {
        Warn(u"Item '" + SessionDatabase::NameOf(block.path) +
             u"' is no longer available for pasting");
        return std::nullopt;
    }
    return TransferSource{block.path, SessionDatabase::IsFolder(block.path),
                          tree_.FindShownPath(block.path)};
}

// Resolves the clipboard block to a source, fills placement_ for the target, then moves or copies
// and selects the result. The placement must be complete before MoveItem or CopyItemInto, which
// read it for both the database order and the tree position.
void SessionTreeTransfer::Paste() {
    if (!pasteReady_) {
        return;
    }
    OleDataObject data;
    if (!data.AttachClipboard() || !data.IsDataAvailable(FolderTreeFormat())) {
        return;
    }
    // A block that is not sound (short, unterminated, a bad path) is no block of ours.
    const std::optional<FolderTreeSource> block = ReadFolderTreeBlock(data);
    if (!block) {
        return;
    }
    const std::optional<TransferSource> source = ResolveSource(*block);
    if (!source) {
        // A cut whose source has vanished can never be completed, so it ends here. After a copy,
        // pasting stays enabled.
        if (block->move) {
            ClearCutMark();
            SetPasteReady(false);
        }
        return;
    }
    const std::vector<HTREEITEM> selected = tree_.GetSelectedItems();
    if (selected.empty()) {
        return;
    }
    const HTREEITEM target = selected.front();
    // Pasting a cut item onto itself cancels the cut and changes nothing.
    if (block->move && target == source->item) {
        ClearCutMark();
        SetPasteReady(false);
        return;
    }
    const YUnicodeString name = SessionDatabase::NameOf(source->path);
    const bool targetFolder = tree_.IsFolder(target);
    // With sorting on, the source's name decides the position. With sorting off, the target does:
    // a session pasted on session "B" goes directly after "B", a session pasted on a folder goes
    // to the end, and a folder goes after the last folder.
    if (tree_.Options().sortAlphabetical) {
        const HTREEITEM folder = FolderOfTarget(target);
        if (source->folder) {
            PlaceFolderAlphabetically(tree_, placement_, folder, name);
        } else {
            PlaceSessionAlphabetically(tree_, placement_, folder, name);
        }
    } else if (!source->folder && !targetFolder) {
        placement_.insertAfter = target;
        placement_.reference = tree_.GetItemText(target);
    } else if (!source->folder) {
        PlaceAtEnd(placement_);
    } else {
        PlaceAfterLastFolder(tree_, placement_, FolderOfTarget(target));
    }
    bool done = false;
    if (block->move) {
        done = MoveItem(*source, target);
        // The cut ends whether or not the move succeeded; a refused move has to be cut again.
        ClearCutMark();
        cutItem_ = nullptr;
    } else {
        done = CopyItemInto(*source, target);
    }
    if (done) {
        SelectPastedItem(target);
    }
    // A move can be pasted once, while a copied item can be pasted repeatedly.
    if (block->move) {
        SetPasteReady(false);
    }
}

// --- The copy and move rules ------------------------------------------------------------------

HTREEITEM SessionTreeTransfer::InsertEntryItem(HTREEITEM folder, const YUnicodeString& path,
                                               bool isFolder) {
    const YUnicodeString name = SessionDatabase::NameOf(path);
    if (!isFolder) {
        return tree_.InsertSessionItem(folder, name, placement_.insertAfter);
    }
    const HTREEITEM item =
        tree_.InsertFolderItem(folder, name, YUnicodeString(), true, placement_.insertAfter);
    // A new folder item starts without children, so its contents are filled in from the entry's
    // new path.
    if (item != nullptr) {
        tree_.InsertFolderItems(item, path);
    }
    return item;
}

bool SessionTreeTransfer::CopyItem(HTREEITEM targetFolder, const TransferSource& source,
                                   bool makeUnique) {
    const WaitCursor wait;
    const YUnicodeString targetPath = tree_.GetItemPath(targetFolder);
    // Checked apart from the next test, because IsInside is false for equal paths.
    if (source.folder && SamePath(source.path, targetPath)) {
        Warn(u"Cannot copy a folder into itself");
        return false;
    }
    if (source.folder && IsInside(targetPath, source.path)) {
        Warn(u"Cannot copy or move a parent folder into a child");
        return false;
    }
    const YUnicodeString name = SessionDatabase::NameOf(source.path);
    // Example: copying session "Work\A" into "Home", which has an "A", goes on under a free name,
    // while moving it there is refused. Copying folder "Work" within its own parent goes on too,
    // but copying "Old\Work" to where another "Work" exists is refused, since ownParent is false.
    const bool taken = SessionDatabase::Exists(targetPath, name);
    const bool ownParent = SamePath(SessionDatabase::ParentOf(source.path), targetPath);
    // A taken name: a session's copy takes a free name, a folder's only in its own folder; a
    // move never replaces a session, no more than a folder.
    if (taken && (source.folder ? !ownParent : !makeUnique)) {
        Warn(name + u" already exists in the target folder");
        return false;
    }
    YReportMessageParams report;
    // The database changes first; an empty path means it refused, and the tree is then still
    // untouched.
    const YUnicodeString newPath = tree_.Database().Copy(
        source.path, targetPath, makeUnique, placement_.reference, placement_.after, &report);
    if (newPath.IsEmpty()) {
        Warn(report.GetText());
        return false;
    }
    pastedPath_ = newPath;
    const YUnicodeString newName = SessionDatabase::NameOf(newPath);
    // Read before the insertion, which would itself give the folder a child.
    const bool hadChildren = tree_.Tree().GetChildItem(targetFolder) != nullptr;
    if (source.folder) {
        // Paste sorted by the source's name, but a taken name means the copy got another one,
        // which may belong elsewhere, so the position is worked out again.
        if (taken && tree_.Options().sortAlphabetical) {
            PlaceFolderAlphabetically(tree_, placement_, targetFolder, newName);
        }
        if (InsertEntryItem(targetFolder, newPath, true) == nullptr) {
            return false;
        }
    } else if (tree_.AreSessionsLoaded(targetFolder)) {
        if (taken && tree_.Options().sortAlphabetical) {
            PlaceSessionAlphabetically(tree_, placement_, targetFolder, newName);
        }
        if (InsertEntryItem(targetFolder, newPath, false) == nullptr) {
            Warn(u"ERROR: Could not add a new session to the tree.");
            return false;
        }
    }
    // Needed even when no session item was inserted because the folder's sessions are not loaded:
    // the button lets the user open the folder and reach the new entry.
    if (!hadChildren) {
        tree_.GiveExpandButton(targetFolder);
    }
    return true;
}

bool SessionTreeTransfer::CopyItemInto(const TransferSource& source, HTREEITEM target) {
    const bool copied = CopyItem(FolderOfTarget(target), source, true);
    InvalidateRect(tree_.Tree().GetSafeHwnd(), nullptr, TRUE);
    return copied;
}

// Within the same folder a move is only a change of order; into another folder it is a copy
// followed by removal of the source. The copy may not take a free name, so a name clash stops the
// move before anything is removed.
bool SessionTreeTransfer::MoveItem(const TransferSource& source, HTREEITEM target) {
    if (source.path.IsEmpty()) {
        return false;
    }
    const HTREEITEM folder = FolderOfTarget(target);
    bool moved = false;
    if (SamePath(SessionDatabase::ParentOf(source.path), tree_.GetItemPath(folder))) {
        // Alphabetical sorting leaves no order to change, so the result is false and Paste keeps
        // the selection.
        moved = !tree_.Options().sortAlphabetical && ReorderItem(source, folder);
    } else if (CopyItem(folder, source, false)) {
        YReportMessageParams report;
        // Removal waits for a successful copy, so a failed copy loses nothing.
        if (tree_.Database().Remove(source.path, &report)) {
            if (source.item != nullptr) {
                tree_.Tree().SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(source.item));
            }
            moved = true;
        } else {
            // The copy stands beside the source, which the database kept: both stay shown.
            YUnicodeString text = u"ERROR: Deletion of folder or session from the database failed";
            if (report.GetCode() != 0) {
                text += u"\n\n" + YUnicodeString(report.GetText());
            }
            Warn(text);
        }
    }
    InvalidateRect(tree_.Tree().GetSafeHwnd(), nullptr, TRUE);
    return moved;
}

bool SessionTreeTransfer::ReorderItem(const TransferSource& source, HTREEITEM folder) {
    const YUnicodeString name = SessionDatabase::NameOf(source.path);
    // Placed next to itself, the item stays where it is.
    if ((source.item != nullptr && placement_.insertAfter == source.item) ||
        SamePath(placement_.reference, name)) {
        return false;
    }
    // The folder's item is built anew below, which loses its open and closed subfolders, so their
    // state is saved while the old items still exist.
    if (source.folder) {
        tree_.StoreExpansion(tree_.GetRoot());
    }
    pastedPath_ = tree_.Database().Reorder(source.path, placement_.reference, placement_.after);
    if (source.item == nullptr) {
        return true;  // not shown: the folder shows it in its place when it loads
    }
    const HTREEITEM moved = InsertEntryItem(folder, pastedPath_, source.folder);
    if (moved == nullptr) {
        return false;
    }
    // The old item goes only after its replacement is in the tree; a failed insertion leaves it
    // shown.
    tree_.Tree().SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(source.item));
    if (source.folder) {
        tree_.RestoreExpansion(moved);
    }
    return true;
}

void SessionTreeTransfer::SelectPastedItem(HTREEITEM target) {
    if (pastedPath_.IsEmpty()) {
        tree_.SelectOnly(tree_.GetRoot());
        return;
    }
    const HTREEITEM folder = FolderOfTarget(target);
    // CopyItem adds no item for a session when the folder's sessions are not loaded, so the folder
    // is opened before its children are searched.
    tree_.Expand(folder);
    for (HTREEITEM child = tree_.Tree().GetChildItem(folder); child != nullptr;
         child = tree_.Tree().GetNextSiblingItem(child)) {
        if (tree_.GetItemPath(child) == pastedPath_) {
            tree_.SelectOnly(child);
            break;
        }
    }
    // Cleared so that a later paste cannot select this entry by a leftover path.
    pastedPath_ = YUnicodeString();
}
