// Control bars: windows that a frame docks along one of its edges around its view (a dialog
// bar, a rebar, a toolbar). Each is a child window of the frame with an id from
// AFX_IDW_CONTROLBAR_FIRST to AFX_IDW_CONTROLBAR_LAST and a bar style (CBRS_...) that names
// the edge. The frame places its visible bars in their z-order (FrameWnd::RecalcLayout):
// each takes the whole width (height) left along its edge and the depth CalcFixedLayout
// asks for. At idle time the frame asks each bar to update its controls from the frame's
// command route (OnUpdateCmdUI).
//
// ControlBar is the side of those windows that the frame sees; the bar's class is also a
// framework window (a Wnd, or a Dialog for a dialog bar), whose handle GetBarWindow gives.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

class FrameWnd;
class Wnd;

// Bar styles: the edge a bar docks on, the borders it draws, and how it sizes itself.
constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
// The bits of a creation style that are the bar's (the rest is the window's style).
constexpr DWORD CBRS_ALL = 0x0040FFFF;

// The ids of control bars (the frame places the children with ids in this range).
constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;
constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_REBAR = 0xE804;
constexpr UINT AFX_IDW_DIALOGBAR = 0xE805;

class ControlBar {
public:
    virtual ~ControlBar() = default;

    DWORD GetBarStyle() const { return barStyle_; }
    void SetBarStyle(DWORD style) { barStyle_ = style & CBRS_ALL; }
    // The bar's window.
    virtual HWND GetBarWindow() const = 0;
    // The size the bar asks for: with `stretch` it takes the frame's whole width
    // (`horizontal`) or height, and the depth is what counts.
    virtual SIZE CalcFixedLayout(bool stretch, bool horizontal) = 0;
    // Updates the bar's controls from the command route that starts at `target`.
    virtual void OnUpdateCmdUI(FrameWnd* target, bool disableIfNoHandler) = 0;

protected:
    DWORD barStyle_ = 0;
};

// The control bar of a window (null when the window is none).
ControlBar* ControlBarFromHandle(HWND window);

// Updates the child controls of a window from the command route that starts at `target`:
// each control with an id gets its command's state (enabled, checked, text); a push button
// whose command nobody handles is disabled when `disableIfNoHandler`.
void UpdateDialogControls(HWND window, FrameWnd* target, bool disableIfNoHandler);

}  // namespace platform
