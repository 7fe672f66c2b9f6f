// Whether one of the frame's control bars shows, and showing or hiding it in its frame (the
// frame lays its bars out again).
#pragma once

namespace platform {
class ControlBar;
class FrameWnd;
}  // namespace platform

// True when the bar's window was made and shows.
bool IsControlBarShown(const platform::ControlBar& bar);
// Shows or hides a made bar when it is not so already.
void ShowControlBarOf(platform::FrameWnd& frame, platform::ControlBar& bar, bool show);
