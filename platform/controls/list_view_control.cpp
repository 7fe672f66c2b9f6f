// The list view's messages: columns, items, states with their notifications, sorting.
#include <algorithm>

#include "platform/controls/control_paint.h"
#include "platform/controls/control_window.h"
#include "platform/controls/list_view_control.h"
#include "platform/framework/dialog_controls.h"

namespace platform::controls {

// Turns list view messages into changes of a model of columns and rows, and tells the parent about
// them. Respond unpacks each message's parameters and passes it to one method, which checks the
// index and pointer, updates the model and asks for a redraw. State bits are written in one place
// here, ChangeState, so inserting, setting and bulk changes share the same questions to the
// parent. The mark, the scroll top and the pending edit are plain indices kept outside the model,
// so code that adds, removes or reorders rows has to correct them. Notifications run the parent's
// code in the middle of a method, so an index is tested again after one before its row is used.
bool ListViewControl::ShowsBars() const {
    return View() == LVS_REPORT && (StyleOf(window_) & LVS_NOSCROLL) == 0;
}

// Pairs what there is with what fits: items against items per page, then the columns' total width
// against the client width. The client rectangle starts at 0, so its right edge is its width.
RowScroller::Extent ListViewControl::ScrollExtent() const {
    return {model_.Count(), CountPerPage(), ReportWidth(),
            static_cast<int>(ClientRect(window_).right)};
}

// The result is an x coordinate to add to column positions: scrolled 30 pixels to the right, the
// first column starts at -30. The other views don't scroll, so they start at 0.
LONG ListViewControl::ReportOrigin() const {
    return View() == LVS_REPORT ? -scroll_.left : 0;
}

LRESULT ListViewControl::Respond(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            // Inside a dialog, this keeps the arrow keys and typed characters coming to the list,
            // where they move the focus and search by first letter, instead of being used for
            // dialog navigation.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case LVM_GETITEMCOUNT:
            return model_.Count();
        case LVM_INSERTCOLUMNW:
            return InsertColumn(static_cast<int>(wParam),
                                reinterpret_cast<const LVCOLUMNW*>(lParam));
        case LVM_SETCOLUMNW:
            return SetColumn(static_cast<int>(wParam), reinterpret_cast<const LVCOLUMNW*>(lParam));
        case LVM_GETCOLUMNW:
            return GetColumn(static_cast<int>(wParam), reinterpret_cast<LVCOLUMNW*>(lParam));
        case LVM_DELETECOLUMN:
            return DeleteColumn(static_cast<int>(wParam));
        case LVM_GETCOLUMNWIDTH:
            return ValidColumn(static_cast<int>(wParam)) ? Columns()[wParam].width : 0;
        case LVM_SETCOLUMNWIDTH:
            // The width is the low word of lParam, read as signed. Without the cast to short,
            // LVSCW_AUTOSIZE (-1, low word 0xFFFF) would arrive as 65535 and be taken for a real
            // width.
            return SetColumnWidth(
                static_cast<int>(wParam),
                static_cast<int>(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)))));
        case LVM_INSERTITEMW:
            return InsertItem(reinterpret_cast<const LVITEMW*>(lParam));
        case LVM_SETITEMW:
            return SetItem(reinterpret_cast<const LVITEMW*>(lParam));
        case LVM_GETITEMW:
            return GetItem(reinterpret_cast<LVITEMW*>(lParam));
        case LVM_SETITEMTEXTW:
            return SetItemText(static_cast<int>(wParam), reinterpret_cast<const LVITEMW*>(lParam));
        case LVM_GETITEMTEXTW:
            return GetItemText(static_cast<int>(wParam), reinterpret_cast<LVITEMW*>(lParam));
        case LVM_SETITEMSTATE:
            return SetItemStateMessage(static_cast<int>(wParam),
                                       reinterpret_cast<const LVITEMW*>(lParam));
        // lParam is the mask of wanted bits. An invalid index gives 0, the same answer as an item
        // with none of those bits set.
        case LVM_GETITEMSTATE:
            return model_.Valid(static_cast<int>(wParam))
                       ? static_cast<LRESULT>(model_.Row(static_cast<int>(wParam)).state &
                                              static_cast<UINT>(lParam))
                       : 0;
        case LVM_DELETEITEM:
            return DeleteItem(static_cast<int>(wParam));
        case LVM_DELETEALLITEMS:
            return DeleteAllItems();
        case LVM_GETNEXTITEM:
            return NextItem(static_cast<int>(wParam), static_cast<UINT>(lParam));
        case LVM_GETSELECTEDCOUNT:
            return model_.CountWith(LVIS_SELECTED);
        case LVM_GETSELECTIONMARK:
            return mark_;
        case LVM_SETSELECTIONMARK: {
            const int previous = mark_;
            // Stored without a range check, which also lets -1 clear the mark. Code that uses the
            // mark as a row index has to test it first, as Sort does.
            mark_ = static_cast<int>(lParam);
            return previous;
        }
        case LVM_SORTITEMS:
            return Sort(reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam));
        case LVM_FINDITEMW:
            return lParam != 0 ? model_.Find(static_cast<int>(wParam),
                                             *reinterpret_cast<const LVFINDINFOW*>(lParam))
                               : -1;
        case LVM_ENSUREVISIBLE:
            return EnsureVisible(static_cast<int>(wParam));
        case LVM_GETTOPINDEX:
            return scroll_.top;
        case LVM_GETCOUNTPERPAGE:
            return CountPerPage();
        case LVM_GETITEMRECT:
            return GetItemRect(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
        case LVM_HITTEST:
            return HitTestMessage(reinterpret_cast<LVHITTESTINFO*>(lParam));
        case LVM_SETIMAGELIST:
            return SetImageList(static_cast<int>(wParam), reinterpret_cast<HIMAGELIST>(lParam));
        case LVM_GETIMAGELIST:
            return reinterpret_cast<LRESULT>(wParam == LVSIL_NORMAL  ? normalImages_
                                             : wParam == LVSIL_SMALL ? smallImages_
                                                                     : stateImages_);
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            const DWORD previous = extendedStyle_;
            // A zero mask means that all bits are replaced. Otherwise only the masked bits change:
            // with style 0x21, mask 0x20 and value 0, the result is 0x01, so the grid lines stay
            // and full-row selection goes.
            const DWORD mask = wParam != 0 ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
            extendedStyle_ = (extendedStyle_ & ~mask) | (static_cast<DWORD>(lParam) & mask);
            Redraw();
            return previous;
        }
        case LVM_GETEXTENDEDLISTVIEWSTYLE:
            return extendedStyle_;
        case LVM_SETVIEW:
            if (wParam > LV_VIEW_LIST) {
                return -1;
            }
            // The LV_VIEW_ values 0 to 3 equal the LVS_ type bits, so the number goes straight
            // into the style once the range check above has passed. LVM_GETVIEW relies on the same
            // match when it returns the style bits.
            SetWindowLongPtrW(window_, GWL_STYLE,
                              static_cast<LONG_PTR>((StyleOf(window_) & ~LVS_TYPEMASK) |
                                                    static_cast<DWORD>(wParam)));
            // The top index counts rows of the previous layout, so the new view starts from the
            // first item.
            scroll_.top = 0;
            Redraw();
            return 1;
        case LVM_GETVIEW:
            return View();
        case LVM_EDITLABELW:
            return reinterpret_cast<LRESULT>(EditLabel(static_cast<int>(wParam)));
        case LVM_GETEDITCONTROL:
            return reinterpret_cast<LRESULT>(editor_.Edit());
        case LVM_CANCELEDITLABEL:
            editor_.End(false);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            OnButtonDown(message, wParam, PointOf(lParam));
            return 0;
        case WM_LBUTTONDBLCLK:
            OnDoubleClick(PointOf(lParam));
            return 0;
        case WM_TIMER:
            if (wParam == kListLabelEditTimer) {
                // Window timers repeat until killed, and this one must open the editor only once.
                // The pending index is also cleared before EditLabel runs, so nothing is left over
                // for a later tick.
                KillTimer(window_, kListLabelEditTimer);
                const int index = pendingEdit_;
                pendingEdit_ = -1;
                // The double-click time has passed since the click, so the item may have been
                // deleted or the focus may have moved elsewhere. In either case no edit starts.
                if (model_.Valid(index) && GetFocus() == window_) {
                    EditLabel(index);
                }
            }
            return 0;
        case WM_DESTROY:
            // The label edit is dropped before the default handling of the destruction, while this
            // object's editor and model still exist.
            editor_.Abandon();
            return Default(message, wParam, lParam);
        default:
            return Default(message, wParam, lParam);
    }
}

