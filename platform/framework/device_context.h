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
// nothing. GetWindowDC makes one over the whole window, frame included (window_non_client.h),
// with coordinates from the window's top left corner. ReleaseDC unbinds and deletes either. While a
// back end is installed, BeginPaint gives a context of it too, limited to the paint rectangle
// (SetPaintClip), which EndPaint releases.
//
// Drawing objects (fonts, pens, brushes, bitmaps, regions) are handles of one kind,
// HGDIOBJ, to which each object's own handle type converts; the drawing layer keeps them.
// GetStockObject gives the fixed handles of the stock objects, which the drawing layer
// describes and which are never deleted.
#pragma once

#include <functional>
#include <memory>

#include "platform/handles.h"
#include "platform/types.h"
#include "platform/window/stored_records.h"
#include "platform/window/window_types.h"

namespace platform {

using HGDIOBJ = HANDLE;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;
constexpr int STOCK_LAST = DEFAULT_GUI_FONT;

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) |
           (static_cast<COLORREF>(blue) << 16);
}

class DrawingContext;

class DeviceContext {
public:
    virtual ~DeviceContext() = default;
    // The drawing back end's context this is, or null: found without a type lookup, since
    // every GDI call asks it.
    virtual DrawingContext* AsDrawingContext() { return nullptr; }
    virtual COLORREF SetTextColor(COLORREF color);
    virtual COLORREF SetBkColor(COLORREF color);
    virtual int SetBkMode(int mode);
    // Limits drawing to the paint rectangle of BeginPaint (client coordinates).
    virtual void SetPaintClip(const RECT& paint);

    COLORREF textColor = RGB(0, 0, 0);
    COLORREF backgroundColor = RGB(255, 255, 255);
    int backgroundMode = OPAQUE;
};

// Gives the object a handle (the object stays the caller's).
HDC BindDeviceContext(DeviceContext* context);
void UnbindDeviceContext(HDC dc);
DeviceContext* DeviceContextFromHandle(HDC dc);

// What a window's context draws on: its client area, or the whole window.
enum class DeviceContextArea { Client, Window };
using DeviceContextFactory =
    std::function<std::unique_ptr<DeviceContext>(HWND window, DeviceContextArea area)>;
// Installs the back end (an empty function restores the base) and returns the previous.
DeviceContextFactory SetDeviceContextFactory(DeviceContextFactory factory);
// Null for a handle that is not a window.
HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
// 1 when the context was released, 0 for a handle GetDC did not give.
int ReleaseDC(HWND window, HDC dc);

// The previous value; CLR_INVALID (or 0 for the mode) for an unknown handle.
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
// The handle of a stock object (WHITE_BRUSH .. DEFAULT_GUI_FONT); null for other numbers.
HGDIOBJ GetStockObject(int object);

}  // namespace platform
