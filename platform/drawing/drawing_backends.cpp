// Making contexts of the recording and raster back ends.
#include "platform/drawing/drawing_backends.h"

#include "platform/drawing/raster_context.h"
#include "platform/drawing/recording_context.h"
#include "platform/drawing/window_painters.h"
#include "platform/window/window.h"

namespace platform {

std::unique_ptr<DeviceContext> MakeRecordingContext(std::shared_ptr<DrawingLog> log, SIZE size) {
    return std::make_unique<RecordingContext>(std::move(log), size, 0);
}

DeviceContextFactory RecordingContextFactory(std::shared_ptr<DrawingLog> log) {
    InstallWindowPainters();
    return [log](HWND window, DeviceContextArea area) -> std::unique_ptr<DeviceContext> {
        RECT rect{0, 0, 0, 0};
        if (area == DeviceContextArea::Window) {
            GetWindowRect(window, &rect);
        } else {
            GetClientRect(window, &rect);
        }
        return std::make_unique<RecordingContext>(
            log, SIZE{rect.right - rect.left, rect.bottom - rect.top},
            area == DeviceContextArea::Window ? RecordingContext::kFrame : 0);
    };
}

std::unique_ptr<DeviceContext> MakeRasterContext(HBITMAP surface) {
    std::optional<GdiObject> found = FindGdiObject(surface);
    if (!found || !std::holds_alternative<BitmapObject>(*found)) {
        return nullptr;
    }
    return std::make_unique<RasterContext>(std::get<BitmapObject>(*found).image, false);
}

DeviceContextFactory RasterContextFactory(std::function<HBITMAP(HWND)> surfaceOf) {
    InstallWindowPainters();
    return [surfaceOf](HWND window, DeviceContextArea area) -> std::unique_ptr<DeviceContext> {
        HBITMAP surface =
            surfaceOf && area == DeviceContextArea::Client ? surfaceOf(window) : nullptr;
        return surface != nullptr ? MakeRasterContext(surface) : nullptr;
    };
}

}  // namespace platform
