// Drag and drop in the connect dialog's tree (see session_tree_drag.h).
#include "linkdesk/connect/session_tree_drag.h"

#include <cstring>

#include "linkdesk/config/session_database.h"
#include "linkdesk/connect/folder_tree_block.h"
#include "platform/drawing/image_list_drag.h"
#include "platform/framework/data_object_source.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"
#include "platform/window/window_scroll_bars.h"
#include "platform/window/window_timers.h"

using namespace platform;

namespace {

// Only entries strictly below `folder` count, not the folder itself, and the backslash belongs to
// the comparison. For the folder "Work" the path "Work\a" is inside, because its first five units
// are "Work\". "Workshop\a" is not, because its first five units are "Works".
bool IsInsidePath(const YUnicodeString& path, const YUnicodeString& folder) {
    const int length = folder.GetLength();
    return path.GetLength() > length + 1 &&
           path.Left(length + 1).CompareNoCase(folder + u"\\") == 0;
}

}  // namespace

SessionTreeDrag::SessionTreeDrag(SessionTree& tree, TreePlacement& placement,
                                 SessionTreeTransfer& transfer, Wnd& dialog)
    : tree_(tree), placement_(placement), transfer_(transfer), dialog_(dialog) {}

DROPEFFECT SessionTreeDrag::EffectOfKeys(DWORD keyState) {
    // The mask drops the mouse button bits, so that only Shift, Ctrl and Alt decide.
    switch (keyState & (MK_SHIFT | MK_CONTROL | MK_ALT)) {
        case 0:
        // No key and Ctrl both give copy here. PlainDragMoves, which still sees the whole key
        // state, later turns the plain drag into a move.
        case MK_CONTROL:
            return DROPEFFECT_COPY;
        case MK_ALT:
            return DROPEFFECT_MOVE;
        default:
            return DROPEFFECT_NONE;
    }
}

// --- Starting a drag --------------------------------------------------------------------------

void SessionTreeDrag::BeginDrag(HTREEITEM item) {
    // The root stands for the whole database and has an empty path, so it cannot be dragged.
    if (item == nullptr || item == tree_.GetRoot()) {
        return;
    }
    const YUnicodeString path = tree_.GetItemPath(item);
    const auto image = reinterpret_cast<HIMAGELIST>(
        tree_.Tree().SendMessage(TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(item)));
    if (image == nullptr) {
        return;
    }
    tree_.SelectOnly(item);
    highlighted_ = item;
    refused_ = true;
    const YUnicodeString parentPath = tree_.GetParentPath(item);
    // An item directly below the root has an empty parent path, from which no name can be taken,
    // so the root's own text is used.
    const YUnicodeString parentName =
        parentPath.IsEmpty() ? YUnicodeString(u"Sessions") : SessionDatabase::NameOf(parentPath);
    const HGLOBAL block = MakeFolderTreeBlock(item, path, parentName, true);
    if (block != nullptr) {
        OleDataSource source;
        source.CacheGlobalData(FolderTreeFormat(), block);
        ImageList_BeginDrag(image, 0, 0, 0);
        // DoDragDrop returns only when the drag has ended, so the flag covers the whole drag for
        // IsDragging. Its result is not needed: Drop performs the copy or move itself, and nothing
        // is left to remove here.
        dragging_ = true;
        source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
        dragging_ = false;
        ImageList_EndDrag();
    }
    // The image list that TVM_CREATEDRAGIMAGE makes belongs to the caller. It is destroyed whether
    // or not a block could be made, and only after ImageList_EndDrag.
    ImageList_Destroy(image);
}

// --- Where the mouse is -----------------------------------------------------------------------

HTREEITEM SessionTreeDrag::ItemAt(POINT point) const {
    TVHITTESTINFO hit{};
    hit.pt = point;
    tree_.Tree().SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    return hit.hItem;
}

