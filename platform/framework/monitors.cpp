// The monitor layout and the monitor queries.
#include "platform/framework/monitors.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "platform/errors.h"
#include "platform/window/window.h"

namespace platform {
namespace {

// Answers monitor queries from a list of rectangles kept in memory. A query copies the list under
// the lock and works on the copy, so an enumeration callback can replace the layout without
// blocking or disturbing the loop that called it. A handle is a position in the list plus one,
// with the primary monitor first. The point and window queries build a rectangle and leave the
// choice to MonitorFromRect.
const MonitorLayout kHeadlessMonitor{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1080}};

struct Layout {
    std::mutex lock;
    // Never empty: it starts with the headless monitor, and SetMonitorLayout puts that back for an
    // empty list, so HandleOf(0) names an existing entry.
    std::vector<MonitorLayout> monitors{kHeadlessMonitor};
};

Layout& CurrentLayout() {
    static Layout* layout = new Layout;
    return *layout;
}

std::vector<MonitorLayout> Snapshot() {
    Layout& layout = CurrentLayout();
    std::lock_guard guard(layout.lock);
    return layout.monitors;
}

// The added one keeps the first monitor's handle from being null: index 0 gives 1, index 2 gives
// 3.
HMONITOR HandleOf(std::size_t index) {
    return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(index + 1));
}

// Rectangles that do not meet give an inverted or empty result, such as left 2000 and right 1920,
// which Area counts as 0.
RECT Intersection(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// Without this test, a rectangle inverted both ways would multiply two negative sides into a
// positive area.
long long Area(const RECT& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        return 0;
    }
    return static_cast<long long>(rect.right - rect.left) * (rect.bottom - rect.top);
}

// The squared distance between two rectangles that do not meet.
long long Distance(const RECT& a, const RECT& b) {
    // The gap between the horizontal spans, 0 when they touch or overlap: 0 to 1920 against a span
    // starting at 2000 gives 80.
    const long long dx =
        std::max({0L, static_cast<long>(b.left - a.right), static_cast<long>(a.left - b.right)});
    const long long dy =
        std::max({0L, static_cast<long>(b.top - a.bottom), static_cast<long>(a.top - b.bottom)});
    // Only the order of distances matters, so no root is taken: gaps of 80 and 60 give 10000.
    return dx * dx + dy * dy;
}

}  // namespace

void SetMonitorLayout(const std::vector<MonitorLayout>& monitors) {
    Layout& layout = CurrentLayout();
    std::lock_guard guard(layout.lock);
    layout.monitors = monitors.empty() ? std::vector<MonitorLayout>{kHeadlessMonitor} : monitors;
}

BOOL EnumDisplayMonitors(HDC, const RECT* clip, MONITORENUMPROC callback, LPARAM data) {
    if (callback == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::vector<MonitorLayout> monitors = Snapshot();
    for (std::size_t index = 0; index < monitors.size(); ++index) {
        RECT part = monitors[index].monitor;
        if (clip != nullptr) {
            part = Intersection(part, *clip);
            // Monitors outside the clip are skipped without a call; if none meets it, the result
            // is still TRUE.
            if (Area(part) == 0) {
                continue;
            }
        }
        if (!callback(HandleOf(index), nullptr, &part, data)) {
            return FALSE;
        }
    }
    return TRUE;
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::vector<MonitorLayout> monitors = Snapshot();
    std::size_t best = 0;
    long long bestArea = 0;
    for (std::size_t index = 0; index < monitors.size(); ++index) {
        const long long area = Area(Intersection(monitors[index].monitor, *rect));
        // The strict comparison leaves a tie with the earlier monitor, so a rectangle split evenly
        // over the first two belongs to the first.
        if (area > bestArea) {
            best = index;
            bestArea = area;
        }
    }
    if (bestArea > 0) {
        return HandleOf(best);
    }
    if (flags == MONITOR_DEFAULTTONEAREST) {
        // Minus one means nothing measured yet, so the first monitor is taken whatever its
        // distance.
        long long nearest = -1;
        for (std::size_t index = 0; index < monitors.size(); ++index) {
            const long long distance = Distance(monitors[index].monitor, *rect);
            if (nearest < 0 || distance < nearest) {
                best = index;
                nearest = distance;
            }
        }
        return HandleOf(best);
    }
    return flags == MONITOR_DEFAULTTOPRIMARY ? HandleOf(0) : nullptr;
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
    // A point becomes a one-pixel rectangle because an empty one has no area and would meet no
    // monitor. With x at 1920 it spans 1920 to 1921, just outside a monitor whose right edge is
    // 1920.
    const RECT rect{point.x, point.y, point.x + 1, point.y + 1};
    return MonitorFromRect(&rect, flags);
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
    RECT rect{};
    if (!GetWindowRect(window, &rect)) {
        // With no rectangle to measure, even MONITOR_DEFAULTTONEAREST gives the primary monitor.
        return flags == MONITOR_DEFAULTTONULL ? nullptr : HandleOf(0);
    }
    if (rect.right == rect.left || rect.bottom == rect.top) {
        // A window without size is where its corner is.
        rect.right = rect.left + 1;
        // Both sides are replaced even if just one was zero, so a 300 x 0 window counts as the
        // pixel at its top-left corner.
        rect.bottom = rect.top + 1;
    }
    return MonitorFromRect(&rect, flags);
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info) {
    const auto index = reinterpret_cast<std::uintptr_t>(monitor);
    const std::vector<MonitorLayout> monitors = Snapshot();
    // An older handle that is still in range names whichever monitor now has that position.
    if (info == nullptr || index == 0 || index > monitors.size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->rcMonitor = monitors[index - 1].monitor;
    info->rcWork = monitors[index - 1].work;
    info->dwFlags = index == 1 ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

}  // namespace platform
