// Lines, shapes, rectangle fills and icons on device contexts.
#include "platform/drawing/shapes.h"

#include <cstdint>
#include <optional>
#include <variant>

#include "platform/drawing/drawing_context.h"
#include "platform/drawing/paint_helpers.h"
#include "platform/drawing/system_colors.h"

namespace platform {
namespace {

// Icons are drawn scaled up to this many pixels a side.
constexpr int kMaxIconSide = 1024;
// The DST_ part of DrawStateW's flags.
constexpr UINT kDrawStateTypeMask = 0x000F;

// The icon's image at width x height (0: its own size); nothing for a handle that is no
// icon or a size beyond the limit.
std::optional<PixelImage> ScaledIcon(HICON icon, int width, int height) {
    // Icons are held as bitmap objects, so that is the type looked for. Each side falls back by
    // itself: asking for 32 x 0 of a 16 x 16 icon gives 32 x 16. The limit applies to the
    // requested size, not to the icon's own.
    std::optional<GdiObject> found = FindGdiObject(icon);
    if (!found || !std::holds_alternative<BitmapObject>(*found) || width > kMaxIconSide ||
        height > kMaxIconSide) {
        return std::nullopt;
    }
    const PixelImage& image = *std::get<BitmapObject>(*found).image;
    return ScaledImage(image, width > 0 ? width : image.width, height > 0 ? height : image.height);
}

// A pixel (premultiplied) that is mostly opaque and not light: part of the icon's shape.
bool IsInk(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    // Besides dropping faint pixels, this keeps alpha from being zero in the divisions below.
    if (alpha < 128) {
        return false;
    }
    // Undoes the premultiplication, so that a half-transparent pixel is judged by its real colour:
    // a stored 64 at alpha 128 is 64 * 255 / 128 = 127.
    const std::uint32_t red = ((pixel >> 16) & 0xFF) * 255 / alpha;
    const std::uint32_t green = ((pixel >> 8) & 0xFF) * 255 / alpha;
    const std::uint32_t blue = (pixel & 0xFF) * 255 / alpha;
    // The weights add up to 1000, so the sum is the brightness times 1000 and needs no division. A
    // grey of 191 is still ink, 192 is not.
    return red * 299 + green * 587 + blue * 114 < 192 * 1000;
}

}  // namespace

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr) {
        return FALSE;
    }
    // The old position has to be handed out before it is overwritten.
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
    // The position advances even with a null pen, so a following LineTo starts from here either
    // way.
    context->position = POINT{x, y};
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    DrawingContext* context = DrawingContextOf(dc);
    // An empty or inverted rectangle is a success that draws nothing; only a missing context gives
    // FALSE.
    if (context == nullptr || right <= left || bottom <= top) {
        return context != nullptr ? TRUE : FALSE;
    }
    const BrushObject brush = context->Brush();
    // The interior goes first and covers the full rectangle, border pixels included, so the
    // outline must be painted after it to stay visible.
    if (!brush.hollow) {
        context->PaintFill(RECT{left, top, right, bottom}, brush.color);
    }
    const PenObject pen = context->Pen();
    if (pen.style != PS_NULL) {
        // The corners are the last pixels inside: for 0, 0, 10, 10 they run from 0 to 9. The
        // hollow brush keeps the polygon from filling the interior a second time.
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
    // Fewer than two points make no line, so such a call fails before the array is read.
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
    // The brush is resolved before anything is drawn, and one that gives no result makes the call
    // return 0.
    std::optional<BrushObject> fill = BrushOrSystemColor(brush);
    if (context == nullptr || rect == nullptr || !fill) {
        return 0;
    }
    // A hollow brush or an empty rectangle paints nothing but still counts as success.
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

// The unnamed parameters (step, flicker-free brush and flags) have no effect: the icon is painted
// straight onto the context whatever they hold.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT) {
    DrawingContext* context = DrawingContextOf(dc);
    const std::optional<PixelImage> scaled = ScaledIcon(icon, width, height);
    if (context == nullptr || !scaled) {
        return FALSE;
    }
    context->PaintImage(POINT{x, y}, *scaled, RECT{0, 0, scaled->width, scaled->height}, 0, 0);
    return TRUE;
}

BOOL DrawStateW(HDC dc, HBRUSH, DRAWSTATEPROC output, LPARAM data, WPARAM, int x, int y, int cx,
                int cy, UINT flags) {
    const auto icon = reinterpret_cast<HICON>(data);
    // An output procedure is refused even together with DST_ICON, as `data` would then not have to
    // be an icon handle.
    if (output != nullptr || (flags & kDrawStateTypeMask) != DST_ICON) {
        return FALSE;
    }
    if ((flags & DSS_DISABLED) == 0) {
        return DrawIconEx(dc, x, y, icon, cx, cy, 0, nullptr, DI_NORMAL);
    }
    DrawingContext* context = DrawingContextOf(dc);
    const std::optional<PixelImage> scaled = ScaledIcon(icon, cx, cy);
    if (context == nullptr || !scaled) {
        return FALSE;
    }
    // The shape is the icon's opaque pixels that are not light (a light part of a picture
    // would vanish into the face anyway): raised in the highlight colour one pixel right
    // and down, then in the shadow colour in place, as an etched picture of the icon.
    PixelImage highlight(scaled->width, scaled->height, 0);
    // Both images start with all pixels 0, which is zero alpha, so places without ink stay
    // transparent and only the shape is drawn.
    PixelImage shadow(scaled->width, scaled->height, 0);
    const std::uint32_t light = OpaquePixel(GetSysColor(COLOR_3DHILIGHT));
    const std::uint32_t dark = OpaquePixel(GetSysColor(COLOR_3DSHADOW));
    // One pass marks the same pixels in both images, so the two layers differ only in colour and,
    // when painted, in position.
    for (std::size_t index = 0; index < scaled->pixels.size(); ++index) {
        if (IsInk(scaled->pixels[index])) {
            highlight.pixels[index] = light;
            shadow.pixels[index] = dark;
        }
    }
    const RECT whole{0, 0, scaled->width, scaled->height};
    // The highlight must be painted first, as the shadow then covers most of it. For ink in
    // columns 0..9 the highlight takes 1..10 and the shadow 0..9, leaving a light edge in column
    // 10; in the other order the highlight would hide the shadow.
    context->PaintImage(POINT{x + 1, y + 1}, highlight, whole, 0, 0);
    context->PaintImage(POINT{x, y}, shadow, whole, 0, 0);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    // Zero for both sides asks for the icon's own size.
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

}  // namespace platform
