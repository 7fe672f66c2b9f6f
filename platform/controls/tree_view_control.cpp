// The tree view's messages: items, the caret, expansion, layout and hit testing.
#include "platform/controls/tree_view_control.h"

#include <algorithm>
#include <utility>

#include "platform/controls/control_paint.h"
#include "platform/controls/control_window.h"
#include "platform/framework/dialog_controls.h"

namespace platform::controls {
namespace {

// Runs a tree view's messages against the nodes held in items_, with handles from the program
// turned into nodes by items_.Find, which gives null for an unknown one. Respond dispatches to
// methods that change the nodes, the caret or the scroll position, and NotifyTree asks or tells
// the parent along the way. Questions go out before the state they concern changes, and reports
// after. Rows are positions in items_.VisibleItems(), and scroll_.top is the row at the window's
// top, so code that removes rows clamps it again. Caret and drop highlight are plain node
// pointers, which DeleteItem clears as their nodes go.
constexpr int kTreeMinimumIndent = 16;  // an image's width

}  // namespace

TreeViewControl::TreeViewControl(HWND window, const CREATESTRUCTW&)
    : RowControl(window, kLineHeight) {}

// The listed messages paint or ask and leave rows and widths alone. A message that changes items,
// expansion, indent or images must stay out of the list, and anything not listed answers false.
bool TreeViewControl::KeepsBars(UINT message) const {
    switch (message) {
        case WM_PAINT:
        case WM_NCHITTEST:
        case WM_SETCURSOR:
        case WM_MOUSEMOVE:
        case WM_GETDLGCODE:
        case TVM_GETITEMW:
        case TVM_GETNEXTITEM:
        case TVM_GETITEMSTATE:
        case TVM_GETITEMRECT:
        case TVM_GETCOUNT:
        case TVM_GETVISIBLECOUNT:
        case TVM_GETINDENT:
        case TVM_GETITEMHEIGHT:
        case TVM_GETIMAGELIST:
        case TVM_HITTEST:
        case TVM_GETTOOLTIPS:
        case TVM_GETEDITCONTROL:
            return true;
        default:
            return false;
    }
}

bool TreeViewControl::ShowsBars() const {
    return (StyleOf(window_) & TVS_NOSCROLL) == 0;
}

// In order: all rows, the rows that fit, the width of the content and the width of the client
// area. The first counts rows scrolled out of sight as well.
RowScroller::Extent TreeViewControl::ScrollExtent() const {
    return {static_cast<int>(items_.VisibleItems().size()), VisibleCount(), ContentWidth(),
            static_cast<int>(ClientRect(window_).right)};
}

// LabelRect answers in client coordinates, already shifted by the horizontal scroll, so
// scroll_.left is added back: a label ending at 170 with a scroll of 30 needs 200. Row 0 serves
// for every node because only the right edge matters. An empty tree is 0 wide.
int TreeViewControl::ContentWidth() const {
    LONG widest = 0;
    for (const TreeNode* node : items_.VisibleItems()) {
        widest = std::max<LONG>(widest, LabelRect(*node, 0).right + scroll_.left);
    }
    return static_cast<int>(widest);
}

LRESULT TreeViewControl::Respond(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_CREATE:
            CreateInfoTips();
            return 0;
        case WM_NOTIFY:
            return OnTipNotify(reinterpret_cast<NMHDR*>(lParam));
        case TVM_INSERTITEMW:
            return reinterpret_cast<LRESULT>(
                InsertItem(reinterpret_cast<const TVINSERTSTRUCTW*>(lParam)));
        case TVM_DELETEITEM: {
            const auto handle = reinterpret_cast<HTREEITEM>(lParam);
            // A null handle empties the whole tree, just as TVI_ROOT does, so a caller must not
            // pass an unset handle expecting nothing to happen.
            if (handle == TVI_ROOT || handle == nullptr) {
                DeleteAll();
                return TRUE;
            }
            return DeleteItem(items_.Find(handle)) ? TRUE : FALSE;
        }
        case TVM_EXPAND:
            return ExpandByMessage(items_.Find(reinterpret_cast<HTREEITEM>(lParam)), wParam)
                       ? TRUE
                       : FALSE;
        case TVM_GETITEMRECT: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            if (rect == nullptr) {
                return FALSE;
            }
            // The caller puts the item's handle into the first bytes of the rectangle that also
            // receives the answer. It is copied out bytewise, since a RECT may not be read as a
            // handle, and before ItemRect writes over it.
            HTREEITEM handle{};
            std::copy_n(reinterpret_cast<const unsigned char*>(rect), sizeof(handle),
                        reinterpret_cast<unsigned char*>(&handle));
            return ItemRect(items_.Find(handle), wParam != 0, rect) ? TRUE : FALSE;
        }
        case TVM_GETCOUNT:
            return items_.Count();
        case TVM_GETINDENT:
            return indent_;
        case TVM_SETINDENT:
            // Smaller values are raised to leave room for an image: 5 becomes 16.
            indent_ = std::max(static_cast<int>(wParam), kTreeMinimumIndent);
            Redraw();
            return 0;
        case TVM_GETITEMHEIGHT:
            return itemHeight_;
        case TVM_SETITEMHEIGHT: {
            const int previous = itemHeight_;
            // Zero and negative heights select 16, so the row height stays positive. The caller
            // gets the old height back.
            itemHeight_ = static_cast<int>(wParam) > 0 ? static_cast<int>(wParam) : 16;
            Redraw();
            return previous;
        }
        case TVM_GETIMAGELIST:
            return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? stateImages_ : images_);
        case TVM_SETIMAGELIST: {
            // Anything but TVSIL_STATE means the normal list. The replaced list is handed back and
            // not destroyed here, so it remains the caller's to free.
            HIMAGELIST& slot = wParam == TVSIL_STATE ? stateImages_ : images_;
            HIMAGELIST previous = slot;
            slot = reinterpret_cast<HIMAGELIST>(lParam);
            Redraw();
            return reinterpret_cast<LRESULT>(previous);
        }
        case TVM_GETNEXTITEM:
            return reinterpret_cast<LRESULT>(NextItem(wParam, reinterpret_cast<HTREEITEM>(lParam)));
        case TVM_SELECTITEM:
            return SelectItem(wParam, items_.Find(reinterpret_cast<HTREEITEM>(lParam)), TVC_UNKNOWN)
                       ? TRUE
                       : FALSE;
        case TVM_GETITEMW:
            return GetItem(reinterpret_cast<TVITEMW*>(lParam)) ? TRUE : FALSE;
        case TVM_SETITEMW:
            return SetItem(reinterpret_cast<const TVITEMW*>(lParam)) ? TRUE : FALSE;
        case TVM_GETITEMSTATE: {
            const TreeNode* node = items_.Find(reinterpret_cast<HTREEITEM>(wParam));
            return node != nullptr ? static_cast<LRESULT>(node->state & static_cast<UINT>(lParam))
                                   : 0;
        }
        case TVM_GETVISIBLECOUNT:
            return VisibleCount();
        case TVM_HITTEST: {
            auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
            if (info == nullptr) {
                return 0;
            }
            // Both the flags and the item are written into the caller's structure; a point that
            // hits no item gives a null handle there and as the answer.
            TreeNode* node = HitTest(info->pt, &info->flags);
            info->hItem = node != nullptr ? node->handle : nullptr;
            return reinterpret_cast<LRESULT>(info->hItem);
        }
        case TVM_ENSUREVISIBLE:
            return EnsureVisible(items_.Find(reinterpret_cast<HTREEITEM>(lParam))) ? TRUE : FALSE;
        case TVM_SORTCHILDREN: {
            TreeNode* parent = items_.Find(reinterpret_cast<HTREEITEM>(lParam));
            items_.SortChildren(parent, wParam != 0, [](const TreeNode& a, const TreeNode& b) {
                return CompareNoCase(a.text, b.text) < 0;
            });
            Redraw();
            return TRUE;
        }
        case TVM_SORTCHILDRENCB: {
            const auto* sort = reinterpret_cast<const TVSORTCB*>(lParam);
            if (sort == nullptr || sort->lpfnCompare == nullptr) {
                return FALSE;
            }
            items_.SortChildren(items_.Find(sort->hParent), wParam != 0,
                                [sort](const TreeNode& a, const TreeNode& b) {
                                    // The program's function answers negative, zero or positive,
                                    // and the sort wants "goes before". Testing for below zero
                                    // means that two items compared as equal do not go before each
                                    // other.
                                    return sort->lpfnCompare(a.param, b.param, sort->lParam) < 0;
                                });
            Redraw();
            return TRUE;
        }
        case TVM_SETINSERTMARK:
            insertMark_ = reinterpret_cast<HTREEITEM>(lParam);
            insertMarkAfter_ = wParam != 0;
            Redraw();
            return TRUE;
        case TVM_EDITLABELW:
            return reinterpret_cast<LRESULT>(
                EditLabel(items_.Find(reinterpret_cast<HTREEITEM>(lParam))));
        case TVM_GETTOOLTIPS:
            return reinterpret_cast<LRESULT>(tips_);
        case TVM_GETEDITCONTROL:
            return reinterpret_cast<LRESULT>(editor_.Edit());
        case TVM_ENDEDITLABELNOW:
            if (!editor_.Active()) {
                return FALSE;
            }
            // A nonzero wParam cancels, so the argument is inverted: End takes true to keep the
            // text.
            editor_.End(wParam == 0);
            return TRUE;
        case TVM_CREATEDRAGIMAGE:
            return reinterpret_cast<LRESULT>(
                CreateDragImage(items_.Find(reinterpret_cast<HTREEITEM>(lParam))));
        case WM_LBUTTONDOWN:
            // The press is relayed before the tree acts on it, since the tooltip hides its tip at
            // a click.
            RelayToTips(message, wParam, lParam);
            OnButtonDown(PointOf(lParam));
            return 0;
        case WM_MOUSEMOVE:
            RelayToTips(message, wParam, lParam);
            OnMouseMove(wParam, PointOf(lParam));
            return 0;
        case WM_LBUTTONUP:
            OnButtonUp(PointOf(lParam));
            return 0;
        case WM_LBUTTONDBLCLK:
            OnDoubleClick(PointOf(lParam));
            return 0;
        case WM_RBUTTONDOWN:
            SetFocus(window_);
            return 0;
        case WM_RBUTTONUP:
            OnRightButtonUp(PointOf(lParam));
            return 0;
        case WM_CAPTURECHANGED:
            // Without the capture the release may never arrive, so the press is forgotten rather
            // than left waiting for it.
            pressed_ = nullptr;
            return 0;
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        case WM_DESTROY:
            // The parent learns of every item, so that it can free what the items carry.
            destroying_ = true;
            // destroying_ is set by now, so DeleteItem looks for no new caret while the items go.
            editor_.Abandon();
            DeleteAll();
            if (tips_ != nullptr) {
                // tips_ is cleared before the window is destroyed, so a message handled during the
                // destruction does not find the old handle.
                DestroyWindow(std::exchange(tips_, nullptr));
            }
            return Default(message, wParam, lParam);
        default:
            return Default(message, wParam, lParam);
    }
}