bool ListViewControl::ValidColumn(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < model_.Columns().size();
}

// Returns the position actually used, or -1 for a null column. The index is clamped, so -1 inserts
// in front and a number past the end appends.
LRESULT ListViewControl::InsertColumn(int index, const LVCOLUMNW* column) {
    if (column == nullptr) {
        return -1;
    }
    const int at = std::clamp(index, 0, static_cast<int>(Columns().size()));
    ListViewColumn entry;
    ApplyColumn(entry, *column);
    // A column finds its texts by sub-item number, not by its position. Without an explicit number
    // it takes its position at insertion, and the columns it pushes right keep their own numbers,
    // so they go on showing the same texts.
    if ((column->mask & LVCF_SUBITEM) == 0) {
        entry.subItem = at;
    }
    Columns().insert(Columns().begin() + at, std::move(entry));
    Redraw();
    return at;
}

// Writes only the fields named in the mask. InsertColumn can therefore run it on a fresh entry,
// whose other fields keep their defaults, and SetColumn on an existing one, whose other fields
// keep their values. A negative width becomes 0 and a null text becomes empty.
void ListViewControl::ApplyColumn(ListViewColumn& entry, const LVCOLUMNW& column) {
    if ((column.mask & LVCF_FMT) != 0) {
        entry.format = column.fmt;
    }
    if ((column.mask & LVCF_WIDTH) != 0) {
        entry.width = std::max(0, column.cx);
    }
    if ((column.mask & LVCF_TEXT) != 0) {
        entry.text = column.pszText != nullptr ? column.pszText : u"";
    }
    if ((column.mask & LVCF_SUBITEM) != 0) {
        entry.subItem = column.iSubItem;
    }
}

