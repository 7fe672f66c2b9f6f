// Input state of the window system: focus and capture (per thread), key state and the
// cursor position.
//
// Key state: GetAsyncKeyState follows the input as it arrives; GetKeyState follows the
// input the calling thread has taken from its queue, so it matches the message being
// handled. High bit (0x8000 / 0x80 in GetKeyboardState): the key is down; low bit
// (0x0001): the key is toggled (Caps Lock on, say).
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// Gives a window of the calling thread the keyboard focus: WM_KILLFOCUS (wParam = the new
// window) goes to the old focus window, then WM_SETFOCUS (wParam = the old one) to the new.
// Returns the previous focus window (null: none, or failure with the last error set for a
// window that is not a window or belongs to another thread). A null window takes the
// focus away.
HWND SetFocus(HWND window);
HWND GetFocus();

// Directs the calling thread's mouse input to a window of that thread; the previous
// capture window gets WM_CAPTURECHANGED (lParam = the new one). Returns the previous one.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

short GetKeyState(int virtualKey);
short GetAsyncKeyState(int virtualKey);
// The calling thread's key state, 256 bytes.
BOOL GetKeyboardState(BYTE* keyState);
// Replaces it (the keyboard's lock keys as the display knows them, say).
BOOL SetKeyboardState(const BYTE* keyState);

// The cursor position in screen coordinates.
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);

// Double-click settings: the time (milliseconds on the message clock) and the size of the
// rectangle, centred on the first click, inside which a second click counts.
UINT GetDoubleClickTime();
constexpr int kDoubleClickWidth = 4;
constexpr int kDoubleClickHeight = 4;

}  // namespace platform
