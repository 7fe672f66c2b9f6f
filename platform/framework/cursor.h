// The cursor shown over the windows of the calling thread, as WM_SETCURSOR handlers choose
// it: SetCursor and GetCursor belong to the window core (window_cursor.h). WaitCursor shows
// the wait cursor while a long operation runs on the thread.
#pragma once

#include "platform/window/window_cursor.h"

namespace platform {

// The wait cursor (LoadCursorW(nullptr, IDC_WAIT)) for the life of the object; the cursor
// shown before comes back when it ends.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

}  // namespace platform
