// A window's icon as _NET_WM_ICON.
#include "platform/x11/x11_window_icon.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

#include "platform/drawing/gdi_object_table.h"
#include "platform/window/window.h"

namespace platform::x11 {
namespace {

// One pixel of the decoded image (premultiplied ARGB) as _NET_WM_ICON wants it: ARGB with
// straight alpha.
unsigned long StraightAlpha(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    if (alpha == 0 || alpha == 0xFF) {
        return alpha == 0 ? 0 : pixel;
    }
    auto channel = [&](int shift) {
        const std::uint32_t value = (pixel >> shift) & 0xFF;
        return std::min<std::uint32_t>(0xFF, (value * 0xFF + alpha / 2) / alpha) << shift;
    };
    return (alpha << 24) | channel(16) | channel(8) | channel(0);
}

}  // namespace

void PublishWindowIcon(const Connection& connection, ::Window xid, HICON icon) {
    const std::optional<GdiObject> object =
        icon != nullptr ? FindGdiObject(reinterpret_cast<HGDIOBJ>(icon)) : std::nullopt;
    const BitmapObject* bitmap = object ? std::get_if<BitmapObject>(&*object) : nullptr;
    if (bitmap == nullptr || !bitmap->image || bitmap->image->width <= 0 ||
        bitmap->image->height <= 0) {
        XDeleteProperty(connection.display(), xid, connection.atoms().netWmIcon);
        return;
    }
    const PixelImage& image = *bitmap->image;
    // Items of format 32 go to Xlib as longs: width, height, then the rows top to bottom.
    std::vector<unsigned long> data;
    data.reserve(image.pixels.size() + 2);
    data.push_back(static_cast<unsigned long>(image.width));
    data.push_back(static_cast<unsigned long>(image.height));
    for (std::uint32_t pixel : image.pixels) {
        data.push_back(StraightAlpha(pixel));
    }
    XChangeProperty(connection.display(), xid, connection.atoms().netWmIcon, XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<int>(data.size()));
}

}  // namespace platform::x11
