// The list view's window object (internal to the control): its model, selection mark,
// scrolling, image lists and label edit; the messages it answers (list_view_control.cpp),
// its layout, hit testing and painting (list_view_layout.cpp), and the selection by keys and
// mouse with label editing (list_view_input.cpp).
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/controls/label_editor.h"
#include "platform/controls/list_view.h"
#include "platform/controls/list_view_model.h"
#include "platform/controls/row_control.h"

namespace platform::controls {

constexpr int kListHeaderHeight = 20;
constexpr int kListRowHeight = 17;
constexpr int kListSmallIconSize = 16;
constexpr int kListIconCellWidth = 76;
constexpr int kListIconCellHeight = 64;
constexpr int kListIconSize = 32;
constexpr int kListSmallIconCellWidth = 100;
constexpr int kListLabelPadding = 4;
constexpr UINT_PTR kListLabelEditTimer = 0x4C56;  // "LV"

class ListViewControl : public RowControl {
public:
    ListViewControl(HWND window, const CREATESTRUCTW&) : RowControl(window, kLineHeight) {}

private:
    LRESULT Respond(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Only the report view scrolls; its bars, unless LVS_NOSCROLL: the vertical one over its
    // rows, the horizontal one over the width of its columns.
    bool Scrolls() const override { return View() == LVS_REPORT; }
    bool ShowsBars() const override;
    RowScroller::Extent ScrollExtent() const override;
    // How far the report view is scrolled to the right: its columns start there, left of 0.
    LONG ReportOrigin() const;

public:
private:
    DWORD View() const { return StyleOf(window_) & LVS_TYPEMASK; }
    bool SingleSelection() const { return (StyleOf(window_) & LVS_SINGLESEL) != 0; }
    std::vector<ListViewColumn>& Columns() { return model_.Columns(); }
    bool ValidColumn(int index) const;

    // Columns.
    LRESULT InsertColumn(int index, const LVCOLUMNW* column);
    static void ApplyColumn(ListViewColumn& entry, const LVCOLUMNW& column);
    LRESULT SetColumn(int index, const LVCOLUMNW* column);
    LRESULT GetColumn(int index, LVCOLUMNW* column) const;
    LRESULT DeleteColumn(int index);
    LRESULT SetColumnWidth(int index, int width);

    // Items.
    LRESULT InsertItem(const LVITEMW* item);
    LRESULT SetItem(const LVITEMW* item);
    LRESULT GetItem(LVITEMW* item) const;

    LRESULT SetItemText(int index, const LVITEMW* item);
    LRESULT GetItemText(int index, LVITEMW* item) const;

    // LVM_SETITEMSTATE: index -1 changes every item.
    LRESULT SetItemStateMessage(int index, const LVITEMW* item);

    // Changes an item's state with LVN_ITEMCHANGING and LVN_ITEMCHANGED; a focus taken
    // moves from the focused item, a selection of a single-selection list from the others.
    // False when nothing changed or the parent refused.
    bool ChangeState(int index, UINT state, UINT mask);
    LRESULT DeleteItem(int index);
    LRESULT DeleteAllItems();
    LRESULT NextItem(int start, UINT flags) const;

    LRESULT Sort(PFNLVCOMPARE compare, LPARAM sortParam);

    // Layout.
    int HeaderHeight() const;
    int RowsPerColumn() const;
    int CellsPerRow(int cellWidth) const;
    int ListColumnWidth() const;
    int ReportWidth() const;
    int CountPerPage() const;

    // The whole item, its icon and its label, in client coordinates.
    struct ItemPlace {
        RECT bounds;
        RECT icon;
        RECT label;
    };
    ItemPlace PlaceOf(int index) const;

    // The item under a point and where on it (LVHT_...); -1 and LVHT_NOWHERE for none.
    std::pair<int, UINT> HitTest(POINT point) const;

    LRESULT HitTestMessage(LVHITTESTINFO* info) const;

    LRESULT GetItemRect(int index, RECT* rect) const;

    LRESULT EnsureVisible(int index);
    LRESULT SetImageList(int kind, HIMAGELIST list);

    // Selection.
    int Focused() const { return model_.Next(-1, LVIS_FOCUSED); }

    void SelectOnly(int index);
    void SelectRange(int from, int to);

    // Moves to an item as a key or click without Ctrl does: Shift selects from the mark.
    void MoveTo(int index, bool shift, bool control);
    void OnKeyDown(int key) override;

    // A typed character moves to the next item whose text starts with it.
    void OnChar(char16_t character) override;
    void NotifyActivate(UINT code, int index, POINT point);
    void OnButtonDown(UINT message, WPARAM keys, POINT point);
    void OnHeaderClick(POINT point);
    void OnDoubleClick(POINT point);

    // Label editing.
    HWND EditLabel(int index);
    void EndLabelEdit(int index, const std::optional<std::u16string>& text);
    NMLVDISPINFOW DisplayInfo(int index, char16_t* text) const;

    void Paint(HDC dc, const RECT& client) const override;

    ListViewModel model_;
    LabelEditor editor_;
    int editIndex_ = -1;
    int pendingEdit_ = -1;
    int mark_ = -1;
    int listColumnWidth_ = 0;
    DWORD extendedStyle_ = 0;
    HIMAGELIST normalImages_ = nullptr;
    HIMAGELIST smallImages_ = nullptr;
    HIMAGELIST stateImages_ = nullptr;
};

}  // namespace platform::controls
