// The combo box's window: its field (an edit control, or the selection shown), its list
// (below the field, or dropped in a pop-up window), keys, clicks and notifications.
#include "platform/controls/combo_box.h"

#include <algorithm>
#include <optional>

#include "platform/controls/common_controls.h"
#include "platform/controls/control_paint.h"
#include "platform/controls/control_scroll_bar.h"
#include "platform/controls/control_window.h"
#include "platform/controls/edit.h"
#include "platform/controls/owner_draw.h"
#include "platform/controls/string_list.h"
#include "platform/framework/popup_placement.h"
#include "platform/framework/wnd.h"

namespace platform::controls {
namespace {

// Runs a combo box as one window that owns the items and the selection and uses up to two helper
// windows: an edit control for typing, and a pop-up made when the list drops and destroyed when it
// closes. Messages enter through Handle, where the string messages go to items_ first and the rest
// to the switch; keys typed in the edit field and messages of the pop-up are led back to the same
// object. Selection changes by key, click or message meet in Select, which brings the text, the
// painting and the dropped list into line before it notifies the parent. DropDown and CloseUp
// alone open and close the list for the user, and dropped_ is the state they share.
constexpr int kFieldHeight = 21;
constexpr int kComboItemHeight = 16;
constexpr int kButtonWidth = 17;
// An upper limit on the rows shown at once; DropDown shows fewer when there are fewer items or the
// height given at creation holds fewer.
constexpr int kDroppedItems = 8;
constexpr const char16_t* kComboListClass = u"ComboLBox";

// Tells the shared string list which message numbers stand for its operations here, so that one
// implementation can serve controls with different numbers.
constexpr StringListMessages kComboBoxStrings{
    CB_ADDSTRING,    CB_INSERTSTRING, CB_DELETESTRING, CB_GETCOUNT,   CB_GETLBTEXT,
    CB_GETLBTEXTLEN, CB_GETITEMDATA,  CB_SETITEMDATA,  CB_FINDSTRING, CB_FINDSTRINGEXACT};

}  // namespace

// The edit field and the dropped list both keep a pointer to this object in GWLP_USERDATA, so
// their window procedures can reach it; neither window holds any items or selection of its own.
class ComboBoxControl : public ControlWindow {
public:
    // The height asked for covers field and list together, and it must be taken here because
    // OnCreate shrinks the window to the field. A height of 200 leaves 200 - 21 = 179 for the
    // list; a very small one still leaves 18, a single row of 16 and 2 for the border.
    ComboBoxControl(HWND window, const CREATESTRUCTW& create)
        : ControlWindow(window),
          droppedHeight_(std::max(create.cy - kFieldHeight, kComboItemHeight + 2)),
          listBarShown_((static_cast<DWORD>(create.style) & WS_VSCROLL) != 0) {
        // The scroll bar styles are the dropped list's, never the field's.
        if ((static_cast<DWORD>(create.style) & (WS_VSCROLL | WS_HSCROLL)) != 0) {
            // listBarShown_ has already recorded WS_VSCROLL from the creation data, so removing it
            // from the window does not lose the request.
            SetWindowLongPtrW(window, GWL_STYLE,
                              static_cast<LONG_PTR>(static_cast<DWORD>(create.style) &
                                                    ~(WS_VSCROLL | WS_HSCROLL)));
        }
    }

