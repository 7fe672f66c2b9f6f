// The tree view's items and their walks.
#include "platform/controls/tree_view_items.h"

#include <algorithm>

#include "platform/controls/control_window.h"

namespace platform::controls {

// Stores the tree's nodes and answers questions about their order. A map keyed by handle owns the
// nodes, while the root list and each node's child list hold plain pointers in display order, so
// Insert and Remove must change both together. The walks follow parent links and child lists; an
// item counts as visible when all its ancestors are expanded, whether or not it is scrolled into
// view.
TreeNode* TreeItems::Find(HTREEITEM handle) const {
    const auto found = nodes_.find(reinterpret_cast<std::uintptr_t>(handle));
    return found != nodes_.end() ? found->second.get() : nullptr;
}

std::vector<TreeNode*>& TreeItems::ChildrenOf(TreeNode* parent) {
    return parent != nullptr ? parent->children : roots_;
}

const std::vector<TreeNode*>& TreeItems::ChildrenOf(const TreeNode* parent) const {
    return parent != nullptr ? parent->children : roots_;
}

TreeNode* TreeItems::Insert(TreeNode* parent, HTREEITEM after, std::unique_ptr<TreeNode> node) {
    std::vector<TreeNode*>& siblings = ChildrenOf(parent);
    // The end is the fallback, also when the item to insert after is missing or has another
    // parent.
    auto at = siblings.end();
    if (after == TVI_FIRST) {
        at = siblings.begin();
    } else if (after == TVI_SORT) {
        // Stops at the first sibling that sorts after the new text, so equal texts keep their
        // order of insertion: a new "b" among "a", "b", "c" goes before "c". This relies on the
        // siblings being sorted already.
        at = std::find_if(siblings.begin(), siblings.end(), [&](const TreeNode* sibling) {
            return CompareNoCase(sibling->text, node->text) > 0;
        });
    } else if (TreeNode* reference = Find(after);
               reference != nullptr && reference->parent == parent) {
        at = std::find(siblings.begin(), siblings.end(), reference) + 1;
    }
    node->handle = reinterpret_cast<HTREEITEM>(nextHandle_++);
    node->parent = parent;
    // The plain pointer is taken now because `node` is empty once the map owns it.
    TreeNode* inserted = node.get();
    siblings.insert(at, inserted);
    nodes_.emplace(reinterpret_cast<std::uintptr_t>(inserted->handle), std::move(node));
    return inserted;
}

void TreeItems::Remove(TreeNode* node, const std::function<void(TreeNode&)>& removed) {
    // Each call takes its node out of this list, which is what ends the loop. Descendants go
    // first, so `removed` sees every node while its parent still exists.
    while (!node->children.empty()) {
        Remove(node->children.back(), removed);
    }
    removed(*node);
    std::vector<TreeNode*>& siblings = ChildrenOf(node->parent);
    siblings.erase(std::find(siblings.begin(), siblings.end(), node));
    // This destroys the node, so no pointer to it may be used afterwards.
    nodes_.erase(reinterpret_cast<std::uintptr_t>(node->handle));
}

TreeNode* TreeItems::NextSibling(const TreeNode* node) const {
    const std::vector<TreeNode*>& siblings = ChildrenOf(node->parent);
    const auto at = std::find(siblings.begin(), siblings.end(), node);
    return at != siblings.end() && at + 1 != siblings.end() ? *(at + 1) : nullptr;
}

TreeNode* TreeItems::PreviousSibling(const TreeNode* node) const {
    const std::vector<TreeNode*>& siblings = ChildrenOf(node->parent);
    const auto at = std::find(siblings.begin(), siblings.end(), node);
    return at != siblings.end() && at != siblings.begin() ? *(at - 1) : nullptr;
}

int TreeItems::Depth(const TreeNode& node) {
    int depth = 0;
    for (const TreeNode* up = node.parent; up != nullptr; up = up->parent) {
        ++depth;
    }
    return depth;
}

// A node is not below itself, and a null node or ancestor gives false.
bool TreeItems::IsBelow(const TreeNode* node, const TreeNode* ancestor) {
    for (const TreeNode* up = node != nullptr ? node->parent : nullptr; up != nullptr;
         up = up->parent) {
        if (up == ancestor) {
            return true;
        }
    }
    return false;
}

// The node's own expanded state plays no part, and a root is always visible.
bool TreeItems::IsVisible(const TreeNode& node) {
    for (const TreeNode* up = node.parent; up != nullptr; up = up->parent) {
        if (!IsExpanded(*up)) {
            return false;
        }
    }
    return true;
}

void TreeItems::AppendVisible(const std::vector<TreeNode*>& level,
                              std::vector<TreeNode*>& out) const {
    for (TreeNode* node : level) {
        out.push_back(node);
        if (IsExpanded(*node)) {
            AppendVisible(node->children, out);
        }
    }
}

std::vector<TreeNode*> TreeItems::VisibleItems() const {
    std::vector<TreeNode*> visible;
    AppendVisible(roots_, visible);
    return visible;
}

TreeNode* TreeItems::NextVisible(const TreeNode* node) const {
    if (node == nullptr || !IsVisible(*node)) {
        return nullptr;
    }
    if (IsExpanded(*node) && !node->children.empty()) {
        return node->children.front();
    }
    // With no child to enter, climbs until some level has a following sibling. If root A holds A1
    // and A2 and is followed by root B, the item after A2 is B, found through A.
    for (const TreeNode* up = node; up != nullptr; up = up->parent) {
        if (TreeNode* next = NextSibling(up)) {
            return next;
        }
    }
    return nullptr;
}

TreeNode* TreeItems::PreviousVisible(const TreeNode* node) const {
    if (node == nullptr || !IsVisible(*node)) {
        return nullptr;
    }
    TreeNode* previous = PreviousSibling(node);
    if (previous == nullptr) {
        return node->parent;
    }
    // The row above is the deepest last item shown under the previous sibling: with A open and
    // holding A1 and A2, the item before B is A2, not A.
    while (IsExpanded(*previous) && !previous->children.empty()) {
        previous = previous->children.back();
    }
    return previous;
}

void TreeItems::SortChildren(TreeNode* parent, bool recurse,
                             const std::function<bool(const TreeNode&, const TreeNode&)>& less) {
    std::vector<TreeNode*>& children = ChildrenOf(parent);
    // The stable sort keeps items that compare equal in their present order. Only pointers move,
    // so handles and parent links stay valid.
    std::stable_sort(children.begin(), children.end(),
                     [&](const TreeNode* a, const TreeNode* b) { return less(*a, *b); });
    if (recurse) {
        for (TreeNode* child : children) {
            SortChildren(child, true, less);
        }
    }
}

}  // namespace platform::controls