LRESULT ListViewControl::SetColumn(int index, const LVCOLUMNW* column) {
    if (!ValidColumn(index) || column == nullptr) {
        return FALSE;
    }
    ApplyColumn(Columns()[static_cast<std::size_t>(index)], *column);
    Redraw();
    return TRUE;
}

// Format, width and sub-item are filled in whatever the mask says. Only the text depends on
// LVCF_TEXT, because it needs the caller's buffer and its size.
LRESULT ListViewControl::GetColumn(int index, LVCOLUMNW* column) const {
    if (!ValidColumn(index) || column == nullptr) {
        return FALSE;
    }
    const ListViewColumn& entry = model_.Columns()[static_cast<std::size_t>(index)];
    column->fmt = entry.format;
    column->cx = entry.width;
    column->iSubItem = entry.subItem;
    if ((column->mask & LVCF_TEXT) != 0) {
        CopyText(entry.text, column->pszText, column->cchTextMax);
    }
    return TRUE;
}

LRESULT ListViewControl::DeleteColumn(int index) {
    if (!ValidColumn(index)) {
        return FALSE;
    }
    // Only the column goes. The rows keep their texts, and the remaining columns keep their
    // sub-item numbers, so no text moves to another column.
    Columns().erase(Columns().begin() + index);
    Redraw();
    return TRUE;
}

LRESULT ListViewControl::SetColumnWidth(int index, int width) {
    // The list view has one width shared by its columns, so the index is ignored here. It is kept
    // at 1 or more.
    if (View() == LVS_LIST) {
        listColumnWidth_ = std::max(1, width);
        Redraw();
        return TRUE;
    }
    if (!ValidColumn(index)) {
        return FALSE;
    }
    ListViewColumn& column = Columns()[static_cast<std::size_t>(index)];
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        // With LVSCW_AUTOSIZE_USEHEADER the header's own text sets the minimum. With
        // LVSCW_AUTOSIZE only the items count, so an empty list leaves just the padding.
        int widest = width == LVSCW_AUTOSIZE_USEHEADER ? TextWidth(window_, column.text) : 0;
        for (int item = 0; item < model_.Count(); ++item) {
            widest = std::max(widest, TextWidth(window_, model_.Text(item, column.subItem)));
        }
        // Padding goes on both sides, and the column of sub-item 0 also holds the small icon. A
        // widest text of 50 pixels gives 50 + 2 * 4 = 58, or 74 in that column when small images
        // are set.
        width = widest + 2 * kListLabelPadding +
                (column.subItem == 0 && smallImages_ != nullptr ? kListSmallIconSize : 0);
    }
    column.width = std::max(0, width);
    Redraw();
    return TRUE;
}

