// The list of icons of the Change Icon dialog (see icon_list_box.h).
#include "linkdesk/connect/icon_list_box.h"

#include <algorithm>

#include "platform/controls/list_box.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/icon_handles.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/framework/device_context.h"
#include "platform/window/window.h"

using namespace platform;

// Keeps each icon handle as the data of its list item, so that the list itself is the only store
// of the icons. SetUp has to run before AddIcon, which takes the item height from the client
// rectangle read there. The parent's owner-draw messages are reflected to the On... handlers,
// which cast the parameter and pass it to DrawItem, MeasureItem or DeleteItem.
const MessageMap* IconListBox::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapReflectedMessage<&IconListBox::OnDrawItem>(WM_DRAWITEM),
        MapReflectedMessage<&IconListBox::OnMeasureItem>(WM_MEASUREITEM),
        MapReflectedMessage<&IconListBox::OnDeleteItem>(WM_DELETEITEM),
    };
    static const MessageMap map = MessageMap::Of<Wnd>(entries);
    return &map;
}

void IconListBox::SetUp() {
    // 32 + 32 / 2 gives columns 48 pixels wide.
    SendMessageW(hwnd_, LB_SETCOLUMNWIDTH, kIconWidth + kIconWidth / 2, 0);
    GetClientRect(hwnd_, &client_);
}

int IconListBox::AddIcon(HICON icon) {
    const auto index =
        static_cast<int>(SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(icon)));
    // No item holds the icon now, so no WM_DELETEITEM will come for it and it has to be destroyed
    // here.
    if (index < 0) {
        DestroyIcon(icon);
        return index;
    }
    // A list box takes item heights up to 255 pixels: a client area 300 high gives 255, one 60
    // high gives 60.
    SendMessageW(hwnd_, LB_SETITEMHEIGHT, static_cast<WPARAM>(index),
                 std::min<LONG>(client_.bottom - client_.top, 255));
    return index;
}

void IconListBox::DrawItem(const DRAWITEMSTRUCT& item) {
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    // The old colours are put back at the end, since the device context belongs to the sender of
    // the message.
    const COLORREF oldText = SetTextColor(item.hDC, text);
    const COLORREF oldBack = SetBkColor(item.hDC, back);
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(item.hDC, &item.rcItem, brush);
    DeleteObject(brush);
    // DrawFocusRect inverts pixels, so it has to come after the fill; drawn twice over the same
    // background it would vanish.
    if ((item.itemState & ODS_FOCUS) != 0) {
        DrawFocusRect(item.hDC, &item.rcItem);
    }
    const auto icon = reinterpret_cast<HICON>(item.itemData);
    if (icon != nullptr) {
        // The icon shrinks to fit a smaller item. In a 48 pixel column it keeps its 32 pixels and
        // starts (48 - 32) / 2 = 8 pixels from the left edge.
        const int width = std::min<int>(kIconWidth, item.rcItem.right - item.rcItem.left);
        const int height = std::min<int>(kIconHeight, item.rcItem.bottom - item.rcItem.top);
        const int x = item.rcItem.left + (item.rcItem.right - item.rcItem.left - width) / 2;
        const int y = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - height) / 2;
        DrawIconEx(item.hDC, x, y, icon, width, height, 0, nullptr, DI_NORMAL);
    }
    SetTextColor(item.hDC, oldText);
    SetBkColor(item.hDC, oldBack);
}

// Counterpart of AddIcon: the item's icon is destroyed here, so nobody else may destroy a handle
// the list accepted.
void IconListBox::DeleteItem(const DELETEITEMSTRUCT& item) {
    if (item.itemData != 0) {
        DestroyIcon(reinterpret_cast<HICON>(item.itemData));
    }
}

LRESULT IconListBox::OnDrawItem(WPARAM, LPARAM lParam) {
    DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return TRUE;
}

LRESULT IconListBox::OnMeasureItem(WPARAM, LPARAM lParam) {
    MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    return TRUE;
}

LRESULT IconListBox::OnDeleteItem(WPARAM, LPARAM lParam) {
    DeleteItem(*reinterpret_cast<const DELETEITEMSTRUCT*>(lParam));
    return TRUE;
}
