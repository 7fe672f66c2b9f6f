// Drawing objects: fonts, pens, brushes and bitmaps, made, selected into device contexts
// and deleted through their handles.
//
// Every object handle converts to HGDIOBJ. SelectObject puts an object into a context and
// returns the one of its kind that it replaces (null when the handle is no object or the
// context is unknown); a region goes to SelectClipRgn (regions.h). A bitmap can only be
// selected into a memory context (CreateCompatibleDC).
// DeleteObject frees an object; it fails for an unknown handle and does nothing (and
// succeeds) for a stock object, a system-colour brush or a resource bitmap. Deleting an
// object that a context still holds is allowed: the context then draws with the default
// object of that kind.
//
// Fonts are requests (LOGFONTW): a back end gives each the nearest face it has, never none.
// Bitmaps hold 32-bit pixels with alpha; bitmaps loaded from resources (LoadBitmapW) and
// icons can be selected and drawn like the others.
#pragma once

#include "platform/framework/device_context.h"
#include "platform/framework/resource_images.h"
#include "platform/types.h"
#include "platform/window/stored_records.h"
#include "platform/window/window_types.h"

namespace platform {

struct HFONT__;
using HFONT = HFONT__*;
struct HPEN__;
using HPEN = HPEN__*;

// Font weights.
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_THIN = 100;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_HEAVY = 900;

// Character sets, pitches and families of a font request.
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE OEM_CHARSET = 255;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

// A font request (lfHeight < 0: the character height in pixels; > 0: the cell height;
// 0: a default size).
HFONT CreateFontIndirectW(const LOGFONTW* request);
// Pen width 0 draws one pixel wide.
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
// A bitmap of 32 bits per pixel (others are refused), its rows top-down in 0x00RRGGBB
// (the bits may be null: black). Width and height from 1 to 16384.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// A bitmap for drawing in memory and copying to the context.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);

// The request a font was made from: FALSE for a handle that is no font.
BOOL GetFontRequest(HFONT font, LOGFONTW* request);
// A bitmap's size in pixels: FALSE for a handle that is no bitmap.
BOOL GetBitmapSize(HBITMAP bitmap, SIZE* size);

}  // namespace platform
