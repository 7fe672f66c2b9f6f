// Owner drawing: a button with BS_OWNERDRAW, a list box with LBS_OWNERDRAWFIXED or
// LBS_OWNERDRAWVARIABLE and a combo box with CBS_OWNERDRAWFIXED leave the drawing of their
// face or items to their parent, which receives WM_DRAWITEM with a DRAWITEMSTRUCT (the
// context to draw on, the item's rectangle, number, value and state) each time one must be
// painted, and WM_MEASUREITEM with a MEASUREITEMSTRUCT for the height of the items (once
// for a fixed height, for each item added to a variable list box). An owner-drawn list box
// without LBS_HASSTRINGS keeps the lParam of its add and insert messages as the item's
// value instead of a text; its find messages then look for that value. A combo box's
// field is drawn with ODS_COMBOBOXEDIT; its items always keep their texts.
#pragma once

#include "platform/framework/dialog_controls.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;

namespace controls {

// Sends WM_DRAWITEM about one item of the control to its parent.
void DrawOwnerItem(HWND control, UINT type, UINT item, UINT state, HDC dc, const RECT& rect,
                   ULONG_PTR data);
// Asks the parent for an item's height with WM_MEASUREITEM; `fallback` when it leaves it
// at 0.
UINT MeasureOwnerItem(HWND control, UINT type, UINT item, ULONG_PTR data, UINT fallback);
// Tells the parent with WM_DELETEITEM that an item with this value has gone.
void DeleteOwnerItem(HWND control, UINT type, UINT item, ULONG_PTR data);

}  // namespace controls

}  // namespace platform
