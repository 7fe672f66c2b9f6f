// The window system's core, headless: window classes and windows, and (through the headers
// it includes) message queues, timers, the message clock, input state and painting.
//
// Windows live in one process-wide table. A window belongs to the thread that created it
// (until MoveWindowToThread); only that thread may destroy it, and its procedure runs on
// that thread. Handles are validated on every call: a handle that is not (or no longer) a
// window fails with ERROR_INVALID_WINDOW_HANDLE, and handle values are never reused within
// the process.
//
// Relations: a child window (WS_CHILD) has a parent, whose client area its rectangle is
// relative to; a top-level window may have an owner; message-only windows (parent
// HWND_MESSAGE) take messages only, are never visible and are no top-level windows.
// Children and the top-level windows each keep a z-order, top first.
//
// Geometry, headless: the frame (window_non_client.h) takes fixed widths for the border, the
// caption and the scroll bars; the client area is the rest. CW_USEDEFAULT gives a top-level window
// the position 0,0 and the size kDefaultWindowWidth x kDefaultWindowHeight, a child the position
// 0,0 and size 0,0.
//
// Destruction (DestroyWindow): the owned windows go first, then the window is hidden,
// WM_DESTROY goes to it and then to its children (parent before child), WM_NCDESTROY to the
// children and then to it (child before parent); the window loses focus and capture, its
// timers stop and what was posted to it is dropped.
#pragma once

#include "platform/types.h"
#include "platform/window/message_clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/registered_messages.h"
#include "platform/window/top_level_windows.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window_caret.h"
#include "platform/window/window_cursor.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_non_client.h"
#include "platform/window/window_paint.h"
#include "platform/window/window_placement.h"
#include "platform/window/window_scroll_bars.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_timers.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr int kDefaultWindowWidth = 800;
constexpr int kDefaultWindowHeight = 600;

// Classes are process-wide (the instance is kept but does not separate them); names
// compare without regard to case. RegisterClassW returns the class atom, or 0 with
// ERROR_CLASS_ALREADY_EXISTS for a name that is registered, ERROR_INVALID_PARAMETER for a
// missing procedure or name or negative extra sizes.
ATOM RegisterClassW(const WNDCLASSW* windowClass);
// FALSE with ERROR_CLASS_DOES_NOT_EXIST, or ERROR_CLASS_HAS_WINDOWS while windows of the
// class exist.
BOOL UnregisterClassW(const char16_t* className, HINSTANCE instance);
BOOL GetClassInfoW(HINSTANCE instance, const char16_t* className, WNDCLASSW* windowClass);
// A value of a window's class: GCLP_HICON, its icon, or GCLP_HCURSOR, its cursor (0 for
// none). 0 with ERROR_INVALID_WINDOW_HANDLE or, for another index, ERROR_INVALID_INDEX.
constexpr int GCLP_HICON = -14;
constexpr int GCLP_HCURSOR = -12;
ULONG_PTR GetClassLongPtrW(HWND window, int index);
// The name of the window's class as it was registered: at most count - 1 units and a
// terminating 0; returns the units copied (0 with ERROR_INVALID_WINDOW_HANDLE).
int GetClassNameW(HWND window, char16_t* className, int count);

// Creates a window on the calling thread: WM_NCCREATE (FALSE fails the creation), WM_CREATE
// (-1 fails it; the window is destroyed again), then WM_SIZE and WM_MOVE; WS_VISIBLE shows
// it. Null with ERROR_CANNOT_FIND_WND_CLASS, ERROR_INVALID_WINDOW_HANDLE (parent or owner),
// ERROR_TLW_WITH_WSCHILD (WS_CHILD without a parent) or the window's refusal.
// `menu` is the child id for a child window.
HWND CreateWindowExW(DWORD exStyle, const char16_t* className, const char16_t* windowName,
                     DWORD style, int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param);
// Only the window's thread may destroy it: FALSE with ERROR_ACCESS_DENIED from another.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// The id of the window's thread (0 when it is not a window); the process id to `processId`.
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);

// Moves a window, its children of the same thread, its posted and input messages, its
// pending sends, its timers and its descriptor watches to another thread that has a message
// queue (the order of the moved messages is kept; they come after what the target has
// queued). The window loses focus and capture on its old thread. FALSE with
// ERROR_INVALID_WINDOW_HANDLE, ERROR_INVALID_THREAD_ID when the target has no queue or has
// ended, or ERROR_NOT_ENOUGH_MEMORY when the target's wait cannot be made to watch. May be
// called from any thread.
BOOL MoveWindowToThread(HWND window, DWORD threadId);

// Window words: GWLP_USERDATA (pointer-sized), GWL_STYLE, GWL_EXSTYLE, GWLP_ID,
// GWLP_WNDPROC, GWLP_HINSTANCE, GWLP_HWNDPARENT (the owner of a top-level window), and
// offsets into the class's extra window bytes (a pointer-sized word must fit). The set
// calls return the previous value; a failure gives 0 with ERROR_INVALID_WINDOW_HANDLE or
// ERROR_INVALID_INDEX, and a success leaves the last error as it was.
LONG_PTR GetWindowLongPtrW(HWND window, int index);
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
// 32-bit forms (offsets need 4 bytes).
LONG GetWindowLongW(HWND window, int index);
LONG SetWindowLongW(HWND window, int index, LONG value);

// Handles WM_NCCREATE (takes the creation text), WM_CLOSE (destroys the window),
// WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH, WM_PAINT (validates), WM_ERASEBKGND and
// WM_CTLCOLOR... (window_paint.h), WM_SYSCOMMAND (closes, minimises, maximises, restores,
// shows the system menu: window_system_menu.h), WM_SYSCHAR (Alt+Space),
// WM_SETCURSOR (window_cursor.h), WM_NCHITTEST and WM_NCPAINT (window_non_client.h), a press
// on a window scroll bar (window_scroll_bars.h) and WM_MOUSEWHEEL (passed to a child's
// parent); 0 for the rest.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Text: through WM_SETTEXT / WM_GETTEXT for a window of the calling thread, read directly
// from another thread's window. GetWindowTextW copies at most count - 1 units and a
// terminating 0 and returns the number copied.
BOOL SetWindowTextW(HWND window, const char16_t* text);
int GetWindowTextW(HWND window, char16_t* text, int count);
int GetWindowTextLengthW(HWND window);

// Relations.
HWND GetParent(HWND window);  // the parent of a child, else the owner
HWND SetParent(HWND window, HWND newParent);
HWND GetWindow(HWND window, UINT relation);
HWND GetAncestor(HWND window, UINT flags);
BOOL IsChild(HWND parent, HWND window);

// Show state: WS_VISIBLE, WS_MINIMIZE and WS_MAXIMIZE; a change of visibility sends
// WM_SHOWWINDOW. Returns whether the window was visible before.
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);  // the window and all its ancestors
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);

// Enabling: a disabled window (WS_DISABLED) loses the focus (SetFocus(null) on its own
// thread); a change sends WM_ENABLE (wParam = the new state). Returns whether the window
// was disabled before. IsWindowEnabled is FALSE for a handle that is not a window.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

// Position, size and z-order; a change of position sends WM_MOVE and of size WM_SIZE.
// HWND_TOPMOST and HWND_NOTOPMOST set and clear a top-level window's WS_EX_TOPMOST (always
// on top, see top_level_windows.h) and put it on top.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND window);
// The window's rectangle in screen coordinates; the client rectangle from 0,0.
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);

}  // namespace platform
