// The device context of the drawing layer: the drawing state that the GDI calls set
// (selected objects, current position, clipping, saved states) over a back end that puts
// primitives on a surface. The recording and raster back ends derive from it.
//
// The GDI calls resolve handles and state into primitives (solid rectangles, inversions,
// lines, polygons, ellipses, text runs, block transfers and images) with plain values, so
// that a back end never sees a handle. Every primitive is limited to Clip(): the surface,
// the paint rectangle and the clip region together.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/gdi_object_table.h"
#include "platform/drawing/region_set.h"
#include "platform/drawing/text_output.h"
#include "platform/framework/device_context.h"

namespace platform {

class DrawingContext : public DeviceContext {
public:
    // A memory context draws into its selected bitmap; a window context into a surface of
    // the given size (`surface` may be null where the back end keeps no pixels).
    DrawingContext(std::shared_ptr<PixelImage> surface, SIZE size, bool memory);

    void SetPaintClip(const RECT& paint) override;
    DrawingContext* AsDrawingContext() override { return this; }

    // --- State used by the GDI calls --------------------------------------------------
    HGDIOBJ font;
    HGDIOBJ pen;
    HGDIOBJ brush;
    POINT position{0, 0};

    // The clip region that SelectClipRgn and its kin set; none: everything.
    const std::optional<RegionSet>& ClipRegion() const { return clip_; }
    void SetClipRegion(std::optional<RegionSet> region);

    bool IsMemory() const { return memory_; }
    HBITMAP SelectedBitmap() const { return bitmap_; }
    // Makes the bitmap the surface of a memory context; the previous bitmap.
    HBITMAP SelectBitmap(HBITMAP bitmap, std::shared_ptr<PixelImage> image);
    SIZE SurfaceSize() const { return size_; }
    const std::shared_ptr<PixelImage>& Surface() const { return surface_; }
    // Where the surface lies in the context's coordinates: from SurfaceOrigin(), of
    // SurfaceSize(). A context may draw on a surface that holds only part of what its
    // coordinates span (a window's frame without its client area): drawing beyond it is
    // clipped away.
    POINT SurfaceOrigin() const { return origin_; }
    RECT SurfaceRect() const {
        return RECT{origin_.x, origin_.y, origin_.x + size_.cx, origin_.y + size_.cy};
    }
    void PlaceSurface(POINT origin);
    // What drawing may change: the surface within the paint rectangle and clip region. It is
    // worked out when one of those changes, so that a primitive reads it as it is.
    const RegionSet& Clip() const { return drawable_; }
    // GetDeviceCaps of the context (gdi_contexts.h): a screen's by default; a printer's
    // context answers with its page.
    virtual int DeviceCaps(int index) const;

    int Save();
    bool Restore(int level);

    // The selected objects as values (the defaults where a handle is gone).
    LOGFONTW Font() const;
    PenObject Pen() const;
    BrushObject Brush() const;

    // --- The back end -------------------------------------------------------------------
    virtual std::unique_ptr<DrawingContext> MakeMemoryContext() = 0;

    virtual void PaintFill(const RECT& rect, COLORREF color) = 0;
    virtual void PaintInvert(const RECT& rect) = 0;
    // Connected lines through the points.
    virtual void PaintLines(const std::vector<POINT>& points, const PenObject& pen) = 0;
    virtual void PaintPolygon(const std::vector<POINT>& points, const PenObject& pen,
                              const BrushObject& brush) = 0;
    virtual void PaintEllipse(const RECT& bounds, const PenObject& pen,
                              const BrushObject& brush) = 0;
    // Characters in `color`, the first cell's top-left corner at `origin`; `advances`
    // (empty: the font's own) places each following character.
    virtual void PaintText(POINT origin, std::u16string_view text, const LOGFONTW& font,
                           COLORREF color, const std::vector<int>& advances) = 0;
    // The source rectangle of `source` (null for none) scaled to `dest` and combined by
    // the raster operation with the pattern colour (null brush: no pattern, black).
    virtual void PaintBlock(const RECT& dest, DrawingContext* source, const RECT& sourceRect,
                            DWORD rop, COLORREF pattern) = 0;
    // Part of an image blended over the surface at `dest` (its own size), optionally
    // mixed with a colour by `percent`.
    virtual void PaintImage(POINT dest, const PixelImage& image, const RECT& part, COLORREF blend,
                            int percent) = 0;

    virtual TEXTMETRICW Metrics(const LOGFONTW& font) = 0;
    virtual int TextWidth(const LOGFONTW& font, std::u16string_view text) = 0;
    virtual std::u16string FaceOf(const LOGFONTW& font) = 0;

protected:
    std::shared_ptr<PixelImage> surface_;
    SIZE size_;
    POINT origin_{0, 0};

private:
    // Works out Clip() afresh.
    void UpdateClip();

    struct SavedState {
        HGDIOBJ font;
        HGDIOBJ pen;
        HGDIOBJ brush;
        POINT position;
        std::optional<RegionSet> clip;
        COLORREF textColor;
        COLORREF backgroundColor;
        int backgroundMode;
    };

    bool memory_;
    HBITMAP bitmap_ = nullptr;
    std::optional<RegionSet> paintClip_;
    std::optional<RegionSet> clip_;
    RegionSet drawable_;
    std::vector<SavedState> saved_;
};

// The measurements that follow from a font request alone (weight, style, character range,
// 96 pixels per inch, a scalable font of fixed pitch); the back ends add the sizes.
TEXTMETRICW RequestedMetrics(const LOGFONTW& font);

// The drawing context of a handle, or null (unknown handle, or a context without a back
// end).
DrawingContext* DrawingContextOf(HDC dc);

}  // namespace platform
