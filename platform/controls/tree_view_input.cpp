// The tree view's mouse and keys, the start of a drag, and label editing.
#include <algorithm>
#include <utility>

#include "platform/controls/control_window.h"
#include "platform/controls/tree_view_control.h"
#include "platform/window/window_input.h"

namespace platform::controls {
namespace {

// Turns mouse, key and timer messages into caret moves, expanding, drags and label edits. A press
// on an item keeps its handle in pressed_ and takes the capture; moving far enough then reports a
// drag, while a release without one reports a click. A press on the caret's label also starts a
// timer that opens the editor, unless a drag or a double click cancels it first. The parent may
// change the tree whenever it is notified, so items needed after such a call are mostly found
// again by handle.
constexpr UINT_PTR kTreeLabelEditTimer = 0x5456;  // "TV"
// How far the pressed mouse moves before a drag starts.
constexpr int kDragDistance = 4;

}  // namespace

void TreeViewControl::OnButtonDown(POINT point) {
    clickPending_ = true;
    SetFocus(window_);
    // An open edit ends before the hit test, because the text it stores can change how far a label
    // reaches.
    editor_.End(true);
    UINT where = 0;
    TreeNode* node = HitTest(point, &where);
    if (node == nullptr) {
        return;
    }
    if (where == TVHT_ONITEMBUTTON) {
        Expand(node, TVE_TOGGLE, true);
        return;
    }
    // TVHT_ONITEM covers the icon, the label and the state image. A hit elsewhere in the row
    // counts only with TVS_FULLROWSELECT.
    if ((where & TVHT_ONITEM) == 0 && (StyleOf(window_) & TVS_FULLROWSELECT) == 0) {
        return;
    }
    // A click on the caret's label edits it, once the double-click time has passed.
    if (node == caret_ && where == TVHT_ONITEMLABEL && (StyleOf(window_) & TVS_EDITLABELS) != 0) {
        pendingEdit_ = node->handle;
        SetTimer(window_, kTreeLabelEditTimer, GetDoubleClickTime(), nullptr);
    }
    // The handle is saved first and looked up after SetCaret, so that an item deleted in the
    // meantime is neither pressed nor captured.
    const HTREEITEM handle = node->handle;
    SetCaret(node, TVC_BYMOUSE);
    if (items_.Find(handle) != nullptr) {
        pressed_ = handle;
        pressPoint_ = point;
        SetCapture(window_);
    }
}

void TreeViewControl::OnMouseMove(WPARAM keys, POINT point) {
    if (pressed_ == nullptr || (keys & MK_LBUTTON) == 0) {
        return;
    }
    // Either direction is enough. From a press at (10, 10), the point (14, 14) is still within the
    // distance, while (15, 10) starts a drag.
    if (std::abs(point.x - pressPoint_.x) <= kDragDistance &&
        std::abs(point.y - pressPoint_.y) <= kDragDistance) {
        return;
    }
    TreeNode* node = items_.Find(pressed_);
    // The press is forgotten and the capture released before the parent hears of the drag, so
    // later moves report no second one and the parent can take the capture itself. The point it
    // receives is where the button went down, not where the mouse is now.
    pressed_ = nullptr;
    clickPending_ = false;
    ReleaseCapture();
    KillTimer(window_, kTreeLabelEditTimer);
    pendingEdit_ = nullptr;
    if (node != nullptr && (StyleOf(window_) & TVS_DISABLEDRAGDROP) == 0) {
        NotifyTree(TVN_BEGINDRAGW, 0, nullptr, node, pressPoint_);
    }
}

void TreeViewControl::OnButtonUp(POINT) {
    pressed_ = nullptr;
    if (GetCapture() == window_) {
        ReleaseCapture();
    }
    // A press that became a drag is no click.
    if (std::exchange(clickPending_, false)) {
        NMHDR header{};
        NotifyParent(window_, NM_CLICK, header);
    }
}

void TreeViewControl::OnDoubleClick(POINT point) {
    // The first press of the double click may have started the edit timer; left running, it would
    // open the editor after the item had been toggled.
    KillTimer(window_, kTreeLabelEditTimer);
    pendingEdit_ = nullptr;
    UINT where = 0;
    TreeNode* node = HitTest(point, &where);
    if (node != nullptr && where == TVHT_ONITEMBUTTON) {
        Expand(node, TVE_TOGGLE, true);
        return;
    }
    NMHDR header{};
    const HTREEITEM handle = node != nullptr ? node->handle : nullptr;
    // A nonzero answer from the parent suppresses the toggle. The item is found again by its
    // handle, since the parent may have changed the tree while answering.
    if (NotifyParent(window_, NM_DBLCLK, header) == 0 && handle != nullptr &&
        (where & TVHT_ONITEM) != 0) {
        Expand(items_.Find(handle), TVE_TOGGLE, true);
    }
}

void TreeViewControl::OnRightButtonUp(POINT point) {
    NMHDR header{};
    if (NotifyParent(window_, NM_RCLICK, header) != 0) {
        return;
    }
    // WM_CONTEXTMENU carries screen coordinates, while the mouse message gave client ones.
    POINT screen = point;
    ClientToScreen(window_, &screen);
    SendMessageW(GetParent(window_), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window_),
                 MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
}

void TreeViewControl::OnKeyDown(int key) {
    NMTVKEYDOWN keyDown{};
    keyDown.wVKey = static_cast<WORD>(key);
    NotifyParent(window_, TVN_KEYDOWN, keyDown.hdr);
    // The caret is read after the parent has been told of the key, so a caret moved by its handler
    // is the one used here.
    TreeNode* caret = caret_;
    const std::vector<TreeNode*> visible = items_.VisibleItems();
    if (visible.empty()) {
        return;
    }
    const auto at = std::find(visible.begin(), visible.end(), caret);
    // The index is -1 when there is no caret or when it lies under a collapsed item.
    const int index = at == visible.end() ? -1 : static_cast<int>(at - visible.begin());
    const int last = static_cast<int>(visible.size()) - 1;
    auto moveTo = [&](int target) {
        // Clamping stops a move at the ends: with ten visible items, a target of 12 lands on 9 and
        // one of -3 on 0.
        SetCaret(visible[static_cast<std::size_t>(std::clamp(target, 0, last))], TVC_BYKEYBOARD);
    };
    switch (key) {
        case VK_UP:
            moveTo(index < 0 ? 0 : index - 1);
            break;
        case VK_DOWN:
            moveTo(index < 0 ? 0 : index + 1);
            break;
        case VK_HOME:
            moveTo(0);
            break;
        case VK_END:
            moveTo(last);
            break;
        case VK_PRIOR:
            // A page keeps one row of overlap. If VisibleCount() is 8, Page Up from index 20 goes
            // to 13 and Page Down goes to 27.
            moveTo(index - VisibleCount() + 1);
            break;
        case VK_NEXT:
            moveTo(index + VisibleCount() - 1);
            break;
        case VK_LEFT:
            if (caret == nullptr) {
                moveTo(0);
            } else if (TreeItems::IsExpanded(*caret) && TreeItems::HasChildren(*caret)) {
                Expand(caret, TVE_COLLAPSE, true);
            } else if (caret->parent != nullptr) {
                SetCaret(caret->parent, TVC_BYKEYBOARD);
            }
            break;
        case VK_RIGHT:
            if (caret == nullptr) {
                moveTo(0);
            } else if (!TreeItems::IsExpanded(*caret)) {
                Expand(caret, TVE_EXPAND, true);
            } else if (!caret->children.empty()) {
                SetCaret(caret->children.front(), TVC_BYKEYBOARD);
            }
            break;
        case VK_ADD:
            Expand(caret, TVE_EXPAND, true);
            break;
        case VK_SUBTRACT:
            Expand(caret, TVE_COLLAPSE, true);
            break;
        case VK_MULTIPLY: {
            // Everything below the caret opens, depth first.
            std::vector<HTREEITEM> pending{caret != nullptr ? caret->handle : nullptr};
            while (!pending.empty()) {
                // Handles wait in the list rather than pointers, because expanding notifies the
                // parent, which may delete items still waiting; those are skipped. Children are
                // read after the expansion, so ones added during it are opened too.
                TreeNode* node = items_.Find(pending.back());
                pending.pop_back();
                if (node != nullptr && Expand(node, TVE_EXPAND, true)) {
                    for (TreeNode* child : node->children) {
                        pending.push_back(child->handle);
                    }
                }
            }
            break;
        }
        case VK_F2:
            if ((StyleOf(window_) & TVS_EDITLABELS) != 0 && caret != nullptr) {
                EditLabel(caret);
            }
            break;
        case VK_RETURN: {
            NMHDR header{};
            NotifyParent(window_, NM_RETURN, header);
            break;
        }
        default:
            break;
    }
}

// A typed character moves the caret to the next visible item whose text starts with it.
void TreeViewControl::OnChar(char16_t character) {
    // Control characters and the space do not search.
    if (character < 0x21) {
        return;
    }
    const std::vector<TreeNode*> visible = items_.VisibleItems();
    const auto at = std::find(visible.begin(), visible.end(), caret_);
    // The search begins after the caret and wraps, so typing the same letter again steps through
    // the matches. With five items and the caret at index 3, the order is 4, 0, 1, 2, 3.
    const std::size_t start =
        at == visible.end() ? 0 : static_cast<std::size_t>(at - visible.begin()) + 1;
    const std::u16string prefix(1, character);
    for (std::size_t step = 0; step < visible.size(); ++step) {
        TreeNode* node = visible[(start + step) % visible.size()];
        if (!node->text.empty() &&
            CompareNoCase(std::u16string_view{node->text}.substr(0, 1), prefix) == 0) {
            SetCaret(node, TVC_BYKEYBOARD);
            return;
        }
    }
}

void TreeViewControl::OnTimer(UINT_PTR id) {
    if (id != kTreeLabelEditTimer) {
        return;
    }
    // A window timer repeats until it is killed, so the first tick has to stop it.
    KillTimer(window_, kTreeLabelEditTimer);
    TreeNode* node = items_.Find(pendingEdit_);
    pendingEdit_ = nullptr;
    // The edit opens only if the item is still the caret and the tree still has the focus, as
    // either may have changed during the wait.
    if (node != nullptr && node == caret_ && GetFocus() == window_) {
        EditLabel(node);
    }
}

HWND TreeViewControl::EditLabel(TreeNode* node) {
    editor_.End(true);
    if (node == nullptr || items_.Find(node->handle) != node) {
        return nullptr;
    }
    const HTREEITEM handle = node->handle;
    NMTVDISPINFOW begin{};
    begin.item = RecordOf(node);
    begin.item.mask |= TVIF_TEXT;
    // The record points at a copy, so whatever the parent writes into the buffer leaves the item's
    // own text alone.
    std::u16string text = node->text;
    begin.item.pszText = text.data();
    begin.item.cchTextMax = static_cast<int>(text.size()) + 1;
    // A nonzero answer forbids the edit.
    if (NotifyParent(window_, TVN_BEGINLABELEDITW, begin.hdr) != 0) {
        return nullptr;
    }
    node = items_.Find(handle);
    if (node == nullptr) {
        return nullptr;
    }
    // Scrolling comes before measuring, because the label's rectangle depends on the scroll
    // position.
    EnsureVisible(node);
    RECT label = LabelRect(*node, RowOf(node));
    // Leaves room for typing: four character widths beyond the label, and at least sixteen in all.
    // At a width of 6, a 30 pixel label gets 96 and a 100 pixel label gets 124.
    label.right = std::max<LONG>(label.right + 4 * kCharWidth, label.left + 16 * kCharWidth);
    editing_ = handle;
    return editor_.Begin(window_, label, node->text,
                         [this, handle](const std::optional<std::u16string>& edited) {
                             EndLabelEdit(handle, edited);
                         });
}

void TreeViewControl::EndLabelEdit(HTREEITEM handle, const std::optional<std::u16string>& text) {
    TreeNode* node = items_.Find(handle);
    if (node == nullptr) {
        return;
    }
    std::u16string edited = text.value_or(u"");
    NMTVDISPINFOW end{};
    end.item = RecordOf(node);
    end.item.mask |= TVIF_TEXT;
    // A null pszText tells the parent that the edit was cancelled, which differs from an edit that
    // left an empty text.
    end.item.pszText = text ? edited.data() : nullptr;
    end.item.cchTextMax = text ? static_cast<int>(edited.size()) + 1 : 0;
    // Cleared before the parent is told, so that an edit it starts from its handler keeps its own
    // value here.
    editing_ = nullptr;
    // Back to the tree unless the focus went elsewhere or a new edit began.
    const HWND focus = GetFocus();
    const bool focusHere = focus == nullptr || GetParent(focus) == window_;
    // The new text is stored only if the parent accepts it with a nonzero answer, and only if the
    // item still exists afterwards.
    if (NotifyParent(window_, TVN_ENDLABELEDITW, end.hdr) != 0 && text) {
        if (TreeNode* still = items_.Find(handle)) {
            still->text = edited;
        }
    }
    if (focusHere && !editor_.Active()) {
        SetFocus(window_);
    }
    Redraw();
}

}  // namespace platform::controls
