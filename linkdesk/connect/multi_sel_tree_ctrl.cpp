// The multi-selection tree: its selection operations and its mouse, key and focus handlers
// (see multi_sel_tree_ctrl.h).
#include "linkdesk/connect/multi_sel_tree_ctrl.h"

#include <cstring>

#include "platform/framework/message_map.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"

using namespace platform;

// Builds multiple selection on top of a tree view that by itself selects one item. The handlers
// combine the tree's default handling or a caret move with SetSelected, SelectAll and SelectRange,
// which set or repair the TVIS_SELECTED bits. No separate list of selected items is kept, so
// CollectSelected reads the bits back from the tree. anchor_ carries the start of a Shift range
// from one key press or click to the next. Messages without an entry here fall through to Wnd's
// map.
const MessageMap* YMultiSelTreeCtrl::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&YMultiSelTreeCtrl::OnLeftButtonDown>(WM_LBUTTONDOWN),
        MapMessage<&YMultiSelTreeCtrl::OnRightButtonDown>(WM_RBUTTONDOWN),
        MapMessage<&YMultiSelTreeCtrl::OnRightButtonUp>(WM_RBUTTONUP),
        MapMessage<&YMultiSelTreeCtrl::OnKeyDown>(WM_KEYDOWN),
        MapMessage<&YMultiSelTreeCtrl::OnFocusChange>(WM_SETFOCUS),
        MapMessage<&YMultiSelTreeCtrl::OnFocusChange>(WM_KILLFOCUS),
    };
    static const MessageMap map = MessageMap::Of<Wnd>(entries);
    return &map;
}

HTREEITEM YMultiSelTreeCtrl::GetNextItem(HTREEITEM item, WPARAM relation) const {
    return reinterpret_cast<HTREEITEM>(
        SendMessage(TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

void YMultiSelTreeCtrl::SetCaret(HTREEITEM item) {
    SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

UINT YMultiSelTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
    return static_cast<UINT>(
        SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), static_cast<LPARAM>(mask)));
}

void YMultiSelTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
    TVITEMW record{};
    record.mask = TVIF_STATE | TVIF_HANDLE;
    record.hItem = item;
    record.state = state;
    record.stateMask = mask;
    SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&record));
}

bool YMultiSelTreeCtrl::IsSelected(HTREEITEM item) const {
    return item != nullptr && GetItemState(item, TVIS_SELECTED) != 0;
}

void YMultiSelTreeCtrl::SetSelected(HTREEITEM item, bool selected) {
    // Null is accepted because handlers pass the caret straight in, and a tree may have none.
    if (item != nullptr) {
        SetItemState(item, selected ? TVIS_SELECTED : 0, TVIS_SELECTED);
    }
}

void YMultiSelTreeCtrl::SelectAll(bool selected) {
    if (HTREEITEM root = GetRootItem()) {
        SetSelectionFrom(root, selected);
    }
}

void YMultiSelTreeCtrl::SetSelectionFrom(HTREEITEM item, bool selected) {
    // Siblings are walked in the loop and just child levels recurse, so the stack depth follows
    // the nesting, not the number of items.
    for (; item != nullptr; item = GetNextSiblingItem(item)) {
        SetSelected(item, selected);
        if (HTREEITEM child = GetChildItem(item)) {
            SetSelectionFrom(child, selected);
        }
    }
}

void YMultiSelTreeCtrl::ClearSelectionBelow(HTREEITEM folder) {
    if (HTREEITEM child = GetChildItem(folder)) {
        SetSelectionFrom(child, false);
    }
}

void YMultiSelTreeCtrl::SelectRange(HTREEITEM anchor, HTREEITEM item, bool keepOthers) {
    // A range of one item needs its own path: the walk below would flip `inside` once, never flip
    // it back, and select everything down to the bottom.
    if (anchor == item) {
        if (!keepOthers) {
            SelectAll(false);
        }
        SetSelected(item, true);
        return;
    }
    bool inside = false;
    for (HTREEITEM visible = GetRootItem(); visible != nullptr;
         visible = GetNextItem(visible, TVGN_NEXTVISIBLE)) {
        // Either end may come first. With A, B, C, D visible, anchor C and item A: A turns
        // `inside` on, B is inside, C turns it off but counts as an end, and D is cleared unless
        // keepOthers is set.
        const bool end = visible == anchor || visible == item;
        if (end) {
            inside = !inside;
        }
        const bool selected = inside || end;
        if (selected || !keepOthers) {
            SetSelected(visible, selected);
        }
    }
}

void YMultiSelTreeCtrl::CollectSelected(std::vector<HTREEITEM>& items) const {
    // Depth first, without recursion: a deep tree cannot exhaust the stack.
    std::vector<HTREEITEM> pending;
    // `pending` holds the ancestors whose children are being walked. For folder F with child X,
    // followed by G: F is pushed, X is visited, the null after X pops F and continues with G; the
    // null after G finds `pending` empty and ends the loop.
    for (HTREEITEM item = GetRootItem(); item != nullptr || !pending.empty();) {
        if (item == nullptr) {
            item = GetNextSiblingItem(pending.back());
            pending.pop_back();
            continue;
        }
        if (IsSelected(item)) {
            items.push_back(item);
        }
        if (HTREEITEM child = GetChildItem(item)) {
            pending.push_back(item);
            item = child;
        } else {
            item = GetNextSiblingItem(item);
        }
    }
}

