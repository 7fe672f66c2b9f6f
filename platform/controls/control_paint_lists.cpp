// The painting of the list controls: list view, tree view, list box and combo box.
#include "platform/controls/control_paint.h"

#include <algorithm>

#include "platform/controls/combo_box.h"
#include "platform/controls/control_paint_helpers.h"
#include "platform/controls/control_window.h"
#include "platform/controls/list_view.h"
#include "platform/controls/tree_view.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/rectangles.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/drawing/text_output.h"

namespace platform::controls {
namespace {

// Paints list views, tree views, list boxes and combo boxes. The three list painters fill the
// ground in the window colour, then go through the items of the look record in order and draw for
// each its selection band, image, text and focus rectangle as far as they apply. The items'
// rectangles are used as given, so scrolling and the choice of visible items must be settled
// before the call. List view and tree view get the band from FillSelection and combine its answer
// with the focus to choose the text colour, which is set anew for each item because it stays on
// the context.
constexpr int kButtonBoxSize = 9;

}  // namespace

void PaintListView(HDC dc, const RECT& client, const ListViewLook& look) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    // A height of 0 means no header band, and the column titles are skipped.
    if (look.headerHeight > 0) {
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        for (const ListViewLook::Column& column : look.columns) {
            // Column positions count from the client's left edge; the header takes the top strip
            // of the client.
            RECT cell{client.left + column.left, client.top, client.left + column.right,
                      client.top + look.headerHeight};
            FillRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
            DrawEdge(dc, &cell, EDGE_RAISED, BF_RECT);
            // The title keeps 4 pixels from the cell's sides and is cut with an ellipsis when the
            // column is too narrow.
            DrawLabel(dc, column.title, RECT{cell.left + 4, cell.top, cell.right - 4, cell.bottom},
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        }
    }
    for (const ListViewLook::Item& item : look.items) {
        // An item that a drag hovers over is marked like a selected one, even when it is not
        // selected.
        const bool selected = (item.state & (LVIS_SELECTED | LVIS_DROPHILITED)) != 0;
        // The band and the focus rectangle share this area. The full row is used only in report
        // view with the extended style set; otherwise just the label is marked.
        RECT mark = look.view == LVS_REPORT && (look.extendedStyle & LVS_EX_FULLROWSELECT) != 0
                        ? item.bounds
                        : item.label;
        // FillSelection paints as well as answers, and the && keeps it from running for unselected
        // items. A drop target is passed as focused, so it gets the highlight even while another
        // window has the focus.
        const bool marked =
            selected &&
            FillSelection(dc, mark, look.focused || (item.state & LVIS_DROPHILITED) != 0,
                          look.showSelectionAlways);
        // An empty icon rectangle means that the item shows no image.
        if (look.images != nullptr && item.icon.right > item.icon.left) {
            ImageList_Draw(look.images, item.image, dc, item.icon.left, item.icon.top,
                           marked && look.focused ? ILD_SELECTED : ILD_NORMAL);
        }
        // The grey of a cut item wins over the selection. Highlight text is used only with the
        // focus, because the unfocused band is in the face colour.
        const int textColor = (item.state & LVIS_CUT) != 0 ? COLOR_GRAYTEXT
                              : marked && look.focused     ? COLOR_HIGHLIGHTTEXT
                                                           : COLOR_WINDOWTEXT;
        SetTextColor(dc, GetSysColor(textColor));
        const UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
        if (look.view == LVS_REPORT) {
            // Stops at the shorter of the two lists: with 2 texts and 4 columns, the last two
            // cells stay blank.
            for (std::size_t column = 0; column < item.texts.size() && column < look.columns.size();
                 ++column) {
                // The first column's text starts at the label, which leaves the icon its place;
                // the others start at their column's left edge.
                const LONG left = column == 0 ? item.label.left : look.columns[column].left;
                const UINT align = look.columns[column].format == LVCFMT_RIGHT    ? DT_RIGHT
                                   : look.columns[column].format == LVCFMT_CENTER ? DT_CENTER
                                                                                  : DT_LEFT;
                DrawLabel(dc, item.texts[column],
                          RECT{left + 2, item.bounds.top, look.columns[column].right - 2,
                               item.bounds.bottom},
                          format | align);
                if (column == 0 && !(marked && look.focused)) {
                    SetTextColor(dc, GetSysColor((item.state & LVIS_CUT) != 0 ? COLOR_GRAYTEXT
                                                                              : COLOR_WINDOWTEXT));
                }
            }
        } else {
            // Views other than report show the first text alone; an item without texts is drawn
            // with an empty label.
            DrawLabel(
                dc, item.texts.empty() ? std::u16string() : item.texts.front(),
                RECT{item.label.left + 2, item.label.top, item.label.right - 2, item.label.bottom},
                format | (look.view == LVS_ICON ? DT_CENTER : DT_LEFT));
        }
        // Drawn last, because DrawFocusRect inverts pixels and a later fill or text would break
        // the pattern.
        if (look.focused && (item.state & LVIS_FOCUSED) != 0) {
            DrawFocusRect(dc, &mark);
        }
    }
}

void PaintTreeView(HDC dc, const RECT& client, const TreeViewLook& look) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    // One pen serves the connecting lines, the strokes in the expand boxes and the insertion marks
    // of every item.
    const HGDIOBJ linePen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    const HGDIOBJ oldPen = SelectObject(dc, linePen);
    for (const TreeViewLook::Item& item : look.items) {
        const LONG middle = (item.button.top + item.button.bottom) / 2;
        const LONG center = (item.button.left + item.button.right) / 2;
        // Skipped when the button's place lies wholly left of the client, as it can after
        // scrolling sideways.
        if ((look.style & TVS_HASLINES) != 0 && item.button.right > client.left) {
            MoveToEx(dc, center, middle, nullptr);
            LineTo(dc, item.icon.left, middle);
        }
        if ((look.style & TVS_HASBUTTONS) != 0 && item.hasChildren &&
            item.button.right > client.left) {
            // The box is an odd 9 pixels wide, so it has a true middle: around a centre of 20 it
            // runs from 16 to 25, which is pixels 16 to 24.
            RECT box{center - kButtonBoxSize / 2, middle - kButtonBoxSize / 2,
                     center + kButtonBoxSize / 2 + 1, middle + kButtonBoxSize / 2 + 1};
            // Covers the connecting line drawn just before, so the box has to come after it.
            FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
            FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
            // The stroke of the minus sign. For the box from 16 to 25 it goes from 18 to 23 with
            // the end point left out, 5 pixels around the centre 20.
            MoveToEx(dc, box.left + 2, middle, nullptr);
            LineTo(dc, box.right - 2, middle);
            // A second stroke turns the minus into a plus: the item can still be opened.
            if (!item.expanded) {
                MoveToEx(dc, center, box.top + 2, nullptr);
                LineTo(dc, center, box.bottom - 2);
            }
        }
        if (look.images != nullptr) {
            ImageList_Draw(look.images, item.image, dc, item.icon.left, item.icon.top,
                           ILD_TRANSPARENT);
        }
        // For a drop target the first test settles it and FillSelection does not run; its band is
        // filled just below in the highlight colour, whatever the focus.
        const bool highlighted =
            (item.state & TVIS_DROPHILITED) != 0 ||
            ((item.state & TVIS_SELECTED) != 0 &&
             FillSelection(dc, item.label, look.focused, (look.style & TVS_SHOWSELALWAYS) != 0));
        if ((item.state & TVIS_DROPHILITED) != 0) {
            FillRect(dc, &item.label, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        // Sets the highlight colour apart from the grey band of an unfocused tree, on which the
        // text keeps the window's text colour.
        const bool lit = highlighted && (look.focused || (item.state & TVIS_DROPHILITED) != 0);
        SetTextColor(dc, GetSysColor((item.state & TVIS_CUT) != 0 ? COLOR_GRAYTEXT
                                     : lit                        ? COLOR_HIGHLIGHTTEXT
                                                                  : COLOR_WINDOWTEXT));
        DrawLabel(dc, item.text,
                  RECT{item.label.left + 2, item.label.top, item.label.right, item.label.bottom},
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (item.insertMark != 0) {
            // The mark lies inside the item's label: for a label from 20 to 36 it is at 20 before
            // the item and at 35 after it.
            const LONG y = item.insertMark < 0 ? item.label.top : item.label.bottom - 1;
            MoveToEx(dc, item.icon.left, y, nullptr);
            LineTo(dc, client.right, y);
        }
        if (look.focused && (item.state & TVIS_SELECTED) != 0) {
            DrawFocusRect(dc, &item.label);
        }
    }
    // The pen has to leave the context before it can be deleted.
    SelectObject(dc, oldPen);
    DeleteObject(linePen);
}

void PaintListBox(HDC dc, const RECT& client, const ListBoxLook& look) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    for (const ListBoxLook::Item& item : look.items) {
        // A selected item is highlighted with or without the focus; only the focus rectangle
        // depends on it.
        if (item.selected) {
            FillRect(dc, &item.rect, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        SetTextColor(dc, GetSysColor(item.selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        DrawLabel(dc, item.text,
                  RECT{item.rect.left + 2, item.rect.top, item.rect.right, item.rect.bottom},
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        // The caret is separate from the selection, so an unselected item can carry the focus
        // rectangle.
        if (look.focused && item.caret) {
            DrawFocusRect(dc, &item.rect);
        }
    }
}

void PaintComboBox(HDC dc, const RECT& client, const ComboBoxLook& look) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    RECT field = look.field;
    DrawEdge(dc, &field, EDGE_SUNKEN, BF_RECT);
    // The simple kind has no drop-down button. For the others, the button looks pressed as long as
    // the list is open.
    if (look.kind != CBS_SIMPLE) {
        RECT button = look.button;
        DrawFrameControl(dc, &button, DFC_SCROLL,
                         DFCS_SCROLLCOMBOBOX | (look.enabled ? 0 : DFCS_INACTIVE) |
                             (look.dropped ? DFCS_PUSHED : 0));
    }
    // Only the drop-down list draws its text here; the other kinds get just the ground, the
    // field's edge and, where they have one, the button.
    if (look.kind == CBS_DROPDOWNLIST) {
        // Keeps 2 pixels clear of the sunken edge and of the button, so the highlight does not
        // paint over either.
        RECT text{field.left + 2, field.top + 2, look.button.left - 2, field.bottom - 2};
        if (look.focused) {
            FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        // Being disabled comes before the focus, so a disabled box shows grey text in either case.
        PrepareText(dc, !look.enabled  ? COLOR_GRAYTEXT
                        : look.focused ? COLOR_HIGHLIGHTTEXT
                                       : COLOR_WINDOWTEXT);
        DrawLabel(dc, look.text, RECT{text.left + 2, text.top, text.right, text.bottom},
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (look.focused) {
            DrawFocusRect(dc, &text);
        }
    }
}

}  // namespace platform::controls
