// Shared pieces of the drawing calls.
#include "platform/drawing/paint_helpers.h"

#include <cstdint>

#include "platform/drawing/system_colors.h"

namespace platform {

// Gives the drawing calls their common steps: resolving a brush, painting a frame from fills,
// narrowing the clip and resizing an image. A brush value from 1 to COLOR_MENUBAR + 1 is taken as
// a colour index plus one, so 1 means index 0; any other value, null included, is looked up as a
// handle. An empty result means there is no such brush.
std::optional<BrushObject> BrushOrSystemColor(HBRUSH brush) {
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value >= 1 && value <= static_cast<std::uintptr_t>(COLOR_MENUBAR) + 1) {
        if (GetSysColorBrush(static_cast<int>(value) - 1) == nullptr) {
            return std::nullopt;
        }
        return BrushObject{false, GetSysColor(static_cast<int>(value) - 1)};
    }
    std::optional<GdiObject> found = FindGdiObject(brush);
    if (!found || !std::holds_alternative<BrushObject>(*found)) {
        return std::nullopt;
    }
    return std::get<BrushObject>(*found);
}

// The edges do not overlap: for a rectangle 10 wide and 5 high, the top fills row 0, the bottom
// row 4 and the sides rows 1 to 3. The size checks keep a rectangle one pixel high or wide from
// being painted twice.
void PaintFrame(DrawingContext& context, const RECT& rect, COLORREF color) {
    context.PaintFill(RECT{rect.left, rect.top, rect.right, rect.top + 1}, color);
    if (rect.bottom - rect.top > 1) {
        context.PaintFill(RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
    }
    if (rect.bottom - rect.top > 2) {
        context.PaintFill(RECT{rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1}, color);
        if (rect.right - rect.left > 1) {
            context.PaintFill(RECT{rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1},
                              color);
        }
    }
}

ScopedClipNarrowing::ScopedClipNarrowing(DrawingContext& context, const RECT& rect)
    : context_(context), saved_(context.ClipRegion()) {
    // With no clip region set, the narrowing starts from the whole surface.
    context.SetClipRegion(RegionSet::Combine(saved_ ? *saved_ : RegionSet(context.SurfaceRect()),
                                             RegionSet(rect), RegionSet::Operation::Intersect));
}

ScopedClipNarrowing::~ScopedClipNarrowing() {
    // An unset region is restored as unset. Guards on one context must end in reverse order, or an
    // older clip would be overwritten.
    context_.SetClipRegion(std::move(saved_));
}

PixelImage ScaledImage(const PixelImage& image, int width, int height) {
    if (width == image.width && height == image.height) {
        return image;
    }
    PixelImage scaled(width, height, 0);
    for (int y = 0; y < height; ++y) {
        // Rounding down keeps the index below the source size: from 32 rows to 16, row 15 reads
        // row 30. The product is taken in 64 bits so that it cannot overflow an int.
        const int sourceY = static_cast<int>(static_cast<long long>(y) * image.height / height);
        for (int x = 0; x < width; ++x) {
            const int sourceX = static_cast<int>(static_cast<long long>(x) * image.width / width);
            scaled.pixels[y * width + x] = image.pixels[sourceY * image.width + sourceX];
        }
    }
    return scaled;
}

}  // namespace platform