SessionTreeDrag::Part SessionTreeDrag::PartAt(HTREEITEM item, POINT point) const {
    RECT rect{};
    // TVM_GETITEMRECT expects the item's handle in the first bytes of the rectangle that it then
    // fills. FALSE asks for the item's whole line, not just its text, and a result of zero means
    // that the item is not visible.
    std::memcpy(&rect, &item, sizeof(item));
    if (tree_.Tree().SendMessage(TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&rect)) == 0) {
        return Part::None;
    }
    // For an item from y 40 to 56 and a band of 3, y 40 to 42 is Above, 43 to 53 is On, and from
    // 54 it is Below.
    if (point.y < rect.top + kInsertBand) {
        return Part::Above;
    }
    if (point.y > rect.bottom - kInsertBand) {
        return Part::Below;
    }
    return Part::On;
}

// Paths are compared and not handles, because the drag may come from another window whose handles
// mean nothing in this tree. DragEnter must have set the dragged path first.
bool SessionTreeDrag::WithinDragged(HTREEITEM item) const {
    const YUnicodeString path = tree_.GetItemPath(item);
    return path.CompareNoCase(draggedPath_) == 0 || IsInsidePath(path, draggedPath_);
}

// A null item takes the highlight away.
void SessionTreeDrag::Highlight(HTREEITEM item) {
    tree_.Tree().SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(item));
}

// A null item removes the mark, whatever `after` says.
void SessionTreeDrag::SetInsertMark(HTREEITEM item, bool after) {
    tree_.Tree().SendMessage(TVM_SETINSERTMARK, after ? TRUE : FALSE,
                             reinterpret_cast<LPARAM>(item));
}

void SessionTreeDrag::StartTimer(POINT point) {
    // WM_TIMER carries no mouse position, so the point is kept for OnTimer.
    timerPoint_ = point;
    timerRunning_ = true;
    SetTimer(dialog_.GetSafeHwnd(), kExpandTimer,
             tree_.Options().sortAlphabetical ? kExpandDelayAlphabetical : kExpandDelayUserOrder,
             nullptr);
}

void SessionTreeDrag::StopTimer() {
    if (timerRunning_) {
        KillTimer(dialog_.GetSafeHwnd(), kExpandTimer);
        timerRunning_ = false;
    }
}

bool SessionTreeDrag::OnTimer(UINT_PTR id) {
    if (id != kExpandTimer) {
        return false;
    }
    // A window timer repeats until it is killed. Stopping it first makes it fire once; the next
    // DragOver on the same item may start it again.
    StopTimer();
    // The item is looked up when the timer fires, so it is the one at that point now, even if the
    // tree has scrolled since the timer started.
    if (const HTREEITEM item = ItemAt(timerPoint_)) {
        if (tree_.IsFolder(item)) {
            // The drag image is hidden while the tree changes, and UpdateWindow paints the tree at
            // once. Otherwise the image would be drawn over stale content and leave traces. The
            // other feedback methods follow the same order.
            ImageList_DragShowNolock(FALSE);
            tree_.Expand(item);
            UpdateWindow(tree_.Tree().GetSafeHwnd());
            ImageList_DragShowNolock(TRUE);
        }
    }
    return true;
}

DROPEFFECT SessionTreeDrag::CurrentEffect(DWORD keys) const {
    // The keys count as they are now: pressing Shift over the same place refuses at once.
    return refused_ ? DROPEFFECT_NONE : EffectOfKeys(keys);
}

// --- Over the tree ----------------------------------------------------------------------------