    // An empty answer from items_ means that the message is not one of the string messages, and
    // only then does the switch see it. An answered message still passes through Changed, since
    // inserting or erasing an item can shift the selection.
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (const auto answer = items_.Answer(kComboBoxStrings, (StyleOf(window_) & CBS_SORT) != 0,
                                              message, wParam, lParam)) {
            return Changed(*answer);
        }
        switch (message) {
            case WM_CREATE:
                if (OwnerDrawn()) {
                    // One height, measured for item 0, serves all rows, for the variable
                    // owner-drawn style too. It has to be known before the list first drops,
                    // because row counts and hit tests divide by it.
                    itemHeight_ = static_cast<int>(
                        MeasureOwnerItem(window_, ODT_COMBOBOX, 0, 0, kComboItemHeight));
                }
                return OnCreate();
            case WM_GETDLGCODE:
                // While the list is dropped, Enter and Escape must come here to close it; without
                // DLGC_WANTALLKEYS a dialog would take them for its default and cancel buttons.
                return DLGC_WANTARROWS | DLGC_WANTCHARS | (dropped_ ? DLGC_WANTALLKEYS : 0);
            case CB_RESETCONTENT:
                items_.Clear();
                current_ = -1;
                // With an edit field the typed text stays when the items go; a drop-down list has
                // no text apart from its selection, so its text is emptied.
                if (edit_ == nullptr) {
                    SyncText(u"");
                }
                Redraw();
                return 0;
            case CB_GETCURSEL:
                return current_;
            case CB_SETCURSEL:
                // An index that names no item, such as -1, clears the selection and is answered
                // with CB_ERR.
                Select(static_cast<int>(wParam), false);
                return items_.Valid(static_cast<int>(wParam)) ? static_cast<LRESULT>(wParam)
                                                              : CB_ERR;
            case CB_SELECTSTRING: {
                const int found =
                    items_.Find(static_cast<int>(wParam), StringArgument(lParam), false);
                if (found >= 0) {
                    Select(found, false);
                }
                return found;
            }
            case CB_SHOWDROPDOWN:
                if (wParam != 0) {
                    DropDown();
                } else {
                    CloseUp(false);
                }
                return TRUE;
            case CB_GETDROPPEDSTATE:
                return dropped_ ? TRUE : FALSE;
            case CB_GETDROPPEDCONTROLRECT: {
                auto* rect = reinterpret_cast<RECT*>(lParam);
                if (rect != nullptr) {
                    GetWindowRect(window_, rect);
                    // This is the room reserved at creation, not the size of the list as dropped,
                    // which may be shorter when there are few items.
                    rect->bottom = rect->top + kFieldHeight + droppedHeight_;
                }
                return TRUE;
            }
            case CB_GETITEMHEIGHT:
                // Index -1 asks for the field's height; other indexes get the common row height.
                return static_cast<int>(wParam) == -1 ? kFieldHeight : itemHeight_;
            case CB_LIMITTEXT:
                return edit_ != nullptr ? SendMessageW(edit_, EM_LIMITTEXT, wParam, 0) : CB_ERR;
            case CB_GETEDITSEL:
                return edit_ != nullptr ? SendMessageW(edit_, EM_GETSEL, wParam, lParam) : CB_ERR;
            case CB_SETEDITSEL:
                // The two halves of lParam are start and end. Going through short keeps the sign,
                // so 0xFFFF arrives as -1: lParam 0xFFFF0000 becomes EM_SETSEL with 0 and -1,
                // which selects the whole text.
                return edit_ != nullptr
                           ? (SendMessageW(
                                  edit_, EM_SETSEL,
                                  static_cast<WPARAM>(static_cast<short>(
                                      LOWORD(static_cast<std::uintptr_t>(lParam)))),
                                  static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))),
                              TRUE)
                           : CB_ERR;
            case WM_SETTEXT:
                if (edit_ != nullptr) {
                    SetEditText(StringArgument(lParam));
                } else {
                    // Without an edit field the text can only be that of an item, so setting it
                    // means selecting the matching item; text that matches none is refused and the
                    // selection stays.
                    const int found = items_.Find(-1, StringArgument(lParam), true);
                    if (found < 0) {
                        return CB_ERR;
                    }
                    Select(found, false);
                }
                return TRUE;
            case WM_COMMAND:
                // The edit field is the child that reports here; only the notification code is
                // used, and the parent gets the combo box's own codes instead.
                OnEditNotification(HIWORD(wParam));
                return 0;
            case WM_SETFONT:
                if (edit_ != nullptr) {
                    SendMessageW(edit_, WM_SETFONT, wParam, lParam);
                }
                return Default(message, wParam, lParam);
            case WM_LBUTTONDOWN:
                OnClick(PointOf(lParam));
                return 0;
            case WM_LBUTTONDBLCLK:
                if (IsSimple() && ItemAt(PointOf(lParam)) >= 0) {
                    NotifyCommand(window_, CBN_DBLCLK);
                }
                return 0;
            case WM_KEYDOWN:
                OnKey(static_cast<int>(wParam));
                return 0;
            case WM_SYSKEYDOWN:
                // With Alt held, the arrow keys arrive as system keys and so never reach the
                // WM_KEYDOWN case.
                if (wParam == VK_DOWN || wParam == VK_UP) {
                    Toggle();
                    return 0;
                }
                return Default(message, wParam, lParam);
            case WM_CHAR:
                // Typing picks an item by its first character only where there is no edit field.
                // Space and control characters are left out by the comparison with 0x20.
                if (edit_ == nullptr && wParam > 0x20) {
                    const char16_t prefix = static_cast<char16_t>(wParam);
                    const int found = items_.Find(current_, std::u16string_view(&prefix, 1), false);
                    if (found >= 0) {
                        Select(found, true);
                    }
                }
                return 0;
            case WM_SETFOCUS:
                if (edit_ != nullptr) {
                    // The focus is handed on to the edit field, and CBN_SETFOCUS is then sent when
                    // that field reports EN_SETFOCUS; sending it here as well would report it
                    // twice.
                    SetFocus(edit_);
                    SendMessageW(edit_, EM_SETSEL, 0, -1);
                } else {
                    Redraw();
                    NotifyCommand(window_, CBN_SETFOCUS);
                }
                return 0;
            case WM_KILLFOCUS:
                // With an edit field this message also comes when the focus merely moves into that
                // field, so closing the list and CBN_KILLFOCUS wait for EN_KILLFOCUS.
                if (edit_ == nullptr) {
                    CloseUp(false);
                    Redraw();
                    NotifyCommand(window_, CBN_KILLFOCUS);
                }
                return 0;
            case WM_ENABLE:
                if (edit_ != nullptr) {
                    EnableWindow(edit_, static_cast<BOOL>(wParam));
                }
                return Default(message, wParam, lParam);
            case WM_DESTROY:
                if (list_ != nullptr) {
                    // The list goes with the combo box, without the closing notifications that
                    // CloseUp would send.
                    DestroyWindow(list_);
                    list_ = nullptr;
                }
                return Default(message, wParam, lParam);
            default:
                return Default(message, wParam, lParam);
        }
    }

    // The dropped list's window.
    LRESULT HandleList(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            case WM_VSCROLL:
                if (listBar_) {
                    // The bar object only works out the new first row; ShowListFrom limits it to
                    // the valid range and repaints.
                    ShowListFrom(
                        listBar_->FirstAfterScroll(wParam, items_.Count(), listRows_, listFirst_));
                }
                return 0;
            case WM_MOUSEWHEEL:
                if (listBar_) {
                    ShowListFrom(listBar_->FirstAfterWheel(static_cast<short>(HIWORD(wParam)),
                                                           items_.Count(), listRows_, listFirst_));
                }
                return 0;
            case WM_MOUSEMOVE: {
                const int index = ListIndexAt(PointOf(lParam));
                // Moving within the same row repaints nothing, and moving off the items keeps the
                // last row highlighted. Only hot_ changes, so the selection stays until the button
                // is released.
                if (index >= 0 && index != hot_) {
                    hot_ = index;
                    InvalidateRect(list, nullptr, TRUE);
                }
                return 0;
            }
            case WM_LBUTTONUP: {
                const int index = ListIndexAt(PointOf(lParam));
                if (index >= 0) {
                    // Selecting comes first so that CBN_SELCHANGE reaches the parent before
                    // CBN_SELENDOK and CBN_CLOSEUP. CloseUp destroys the window whose message is
                    // being handled, so nothing may use it afterwards.
                    Select(index, true);
                    CloseUp(true);
                }
                return 0;
            }
            case WM_PAINT:
                PaintControl(list, [this](HDC dc, const RECT& client) {
                    // The rows are laid out from the first item, with the top moved up by the rows
                    // scrolled past: with listFirst_ 3 and rows of 16 it is -48, which puts item 3
                    // at 0.
                    PaintList(dc, client, ListLook(-listFirst_ * itemHeight_, hot_, false));
                });
                return 0;
            default:
                return DefWindowProcW(list, message, wParam, lParam);
        }
    }

    // Keys that the edit field leaves to the combo box; true when taken.
    bool OnEditKey(int key) {
        // Enter and Escape are taken only while the list is dropped; otherwise they go on to the
        // edit field. Home and End are left to it as well, for moving the caret.
        if (key == VK_UP || key == VK_DOWN || key == VK_F4 ||
            ((key == VK_RETURN || key == VK_ESCAPE) && dropped_)) {
            OnKey(key);
            return true;
        }
        return false;
    }
    bool Dropped() const { return dropped_; }

