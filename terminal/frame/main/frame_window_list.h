// The program's windows as the user steps through them: the visible top-level windows of the
// frame's window class, every one of them, in the order they were made (each frame keeps
// its creation time in its user data). The Window menu lists the first ten (32832 to 32841,
// numbered 1 to 9 and 0), and Close All closes every frame of the process.
#pragma once

#include <string>
#include <vector>

#include "platform/window/window.h"

// The visible windows of the frame's class, ordered by creation time.
std::vector<platform::HWND> BuildWindowList(platform::HWND anyWindow);

// What the Window menu shows for the entry `id` when `frame` asks: "&N title" (N the entry's
// number modulo 10, the title without a leading "Ondrel - " or "Quelltern - "), checked for
// the asking frame; not shown when the list has no window at its index.
struct WindowListEntry {
    bool shown = false;
    std::u16string text;
    bool checked = false;
};
WindowListEntry WindowListEntryFor(platform::UINT id, platform::HWND frame);

// Brings the window of the list's entry `id` to the user; null when it has none.
platform::HWND ActivateListedWindow(platform::UINT id, platform::HWND anyWindow);

// Brings the window `step` places after `frame` in the list to the user (before it for a
// negative step, wrapping at both ends): a minimized one is restored, another is raised.
// Returns the window chosen (null when the list is empty).
platform::HWND ActivateNeighbourWindow(int step, platform::HWND frame);

// Asks every frame of the process to close (WM_CLOSE), hidden ones too; returns how many.
int CloseAllWindows(platform::HWND anyWindow);