// Returns the new item's index, or -1 for a null pointer or a sub-item, since sub-item texts can
// only be set on an existing item.
LRESULT ListViewControl::InsertItem(const LVITEMW* item) {
    if (item == nullptr || item->iSubItem != 0) {
        return -1;
    }
    ListViewRow row;
    row.texts.emplace_back((item->mask & LVIF_TEXT) != 0 && item->pszText != nullptr ? item->pszText
                                                                                     : u"");
    row.image = (item->mask & LVIF_IMAGE) != 0 ? item->iImage : 0;
    row.param = (item->mask & LVIF_PARAM) != 0 ? item->lParam : 0;
    row.indent = (item->mask & LVIF_INDENT) != 0 ? item->iIndent : 0;
    // The requested state is held back instead of being stored in the row, so that it can go
    // through ChangeState once the item exists. Bits outside stateMask are dropped.
    const UINT requested = (item->mask & LVIF_STATE) != 0 ? item->state & item->stateMask : 0;
    // The sign gives the order, and ascending wins if both styles are set. The code below uses the
    // index that Insert returns, not the one asked for, because a sorted list may place the row
    // elsewhere.
    const int sort = (StyleOf(window_) & LVS_SORTASCENDING) != 0    ? 1
                     : (StyleOf(window_) & LVS_SORTDESCENDING) != 0 ? -1
                                                                    : 0;
    const int index = model_.Insert(item->iItem, std::move(row), sort);
    // The mark must stay on the same item: with the mark at 3, an insertion at 1 moves it to 4. A
    // mark of -1 stays as it is.
    if (mark_ >= index) {
        ++mark_;
    }
    NMLISTVIEW insert{};
    insert.iItem = index;
    NotifyParent(window_, LVN_INSERTITEM, insert.hdr);
    // The parent has just run its LVN_INSERTITEM handler and may have removed the item again.
    if (requested != 0 && model_.Valid(index)) {
        ChangeState(index, requested, requested);
    }
    Redraw();
    return index;
}

LRESULT ListViewControl::SetItem(const LVITEMW* item) {
    if (item == nullptr || !model_.Valid(item->iItem)) {
        return FALSE;
    }
    if ((item->mask & LVIF_TEXT) != 0) {
        model_.SetText(item->iItem, item->iSubItem, item->pszText != nullptr ? item->pszText : u"");
    }
    // Sub-items have only a text. Image, value, indent and state belong to the whole row, so they
    // are taken only when the call addresses the item itself.
    if (item->iSubItem == 0) {
        ListViewRow& row = model_.Row(item->iItem);
        if ((item->mask & LVIF_IMAGE) != 0) {
            row.image = item->iImage;
        }
        if ((item->mask & LVIF_PARAM) != 0) {
            row.param = item->lParam;
        }
        if ((item->mask & LVIF_INDENT) != 0) {
            row.indent = item->iIndent;
        }
        // State comes last because ChangeState notifies the parent, whose handler may add or
        // delete items, after which the row reference may no longer be valid.
        if ((item->mask & LVIF_STATE) != 0) {
            ChangeState(item->iItem, item->state, item->stateMask);
        }
    }
    Redraw();
    return TRUE;
}

