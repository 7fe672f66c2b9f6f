// TermViewRoles: the window's view as the terminal display sees it, in four roles: the
// drawing surface (term_surface.h), the frame around it (term_frame.h), the pointer and
// caret (term_pointer.h), and the scroll bars (term_scroll_bars.h). The window's view plays
// all four; each part of the display uses only the roles it needs, and tests give it small
// recording ones.
#pragma once

#include "terminal/emulation/display/term_frame.h"
#include "terminal/emulation/display/term_pointer.h"
#include "terminal/emulation/display/term_scroll_bars.h"
#include "terminal/emulation/display/term_surface.h"

struct TermViewRoles {
    ITermSurface& surface;
    ITermFrame& frame;
    ITermPointer& pointer;
    ITermScrollBars& scrollBars;
};
