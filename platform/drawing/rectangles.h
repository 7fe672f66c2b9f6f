// Rectangle arithmetic: the small calls that controls and painting use to place things.
// A rectangle is empty when its right is not beyond its left or its bottom not below its
// top; the results of intersections and unions of empty rectangles are all zero.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* first, const RECT* second);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);
BOOL PtInRect(const RECT* rect, POINT point);
// TRUE when the result is not empty.
BOOL IntersectRect(RECT* result, const RECT* first, const RECT* second);
BOOL UnionRect(RECT* result, const RECT* first, const RECT* second);
BOOL SubtractRect(RECT* result, const RECT* first, const RECT* second);

}  // namespace platform
