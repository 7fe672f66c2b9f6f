// Descriptor watches: a native descriptor (a socket, a pipe, a pseudo-terminal's master)
// watched by a window's thread, which hears that it can be read as a message, the way it
// hears of the display's input. No thread of its own needs to wait for the descriptor, so
// what arrives is handled where the window is drawn, without a hand-over between threads.
//
// The window's thread looks at the descriptors its windows watch when a retrieval finds no
// other message: while it waits, and in a look that does not wait. A watch goes with its
// window: it moves with it to another thread and ends when it is destroyed.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// Once the descriptor is readable, hung up, in error or closed, posts `message` to the
// window (wParam the descriptor, lParam 0) and ends the watch: watching on takes another
// call, made after the descriptor was read. A window watches a descriptor once: a second
// call for it changes the message. FALSE with ERROR_INVALID_WINDOW_HANDLE when the window
// does not exist or its thread has ended, or with ERROR_NOT_ENOUGH_MEMORY when the thread's
// wait cannot be woken.
BOOL WatchDescriptor(HWND window, int descriptor, UINT message);
// Ends the window's watch of the descriptor, if it has one; a message already posted stays.
void UnwatchDescriptor(HWND window, int descriptor);

}  // namespace platform
