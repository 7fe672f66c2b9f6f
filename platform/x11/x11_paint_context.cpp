// Window device contexts over the pixels of top-level X windows.
#include "platform/x11/x11_paint_context.h"

#include <algorithm>

#include "platform/drawing/raster_context.h"
#include "platform/drawing/window_composition.h"
#include "platform/window/window.h"
#include "platform/x11/x11_top_level.h"

namespace platform::x11 {
namespace {

constexpr std::uint32_t kScratchFill = 0xFFFFFFFF;

class WindowPaintContext : public WindowPixelsContext {
public:
    // `child`: the context draws a child window's client area, whose paints start clear.
    WindowPaintContext(std::shared_ptr<PixelImage> surface, std::shared_ptr<TopLevel> topLevel,
                       const RECT& area, bool child)
        : WindowPixelsContext(std::move(surface), child),
          topLevel_(std::move(topLevel)),
          area_(area),
          painted_{0, 0, area.right - area.left, area.bottom - area.top} {}

    ~WindowPaintContext() override {
        topLevel_->MarkChanged(RECT{area_.left + painted_.left, area_.top + painted_.top,
                                    area_.left + painted_.right, area_.top + painted_.bottom});
    }

    void SetPaintClip(const RECT& paint) override {
        WindowPixelsContext::SetPaintClip(paint);
        painted_ = RECT{std::max<LONG>(paint.left, 0), std::max<LONG>(paint.top, 0),
                        std::min(paint.right, area_.right - area_.left),
                        std::min(paint.bottom, area_.bottom - area_.top)};
    }

private:
    std::shared_ptr<TopLevel> topLevel_;
    RECT area_;     // where the context's pixels lie in the top-level window's picture
    RECT painted_;  // what drawing may change, in the window's client coordinates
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
        // The desktop draws the frames of top-level windows, but for pop-ups.
        if (!topLevel || (frame && top == window && !topLevel->popup)) {
            return std::make_unique<RasterContext>(
                std::make_shared<PixelImage>(size.cx, size.cy, kScratchFill), false);
        }
        const RECT shown = ShownArea(top, topLevel->popup);
        const POINT origin{shown.left, shown.top};
        return std::make_unique<WindowPaintContext>(
            frame ? topLevel->FrameSurfaceOf(window, size) : topLevel->SurfaceOf(window, size),
            topLevel,
            frame ? WindowAreaOnPicture(window, origin) : ClientAreaOnPicture(window, origin),
            !frame && window != top);
    };
}

}  // namespace platform::x11
