// The arithmetic of the main frame's size and place.
#include "terminal/frame/main/frame_geometry.h"

#include <algorithm>

using platform::POINT;
using platform::SIZE;

// Computes window sizes and positions from plain numbers, holding no state and calling no window.
// ChooseInitialPlacement picks the source of a new window's position and passes stored ones
// through ConvertStoredPosition, while FrameSizeForTerminal relies on the clamp here. A negative
// virtual screen side counts as 0, which keeps the clamp's bounds in order.
SIZE ClampToVirtualScreen(SIZE size, SIZE virtualScreen) {
    return SIZE{
        std::clamp(size.cx, platform::LONG{0}, std::max<platform::LONG>(virtualScreen.cx, 0)),
        std::clamp(size.cy, platform::LONG{0}, std::max<platform::LONG>(virtualScreen.cy, 0))};
}

SIZE FrameSizeForTerminal(SIZE overhead, SIZE terminal, SIZE virtualScreen) {
    // Only the terminal is clamped, so the sum can exceed the screen: 3000 wide on 1920 with an
    // overhead of 16 gives 1936.
    const SIZE clamped = ClampToVirtualScreen(terminal, virtualScreen);
    return SIZE{overhead.cx + clamped.cx, overhead.cy + clamped.cy};
}

platform::RECT FitIntoWorkArea(const platform::RECT& rect, const platform::RECT& work) {
    using platform::LONG;
    const LONG width = std::min(rect.right - rect.left, work.right - work.left);
    const LONG height = std::min(rect.bottom - rect.top, work.bottom - work.top);
    // With a work area from 0 to 1920, a rectangle from 1800 to 2600 keeps its width of 800 and
    // moves to 1120.
    const LONG left = std::clamp(rect.left, work.left, std::max(work.left, work.right - width));
    const LONG top = std::clamp(rect.top, work.top, std::max(work.top, work.bottom - height));
    return platform::RECT{left, top, left + width, top + height};
}

POINT ConvertStoredPosition(const StoredPosition& position, SIZE window, const ScreenEdges& edges) {
    POINT at{position.x, position.y};
    if (!position.xRelativeLeft) {
        // For a virtual width of 1920, x 100 and a window 800 wide this gives 1020, or -100 with a
        // negative monitor.
        at.x = edges.negativeMonitor ? -position.x : edges.virtualWidth - position.x - window.cx;
    }
    if (!position.yRelativeTop) {
        at.y = edges.negativeMonitor ? -position.y : edges.workBottom - position.y - window.cy;
    }
    return at;
}

InitialPlacement ChooseInitialPlacement(const InitialPlacementInput& input,
                                        const ScreenEdges& edges) {
    InitialPlacement placed;
    placed.size = input.size;
    // A command line position overrides the session's fixed one and is read from globalPosition.
    if (!input.sessionUsesPosition || input.commandLinePosition) {
        if (input.saveSessionWindowState && !input.commandLinePosition && !input.defaultSession) {
            placed.hasPosition = true;
            placed.position = input.sessionNormalTopLeft;
            placed.onWorkArea = true;
        } else if ((input.size.cx != 0 && input.size.cy != 0) || input.commandLinePosition) {
            // A size with a zero side and no command line position skips this, leaving hasPosition
            // false.
            placed.hasPosition = true;
            placed.position = ConvertStoredPosition(input.globalPosition, input.size, edges);
        }
        return placed;
    }
    placed.hasPosition = true;
    placed.position = ConvertStoredPosition(input.sessionPosition, input.size, edges);
    return placed;
}
