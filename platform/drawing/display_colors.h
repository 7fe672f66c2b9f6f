// The colours the display can show: its depth in bits per pixel (32 unless set otherwise,
// as tests do to see a shallow display), which every device context answers as BITSPIXEL,
// and the nearest colour a context can show to a given one.
#pragma once

#include "platform/types.h"
#include "platform/window/stored_records.h"
#include "platform/window/window_types.h"

namespace platform {

// 1-32 bits; other values are ignored. Any thread.
void SetDisplayColorDepth(int bitsPerPixel);
int GetDisplayColorDepth();

// The colour itself from 24 bits up; with 15 or 16 bits each channel cut to its 5 (green
// 6 with 16) top bits, which are repeated below them; with 8 bits or fewer the nearest of
// the 20 colours of the system palette. CLR_INVALID for a handle that is no context.
COLORREF GetNearestColor(HDC dc, COLORREF color);

}  // namespace platform
