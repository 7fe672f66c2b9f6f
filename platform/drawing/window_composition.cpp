// Composing a top-level window's picture from its windows' pixels.
#include "platform/drawing/window_composition.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/drawing/pixel_memory.h"
#include "platform/drawing/rectangles.h"
#include "platform/drawing/region_set.h"
#include "platform/window/window.h"
#include "platform/window/window_tree_layout.h"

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

// The pixels a window keeps for its client area and for its frame (null for none).
struct KeptPixels {
    std::shared_ptr<const PixelImage> client;
    std::shared_ptr<const PixelImage> frame;
};

KeptPixels PixelsOf(HWND window, const WindowPixelsLookup& pixelsOf) {
    return KeptPixels{pixelsOf(window, false), pixelsOf(window, true)};
}

// The opaque rows of `window` within `clip`: those of its client area's pixels, and those of
// its frame's pixels (the strip of a scroll bar beside the client area), so that a view with
// its scroll bar covers the whole width of what lies beneath.
RegionSet OpaqueRows(const WindowLayout& window, const KeptPixels& pixels, POINT origin,
                     const RECT& clip) {
    RegionSet rows;
    if (pixels.client) {
        const RECT client = ClientAreaOnPicture(window, origin);
        rows = OpaqueRowsOf(*pixels.client, POINT{client.left, client.top}, client, clip);
    }
    if (pixels.frame) {
        const RECT placed = FrameAreaOnPicture(window, origin);
        const RegionSet frameRows =
            OpaqueRowsOf(*pixels.frame, POINT{placed.left, placed.top}, placed, clip);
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

RECT Shifted(const RECT& rect, POINT by) {
    return RECT{rect.left + by.x, rect.top + by.y, rect.right + by.x, rect.bottom + by.y};
}

WindowLayout LayoutOf(HWND window) {
    WindowLayout layout;
    GetWindowLayout(window, &layout);
    return layout;
}

}  // namespace

RECT ClientAreaOnPicture(const WindowLayout& window, POINT origin) {
    return Shifted(window.clientRect, POINT{-origin.x, -origin.y});
}

RECT WindowAreaOnPicture(const WindowLayout& window, POINT origin) {
    return Shifted(window.windowRect, POINT{-origin.x, -origin.y});
}

RECT FrameAreaOnPicture(const WindowLayout& window, POINT origin) {
    const RECT outer = WindowAreaOnPicture(window, origin);
    const RECT client = ClientAreaOnPicture(window, origin);
    // The bands of the frame above, below, left and right of the client area.
    const RECT bands[] = {RECT{outer.left, outer.top, outer.right, client.top},
                          RECT{outer.left, client.bottom, outer.right, outer.bottom},
                          RECT{outer.left, client.top, client.left, client.bottom},
                          RECT{client.right, client.top, outer.right, client.bottom}};
    // The box around those that are not empty, within the window.
    RECT area{};
    for (const RECT& band : bands) {
        if (band.right <= band.left || band.bottom <= band.top) {
            continue;
        }
        area = area.right <= area.left
                   ? band
                   : RECT{std::min(area.left, band.left), std::min(area.top, band.top),
                          std::max(area.right, band.right), std::max(area.bottom, band.bottom)};
    }
    IntersectRect(&area, &area, &outer);
    return area;
}

RECT ClientAreaOnPicture(HWND window, POINT origin) {
    return ClientAreaOnPicture(LayoutOf(window), origin);
}

RECT WindowAreaOnPicture(HWND window, POINT origin) {
    return WindowAreaOnPicture(LayoutOf(window), origin);
}

RECT FrameAreaOnPicture(HWND window, POINT origin) {
    return FrameAreaOnPicture(LayoutOf(window), origin);
}

namespace {

// Plans the windows of a tree's layout on a picture whose top-left corner lies at `origin` on
// the screen.
class Planner {
public:
    Planner(const std::vector<WindowLayout>& tree, POINT origin, const WindowPixelsLookup& pixelsOf,
            std::vector<PixelLayer>& layers)
        : tree_(tree), origin_(origin), pixelsOf_(pixelsOf), layers_(layers) {}

    // Plans one window (its frame, then its client area) and then its children, each with
    // everything inside it, bottom to top: a window covers what lies beneath it as a whole.
    // `covered`: what opaque pixels laid later cover; `opaque`: the rows of the window's
    // client area known to be opaque.
    void Plan(std::size_t index, const KeptPixels& pixels, const RECT& area,
              const RegionSet& covered, const RegionSet& opaque) {
        const WindowLayout& window = tree_[index];
        const RECT client = ClientAreaOnPicture(window, origin_);
        RECT clip{};
        const bool clientShows = IntersectRect(&clip, &area, &client) != FALSE;
        const std::vector<std::size_t> children =
            clientShows ? LaidChildren(index, clip) : std::vector<std::size_t>{};
        // What covers each child, and the opaque rows each one lays, from the top down.
        std::vector<KeptPixels> pixelsOf(children.size());
        std::vector<RegionSet> coveredOf(children.size());
        std::vector<RegionSet> opaqueOf(children.size());
        RegionSet hidden = covered;
        for (std::size_t i = children.size(); i-- > 0;) {
            pixelsOf[i] = PixelsOf(tree_[children[i]].window, pixelsOf_);
            coveredOf[i] = hidden;
            opaqueOf[i] = OpaqueRows(tree_[children[i]], pixelsOf[i], origin_, clip);
            if (!opaqueOf[i].IsEmpty()) {
                hidden = Combined(hidden, opaqueOf[i], RegionSet::Operation::Union);
            }
        }
        if (pixels.frame) {
            const RECT placed = FrameAreaOnPicture(window, origin_);
            RECT frameClip{};
            if (IntersectRect(&frameClip, &area, &placed) != FALSE) {
                AddLayers(layers_, pixels.frame, POINT{placed.left, placed.top},
                          Combined(RegionSet(frameClip), hidden, RegionSet::Operation::Difference),
                          false);
            }
        }
        if (clientShows && pixels.client) {
            const RegionSet shown =
                Combined(RegionSet(clip), hidden, RegionSet::Operation::Difference);
            const POINT corner{client.left, client.top};
            AddLayers(layers_, pixels.client, corner,
                      Combined(shown, opaque, RegionSet::Operation::Intersect), true);
            AddLayers(layers_, pixels.client, corner,
                      Combined(shown, opaque, RegionSet::Operation::Difference), false);
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            Plan(children[i], pixelsOf[i], clip, coveredOf[i], opaqueOf[i]);
        }
    }

private:
    // The visible children of the window at `index` that reach into `clip` in the order they
    // are laid: see-through ones first, each group bottom to top. A child outside the clip
    // shows nothing of itself nor of what lies inside it.
    std::vector<std::size_t> LaidChildren(std::size_t index, const RECT& clip) const {
        std::vector<std::size_t> children;
        std::vector<std::size_t> solid;
        ForEachChildInLayout(tree_, index, [&](std::size_t child) {
            const WindowLayout& layout = tree_[child];
            const RECT placed = WindowAreaOnPicture(layout, origin_);
            RECT common{};
            if ((layout.style & WS_VISIBLE) != 0 &&
                IntersectRect(&common, &placed, &clip) != FALSE) {
                ((layout.exStyle & WS_EX_TRANSPARENT) != 0 ? children : solid).push_back(child);
            }
        });
        // Found top first: laid bottom to top.
        std::reverse(children.begin(), children.end());
        std::reverse(solid.begin(), solid.end());
        children.insert(children.end(), solid.begin(), solid.end());
        return children;
    }

    const std::vector<WindowLayout>& tree_;
    POINT origin_;
    const WindowPixelsLookup& pixelsOf_;
    std::vector<PixelLayer>& layers_;
};

std::vector<WindowLayout> TreeOf(HWND root) {
    std::vector<WindowLayout> tree;
    GetWindowTreeLayout(root, &tree);
    return tree;
}

}  // namespace

std::vector<PixelLayer> PlanWindowPixels(const std::vector<WindowLayout>& tree, POINT origin,
                                         const RECT& area, const WindowPixelsLookup& pixelsOf) {
    std::vector<PixelLayer> layers;
    if (!tree.empty()) {
        Planner(tree, origin, pixelsOf, layers)
            .Plan(0, PixelsOf(tree[0].window, pixelsOf), area, RegionSet(), RegionSet());
    }
    return layers;
}

std::vector<PixelLayer> PlanWindowPixels(HWND root, POINT origin, const RECT& area,
                                         const WindowPixelsLookup& pixelsOf) {
    return PlanWindowPixels(TreeOf(root), origin, area, pixelsOf);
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

RegionSet ReleaseCoveredPixels(const std::vector<WindowLayout>& tree, POINT origin,
                               PixelImage& pixels, const WindowPixelsLookup& pixelsOf) {
    if (tree.empty()) {
        return RegionSet();
    }
    const RECT client = ClientAreaOnPicture(tree[0], origin);
    // The rows of the root's pixels that a composition of its whole client area reads.
    std::vector<bool> read(static_cast<std::size_t>(std::max(pixels.height, 0)), false);
    for (const PixelLayer& layer : PlanWindowPixels(tree, origin, client, pixelsOf)) {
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

RegionSet ReleaseCoveredPixels(HWND root, POINT origin, PixelImage& pixels,
                               const WindowPixelsLookup& pixelsOf) {
    return ReleaseCoveredPixels(TreeOf(root), origin, pixels, pixelsOf);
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
