// The list view's layout in its four views, hit testing, scrolling and painting.
#include <algorithm>

#include "platform/controls/control_paint.h"
#include "platform/controls/control_window.h"
#include "platform/controls/list_view_control.h"

namespace platform::controls {

// Works out where each item lies in the current view and uses that for hit testing, item
// rectangles and painting. PlaceOf is the common source: it derives an item's bounds, icon and
// label from its index, the client size and scroll_.top, so what is drawn and what can be clicked
// agree. In report and list view scroll_.top is the index of the first item shown; the icon views
// are laid out from item 0 and ignore it. Nothing is cached here, so a new size or text takes
// effect at the next call.
int ListViewControl::HeaderHeight() const {
    return View() == LVS_REPORT && (StyleOf(window_) & LVS_NOCOLUMNHEADER) == 0 ? kListHeaderHeight
                                                                                : 0;
}

// Counts whole rows only; the minimum of 1 keeps PlaceOf from dividing by zero in a window lower
// than one row.
int ListViewControl::RowsPerColumn() const {
    return std::max(1, static_cast<int>(ClientRect(window_).bottom) / kListRowHeight);
}

int ListViewControl::CellsPerRow(int cellWidth) const {
    return std::max(1, static_cast<int>(ClientRect(window_).right) / cellWidth);
}

// A width set by the program wins. Otherwise every label is measured, so that the columns fit the
// widest text plus padding on both sides and the small icon if there are images.
int ListViewControl::ListColumnWidth() const {
    if (listColumnWidth_ > 0) {
        return listColumnWidth_;
    }
    int widest = 0;
    for (int index = 0; index < model_.Count(); ++index) {
        widest = std::max(widest, TextWidth(window_, model_.Text(index, 0)));
    }
    return widest + 2 * kListLabelPadding + (smallImages_ != nullptr ? kListSmallIconSize : 0);
}

int ListViewControl::ReportWidth() const {
    int width = 0;
    for (const ListViewColumn& column : model_.Columns()) {
        width += column.width;
    }
    return width;
}

// Counts the rows that fit whole below the header, or in list view those in the columns that fit
// whole. The icon views return all items, so there the page keys reach the first or last one.
int ListViewControl::CountPerPage() const {
    if (View() == LVS_REPORT) {
        return std::max(
            1, (static_cast<int>(ClientRect(window_).bottom) - HeaderHeight()) / kListRowHeight);
    }
    if (View() == LVS_LIST) {
        return RowsPerColumn() * std::max(1, static_cast<int>(ClientRect(window_).right) /
                                                 std::max(1, ListColumnWidth()));
    }
    return model_.Count();
}

ListViewControl::ItemPlace ListViewControl::PlaceOf(int index) const {
    const int imageWidth = smallImages_ != nullptr ? kListSmallIconSize : 0;
    const int textWidth = TextWidth(window_, model_.Text(index, 0)) + 2 * kListLabelPadding;
    switch (View()) {
        case LVS_REPORT: {
            // Rows before scroll_.top get places above the header's lower edge, so HitTest and
            // Paint start from scroll_.top.
            const LONG top = HeaderHeight() + (index - scroll_.top) * kListRowHeight;
            // Without columns the item's own icon and text set the width, and the bounds below are
            // then not empty.
            const int first =
                model_.Columns().empty() ? textWidth + imageWidth : model_.Columns()[0].width;
            const LONG origin = ReportOrigin();
            const LONG indent = origin + model_.Row(index).indent * kListSmallIconSize;
            const RECT bounds{origin, top, origin + std::max(ReportWidth(), first),
                              top + kListRowHeight};
            const RECT icon{indent, top, indent + imageWidth, top + kListRowHeight};
            // The label ends with its text or with the first column, whichever comes first, but
            // not left of the icon. With origin 0, a column of 100 and an indented icon ending at
            // 120, the inner minimum gives 100 and the outer maximum 120: an empty label, not an
            // inverted one.
            const RECT label{
                icon.right, top,
                std::max<LONG>(icon.right, std::min<LONG>(origin + first, icon.right + textWidth)),
                top + kListRowHeight};
            return {bounds, icon, label};
        }
        case LVS_LIST: {
            const int perColumn = RowsPerColumn();
            const int width = ListColumnWidth();
            // The division is cut to a whole column before it is multiplied. With 5 rows per
            // column, the 7th item after scroll_.top lies in column 1, row 2.
            const LONG left = (index - scroll_.top) / perColumn * width;
            const LONG top = (index - scroll_.top) % perColumn * kListRowHeight;
            const RECT icon{left, top, left + imageWidth, top + kListRowHeight};
            const RECT label{icon.right, top, icon.right + textWidth, top + kListRowHeight};
            return {RECT{left, top, label.right, top + kListRowHeight}, icon, label};
        }
        case LVS_SMALLICON: {
            const int perRow = CellsPerRow(kListSmallIconCellWidth);
            const LONG left = index % perRow * kListSmallIconCellWidth;
            const LONG top = index / perRow * kListRowHeight;
            const RECT icon{left, top, left + imageWidth, top + kListRowHeight};
            const RECT label{icon.right, top,
                             std::min<LONG>(left + kListSmallIconCellWidth, icon.right + textWidth),
                             top + kListRowHeight};
            return {RECT{left, top, label.right, top + kListRowHeight}, icon, label};
        }
        default: {
            const int perRow = CellsPerRow(kListIconCellWidth);
            const LONG left = index % perRow * kListIconCellWidth;
            const LONG top = index / perRow * kListIconCellHeight;
            const LONG iconLeft = left + (kListIconCellWidth - kListIconSize) / 2;
            const RECT icon{iconLeft, top + 2, iconLeft + kListIconSize, top + 2 + kListIconSize};
            // Text wider than the cell is cut to it, so neighbouring labels don't overlap; a
            // shorter one is centred under the icon.
            const LONG labelWidth = std::min(textWidth, kListIconCellWidth);
            const LONG labelLeft = left + (kListIconCellWidth - labelWidth) / 2;
            const RECT label{labelLeft, icon.bottom + 2, labelLeft + labelWidth,
                             icon.bottom + 2 + kLineHeight + 2};
            return {RECT{left, top, left + kListIconCellWidth, label.bottom}, icon, label};
        }
    }
}

std::pair<int, UINT> ListViewControl::HitTest(POINT point) const {
    if (point.y < HeaderHeight()) {
        return {-1, LVHT_NOWHERE};
    }
    const bool fullRow = (extendedStyle_ & LVS_EX_FULLROWSELECT) != 0;
    for (int index = View() == LVS_REPORT || View() == LVS_LIST ? scroll_.top : 0;
         index < model_.Count(); ++index) {
        const ItemPlace place = PlaceOf(index);
        if (Contains(place.icon, point)) {
            return {index, LVHT_ONITEMICON};
        }
        // With LVS_EX_FULLROWSELECT the rest of a report row counts as its label, since callers
        // such as OnButtonDown know only icon, label or nowhere.
        if (Contains(place.label, point) ||
            (View() == LVS_REPORT && fullRow && Contains(place.bounds, point))) {
            return {index, LVHT_ONITEMLABEL};
        }
        // Report rows go straight down, so once one starts below the point no later one can
        // contain it. The other views place items side by side and have to go on.
        if (View() == LVS_REPORT && point.y < place.bounds.top) {
            break;
        }
    }
    return {-1, LVHT_NOWHERE};
}

LRESULT ListViewControl::HitTestMessage(LVHITTESTINFO* info) const {
    if (info == nullptr) {
        return -1;
    }
    const auto [index, flags] = HitTest(info->pt);
    info->iItem = index;
    info->flags = flags;
    info->iSubItem = 0;
    if (index >= 0 && View() == LVS_REPORT) {
        LONG left = ReportOrigin();
        for (std::size_t column = 0; column < model_.Columns().size(); ++column) {
            if (info->pt.x >= left && info->pt.x < left + model_.Columns()[column].width) {
                // This is the column's position, not its subItem value; it stays 0 when the point
                // is right of all columns.
                info->iSubItem = static_cast<int>(column);
            }
            left += model_.Columns()[column].width;
        }
    }
    return index;
}

LRESULT ListViewControl::GetItemRect(int index, RECT* rect) const {
    if (rect == nullptr || !model_.Valid(index)) {
        return FALSE;
    }
    const ItemPlace place = PlaceOf(index);
    // On entry the left field holds the code of the wanted part, so it is read before the
    // rectangle is overwritten. Unknown codes get the full bounds.
    switch (rect->left) {
        case LVIR_ICON:
            *rect = place.icon;
            break;
        case LVIR_LABEL:
            *rect = place.label;
            break;
        case LVIR_SELECTBOUNDS:
            *rect = RECT{place.icon.left, place.bounds.top, place.label.right, place.bounds.bottom};
            break;
        default:
            *rect = place.bounds;
            break;
    }
    return TRUE;
}

LRESULT ListViewControl::EnsureVisible(int index) {
    if (!model_.Valid(index)) {
        return FALSE;
    }
    const int page = CountPerPage();
    if (View() == LVS_REPORT || View() == LVS_LIST) {
        if (index < scroll_.top) {
            scroll_.top = index;
        } else if (index >= scroll_.top + page) {
            // In report view the item becomes the last row of the page: with 10 rows per page,
            // item 25 gives 16. List view moves by whole columns and makes the item's column the
            // last: with 5 rows per column and 15 per page, item 17 gives 17 - 2 - 15 + 5 = 5,
            // which shows 5 to 19.
            scroll_.top = View() == LVS_REPORT
                              ? index - page + 1
                              : index - index % RowsPerColumn() - page + RowsPerColumn();
            scroll_.top = std::max(0, scroll_.top);
        }
        Redraw();
    }
    return TRUE;
}

void ListViewControl::Paint(HDC dc, const RECT& client) const {
    ListViewLook look{View(),
                      extendedStyle_,
                      HeaderHeight(),
                      GetFocus() == window_,
                      (StyleOf(window_) & LVS_SHOWSELALWAYS) != 0,
                      View() == LVS_ICON ? normalImages_ : smallImages_,
                      {},
                      {}};
    // The columns start at the same origin and add up the same widths as in OnHeaderClick, so a
    // drawn title and its click area match.
    LONG left = ReportOrigin();
    for (const ListViewColumn& column : model_.Columns()) {
        look.columns.push_back(
            ListViewLook::Column{column.text, left, left + column.width, column.format});
        left += column.width;
    }
    for (int index = View() == LVS_REPORT || View() == LVS_LIST ? scroll_.top : 0;
         index < model_.Count(); ++index) {
        const ItemPlace place = PlaceOf(index);
        // Items further on lie no higher, so the first one below the client area ends the loop. In
        // list view the tops start again with each column, so there the items are all collected.
        if (place.bounds.top >= client.bottom && View() != LVS_LIST) {
            break;
        }
        ListViewLook::Item item{place.bounds,
                                place.icon,
                                place.label,
                                model_.Row(index).image,
                                model_.Row(index).state,
                                {}};
        for (const ListViewColumn& column : model_.Columns()) {
            // Goes through subItem, so texts[n] belongs to the column at position n even if the
            // columns show the sub-items in another order.
            item.texts.push_back(model_.Text(index, column.subItem));
        }
        // Without columns the item still needs its label.
        if (item.texts.empty()) {
            item.texts.push_back(model_.Text(index, 0));
        }
        look.items.push_back(std::move(item));
    }
    PaintListView(dc, client, look);
}

}  // namespace platform::controls
