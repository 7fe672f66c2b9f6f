// The painter of window frames (window_non_client.h): the border a window's style asks for
// (a line for WS_BORDER, a raised edge for WS_DLGFRAME and WS_THICKFRAME), the caption of a
// child window with WS_CAPTION, and the window scroll bars: arrows (pressed while held,
// greyed when nothing scrolls), the track and the thumb, and the square between two bars.
//
// The window back ends' device-context factories install it (RecordingContextFactory,
// RasterContextFactory, the X11 back end); the frames of top-level windows that the desktop
// decorates are its own.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// Installs PaintWindowFrame as the window core's frame painter (any number of times).
void InstallWindowFramePainter();
// Paints a window's frame through GetWindowDC.
void PaintWindowFrame(HWND window);

}  // namespace platform
