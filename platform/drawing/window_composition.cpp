// Composing a top-level window's picture from its windows' pixels.
#include "platform/drawing/window_composition.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/drawing/pixel_memory.h"
#include "platform/drawing/rectangles.h"
#include "platform/drawing/region_set.h"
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

// Lays the layer's pixels over `target`, as far as both reach.
void LayPixels(PixelRows target, const PixelLayer& layer) {
    const PixelImage& source = *layer.pixels;
    const POINT origin = layer.origin;
    const RECT placed{origin.x, origin.y, origin.x + source.width, origin.y + source.height};
    const RECT bounds{0, 0, target.width, target.height};
    RECT area{};
    if (IntersectRect(&area, &placed, &layer.area) == FALSE ||
        IntersectRect(&area, &area, &bounds) == FALSE) {
        return;
    }
    const LONG width = area.right - area.left;
    for (LONG y = area.top; y < area.bottom; ++y) {
        const auto* from = &source.pixels[static_cast<std::size_t>((y - origin.y) * source.width +
                                                                   (area.left - origin.x))];
        auto* to = target.pixels + static_cast<std::size_t>(y) * target.width + area.left;
        if (layer.opaque) {
            std::copy(from, from + width, to);
            continue;
        }
        // Opaque runs (most of a window) are copied as they are; only the others blend.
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

// Whether every pixel of the row is opaque: their alpha bytes ANDed, two pixels to a word
// in four independent lanes, so that the loads do not wait on each other.
bool RowOpaque(const std::uint32_t* pixels, LONG count) {
    std::uint64_t lanes[4] = {~0ull, ~0ull, ~0ull, ~0ull};
    LONG x = 0;
    for (; x + 8 <= count; x += 8) {
        std::uint64_t words[4];
        std::memcpy(words, pixels + x, sizeof(words));
        for (int lane = 0; lane < 4; ++lane) {
            lanes[lane] &= words[lane];
        }
    }
    std::uint64_t all = lanes[0] & lanes[1] & lanes[2] & lanes[3];
    std::uint32_t rest = static_cast<std::uint32_t>(all) & static_cast<std::uint32_t>(all >> 32);
    for (; x < count; ++x) {
        rest &= pixels[x];
    }
    return (rest >> 24) == 0xFF;
}

RegionSet Combined(const RegionSet& first, const RegionSet& second,
                   RegionSet::Operation operation) {
    return RegionSet::Combine(first, second, operation);
}

// The rows of `pixels`, whose top-left corner lies at `corner` on the picture, that are all
// opaque within `clip` (and within `within`), as bands: nothing beneath them shows.
RegionSet OpaqueRowsOf(const PixelImage& pixels, POINT corner, const RECT& within,
                       const RECT& clip) {
    RegionSet rows;
    const RECT kept{corner.x, corner.y, corner.x + pixels.width, corner.y + pixels.height};
    RECT area{};
    if (IntersectRect(&area, &clip, &within) == FALSE ||
        IntersectRect(&area, &area, &kept) == FALSE) {
        return rows;
    }
    LONG bandTop = -1;
    for (LONG y = area.top; y <= area.bottom; ++y) {
        const bool opaque = y < area.bottom &&
                            RowOpaque(&pixels.pixels[static_cast<std::size_t>(
                                          (y - corner.y) * pixels.width + (area.left - corner.x))],
                                      area.right - area.left);
        if (opaque && bandTop < 0) {
            bandTop = y;
        } else if (!opaque && bandTop >= 0) {
            rows = Combined(rows, RegionSet(RECT{area.left, bandTop, area.right, y}),
                            RegionSet::Operation::Union);
            bandTop = -1;
        }
    }
    return rows;
}

// The opaque rows of `window` within `clip`: those of its client area's pixels, and those of
// its frame's pixels (the strip of a scroll bar beside the client area), so that a view with
// its scroll bar covers the whole width of what lies beneath.
RegionSet OpaqueRows(HWND window, POINT origin, const RECT& clip,
                     const WindowPixelsLookup& pixelsOf) {
    RegionSet rows;
    if (const auto pixels = pixelsOf(window, false)) {
        const RECT client = ClientAreaOnPicture(window, origin);
        rows = OpaqueRowsOf(*pixels, POINT{client.left, client.top}, client, clip);
    }
    if (const auto frame = pixelsOf(window, true)) {
        const RECT placed = FrameAreaOnPicture(window, origin);
        const RegionSet frameRows =
            OpaqueRowsOf(*frame, POINT{placed.left, placed.top}, placed, clip);
        if (!frameRows.IsEmpty()) {
            rows = Combined(rows, frameRows, RegionSet::Operation::Union);
        }
    }
    return rows;
}

void AddLayers(std::vector<PixelLayer>& layers, const std::shared_ptr<const PixelImage>& pixels,
               POINT origin, const RegionSet& parts, bool opaque) {
    for (const RECT& part : parts.Rects()) {
        layers.push_back(PixelLayer{pixels, origin, part, opaque});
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

namespace {

// The visible children of `window` that reach into `clip` in the order they are laid:
// see-through ones first, each group bottom to top. A child outside the clip shows nothing of
// itself nor of what lies inside it.
std::vector<HWND> LaidChildren(HWND window, POINT origin, const RECT& clip) {
    std::vector<HWND> children;
    std::vector<HWND> solid;
    for (HWND child = GetWindow(GetWindow(window, GW_CHILD), GW_HWNDLAST); child != nullptr;
         child = GetWindow(child, GW_HWNDPREV)) {
        const RECT placed = WindowAreaOnPicture(child, origin);
        RECT common{};
        if (!HasStyle(child, GWL_STYLE, WS_VISIBLE) ||
            IntersectRect(&common, &placed, &clip) == FALSE) {
            continue;
        }
        (HasStyle(child, GWL_EXSTYLE, WS_EX_TRANSPARENT) ? children : solid).push_back(child);
    }
    children.insert(children.end(), solid.begin(), solid.end());
    return children;
}

// Plans one window (its frame, then its client area) and then its children, each with
// everything inside it, bottom to top: a window covers what lies beneath it as a whole.
// `covered`: what opaque pixels laid later cover; `opaque`: the rows of the window's client
// area known to be opaque.
void PlanWindow(HWND window, POINT origin, const RECT& area, const RegionSet& covered,
                const RegionSet& opaque, const WindowPixelsLookup& pixelsOf,
                std::vector<PixelLayer>& layers) {
    const RECT client = ClientAreaOnPicture(window, origin);
    RECT clip{};
    const bool clientShows = IntersectRect(&clip, &area, &client) != FALSE;
    const std::vector<HWND> children =
        clientShows ? LaidChildren(window, origin, clip) : std::vector<HWND>{};
    // What covers each child, and the opaque rows each one lays, from the top down.
    std::vector<RegionSet> coveredOf(children.size());
    std::vector<RegionSet> opaqueOf(children.size());
    RegionSet hidden = covered;
    for (std::size_t i = children.size(); i-- > 0;) {
        coveredOf[i] = hidden;
        opaqueOf[i] = OpaqueRows(children[i], origin, clip, pixelsOf);
        if (!opaqueOf[i].IsEmpty()) {
            hidden = Combined(hidden, opaqueOf[i], RegionSet::Operation::Union);
        }
    }
    if (const auto frame = pixelsOf(window, true)) {
        const RECT placed = FrameAreaOnPicture(window, origin);
        RECT frameClip{};
        if (IntersectRect(&frameClip, &area, &placed) != FALSE) {
            AddLayers(layers, frame, POINT{placed.left, placed.top},
                      Combined(RegionSet(frameClip), hidden, RegionSet::Operation::Difference),
                      false);
        }
    }
    const auto pixels = clientShows ? pixelsOf(window, false) : nullptr;
    if (pixels) {
        const RegionSet shown = Combined(RegionSet(clip), hidden, RegionSet::Operation::Difference);
        const POINT corner{client.left, client.top};
        AddLayers(layers, pixels, corner, Combined(shown, opaque, RegionSet::Operation::Intersect),
                  true);
        AddLayers(layers, pixels, corner, Combined(shown, opaque, RegionSet::Operation::Difference),
                  false);
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        PlanWindow(children[i], origin, clip, coveredOf[i], opaqueOf[i], pixelsOf, layers);
    }
}

}  // namespace

std::vector<PixelLayer> PlanWindowPixels(HWND root, POINT origin, const RECT& area,
                                         const WindowPixelsLookup& pixelsOf) {
    std::vector<PixelLayer> layers;
    PlanWindow(root, origin, area, RegionSet(), RegionSet(), pixelsOf, layers);
    return layers;
}

void LayPixelLayers(PixelRows into, const std::vector<PixelLayer>& layers) {
    for (const PixelLayer& layer : layers) {
        LayPixels(into, layer);
    }
}

void ComposeWindowPixels(HWND root, POINT origin, const RECT& area, PixelRows into,
                         const WindowPixelsLookup& pixelsOf) {
    LayPixelLayers(into, PlanWindowPixels(root, origin, area, pixelsOf));
}

RegionSet ReleaseCoveredPixels(HWND root, POINT origin, PixelImage& pixels,
                               const WindowPixelsLookup& pixelsOf) {
    const RECT client = ClientAreaOnPicture(root, origin);
    // The rows of the root's pixels that a composition of its whole client area reads.
    std::vector<bool> read(static_cast<std::size_t>(std::max(pixels.height, 0)), false);
    for (const PixelLayer& layer : PlanWindowPixels(root, origin, client, pixelsOf)) {
        if (layer.pixels.get() != &pixels) {
            continue;
        }
        const LONG top = std::max<LONG>(layer.area.top - layer.origin.y, 0);
        const LONG bottom = std::min<LONG>(layer.area.bottom - layer.origin.y, pixels.height);
        for (LONG y = top; y < bottom; ++y) {
            read[static_cast<std::size_t>(y)] = true;
        }
    }
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.width) * sizeof(std::uint32_t);
    const std::size_t bytes = pixels.pixels.capacity() * sizeof(std::uint32_t);
    RegionSet released;
    for (std::size_t y = 0; y < read.size();) {
        if (read[y]) {
            ++y;
            continue;
        }
        const std::size_t first = y;
        while (y < read.size() && !read[y]) {
            ++y;
        }
        ReleasePixelRange(pixels.pixels.data(), first * rowBytes, y * rowBytes, bytes);
        released = Combined(
            released,
            RegionSet(RECT{0, static_cast<LONG>(first), pixels.width, static_cast<LONG>(y)}),
            RegionSet::Operation::Union);
    }
    return released;
}

WindowPixelsContext::WindowPixelsContext(std::shared_ptr<PixelImage> pixels, bool clearPaints)
    : RasterContext(pixels, false), pixels_(std::move(pixels)), clearPaints_(clearPaints) {}

WindowPixelsContext::~WindowPixelsContext() {
    ClearRest();
}

void WindowPixelsContext::SetPaintClip(const RECT& paint) {
    ClearRest();
    RasterContext::SetPaintClip(paint);
    if (!clearPaints_) {
        return;
    }
    const RECT surface{0, 0, pixels_->width, pixels_->height};
    RECT area{};
    if (IntersectRect(&area, &paint, &surface) != FALSE) {
        toClear_ = RegionSet(area);
    }
}

void WindowPixelsContext::ClearWithin(const RegionSet& reach) {
    if (toClear_.IsEmpty() || reach.IsEmpty()) {
        return;
    }
    const RegionSet part = Combined(toClear_, reach, RegionSet::Operation::Intersect);
    for (const RECT& rect : part.Rects()) {
        for (LONG y = rect.top; y < rect.bottom; ++y) {
            auto* row = &pixels_->pixels[static_cast<std::size_t>(y * pixels_->width)];
            std::fill(row + rect.left, row + rect.right, 0u);
        }
        cleared_ += static_cast<std::size_t>(rect.right - rect.left) * (rect.bottom - rect.top);
    }
    toClear_ = Combined(toClear_, part, RegionSet::Operation::Difference);
}

void WindowPixelsContext::ClearReach() {
    if (toClear_.IsEmpty()) {
        return;
    }
    // Most primitives (a text run over the cells its fill just painted) reach nothing left
    // to clear: a look at the rectangles spares the combination of regions.
    const RegionSet& reach = Clip();
    const RECT box = reach.Box();
    const auto& rects = toClear_.Rects();
    if (std::any_of(rects.begin(), rects.end(), [&box](const RECT& rect) {
            RECT common{};
            return IntersectRect(&common, &rect, &box) != FALSE;
        })) {
        ClearWithin(reach);
    }
}

void WindowPixelsContext::PaintFill(const RECT& rect, COLORREF color) {
    // The fill is opaque: nothing beneath it needs clearing.
    if (!toClear_.IsEmpty()) {
        toClear_ =
            Combined(toClear_, Combined(Clip(), RegionSet(rect), RegionSet::Operation::Intersect),
                     RegionSet::Operation::Difference);
    }
    RasterContext::PaintFill(rect, color);
}

void WindowPixelsContext::PaintInvert(const RECT& rect) {
    ClearReach();
    RasterContext::PaintInvert(rect);
}

void WindowPixelsContext::PaintLines(const std::vector<POINT>& points, const PenObject& pen) {
    ClearReach();
    RasterContext::PaintLines(points, pen);
}

void WindowPixelsContext::PaintPolygon(const std::vector<POINT>& points, const PenObject& pen,
                                       const BrushObject& brush) {
    ClearReach();
    RasterContext::PaintPolygon(points, pen, brush);
}

void WindowPixelsContext::PaintEllipse(const RECT& bounds, const PenObject& pen,
                                       const BrushObject& brush) {
    ClearReach();
    RasterContext::PaintEllipse(bounds, pen, brush);
}

void WindowPixelsContext::PaintText(POINT origin, std::u16string_view text, const LOGFONTW& font,
                                    COLORREF color, const std::vector<int>& advances) {
    ClearReach();
    RasterContext::PaintText(origin, text, font, color, advances);
}

void WindowPixelsContext::PaintBlock(const RECT& dest, DrawingContext* source,
                                     const RECT& sourceRect, DWORD rop, COLORREF pattern) {
    // The source may be these very pixels, read anywhere.
    ClearRest();
    RasterContext::PaintBlock(dest, source, sourceRect, rop, pattern);
}

void WindowPixelsContext::PaintImage(POINT dest, const PixelImage& image, const RECT& part,
                                     COLORREF blend, int percent) {
    ClearReach();
    RasterContext::PaintImage(dest, image, part, blend, percent);
}

}  // namespace platform
