// What the drawing layer paints for the window core: window frames (window_non_client.h),
// that is the border a window's style asks for (a line for WS_BORDER, a raised edge for
// WS_DLGFRAME and WS_THICKFRAME), the caption of a child window with WS_CAPTION, and the
// window scroll bars (arrows pressed while held and greyed when nothing scrolls, the track
// and the thumb, the square between two bars); and the caret (window_caret.h), inverted.
//
// The window back ends' device-context factories install them (RecordingContextFactory,
// RasterContextFactory, the X11 back end); the frames of top-level windows that the desktop
// decorates are its own.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// Installs PaintWindowFrame and PaintCaret as the window core's painters (any number of
// times).
void InstallWindowPainters();
// Paints a window's frame through GetWindowDC.
void PaintWindowFrame(HWND window);
// Inverts a rectangle of the client area (the caret's).
void PaintCaret(HWND window, const RECT& rect);

}  // namespace platform
