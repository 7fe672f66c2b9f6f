// Small pieces shared by the drawing calls: brushes given as system colours, frames of
// solid rectangles, clipping narrowed for one call, and images scaled to a size.
#pragma once

#include <optional>

#include "platform/drawing/drawing_context.h"

namespace platform {

// A brush handle, or a system colour + 1 in its place (as window classes give them).
std::optional<BrushObject> BrushOrSystemColor(HBRUSH brush);
// A one-pixel frame just inside the rectangle.
void PaintFrame(DrawingContext& context, const RECT& rect, COLORREF color);
// Narrows a context's clip region to a rectangle for the guard's lifetime.
class ScopedClipNarrowing {
public:
    ScopedClipNarrowing(DrawingContext& context, const RECT& rect);
    ScopedClipNarrowing(const ScopedClipNarrowing&) = delete;
    ScopedClipNarrowing& operator=(const ScopedClipNarrowing&) = delete;
    ~ScopedClipNarrowing();

private:
    DrawingContext& context_;
    std::optional<RegionSet> saved_;
};

// The image scaled to width x height, each pixel from its nearest source pixel.
PixelImage ScaledImage(const PixelImage& image, int width, int height);

}  // namespace platform