void YMultiSelTreeCtrl::ForgetItem(HTREEITEM item) {
    if (anchor_ == item) {
        anchor_ = nullptr;
    }
}

HTREEITEM YMultiSelTreeCtrl::ItemOnPoint(LPARAM point) const {
    TVHITTESTINFO hit{};
    hit.pt = POINT{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    return (hit.flags & TVHT_ONITEM) != 0 ? hit.hItem : nullptr;
}

LRESULT YMultiSelTreeCtrl::OnLeftButtonDown(WPARAM keys, LPARAM point) {
    const HTREEITEM clicked = ItemOnPoint(point);
    const bool shift = (keys & MK_SHIFT) != 0;
    const bool control = (keys & MK_CONTROL) != 0;
    if (shift || control) {
        // The tree's own handling stays out: no drag, no label edit, no expand button.
        ::platform::SetFocus(hwnd_);
        if (clicked != nullptr && shift) {
            const HTREEITEM previous = GetCaret();
            // Taken before SetCaret below, which would make the clicked item the caret and lose
            // the start of the range.
            if (anchor_ == nullptr) {
                anchor_ = previous;
            }
            SetCaret(clicked);
            SetSelected(previous, true);
            SelectRange(anchor_ != nullptr ? anchor_ : clicked, clicked, control);
        } else if (clicked != nullptr) {
            // The selection is saved because the caret move changes it. With A and B selected and
            // the caret on B, Ctrl+click on C makes the tree clear B; the loop restores A and B,
            // then C is toggled on. Ctrl+click on A instead leaves just B.
            std::vector<HTREEITEM> selected;
            CollectSelected(selected);
            const bool wasSelected = IsSelected(clicked);
            SetCaret(clicked);
            for (HTREEITEM item : selected) {
                SetSelected(item, true);
            }
            SetSelected(clicked, !wasSelected);
            anchor_ = nullptr;
        }
    } else {
        if (clicked != nullptr) {
            // The tree clears the bit on its old caret alone, so the other items are cleared here.
            // The clicked item is set explicitly because it may already be the caret, in which
            // case the tree changes nothing.
            SelectAll(false);
            SetSelected(clicked, true);
        }
        anchor_ = nullptr;
        Default();
    }
    if (owner_ != nullptr) {
        owner_->OnTreeClicked();
    }
    return 0;
}

LRESULT YMultiSelTreeCtrl::OnRightButtonDown(WPARAM, LPARAM point) {
    const HTREEITEM clicked = ItemOnPoint(point);
    if (clicked == nullptr) {
        return 0;
    }
    ::platform::SetFocus(hwnd_);
    const bool wasSelected = IsSelected(clicked);
    const HTREEITEM previous = GetCaret();
    SetCaret(clicked);
    if (wasSelected) {
        // The caret move cleared the previous caret, which is put back here so that the whole
        // selection survives for the context menu.
        if (previous != nullptr && previous != clicked) {
            SetSelected(previous, true);
        }
    } else {
        SelectAll(false);
        SetSelected(clicked, true);
    }
    if (HWND parent = ::platform::GetParent(hwnd_)) {
        PostMessageW(parent, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd_), point);
    }
    return 0;
}

LRESULT YMultiSelTreeCtrl::OnRightButtonUp(WPARAM, LPARAM) {
    return 0;  // swallowed: the context menu came with the press
}

LRESULT YMultiSelTreeCtrl::OnKeyDown(WPARAM key, LPARAM) {
    // Noted before Default, which moves the caret. Shift+Down from A gives the range A to B; the
    // next one still starts at A and gives A to C, until an arrow key without Shift forgets the
    // anchor.
    if (anchor_ == nullptr) {
        anchor_ = GetCaret();
    }
    const LRESULT result = Default();
    if (key == VK_UP || key == VK_DOWN) {
        const HTREEITEM caret = GetCaret();
        if (GetKeyState(VK_SHIFT) < 0) {
            SelectRange(anchor_ != nullptr ? anchor_ : caret, caret, false);
        } else {
            SelectAll(false);
            SetSelected(caret, true);
            anchor_ = nullptr;
        }
    }
    return result;
}

LRESULT YMultiSelTreeCtrl::OnFocusChange(WPARAM, LPARAM) {
    const LRESULT result = Default();
    // Selected labels look different with and without focus, and the tree by itself redraws just
    // its caret item.
    InvalidateSelectedLabels();
    return result;
}

void YMultiSelTreeCtrl::InvalidateSelectedLabels() const {
    for (HTREEITEM item = GetRootItem(); item != nullptr;
         item = GetNextItem(item, TVGN_NEXTVISIBLE)) {
        if (!IsSelected(item)) {
            continue;
        }
        RECT rect{};
        static_assert(sizeof(HTREEITEM) <= sizeof(RECT));
        // TVM_GETITEMRECT expects the item handle in the first bytes of the rectangle it will
        // fill. TRUE asks for the label's rectangle alone, and a zero result means the item is not
        // visible.
        std::memcpy(&rect, &item, sizeof(item));
        if (SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)) != 0) {
            InvalidateRect(hwnd_, &rect, TRUE);
        }
    }
}
