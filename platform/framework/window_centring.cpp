// Centring a window over the window it belongs to.
#include "platform/framework/window_centring.h"

#include <algorithm>

#include "platform/framework/monitors.h"
#include "platform/window/window.h"

namespace platform {

// Moves a window to the middle of another one, or of the primary monitor's work area when there is
// none to use, without changing its size, stacking or activation. The alternate is preferred to
// the owner, and a hidden or minimized one is passed over. The result is kept inside the work
// area.
void CenterWindow(HWND window, HWND alternate) {
    RECT own{};
    if (!GetWindowRect(window, &own)) {
        return;
    }
    HWND over = alternate != nullptr ? alternate : GetWindow(window, GW_OWNER);
    if (over != nullptr && (!IsWindowVisible(over) || IsIconic(over))) {
        over = nullptr;
    }
    MONITORINFO monitor{sizeof(MONITORINFO), {}, {}, 0};
    const HMONITOR place = over != nullptr ? MonitorFromWindow(over, MONITOR_DEFAULTTONEAREST)
                                           : MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY);
    if (!GetMonitorInfoW(place, &monitor)) {
        return;
    }
    const RECT& work = monitor.rcWork;
    RECT centre = work;
    if (over != nullptr) {
        GetWindowRect(over, &centre);
    }
    const LONG width = own.right - own.left;
    const LONG height = own.bottom - own.top;
    LONG x = centre.left + (centre.right - centre.left - width) / 2;
    LONG y = centre.top + (centre.bottom - centre.top - height) / 2;
    // With a work area from 0 to 1280, a width of 300 and an owner spanning 1200 to 1280, x is
    // 1090 and is pulled back to 980. The outer max wins for a window larger than the work area,
    // so its left and top edges stay in view.
    x = std::max(work.left, std::min(x, work.right - width));
    y = std::max(work.top, std::min(y, work.bottom - height));
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace platform
