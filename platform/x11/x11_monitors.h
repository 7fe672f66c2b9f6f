// The monitor model from the X server (internal to the X11 back end): the monitors XRandR
// reports, the primary one first, each with the part of the desktop's work area
// (_NET_WORKAREA, set by the desktop's panels) that falls on it.
#pragma once

#include <X11/Xlib.h>

namespace platform::x11 {

// Reads the monitors and gives them to the monitor model; false when the server has no
// RandR (the model keeps its layout).
bool LoadMonitorLayout(Display* display);
// Asks the server to tell the connection when the monitors change.
void WatchMonitors(Display* display);
// True (and the model updated) when the event was such a change.
bool HandleMonitorEvent(Display* display, XEvent& event);

}  // namespace platform::x11
