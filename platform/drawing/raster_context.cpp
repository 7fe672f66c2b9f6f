// The raster back end: shapes through cairo, fills, inversions, transfers and images as
// pixel operations on the surface.
#include "platform/drawing/raster_context.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/glyph_stamps.h"
#include "platform/drawing/raster_text.h"

namespace platform {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// A cairo context kept over a surface's pixels, with its top-left pixel at `origin` of a
// context's coordinates. Making one (an image surface over the pixels and a context on it)
// costs more than most primitives drawn with it, and a window's pixels outlive the device
// contexts of its paints: each thread keeps the contexts of the surfaces it drew on lately.
struct KeptCairo {
    std::weak_ptr<PixelImage> image;  // expired: the pixels are gone, and the context unused
    const PixelImage* key = nullptr;
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    POINT origin{0, 0};
    cairo_surface_t* surface = nullptr;
    cairo_t* cairo = nullptr;

    void Release() {
        if (cairo != nullptr) {
            cairo_destroy(cairo);
            cairo_surface_destroy(surface);
        }
        *this = KeptCairo{};
    }
};

constexpr std::size_t kKeptCairos = 8;

struct KeptCairos {
    std::array<KeptCairo, kKeptCairos> kept;
    std::size_t next = 0;
    ~KeptCairos() {
        for (KeptCairo& one : kept) {
            one.Release();
        }
    }
};

KeptCairos& ThreadCairos() {
    thread_local KeptCairos cairos;
    return cairos;
}

std::atomic<std::size_t> cairosMade{0};

// The kept context over the image's pixels, made when there is none; its state is cairo's
// default but for what the caller sets and restores.
cairo_t* KeptCairoOf(const std::shared_ptr<PixelImage>& image, POINT origin) {
    KeptCairos& cairos = ThreadCairos();
    for (KeptCairo& one : cairos.kept) {
        // A live image at the same address is the same image.
        if (one.key == image.get() && !one.image.expired() && one.pixels == image->pixels.data() &&
            one.width == image->width && one.height == image->height && one.origin.x == origin.x &&
            one.origin.y == origin.y) {
            return one.cairo;
        }
    }
    KeptCairo& one = cairos.kept[cairos.next];
    cairos.next = (cairos.next + 1) % kKeptCairos;
    one.Release();
    one.surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(image->pixels.data()), CAIRO_FORMAT_ARGB32, image->width,
        image->height, image->width * 4);
    cairo_surface_set_device_offset(one.surface, -origin.x, -origin.y);
    one.cairo = cairo_create(one.surface);
    one.image = image;
    one.key = image.get();
    one.pixels = image->pixels.data();
    one.width = image->width;
    one.height = image->height;
    one.origin = origin;
    ++cairosMade;
    return one.cairo;
}

// Forgets the kept context (after an error, which cairo keeps for the context's life).
void ForgetCairo(cairo_t* cairo) {
    for (KeptCairo& one : ThreadCairos().kept) {
        if (one.cairo == cairo) {
            one.Release();
        }
    }
}

// The kept cairo context of the surface for one primitive, clipped to the context's clip
// region; null when nothing can be drawn. What the primitive sets goes with it.
class CairoCanvas {
public:
    CairoCanvas(const std::shared_ptr<PixelImage>& image, POINT origin, const RegionSet& clip) {
        if (clip.IsEmpty()) {
            return;
        }
        cairo_ = KeptCairoOf(image, origin);
        // The pixels may have changed since cairo last drew on them.
        cairo_surface_mark_dirty(cairo_get_target(cairo_));
        cairo_save(cairo_);
        // The path is no part of the saved state: what the last primitive left goes.
        cairo_new_path(cairo_);
        for (const RECT& rect : clip.Rects()) {
            cairo_rectangle(cairo_, rect.left, rect.top, rect.right - rect.left,
                            rect.bottom - rect.top);
        }
        cairo_clip(cairo_);
    }
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;
    ~CairoCanvas() {
        if (cairo_ == nullptr) {
            return;
        }
        cairo_restore(cairo_);
        cairo_surface_flush(cairo_get_target(cairo_));
        if (cairo_status(cairo_) != CAIRO_STATUS_SUCCESS) {
            ForgetCairo(cairo_);
        }
    }

    cairo_t* Get() const { return cairo_; }

private:
    cairo_t* cairo_ = nullptr;
};

// Whether the region holds the whole rectangle.
bool Covers(const RegionSet& region, const RECT& rect) {
    return RegionSet::Combine(RegionSet(rect), region, RegionSet::Operation::Difference).IsEmpty();
}

