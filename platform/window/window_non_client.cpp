// Window frames: marking them for painting, the painter, hit testing and the routing of
// mouse input by WM_NCHITTEST.
#include "platform/window/window_non_client.h"

#include <atomic>
#include <mutex>

#include "platform/window/window.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

namespace {

// Works out which part of a window a screen point falls on and readdresses mouse messages to
// match. RouteMouseInput asks the window with WM_NCHITTEST, moves on to the window beneath while
// the answer is HTTRANSPARENT, and rewrites the message in place. DefaultHitTestLocked computes an
// answer from the frame's geometry alone. The functions named Locked read shared window state and
// count on the caller holding the system lock, while the hit-test message and the painter, kept in
// one process-wide atomic, are called without it.
std::atomic<WindowFramePainter> installedFramePainter{nullptr};

// The right and bottom edges are exclusive, so a point on an edge shared by two rectangles belongs
// to just one of them: left 10 and right 20 hold x from 10 to 19.
bool HoldsPoint(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

// The client area in screen coordinates.
RECT ScreenClientLocked(const Window& window) {
    const POINT origin = ClientOriginLocked(window);
    const RECT client = ClientAreaOf(window);
    // The client rectangle's right and bottom serve as width and height, which rests on it
    // starting at 0,0. Origin (100, 50) with a client area of 200 by 80 gives {100, 50, 300, 130}.
    return RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

// The window the mouse goes to when `window` lets a point through (HTTRANSPARENT): the
// deepest window at the point among its lower siblings (lower top-level windows for a
// top-level one), else its parent; only windows of the same thread. Null when none.
HWND WindowBeneathLocked(const Window& window, POINT screen) {
    const Window* parent = ParentLocked(window);
    const std::vector<HWND>& siblings = SiblingsLocked(window);
    // Entries before the window in the list are skipped; only those after its own count as lower.
    bool below = false;
    for (HWND handle : siblings) {
        if (handle == window.handle) {
            below = true;
            continue;
        }
        const Window* sibling = below ? FindWindowLocked(handle) : nullptr;
        // A disabled sibling is passed over among child windows but not among top-level ones,
        // where `parent` is null.
        if (sibling == nullptr || (sibling->style & WS_VISIBLE) == 0 ||
            (parent != nullptr && (sibling->style & WS_DISABLED) != 0) ||
            !HoldsPoint(ScreenRectLocked(*sibling), screen)) {
            continue;
        }
        const HWND found = DeepestWindowAtLocked(*sibling, screen);
        const Window* target = FindWindowLocked(found);
        // The first sibling that holds the point settles the search: if its deepest window is on
        // another thread the answer is null, and neither lower siblings nor the parent are tried.
        return target != nullptr && target->thread == window.thread ? found : nullptr;
    }
    return parent != nullptr && parent->thread == window.thread ? parent->handle : nullptr;
}

constexpr int kRoutingDepthLimit = 64;  // windows passed through, against loops

}  // namespace

// The painter may be swapped while other threads paint; a PaintFrame that has already loaded the
// old one still calls it.
void SetWindowFramePainter(WindowFramePainter painter) {
    installedFramePainter.store(painter);
}

namespace windowing {

void MarkFrameLocked(Window& window) {
    const RECT client = ClientRectOf(window);
    // Equal client and outer rectangles mean there is no frame, so nothing is marked and the
    // thread is not woken.
    const bool hasFrame = client.left != window.rect.left || client.top != window.rect.top ||
                          client.right != window.rect.right || client.bottom != window.rect.bottom;
    if (hasFrame && !window.messageOnly) {
        SetFrameDirtyLocked(window, true);
        WakeLocked(*window.thread);
    }
}

WORD DefaultHitTestLocked(const Window& window, POINT screen) {
    const RECT outer = ScreenRectLocked(window);
    if (!HoldsPoint(outer, screen)) {
        return HTNOWHERE;
    }
    const RECT client = ScreenClientLocked(window);
    if (HoldsPoint(client, screen)) {
        return HTCLIENT;
    }
    // Each bar reaches only as far as the client area does, so the corner where both bars meet
    // belongs to neither and ends as HTBORDER.
    const bool across = screen.x >= client.left && screen.x < client.right;
    const bool along = screen.y >= client.top && screen.y < client.bottom;
    if ((window.style & WS_VSCROLL) != 0 && along && screen.x >= client.right &&
        screen.x < client.right + kScrollBarSize) {
        return HTVSCROLL;
    }
    if ((window.style & WS_HSCROLL) != 0 && across && screen.y >= client.bottom &&
        screen.y < client.bottom + kScrollBarSize) {
        return HTHSCROLL;
    }
    const int edge = (window.exStyle & WS_EX_CLIENTEDGE) != 0 ? kClientEdge : 0;
    const int barWidth = (window.style & WS_VSCROLL) != 0 ? kScrollBarSize : 0;
    // The caption also spans the vertical bar and both sunken edges. With client x from 10 to 110,
    // an edge of 2 and a bar of 17, it takes x from 8 to 128.
    const bool underCaption =
        screen.x >= client.left - edge && screen.x < client.right + barWidth + edge;
    // WS_CAPTION is made of two bits, one of them WS_BORDER, so the whole mask has to match. With
    // the client top at 30 and an edge of 2, the caption takes y from 8 to 27.
    if ((window.style & WS_CAPTION) == WS_CAPTION && underCaption && screen.y < client.top - edge &&
        screen.y >= client.top - edge - kCaptionHeight) {
        const bool onIcon =
            (window.style & WS_SYSMENU) != 0 && screen.x < client.left - edge + kCaptionHeight;
        return onIcon ? HTSYSMENU : HTCAPTION;
    }
    return HTBORDER;
}

WORD RouteMouseInput(MSG& message) {
    const UINT clientMessage = message.message;
    for (int depth = 0; depth < kRoutingDepthLimit; ++depth) {
        // The answer is cut to a WORD so that -1 compares equal to HTTRANSPARENT. The coordinates
        // keep their low 16 bits, so a negative one survives: -5 travels as 0xFFFB.
        const auto answer = static_cast<WORD>(SendMessageW(
            message.hwnd, WM_NCHITTEST, 0,
            MAKELPARAM(static_cast<WORD>(message.pt.x), static_cast<WORD>(message.pt.y))));
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        // The window procedure ran without the lock and may have destroyed the window, so it is
        // looked up again before its state is used.
        const Window* window = FindLiveWindowLocked(message.hwnd);
        if (window == nullptr) {
            return HTNOWHERE;
        }
        if (answer == HTTRANSPARENT) {
            const HWND beneath = WindowBeneathLocked(*window, message.pt);
            if (beneath != nullptr) {
                const Window* next = FindWindowLocked(beneath);
                const POINT origin = ClientOriginLocked(*next);
                message.hwnd = beneath;
                // Only the client coordinates are rebuilt for the new window; `pt` stays in screen
                // coordinates, so the next round asks about the same point.
                message.lParam = MAKELPARAM(static_cast<WORD>(message.pt.x - origin.x),
                                            static_cast<WORD>(message.pt.y - origin.y));
                continue;
            }
            return HTCLIENT;  // nothing beneath takes it: the window keeps it as it came
        }
        if (answer == HTCLIENT || !HoldsPoint(ScreenRectLocked(*window), message.pt)) {
            // A point off the window (input injected there) stays a client message.
            return answer;
        }
        // Client and non-client mouse messages run in the same order, so a fixed shift maps one to
        // the other: WM_LBUTTONDOWN, one after WM_MOUSEMOVE, becomes WM_NCLBUTTONDOWN.
        message.message = clientMessage - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        message.wParam = answer;
        message.lParam =
            MAKELPARAM(static_cast<WORD>(message.pt.x), static_cast<WORD>(message.pt.y));
        return answer;
    }
    // Reached after 64 transparent answers in a row; the message is by then addressed to the last
    // window found.
    return HTNOWHERE;
}

void PaintFrame(HWND window) {
    // Loaded once, so the null test and the call see the same painter.
    const WindowFramePainter painter = installedFramePainter.load();
    if (painter != nullptr) {
        painter(window);
    }
}

}  // namespace windowing
}  // namespace platform
