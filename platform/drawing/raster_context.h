// The raster back end: a device context that draws into 32-bit pixels with cairo (shapes)
// and pango (text), and copies and blends pixels itself (block transfers, images).
#pragma once

#include <memory>

#include "platform/drawing/drawing_context.h"

namespace platform {

class RasterContext : public DrawingContext {
public:
    RasterContext(std::shared_ptr<PixelImage> surface, bool memory);

    std::unique_ptr<DrawingContext> MakeMemoryContext() override;

    void PaintFill(const RECT& rect, COLORREF color) override;
    void PaintInvert(const RECT& rect) override;
    void PaintLines(const std::vector<POINT>& points, const PenObject& pen) override;
    void PaintPolygon(const std::vector<POINT>& points, const PenObject& pen,
                      const BrushObject& brush) override;
    void PaintEllipse(const RECT& bounds, const PenObject& pen, const BrushObject& brush) override;
    void PaintText(POINT origin, std::u16string_view text, const LOGFONTW& font, COLORREF color,
                   const std::vector<int>& advances) override;
    void PaintBlock(const RECT& dest, DrawingContext* source, const RECT& sourceRect, DWORD rop,
                    COLORREF pattern) override;
    void PaintImage(POINT dest, const PixelImage& image, const RECT& part, COLORREF blend,
                    int percent) override;

    TEXTMETRICW Metrics(const LOGFONTW& font) override;
    int TextWidth(const LOGFONTW& font, std::u16string_view text) override;
    std::u16string FaceOf(const LOGFONTW& font) override;
};

// How many cairo contexts the raster back end made so far: one for each surface (and place of
// its pixels) a thread draws shapes or text on, kept for the primitives that follow, rather
// than one for each primitive.
std::size_t RasterCanvasesMade();

// A memory context of the raster back end (the model of CreateCompatibleDC(nullptr)).
std::unique_ptr<DrawingContext> MakeRasterMemoryContext();

}  // namespace platform
