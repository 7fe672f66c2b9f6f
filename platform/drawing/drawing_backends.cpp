// Making contexts of the recording and raster back ends.
#include "platform/drawing/drawing_backends.h"

#include "platform/drawing/raster_context.h"
#include "platform/drawing/recording_context.h"
#include "platform/window/window.h"

namespace platform {

std::unique_ptr<DeviceContext> MakeRecordingContext(std::shared_ptr<DrawingLog> log, SIZE size) {
    return std::make_unique<RecordingContext>(std::move(log), size, 0);
}

DeviceContextFactory RecordingContextFactory(std::shared_ptr<DrawingLog> log) {
    return [log](HWND window) -> std::unique_ptr<DeviceContext> {
        RECT client{0, 0, 0, 0};
        GetClientRect(window, &client);
        return MakeRecordingContext(log,
                                    SIZE{client.right - client.left, client.bottom - client.top});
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
    return [surfaceOf](HWND window) -> std::unique_ptr<DeviceContext> {
        HBITMAP surface = surfaceOf ? surfaceOf(window) : nullptr;
        return surface != nullptr ? MakeRasterContext(surface) : nullptr;
    };
}

}  // namespace platform