// The pixel at (x, y) of the context's coordinates, on a surface whose top-left pixel lies
// at `origin`.
std::uint32_t& PixelAt(PixelImage& image, POINT origin, int x, int y) {
    return image.pixels[static_cast<std::size_t>(y - origin.y) * image.width + (x - origin.x)];
}

void SetColor(cairo_t* cairo, COLORREF color) {
    cairo_set_source_rgb(cairo, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                         ((color >> 16) & 0xFF) / 255.0);
}

// Sets the pen; false for the null pen.
bool UsePen(cairo_t* cairo, const PenObject& pen) {
    if (pen.style == PS_NULL) {
        return false;
    }
    const double width = std::max(1, pen.width);
    cairo_set_line_width(cairo, width);
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_BUTT);
    static const double kDash[] = {6, 2};
    static const double kDot[] = {1, 1};
    static const double kDashDot[] = {6, 2, 1, 2};
    static const double kDashDotDot[] = {6, 2, 1, 2, 1, 2};
    switch (pen.style) {
        case PS_DASH:
            cairo_set_dash(cairo, kDash, 2, 0);
            break;
        case PS_DOT:
            cairo_set_dash(cairo, kDot, 2, 0);
            break;
        case PS_DASHDOT:
            cairo_set_dash(cairo, kDashDot, 4, 0);
            break;
        case PS_DASHDOTDOT:
            cairo_set_dash(cairo, kDashDotDot, 6, 0);
            break;
        default:
            cairo_set_dash(cairo, nullptr, 0, 0);
            break;
    }
    SetColor(cairo, pen.color);
    return true;
}

// Pen lines run through pixel centres (odd widths) so that one-pixel lines cover whole
// pixels.
double Centre(int coordinate, const PenObject& pen) {
    return std::max(1, pen.width) % 2 == 1 ? coordinate + 0.5 : coordinate;
}

// One channel of a ternary raster operation: each result bit is the code's bit at
// (pattern bit, source bit, destination bit).
std::uint32_t Ternary(std::uint32_t pattern, std::uint32_t source, std::uint32_t dest,
                      std::uint32_t code) {
    std::uint32_t result = 0;
    for (std::uint32_t index = 0; index < 8; ++index) {
        if ((code & (1u << index)) != 0) {
            result |= ((index & 4) != 0 ? pattern : ~pattern) &
                      ((index & 2) != 0 ? source : ~source) & ((index & 1) != 0 ? dest : ~dest);
        }
    }
    return result & 0x00FFFFFFu;
}

}  // namespace

RasterContext::RasterContext(std::shared_ptr<PixelImage> surface, bool memory)
    : DrawingContext(surface, SIZE{surface->width, surface->height}, memory) {}

std::unique_ptr<DrawingContext> RasterContext::MakeMemoryContext() {
    return MakeRasterMemoryContext();
}

void RasterContext::PaintFill(const RECT& rect, COLORREF color) {
    const std::uint32_t pixel = OpaquePixel(color);
    Clip().ForEachWithin(rect, [&](const RECT& part) {
        for (int y = part.top; y < part.bottom; ++y) {
            std::fill_n(&PixelAt(*surface_, SurfaceOrigin(), part.left, y), part.right - part.left,
                        pixel);
        }
    });
}

void RasterContext::PaintInvert(const RECT& rect) {
    Clip().ForEachWithin(rect, [&](const RECT& part) {
        for (int y = part.top; y < part.bottom; ++y) {
            for (int x = part.left; x < part.right; ++x) {
                std::uint32_t& pixel = PixelAt(*surface_, SurfaceOrigin(), x, y);
                pixel = kOpaque | (~pixel & 0x00FFFFFFu);
            }
        }
    });
}

void RasterContext::PaintLines(const std::vector<POINT>& points, const PenObject& pen) {
    CairoCanvas canvas(surface_, SurfaceOrigin(), Clip());
    cairo_t* cairo = canvas.Get();
    if (cairo == nullptr || points.size() < 2 || !UsePen(cairo, pen)) {
        return;
    }
    // The lines start at the first point's pixel and stop before the last point's: both
    // ends move back half a pixel along their segment.
    auto shifted = [&](const POINT& point, const POINT& from, const POINT& to) {
        const double dx = to.x - from.x;
        const double dy = to.y - from.y;
        const double length = std::hypot(dx, dy);
        const double back = length > 0 ? 0.5 / length : 0;
        return std::pair<double, double>{Centre(point.x, pen) - dx * back,
                                         Centre(point.y, pen) - dy * back};
    };
    const auto start = shifted(points[0], points[0], points[1]);
    cairo_move_to(cairo, start.first, start.second);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        cairo_line_to(cairo, Centre(points[i].x, pen), Centre(points[i].y, pen));
    }
    const std::size_t last = points.size() - 1;
    const auto end = shifted(points[last], points[last - 1], points[last]);
    cairo_line_to(cairo, end.first, end.second);
    cairo_stroke(cairo);
}

