// YMultiSelTreeCtrl: the connect dialog's tree view, in which any number of items can be
// selected, as in a file list: a plain click selects one item, Ctrl+click adds or removes
// one, Shift+click and Shift+Up/Down select a range of visible items (Ctrl+Shift+click adds
// the range to what is selected).
//
// The selection is the set of items whose state holds TVIS_SELECTED; the tree's current
// item (the caret) is separate from it. Whenever the caret moves, the tree itself sets
// TVIS_SELECTED on the new caret and clears it on the old one; the handlers here put back
// what that takes away. With Shift or Ctrl held, a click never reaches the tree's own
// handling, so it never starts a drag or a label edit.
//
// A right click on an item inside the selection keeps the selection; elsewhere it selects
// only that item. Either way the parent is posted WM_CONTEXTMENU with the tree's window and
// the click point in the tree's client coordinates; the tree's own right-click handling
// does not run.
//
// The anchor (where a Shift range starts) is forgotten when its item is deleted
// (ForgetItem); item handles are never reused, so no stale handle can match a new item.
#pragma once

#include <vector>

#include "platform/controls/tree_view.h"
#include "platform/framework/wnd.h"

// What the tree tells the dialog that owns it.
class IMultiSelTreeOwner {
public:
    // After every left click, handled here or by the tree (the buttons follow the selection).
    virtual void OnTreeClicked() = 0;

protected:
    ~IMultiSelTreeOwner() = default;
};

class YMultiSelTreeCtrl : public platform::Wnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    explicit YMultiSelTreeCtrl(IMultiSelTreeOwner* owner) : owner_(owner) {}

    // Sets or clears the selection of every item of the tree.
    void SelectAll(bool selected);
    // Sets or clears the selection of the item, of every later sibling and of all their
    // descendants.
    void SetSelectionFrom(platform::HTREEITEM item, bool selected);
    // Clears the selection of everything below the folder (when it collapses).
    void ClearSelectionBelow(platform::HTREEITEM folder);
    // Selects the visible items from the anchor to the item, walking from the top of the
    // tree; without `keepOthers` every other visible item is cleared. An anchor that is not
    // visible selects from the item to the bottom.
    void SelectRange(platform::HTREEITEM anchor, platform::HTREEITEM item, bool keepOthers);
    // Appends every selected item of the tree, depth first.
    void CollectSelected(std::vector<platform::HTREEITEM>& items) const;

    bool IsSelected(platform::HTREEITEM item) const;
    void SetSelected(platform::HTREEITEM item, bool selected);
    platform::HTREEITEM GetAnchor() const { return anchor_; }
    // Called when an item is deleted: the anchor does not outlive its item.
    void ForgetItem(platform::HTREEITEM item);

    // Tree navigation (TVM_GETNEXTITEM) and the caret.
    platform::HTREEITEM GetNextItem(platform::HTREEITEM item, platform::WPARAM relation) const;
    platform::HTREEITEM GetRootItem() const { return GetNextItem(nullptr, platform::TVGN_ROOT); }
    platform::HTREEITEM GetChildItem(platform::HTREEITEM item) const {
        return GetNextItem(item, platform::TVGN_CHILD);
    }
    platform::HTREEITEM GetNextSiblingItem(platform::HTREEITEM item) const {
        return GetNextItem(item, platform::TVGN_NEXT);
    }
    platform::HTREEITEM GetPrevSiblingItem(platform::HTREEITEM item) const {
        return GetNextItem(item, platform::TVGN_PREVIOUS);
    }
    platform::HTREEITEM GetParentItem(platform::HTREEITEM item) const {
        return GetNextItem(item, platform::TVGN_PARENT);
    }
    platform::HTREEITEM GetCaret() const { return GetNextItem(nullptr, platform::TVGN_CARET); }
    // Makes the item the caret (the tree moves TVIS_SELECTED with it).
    void SetCaret(platform::HTREEITEM item);
    platform::UINT GetItemState(platform::HTREEITEM item, platform::UINT mask) const;
    void SetItemState(platform::HTREEITEM item, platform::UINT state, platform::UINT mask);

private:
    platform::LRESULT OnLeftButtonDown(platform::WPARAM keys, platform::LPARAM point);
    platform::LRESULT OnRightButtonDown(platform::WPARAM keys, platform::LPARAM point);
    platform::LRESULT OnRightButtonUp(platform::WPARAM keys, platform::LPARAM point);
    platform::LRESULT OnKeyDown(platform::WPARAM key, platform::LPARAM flags);
    platform::LRESULT OnFocusChange(platform::WPARAM other, platform::LPARAM unused);

    // The item under a client point, when the point lies on its icon, label or state icon.
    platform::HTREEITEM ItemOnPoint(platform::LPARAM point) const;
    void InvalidateSelectedLabels() const;

    IMultiSelTreeOwner* owner_;
    platform::HTREEITEM anchor_ = nullptr;
};