// Describes an item for a notification. A null node gives a zeroed record whose mask is 0, which
// is how a missing old or new item looks to the parent. The text is not included, and the mask
// says so by leaving out TVIF_TEXT.
TVITEMW TreeViewControl::RecordOf(const TreeNode* node) const {
    TVITEMW item{};
    if (node != nullptr) {
        item.mask =
            TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
        item.hItem = node->handle;
        item.state = node->state;
        item.stateMask = 0xFFFF;
        item.lParam = node->param;
        item.iImage = node->image;
        item.iSelectedImage = node->selectedImage;
        item.cChildren = TreeItems::HasChildren(*node) ? 1 : 0;
    }
    return item;
}

// Returns the parent's answer, where nonzero refuses a question such as TVN_SELCHANGINGW. The
// records are copies made at the call, so they show the nodes' states at that moment: before the
// change for a question, after it for a report.
LRESULT TreeViewControl::NotifyTree(UINT code, UINT action, const TreeNode* oldNode,
                                    const TreeNode* newNode, POINT point) {
    NMTREEVIEWW notice{};
    notice.action = action;
    notice.itemOld = RecordOf(oldNode);
    notice.itemNew = RecordOf(newNode);
    notice.ptDrag = point;
    return NotifyParent(window_, code, notice.hdr);
}

