// What a top-level window shows, composed from the pixels each of its windows keeps (the
// raster back end paints every window into pixels of its own: those of its client area,
// and those of its frame, FrameAreaOnPicture).
//
// Order: parent under child, siblings bottom to top (each with everything inside it),
// see-through children (WS_EX_TRANSPARENT, such as group boxes) beneath their other
// siblings, a child's frame under its client area; each child limited to its parent's
// client area. Pixels are laid
// over what lies beneath by their alpha: a child's pixels start clear and each of its
// paints clears what it paints first (WindowPixelsContext), so that where a child paints
// nothing (a label on no background, the inside of a group box) its parent shows.
//
// Each pixel of the picture is written once where it can be: what lies under the opaque
// rows of a window's client area or of its frame's parts (a terminal view and its scroll
// bar over the frame window) is left out, and the client area's opaque rows are copied
// without looking at their alpha.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/drawing/gdi_object_table.h"
#include "platform/drawing/raster_context.h"
#include "platform/drawing/region_set.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// The pixels a window keeps for its client area (`frame` false) or its whole window; null
// for none.
using WindowPixelsLookup =
    std::function<std::shared_ptr<const PixelImage>(HWND window, bool frame)>;

// The pixels a picture is composed into, wherever they live (a picture's own, or memory
// shared with the X server): `height` rows of `width` pixels, one after another.
struct PixelRows {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

inline PixelRows RowsOf(PixelImage& image) {
    return PixelRows{image.pixels.data(), image.width, image.height};
}

// One window's pixels laid over a part of the picture.
struct PixelLayer {
    std::shared_ptr<const PixelImage> pixels;
    POINT origin{};       // where the pixels' top-left corner lies on the picture
    RECT area{};          // the part laid, in picture coordinates
    bool opaque = false;  // every pixel laid is opaque: copied as it is
};

// What makes up `area` of a picture whose top-left corner lies at `origin` on the screen:
// `root`'s pixels (its frame's too, when it keeps them) and those of its visible
// descendants, bottom to top, leaving out what opaque pixels above cover.
std::vector<PixelLayer> PlanWindowPixels(HWND root, POINT origin, const RECT& area,
                                         const WindowPixelsLookup& pixelsOf);

// Lays the layers over `into`, in order.
void LayPixelLayers(PixelRows into, const std::vector<PixelLayer>& layers);

// Plans and lays `area` of the picture (PlanWindowPixels, LayPixelLayers).
void ComposeWindowPixels(HWND root, POINT origin, const RECT& area, PixelRows into,
                         const WindowPixelsLookup& pixelsOf);

// Gives back the memory of the whole pages of `pixels`, the pixels `root` keeps for its own
// client area, that hold only rows a composition of the whole client area does not read:
// rows that opaque pixels of its children cover from side to side (a view with its scroll
// bar) in the layout of the moment. They read as zero until painted again. Returns the
// rows given back, as bands across the pixels.
RegionSet ReleaseCoveredPixels(HWND root, POINT origin, PixelImage& pixels,
                               const WindowPixelsLookup& pixelsOf);

// Where a window's client area, or the whole window, lies on a picture whose top-left
// corner lies at `origin` on the screen.
RECT ClientAreaOnPicture(HWND window, POINT origin);
RECT WindowAreaOnPicture(HWND window, POINT origin);
// Where the pixels a window keeps for its frame lie on such a picture: the smallest
// rectangle that holds every part of the window outside its client area (the strip of a
// lone scroll bar; the whole window for a border all around); empty for a window without
// a frame.
RECT FrameAreaOnPicture(HWND window, POINT origin);

// A raster context over the pixels a window keeps; for a child's client area
// (`clearPaints`), what each paint (BeginPaint, which sets the paint clip) leaves unpainted
// is clear at its end. The pixels are made clear only where needed, as the paint goes: an
// opaque fill covers what lay beneath, and every other primitive first clears what it may
// reach; what no primitive reached is cleared when the paint ends (the next paint clip, or
// the end of the context). A view that fills all it paints clears nothing.
class WindowPixelsContext : public RasterContext {
public:
    WindowPixelsContext(std::shared_ptr<PixelImage> pixels, bool clearPaints);
    ~WindowPixelsContext() override;
    void SetPaintClip(const RECT& paint) override;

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

    // The pixels made clear so far.
    std::size_t ClearedPixels() const { return cleared_; }

protected:
    // Makes clear everything of the paint still to be cleared: a paint's pixels are final
    // once this has run.
    void ClearRest() { ClearWithin(toClear_); }

private:
    // Makes clear what of the paint is still to be cleared within `reach`.
    void ClearWithin(const RegionSet& reach);
    // Makes clear what of the paint is still to be cleared within the clip: what a primitive
    // other than a fill may reach.
    void ClearReach();

    std::shared_ptr<PixelImage> pixels_;
    bool clearPaints_;
    // The part of the paint that is to be clear and that no primitive has reached yet.
    RegionSet toClear_;
    std::size_t cleared_ = 0;
};

}  // namespace platform
