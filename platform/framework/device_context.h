// Device contexts: the handle (HDC) through which windows draw, bound to a DeviceContext
// object whose back end is chosen at run time (the drawing layer provides the raster and
// recording back ends; the window back end draws through them).
//
// This base keeps the drawing state that the framework's messages set (text colour,
// background mode and colour); a back end derives from it and draws. Handles are valid
// from BindDeviceContext until UnbindDeviceContext; calls on an unknown handle fail.
//
// GetDC makes a window's device context with the back end installed at run time
// (SetDeviceContextFactory); without one it is this base, which keeps state and draws
// nothing. ReleaseDC unbinds and deletes it.
#pragma once

#include <functional>
#include <memory>

#include "platform/framework/common_dialogs.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

struct HGDIOBJ__;
using HGDIOBJ = HGDIOBJ__*;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int NULL_BRUSH = 5;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) |
           (static_cast<COLORREF>(blue) << 16);
}

class DeviceContext {
public:
    virtual ~DeviceContext() = default;
    virtual COLORREF SetTextColor(COLORREF color);
    virtual COLORREF SetBkColor(COLORREF color);
    virtual int SetBkMode(int mode);

    COLORREF textColor = RGB(0, 0, 0);
    COLORREF backgroundColor = RGB(255, 255, 255);
    int backgroundMode = OPAQUE;
};

// Gives the object a handle (the object stays the caller's).
HDC BindDeviceContext(DeviceContext* context);
void UnbindDeviceContext(HDC dc);
DeviceContext* DeviceContextFromHandle(HDC dc);

using DeviceContextFactory = std::function<std::unique_ptr<DeviceContext>(HWND window)>;
// Installs the back end (an empty function restores the base) and returns the previous.
DeviceContextFactory SetDeviceContextFactory(DeviceContextFactory factory);
// Null for a handle that is not a window.
HDC GetDC(HWND window);
// 1 when the context was released, 0 for a handle GetDC did not give.
int ReleaseDC(HWND window, HDC dc);

// The previous value; CLR_INVALID (or 0 for the mode) for an unknown handle.
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
// The stock objects: NULL_BRUSH (paints nothing); null for others.
HGDIOBJ GetStockObject(int object);

}  // namespace platform
