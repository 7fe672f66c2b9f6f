// The tree view's layout: rows of the visible items, the button, image and label of each,
// scrolling an item into view, hit testing and painting.
#include <algorithm>

#include "platform/controls/control_paint.h"
#include "platform/controls/control_window.h"
#include "platform/controls/tree_view_control.h"

namespace platform::controls {
namespace {

// Turns the tree into rows of equal height and back again. The list of visible items in display
// order is the common ground: RowOf finds an item's place in it and the rectangles are built from
// that row, while HitTest and Paint go from a row back to the item. They share scroll_, whose top
// counts rows and whose left counts pixels, so a change to it moves drawing and hit testing
// together.
constexpr int kTreeLabelPadding = 2;
constexpr int kTreeImageSize = 16;

}  // namespace

bool TreeViewControl::EnsureVisible(TreeNode* node) {
    if (node == nullptr) {
        return false;
    }
    // The ancestors are expanded before the row is asked for, because an item below a collapsed
    // one has no row yet.
    for (TreeNode* up = node->parent; up != nullptr; up = up->parent) {
        if (!TreeItems::IsExpanded(*up)) {
            ExpandByMessage(up, TVE_EXPAND);
        }
    }
    const int row = RowOf(node);
    const int page = std::max(1, VisibleCount());
    // Scrolls by the least that brings the item in: with a page of 10, row -2 moves top back by 2,
    // and row 12 moves it on by 3, which puts the item on the last whole row.
    if (row < 0) {
        scroll_.top += row;
    } else if (row >= page) {
        scroll_.top += row - page + 1;
    }
    return true;
}

// Counts whole rows only: a client height of 110 with rows of 20 gives 5. A window lower than one
// row still counts as 1.
int TreeViewControl::VisibleCount() const {
    return std::max(1, static_cast<int>(ClientRect(window_).bottom) / itemHeight_);
}

// The row is relative to the first one shown, so it is negative for an item scrolled off above.
int TreeViewControl::RowOf(const TreeNode* node) const {
    const std::vector<TreeNode*> visible = items_.VisibleItems();
    const auto at = std::find(visible.begin(), visible.end(), node);
    // Callers ask only about visible items.
    return at == visible.end() ? 0 : static_cast<int>(at - visible.begin()) - scroll_.top;
}

int TreeViewControl::Level(const TreeNode& node) const {
    return TreeItems::Depth(node) + ((StyleOf(window_) & TVS_LINESATROOT) != 0 ? 1 : 0);
}

// The button takes the indent just before the icon. At level 0 that lies one indent left of the
// content's edge, and HitTest reports no button there.
RECT TreeViewControl::ButtonRect(const TreeNode& node, int row) const {
    const LONG left = (Level(node) - 1) * indent_ - scroll_.left;
    const LONG top = row * itemHeight_;
    return RECT{left, top, left + indent_, top + itemHeight_};
}

RECT TreeViewControl::IconRect(const TreeNode& node, int row) const {
    const LONG left = Level(node) * indent_ - scroll_.left;
    const LONG top = row * itemHeight_;
    return RECT{left, top, left + (HasImages() ? kTreeImageSize : 0), top + itemHeight_};
}

RECT TreeViewControl::LabelRect(const TreeNode& node, int row) const {
    const RECT icon = IconRect(node, row);
    return RECT{icon.right, icon.top,
                icon.right + TextWidth(window_, node.text) + 2 * kTreeLabelPadding, icon.bottom};
}

// Leaves `rect` untouched when it returns false.
bool TreeViewControl::ItemRect(TreeNode* node, bool textOnly, RECT* rect) const {
    if (node == nullptr || !TreeItems::IsVisible(*node)) {
        return false;
    }
    const int row = RowOf(node);
    if (textOnly) {
        *rect = LabelRect(*node, row);
    } else {
        *rect = RECT{0, row * itemHeight_, ClientRect(window_).right, (row + 1) * itemHeight_};
    }
    return true;
}

TreeNode* TreeViewControl::HitTest(POINT point, UINT* flags) const {
    UINT where = TVHT_NOWHERE;
    TreeNode* found = nullptr;
    const RECT client = ClientRect(window_);
    const std::vector<TreeNode*> visible = items_.VisibleItems();
    // A negative y is tested for by itself, since integer division rounds toward zero and would
    // place -5 in row 0.
    const int row = point.y >= 0 ? point.y / itemHeight_ : -1;
    const int index = scroll_.top + row;
    if (point.y < 0) {
        where = TVHT_ABOVE;
    } else if (point.y >= client.bottom) {
        where = TVHT_BELOW;
    } else if (index >= 0 && index < static_cast<int>(visible.size())) {
        found = visible[static_cast<std::size_t>(index)];
        const RECT button = ButtonRect(*found, row);
        const bool hasButton = (StyleOf(window_) & TVS_HASBUTTONS) != 0 && Level(*found) > 0 &&
                               TreeItems::HasChildren(*found);
        if (Contains(IconRect(*found, row), point)) {
            where = TVHT_ONITEMICON;
        } else if (Contains(LabelRect(*found, row), point)) {
            where = TVHT_ONITEMLABEL;
        } else if (hasButton && Contains(button, point)) {
            where = TVHT_ONITEMBUTTON;
        } else if (point.x < IconRect(*found, row).left) {
            where = TVHT_ONITEMINDENT;
        } else {
            where = TVHT_ONITEMRIGHT;
        }
    }
    if (flags != nullptr) {
        *flags = where;
    }
    return found;
}

void TreeViewControl::Paint(HDC dc, const RECT& client) const {
    TreeViewLook look{StyleOf(window_), indent_, itemHeight_, GetFocus() == window_, images_, {}};
    const std::vector<TreeNode*> visible = items_.VisibleItems();
    for (std::size_t index = static_cast<std::size_t>(scroll_.top); index < visible.size();
         ++index) {
        const TreeNode& node = *visible[index];
        const int row = static_cast<int>(index) - scroll_.top;
        // A row cut off by the bottom edge is still drawn: at a height of 110 with rows of 20, row
        // 5 starts at 100 and is painted, row 6 is not.
        if (row * itemHeight_ >= client.bottom) {
            break;
        }
        look.items.push_back(TreeViewLook::Item{
            node.text, ButtonRect(node, row), IconRect(node, row), LabelRect(node, row),
            (node.state & TVIS_SELECTED) != 0 ? node.selectedImage : node.image, node.state,
            TreeItems::HasChildren(node), TreeItems::IsExpanded(node),
            node.handle == insertMark_ ? (insertMarkAfter_ ? 1 : -1) : 0});
    }
    PaintTreeView(dc, client, look);
}

}  // namespace platform::controls