private:
    // The three kinds are values of the two lowest style bits, not separate flags:
    // CBS_DROPDOWNLIST is 3, both bits set, so they must be compared as a whole.
    DWORD Kind() const { return StyleOf(window_) & 0x3; }
    bool IsSimple() const { return Kind() == CBS_SIMPLE; }

    // Sizes the window and makes the edit field; a drop-down list gets none, and edit_ staying
    // null is what marks it elsewhere. Answering -1 to WM_CREATE makes the creation of the combo
    // box fail.
    LRESULT OnCreate() {
        if (!IsSimple()) {
            // The window is the field; the list drops below it.
            RECT rect{};
            GetClientRect(window_, &rect);
            SetWindowPos(window_, nullptr, 0, 0, rect.right, kFieldHeight,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (Kind() == CBS_DROPDOWNLIST) {
            return 0;
        }
        const int buttonWidth = IsSimple() ? 0 : kButtonWidth;
        // The field sits 2 inside the frame on each side and stops short of the button: a client
        // width of 120 gives 120 - 17 - 4 = 99, and the height is 21 - 4 = 17. A very narrow combo
        // box still gets a width of 1.
        edit_ = CreateWindowExW(0, WC_EDIT, u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 2, 2,
                                std::max<LONG>(ClientRect(window_).right - buttonWidth - 4, 1),
                                kFieldHeight - 4, window_,
                                reinterpret_cast<HMENU>(UINT_PTR{kComboEditId}), nullptr, nullptr);
        if (edit_ == nullptr) {
            return -1;
        }
        // The pointer is stored before the procedure is replaced, so the new procedure finds its
        // combo box from its first message on.
        SetWindowLongPtrW(edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowLongPtrW(edit_, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(&ComboBoxControl::EditProcedure));
        return 0;
    }

    // Sees the edit field's messages first and takes the keys that work the list. The rest goes to
    // the edit control's own procedure, which must be named with controls:: because the bare name
    // means this function and would call itself without end.
    static LRESULT EditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* combo = reinterpret_cast<ComboBoxControl*>(GetWindowLongPtrW(edit, GWLP_USERDATA));
        if (combo != nullptr && message == WM_KEYDOWN &&
            combo->OnEditKey(static_cast<int>(wParam))) {
            return 0;
        }
        if (combo != nullptr && message == WM_SYSKEYDOWN &&
            (wParam == VK_DOWN || wParam == VK_UP)) {
            combo->Toggle();
            return 0;
        }
        if (combo != nullptr && message == WM_GETDLGCODE && combo->Dropped()) {
            return DLGC_WANTALLKEYS | controls::EditProcedure(edit, message, wParam, lParam);
        }
        return controls::EditProcedure(edit, message, wParam, lParam);
    }

    // Moves the selection past an item a string message inserted or erased; the message's
    // answer.
    LRESULT Changed(const StringListAnswer& answer) {
        // With item 3 selected, inserting at 1 makes it 4 and erasing 1 makes it 2; erasing 3
        // itself leaves nothing selected. An insertion at the selected index also moves it on,
        // since the old item now follows the new one. No CBN_SELCHANGE is sent.
        const int index = answer.index;
        if (answer.change == StringListChange::Inserted && current_ >= index) {
            ++current_;
        } else if (answer.change == StringListChange::Erased) {
            current_ = current_ == index ? -1 : current_ > index ? current_ - 1 : current_;
        }
        if (answer.change != StringListChange::None) {
            Redraw();
        }
        return answer.result;
    }

    // Stores the text as the combo box window's own. It calls DefWindowProcW directly because a
    // WM_SETTEXT sent to the window would land in Handle, which selects an item or sets the edit
    // field.
    void SyncText(const std::u16string& text) {
        DefWindowProcW(window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }

    void SetEditText(const std::u16string& text) {
        // The edit control reports EN_UPDATE and EN_CHANGE while its text is being set; the flag
        // keeps OnEditNotification from passing the program's change on as typing.
        settingText_ = true;
        SetWindowTextW(edit_, text.c_str());
        settingText_ = false;
        SyncText(text);
    }

    // Makes an item the selection (and the field's text); the user's changes are reported.
    void Select(int index, bool notify) {
        // An invalid index becomes -1, so current_ is either -1 or names an item. With an edit
        // field, clearing the selection leaves the typed text alone; without one, the text becomes
        // empty.
        current_ = items_.Valid(index) ? index : -1;
        const std::u16string text = current_ >= 0 ? items_.Item(current_).text : std::u16string();
        if (edit_ != nullptr) {
            if (current_ >= 0) {
                SetEditText(text);
                SendMessageW(edit_, EM_SETSEL, 0, -1);
            }
        } else {
            SyncText(text);
        }
        Redraw();
        if (list_ != nullptr) {
            // The highlight of an open list follows the selection, and the list scrolls to it,
            // which matters when the arrow keys move it past the visible rows.
            hot_ = current_;
            KeepShown(hot_);
            InvalidateRect(list_, nullptr, TRUE);
        }
        // Sent last, so that a parent that asks for the selection or the text while handling it
        // gets the new values.
        if (notify) {
            NotifyCommand(window_, CBN_SELCHANGE);
        }
    }

    void OnEditNotification(UINT code) {
        switch (code) {
            case EN_UPDATE:
                if (!settingText_) {
                    NotifyCommand(window_, CBN_EDITUPDATE);
                }
                break;
            case EN_CHANGE:
                if (!settingText_) {
                    // The window's own text is updated before the parent hears of the change, so
                    // it can read the new text from the combo box. Typing does not touch current_.
                    SyncText(WindowText(edit_));
                    NotifyCommand(window_, CBN_EDITCHANGE);
                }
                break;
            case EN_SETFOCUS:
                NotifyCommand(window_, CBN_SETFOCUS);
                break;
            case EN_KILLFOCUS:
                CloseUp(false);
                NotifyCommand(window_, CBN_KILLFOCUS);
                break;
            default:
                break;
        }
    }

    void DropDown() {
        if (dropped_ || IsSimple()) {
            return;
        }
        // Sent before the items are counted, so a parent may fill the list in answer to it and the
        // new items count towards the height.
        NotifyCommand(window_, CBN_DROPDOWN);
        POINT origin{0, 0};
        ClientToScreen(window_, &origin);
        const LONG width = ClientRect(window_).right;
        // With 12 items and 179 of height, the least of 12, 8 and (179 - 2) / 16 = 11 is 8 rows,
        // and the list is 8 * 16 + 2 = 130 high. An empty list still gets one row, which also
        // keeps the height above the border.
        listRows_ = std::max(
            1, std::min({items_.Count(), kDroppedItems, (droppedHeight_ - 2) / itemHeight_}));
        const int height = listRows_ * itemHeight_ + 2;
        // Below the field, or above it where the screen ends below.
        const RECT field{origin.x, origin.y, origin.x + width, origin.y + kFieldHeight};
        const RECT list = KeepPopupOnScreen(
            RECT{field.left, field.bottom, field.right, field.bottom + height}, field);
        dropped_ = true;
        hot_ = current_;
        listFirst_ = 0;
        list_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kComboListClass, u"",
                                WS_POPUP | WS_BORDER | WS_VISIBLE, list.left, list.top,
                                list.right - list.left, list.bottom - list.top, window_, nullptr,
                                nullptr, nullptr);
        // Messages sent during creation find no pointer yet, and ComboListProcedure gives them the
        // default handling. The bar object is made even without WS_VSCROLL, because the wheel uses
        // it too.
        if (list_ != nullptr) {
            SetWindowLongPtrW(list_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
            listBar_.emplace(list_, SB_VERT, 1);
            // Called even when the selection already shows, since it is also what first sets the
            // scroll bar's range.
            KeepShown(hot_);
        }
        Redraw();
    }

    // The accept flag only chooses between CBN_SELENDOK and CBN_SELENDCANCEL; the selection was
    // already changed by Select and is not put back.
    void CloseUp(bool accept) {
        if (!dropped_) {
            return;
        }
        // The state is cleared before the window is destroyed, so a nested call, for instance from
        // a focus change, returns at once and cannot close the list twice or notify twice.
        dropped_ = false;
        if (list_ != nullptr) {
            HWND list = list_;
            list_ = nullptr;
            listBar_.reset();
            DestroyWindow(list);
        }
        NotifyCommand(window_, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
        NotifyCommand(window_, CBN_CLOSEUP);
        Redraw();
    }

    void Toggle() {
        if (dropped_) {
            CloseUp(true);
        } else {
            DropDown();
        }
    }

    // Moves stop at the ends without wrapping, and a move that would change nothing sends nothing.
    // With no items last is -1 and the guards stop it; with items but no selection, Up and Down
    // both select item 0.
    void OnKey(int key) {
        const int last = items_.Count() - 1;
        switch (key) {
            case VK_F4:
                Toggle();
                break;
            case VK_UP:
                if (KeyDown(VK_MENU)) {
                    Toggle();
                } else if (last >= 0 && current_ != 0) {
                    Select(current_ < 0 ? 0 : current_ - 1, true);
                }
                break;
            case VK_DOWN:
                if (KeyDown(VK_MENU)) {
                    Toggle();
                } else if (last >= 0 && current_ != last) {
                    Select(current_ + 1, true);
                }
                break;
            case VK_HOME:
                if (edit_ == nullptr && last >= 0 && current_ != 0) {
                    Select(0, true);
                }
                break;
            case VK_END:
                if (edit_ == nullptr && last >= 0 && current_ != last) {
                    Select(last, true);
                }
                break;
            case VK_RETURN:
                CloseUp(true);
                break;
            case VK_ESCAPE:
                CloseUp(false);
                break;
            default:
                break;
        }
    }

    RECT ButtonRect() const {
        const RECT client = ClientRect(window_);
        return RECT{client.right - kButtonWidth, 0, client.right, kFieldHeight};
    }

    // An item of a simple combo box's list, under the field.
    int ItemAt(POINT point) const {
        // The check comes before the division because integer division rounds towards zero: a
        // point just above the list would otherwise count as item 0. With rows of 16, y = 40 gives
        // (40 - 21) / 16 = 1.
        if (point.y < kFieldHeight) {
            return -1;
        }
        const int index = (point.y - kFieldHeight) / itemHeight_;
        return items_.Valid(index) ? index : -1;
    }

    int ListIndexAt(POINT point) const {
        // The row under the point counts from the first item shown: with listFirst_ 3 and rows of
        // 16, y = 20 is item 4. A negative y is refused for the same rounding reason as in ItemAt.
        const int index = listFirst_ + point.y / itemHeight_;
        return point.y >= 0 && items_.Valid(index) ? index : -1;
    }

    // Shows the dropped list from an item on; items that do not fit are scrolled to (with a
    // bar where the combo box was made with WS_VSCROLL).
    void ShowListFrom(int first) {
        // The last allowed first row fills the window: 12 items with 8 rows stop at 4. With fewer
        // items than rows the limit is 0, never negative, as std::clamp needs.
        listFirst_ = std::clamp(first, 0, std::max(items_.Count() - listRows_, 0));
        if (listBar_ && listBarShown_) {
            listBar_->Sync(items_.Count(), listRows_, listFirst_);
        }
        if (list_ != nullptr) {
            InvalidateRect(list_, nullptr, TRUE);
        }
    }

    // Scrolls the dropped list so that an item shows.
    void KeepShown(int index) {
        int first = listFirst_;
        if (index >= 0 && index < first) {
            first = index;
        } else if (index >= first + listRows_) {
            // Scrolls just far enough to make the item the last row: with 8 rows from 0, item 10
            // gives 10 - 8 + 1 = 3, showing 3 to 10. An index of -1 meets neither condition and
            // leaves the position as it is.
            first = index - listRows_ + 1;
        }
        ShowListFrom(first);
    }

    void OnClick(POINT point) {
        // The focus moves first, so the parent is told of it before any selection or dropping that
        // the click causes.
        SetFocus(edit_ != nullptr ? edit_ : window_);
        if (IsSimple()) {
            const int index = ItemAt(point);
            if (index >= 0) {
                Select(index, true);
            }
            return;
        }
        if (Kind() == CBS_DROPDOWNLIST || Contains(ButtonRect(), point)) {
            Toggle();
        }
    }

    // Lays out all items, also those scrolled out of view, so an item's place in the result equals
    // its index; PaintList relies on that when it draws owner-drawn items.
    ListBoxLook ListLook(LONG top, int selected, bool focused) const {
        ListBoxLook look{focused, selected, {}};
        for (int index = 0; index < items_.Count(); ++index) {
            const LONG itemTop = top + index * itemHeight_;
            look.items.push_back(ListBoxLook::Item{
                items_.Item(index).text,
                RECT{0, itemTop, ClientRect(window_).right, itemTop + itemHeight_},
                index == selected, false});
        }
        return look;
    }

    void Paint(HDC dc, const RECT& client) const override {
        // Where there is an edit field, it shows the text itself, so the painted field is left
        // empty.
        const std::u16string shown =
            current_ >= 0 && edit_ == nullptr ? items_.Item(current_).text : std::u16string();
        PaintComboBox(
            dc, client,
            ComboBoxLook{Kind(), shown, RECT{0, 0, client.right, kFieldHeight}, ButtonRect(),
                         GetFocus() == window_, IsWindowEnabled(window_) != FALSE, dropped_});
        if (OwnerDrawn() && edit_ == nullptr) {
            // The parent draws the selection in the field, beside the button.
            const RECT field{2, 2, ButtonRect().left - 1, kFieldHeight - 2};
            const UINT state = ODS_COMBOBOXEDIT | (GetFocus() == window_ ? ODS_FOCUS : 0) |
                               (IsWindowEnabled(window_) != FALSE ? 0 : ODS_DISABLED);
            DrawOwnerItem(window_, ODT_COMBOBOX, static_cast<UINT>(current_), state, dc, field,
                          current_ >= 0 ? static_cast<ULONG_PTR>(items_.Item(current_).data) : 0);
        }
        if (IsSimple()) {
            PaintList(dc, RECT{0, kFieldHeight, client.right, client.bottom},
                      ListLook(kFieldHeight, current_, false));
        }
    }

    bool OwnerDrawn() const {
        return (StyleOf(window_) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
    }

    // The list's items, drawn by the parent when the combo box is owner-drawn.
    void PaintList(HDC dc, const RECT& client, const ListBoxLook& look) const {
        if (!OwnerDrawn()) {
            PaintListBox(dc, client, look);
            return;
        }
        // Painting a list with no items gives the owner-drawn rows their background; the parent
        // then draws each row over it.
        PaintListBox(dc, client, ListBoxLook{false, -1, {}});
        for (std::size_t index = 0; index < look.items.size(); ++index) {
            const ListBoxLook::Item& item = look.items[index];
            DrawOwnerItem(window_, ODT_COMBOBOX, static_cast<UINT>(index),
                          item.selected ? ODS_SELECTED : 0, dc, item.rect,
                          static_cast<ULONG_PTR>(items_.Item(static_cast<int>(index)).data));
        }
    }

    // Null for a drop-down list; much of the class tests this, not the style, to tell whether
    // there is text to type in.
    HWND edit_ = nullptr;
    HWND list_ = nullptr;
    StringList items_;
    int current_ = -1;
    // The row highlighted in the dropped list; it follows the mouse and can differ from current_
    // until a click.
    int hot_ = -1;
    int droppedHeight_;
    bool listBarShown_;  // the dropped list shows a scroll bar when it scrolls
    std::optional<ControlScrollBar> listBar_;
    int listFirst_ = 0;  // the first item the dropped list shows
    int listRows_ = 1;   // the items it shows at once
    int itemHeight_ = kComboItemHeight;
    bool dropped_ = false;
    bool settingText_ = false;

    friend LRESULT ComboListProcedure(HWND, UINT, WPARAM, LPARAM);
};

LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<ComboBoxControl>(window, message, wParam, lParam);
}

LRESULT ComboListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* combo = reinterpret_cast<ComboBoxControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return combo != nullptr ? combo->HandleList(window, message, wParam, lParam)
                            : DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace platform::controls

namespace platform {

std::u16string ComboItemText(HWND combo, int index) {
    // A negative answer means that the index names no item. The buffer gets one more character
    // than the length for the terminating null that CB_GETLBTEXT writes, and the final resize
    // drops it again.
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) {
        return {};
    }
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::u16string SelectedComboText(HWND combo) {
    return ComboItemText(combo, static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)));
}

}  // namespace platform
