// Region handles and the clip region of contexts.
#include "platform/drawing/regions.h"

#include <algorithm>

#include "platform/drawing/drawing_context.h"
#include "platform/drawing/gdi_object_table.h"
#include "platform/errors.h"

namespace platform {
namespace {

// Implements region handles and the clip region of a context on top of RegionSet. A call turns its
// handle into a copy of the stored set through RegionOf, works on that copy, and, where it changes
// a region, writes the result back under the same handle with StoreRegion. Nothing reaches the
// handle before that store, so a failed lookup leaves regions as they were. The clip calls go
// through the DrawingContext instead, whose clip region is optional: none at all differs from an
// empty one. KindOf turns a set into the result code.
std::optional<RegionSet> RegionOf(HRGN region) {
    std::optional<GdiObject> found = FindGdiObject(region);
    if (!found || !std::holds_alternative<RegionObject>(*found)) {
        return std::nullopt;
    }
    return std::get<RegionObject>(*found).region;
}

// Counting rectangles is enough because the set is canonical: two touching rectangles of equal
// height are merged into one and give SIMPLEREGION, while an L shape needs two and gives
// COMPLEXREGION.
int KindOf(const RegionSet& region) {
    if (region.IsEmpty()) {
        return NULLREGION;
    }
    return region.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Sorts the edges on each axis by itself: (10, 0, 2, 5) becomes left 2, top 0, right 10, bottom 5.
// Without it RegionSet would take the inverted rectangle as empty.
RECT Ordered(int left, int top, int right, int bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
}

// The clip region of a context as it is (the surface when it has none).
RegionSet ClipOrSurface(const DrawingContext& context) {
    return context.ClipRegion() ? *context.ClipRegion() : RegionSet(context.SurfaceRect());
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return static_cast<HRGN>(
        AddGdiObject(RegionObject{RegionSet(Ordered(left, top, right, bottom))}));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CombineRgn(HRGN destination, HRGN first, HRGN second, int mode) {
    std::optional<RegionSet> a = RegionOf(first);
    // With RGN_COPY the second handle is never looked up, so it may be null; reusing the first set
    // lets the check below pass.
    std::optional<RegionSet> b = mode == RGN_COPY ? a : RegionOf(second);
    // The destination must already be a region, since the result replaces its contents and no new
    // handle is made.
    if (!RegionOf(destination) || !a || !b || mode < RGN_AND || mode > RGN_COPY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return RGN_ERROR;
    }
    RegionSet result = *a;
    switch (mode) {
        case RGN_AND:
            result = RegionSet::Combine(*a, *b, RegionSet::Operation::Intersect);
            break;
        case RGN_OR:
            result = RegionSet::Combine(*a, *b, RegionSet::Operation::Union);
            break;
        case RGN_XOR:
            result = RegionSet::Combine(*a, *b, RegionSet::Operation::ExclusiveOr);
            break;
        case RGN_DIFF:
            result = RegionSet::Combine(*a, *b, RegionSet::Operation::Difference);
            break;
        // RGN_COPY lands here and keeps the copy of the first set.
        default:
            break;
    }
    StoreRegion(destination, result);
    return KindOf(result);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    std::optional<RegionSet> set = RegionOf(region);
    return set && set->Contains(x, y) ? TRUE : FALSE;
}

int GetRgnBox(HRGN region, RECT* box) {
    std::optional<RegionSet> set = RegionOf(region);
    if (!set || box == nullptr) {
        return RGN_ERROR;
    }
    *box = set->Box();
    return KindOf(*set);
}

BOOL EqualRgn(HRGN first, HRGN second) {
    std::optional<RegionSet> a = RegionOf(first);
    std::optional<RegionSet> b = RegionOf(second);
    // Comparing rectangle lists compares pixels, thanks to the canonical form. A handle that is no
    // region equals nothing, not even itself.
    return a && b && *a == *b ? TRUE : FALSE;
}

int OffsetRgn(HRGN region, int dx, int dy) {
    std::optional<RegionSet> set = RegionOf(region);
    if (!set) {
        return RGN_ERROR;
    }
    set->Offset(dx, dy);
    StoreRegion(region, *set);
    return KindOf(*set);
}

int SelectClipRgn(HDC dc, HRGN region) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr) {
        return RGN_ERROR;
    }
    if (region == nullptr) {
        context->SetClipRegion(std::nullopt);
        return SIMPLEREGION;
    }
    std::optional<RegionSet> set = RegionOf(region);
    if (!set) {
        return RGN_ERROR;
    }
    // The kind is read before the set is moved into the context; afterwards `set` no longer holds
    // a usable value.
    const int kind = KindOf(*set);
    context->SetClipRegion(std::move(set));
    return kind;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr) {
        return RGN_ERROR;
    }
    // The edges are not put in order here, so an inverted rectangle counts as empty and leaves an
    // empty clip region, through which nothing is drawn.
    context->SetClipRegion(RegionSet::Combine(ClipOrSurface(*context),
                                              RegionSet(RECT{left, top, right, bottom}),
                                              RegionSet::Operation::Intersect));
    return KindOf(*context->ClipRegion());
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr) {
        return RGN_ERROR;
    }
    // Without a clip region the surface is the starting set, so the context has one of its own
    // from here on. Cutting columns 10 to 19 out of a surface 30 wide, over its full height,
    // leaves two rectangles: COMPLEXREGION.
    context->SetClipRegion(RegionSet::Combine(ClipOrSurface(*context),
                                              RegionSet(RECT{left, top, right, bottom}),
                                              RegionSet::Operation::Difference));
    return KindOf(*context->ClipRegion());
}

int GetClipBox(HDC dc, RECT* box) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr || box == nullptr) {
        return RGN_ERROR;
    }
    const RegionSet& clip = context->Clip();
    *box = clip.Box();
    return KindOf(clip);
}

int GetClipRgn(HDC dc, HRGN region) {
    DrawingContext* context = DrawingContextOf(dc);
    // The region handle is checked first, so a wrong one gives -1 even when the context has no
    // clip region.
    if (context == nullptr || !RegionOf(region)) {
        return -1;
    }
    if (!context->ClipRegion()) {
        return 0;
    }
    StoreRegion(region, *context->ClipRegion());
    return 1;
}

BOOL RectVisible(HDC dc, const RECT* rect) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr || rect == nullptr) {
        return FALSE;
    }
    // Tests against the rectangles of the clip, not its bounding box: a rectangle lying wholly in
    // an excluded hole is not visible.
    const RegionSet inside =
        RegionSet::Combine(context->Clip(), RegionSet(*rect), RegionSet::Operation::Intersect);
    return inside.IsEmpty() ? FALSE : TRUE;
}

}  // namespace platform
