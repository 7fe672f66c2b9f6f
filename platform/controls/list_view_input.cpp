// The list view's selection by keys and mouse, its click notifications and label editing.
#include <algorithm>

#include "platform/controls/control_window.h"
#include "platform/controls/list_view_control.h"

namespace platform::controls {

// Turns key presses, typed characters and mouse clicks into selection changes and notifications to
// the parent. Keys are worked out to a target row for MoveTo, while button presses find their row
// by HitTest and change the states directly. Both share mark_, the fixed end of a Shift range:
// plain selections and Ctrl clicks move it, Shift ranges leave it alone. A click on the label of
// the sole selected row starts a timer for editing, which a double click cancels.
void ListViewControl::SelectOnly(int index) {
    for (int other = model_.Next(-1, LVIS_SELECTED); other >= 0;
         other = model_.Next(other, LVIS_SELECTED)) {
        if (other != index) {
            ChangeState(other, 0, LVIS_SELECTED);
        }
    }
    if (model_.Valid(index)) {
        ChangeState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

// Rows outside the range are deselected in the same pass, so a range can shrink too: with the mark
// at 3, going to 6 and then to 4 leaves 3 and 4 selected. The ends may come in either order; the
// focus goes to `to`.
void ListViewControl::SelectRange(int from, int to) {
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    for (int index = 0; index < model_.Count(); ++index) {
        ChangeState(index, index >= low && index <= high ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    ChangeState(to, LVIS_FOCUSED, LVIS_FOCUSED);
}

// Ctrl is tested first, so with it held the focus moves alone, even with Shift. Shift without a
// valid mark, or in a single-selection list, acts as a plain move and sets the mark. Invalid
// indices do nothing, which covers the targets 0 and -1 that OnKeyDown computes for an empty list.
void ListViewControl::MoveTo(int index, bool shift, bool control) {
    if (!model_.Valid(index)) {
        return;
    }
    if (control) {
        ChangeState(index, LVIS_FOCUSED, LVIS_FOCUSED);
    } else if (shift && !SingleSelection() && model_.Valid(mark_)) {
        SelectRange(mark_, index);
    } else {
        SelectOnly(index);
        mark_ = index;
    }
    EnsureVisible(index);
}

void ListViewControl::OnKeyDown(int key) {
    NMLVKEYDOWN keyDown{};
    keyDown.wVKey = static_cast<WORD>(key);
    NotifyParent(window_, LVN_KEYDOWN, keyDown.hdr);
    const bool shift = KeyDown(VK_SHIFT);
    const bool control = KeyDown(VK_CONTROL);
    const int focused = Focused();
    const int last = model_.Count() - 1;
    // The distance to the neighbour in the next line or column. List view fills its columns
    // downwards, so there Left and Right use it and Up and Down move by 1; in the icon views it is
    // the other way round. With 5 cells per row, Down from 7 goes to 12, or to 9 if that is the
    // last row.
    const int step =
        View() == LVS_LIST ? RowsPerColumn()
        : View() == LVS_REPORT
            ? 1
            : CellsPerRow(View() == LVS_ICON ? kListIconCellWidth : kListSmallIconCellWidth);
    switch (key) {
        case VK_DOWN:
            MoveTo(focused < 0 ? 0 : std::min(focused + (View() == LVS_LIST ? 1 : step), last),
                   shift, control);
            break;
        case VK_UP:
            MoveTo(focused < 0 ? 0 : std::max(focused - (View() == LVS_LIST ? 1 : step), 0), shift,
                   control);
            break;
        case VK_RIGHT:
            if (View() != LVS_REPORT) {
                MoveTo(focused < 0 ? 0 : std::min(focused + (View() == LVS_LIST ? step : 1), last),
                       shift, control);
            }
            break;
        case VK_LEFT:
            if (View() != LVS_REPORT) {
                MoveTo(focused < 0 ? 0 : std::max(focused - (View() == LVS_LIST ? step : 1), 0),
                       shift, control);
            }
            break;
        case VK_HOME:
            MoveTo(0, shift, control);
            break;
        case VK_END:
            MoveTo(last, shift, control);
            break;
        case VK_NEXT:
            // One less than a page, so that the old and new pages overlap by a row: with 10 rows
            // per page, 4 leads to 13.
            MoveTo(focused < 0 ? 0 : std::min(focused + CountPerPage() - 1, last), shift, control);
            break;
        case VK_PRIOR:
            MoveTo(focused < 0 ? 0 : std::max(focused - CountPerPage() + 1, 0), shift, control);
            break;
        case VK_SPACE:
            if (model_.Valid(focused)) {
                const bool selected = (model_.Row(focused).state & LVIS_SELECTED) != 0;
                ChangeState(focused, control && selected ? 0 : LVIS_SELECTED, LVIS_SELECTED);
                mark_ = focused;
            }
            break;
        case VK_F2:
            if ((StyleOf(window_) & LVS_EDITLABELS) != 0 && model_.Valid(focused)) {
                EditLabel(focused);
            }
            break;
        case VK_RETURN: {
            NMHDR header{};
            NotifyParent(window_, NM_RETURN, header);
            // The handler of NM_RETURN may have removed rows, so the index is checked after it.
            if (model_.Valid(focused)) {
                NotifyActivate(LVN_ITEMACTIVATE, focused, POINT{});
            }
            break;
        }
        default:
            break;
    }
}

void ListViewControl::OnChar(char16_t character) {
    if (character < 0x21 || model_.Count() == 0) {
        return;
    }
    const std::u16string prefix(1, character);
    LVFINDINFOW find{LVFI_STRING | LVFI_PARTIAL, prefix.c_str(), 0};
    // The search starts after the focused row and wraps, so typing a letter again steps on to the
    // next row that begins with it.
    const int index = model_.Find(Focused(), find);
    if (index >= 0) {
        MoveTo(index, false, false);
    }
}

void ListViewControl::NotifyActivate(UINT code, int index, POINT point) {
    NMITEMACTIVATE activate{};
    activate.iItem = index;
    activate.ptAction = point;
    activate.uKeyFlags = (KeyDown(VK_SHIFT) ? 0x0004u : 0u) | (KeyDown(VK_CONTROL) ? 0x0001u : 0u);
    NotifyParent(window_, code, activate.hdr);
}

void ListViewControl::OnButtonDown(UINT message, WPARAM keys, POINT point) {
    SetFocus(window_);
    // Comes before the hit test, since a changed text alters the label's width.
    editor_.End(true);
    if (point.y < HeaderHeight()) {
        OnHeaderClick(point);
        return;
    }
    const auto [index, where] = HitTest(point);
    const bool shift = (keys & MK_SHIFT) != 0;
    const bool control = (keys & MK_CONTROL) != 0;
    if (message == WM_RBUTTONDOWN) {
        // A right click on a selected row keeps the whole selection, so that a command can apply
        // to all of it; on another row it selects that row alone.
        if (index >= 0 && (model_.Row(index).state & LVIS_SELECTED) == 0) {
            SelectOnly(index);
            mark_ = index;
        } else if (index >= 0) {
            ChangeState(index, LVIS_FOCUSED, LVIS_FOCUSED);
        }
        NotifyActivate(NM_RCLICK, index, point);
        return;
    }
    if (index < 0) {
        if (!shift && !control) {
            SelectOnly(-1);
        }
    } else if (control && !SingleSelection()) {
        const bool selected = (model_.Row(index).state & LVIS_SELECTED) != 0;
        ChangeState(index, (selected ? 0 : LVIS_SELECTED) | LVIS_FOCUSED,
                    LVIS_SELECTED | LVIS_FOCUSED);
        mark_ = index;
    } else if (shift && !SingleSelection() && model_.Valid(mark_)) {
        SelectRange(mark_, index);
    } else {
        const UINT state = model_.Row(index).state;
        // Has to be worked out before SelectOnly below, which gives the clicked row both of these
        // states.
        const bool alone =
            (state & (LVIS_SELECTED | LVIS_FOCUSED)) == (LVIS_SELECTED | LVIS_FOCUSED) &&
            model_.CountWith(LVIS_SELECTED) == 1;
        if (alone && where == LVHT_ONITEMLABEL && (StyleOf(window_) & LVS_EDITLABELS) != 0) {
            pendingEdit_ = index;
            // The edit waits for the double-click time so that OnDoubleClick can still cancel it.
            SetTimer(window_, kListLabelEditTimer, GetDoubleClickTime(), nullptr);
        }
        SelectOnly(index);
        mark_ = index;
    }
    NotifyActivate(NM_CLICK, index, point);
}

void ListViewControl::OnHeaderClick(POINT point) {
    if ((StyleOf(window_) & LVS_NOSORTHEADER) != 0) {
        return;
    }
    LONG left = ReportOrigin();
    for (std::size_t column = 0; column < model_.Columns().size(); ++column) {
        const LONG right = left + model_.Columns()[column].width;
        // A column owns its left edge but not its right one: with widths 100 and 50 from origin 0,
        // x = 100 is column 1. A click past the last column sends nothing.
        if (point.x >= left && point.x < right) {
            NMLISTVIEW click{};
            click.iItem = -1;
            click.iSubItem = static_cast<int>(column);
            click.ptAction = point;
            NotifyParent(window_, LVN_COLUMNCLICK, click.hdr);
            return;
        }
        left = right;
    }
}

void ListViewControl::OnDoubleClick(POINT point) {
    KillTimer(window_, kListLabelEditTimer);
    pendingEdit_ = -1;
    if (point.y < HeaderHeight()) {
        return;
    }
    const int index = HitTest(point).first;
    NotifyActivate(NM_DBLCLK, index, point);
    if (index >= 0) {
        NotifyActivate(LVN_ITEMACTIVATE, index, point);
    }
}

HWND ListViewControl::EditLabel(int index) {
    // Ending an earlier edit can run EndLabelEdit and the parent's code with it, so the index is
    // checked only afterwards.
    editor_.End(true);
    if (!model_.Valid(index)) {
        return nullptr;
    }
    NMLVDISPINFOW begin = DisplayInfo(index, nullptr);
    // A nonzero answer refuses the edit; the row is checked again because the handler may have
    // deleted it.
    if (NotifyParent(window_, LVN_BEGINLABELEDITW, begin.hdr) != 0 || !model_.Valid(index)) {
        return nullptr;
    }
    // Scrolling comes first, as PlaceOf depends on the scroll position.
    EnsureVisible(index);
    RECT label = PlaceOf(index).label;
    label.right = std::max<LONG>(label.right, label.left + kListIconCellWidth);
    editIndex_ = index;
    return editor_.Begin(
        window_, label, model_.Text(index, 0),
        [this, index](const std::optional<std::u16string>& text) { EndLabelEdit(index, text); });
}

// Without a text the parent is still told, with a null pszText. A text is stored only if the
// parent answers nonzero and the row still exists after its handler has run.
void ListViewControl::EndLabelEdit(int index, const std::optional<std::u16string>& text) {
    editIndex_ = -1;
    if (!model_.Valid(index)) {
        return;
    }
    std::u16string edited = text.value_or(u"");
    NMLVDISPINFOW end = DisplayInfo(index, text ? edited.data() : nullptr);
    if (NotifyParent(window_, LVN_ENDLABELEDITW, end.hdr) != 0 && text && model_.Valid(index)) {
        model_.SetText(index, 0, edited);
    }
    // Back to the list unless the focus went elsewhere or a new edit began.
    const HWND focus = GetFocus();
    if ((focus == nullptr || GetParent(focus) == window_) && !editor_.Active()) {
        SetFocus(window_);
    }
    Redraw();
}

// The index must be valid, since Row does not check it. The text is not copied here, so the
// caller's buffer has to last through the notification. cchTextMax counts the terminator: "abc"
// gives 4.
NMLVDISPINFOW ListViewControl::DisplayInfo(int index, char16_t* text) const {
    NMLVDISPINFOW info{};
    info.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    info.item.iItem = index;
    info.item.state = model_.Row(index).state;
    info.item.lParam = model_.Row(index).param;
    info.item.pszText = text;
    info.item.cchTextMax =
        text != nullptr ? static_cast<int>(std::u16string_view(text).size()) + 1 : 0;
    return info;
}

}  // namespace platform::controls