void RasterContext::PaintPolygon(const std::vector<POINT>& points, const PenObject& pen,
                                 const BrushObject& brush) {
    CairoCanvas canvas(surface_, SurfaceOrigin(), Clip());
    cairo_t* cairo = canvas.Get();
    if (cairo == nullptr || points.empty()) {
        return;
    }
    cairo_move_to(cairo, Centre(points[0].x, pen), Centre(points[0].y, pen));
    for (const POINT& point : points) {
        cairo_line_to(cairo, Centre(point.x, pen), Centre(point.y, pen));
    }
    cairo_close_path(cairo);
    cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
    if (!brush.hollow) {
        SetColor(cairo, brush.color);
        cairo_fill_preserve(cairo);
    }
    if (UsePen(cairo, pen)) {
        cairo_stroke(cairo);
    }
}

void RasterContext::PaintEllipse(const RECT& bounds, const PenObject& pen,
                                 const BrushObject& brush) {
    CairoCanvas canvas(surface_, SurfaceOrigin(), Clip());
    cairo_t* cairo = canvas.Get();
    if (cairo == nullptr) {
        return;
    }
    const double radiusX = std::max(0.5, (bounds.right - bounds.left - 1) / 2.0);
    const double radiusY = std::max(0.5, (bounds.bottom - bounds.top - 1) / 2.0);
    cairo_save(cairo);
    cairo_translate(cairo, (bounds.left + bounds.right) / 2.0, (bounds.top + bounds.bottom) / 2.0);
    cairo_scale(cairo, radiusX, radiusY);
    cairo_arc(cairo, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cairo);
    if (!brush.hollow) {
        SetColor(cairo, brush.color);
        cairo_fill_preserve(cairo);
    }
    if (UsePen(cairo, pen)) {
        cairo_stroke(cairo);
    }
    cairo_new_path(cairo);
}

void RasterContext::PaintText(POINT origin, std::u16string_view text, const LOGFONTW& font,
                              COLORREF color, const std::vector<int>& advances) {
    const RasterTextInk ink = RasterInkOf(font, text, advances, origin);
    if (!ink.any) {
        return;
    }
    // The one glyph with ink of a text, when its ink falls wholly inside the clip (and so on
    // the surface), may be copied from the pixels it made before.
    std::optional<RECT> box;
    GlyphStampKey key{font, text, color, 0};
    if (const auto& place = ink.lone;
        place && GlyphStamps::Fits(place->ink) && Covers(Clip(), place->ink)) {
        const POINT at = SurfaceOrigin();
        box = RECT{place->ink.left - at.x, place->ink.top - at.y, place->ink.right - at.x,
                   place->ink.bottom - at.y};
        key.text = place->character;
        key.fontsGeneration = place->fontsGeneration;
    }
    GlyphStamps& stamps = ThreadGlyphStamps();
    if (box && stamps.Stamp(*surface_, *box, key)) {
        return;
    }
    std::vector<std::uint32_t> before;
    if (box) {
        before = GlyphStamps::Read(*surface_, GlyphStamps::Bordered(*surface_, *box));
    }
    {
        CairoCanvas canvas(surface_, SurfaceOrigin(), Clip());
        if (canvas.Get() == nullptr) {
            return;
        }
        RasterDrawText(canvas.Get(), origin.x, origin.y, text, font, color, advances);
    }
    if (box) {
        stamps.Keep(*surface_, *box, key, before);
    }
}

