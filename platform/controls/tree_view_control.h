// The tree view's window object (internal to the control): its items, caret, scrolling
// and label edit; the messages it answers (tree_view_control.cpp), its layout, hit testing
// and painting (tree_view_layout.cpp), the mouse, keys and label editing
// (tree_view_input.cpp), info tips (tree_view_tips.cpp) and drag images
// (tree_view_drag_image.cpp).
#pragma once

#include <optional>

#include "platform/controls/label_editor.h"
#include "platform/controls/row_control.h"
#include "platform/controls/tree_view_items.h"

namespace platform::controls {

class TreeViewControl : public RowControl {
public:
    TreeViewControl(HWND window, const CREATESTRUCTW& create);

private:
    LRESULT Respond(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The bars, unless TVS_NOSCROLL: the vertical one over the visible items, the horizontal
    // one over how far their labels reach.
    bool ShowsBars() const override;
    // True for the messages that only read the tree (the bars measure every shown label):
    // painting, the pointer passing over, and the questions asked of the tree.
    bool KeepsBars(UINT message) const override;
    RowScroller::Extent ScrollExtent() const override;
    int ContentWidth() const;

    // Items and their records.
    HTREEITEM InsertItem(const TVINSERTSTRUCTW* insert);
    bool DeleteItem(TreeNode* node);
    void DeleteAll();
    bool GetItem(TVITEMW* item) const;
    bool SetItem(const TVITEMW* item);
    HTREEITEM NextItem(WPARAM relation, HTREEITEM item) const;
    TVITEMW RecordOf(const TreeNode* node) const;
    LRESULT NotifyTree(UINT code, UINT action, const TreeNode* oldNode, const TreeNode* newNode,
                       POINT point = {});

    // The caret, the drop highlight and the first visible item.
    bool SelectItem(WPARAM how, TreeNode* node, UINT action);
    bool SetCaret(TreeNode* node, UINT action);
    // Expands or collapses; `notify` asks and reports (always for the user's changes).
    bool Expand(TreeNode* node, WPARAM action, bool notify);
    bool ExpandByMessage(TreeNode* node, WPARAM action);
    bool EnsureVisible(TreeNode* node);

    // Layout, in client coordinates.
    int RowOf(const TreeNode* node) const;  // in the visible items, from the first shown
    int Level(const TreeNode& node) const;
    bool HasImages() const { return images_ != nullptr; }
    RECT ButtonRect(const TreeNode& node, int row) const;
    RECT IconRect(const TreeNode& node, int row) const;
    RECT LabelRect(const TreeNode& node, int row) const;
    bool ItemRect(TreeNode* node, bool textOnly, RECT* rect) const;
    TreeNode* HitTest(POINT point, UINT* flags) const;
    int VisibleCount() const;

    // Input (tree_view_input.cpp).
    void OnButtonDown(POINT point);
    void OnMouseMove(WPARAM keys, POINT point);
    void OnButtonUp(POINT point);
    void OnDoubleClick(POINT point);
    void OnRightButtonUp(POINT point);
    void OnKeyDown(int key) override;
    void OnChar(char16_t character) override;
    void OnTimer(UINT_PTR id);
    HWND EditLabel(TreeNode* node);
    void EndLabelEdit(HTREEITEM handle, const std::optional<std::u16string>& text);

    // Info tips (TVS_INFOTIP): a tooltip over the item under the mouse, its text asked
    // from the parent (tree_view_tips.cpp).
    void CreateInfoTips();
    void RelayToTips(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnTipNotify(NMHDR* header);

    // The picture of an item (its image and label) as a new image list of one image, which
    // the caller destroys; null when it cannot be made (tree_view_drag_image.cpp).
    HIMAGELIST CreateDragImage(const TreeNode* node) const;

    void Paint(HDC dc, const RECT& client) const override;

    TreeItems items_;
    TreeNode* caret_ = nullptr;
    TreeNode* dropHighlight_ = nullptr;
    HTREEITEM insertMark_ = nullptr;
    bool insertMarkAfter_ = false;
    int indent_ = 19;
    int itemHeight_ = 16;
    HIMAGELIST images_ = nullptr;
    HIMAGELIST stateImages_ = nullptr;
    LabelEditor editor_;
    // The index of the first shown item among the visible items, and the pixels scrolled out
    // at the left.
    HTREEITEM pendingEdit_ = nullptr;
    HTREEITEM editing_ = nullptr;  // the item whose label is being edited
    // A left button held on an item: where, so that moving far enough starts a drag.
    HTREEITEM pressed_ = nullptr;
    POINT pressPoint_{};
    bool clickPending_ = false;  // a left press that may still end as a click
    bool destroying_ = false;
    HWND tips_ = nullptr;
    HTREEITEM tipItem_ = nullptr;  // the item the tip is about
    std::u16string tipText_;
};

LRESULT TreeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::controls
