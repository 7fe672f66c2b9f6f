// The cursor shown over the windows of the calling thread, as WM_SETCURSOR handlers choose
// it: SetCursor and GetCursor belong to the window core (window_cursor.h).
#pragma once

#include "platform/window/window_cursor.h"
