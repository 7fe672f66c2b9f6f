// The button control ("Button"): push and default push buttons, check boxes (two- and
// three-state, automatic or not), radio buttons (automatic ones clear the others of their
// group, which runs from a WS_GROUP item to the next), and group boxes.
//
// A click is a left button pressed and released over the button (the button captures the
// mouse between the two) or Space pressed and released while it has the focus; BM_CLICK
// does the same at once. A click changes an automatic button's check state, then sends
// BN_CLICKED to the parent. Group boxes take no clicks and no focus. An owner-drawn button
// (BS_OWNERDRAW) clicks as a push button and leaves its face to its parent (owner_draw.h).
// A push button with BS_ICON shows the icon given with BM_SETIMAGE (IMAGE_ICON) in the middle
// of its face in place of its text (a disabled one shows the icon's disabled, etched form);
// the caller keeps the icon alive while the button shows it.
#pragma once

#include "platform/framework/dialog_controls.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr DWORD BS_3STATE = 0x00000005;
constexpr DWORD BS_AUTO3STATE = 0x00000006;
constexpr DWORD BS_OWNERDRAW = 0x0000000B;
constexpr DWORD BS_LEFTTEXT = 0x00000020;
constexpr DWORD BS_ICON = 0x00000040;
constexpr DWORD BS_NOTIFY = 0x00004000;

constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_GETIMAGE = 0x00F6;
constexpr UINT BM_SETIMAGE = 0x00F7;

constexpr WPARAM BST_INDETERMINATE = 2;
constexpr WPARAM BST_PUSHED = 4;
constexpr WPARAM BST_FOCUS = 8;

// Notifications; the last three only with BS_NOTIFY.
constexpr UINT BN_DOUBLECLICKED = 5;
constexpr UINT BN_SETFOCUS = 6;
constexpr UINT BN_KILLFOCUS = 7;

namespace controls {
LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace controls

}  // namespace platform
