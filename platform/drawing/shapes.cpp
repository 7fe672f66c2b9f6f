// Lines, shapes, rectangle fills and icons on device contexts.
#include "platform/drawing/shapes.h"

#include <cstdint>

#include "platform/drawing/drawing_context.h"
#include "platform/drawing/paint_helpers.h"
#include "platform/drawing/system_colors.h"

namespace platform {
namespace {

// Icons are drawn scaled up to this many pixels a side.
constexpr int kMaxIconSide = 1024;

}  // namespace

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr) {
        return FALSE;
    }
    if (previous != nullptr) {
        *previous = context->position;
    }
    context->position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr) {
        return FALSE;
    }
    const PenObject pen = context->Pen();
    if (pen.style != PS_NULL) {
        context->PaintLines({context->position, POINT{x, y}}, pen);
    }
    context->position = POINT{x, y};
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr || right <= left || bottom <= top) {
        return context != nullptr ? TRUE : FALSE;
    }
    const BrushObject brush = context->Brush();
    if (!brush.hollow) {
        context->PaintFill(RECT{left, top, right, bottom}, brush.color);
    }
    const PenObject pen = context->Pen();
    if (pen.style != PS_NULL) {
        context->PaintPolygon({POINT{left, top}, POINT{right - 1, top},
                               POINT{right - 1, bottom - 1}, POINT{left, bottom - 1}},
                              pen, BrushObject{true, 0});
    }
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr) {
        return FALSE;
    }
    if (right > left && bottom > top) {
        context->PaintEllipse(RECT{left, top, right, bottom}, context->Pen(), context->Brush());
    }
    return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr || points == nullptr || count < 2) {
        return FALSE;
    }
    context->PaintPolygon(std::vector<POINT>(points, points + count), context->Pen(),
                          context->Brush());
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr || points == nullptr || count < 2) {
        return FALSE;
    }
    const PenObject pen = context->Pen();
    if (pen.style != PS_NULL) {
        context->PaintLines(std::vector<POINT>(points, points + count), pen);
    }
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DrawingContext* context = DrawingContextOf(dc);
    std::optional<BrushObject> fill = BrushOrSystemColor(brush);
    if (context == nullptr || rect == nullptr || !fill) {
        return 0;
    }
    if (!fill->hollow && rect->right > rect->left && rect->bottom > rect->top) {
        context->PaintFill(*rect, fill->color);
    }
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DrawingContext* context = DrawingContextOf(dc);
    std::optional<BrushObject> fill = BrushOrSystemColor(brush);
    if (context == nullptr || rect == nullptr || !fill) {
        return 0;
    }
    if (!fill->hollow && rect->right > rect->left && rect->bottom > rect->top) {
        PaintFrame(*context, *rect, fill->color);
    }
    return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr || rect == nullptr) {
        return FALSE;
    }
    if (rect->right > rect->left && rect->bottom > rect->top) {
        context->PaintInvert(*rect);
    }
    return TRUE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT) {
    DrawingContext* context = DrawingContextOf(dc);
    std::optional<GdiObject> found = FindGdiObject(icon);
    if (context == nullptr || !found || !std::holds_alternative<BitmapObject>(*found)) {
        return FALSE;
    }
    const PixelImage& image = *std::get<BitmapObject>(*found).image;
    if (width > kMaxIconSide || height > kMaxIconSide) {
        return FALSE;
    }
    const PixelImage scaled =
        ScaledImage(image, width > 0 ? width : image.width, height > 0 ? height : image.height);
    context->PaintImage(POINT{x, y}, scaled, RECT{0, 0, scaled.width, scaled.height}, 0, 0);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

}  // namespace platform