void RasterContext::PaintBlock(const RECT& dest, DrawingContext* source, const RECT& sourceRect,
                               DWORD rop, COLORREF pattern) {
    const RegionSet area =
        RegionSet::Combine(Clip(), RegionSet(dest), RegionSet::Operation::Intersect);
    if (area.IsEmpty()) {
        return;
    }
    // The source pixels under the area are read first: the source may be this surface.
    const RECT box = area.Box();
    const int boxWidth = box.right - box.left;
    std::vector<std::uint32_t> read(static_cast<std::size_t>(boxWidth) * (box.bottom - box.top), 0);
    PixelImage* from = source != nullptr ? source->Surface().get() : nullptr;
    const POINT fromOrigin = source != nullptr ? source->SurfaceOrigin() : POINT{0, 0};
    const RECT fromArea = from != nullptr
                              ? RECT{fromOrigin.x, fromOrigin.y, fromOrigin.x + from->width,
                                     fromOrigin.y + from->height}
                              : RECT{};
    const long long width = static_cast<long long>(dest.right) - dest.left;
    const long long height = static_cast<long long>(dest.bottom) - dest.top;
    const long long sourceWidth = static_cast<long long>(sourceRect.right) - sourceRect.left;
    const long long sourceHeight = static_cast<long long>(sourceRect.bottom) - sourceRect.top;
    if (from != nullptr && sourceWidth > 0 && sourceHeight > 0) {
        for (int y = box.top; y < box.bottom; ++y) {
            const long long sy = sourceRect.top + (y - dest.top) * sourceHeight / height;
            for (int x = box.left; x < box.right; ++x) {
                const long long sx = sourceRect.left + (x - dest.left) * sourceWidth / width;
                if (sx >= fromArea.left && sy >= fromArea.top && sx < fromArea.right &&
                    sy < fromArea.bottom) {
                    read[(y - box.top) * boxWidth + (x - box.left)] =
                        PixelAt(*from, fromOrigin, static_cast<int>(sx), static_cast<int>(sy));
                }
            }
        }
    }
    const std::uint32_t code = (rop >> 16) & 0xFF;
    const std::uint32_t patternPixel = OpaquePixel(pattern);
    for (const RECT& part : area.Rects()) {
        for (int y = part.top; y < part.bottom; ++y) {
            for (int x = part.left; x < part.right; ++x) {
                std::uint32_t& pixel = PixelAt(*surface_, SurfaceOrigin(), x, y);
                const std::uint32_t sourcePixel = read[(y - box.top) * boxWidth + (x - box.left)];
                pixel = kOpaque | Ternary(patternPixel, sourcePixel, pixel, code);
            }
        }
    }
}

void RasterContext::PaintImage(POINT dest, const PixelImage& image, const RECT& part,
                               COLORREF blend, int percent) {
    const RECT placed{dest.x, dest.y, dest.x + part.right - part.left,
                      dest.y + part.bottom - part.top};
    const RegionSet area =
        RegionSet::Combine(Clip(), RegionSet(placed), RegionSet::Operation::Intersect);
    // Red, green and blue, in the order of the pixel's channels below alpha.
    const std::uint32_t mix[3] = {blend & 0xFF, (blend >> 8) & 0xFF, (blend >> 16) & 0xFF};
    for (const RECT& rect : area.Rects()) {
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                const int sx = part.left + x - dest.x;
                const int sy = part.top + y - dest.y;
                if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) {
                    continue;
                }
                const std::uint32_t over = image.pixels[sy * image.width + sx];
                const std::uint32_t alpha = over >> 24;
                std::uint32_t& pixel = PixelAt(*surface_, SurfaceOrigin(), x, y);
                std::uint32_t result = 0;
                // Premultiplied: out = over (mixed with the blend colour) + under * (1 - a).
                for (int channel = 0; channel < 4; ++channel) {
                    const int shift = 24 - channel * 8;
                    std::uint32_t top = (over >> shift) & 0xFF;
                    if (channel > 0 && percent > 0) {
                        top = (top * (100 - percent) + mix[channel - 1] * alpha * percent / 255) /
                              100;
                    }
                    const std::uint32_t under = (pixel >> shift) & 0xFF;
                    const std::uint32_t value =
                        std::min<std::uint32_t>(255, top + (under * (255 - alpha) + 127) / 255);
                    result |= value << shift;
                }
                pixel = result;
            }
        }
    }
}

TEXTMETRICW RasterContext::Metrics(const LOGFONTW& font) {
    return RasterFontMetrics(font);
}

int RasterContext::TextWidth(const LOGFONTW& font, std::u16string_view text) {
    return RasterTextWidth(font, text);
}

std::u16string RasterContext::FaceOf(const LOGFONTW& font) {
    return RasterFontFace(font);
}

std::size_t RasterCanvasesMade() {
    return cairosMade;
}

std::unique_ptr<DrawingContext> MakeRasterMemoryContext() {
    return std::make_unique<RasterContext>(std::make_shared<PixelImage>(1, 1, kOpaque), true);
}

}  // namespace platform
