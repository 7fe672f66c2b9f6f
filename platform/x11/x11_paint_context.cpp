// Window device contexts over the pixels of top-level X windows.
#include "platform/x11/x11_paint_context.h"

#include <algorithm>

#include "platform/drawing/damage_region.h"
#include "platform/drawing/raster_context.h"
#include "platform/drawing/rectangles.h"
#include "platform/drawing/window_composition.h"
#include "platform/window/window.h"
#include "platform/x11/x11_top_level.h"

namespace platform::x11 {
namespace {

constexpr std::uint32_t kScratchFill = 0xFFFFFFFF;

// A window's device context. A paint (BeginPaint) marks its whole paint rectangle changed
// when released; any other context marks only the rectangles its drawing reached, so that
// a cell drawn at once shows without sending the whole window to the server again.
class WindowPaintContext : public WindowPixelsContext {
public:
    // `child`: the context draws a child window's client area, whose paints start clear.
    // `window`: the window whose client area the context draws (null for a frame).
    WindowPaintContext(std::shared_ptr<PixelImage> surface, std::shared_ptr<TopLevel> topLevel,
                       const RECT& area, bool child, HWND window)
        : WindowPixelsContext(std::move(surface), child),
          topLevel_(std::move(topLevel)),
          window_(window),
          area_(area),
          painted_{0, 0, area.right - area.left, area.bottom - area.top} {}

    // The paint's pixels are final before anyone learns they changed.
    ~WindowPaintContext() override {
        ClearRest();
        touched_.ClipTo(painted_);
        if (window_ != nullptr) {
            topLevel_->NotePainted(window_, touched_.Rectangles());
        }
        for (const RECT& changed : touched_.Rectangles()) {
            topLevel_->MarkChanged(RECT{area_.left + changed.left, area_.top + changed.top,
                                        area_.left + changed.right, area_.top + changed.bottom});
        }
    }

    void SetPaintClip(const RECT& paint) override {
        WindowPixelsContext::SetPaintClip(paint);
        painted_ = RECT{std::max<LONG>(paint.left, 0), std::max<LONG>(paint.top, 0),
                        std::min(paint.right, area_.right - area_.left),
                        std::min(paint.bottom, area_.bottom - area_.top)};
        touched_.Clear();
        touched_.Add(painted_);
    }

    void PaintFill(const RECT& rect, COLORREF color) override {
        Touch(&rect);
        WindowPixelsContext::PaintFill(rect, color);
    }
    void PaintInvert(const RECT& rect) override {
        Touch(&rect);
        WindowPixelsContext::PaintInvert(rect);
    }
    void PaintLines(const std::vector<POINT>& points, const PenObject& pen) override {
        Touch(nullptr);
        WindowPixelsContext::PaintLines(points, pen);
    }
    void PaintPolygon(const std::vector<POINT>& points, const PenObject& pen,
                      const BrushObject& brush) override {
        Touch(nullptr);
        WindowPixelsContext::PaintPolygon(points, pen, brush);
    }
    void PaintEllipse(const RECT& bounds, const PenObject& pen, const BrushObject& brush) override {
        Touch(nullptr);
        WindowPixelsContext::PaintEllipse(bounds, pen, brush);
    }
    // Glyphs may reach past their cells: text counts as far as the clip lets it go (text
    // drawn clipped to its cells, as a terminal's is, reaches just those).
    void PaintText(POINT origin, std::u16string_view text, const LOGFONTW& font, COLORREF color,
                   const std::vector<int>& advances) override {
        Touch(nullptr);
        WindowPixelsContext::PaintText(origin, text, font, color, advances);
    }
    void PaintBlock(const RECT& dest, DrawingContext* source, const RECT& sourceRect, DWORD rop,
                    COLORREF pattern) override {
        Touch(&dest);
        WindowPixelsContext::PaintBlock(dest, source, sourceRect, rop, pattern);
    }
    void PaintImage(POINT dest, const PixelImage& image, const RECT& part, COLORREF blend,
                    int percent) override {
        const RECT placed{dest.x, dest.y, dest.x + (part.right - part.left),
                          dest.y + (part.bottom - part.top)};
        Touch(&placed);
        WindowPixelsContext::PaintImage(dest, image, part, blend, percent);
    }

private:
    // Adds what a primitive may change: `rect` (null: anywhere) within the clip.
    void Touch(const RECT* rect) {
        RECT reach = Clip().Box();
        if (rect != nullptr && IntersectRect(&reach, &reach, rect) == FALSE) {
            return;
        }
        touched_.Add(reach);
    }

    std::shared_ptr<TopLevel> topLevel_;
    HWND window_;
    RECT area_;             // where the context's pixels lie in the top-level window's picture
    RECT painted_;          // what drawing may change, in the window's client coordinates
    DamageRegion touched_;  // what drawing reached so far, in the same coordinates
};

}  // namespace

DeviceContextFactory WindowContextFactory() {
    return [](HWND window, DeviceContextArea area) -> std::unique_ptr<DeviceContext> {
        const bool frame = area == DeviceContextArea::Window;
        RECT rect{};
        if (!(frame ? GetWindowRect(window, &rect) : GetClientRect(window, &rect))) {
            return nullptr;
        }
        const SIZE size{rect.right - rect.left, rect.bottom - rect.top};
        std::shared_ptr<TopLevel> topLevel = TopLevelOf(window);
        const HWND top = topLevel ? topLevel->Handle() : nullptr;
        // The desktop draws the frames of top-level windows, but for pop-ups: nobody would
        // show what their painter draws, so it draws on nothing.
        if (frame && (!topLevel || (top == window && !topLevel->popup))) {
            return std::make_unique<DeviceContext>();
        }
        if (!topLevel) {
            return std::make_unique<RasterContext>(
                std::make_shared<PixelImage>(size.cx, size.cy, kScratchFill), false);
        }
        const RECT shown = ShownArea(top, topLevel->popup);
        const POINT origin{shown.left, shown.top};
        if (!frame) {
            return std::make_unique<WindowPaintContext>(topLevel->SurfaceOf(window, size), topLevel,
                                                        ClientAreaOnPicture(window, origin),
                                                        window != top, window);
        }
        // A frame's pixels hold only the frame's parts (a scroll bar's strip), not the client
        // area they surround; the context still draws in the whole window's coordinates.
        const RECT outer = WindowAreaOnPicture(window, origin);
        const RECT kept = FrameAreaOnPicture(window, origin);
        auto context = std::make_unique<WindowPaintContext>(
            topLevel->FrameSurfaceOf(window, SIZE{kept.right - kept.left, kept.bottom - kept.top}),
            topLevel, outer, false, nullptr);
        context->PlaceSurface(POINT{kept.left - outer.left, kept.top - outer.top});
        return context;
    };
}

}  // namespace platform::x11
