// The check list box: its items' check marks in their item values, drawn and turned over.
#include "terminal/frame/customize/check_list_box.h"

#include "platform/controls/list_box.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/drawing/text_output.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"

using namespace platform;

// Keeps each item's check mark as its item value, 1 for checked and 0 for not, inside the list box
// itself, so the class holds no state of its own. A click or Space goes through Toggle, which
// stores the new mark and then tells the parent, and OnDrawItem paints the mark from that same
// value. The list window must be attached before these methods run, since they send their messages
// to hwnd_.
int CheckListBox::AddItem(const std::u16string& text, bool checked) {
    const auto index = static_cast<int>(
        SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    SetCheck(index, checked);
    return index;
}

int CheckListBox::GetCount() const {
    return static_cast<int>(SendMessageW(hwnd_, LB_GETCOUNT, 0, 0));
}

std::u16string CheckListBox::GetText(int index) const {
    // LB_GETTEXTLEN answers LB_ERR, which is -1, for an index outside the list; that becomes an
    // empty string.
    const auto length = SendMessageW(hwnd_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) {
        return {};
    }
    // One place more than the length, because LB_GETTEXT also writes a terminating null; the
    // resize below drops it again.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    SendMessageW(hwnd_, LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

bool CheckListBox::GetCheck(int index) const {
    return SendMessageW(hwnd_, LB_GETITEMDATA, static_cast<WPARAM>(index), 0) == 1;
}

void CheckListBox::SetCheck(int index, bool checked) {
    SendMessageW(hwnd_, LB_SETITEMDATA, static_cast<WPARAM>(index), checked ? 1 : 0);
    // Changing an item's value does not repaint it. No erase is asked for because OnDrawItem fills
    // the whole row itself.
    InvalidateRect(hwnd_, nullptr, FALSE);
}

int CheckListBox::GetCurSel() const {
    return static_cast<int>(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0));
}

int CheckListBox::ItemHeight() const {
    const auto height = static_cast<int>(SendMessageW(hwnd_, LB_GETITEMHEIGHT, 0, 0));
    // The fallback keeps the height above zero when the list reports an error, as OnLButtonDown
    // divides by it.
    return height > 0 ? height : 16;
}

void CheckListBox::Toggle(int index) {
    // Takes in the cases of no selection (-1) and of a click below the last item.
    if (index < 0 || index >= GetCount()) {
        return;
    }
    SetCheck(index, !GetCheck(index));
    const HWND parent = ::platform::GetParent(hwnd_);
    const UINT id = GetDlgCtrlID();
    // Sent after the mark is stored, so the parent reads the new state with GetCheck. The parent
    // may refill the list during this call, so index must not be used after it.
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, CLBN_CHKCHANGE),
                 reinterpret_cast<LPARAM>(hwnd_));
}

LRESULT CheckListBox::OnLButtonDown(WPARAM, LPARAM lParam) {
    // The list handles the click first and selects the row, so a parent that asks for the current
    // selection on CLBN_CHKCHANGE gets the clicked item.
    const LRESULT result = Default();
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    const int top = static_cast<int>(SendMessageW(hwnd_, LB_GETTOPINDEX, 0, 0));
    // The mark's column is as wide as a row is high. With rows of 16, a top index of 3 and a click
    // at x 5, y 40, item 3 + 40 / 16 = 5 is turned over.
    if (x >= 0 && x < ItemHeight()) {
        Toggle(top + y / ItemHeight());
    }
    return result;
}

LRESULT CheckListBox::OnKeyDown(WPARAM wParam, LPARAM) {
    if (wParam == VK_SPACE) {
        Toggle(GetCurSel());
        return 0;
    }
    return Default();
}

LRESULT CheckListBox::OnDrawItem(WPARAM, LPARAM lParam) {
    const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // An empty list that has the focus asks for drawing with item -1; there is no text or mark to
    // paint.
    if (item.itemID == static_cast<UINT>(-1)) {
        return TRUE;
    }
    HDC dc = item.hDC;
    const int index = static_cast<int>(item.itemID);
    const int height = item.rcItem.bottom - item.rcItem.top;
    // For a row 16 high starting at x 0, the box spans 2 to 14, the highlight starts at 18 and the
    // caption at 20.
    RECT box{item.rcItem.left + 2, item.rcItem.top + 2, item.rcItem.left + height - 2,
             item.rcItem.bottom - 2};
    RECT text = item.rcItem;
    text.left += height + 2;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &item.rcItem, GetSysColorBrush(COLOR_WINDOW));
    FillRect(dc, &text, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    DrawFrameControl(dc, &box, DFC_BUTTON,
                     DFCS_BUTTONCHECK | (item.itemData == 1 ? DFCS_CHECKED : 0));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::u16string caption = GetText(index);
    text.left += 2;
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if ((item.itemState & ODS_FOCUS) != 0) {
        DrawFocusRect(dc, &text);
    }
    return TRUE;
}

const MessageMap* CheckListBox::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapReflectedMessage<&CheckListBox::OnDrawItem>(WM_DRAWITEM),
        MapMessage<&CheckListBox::OnLButtonDown>(WM_LBUTTONDOWN),
        // A second quick click on a mark turns it back.
        MapMessage<&CheckListBox::OnLButtonDown>(WM_LBUTTONDBLCLK),
        MapMessage<&CheckListBox::OnKeyDown>(WM_KEYDOWN),
    };
    static const MessageMap map = MessageMap::Of<Wnd>(entries);
    return &map;
}