HTREEITEM TreeViewControl::InsertItem(const TVINSERTSTRUCTW* insert) {
    if (insert == nullptr) {
        return nullptr;
    }
    TreeNode* parent = nullptr;
    if (insert->hParent != nullptr && insert->hParent != TVI_ROOT) {
        parent = items_.Find(insert->hParent);
        // An unknown parent refuses the insertion, whereas a null handle or TVI_ROOT makes a root
        // item.
        if (parent == nullptr) {
            return nullptr;
        }
    }
    const TVITEMW& item = insert->item;
    auto node = std::make_unique<TreeNode>();
    if ((item.mask & TVIF_TEXT) != 0 && item.pszText != nullptr) {
        node->text = item.pszText;
    }
    // Fields the mask does not name become 0, because the caller may have left them unset.
    node->image = (item.mask & TVIF_IMAGE) != 0 ? item.iImage : 0;
    node->selectedImage = (item.mask & TVIF_SELECTEDIMAGE) != 0 ? item.iSelectedImage : 0;
    node->param = (item.mask & TVIF_PARAM) != 0 ? item.lParam : 0;
    node->childFlag = (item.mask & TVIF_CHILDREN) != 0 ? item.cChildren : 0;
    // The caret's selected state is the tree's own.
    node->state = (item.mask & TVIF_STATE) != 0 ? item.state & item.stateMask & ~TVIS_SELECTED : 0;
    // The node now belongs to items_; only the returned pointer may be used from here on.
    TreeNode* inserted = items_.Insert(parent, insert->hInsertAfter, std::move(node));
    Redraw();
    return inserted->handle;
}

