// What a window manager does for top-level windows when the program asks: activation
// (SetForegroundWindow), attention (FlashWindow), always on top (SetWindowPos with
// HWND_TOPMOST or HWND_NOTOPMOST, which sets or clears WS_EX_TOPMOST), opacity (layered
// windows), the window's own icons (WM_SETICON), and the size limits a user's resizing keeps
// to: the window's answer to WM_GETMINMAXINFO and its resize increments; full screen.
//
// The core keeps these as state that the calls read back; the window back end
// (window_backend.h) is told of every change and carries it to the display server, where it
// asks WM_GETMINMAXINFO itself whenever a window is made, shown, placed or restyled. A
// top-level window without WS_THICKFRAME is not resized by the user at all.
#pragma once

#include "platform/types.h"
#include "platform/window/stored_records.h"
#include "platform/window/window_types.h"

namespace platform {

// The size limits of a top-level window, in window (outer) sizes: the position and size it
// takes maximised, and the smallest and largest size a user may give it. The back end
// fills the record with its defaults and sends WM_GETMINMAXINFO (lParam: the record) for
// the window to change them.
constexpr UINT WM_GETMINMAXINFO = 0x0024;
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

// The window's icons: WM_SETICON (wParam: ICON_BIG or ICON_SMALL, lParam: the icon, null to
// go back to the class's) returns the previous one; WM_GETICON returns the current one
// (null: none of its own). DefWindowProcW answers both.
constexpr UINT WM_GETICON = 0x007F;
constexpr UINT WM_SETICON = 0x0080;
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

// SetLayeredWindowAttributes flags.
constexpr DWORD LWA_COLORKEY = 0x00000001;
constexpr DWORD LWA_ALPHA = 0x00000002;

// Makes the top-level window of `window` the foreground window and puts it on top of the
// z-order; the back end asks the display server to activate it. FALSE for a handle that is
// not a window.
BOOL SetForegroundWindow(HWND window);
// The foreground window as last set here or by the display server; null when none is.
HWND GetForegroundWindow();

// Asks for the user's attention to a top-level window (`invert` TRUE) until it is activated
// or the call is repeated with FALSE. Returns whether attention was asked before.
BOOL FlashWindow(HWND window, BOOL invert);

// The opacity of a window with WS_EX_LAYERED: with LWA_ALPHA, `alpha` (0 clear, 255
// opaque) applies to the whole window; LWA_COLORKEY is kept and read back but changes
// nothing shown. FALSE with ERROR_INVALID_PARAMETER when the window lacks WS_EX_LAYERED.
// Removing WS_EX_LAYERED makes the window opaque again.
BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags);

// A user resizing the window by its frame changes its client area only in whole `step`s
// over the `base` client size (a terminal's cells over its bars, say). A step of 0 x 0
// leaves the size free. FALSE for a handle that is not a window.
BOOL SetResizeIncrements(HWND window, SIZE base, SIZE step);

// Asks the window manager to show the top-level window over its whole monitor, without its
// decorations, or back as before. The program itself lays out what the window shows
// meanwhile. FALSE for a handle that is not a window.
BOOL SetWindowFullScreen(HWND window, BOOL fullScreen);

// The visible top-level window that `owner` owns and that is highest in the z-order (the one
// a user met last), or `owner` itself when it owns none. Null for a handle that is not a
// window.
HWND GetLastActivePopup(HWND owner);

// What the back end shows of a top-level window, read in one piece.
struct TopLevelAttributes {
    DWORD style;
    DWORD exStyle;
    bool alwaysOnTop;
    BYTE opacity;  // 255 unless layered with LWA_ALPHA
    bool attention;
    HICON bigIcon;  // the window's own icons (null: the class's)
    HICON smallIcon;
    SIZE resizeBase;
    SIZE resizeStep;
    bool fullScreen;
};
BOOL GetTopLevelAttributes(HWND window, TopLevelAttributes* attributes);

}  // namespace platform
