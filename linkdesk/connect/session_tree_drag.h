// Dragging sessions and folders in the connect dialog's tree.
//
// A drag carries a "FolderTree" block (folder_tree_block.h); the tree takes only drags that
// carry a sound one, and finds the dragged entry again by its path, so a drag from another
// dialog or program is judged by what it names, never by its handle. While the mouse moves
// the tree shows where the drop would go: in the alphabetical order the folder under the
// mouse is highlighted; in the user's order the upper and lower 3 pixels of an item put an
// insert mark before or after it and the middle of a folder highlights it. A folder is never
// dropped into itself or below itself. The keys choose the effect: a plain drag or Alt
// moves, Ctrl copies, Shift (or any other mix) takes nothing. Resting on a folder opens it
// (after 750 milliseconds in the alphabetical order, a second in the user's), and the tree
// scrolls a line whenever the mouse is within 10 pixels of its top or bottom. A drop
// performs the copy and move rules of session_tree_transfer.h.
#pragma once

#include <optional>

#include "foundation/strings.h"
#include "linkdesk/connect/session_tree.h"
#include "linkdesk/connect/session_tree_transfer.h"
#include "linkdesk/connect/tree_placement.h"
#include "platform/drawing/image_lists.h"
#include "platform/framework/ole_drop_target.h"
#include "platform/framework/wnd.h"

class SessionTreeDrag {
public:
    // The timer that opens a folder under a resting mouse, on the dialog's window.
    static constexpr platform::UINT_PTR kExpandTimer = 2;
    static constexpr platform::UINT kExpandDelayAlphabetical = 750;
    static constexpr platform::UINT kExpandDelayUserOrder = 1000;
    // The bands of an item that mean before and after it, and the scrolling margin.
    static constexpr int kInsertBand = 3;
    static constexpr int kScrollMargin = 10;

    // Which part of an item the mouse is on (user order).
    enum class Part { None, Above, On, Below };

    SessionTreeDrag(SessionTree& tree, TreePlacement& placement, SessionTreeTransfer& transfer,
                    platform::Wnd& dialog);

    // The tree's TVN_BEGINDRAGW: runs the whole drag.
    void BeginDrag(platform::HTREEITEM item);

    // The drop target's calls; points in the tree's client coordinates.
    platform::DROPEFFECT DragEnter(platform::OleDataObject* data, platform::DWORD keyState,
                                   platform::POINT point);
    platform::DROPEFFECT DragOver(platform::DWORD keyState, platform::POINT point);
    void DragScroll(platform::POINT point);
    void DragLeave();
    bool Drop(platform::OleDataObject* data, platform::DROPEFFECT effect, platform::POINT point);
    // The dialog's WM_TIMER; false for a timer that is not the drag's.
    bool OnTimer(platform::UINT_PTR id);

    // True while an item of this tree is dragged, or a drag this tree takes is over it.
    bool IsDragging() const { return dragging_ || accepted_; }

    // The effect the keys ask for: copy with none or Ctrl alone, move with Alt alone.
    static platform::DROPEFFECT EffectOfKeys(platform::DWORD keyState);

private:
    platform::DROPEFFECT DragOverAlphabetical(platform::HTREEITEM item, platform::DWORD keys,
                                              platform::POINT point);
    platform::DROPEFFECT DragOverUserOrder(platform::HTREEITEM item, platform::DWORD keys,
                                           platform::POINT point);
    // Draws the user order's feedback for the item; true when a drop there is refused.
    bool ShowUserOrderFeedback(platform::HTREEITEM item, Part part);
    // Prepares the placement of a drop in the user's order; the target of the rules.
    platform::HTREEITEM PlaceUserOrderDrop(platform::HTREEITEM item, Part part);
    // The effect for the keys held now at the place shown last.
    platform::DROPEFFECT CurrentEffect(platform::DWORD keys) const;
    platform::HTREEITEM ItemAt(platform::POINT point) const;
    Part PartAt(platform::HTREEITEM item, platform::POINT point) const;
    // The item is the dragged folder or lies below it.
    bool WithinDragged(platform::HTREEITEM item) const;
    void Highlight(platform::HTREEITEM item);
    void SetInsertMark(platform::HTREEITEM item, bool after);
    void StartTimer(platform::POINT point);
    void StopTimer();

    SessionTree& tree_;
    TreePlacement& placement_;
    SessionTreeTransfer& transfer_;
    platform::Wnd& dialog_;

    YUnicodeString draggedPath_;  // what the drag carries, as its block names it
    bool draggedFolder_ = false;
    bool dragging_ = false;  // inside BeginDrag's drag
    bool accepted_ = false;
    platform::HTREEITEM highlighted_ = nullptr;
    Part lastPart_ = Part::None;
    bool refused_ = true;  // a drop where the mouse is now would be refused
    bool timerRunning_ = false;
    platform::POINT timerPoint_{};
};

// The tree's drop target: hands every drag call to the dialog's drag.
class TreeOleDropTarget : public platform::OleDropTarget {
public:
    explicit TreeOleDropTarget(SessionTreeDrag& drag) : drag_(drag) {}

    platform::DROPEFFECT OnDragEnter(platform::Wnd* window, platform::OleDataObject* data,
                                     platform::DWORD keyState, platform::POINT point) override;
    platform::DROPEFFECT OnDragOver(platform::Wnd* window, platform::OleDataObject* data,
                                    platform::DWORD keyState, platform::POINT point) override;
    void OnDragLeave(platform::Wnd* window) override;
    bool OnDrop(platform::Wnd* window, platform::OleDataObject* data, platform::DROPEFFECT effect,
                platform::POINT point) override;
    platform::DROPEFFECT OnDragScroll(platform::Wnd* window, platform::DWORD keyState,
                                      platform::POINT point) override;

private:
    SessionTreeDrag& drag_;
};
