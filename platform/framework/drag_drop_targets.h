// The drop targets registered on windows, the way a drag reaches a target on its own thread,
// and a release that the drag's thread did not hear (internal to drag and drop).
#pragma once

#include <functional>

#include "platform/framework/drag_drop.h"

namespace platform::drag_drop {

// A registered target: the registered window, the target (a reference the finder holds
// and releases) and the window of the registering thread through which calls reach it.
struct FoundTarget {
    HWND window = nullptr;
    IDropTarget* target = nullptr;
    HWND caller = nullptr;
};

// The target of the window or of its nearest registered ancestor; all null when none.
FoundTarget FindDropTarget(HWND window);

// A message-only window of the calling thread, of a class registered on first use.
HWND MakeMessageWindow(const char16_t* className, WNDPROC procedure);

// Runs `call` on the thread behind `caller`; false when that thread could not be reached
// (it ended, say).
bool CallOnTargetThread(HWND caller, const std::function<void()>& call);

// Whether the buttons (MK_LBUTTON, MK_RBUTTON, MK_MBUTTON) came up where the calling thread
// does not hear it: the input has them up and no mouse input waits for the thread (a window
// system that could not give the capture the whole screen sends the release to the window
// under the pointer, which may be another thread's).
bool ReleasedElsewhere(DWORD buttons);

}  // namespace platform::drag_drop
