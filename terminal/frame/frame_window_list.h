// The program's windows as the user steps through them: the visible top-level windows of the
// frame's window class, at most 16 taken from the top of the stacking order, in the order
// they were made (each frame keeps its creation time in its user data).
#pragma once

#include <vector>

#include "platform/window/window.h"

// The windows of the frame's class, ordered by creation time (at most kMaxListedWindows).
std::vector<platform::HWND> BuildWindowList(platform::HWND anyWindow);

// Brings the window `step` places after `frame` in the list to the user (before it for a
// negative step, wrapping at both ends): a minimized one is restored, another is raised.
// Returns the window chosen (null when the list is empty).
platform::HWND ActivateNeighbourWindow(int step, platform::HWND frame);

inline constexpr int kMaxListedWindows = 16;