// The sub-item number selects only the text. The other fields come from the row, even when a
// sub-item is asked about.
LRESULT ListViewControl::GetItem(LVITEMW* item) const {
    if (item == nullptr || !model_.Valid(item->iItem)) {
        return FALSE;
    }
    const ListViewRow& row = model_.Row(item->iItem);
    if ((item->mask & LVIF_TEXT) != 0) {
        CopyText(model_.Text(item->iItem, item->iSubItem), item->pszText, item->cchTextMax);
    }
    if ((item->mask & LVIF_IMAGE) != 0) {
        item->iImage = row.image;
    }
    if ((item->mask & LVIF_PARAM) != 0) {
        item->lParam = row.param;
    }
    if ((item->mask & LVIF_STATE) != 0) {
        item->state = row.state & item->stateMask;
    }
    if ((item->mask & LVIF_INDENT) != 0) {
        item->iIndent = row.indent;
    }
    return TRUE;
}

LRESULT ListViewControl::SetItemText(int index, const LVITEMW* item) {
    if (item == nullptr || !model_.Valid(index) || item->iSubItem < 0) {
        return FALSE;
    }
    model_.SetText(index, item->iSubItem, item->pszText != nullptr ? item->pszText : u"");
    Redraw();
    return TRUE;
}

LRESULT ListViewControl::GetItemText(int index, LVITEMW* item) const {
    if (item == nullptr || !model_.Valid(index) || item->pszText == nullptr ||
        item->cchTextMax <= 0) {
        return 0;
    }
    return CopyText(model_.Text(index, item->iSubItem), item->pszText, item->cchTextMax);
}

// TRUE means that the index was accepted, not that the state changed: the parent may have refused,
// or the bits may already have been set.
LRESULT ListViewControl::SetItemStateMessage(int index, const LVITEMW* item) {
    if (item == nullptr) {
        return FALSE;
    }
    if (index == -1) {
        // The count is read again on each pass because the notifications may change the list.
        // Selecting everything in a single-selection list leaves the last item selected, since
        // each new selection clears the one before, unless the parent refuses.
        for (int each = 0; each < model_.Count(); ++each) {
            ChangeState(each, item->state, item->stateMask);
        }
        return TRUE;
    }
    if (!model_.Valid(index)) {
        return FALSE;
    }
    ChangeState(index, item->state, item->stateMask);
    return TRUE;
}

bool ListViewControl::ChangeState(int index, UINT state, UINT mask) {
    const UINT old = model_.Row(index).state;
    // Bits in the mask come from the new state, the rest from the old. With old 0x3 (focused and
    // selected), state 0 and mask 0x2, the result is 0x1: still focused, no longer selected.
    const UINT now = (old & ~mask) | (state & mask);
    // Stopping here keeps the parent from hearing about changes that change nothing.
    if (now == old) {
        return false;
    }
    if ((now & LVIS_FOCUSED) != 0 && (old & LVIS_FOCUSED) == 0) {
        // The item itself isn't focused yet, so the search finds only other items. The nested call
        // clears a bit and gains none, so it never enters these loops again, and the item losing
        // the focus gets its own notifications.
        for (int other = model_.Next(-1, LVIS_FOCUSED); other >= 0;
             other = model_.Next(other, LVIS_FOCUSED)) {
            ChangeState(other, 0, LVIS_FOCUSED);
        }
    }
    if (SingleSelection() && (now & LVIS_SELECTED) != 0 && (old & LVIS_SELECTED) == 0) {
        for (int other = model_.Next(-1, LVIS_SELECTED); other >= 0;
             other = model_.Next(other, LVIS_SELECTED)) {
            if (other != index) {
                ChangeState(other, 0, LVIS_SELECTED);
            }
        }
    }
    NMLISTVIEW change{};
    change.iItem = index;
    change.uNewState = now;
    change.uOldState = old;
    change.uChanged = LVIF_STATE;
    change.lParam = model_.Row(index).param;
    // The validity test has to come after the question, because the parent may delete items while
    // answering. For the same reason the row is looked up again by index below.
    if (NotifyParent(window_, LVN_ITEMCHANGING, change.hdr) != 0 || !model_.Valid(index)) {
        return false;
    }
    model_.Row(index).state = now;
    NotifyParent(window_, LVN_ITEMCHANGED, change.hdr);
    Redraw();
    return true;
}

