// The messages that the controls of scrolling rows answer alike (see row_control.h).
#include "platform/controls/row_control.h"

namespace platform::controls {

LRESULT RowControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    switch (message) {
        case WM_VSCROLL:
        case WM_HSCROLL:
        case WM_MOUSEWHEEL:
            return Scroll(message, wParam, lParam);
        case WM_KEYDOWN:
            OnKeyDown(static_cast<int>(wParam));
            break;
        case WM_CHAR:
            OnChar(static_cast<char16_t>(wParam));
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            NotifyFocus(window_, message);
            break;
        default:
            result = Respond(message, wParam, lParam);
            break;
    }
    if (message != WM_DESTROY && !KeepsBars(message)) {
        SyncScrollBars();
    }
    return result;
}

LRESULT RowControl::Scroll(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Scrolls()) {
        const LRESULT result = message == WM_MOUSEWHEEL ? Default(message, wParam, lParam) : 0;
        SyncScrollBars();
        return result;
    }
    // Scrolling changes neither the rows nor their width: one measure serves both.
    const RowScroller::Extent extent = ScrollExtent();
    if (scroll_.Scroll(message, wParam, extent)) {
        Redraw();
    }
    scroll_.Sync(ShowsBars(), extent);
    return 0;
}

}  // namespace platform::controls
