// TermViewRoles: the window's view as the terminal display sees it, in three roles: the
// drawing surface (term_surface.h), the frame around it (term_frame.h), and the pointer and
// caret (term_pointer.h). The window's view plays all three; each part of the display uses
// only the roles it needs, and tests give it small recording ones.
#pragma once

#include "terminal/emulation/display/term_frame.h"
#include "terminal/emulation/display/term_pointer.h"
#include "terminal/emulation/display/term_surface.h"

struct TermViewRoles {
    ITermSurface& surface;
    ITermFrame& frame;
    ITermPointer& pointer;
};
