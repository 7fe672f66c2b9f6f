// The list box's window: strings, selection by mouse and keys, and its notifications.
#include "platform/controls/list_box.h"

#include <algorithm>
#include <optional>

#include "platform/controls/control_paint.h"
#include "platform/controls/control_window.h"
#include "platform/controls/owner_draw.h"
#include "platform/controls/string_list.h"

namespace platform::controls {
namespace {

// Runs a list box window, from its stored items through selection and scrolling to painting. A
// message enters Handle, which tells the owner about owner-drawn items that go, and passes to
// HandleItems; there the value and string messages are answered first, Changed corrects the stored
// positions, and the rest reach a switch. Mouse and keys end in MoveTo or a toggle, which change
// the selection and then notify the parent. Painting, hit testing and scrolling measure from top_,
// so they have to agree on heights and columns.
constexpr int kListItemHeight = 16;
constexpr int kListColumnWidth = 64;

// The entries are matched by position, so their order matters. LB_SELECTSTRING is not among them
// and is handled in HandleItems.
constexpr StringListMessages kListBoxStrings{
    LB_ADDSTRING,  LB_INSERTSTRING, LB_DELETESTRING, LB_GETCOUNT,   LB_GETTEXT,
    LB_GETTEXTLEN, LB_GETITEMDATA,  LB_SETITEMDATA,  LB_FINDSTRING, LB_FINDSTRINGEXACT};

}  // namespace

// The selection has two forms: current_ for a single-selection list, and a flag on each item when
// several can be selected. SelectOnly writes both; IsSelected reads the one the style calls for.
class ListBoxControl : public ControlWindow {
public:
    ListBoxControl(HWND window, const CREATESTRUCTW&) : ControlWindow(window) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The owner hears of every item that goes, to free what its value holds.
        if (OwnerDrawn() && message == LB_DELETESTRING && items_.Valid(static_cast<int>(wParam))) {
            // The value is read before the erase, since afterwards the index names the next item
            // or none.
            const auto data = static_cast<ULONG_PTR>(items_.Item(static_cast<int>(wParam)).data);
            const LRESULT result = HandleItems(message, wParam, lParam);
            DeleteOwnerItem(window_, ODT_LISTBOX, static_cast<UINT>(wParam), data);
            return result;
        }
        // The owner is told before HandleItems clears the list, while the values can still be
        // read.
        if (OwnerDrawn() && (message == LB_RESETCONTENT || message == WM_DESTROY)) {
            DeleteAllOwnerItems();
        }
        return HandleItems(message, wParam, lParam);
    }

private:
    // Works from the end so that the indices still to be reported don't shift: three items are
    // reported as 2, 1, 0. Each item is erased before its owner is told, so the list no longer
    // holds a value that the owner may have freed.
    void DeleteAllOwnerItems() {
        while (items_.Count() > 0) {
            const int last = items_.Count() - 1;
            const auto data = static_cast<ULONG_PTR>(items_.Item(last).data);
            items_.Erase(last);
            DeleteOwnerItem(window_, ODT_LISTBOX, static_cast<UINT>(last), data);
        }
    }