DROPEFFECT SessionTreeDrag::DragEnter(OleDataObject* data, DWORD keyState, POINT point) {
    // Only a sound block is taken, and only for an entry that is still there.
    const std::optional<FolderTreeSource> block =
        data != nullptr ? ReadFolderTreeBlock(*data) : std::nullopt;
    accepted_ = block.has_value() && SessionDatabase::Exists(block->path);
    if (!accepted_) {
        return DROPEFFECT_NONE;
    }
    draggedPath_ = block->path;
    draggedFolder_ = SessionDatabase::IsFolder(block->path);
    // A drag begun in another window has no image here: the tree's feedback is enough.
    ImageList_DragEnter(tree_.Tree().GetSafeHwnd(), point.x, point.y);
    // With no item remembered, the first DragOver draws its feedback and judges the place anew.
    // Otherwise a drag coming back to the item it left would take the shortcut for an unchanged
    // item and keep the old answer.
    highlighted_ = nullptr;
    lastPart_ = Part::None;
    return DragOver(keyState, point);
}

DROPEFFECT SessionTreeDrag::DragOver(DWORD keyState, POINT point) {
    if (!accepted_) {
        return DROPEFFECT_NONE;
    }
    const HTREEITEM item = ItemAt(point);
    if (item == nullptr) {
        return DROPEFFECT_NONE;
    }
    return tree_.Options().sortAlphabetical ? DragOverAlphabetical(item, keyState, point)
                                            : DragOverUserOrder(item, keyState, point);
}

DROPEFFECT SessionTreeDrag::DragOverAlphabetical(HTREEITEM item, DWORD keys, POINT point) {
    if (item == highlighted_) {
        ImageList_DragMove(point.x, point.y);
        // The first call on a new item stops the timer, and the next call on that item starts it.
        // Moving about within the item does not restart it, so the delay runs from the arrival and
        // not from the last movement.
        if (!timerRunning_) {
            StartTimer(point);
        }
        return CurrentEffect(keys);
    }
    ImageList_DragShowNolock(FALSE);
    StopTimer();
    Highlight(item);
    UpdateWindow(tree_.Tree().GetSafeHwnd());
    ImageList_DragShowNolock(TRUE);
    // A drop on a session goes to the folder that holds it, so that folder is judged. With "Work"
    // being dragged, the session "Work\Lab\a" is refused because "Work\Lab" lies inside "Work". A
    // dragged session is never refused here.
    const HTREEITEM folder = tree_.IsFolder(item) ? item : tree_.GetFolderOf(item);
    refused_ = draggedFolder_ && WithinDragged(folder);
    highlighted_ = item;
    return CurrentEffect(keys);
}

bool SessionTreeDrag::ShowUserOrderFeedback(HTREEITEM item, Part part) {
    const bool overFolder = tree_.IsFolder(item);
    // A dragged session may go anywhere. Any part of a folder means into the folder; on a session
    // only the lower band means after it, and every other part means before it.
    if (!draggedFolder_) {
        if (overFolder) {
            Highlight(item);
        } else {
            SetInsertMark(item, part == Part::Below);
        }
        return false;
    }
    if (!overFolder) {
        if (WithinDragged(item)) {
            Highlight(item);
            return true;
        }
        // Folders come before the sessions: the mark goes before the folder's first session.
        const HTREEITEM folder = tree_.GetFolderOf(item);
        // The search ends at `item` at the latest, since that is itself a session in this folder.
        HTREEITEM first = tree_.Tree().GetChildItem(folder);
        while (first != nullptr && !tree_.IsSession(first)) {
            first = tree_.Tree().GetNextSiblingItem(first);
        }
        SetInsertMark(first, false);
        return false;
    }
    const YUnicodeString path = tree_.GetItemPath(item);
    // Every part of an item below the dragged folder is refused, the edges too, because a place
    // beside it is still inside the dragged folder.
    if (IsInsidePath(path, draggedPath_)) {
        Highlight(item);
        return true;
    }
    // The edges of the dragged folder itself are allowed, since they only mean a place among its
    // siblings. Its middle would put it into itself and is refused at the end.
    if (part == Part::Above || part == Part::Below) {
        SetInsertMark(item, part == Part::Below);
        return false;
    }
    Highlight(item);
    return path.CompareNoCase(draggedPath_) == 0;
}

