// Device contexts of the drawing layer: memory contexts, the saved-state stack and the
// capabilities of a context.
//
// A memory context (CreateCompatibleDC) draws into the bitmap selected into it, with the
// same back end as the context it is compatible with (a null context: the raster back
// end); it starts with a 1 by 1 bitmap of its own. SaveDC pushes the drawing state
// (objects, colours, modes, clipping, current position) and RestoreDC pops back to a saved
// level (a positive number) or by a count (a negative number).
#pragma once

#include <memory>

#include "platform/framework/device_context.h"
#include "platform/types.h"

namespace platform {

class DrawingContext;

HDC CreateCompatibleDC(HDC dc);
// Deletes a memory context or an adopted one (a window's context goes back through
// ReleaseDC).
BOOL DeleteDC(HDC dc);
// Gives a context made elsewhere (a printer's) a handle that DeleteDC deletes it by.
HDC AdoptDeviceContext(std::unique_ptr<DrawingContext> context);

// The new level (1 for the first save), 0 on failure.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int savedLevel);

// Device capabilities.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;
// Pixels per inch are 96; the resolution is the size of the context's surface; the
// physical page values are 0 (a printer's context answers its own, see DeviceCaps).
int GetDeviceCaps(HDC dc, int index);

// number * numerator / denominator rounded to the nearest, -1 when the denominator is 0.
int MulDiv(int number, int numerator, int denominator);

}  // namespace platform