// Removes a node with everything below it. The order matters: the next caret is chosen while the
// node's links still exist, an edit inside the branch is ended, the nodes go, and only then does
// the caret move.
bool TreeViewControl::DeleteItem(TreeNode* node) {
    if (node == nullptr) {
        return false;
    }
    // A caret deeper in the branch is lost as well, not just one on the node itself.
    const bool caretGoes = caret_ == node || TreeItems::IsBelow(caret_, node);
    TreeNode* successor = nullptr;
    if (caretGoes && !destroying_) {
        successor = items_.NextSibling(node);
        successor = successor != nullptr ? successor : items_.PreviousSibling(node);
        successor = successor != nullptr ? successor : node->parent;
    }
    // An edit of an item that goes ends first, cancelled.
    if (TreeNode* edited = items_.Find(editing_);
        edited != nullptr && (edited == node || TreeItems::IsBelow(edited, node))) {
        editor_.End(false);
    }
    // Pointers to a node are cleared before its TVN_DELETEITEMW, so a parent that asks for the
    // caret or the drop highlight while handling it does not get the item that is going. The node
    // still exists at that point, and its lParam reaches the parent in the old item's record.
    items_.Remove(node, [this](TreeNode& removed) {
        if (caret_ == &removed) {
            caret_ = nullptr;
        }
        if (dropHighlight_ == &removed) {
            dropHighlight_ = nullptr;
        }
        if (pressed_ == removed.handle) {
            pressed_ = nullptr;
        }
        NotifyTree(TVN_DELETEITEMW, 0, &removed, nullptr);
    });
    // caret_ was cleared during the removal, so the parent sees this change with an empty old
    // item, and refusing it leaves the tree without a caret. No successor, as after the last root,
    // means no selection notification.
    if (successor != nullptr) {
        SetCaret(successor, TVC_UNKNOWN);
    }
    // With the top at row 9 and 4 rows left, the top becomes 3. The inner max keeps the upper
    // bound at 0 for an empty tree, since std::clamp needs bounds in order.
    scroll_.top =
        std::clamp(scroll_.top, 0, std::max(0, static_cast<int>(items_.VisibleItems().size()) - 1));
    Redraw();
    return true;
}

void TreeViewControl::DeleteAll() {
    editor_.Abandon();
    // Cleared first, or each deleted root would pass the caret to the next one, with selection
    // notifications each time.
    caret_ = nullptr;
    // The first root is fetched again each time, so no node pointer is kept across the
    // notifications that DeleteItem sends.
    while (TreeNode* root = items_.FirstRoot()) {
        DeleteItem(root);
    }
    scroll_.top = 0;
}

// Fills only the fields named in the mask and leaves the others as they were. hItem is used
// whether or not TVIF_HANDLE is set.
bool TreeViewControl::GetItem(TVITEMW* item) const {
    const TreeNode* node = item != nullptr ? items_.Find(item->hItem) : nullptr;
    if (node == nullptr) {
        return false;
    }
    if ((item->mask & TVIF_TEXT) != 0) {
        CopyText(node->text, item->pszText, item->cchTextMax);
    }
    if ((item->mask & TVIF_IMAGE) != 0) {
        item->iImage = node->image;
    }
    if ((item->mask & TVIF_SELECTEDIMAGE) != 0) {
        item->iSelectedImage = node->selectedImage;
    }
    if ((item->mask & TVIF_PARAM) != 0) {
        item->lParam = node->param;
    }
    if ((item->mask & TVIF_STATE) != 0) {
        item->state = node->state & item->stateMask;
    }
    if ((item->mask & TVIF_CHILDREN) != 0) {
        // Reports whether the item counts as having children, as 1 or 0, and not the stored
        // childFlag.
        item->cChildren = TreeItems::HasChildren(*node) ? 1 : 0;
    }
    return true;
}

