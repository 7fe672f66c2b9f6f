// What the drawing layer paints for the window core: window frames (window_non_client.h),
// that is the border a window's style asks for (a line for WS_BORDER, a raised edge for
// WS_DLGFRAME and WS_THICKFRAME, a sunken edge for WS_EX_CLIENTEDGE), the caption of a child
// window with WS_CAPTION, and the window scroll bars (arrows pressed while held and greyed
// when nothing scrolls, the track and the thumb, the square between two bars); the caret
// (window_caret.h), inverted; and backgrounds (window_paint.h): a brush over the client
// area, and the system's colours of the WM_CTLCOLOR... answers.
//
// The window back ends' device-context factories install them (RecordingContextFactory,
// RasterWindows, the X11 back end); the frames of top-level windows that the desktop
// decorates are its own.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// Installs PaintWindowFrame, PaintCaret and the background hooks as the window core's
// painters (any number of times).
void InstallWindowPainters();
// Paints a window's frame through GetWindowDC.
void PaintWindowFrame(HWND window);
// Inverts a rectangle of the client area (the caret's).
void PaintCaret(HWND window, const RECT& rect);

}  // namespace platform
