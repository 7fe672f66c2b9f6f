// Making contexts of the recording and raster back ends.
#include "platform/drawing/drawing_backends.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/raster_context.h"
#include "platform/drawing/recording_context.h"
#include "platform/drawing/window_composition.h"
#include "platform/drawing/window_painters.h"
#include "platform/window/window.h"

namespace platform {

// Makes device contexts that either log their calls or draw into pixels in memory. The two
// factories install the window painters when they are made, then build a context for a window's
// client area or its frame on each call. RasterWindows shares one locked store of images between
// its factory and Picture: contexts draw into the stored images, and Picture later composes them
// into a new bitmap.
std::unique_ptr<DeviceContext> MakeRecordingContext(std::shared_ptr<DrawingLog> log, SIZE size) {
    return std::make_unique<RecordingContext>(std::move(log), size, 0);
}

DeviceContextFactory RecordingContextFactory(std::shared_ptr<DrawingLog> log) {
    InstallWindowPainters();
    // The closure holds its own reference to the log, so every context it makes appends to the
    // same lines. The surface size is measured at each call, so a context made after a resize has
    // the new size.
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
    // The handle may be unknown or name another kind of object; both cases must be ruled out
    // before std::get, which throws on the wrong kind.
    std::optional<GdiObject> found = FindGdiObject(surface);
    if (!found || !std::holds_alternative<BitmapObject>(*found)) {
        return nullptr;
    }
    return std::make_unique<RasterContext>(std::get<BitmapObject>(*found).image, false);
}

// The lock guards the map, not the drawing into the images. Client and frame pixels of one window
// are separate entries, told apart by the flag.
struct RasterWindows::Kept {
    std::mutex lock;
    std::map<std::pair<HWND, bool>, std::shared_ptr<PixelImage>> pixels;  // by window, frame
};

RasterWindows::RasterWindows() : kept_(std::make_shared<Kept>()) {}

DeviceContextFactory RasterWindows::Factory() const {
    InstallWindowPainters();
    // Captures the store itself, not `this`, so the factory still works after the RasterWindows
    // object is gone.
    return [kept = kept_](HWND window, DeviceContextArea area) -> std::unique_ptr<DeviceContext> {
        const bool frame = area == DeviceContextArea::Window;
        RECT rect{};
        if (!(frame ? GetWindowRect(window, &rect) : GetClientRect(window, &rect))) {
            return nullptr;
        }
        // A frame keeps the pixels of its parts only (FrameAreaOnPicture), placed in the
        // whole window's coordinates.
        POINT placed{0, 0};
        if (frame) {
            const POINT corner{rect.left, rect.top};
            rect = FrameAreaOnPicture(window, corner);
            placed = POINT{rect.left, rect.top};
        }
        const int width = std::max<int>(rect.right - rect.left, 0);
        const int height = std::max<int>(rect.bottom - rect.top, 0);
        const bool child = GetAncestor(window, GA_ROOT) != window;
        std::shared_ptr<PixelImage> pixels;
        {
            std::lock_guard guard(kept->lock);
            // An image is reused while its size stays the same, so successive contexts draw over
            // what is there. A new size replaces it with a fresh one and drops the old content; a
            // context still holding the old image keeps drawing into that, unseen by Picture.
            auto& slot = kept->pixels[{window, frame}];
            if (!slot || slot->width != width || slot->height != height) {
                // A top-level window starts white, a child clear.
                slot = std::make_shared<PixelImage>(width, height, child ? 0u : 0xFFFFFFFFu);
            }
            pixels = slot;
        }
        auto context = std::make_unique<WindowPixelsContext>(std::move(pixels), child && !frame);
        context->PlaceSurface(placed);
        return context;
    };
}

// The client area's screen position is passed as the origin, and the picture starts opaque white.
HBITMAP RasterWindows::Picture(HWND window) const {
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    PixelImage picture(client.right, client.bottom, 0xFFFFFFFFu);
    ComposeWindowPixels(window, origin, client, RowsOf(picture),
                        [this](HWND shown, bool frame) -> std::shared_ptr<const PixelImage> {
                            // Locked for each lookup, not for the whole composition. The returned
                            // shared pointer keeps an image alive even if a resize replaces it
                            // meanwhile; a window that has no stored pixels gives null.
                            std::lock_guard guard(kept_->lock);
                            auto found = kept_->pixels.find({shown, frame});
                            return found != kept_->pixels.end() ? found->second : nullptr;
                        });
    return CreateBitmap(picture.width, picture.height, 1, 32, picture.pixels.data());
}

}  // namespace platform
