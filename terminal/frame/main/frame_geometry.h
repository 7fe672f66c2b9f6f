// The arithmetic of the main frame's size and place, apart from any window: the outer size
// around a terminal area, stored positions measured from the right or bottom edge, the
// choice of a new window's first size and position from its session and the global options,
// and a saved rectangle brought back whole onto a monitor's work area.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

// A terminal size clamped to the virtual screen (each side at least 0).
platform::SIZE ClampToVirtualScreen(platform::SIZE size, platform::SIZE virtualScreen);
// The window's outer size: the terminal's area, clamped to the virtual screen, plus what the
// window needs around it (its frame, bars, edges and scroll bars).
platform::SIZE FrameSizeForTerminal(platform::SIZE overhead, platform::SIZE terminal,
                                    platform::SIZE virtualScreen);

// A saved window rectangle made to fit the work area: no wider or higher than it (a window
// saved while maximised, or on a larger screen), then moved inside it.
platform::RECT FitIntoWorkArea(const platform::RECT& rect, const platform::RECT& work);

// What a stored position is measured against.
struct ScreenEdges {
    int virtualWidth = 0;          // the virtual screen's width
    int workBottom = 0;            // the bottom of the primary monitor's work area
    bool negativeMonitor = false;  // some monitor lies left of or above the origin
};

// A stored "X Position" and "Y Position" with the edges they are measured from.
struct StoredPosition {
    int x = 0;
    int y = 0;
    bool xRelativeLeft = true;
    bool yRelativeTop = true;
};

// The window's left and top for a stored position: a coordinate measured from the right
// (bottom) is the virtual screen's width (the work area's bottom) minus it minus the
// window's width (height); on a desktop with a monitor left of or above the origin such a
// coordinate is simply negated, as it was stored.
platform::POINT ConvertStoredPosition(const StoredPosition& position, platform::SIZE window,
                                      const ScreenEdges& edges);

struct InitialPlacementInput {
    // The size of the saved normal rectangle (the session's or the global one).
    platform::SIZE size{};
    platform::POINT sessionNormalTopLeft{};
    bool commandLinePosition = false;
    bool saveSessionWindowState = false;
    bool defaultSession = true;
    bool sessionUsesPosition = false;
    StoredPosition globalPosition;
    StoredPosition sessionPosition;
};

struct InitialPlacement {
    platform::SIZE size{};
    // Without a position the window goes where the window system puts new windows.
    bool hasPosition = false;
    platform::POINT position{};
    // The position is to be moved off a taskbar along the monitor's left or top.
    bool onWorkArea = false;
};

// A session without a fixed position (or a position on the command line) opens where its
// own saved placement was (when sessions keep their own state) or at the global position;
// a session with a fixed position opens there.
InitialPlacement ChooseInitialPlacement(const InitialPlacementInput& input,
                                        const ScreenEdges& edges);