// Changes only the fields named in the mask and sends no notification. Selected or expanded bits
// set this way bypass SetCaret and Expand, so the caret stays where it is.
bool TreeViewControl::SetItem(const TVITEMW* item) {
    TreeNode* node = item != nullptr ? items_.Find(item->hItem) : nullptr;
    if (node == nullptr) {
        return false;
    }
    if ((item->mask & TVIF_TEXT) != 0) {
        node->text = item->pszText != nullptr ? item->pszText : u"";
    }
    if ((item->mask & TVIF_IMAGE) != 0) {
        node->image = item->iImage;
    }
    if ((item->mask & TVIF_SELECTEDIMAGE) != 0) {
        node->selectedImage = item->iSelectedImage;
    }
    if ((item->mask & TVIF_PARAM) != 0) {
        node->param = item->lParam;
    }
    if ((item->mask & TVIF_CHILDREN) != 0) {
        node->childFlag = item->cChildren;
    }
    if ((item->mask & TVIF_STATE) != 0) {
        // Bits outside stateMask survive: a state of 0x0022 with mask 0x0002 and a new state of 0
        // becomes 0x0020.
        node->state = (node->state & ~item->stateMask) | (item->state & item->stateMask);
    }
    Redraw();
    return true;
}

// The root, first visible, last visible, drop highlight and caret relations ignore the handle; the
// sibling and parent ones give null when it is unknown.
HTREEITEM TreeViewControl::NextItem(WPARAM relation, HTREEITEM handle) const {
    const TreeNode* node = items_.Find(handle);
    const TreeNode* found = nullptr;
    switch (relation) {
        case TVGN_ROOT:
            found = items_.FirstRoot();
            break;
        case TVGN_NEXT:
            found = node != nullptr ? items_.NextSibling(node) : nullptr;
            break;
        case TVGN_PREVIOUS:
            found = node != nullptr ? items_.PreviousSibling(node) : nullptr;
            break;
        case TVGN_PARENT:
            found = node != nullptr ? node->parent : nullptr;
            break;
        case TVGN_CHILD:
            if (handle == nullptr || handle == TVI_ROOT) {
                found = items_.FirstRoot();
            } else if (node != nullptr && !node->children.empty()) {
                found = node->children.front();
            }
            break;
        case TVGN_FIRSTVISIBLE: {
            const std::vector<TreeNode*> visible = items_.VisibleItems();
            // The top row is looked up by index, with a check because the tree may have no rows.
            found = scroll_.top < static_cast<int>(visible.size())
                        ? visible[static_cast<std::size_t>(scroll_.top)]
                        : nullptr;
            break;
        }
        case TVGN_NEXTVISIBLE:
            found = items_.NextVisible(node);
            break;
        case TVGN_PREVIOUSVISIBLE:
            found = items_.PreviousVisible(node);
            break;
        case TVGN_DROPHILITE:
            found = dropHighlight_;
            break;
        case TVGN_CARET:
            found = caret_;
            break;
        case TVGN_LASTVISIBLE: {
            const std::vector<TreeNode*> visible = items_.VisibleItems();
            // The last row of the whole expanded tree, which may lie below the window's bottom
            // edge.
            found = visible.empty() ? nullptr : visible.back();
            break;
        }
        default:
            break;
    }
    return found != nullptr ? found->handle : nullptr;
}

bool TreeViewControl::SelectItem(WPARAM how, TreeNode* node, UINT action) {
    // Only the low byte picks the kind of selection; flags in higher bits are dropped.
    switch (how & 0xFF) {
        case TVGN_CARET:
            return SetCaret(node, action);
        case TVGN_DROPHILITE:
            // The state bit moves together with the pointer, so at most one item is marked through
            // this path. A null node just removes the highlight.
            if (dropHighlight_ != nullptr) {
                dropHighlight_->state &= ~TVIS_DROPHILITED;
            }
            dropHighlight_ = node;
            if (node != nullptr) {
                node->state |= TVIS_DROPHILITED;
            }
            Redraw();
            return true;
        case TVGN_FIRSTVISIBLE:
            if (node == nullptr || !EnsureVisible(node)) {
                return false;
            }
            // RowOf counts from the window's top row, so adding the scroll gives the row in the
            // tree: 3 rows below a top of 5 is row 8.
            scroll_.top = std::max(0, RowOf(node) + scroll_.top);
            Redraw();
            return true;
        default:
            return false;
    }
}

