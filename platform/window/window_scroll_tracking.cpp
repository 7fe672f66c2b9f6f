// Following a press on a window scroll bar: a message-only window of the core takes the
// mouse until the button goes up, so that the window itself never sees the moves, and
// reports what the user does as WM_VSCROLL or WM_HSCROLL (see window_scroll_bars.h). The
// thread keeps that window for its next press: input that came for it after the button went
// up then still finds its way to the window under the pointer.
#include <cstdint>

#include "platform/window/window.h"
#include "platform/window/window_system.h"

namespace platform::windowing {
namespace {

constexpr char16_t kScrollTrackerClass[] = u"ScrollBarTracker";
constexpr UINT_PTR kScrollRepeatTimer = 1;
// The parts of a bar (SCROLLBARINFO's rgstate indexes).
constexpr int kPartFirstArrow = 1;
constexpr int kPartTrackBefore = 2;
constexpr int kPartThumb = 3;
constexpr int kPartTrackAfter = 4;

// The press being followed on this thread (window null: none).
struct ScrollTracking {
    HWND window = nullptr;  // whose bar
    int bar = SB_VERT;
    int part = 0;
    POINT start{};  // where the press was (screen)
    int startPosition = 0;
    bool ending = false;
};

thread_local ScrollTracking tracking;
thread_local HWND tracker = nullptr;

WORD CodeOfPart(int part) {
    switch (part) {
        case kPartFirstArrow:
            return SB_LINEUP;
        case kPartTrackBefore:
            return SB_PAGEUP;
        case kPartTrackAfter:
            return SB_PAGEDOWN;
        default:
            return SB_LINEDOWN;
    }
}

void SendScroll(WORD code, int position) {
    SendMessageW(tracking.window, tracking.bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                 MAKEWPARAM(code, static_cast<WORD>(position)), 0);
}

// Runs `change` on the bar's values under the lock, and repaints the frame; false when the
// window is gone.
template <class Change>
bool ChangeBar(Change change) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* window = FindWindowLocked(tracking.window);
    if (window == nullptr) {
        return false;
    }
    change(*window, window->scrollBars[static_cast<std::size_t>(tracking.bar)]);
    MarkFrameLocked(*window);
    return true;
}

int PartAt(POINT screen) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    const Window* window = FindWindowLocked(tracking.window);
    return window != nullptr ? ScrollBarPartAtLocked(*window, tracking.bar, screen) : 0;
}

void EndTracking() {
    if (tracking.window == nullptr || tracking.ending) {
        return;
    }
    tracking.ending = true;
    KillTimer(tracker, kScrollRepeatTimer);
    int dragged = 0;
    bool wasDragging = false;
    ChangeBar([&](Window&, ScrollBarState& state) {
        wasDragging = state.dragging;
        dragged = state.trackPosition;
    });
    if (wasDragging) {
        // The window reads the whole position with GetScrollInfo's SIF_TRACKPOS here too.
        SendScroll(SB_THUMBPOSITION, dragged);
    }
    ChangeBar([](Window&, ScrollBarState& state) {
        state.pressed = 0;
        state.dragging = false;
    });
    ReleaseCapture();
    if (IsWindow(tracking.window)) {
        SendScroll(SB_ENDSCROLL, 0);
    }
    tracking = ScrollTracking{};
}

void FollowPointer(POINT screen) {
    if (tracking.part == kPartThumb) {
        int moved = 0;
        bool changed = false;
        ChangeBar([&](Window& window, ScrollBarState& state) {
            const LONG offset =
                tracking.bar == SB_VERT ? screen.y - tracking.start.y : screen.x - tracking.start.x;
            moved = ScrollBarDragPositionLocked(window, tracking.bar, tracking.startPosition,
                                                static_cast<int>(offset));
            changed = moved != state.trackPosition;
            state.trackPosition = moved;
        });
        if (changed) {
            SendScroll(SB_THUMBTRACK, moved);
        }
        return;
    }
    const bool over = PartAt(screen) == tracking.part;
    ChangeBar([&](Window&, ScrollBarState& state) { state.pressed = over ? tracking.part : 0; });
}

LRESULT TrackerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEMOVE: {
            if (tracking.window == nullptr) {
                return 0;
            }
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(window, &point);
            FollowPointer(point);
            return 0;
        }
        case WM_LBUTTONUP:
            EndTracking();
            return 0;
        case WM_CAPTURECHANGED:
            EndTracking();
            return 0;
        case WM_TIMER: {
            if (wParam != kScrollRepeatTimer || tracking.window == nullptr) {
                return 0;
            }
            POINT point{};
            GetCursorPos(&point);
            // A page press stops once the thumb has come under the pointer.
            if (PartAt(point) == tracking.part) {
                SendScroll(CodeOfPart(tracking.part), 0);
            }
            SetTimer(window, kScrollRepeatTimer, kScrollRepeatDelay, nullptr);
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The thread's tracker window, made on first use.
HWND Tracker() {
    if (tracker != nullptr && IsWindow(tracker)) {
        return tracker;
    }
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &TrackerProcedure;
        windowClass.lpszClassName = kScrollTrackerClass;
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    tracker = CreateWindowExW(0, kScrollTrackerClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              nullptr, nullptr);
    return tracker;
}

}  // namespace

void BeginScrollBarTracking(HWND window, int bar, POINT screen) {
    if (tracking.window != nullptr) {
        return;
    }
    int part = 0;
    int position = 0;
    {
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        const Window* found = FindWindowLocked(window);
        if (found == nullptr) {
            return;
        }
        const ScrollBarState& state = found->scrollBars[static_cast<std::size_t>(bar)];
        const bool idle = state.disabled || state.minimum >= state.maximum;
        part = idle ? 0 : ScrollBarPartAtLocked(*found, bar, screen);
        position = state.position;
    }
    if (part == 0) {
        return;
    }
    if (Tracker() == nullptr) {
        return;
    }
    tracking = ScrollTracking{window, bar, part, screen, position, false};
    ChangeBar([&](Window&, ScrollBarState& state) {
        state.pressed = part;
        state.dragging = part == kPartThumb;
        state.trackPosition = position;
    });
    SetCapture(tracker);
    if (part != kPartThumb) {
        SendScroll(CodeOfPart(part), 0);
        SetTimer(tracker, kScrollRepeatTimer, kScrollFirstDelay, nullptr);
    }
}

}  // namespace platform::windowing
