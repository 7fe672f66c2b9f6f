// Device contexts of the drawing layer: memory contexts, the saved-state stack and the
// capabilities of a context.
//
// A memory context (CreateCompatibleDC) draws into the bitmap selected into it, with the
// same back end as the context it is compatible with (a null context: the raster back
// end); it starts with a 1 by 1 bitmap of its own. SaveDC pushes the drawing state
// (objects, colours, modes, clipping, current position) and RestoreDC pops back to a saved
// level (a positive number) or by a count (a negative number).
#pragma once

#include "platform/framework/device_context.h"
#include "platform/types.h"

namespace platform {

HDC CreateCompatibleDC(HDC dc);
// Deletes a memory context (a window's context goes back through ReleaseDC).
BOOL DeleteDC(HDC dc);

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
// Pixels per inch are 96; the resolution is the size of the context's surface.
int GetDeviceCaps(HDC dc, int index);

// number * numerator / denominator rounded to the nearest, -1 when the denominator is 0.
int MulDiv(int number, int numerator, int denominator);

}  // namespace platform
