// The window under a point: top-level windows in z-order, then children down the tree.
#include "platform/window/window_from_point.h"

#include "platform/window/window_styles.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

namespace {

// The right and bottom edges are outside: with left 0 and right 10, x = 9 is in and x = 10 is not,
// so windows side by side do not share a column.
bool RectHolds(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

}  // namespace

namespace windowing {

HWND DeepestWindowAtLocked(const Window& window, POINT point) {
    const POINT origin = ClientOriginLocked(window);
    const RECT client = ClientAreaOf(window);
    // Child rectangles are relative to this client area, so they are compared with the local
    // point. The recursion gets the screen point again because each level subtracts its own full
    // origin.
    const POINT local{point.x - origin.x, point.y - origin.y};
    if (!RectHolds(client, local)) {
        return window.handle;
    }
    // The list runs from the topmost child down, so the first match wins.
    for (HWND handle : window.children) {
        const Window* child = FindWindowLocked(handle);
        if (child != nullptr && (child->style & WS_VISIBLE) != 0 &&
            (child->style & WS_DISABLED) == 0 && (child->exStyle & WS_EX_TRANSPARENT) == 0 &&
            RectHolds(child->rect, local)) {
            return DeepestWindowAtLocked(*child, point);
        }
    }
    return window.handle;
}

HWND WindowFromPointLocked(POINT point) {
    WindowSystem& system = System();
    for (HWND handle : system.topLevel) {
        const Window* window = FindWindowLocked(handle);
        // Unlike for children, WS_DISABLED is not tested: a disabled top-level window is still
        // found.
        if (window != nullptr && (window->style & WS_VISIBLE) != 0 &&
            (window->exStyle & WS_EX_TRANSPARENT) == 0 && RectHolds(window->rect, point)) {
            return DeepestWindowAtLocked(*window, point);
        }
    }
    return nullptr;
}

}  // namespace windowing

HWND WindowFromPoint(POINT point) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    return WindowFromPointLocked(point);
}

}  // namespace platform
