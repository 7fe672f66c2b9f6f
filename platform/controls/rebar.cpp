// Rebars: bands of windows in rows along a frame's edge.
#include "platform/controls/rebar.h"

#include <algorithm>

#include "platform/controls/control_paint.h"
#include "platform/framework/frame_wnd.h"

namespace platform {

// Arranges child windows as bands in rows, left to right, and moves them whenever the rebar
// changes size. AddBar and WM_SIZE both lead to OnSize, which takes the rectangles from Layout;
// CalcFixedLayout runs the same Layout just for the height. Bands are kept as window handles in
// the order they were added, and hidden ones take no space.
const MessageMap* ReBar::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&ReBar::OnSize>(WM_SIZE),
        MapMessage<&ReBar::OnPaint>(WM_PAINT),
    };
    static const MessageMap map = MessageMap::Of<Wnd>(entries);
    return &map;
}

bool ReBar::Create(FrameWnd* frame, DWORD style, UINT id) {
    SetBarStyle(style);
    // The CBRS_ bits describe the bar and are kept by SetBarStyle, so they are taken out of the
    // window style.
    return CreateEx(0, nullptr, u"", style & ~CBRS_ALL, RECT{0, 0, 0, 0}, frame, id);
}

bool ReBar::AddBar(Wnd* band, DWORD bandStyle) {
    if (band == nullptr || !IsWindow(band->GetSafeHwnd())) {
        return false;
    }
    SetParent(band->GetSafeHwnd(), GetSafeHwnd());
    bands_.push_back(Band{band->GetSafeHwnd(), bandStyle});
    RECT client{};
    GetClientRect(GetSafeHwnd(), &client);
    // Lays out all bands again at the present size, packed as WM_SIZE would pass it, so the new
    // one gets its place at once.
    OnSize(0, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    return true;
}

SIZE ReBar::BandSize(HWND window) const {
    // A control bar computes the size it wants; any other window counts with the size it has now.
    if (ControlBar* bar = ControlBarFromHandle(window)) {
        return bar->CalcFixedLayout(false, true);
    }
    RECT rect{};
    GetWindowRect(window, &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// Returns one rectangle per visible band, in band order. For width 400 with bands of 100x20 and
// 150x30 and then 80x25 with RBBS_BREAK, the first row is 30 high with its second band widened to
// 400, the next row runs from 30 to 55, and the height is 55.
std::vector<RECT> ReBar::Layout(int width, int* height) const {
    std::vector<RECT> places;
    int rowTop = 0;
    int rowHeight = 0;
    int x = 0;
    std::size_t rowStart = 0;
    const auto endRow = [&] {
        if (rowStart < places.size()) {
            // The maximum keeps a band that is already wider than the rebar at its own width.
            places.back().right = std::max<LONG>(places.back().right, width);  // the last fills
        }
        for (std::size_t index = rowStart; index < places.size(); ++index) {
            // Row height is known only once the row is complete, so the bottoms are set here.
            places[index].bottom = rowTop + rowHeight;
        }
        rowTop += rowHeight;
        rowHeight = 0;
        x = 0;
        rowStart = places.size();
    };
    for (const Band& band : bands_) {
        if ((GetWindowLongW(band.window, GWL_STYLE) & WS_VISIBLE) == 0) {
            continue;
        }
        // A break on the first band of a row is ignored, as it would only add an empty row.
        if ((band.style & RBBS_BREAK) != 0 && places.size() > rowStart) {
            endRow();
        }
        const SIZE size = BandSize(band.window);
        places.push_back(RECT{x, rowTop, x + size.cx, rowTop + size.cy});
        x += size.cx;
        rowHeight = std::max<int>(rowHeight, size.cy);
    }
    // Closes the last row, which no break has ended; without bands the height stays 0.
    endRow();
    *height = rowTop;
    return places;
}

SIZE ReBar::CalcFixedLayout(bool, bool) {
    RECT client{};
    GetClientRect(GetSafeHwnd(), &client);
    int height = 0;
    Layout(client.right, &height);
    return SIZE{client.right, height};
}

LRESULT ReBar::OnSize(WPARAM, LPARAM lParam) {
    int height = 0;
    const std::vector<RECT> places = Layout(LOWORD(static_cast<std::uintptr_t>(lParam)), &height);
    std::size_t next = 0;
    for (const Band& band : bands_) {
        // Has to skip the same bands as Layout, or the rectangles would go to the wrong windows.
        if ((GetWindowLongW(band.window, GWL_STYLE) & WS_VISIBLE) == 0) {
            continue;
        }
        const RECT& place = places[next++];
        MoveWindow(band.window, place.left, place.top, place.right - place.left,
                   place.bottom - place.top, TRUE);
    }
    return 0;
}

LRESULT ReBar::OnPaint(WPARAM, LPARAM) {
    controls::PaintControl(GetSafeHwnd(), controls::PaintFace);
    return 0;
}

void ReBar::OnUpdateCmdUI(FrameWnd* target, bool disableIfNoHandler) {
    for (const Band& band : bands_) {
        if (ControlBar* bar = ControlBarFromHandle(band.window)) {
            bar->OnUpdateCmdUI(target, disableIfNoHandler);
        }
    }
}

}  // namespace platform
