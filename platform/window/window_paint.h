// Invalid regions and painting, headless: a window's update region is kept as one
// rectangle (the bounding box of what was invalidated), and a visible window with a
// non-empty region receives WM_PAINT from its thread's retrieval until it is validated.
// BeginPaint returns the device context that the drawing layer's paint hooks give (limited
// to the paint rectangle), which EndPaint gives back; without hooks it returns a token that
// names the window and draws nothing.
//
// Backgrounds: when the region was invalidated with `erase` (as showing or sizing a window
// does), BeginPaint sends WM_ERASEBKGND (wParam: the paint's context) before it returns;
// PAINTSTRUCT::fErase tells the window that nothing answered it (non-zero: erased).
// DefWindowProcW erases with the class's background brush (a brush, or a system colour
// index + 1), and answers WM_CTLCOLOR... with the system's colours: the window colour for
// edit controls and list boxes, the face colour of buttons and dialogs for everything else,
// with the window text colour. The drawing layer does both through BackgroundHooks; without
// them nothing is erased and the answer is null.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// Adds a rectangle (client coordinates; null: the whole client area) to the update region.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// Removes a rectangle (null: everything) from the update region. A rectangle that covers
// the region empties it; one that covers a whole side of it trims it; anything else leaves
// the bounding box as it is.
BOOL ValidateRect(HWND window, const RECT* rect);
// TRUE when the update region is not empty; its bounding box goes to `rect` when not null.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
// The drawing layer's paint contexts: `begin` makes the context of a window's paint
// (the paint rectangle in client coordinates), `end` releases it. Null members: none.
struct PaintContextHooks {
    HDC (*begin)(HWND window, const RECT& paint) = nullptr;
    void (*end)(HWND window, HDC dc) = nullptr;
};
void SetPaintContextHooks(PaintContextHooks hooks);

// The drawing layer's part of backgrounds: `fill` fills the client area of a window's
// context with a brush (as far as the context's clip lets it), `controlColors` sets the
// system's colours for a WM_CTLCOLOR... message on the context and gives its brush.
struct BackgroundHooks {
    BOOL (*fill)(HWND window, HDC dc, HBRUSH brush) = nullptr;
    HBRUSH (*controlColors)(HDC dc, UINT message) = nullptr;
};
void SetBackgroundHooks(BackgroundHooks hooks);
// Fills the window's client area on its context with the brush (WM_ERASEBKGND's work);
// FALSE without a drawing layer or brush.
BOOL FillBackground(HWND window, HDC dc, HBRUSH brush);
// DefWindowProcW's answer to a WM_CTLCOLOR... message (window_messages.h).
HBRUSH DefaultControlColors(HDC dc, UINT message);

// Fills `paint` with the update region and validates it.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// Sends WM_PAINT at once when the update region is not empty.
BOOL UpdateWindow(HWND window);

}  // namespace platform