// Moves the caret after asking the parent, and returns false only when the parent refuses. The
// action is passed on to tell the parent what caused the change.
bool TreeViewControl::SetCaret(TreeNode* node, UINT action) {
    if (node == caret_) {
        // Making the caret the caret again shows it selected, without a notification.
        if (node != nullptr) {
            node->state |= TVIS_SELECTED;
            EnsureVisible(node);
            Redraw();
        }
        return true;
    }
    TreeNode* old = caret_;
    // Nothing has changed yet, so a refusal needs no undoing.
    if (NotifyTree(TVN_SELCHANGINGW, action, old, node) != 0) {
        return false;
    }
    if (old != nullptr && items_.Find(old->handle) == old) {
        old->state &= ~TVIS_SELECTED;
    }
    // A null node is allowed and leaves the tree without a caret; the parent is asked and told
    // about that as well.
    caret_ = node;
    if (node != nullptr) {
        node->state |= TVIS_SELECTED;
        EnsureVisible(node);
    }
    // Sent once caret_ and the state bits are in place, so a parent that asks for the caret here
    // gets the new item.
    NotifyTree(TVN_SELCHANGEDW, action, old, node);
    Redraw();
    return true;
}

// Brings a node into the wanted state and returns whether it is in it. A refusal by the parent, or
// expanding an item that has no children, gives false.
bool TreeViewControl::Expand(TreeNode* node, WPARAM action, bool notify) {
    if (node == nullptr) {
        return false;
    }
    const bool expanded = TreeItems::IsExpanded(*node);
    const WPARAM kind = action & 0x3;
    // Only the two low bits count, so TVE_COLLAPSERESET alone, 0x8000, leaves 0 and is a collapse
    // like 0x8001.
    const bool expand = kind == TVE_TOGGLE ? !expanded : kind == TVE_EXPAND;
    // An item marked as having children passes even while it has none, so the parent can insert
    // them when TVN_ITEMEXPANDINGW arrives.
    if (expand && !TreeItems::HasChildren(*node)) {
        return false;
    }
    // Already being in the wanted state is a success without expansion notifications. A reset
    // still deletes the children of an item that is collapsed.
    if (expand == expanded) {
        if (!expand && (action & TVE_COLLAPSERESET) != 0) {
            while (!node->children.empty()) {
                DeleteItem(node->children.back());
            }
            node->state &= ~TVIS_EXPANDEDONCE;
        }
        return !expand || expanded;
    }
    const UINT notifiedAction = expand ? TVE_EXPAND : TVE_COLLAPSE;
    if (notify && NotifyTree(TVN_ITEMEXPANDINGW, notifiedAction, nullptr, node) != 0) {
        return false;
    }
    if (items_.Find(node->handle) != node) {
        return false;
    }
    if (expand) {
        node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    } else {
        node->state &= ~TVIS_EXPANDED;
        // A caret that the collapse hides moves to the collapsed item.
        if (TreeItems::IsBelow(caret_, node)) {
            SetCaret(node, TVC_UNKNOWN);
        }
        // The caret has been offered the collapsed item by now, so deleting the children normally
        // need not find it another place. Clearing TVIS_EXPANDEDONCE makes the next TVM_EXPAND
        // notify again, which lets the parent refill the item.
        if ((action & TVE_COLLAPSERESET) != 0) {
            while (!node->children.empty()) {
                DeleteItem(node->children.back());
            }
            node->state &= ~TVIS_EXPANDEDONCE;
        }
    }
    // A collapse can remove the row at the top: with 20 rows, a top of 15 and 6 rows left, the top
    // becomes 5.
    scroll_.top =
        std::clamp(scroll_.top, 0, std::max(0, static_cast<int>(items_.VisibleItems().size()) - 1));
    if (notify) {
        NotifyTree(TVN_ITEMEXPANDEDW, notifiedAction, nullptr, node);
    }
    Redraw();
    return true;
}

bool TreeViewControl::ExpandByMessage(TreeNode* node, WPARAM action) {
    // The flag is read before Expand sets it, so the first expansion still notifies.
    return node != nullptr && Expand(node, action, (node->state & TVIS_EXPANDEDONCE) == 0);
}

LRESULT TreeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<TreeViewControl>(window, message, wParam, lParam);
}

}  // namespace platform::controls
