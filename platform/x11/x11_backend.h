// The X11 back end of the window system: top-level windows (frames, dialogs, menus,
// tooltips, drop-downs) become X windows on an X server; child windows and controls stay
// the window core's and are drawn into their top-level window's frame.
//
// Each user-interface thread has its own X connection, opened when it first makes a
// top-level window; its message retrieval waits on its queue and its connection together,
// and turns the connection's events into messages: keys (through the server's XKB key map
// and the locale's compose sequences, or the XIM input method that runs) into key messages
// and characters, buttons, wheel and motion into mouse messages (the pointer grabbed while
// a window has the capture, a drag's included), focus into activation, the window manager's
// moves, sizes and close requests into WM_MOVE, WM_SIZE and WM_CLOSE; the thread's cursor
// shows over its windows. Painting draws into pixels kept per window; the thread shows what
// changed, composed once, before it waits again (woken when another thread painted). The
// monitor model follows the server's monitors (XRandR) and the desktop's work area, and the
// clipboard's text is shared with other clients through the CLIPBOARD selection.
#pragma once

#include <string>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// Starts the back end for the process (call it before the first window, from any thread):
// prepares Xlib for threads, and installs the window back end, the window device contexts
// and the key translation. `displayName` empty: $DISPLAY. FALSE, with nothing installed,
// when the display cannot be opened.
BOOL StartX11Backend(const std::string& displayName = {});
// Uninstalls the back end; windows made afterwards are headless. X windows already made
// stay until their windows or threads end.
void StopX11Backend();

// The X window of a top-level window; 0 for any other window.
unsigned long X11WindowOf(HWND window);
// The bytes of pixels a top-level window has handed to the server so far (0 for any other
// window): what changed is sent, not the whole window.
unsigned long long X11UploadedBytes(HWND window);
// The bytes of memory a top-level window's composed frame takes (0 for any other window):
// one picture, shared with the server where it takes shared memory.
unsigned long long X11FrameBytes(HWND window);
// Whether a top-level window's frame is handed to the server through shared memory.
bool X11FrameShared(HWND window);
// How many questions about shared memory the X connection of a top-level window's thread
// has put to its server (0 for any other window): asked once for all its windows.
int X11SharedMemoryQuestions(HWND window);
// How long the last frame of the top-level window that holds `window` took to compose and
// hand to the server, in microseconds (0 outside X windows): with the paint, a frame's cost.
unsigned long X11FrameMicroseconds(HWND window);
// Composes what was drawn in the top-level window that holds `window` and hands it to the
// server now, rather than when the thread next waits for messages (nothing outside X
// windows); called on the window's thread.
void X11PresentNow(HWND window);

}  // namespace platform
