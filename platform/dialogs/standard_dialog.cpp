// The dialogs' face and the edges of their boxes.
#include "platform/dialogs/standard_dialog.h"

#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/drawing/text_output.h"
#include "platform/framework/dialog_units.h"
#include "platform/framework/wnd.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"
#include "platform/window/window_styles.h"

namespace platform::dialogs {
namespace {

bool HasClientEdge(HWND child) {
    return (GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
}

// A child's rectangle in its parent's client area.
RECT PlaceOf(HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    POINT corner{rect.left, rect.top};
    ScreenToClient(GetParent(child), &corner);
    return RECT{corner.x, corner.y, corner.x + (rect.right - rect.left),
                corner.y + (rect.bottom - rect.top)};
}

}  // namespace

const MessageMap* StandardDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&StandardDialog::OnPaint>(WM_PAINT),
    };
    static const MessageMap map = MessageMap::Of<Dialog>(entries);
    return &map;
}

StandardDialog::StandardDialog(std::u16string caption, short cx, short cy, DWORD style)
    : layout_(std::move(caption), cx, cy, style) {}

const DialogTemplate* StandardDialog::LoadTemplate() {
    return &layout_.Template();
}

bool StandardDialog::OnInitDialog() {
    for (HWND child : ChildWindows(hwnd_)) {
        if (HasClientEdge(child)) {
            const RECT place = PlaceOf(child);
            SetWindowPos(child, nullptr, place.left + kClientEdge, place.top + kClientEdge,
                         place.right - place.left - 2 * kClientEdge,
                         place.bottom - place.top - 2 * kClientEdge, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return Dialog::OnInitDialog();
}

LRESULT StandardDialog::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd_, &paint);
    RECT client{};
    GetClientRect(hwnd_, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    for (HWND child : ChildWindows(hwnd_)) {
        if (HasClientEdge(child) && IsWindowVisible(child)) {
            RECT edge = PlaceOf(child);
            edge = RECT{edge.left - kClientEdge, edge.top - kClientEdge, edge.right + kClientEdge,
                        edge.bottom + kClientEdge};
            DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
        }
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    for (const DialogLayout::GroupFrame& group : layout_.Groups()) {
        const Place& at = group.place;
        const RECT frame = DialogUnitsToPixels(
            RECT{at.x, at.y, static_cast<LONG>(at.x + at.cx), static_cast<LONG>(at.y + at.cy)},
            GetBaseUnits());
        SIZE caption{};
        GetTextExtentPoint32W(dc, group.text.c_str(), static_cast<int>(group.text.size()),
                              &caption);
        RECT edge{frame.left, frame.top + caption.cy / 2, frame.right, frame.bottom};
        DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
        RECT title{frame.left + 6, frame.top, frame.left + 10 + caption.cx, frame.top + caption.cy};
        FillRect(dc, &title, GetSysColorBrush(COLOR_BTNFACE));
        TextOutW(dc, title.left + 2, title.top, group.text.c_str(),
                 static_cast<int>(group.text.size()));
    }
    SelectObject(dc, oldFont);
    PaintFace(dc);
    EndPaint(hwnd_, &paint);
    return 0;
}

}  // namespace platform::dialogs
