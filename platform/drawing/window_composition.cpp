// Composing a top-level window's picture from its windows' pixels.
#include "platform/drawing/window_composition.h"

#include <algorithm>
#include <vector>

#include "platform/drawing/rectangles.h"
#include "platform/window/window.h"

namespace platform {
namespace {

// One pixel of premultiplied ARGB laid over another.
std::uint32_t Over(std::uint32_t top, std::uint32_t beneath) {
    const std::uint32_t alpha = top >> 24;
    if (alpha == 0xFF) {
        return top;
    }
    if (alpha == 0) {
        return beneath;
    }
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t below = (beneath >> shift) & 0xFF;
        const std::uint32_t above = (top >> shift) & 0xFF;
        result |= std::min<std::uint32_t>(above + (below * (0xFF - alpha) + 0x7F) / 0xFF, 0xFF)
                  << shift;
    }
    return result;
}

// Lays the part of `source` (its top-left corner at `origin`) that falls in `clip` over
// `target`.
void LayPixels(PixelRows target, const PixelImage& source, POINT origin, const RECT& clip) {
    const RECT placed{origin.x, origin.y, origin.x + source.width, origin.y + source.height};
    const RECT bounds{0, 0, target.width, target.height};
    RECT area{};
    if (IntersectRect(&area, &placed, &clip) == FALSE ||
        IntersectRect(&area, &area, &bounds) == FALSE) {
        return;
    }
    for (LONG y = area.top; y < area.bottom; ++y) {
        const auto* from = &source.pixels[static_cast<std::size_t>((y - origin.y) * source.width +
                                                                   (area.left - origin.x))];
        auto* to = target.pixels + static_cast<std::size_t>(y) * target.width + area.left;
        // Opaque runs (most of a window) are copied as they are; only the others blend.
        const LONG width = area.right - area.left;
        for (LONG x = 0; x < width;) {
            LONG run = x;
            while (run < width && (from[run] >> 24) == 0xFF) {
                ++run;
            }
            if (run > x) {
                std::copy(from + x, from + run, to + x);
                x = run;
                continue;
            }
            to[x] = Over(from[x], to[x]);
            ++x;
        }
    }
}

bool HasStyle(HWND window, int index, DWORD bits) {
    return (static_cast<DWORD>(GetWindowLongW(window, index)) & bits) != 0;
}

}  // namespace

RECT ClientAreaOnPicture(HWND window, POINT origin) {
    POINT corner{0, 0};
    ClientToScreen(window, &corner);
    RECT client{};
    GetClientRect(window, &client);
    const LONG left = corner.x - origin.x;
    const LONG top = corner.y - origin.y;
    return RECT{left, top, left + client.right, top + client.bottom};
}

RECT WindowAreaOnPicture(HWND window, POINT origin) {
    RECT outer{};
    GetWindowRect(window, &outer);
    return RECT{outer.left - origin.x, outer.top - origin.y, outer.right - origin.x,
                outer.bottom - origin.y};
}

RECT FrameAreaOnPicture(HWND window, POINT origin) {
    const RECT outer = WindowAreaOnPicture(window, origin);
    const RECT client = ClientAreaOnPicture(window, origin);
    // The bands of the frame above, below, left and right of the client area.
    const RECT bands[] = {RECT{outer.left, outer.top, outer.right, client.top},
                          RECT{outer.left, client.bottom, outer.right, outer.bottom},
                          RECT{outer.left, client.top, client.left, client.bottom},
                          RECT{client.right, client.top, outer.right, client.bottom}};
    RECT area{};
    for (const RECT& band : bands) {
        UnionRect(&area, &area, &band);
    }
    IntersectRect(&area, &area, &outer);
    return area;
}

// Lays one window (its frame, then its client area) and then its children, each with
// everything inside it, bottom to top: a window covers what lies beneath it as a whole.
void ComposeWindowPixels(HWND window, POINT origin, const RECT& area, PixelRows into,
                         const WindowPixelsLookup& pixelsOf) {
    const RECT client = ClientAreaOnPicture(window, origin);
    RECT clip{};
    const bool clientShows = IntersectRect(&clip, &area, &client) != FALSE;
    if (const auto frame = pixelsOf(window, true)) {
        const RECT placed = FrameAreaOnPicture(window, origin);
        RECT frameClip{};
        IntersectRect(&frameClip, &area, &placed);
        LayPixels(into, *frame, POINT{placed.left, placed.top}, frameClip);
    }
    if (const auto pixels = pixelsOf(window, false)) {
        LayPixels(into, *pixels, POINT{client.left, client.top}, clip);
    }
    if (!clientShows) {
        return;
    }
    for (const bool seeThrough : {true, false}) {
        for (HWND child = GetWindow(GetWindow(window, GW_CHILD), GW_HWNDLAST); child != nullptr;
             child = GetWindow(child, GW_HWNDPREV)) {
            if (HasStyle(child, GWL_STYLE, WS_VISIBLE) &&
                HasStyle(child, GWL_EXSTYLE, WS_EX_TRANSPARENT) == seeThrough) {
                ComposeWindowPixels(child, origin, clip, into, pixelsOf);
            }
        }
    }
}

WindowPixelsContext::WindowPixelsContext(std::shared_ptr<PixelImage> pixels, bool clearPaints)
    : RasterContext(pixels, false), pixels_(std::move(pixels)), clearPaints_(clearPaints) {}

void WindowPixelsContext::SetPaintClip(const RECT& paint) {
    RasterContext::SetPaintClip(paint);
    if (!clearPaints_) {
        return;
    }
    const RECT surface{0, 0, pixels_->width, pixels_->height};
    RECT area{};
    if (IntersectRect(&area, &paint, &surface) == FALSE) {
        return;
    }
    for (LONG y = area.top; y < area.bottom; ++y) {
        auto* row = &pixels_->pixels[static_cast<std::size_t>(y * pixels_->width)];
        std::fill(row + area.left, row + area.right, 0u);
    }
}

}  // namespace platform