    LRESULT HandleItems(UINT message, WPARAM wParam, LPARAM lParam) {
        // Without LBS_HASSTRINGS the lParam is a value and not a text pointer, so these messages
        // must be caught before items_.Answer could read it as a string.
        if (OwnerDrawn() && (StyleOf(window_) & LBS_HASSTRINGS) == 0) {
            if (const auto answer = AnswerForValues(message, wParam, lParam)) {
                return Changed(*answer);
            }
        }
        if (const auto answer = items_.Answer(kListBoxStrings, (StyleOf(window_) & LBS_SORT) != 0,
                                              message, wParam, lParam)) {
            return Changed(*answer);
        }
        switch (message) {
            case WM_CREATE:
                // A fixed-height list asks its owner once, here. A variable one asks for each item
                // as it is inserted, in Changed.
                if ((StyleOf(window_) & LBS_OWNERDRAWFIXED) != 0) {
                    itemHeight_ = static_cast<int>(
                        MeasureOwnerItem(window_, ODT_LISTBOX, 0, 0, kListItemHeight));
                }
                return Default(message, wParam, lParam);
            case WM_GETDLGCODE:
                return DLGC_WANTARROWS | DLGC_WANTCHARS;
            case LB_RESETCONTENT:
                items_.Clear();
                // The positions refer to items that are gone, so they go back to none along with
                // the list.
                current_ = caret_ = anchor_ = -1;
                top_ = 0;
                Redraw();
                return 0;
            case LB_SETCURSEL:
                if (Several()) {
                    return LB_ERR;
                }
                // An invalid index, such as -1, clears the selection and still answers LB_ERR.
                SelectOnly(static_cast<int>(wParam));
                return items_.Valid(static_cast<int>(wParam)) ? static_cast<LRESULT>(wParam)
                                                              : LB_ERR;
            case LB_GETCURSEL:
                // With several selections there is no single current item, so the caret stands in
                // for it.
                return Several() ? caret_ : current_;
            case LB_SETSEL:
                // Here the lParam carries the index and the wParam the new state, the reverse of
                // what the neighbouring messages suggest.
                return SetSelected(static_cast<int>(lParam), wParam != 0);
            case LB_GETSEL:
                return items_.Valid(static_cast<int>(wParam)) ? IsSelected(static_cast<int>(wParam))
                                                              : LB_ERR;
            case LB_GETSELCOUNT:
                return Several() ? CountSelected() : LB_ERR;
            case LB_GETSELITEMS:
                return SelectedItems(static_cast<int>(wParam), reinterpret_cast<int*>(lParam));
            case LB_SELECTSTRING: {
                const int found =
                    items_.Find(static_cast<int>(wParam), StringArgument(lParam), false);
                // When several items can be selected, the match is only reported and the selection
                // stays as it was.
                if (found >= 0 && !Several()) {
                    SelectOnly(found);
                }
                return found;
            }
            case LB_GETTOPINDEX:
                return top_;
            case LB_SETTOPINDEX:
                if (!items_.Valid(static_cast<int>(wParam))) {
                    return LB_ERR;
                }
                top_ = static_cast<int>(wParam);
                Redraw();
                return 0;
            case LB_SETCARETINDEX:
                if (!items_.Valid(static_cast<int>(wParam))) {
                    return LB_ERR;
                }
                caret_ = static_cast<int>(wParam);
                EnsureVisible(caret_);
                return 0;
            case LB_GETCARETINDEX:
                return caret_;
            case LB_GETITEMHEIGHT:
                // The index matters only when heights vary; otherwise it is ignored and the common
                // height is returned.
                return Variable() && !items_.Valid(static_cast<int>(wParam))
                           ? LB_ERR
                           : ItemHeight(static_cast<int>(wParam));
            case LB_SETITEMHEIGHT:
                return SetItemHeight(static_cast<int>(wParam), LOWORD(lParam));
            case LB_GETITEMRECT: {
                auto* rect = reinterpret_cast<RECT*>(lParam);
                if (rect == nullptr || !items_.Valid(static_cast<int>(wParam))) {
                    return LB_ERR;
                }
                *rect = ItemRect(static_cast<int>(wParam));
                return 0;
            }
            case WM_LBUTTONDOWN:
                OnClick(wParam, PointOf(lParam));
                return 0;
            case WM_LBUTTONDBLCLK:
                if (ItemAt(PointOf(lParam)) >= 0) {
                    Notify(LBN_DBLCLK);
                }
                return 0;
            case WM_KEYDOWN:
                OnKeyDown(static_cast<int>(wParam));
                return 0;
            case WM_CHAR:
                // Leaves out control characters and the space, which OnKeyDown uses to toggle an
                // item. The search begins from the caret and matches on the one character typed.
                if (wParam > 0x20) {
                    const char16_t prefix = static_cast<char16_t>(wParam);
                    const int found = items_.Find(caret_, std::u16string_view(&prefix, 1), false);
                    if (found >= 0) {
                        MoveTo(found, false, false);
                    }
                }
                return 0;
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                // The focus changes how the caret item is painted, so the list is redrawn before
                // the parent hears of it.
                Redraw();
                Notify(message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
                return 0;
            case LB_SETCOLUMNWIDTH:
                // VisibleColumns and ItemAt divide by this width, so zero or less becomes 1.
                columnWidth_ = std::max(1, static_cast<int>(wParam));
                Redraw();
                return 0;
            default:
                return Default(message, wParam, lParam);
        }
    }

    bool OwnerDrawn() const {
        return (StyleOf(window_) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    }
    bool Variable() const { return (StyleOf(window_) & LBS_OWNERDRAWVARIABLE) != 0; }
    // An index outside a variable list falls back to the common height, so callers may ask without
    // checking first.
    int ItemHeight(int index) const {
        return Variable() && items_.Valid(index) ? items_.Item(index).height : itemHeight_;
    }
    // Columns need rows of equal height, so a variable-height list is treated as a single column
    // even when it has the style.
    bool MultiColumn() const { return (StyleOf(window_) & LBS_MULTICOLUMN) != 0 && !Variable(); }
    // Items of a multi-column list run down a column of this many rows, then on in the next.
    int Rows() const {
        // Only whole rows count: a client height of 100 with items of 16 gives 6. The minimum of 1
        // keeps the divisions by Rows valid in a very low window.
        return std::max(1, static_cast<int>(ClientRect(window_).bottom) / itemHeight_);
    }
    int VisibleColumns() const {
        return std::max(1, static_cast<int>(ClientRect(window_).right) / columnWidth_);
    }
    // An item's rectangle in the client area (above it for items before the top one).
    RECT ItemRect(int index) const {
        if (MultiColumn()) {
            // Items before the top one need a division that rounds away from zero, as plain
            // integer division would put them in column 0. With 6 rows and top_ 12, item 11 gives
            // -((1 + 5) / 6) = -1, and its row is (-1 % 6 + 6) % 6 = 5: the last row of the column
            // to the left.
            const int column = (index - top_) >= 0 ? (index - top_) / Rows()
                                                   : -((top_ - index + Rows() - 1) / Rows());
            const int row = ((index - top_) % Rows() + Rows()) % Rows();
            return RECT{column * columnWidth_, row * itemHeight_, (column + 1) * columnWidth_,
                        (row + 1) * itemHeight_};
        }
        int top = 0;
        // Only one of these two loops runs: the first adds the heights from the top item down to
        // this one, the second subtracts them for an item above the top.
        for (int each = top_; each < index; ++each) {
            top += ItemHeight(each);
        }
        for (int each = index; each < top_; ++each) {
            top -= ItemHeight(each);
        }
        return RECT{0, top, ClientRect(window_).right, top + ItemHeight(index)};
    }
    // How many items from the top one fit the client area (at least one).
    int PageSize() const {
        const LONG bottom = ClientRect(window_).bottom;
        if (MultiColumn()) {
            return Rows() * VisibleColumns();
        }
        if (!Variable()) {
            return std::max(1, static_cast<int>(bottom) / itemHeight_);
        }
        int count = 0;
        // Adds up real heights from top_, so the result changes as the list scrolls. In a client
        // height of 60, items of 20, 30 and 40 reach 20, 50 and 90, which gives 2.
        for (LONG reach = 0; top_ + count < items_.Count(); ++count) {
            reach += ItemHeight(top_ + count);
            if (reach > bottom) {
                break;
            }
        }
        return std::max(1, count);
    }
    LRESULT SetItemHeight(int index, int height) {
        // Accepts 1 to 255. In a variable list the index must name an item, and only that item
        // changes; otherwise the index is ignored and the common height changes.
        if (height <= 0 || height > 255 || (Variable() && !items_.Valid(index))) {
            return LB_ERR;
        }
        (Variable() ? items_.Item(index).height : itemHeight_) = height;
        Redraw();
        return 0;
    }

    // The string messages of an owner-drawn list without strings: the lParam of an
    // addition is the item's value (no text), and a search looks for that value.
    std::optional<StringListAnswer> AnswerForValues(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            case LB_ADDSTRING:
            case LB_INSERTSTRING: {
                const int index = message == LB_ADDSTRING
                                      ? items_.Add(u"", false)
                                      : items_.Insert(static_cast<int>(wParam), u"");
                if (index < 0) {
                    return StringListAnswer{LB_ERR, StringListChange::None, -1};
                }
                // The value has to be in place before the answer returns, because Changed passes
                // it to the owner when it measures a variable-height item.
                items_.Item(index).data = lParam;
                return StringListAnswer{index, StringListChange::Inserted, index};
            }
            case LB_FINDSTRING:
            case LB_FINDSTRINGEXACT:
            case LB_SELECTSTRING: {
                const int count = items_.Count();
                // Starts after the given index, wraps round and tries that index last: with 5
                // items and wParam 3 the order is 4, 0, 1, 2, 3. A wParam of -1 starts at item 0.
                // An empty list skips the loop, so there is no division by zero.
                for (int step = 1; step <= count; ++step) {
                    const int index = (static_cast<int>(wParam) + step + count) % count;
                    if (items_.Item(index).data == lParam) {
                        if (message == LB_SELECTSTRING && !Several()) {
                            SelectOnly(index);
                        }
                        return StringListAnswer{index, StringListChange::None, index};
                    }
                }
                return StringListAnswer{LB_ERR, StringListChange::None, -1};
            }
            case LB_GETTEXT:
                if (!items_.Valid(static_cast<int>(wParam)) || lParam == 0) {
                    return StringListAnswer{LB_ERR, StringListChange::None, -1};
                }
                *reinterpret_cast<LPARAM*>(lParam) = items_.Item(static_cast<int>(wParam)).data;
                // The answer is the size of the value in bytes, not a text length; the caller's
                // buffer must have room for an LPARAM.
                return StringListAnswer{static_cast<LRESULT>(sizeof(LPARAM)),
                                        StringListChange::None, -1};
            case LB_GETTEXTLEN:
                return StringListAnswer{items_.Valid(static_cast<int>(wParam))
                                            ? static_cast<LRESULT>(sizeof(LPARAM))
                                            : LB_ERR,
                                        StringListChange::None, -1};
            default:
                // Anything else, deletion and counting included, goes on to the ordinary string
                // handling.
                return std::nullopt;
        }
    }

    bool Several() const { return (StyleOf(window_) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    void Notify(UINT code) const {
        if ((StyleOf(window_) & LBS_NOTIFY) != 0) {
            NotifyCommand(window_, code);
        }
    }
    // Needs a valid index when several items can be selected, since it then reads the item's own
    // flag.
    bool IsSelected(int index) const {
        return Several() ? items_.Item(index).selected : index == current_;
    }
    int CountSelected() const {
        int count = 0;
        for (int index = 0; index < items_.Count(); ++index) {
            count += items_.Item(index).selected ? 1 : 0;
        }
        return count;
    }

    // Moves the selection, caret and anchor past an item a string message inserted or
    // erased; the message's answer.
    LRESULT Changed(const StringListAnswer& answer) {
        const int index = answer.index;
        // The height is asked before the redraw below, which already needs it to place the items.
        if (answer.change == StringListChange::Inserted && Variable()) {
            items_.Item(index).height = static_cast<int>(
                MeasureOwnerItem(window_, ODT_LISTBOX, static_cast<UINT>(index),
                                 static_cast<ULONG_PTR>(items_.Item(index).data), kListItemHeight));
        }
        if (answer.change == StringListChange::Inserted) {
            for (int* position : {&current_, &caret_, &anchor_}) {
                // An insertion at 2 moves a position of 2 or 5 to 3 or 6 so that it follows its
                // item; -1 is below any index and stays. An erasure at 2 turns 2 into -1 and 5
                // into 4.
                if (*position >= index) {
                    ++*position;
                }
            }
        } else if (answer.change == StringListChange::Erased) {
            for (int* position : {&current_, &caret_, &anchor_}) {
                *position = *position == index ? -1 : *position > index ? *position - 1 : *position;
            }
            // Erasing the last items could leave the top past the end. An empty list gives 0,
            // because the upper bound is never below 0.
            top_ = std::clamp(top_, 0, std::max(0, items_.Count() - 1));
        }
        if (answer.change != StringListChange::None) {
            Redraw();
        }
        return answer.result;
    }

    // LB_SETSEL: index -1 means every item.
    LRESULT SetSelected(int index, bool selected) {
        if (!Several() || (index != -1 && !items_.Valid(index))) {
            return LB_ERR;
        }
        for (int each = 0; each < items_.Count(); ++each) {
            if (index == -1 || each == index) {
                items_.Item(each).selected = selected;
            }
        }
        // Selecting or clearing the whole list with -1 leaves the caret where it is. The parent is
        // not notified, as the change came from a message and not from the user.
        if (index >= 0) {
            caret_ = index;
        }
        Redraw();
        return 0;
    }

    LRESULT SelectedItems(int room, int* out) const {
        if (!Several()) {
            return LB_ERR;
        }
        int count = 0;
        // Stops when the caller's array is full and returns the number written, which can be less
        // than the number selected. A null array gives 0.
        for (int index = 0; index < items_.Count() && count < room && out != nullptr; ++index) {
            if (items_.Item(index).selected) {
                out[count++] = index;
            }
        }
        return count;
    }

    // An index that names no item clears the selection and the caret. The anchor is left alone;
    // MoveTo sets it, so that only the user's moves start a range.
    void SelectOnly(int index) {
        current_ = items_.Valid(index) ? index : -1;
        caret_ = current_;
        for (int each = 0; each < items_.Count(); ++each) {
            items_.Item(each).selected = each == current_;
        }
        EnsureVisible(current_);
        Redraw();
    }

    // Scrolls as little as shows the item whole (from the top when it is taller than the
    // list).
    void EnsureVisible(int index) {
        if (index < 0) {
            return;
        }
        if (MultiColumn()) {
            // Whole columns scroll: the top item starts a column.
            const int rows = Rows();
            if (index < top_) {
                // Rounds down to the start of a column: with 6 rows, item 13 makes 12 the top.
                top_ = index / rows * rows;
            } else if (index >= top_ + PageSize()) {
                // Puts the item's column last among the visible ones. With 6 rows, 2 visible
                // columns and top_ 0, item 12 is in column 2, so the top becomes (2 - 2 + 1) * 6 =
                // 6.
                top_ = (index / rows - VisibleColumns() + 1) * rows;
            }
            return;
        }
        if (index < top_) {
            top_ = index;
            return;
        }
        if (!Variable()) {
            // Makes the item the last whole row: with a page of 6 and top_ 0, item 9 gives a top
            // of 4. The maximum keeps the present top when the item is already in view.
            top_ = std::max(top_, index - PageSize() + 1);
            return;
        }
        // The first top, from the item back up to the present one, below which the rows
        // down to the item still fit.
        const LONG bottom = ClientRect(window_).bottom;
        LONG reach = ItemHeight(index);
        int first = index;
        // With a client height of 60 and items of 20, item 5 goes back to 3, where the reach is
        // exactly 60. An item already in view walks back to top_, so nothing scrolls.
        while (first > top_ && reach + ItemHeight(first - 1) <= bottom) {
            --first;
            reach += ItemHeight(first);
        }
        top_ = first;
    }

    int ItemAt(POINT point) const {
        if (point.y < 0) {
            return -1;
        }
        if (MultiColumn()) {
            const int row = point.y / itemHeight_;
            // Counts whole columns to the left, then the row: with 6 rows and a width of 64, a
            // point at x 130, y 20 is column 2, row 1, thus top_ + 13.
            const int index = top_ + point.x / columnWidth_ * Rows() + row;
            // The row check rejects the strip under the last whole row, which would otherwise hit
            // the first item of the next column.
            return point.x >= 0 && row < Rows() && items_.Valid(index) ? index : -1;
        }
        LONG reach = 0;
        for (int index = top_; index < items_.Count(); ++index) {
            reach += ItemHeight(index);
            if (point.y < reach) {
                return index;
            }
        }
        return -1;
    }

    // The user's move to an item: its selection as the style says, and LBN_SELCHANGE.
    void MoveTo(int index, bool shift, bool control) {
        // OnKeyDown relies on this check in an empty list, where it can pass 0 or -1.
        if (!items_.Valid(index) || (StyleOf(window_) & LBS_NOSEL) != 0) {
            return;
        }
        const DWORD style = StyleOf(window_);
        // Selects the run between anchor and item and clears the rest: anchor 5 and item 2 select
        // 2 to 5. The anchor stays, so a further Shift move stretches or shrinks the same run.
        if ((style & LBS_EXTENDEDSEL) != 0 && shift && anchor_ >= 0) {
            for (int each = 0; each < items_.Count(); ++each) {
                items_.Item(each).selected =
                    each >= std::min(anchor_, index) && each <= std::max(anchor_, index);
            }
            caret_ = index;
        } else if ((style & LBS_EXTENDEDSEL) != 0 && control) {
            // With Control the caret moves and the selection stays, so that the space key can then
            // toggle single items.
            caret_ = index;
        } else if (Several() && (style & LBS_MULTIPLESEL) != 0) {
            // In a LBS_MULTIPLESEL list, moving never selects; a click or the space key toggles.
            caret_ = index;
        } else {
            SelectOnly(index);
            anchor_ = index;
        }
        EnsureVisible(index);
        Redraw();
        Notify(LBN_SELCHANGE);
    }

    void OnClick(WPARAM keys, POINT point) {
        // Taking the focus comes first and happens even when the click hits no item.
        SetFocus(window_);
        const int index = ItemAt(point);
        if (index < 0) {
            return;
        }
        const DWORD style = StyleOf(window_);
        // Shift together with Control is left out of the toggle and goes to MoveTo below, which
        // extends the range from the anchor.
        if ((style & LBS_MULTIPLESEL) != 0 ||
            ((style & LBS_EXTENDEDSEL) != 0 && (keys & MK_CONTROL) != 0 &&
             (keys & MK_SHIFT) == 0)) {
            items_.Item(index).selected = !items_.Item(index).selected;
            // The toggled item becomes the anchor, so a later Shift click extends from it.
            caret_ = anchor_ = index;
            Redraw();
            Notify(LBN_SELCHANGE);
            return;
        }
        MoveTo(index, (keys & MK_SHIFT) != 0, false);
    }

    void OnKeyDown(int key) {
        const bool shift = KeyDown(VK_SHIFT);
        const bool control = KeyDown(VK_CONTROL);
        // Movement starts from the caret when several items can be selected, as it may be away
        // from the selection; otherwise from the selected item.
        const int from = Several() ? caret_ : current_;
        const int last = items_.Count() - 1;
        const int page = PageSize();
        switch (key) {
            case VK_UP:
                MoveTo(from < 0 ? 0 : std::max(from - 1, 0), shift, control);
                break;
            case VK_DOWN:
                MoveTo(from < 0 ? 0 : std::min(from + 1, last), shift, control);
                break;
            case VK_LEFT:
            case VK_RIGHT:
                if (MultiColumn()) {
                    // A step of a whole column keeps the same row, except where the clamp stops at
                    // the first or last item.
                    const int step = key == VK_LEFT ? -Rows() : Rows();
                    MoveTo(from < 0 ? 0 : std::clamp(from + step, 0, last), shift, control);
                }
                break;
            case VK_HOME:
                MoveTo(0, shift, control);
                break;
            case VK_END:
                MoveTo(last, shift, control);
                break;
            case VK_PRIOR:
                // Paging moves one less than a page, so one item stays in view as a link: with a
                // page of 6, item 9 goes to 4, and VK_NEXT takes 4 back to 9.
                MoveTo(std::max(from - page + 1, 0), shift, control);
                break;
            case VK_NEXT:
                MoveTo(std::min(std::max(from, 0) + page - 1, last), shift, control);
                break;
            case VK_SPACE:
                // A single-selection list ignores the space key.
                if (Several() && items_.Valid(caret_)) {
                    items_.Item(caret_).selected = !items_.Item(caret_).selected;
                    anchor_ = caret_;
                    Redraw();
                    Notify(LBN_SELCHANGE);
                }
                break;
            default:
                break;
        }
    }

    void Paint(HDC dc, const RECT& client) const override {
        ListBoxLook look{GetFocus() == window_, caret_, {}};
        const LONG right = ClientRect(window_).right;
        // A running top spares single-column lists a call to ItemRect, which would add up the
        // heights from top_ again for every item.
        LONG top = 0;
        for (int index = top_; index < items_.Count(); ++index) {
            const RECT rect =
                MultiColumn() ? ItemRect(index) : RECT{0, top, right, top + ItemHeight(index)};
            // Items come in order down the rows or across the columns, so the first one past the
            // edge ends the search.
            if ((MultiColumn() && rect.left >= client.right) ||
                (!MultiColumn() && top >= client.bottom)) {
                break;
            }
            top = rect.bottom;
            // Nothing is skipped from top_ on, so entry n here is item top_ + n; the owner-draw
            // loop below depends on that.
            look.items.push_back(ListBoxLook::Item{items_.Item(index).text, rect, IsSelected(index),
                                                   index == caret_});
        }
        if (!OwnerDrawn()) {
            PaintListBox(dc, client, look);
            return;
        }
        // The parent draws each item on the list's background.
        PaintListBox(dc, client, ListBoxLook{false, -1, {}});
        const bool enabled = IsWindowEnabled(window_) != FALSE;
        for (std::size_t shown = 0; shown < look.items.size(); ++shown) {
            const int index = top_ + static_cast<int>(shown);
            const ListBoxLook::Item& item = look.items[shown];
            const UINT state = (item.selected ? ODS_SELECTED : 0) |
                               (item.caret && look.focused ? ODS_FOCUS : 0) |
                               (enabled ? 0 : ODS_DISABLED);
            DrawOwnerItem(window_, ODT_LISTBOX, static_cast<UINT>(index), state, dc, item.rect,
                          static_cast<ULONG_PTR>(items_.Item(index).data));
        }
    }

    // Each item carries its text, value, selected flag and, for variable lists, its height.
    StringList items_;
    int current_ = -1;  // the selected item of a single-selection list
    // The item the keyboard acts on, or -1; in a single-selection list SelectOnly keeps it equal
    // to current_.
    int caret_ = -1;
    // The fixed end of a Shift range; -1 until a click or move sets it, and a Shift move then
    // selects a single item.
    int anchor_ = -1;
    // The first item shown, from which positions in the client area are counted.
    int top_ = 0;
    // Rows, PageSize and ItemAt divide by this, so it has to stay above zero.
    int itemHeight_ = kListItemHeight;
    int columnWidth_ = kListColumnWidth;
};

LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<ListBoxControl>(window, message, wParam, lParam);
}

}  // namespace platform::controls
