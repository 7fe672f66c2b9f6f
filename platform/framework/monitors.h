// Display monitors: each has a rectangle in screen coordinates and a work area (the part
// windows are placed in, without the desktop's panels); the first is the primary monitor,
// whose top-left corner is the screen's origin.
//
// Headless, there is one 1920 x 1080 monitor whose work area is all of it, until the
// display back end (or a test) sets the layout. Monitor handles name positions in the
// layout in force; a handle from an older, longer layout fails.
#pragma once

#include <vector>

#include "platform/framework/system_metrics.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

struct HMONITOR__;
using HMONITOR = HMONITOR__*;

struct MONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};

constexpr DWORD MONITORINFOF_PRIMARY = 0x00000001;
constexpr DWORD MONITOR_DEFAULTTONULL = 0x00000000;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 0x00000001;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 0x00000002;

struct MonitorLayout {
    RECT monitor;
    RECT work;
};

// Replaces the layout (the first entry is the primary monitor); an empty layout restores
// the headless default. Any thread.
void SetMonitorLayout(const std::vector<MonitorLayout>& monitors);

using MONITORENUMPROC = BOOL (*)(HMONITOR monitor, HDC dc, RECT* rect, LPARAM data);
// Calls `callback` for each monitor (that meets `clip`, when given, with the part that
// meets it) until it returns FALSE. FALSE when a callback stopped the enumeration.
BOOL EnumDisplayMonitors(HDC dc, const RECT* clip, MONITORENUMPROC callback, LPARAM data);
// The monitor that holds the largest part of the rectangle; with none, the one nearest to
// it (MONITOR_DEFAULTTONEAREST), the primary one (MONITOR_DEFAULTTOPRIMARY) or null.
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromWindow(HWND window, DWORD flags);
BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info);

}  // namespace platform
