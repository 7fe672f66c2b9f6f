// The items of a tree view, without a window: each item's place among its parent's
// children, its text, images, state, program value and child flag; the walks over the
// hierarchy and over the visible items (those whose ancestors are all expanded), in display
// order. Handles are numbers never given out twice, so a handle of a deleted item is found
// to be no item.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/controls/tree_view.h"

namespace platform::controls {

struct TreeNode {
    HTREEITEM handle = nullptr;
    TreeNode* parent = nullptr;
    std::vector<TreeNode*> children;
    std::u16string text;
    int image = 0;
    int selectedImage = 0;
    int childFlag = 0;  // cChildren: 1 (or I_CHILDRENCALLBACK) shows a button without children
    UINT state = 0;
    LPARAM param = 0;
};

class TreeItems {
public:
    // The item of a handle, or null.
    TreeNode* Find(HTREEITEM handle) const;
    // Inserts under `parent` (null: at the top) after `after` (TVI_FIRST, TVI_LAST,
    // TVI_SORT or a sibling; an unknown sibling counts as TVI_LAST). The new item.
    TreeNode* Insert(TreeNode* parent, HTREEITEM after, std::unique_ptr<TreeNode> node);
    // Removes the item and everything below it; `removed` sees each item, children first,
    // before it goes.
    void Remove(TreeNode* node, const std::function<void(TreeNode&)>& removed);

    std::vector<TreeNode*>& ChildrenOf(TreeNode* parent);
    const std::vector<TreeNode*>& ChildrenOf(const TreeNode* parent) const;
    TreeNode* NextSibling(const TreeNode* node) const;
    TreeNode* PreviousSibling(const TreeNode* node) const;
    TreeNode* FirstRoot() const { return roots_.empty() ? nullptr : roots_.front(); }
    int Count() const { return static_cast<int>(nodes_.size()); }

    static bool HasChildren(const TreeNode& node) {
        return !node.children.empty() || node.childFlag != 0;
    }
    static bool IsExpanded(const TreeNode& node) { return (node.state & TVIS_EXPANDED) != 0; }
    static int Depth(const TreeNode& node);
    // True when `node` lies below `ancestor`.
    static bool IsBelow(const TreeNode* node, const TreeNode* ancestor);
    // True when every ancestor is expanded.
    static bool IsVisible(const TreeNode& node);

    // The visible items in display order.
    std::vector<TreeNode*> VisibleItems() const;
    TreeNode* NextVisible(const TreeNode* node) const;
    TreeNode* PreviousVisible(const TreeNode* node) const;

    void SortChildren(TreeNode* parent, bool recurse,
                      const std::function<bool(const TreeNode&, const TreeNode&)>& less);

private:
    void AppendVisible(const std::vector<TreeNode*>& level, std::vector<TreeNode*>& out) const;

    std::unordered_map<std::uintptr_t, std::unique_ptr<TreeNode>> nodes_;
    std::vector<TreeNode*> roots_;
    std::uintptr_t nextHandle_ = 0x1000;
};

}  // namespace platform::controls
