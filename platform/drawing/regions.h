// Regions and clipping. A region is a set of pixels made of rectangles; regions combine
// (intersection, union, exclusive or, difference) into any such set, and a context's clip
// region limits what every drawing call changes.
//
// Results of the region calls: NULLREGION (empty), SIMPLEREGION (one rectangle),
// COMPLEXREGION (more), or RGN_ERROR for a handle that is no region. A context starts
// without a clip region (all of its surface); SelectClipRgn copies a region into it (null:
// none again), IntersectClipRect and ExcludeClipRect narrow it. Clip coordinates are the
// context's own. The paint context of BeginPaint starts clipped to the paint rectangle.
#pragma once

#include "platform/framework/device_context.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

struct HRGN__;
using HRGN = HRGN__*;

constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// An empty rectangle gives an empty region; swapped edges are put in order.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// destination = first op second (second unused with RGN_COPY); the destination may be one
// of the sources.
int CombineRgn(HRGN destination, HRGN first, HRGN second, int mode);
BOOL PtInRegion(HRGN region, int x, int y);
// The bounding box (all zero for an empty region).
int GetRgnBox(HRGN region, RECT* box);
BOOL EqualRgn(HRGN first, HRGN second);
int OffsetRgn(HRGN region, int dx, int dy);

int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
// The bounding box of what can be drawn: the clip region's, or the surface's without one.
int GetClipBox(HDC dc, RECT* box);
// 1 with a copy of the clip region in `region` (which must exist), 0 without a clip
// region, -1 on failure.
int GetClipRgn(HDC dc, HRGN region);
BOOL RectVisible(HDC dc, const RECT* rect);

}  // namespace platform
