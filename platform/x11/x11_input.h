// Keyboard, mouse and focus events of top-level X windows, handed to the window core as
// its input (internal to the X11 back end).
//
// Keys become key messages of the thread's focus window with their virtual key, the
// extended bit and the X key code (less 8) as scan code; the characters each press typed
// wait, per key, for TranslateMessage, which the back end's hook answers from them. Mouse
// events go to the deepest window under the pointer (or the capture window), wheel steps
// as WM_MOUSEWHEEL; the core turns close second presses into double-clicks. While a window
// has the capture, the pointer is grabbed for its top-level X window.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "platform/types.h"
#include "platform/window/window_types.h"
#include "platform/x11/x11_keyboard.h"
#include "platform/x11/x11_top_level.h"

namespace platform::x11 {

// `committed`, when an input method handles the keys: the text it committed for a press,
// which takes the place of the keyboard's characters; a press of key code 0 (text the input
// method sends by itself) types it alone. `keyboard` may be null only then.
void HandleKey(Keyboard* keyboard, const XKeyEvent& event,
               const std::u16string* committed = nullptr);
void HandleButton(const TopLevel& topLevel, const XButtonEvent& event);
void HandleMotion(const TopLevel& topLevel, int x, int y);
// The pointer left the X window for (rootX, rootY): the cursor position follows, so that
// what watches the pointer (a tooltip) sees it gone from the window.
void HandleLeave(const TopLevel& topLevel, int rootX, int rootY);
// Whether the event moves the keyboard focus to or from a window (a FocusIn or FocusOut that
// is not about the pointer's focus nor a grab's start or end).
bool MovesFocus(const XEvent& event);
// The X window got or lost the input focus: activation and the focus window follow.
void HandleFocus(TopLevel& topLevel, bool gained);
// A key reached the X window while the thread has no focus window (the one that had it went,
// as a dialog does at its end, and the server gave its focus back with no event we follow):
// the window's last focus window, or the window, takes the keys again.
void FocusForKeys(const TopLevel& topLevel);

// The lock keys (Caps Lock, Num Lock) take the state the server's keyboard has, so that the
// thread's key state knows it before the first press.
void SyncLockKeys(Display* display);
// The calling thread's capture window changed (null: released): the pointer is grabbed for
// the X window of its top-level window (for a window in none, such as a drag's message-only
// window, of the top-level window the pointer was last on), so that moves and the button
// release outside it still reach the capture window, and ungrabbed when the capture ends.
// A placed pop-up (a menu) holding the capture grabs the keyboard as well.
void FollowCapture(HWND capture);

// The hook of TranslateMessage (see window_backend.h).
bool KeyCharactersOf(const MSG& message, std::u16string* characters);

}  // namespace platform::x11
