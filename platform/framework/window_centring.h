// Where a dialog or a message box appears: centred over the window it belongs to, as a
// user expects a question about that window to appear, and always whole on a monitor.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// Moves the window (its size kept) so that it is centred over its owner, or over
// `alternate` when that is given; over the work area of the primary monitor when there is
// neither, or when the window it goes over is hidden or minimised. The window is then kept
// inside the work area of the monitor it goes over (its top-left corner first, when it is
// larger than that).
void CenterWindow(HWND window, HWND alternate = nullptr);

}  // namespace platform