DROPEFFECT SessionTreeDrag::DragOverUserOrder(HTREEITEM item, DWORD keys, POINT point) {
    const Part part = PartAt(item, point);
    if (item == highlighted_) {
        if (!timerRunning_) {
            StartTimer(point);
        }
        // A folder dragged over a session gets the same feedback on every part, so a change of
        // part needs no redrawing there. The answer worked out last still holds, and only the keys
        // are read again.
        if (part == lastPart_ || (draggedFolder_ && tree_.IsSession(item))) {
            ImageList_DragMove(point.x, point.y);
            UpdateWindow(tree_.Tree().GetSafeHwnd());
            return CurrentEffect(keys);
        }
    }
    ImageList_DragShowNolock(FALSE);
    // Going from one part to another of the same item leaves the timer running, so the folder
    // still opens on time.
    if (item != highlighted_) {
        StopTimer();
    }
    // The last feedback was either a highlight or a mark, so both are cleared before the new one
    // is drawn.
    Highlight(nullptr);
    SetInsertMark(nullptr, false);
    const bool refused = ShowUserOrderFeedback(item, part);
    UpdateWindow(tree_.Tree().GetSafeHwnd());
    ImageList_DragShowNolock(TRUE);
    refused_ = refused;
    highlighted_ = item;
    lastPart_ = part;
    return CurrentEffect(keys);
}

void SessionTreeDrag::DragScroll(POINT point) {
    RECT client{};
    GetClientRect(tree_.Tree().GetSafeHwnd(), &client);
    WORD direction = 0;
    // In a client area 300 pixels high, y below 10 scrolls up one line and y above 290 scrolls
    // down one; anything between returns without touching the image.
    if (point.y < client.top + kScrollMargin) {
        direction = SB_LINEUP;
    } else if (point.y > client.bottom - kScrollMargin) {
        direction = SB_LINEDOWN;
    } else {
        return;
    }
    ImageList_DragShowNolock(FALSE);
    tree_.Tree().SendMessage(WM_VSCROLL, direction, 0);
    ImageList_DragShowNolock(TRUE);
}

void SessionTreeDrag::DragLeave() {
    SetInsertMark(nullptr, false);
    // ImageList_DragLeave is the counterpart of DragEnter's ImageList_DragEnter, which only an
    // accepted drag reached.
    if (accepted_) {
        ImageList_DragLeave(tree_.Tree().GetSafeHwnd());
        accepted_ = false;
        Highlight(nullptr);
    }
}

// --- The drop ---------------------------------------------------------------------------------

HTREEITEM SessionTreeDrag::PlaceUserOrderDrop(HTREEITEM item, Part part) {
    placement_.after = part == Part::Below;
    const bool overFolder = tree_.IsFolder(item);
    if (!draggedFolder_) {
        // A session dropped on any part of a folder goes to the folder's end, as the highlight
        // showed.
        if (overFolder) {
            PlaceAtEnd(placement_);
        } else if (part == Part::Below) {
            placement_.insertAfter = item;
            placement_.reference = tree_.GetItemText(item);
        } else {
            PlaceSessionNearPrevious(tree_, placement_, item);
        }
        return item;
    }
    // Folders stand before sessions, so a folder dropped on a session or on a folder's middle goes
    // behind the last subfolder. `after` is set again because the mouse may have been in the upper
    // band, which made it false above.
    if (!overFolder || part == Part::On) {
        const HTREEITEM folder = overFolder ? item : tree_.GetFolderOf(item);
        PlaceAfterLastFolder(tree_, placement_, folder);
        placement_.after = true;
        return folder;
    }
    // The root has no siblings, so both of its edges mean the first place inside it.
    if (item == tree_.GetRoot()) {
        placement_.insertAfter = TVI_FIRST;
        placement_.reference = YUnicodeString();
        return item;
    }
    if (part == Part::Below) {
        placement_.insertAfter = item;
        placement_.reference = tree_.GetItemText(item);
    } else {
        PlaceAfterPrevious(tree_, placement_, item);
    }
    // The drop goes beside the item, so the target is the folder that holds both.
    return tree_.GetFolderOf(item);
}

