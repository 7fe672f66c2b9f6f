// The cursor shown over the windows of the calling thread, as WM_SETCURSOR handlers choose
// it. Headless, the choice is only kept; a window back end shows it.
#pragma once

#include "platform/window/window_types.h"

namespace platform {

// Sets the thread's cursor (null hides it) and returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

}  // namespace platform