LRESULT ListViewControl::DeleteItem(int index) {
    if (!model_.Valid(index)) {
        return FALSE;
    }
    NMLISTVIEW deleted{};
    deleted.iItem = index;
    deleted.lParam = model_.Row(index).param;
    // Sent while the item is still in the model, so the parent can read it and release whatever
    // its lParam refers to.
    NotifyParent(window_, LVN_DELETEITEM, deleted.hdr);
    if (editIndex_ == index) {
        editor_.Abandon();
    }
    model_.Erase(index);
    // A deleted mark becomes none, and a later one follows its item: with the mark at 5, deleting
    // item 2 moves it to 4.
    if (mark_ == index) {
        mark_ = -1;
    } else if (mark_ > index) {
        --mark_;
    }
    // Keeps the top index on an existing row. If item 9 of ten was on top and one item goes, the
    // top becomes 8; an empty list gives 0.
    scroll_.top = std::clamp(scroll_.top, 0, std::max(0, model_.Count() - 1));
    Redraw();
    return TRUE;
}

LRESULT ListViewControl::DeleteAllItems() {
    NMLISTVIEW all{};
    all.iItem = -1;
    // A nonzero answer means that the parent doesn't want to hear of each item. Otherwise it gets
    // one LVN_DELETEITEM per item, all before the model is cleared, so the values can still be
    // read.
    if (NotifyParent(window_, LVN_DELETEALLITEMS, all.hdr) == 0) {
        for (int index = 0; index < model_.Count(); ++index) {
            NMLISTVIEW deleted{};
            deleted.iItem = index;
            deleted.lParam = model_.Row(index).param;
            NotifyParent(window_, LVN_DELETEITEM, deleted.hdr);
        }
    }
    editor_.Abandon();
    model_.Clear();
    mark_ = -1;
    scroll_.top = 0;
    Redraw();
    return TRUE;
}

LRESULT ListViewControl::NextItem(int start, UINT flags) const {
    // These LVNI_ bits have the same values as the LVIS_ bits, so they can be compared with a
    // row's state directly. An item must have all of them: 0x3 finds only one both focused and
    // selected, while 0 matches any item.
    const UINT state = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    if ((flags & LVNI_ABOVE) != 0) {
        // Searches backwards from the item just before the start, so the start itself is never
        // returned. Without LVNI_ABOVE the search runs forwards through the model.
        for (int index = start - 1; index >= 0; --index) {
            if ((model_.Row(index).state & state) == state) {
                return index;
            }
        }
        return -1;
    }
    return model_.Next(start, state);
}

LRESULT ListViewControl::Sort(PFNLVCOMPARE compare, LPARAM sortParam) {
    if (compare == nullptr) {
        return FALSE;
    }
    // The edit is tied to an item by index, which sorting can change, so it is cancelled first and
    // its text is not taken.
    editor_.End(false);
    // The mark is an index too, so the item's lParam is remembered before the sort and looked up
    // afterwards. A separate flag is needed because 0 is also a valid lParam.
    const LPARAM markParam = model_.Valid(mark_) ? model_.Row(mark_).param : 0;
    const bool hadMark = model_.Valid(mark_);
    model_.Sort(compare, sortParam);
    if (hadMark) {
        LVFINDINFOW find{LVFI_PARAM, nullptr, markParam};
        mark_ = model_.Find(-1, find);
    }
    Redraw();
    return TRUE;
}

// Returns the list that was replaced, or 0 for an unknown kind. Nothing is destroyed here, so the
// replaced list is left to the caller.
LRESULT ListViewControl::SetImageList(int kind, HIMAGELIST list) {
    HIMAGELIST* slot = kind == LVSIL_NORMAL  ? &normalImages_
                       : kind == LVSIL_SMALL ? &smallImages_
                       : kind == LVSIL_STATE ? &stateImages_
                                             : nullptr;
    if (slot == nullptr) {
        return 0;
    }
    HIMAGELIST previous = *slot;
    *slot = list;
    Redraw();
    return reinterpret_cast<LRESULT>(previous);
}

// Names ListViewControl as the type behind the window, so the shared control procedure serves this
// control with its own Respond.
LRESULT ListViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<ListViewControl>(window, message, wParam, lParam);
}

}  // namespace platform::controls
