// Where a window is shown: its show state, and the rectangle it takes when it is neither
// minimised nor maximised (its normal rectangle), in the WINDOWPLACEMENT record that
// options store (stored_records.h).
//
// The normal rectangle follows every move and size of a window in the normal state and
// stays as it was while the window is minimised or maximised; a window that returns to the
// normal state takes it again. Its coordinates are those of the window's rectangle: the
// screen's for a top-level window (not the work area's), the parent's client area's for a
// child, so a stored placement comes back where it was.
#pragma once

#include "platform/types.h"
#include "platform/window/stored_records.h"
#include "platform/window/window_types.h"

namespace platform {

// WINDOWPLACEMENT flags: a minimised window that comes back maximised.
constexpr UINT WPF_SETMINPOSITION = 0x0001;
constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;

// Fills the record (length included): showCmd SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED or
// SW_SHOWNORMAL (also for a hidden window), WPF_RESTORETOMAXIMIZED for a minimised window
// that was maximised, the minimised and maximised positions -1, -1 (not kept), and the
// normal rectangle. FALSE for a handle that is not a window or a null record.
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
// Takes the normal rectangle, moves a window that ends in the normal state there, and shows
// the window with showCmd (a ShowWindow command); WPF_RESTORETOMAXIMIZED makes a minimised
// window come back maximised. FALSE with ERROR_INVALID_PARAMETER when the record's length
// is not its size or showCmd is no show command; the window is then unchanged.
BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement);

}  // namespace platform