bool SessionTreeDrag::Drop(OleDataObject* data, DROPEFFECT effect, POINT point) {
    StopTimer();
    // The block is read again from the dropped data, and DragLeave clears the feedback and
    // `accepted_` before the tree is changed.
    const std::optional<FolderTreeSource> block =
        data != nullptr ? ReadFolderTreeBlock(*data) : std::nullopt;
    DragLeave();
    const HTREEITEM item = ItemAt(point);
    if (!block || item == nullptr) {
        return false;
    }
    const std::optional<TransferSource> source = transfer_.ResolveSource(*block);
    if (!source) {
        return false;
    }
    // The move bit is tested first, so an effect with both bits set moves.
    const bool move = (effect & DROPEFFECT_MOVE) != 0;
    // Moved onto itself, an item stays where it is.
    if (move && source->item == item) {
        return false;
    }
    HTREEITEM target = item;
    if (tree_.Options().sortAlphabetical) {
        // In alphabetical order the name decides the place within the folder, wherever the mouse
        // was.
        const HTREEITEM folder = tree_.IsFolder(item) ? item : tree_.GetFolderOf(item);
        const YUnicodeString name = SessionDatabase::NameOf(source->path);
        if (source->folder) {
            PlaceFolderAlphabetically(tree_, placement_, folder, name);
        } else {
            PlaceSessionAlphabetically(tree_, placement_, folder, name);
        }
    } else {
        // PlaceUserOrderDrop reads this member, so it is set from the source just resolved and not
        // left as DragEnter saw it.
        draggedFolder_ = source->folder;
        target = PlaceUserOrderDrop(item, PartAt(item, point));
    }
    bool done = false;
    if (move) {
        done = transfer_.MoveItem(*source, target);
    } else if ((effect & DROPEFFECT_COPY) != 0) {
        done = transfer_.CopyItemInto(*source, target);
    }
    if (done) {
        transfer_.SelectPastedItem(target);
    }
    // PlaceUserOrderDrop may have made this false. It is put back whether or not the transfer
    // succeeded, so that later placements start from true.
    placement_.after = true;
    return done;
}

// --- The drop target --------------------------------------------------------------------------

namespace {

// A plain drag moves: copy becomes move when only the left button (or, while moving, no
// key at all) is down.
DROPEFFECT PlainDragMoves(DROPEFFECT effect, DWORD keyState, bool noKeysToo) {
    // The whole key state is compared, so Ctrl with the left button stays a copy. A refused drop
    // stays refused, because only a copy is changed.
    const bool plain = keyState == MK_LBUTTON || (noKeysToo && keyState == 0);
    return effect == DROPEFFECT_COPY && plain ? DROPEFFECT_MOVE : effect;
}

}  // namespace

DROPEFFECT TreeOleDropTarget::OnDragEnter(Wnd*, OleDataObject* data, DWORD keyState, POINT point) {
    return PlainDragMoves(drag_.DragEnter(data, keyState, point), keyState, false);
}

DROPEFFECT TreeOleDropTarget::OnDragOver(Wnd*, OleDataObject*, DWORD keyState, POINT point) {
    return PlainDragMoves(drag_.DragOver(keyState, point), keyState, true);
}

void TreeOleDropTarget::OnDragLeave(Wnd*) {
    drag_.DragLeave();
}

bool TreeOleDropTarget::OnDrop(Wnd*, OleDataObject* data, DROPEFFECT effect, POINT point) {
    return drag_.Drop(data, effect, point);
}

DROPEFFECT TreeOleDropTarget::OnDragScroll(Wnd*, DWORD, POINT point) {
    drag_.DragScroll(point);
    return DROPEFFECT_NONE;
}
