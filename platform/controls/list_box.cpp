// The list box's window: strings, selection by mouse and keys, and its notifications.
#include "platform/controls/list_box.h"

#include <algorithm>

#include "platform/controls/control_paint.h"
#include "platform/controls/control_window.h"
#include "platform/controls/string_list.h"

namespace platform::controls {
namespace {

constexpr int kListItemHeight = 16;

constexpr StringListMessages kListBoxStrings{
    LB_ADDSTRING,  LB_INSERTSTRING, LB_DELETESTRING, LB_GETCOUNT,   LB_GETTEXT,
    LB_GETTEXTLEN, LB_GETITEMDATA,  LB_SETITEMDATA,  LB_FINDSTRING, LB_FINDSTRINGEXACT};

}  // namespace

class ListBoxControl : public ControlWindow {
public:
    ListBoxControl(HWND window, const CREATESTRUCTW&) : ControlWindow(window) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (const auto answer = items_.Answer(kListBoxStrings, (StyleOf(window_) & LBS_SORT) != 0,
                                              message, wParam, lParam)) {
            return Changed(*answer);
        }
        switch (message) {
            case WM_GETDLGCODE:
                return DLGC_WANTARROWS | DLGC_WANTCHARS;
            case LB_RESETCONTENT:
                items_.Clear();
                current_ = caret_ = anchor_ = -1;
                top_ = 0;
                Redraw();
                return 0;
            case LB_SETCURSEL:
                if (Several()) {
                    return LB_ERR;
                }
                SelectOnly(static_cast<int>(wParam));
                return items_.Valid(static_cast<int>(wParam)) ? static_cast<LRESULT>(wParam)
                                                              : LB_ERR;
            case LB_GETCURSEL:
                return Several() ? caret_ : current_;
            case LB_SETSEL:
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
                return kListItemHeight;
            case LB_GETITEMRECT: {
                auto* rect = reinterpret_cast<RECT*>(lParam);
                if (rect == nullptr || !items_.Valid(static_cast<int>(wParam))) {
                    return LB_ERR;
                }
                const LONG top = (static_cast<int>(wParam) - top_) * kListItemHeight;
                *rect = RECT{0, top, ClientRect(window_).right, top + kListItemHeight};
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
                Redraw();
                Notify(message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
                return 0;
            default:
                return Default(message, wParam, lParam);
        }
    }

private:
    bool Several() const { return (StyleOf(window_) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    void Notify(UINT code) const {
        if ((StyleOf(window_) & LBS_NOTIFY) != 0) {
            NotifyCommand(window_, code);
        }
    }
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
        if (answer.change == StringListChange::Inserted) {
            for (int* position : {&current_, &caret_, &anchor_}) {
                if (*position >= index) {
                    ++*position;
                }
            }
        } else if (answer.change == StringListChange::Erased) {
            for (int* position : {&current_, &caret_, &anchor_}) {
                *position = *position == index ? -1 : *position > index ? *position - 1 : *position;
            }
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
        for (int index = 0; index < items_.Count() && count < room && out != nullptr; ++index) {
            if (items_.Item(index).selected) {
                out[count++] = index;
            }
        }
        return count;
    }

    void SelectOnly(int index) {
        current_ = items_.Valid(index) ? index : -1;
        caret_ = current_;
        for (int each = 0; each < items_.Count(); ++each) {
            items_.Item(each).selected = each == current_;
        }
        EnsureVisible(current_);
        Redraw();
    }

    void EnsureVisible(int index) {
        const int page =
            std::max(1, static_cast<int>(ClientRect(window_).bottom) / kListItemHeight);
        if (index >= 0 && index < top_) {
            top_ = index;
        } else if (index >= top_ + page) {
            top_ = index - page + 1;
        }
    }

    int ItemAt(POINT point) const {
        const int index = top_ + point.y / kListItemHeight;
        return point.y >= 0 && items_.Valid(index) ? index : -1;
    }

    // The user's move to an item: its selection as the style says, and LBN_SELCHANGE.
    void MoveTo(int index, bool shift, bool control) {
        if (!items_.Valid(index) || (StyleOf(window_) & LBS_NOSEL) != 0) {
            return;
        }
        const DWORD style = StyleOf(window_);
        if ((style & LBS_EXTENDEDSEL) != 0 && shift && anchor_ >= 0) {
            for (int each = 0; each < items_.Count(); ++each) {
                items_.Item(each).selected =
                    each >= std::min(anchor_, index) && each <= std::max(anchor_, index);
            }
            caret_ = index;
        } else if ((style & LBS_EXTENDEDSEL) != 0 && control) {
            caret_ = index;
        } else if (Several() && (style & LBS_MULTIPLESEL) != 0) {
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
        SetFocus(window_);
        const int index = ItemAt(point);
        if (index < 0) {
            return;
        }
        const DWORD style = StyleOf(window_);
        if ((style & LBS_MULTIPLESEL) != 0 ||
            ((style & LBS_EXTENDEDSEL) != 0 && (keys & MK_CONTROL) != 0 &&
             (keys & MK_SHIFT) == 0)) {
            items_.Item(index).selected = !items_.Item(index).selected;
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
        const int from = Several() ? caret_ : current_;
        const int last = items_.Count() - 1;
        const int page =
            std::max(1, static_cast<int>(ClientRect(window_).bottom) / kListItemHeight);
        switch (key) {
            case VK_UP:
                MoveTo(from < 0 ? 0 : std::max(from - 1, 0), shift, control);
                break;
            case VK_DOWN:
                MoveTo(from < 0 ? 0 : std::min(from + 1, last), shift, control);
                break;
            case VK_HOME:
                MoveTo(0, shift, control);
                break;
            case VK_END:
                MoveTo(last, shift, control);
                break;
            case VK_PRIOR:
                MoveTo(std::max(from - page + 1, 0), shift, control);
                break;
            case VK_NEXT:
                MoveTo(std::min(std::max(from, 0) + page - 1, last), shift, control);
                break;
            case VK_SPACE:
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
        for (int index = top_; index < items_.Count(); ++index) {
            const LONG top = (index - top_) * kListItemHeight;
            if (top >= client.bottom) {
                break;
            }
            look.items.push_back(ListBoxLook::Item{
                items_.Item(index).text, RECT{0, top, client.right, top + kListItemHeight},
                IsSelected(index), index == caret_});
        }
        PaintListBox(dc, client, look);
    }

    StringList items_;
    int current_ = -1;  // the selected item of a single-selection list
    int caret_ = -1;
    int anchor_ = -1;
    int top_ = 0;
};

LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<ListBoxControl>(window, message, wParam, lParam);
}

}  // namespace platform::controls
