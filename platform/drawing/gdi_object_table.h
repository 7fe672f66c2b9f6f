// The drawing objects behind GDI handles: what each handle describes, the stock objects,
// and the bitmaps of resource images, decoded when first used.
//
// Fonts, pens and brushes are values, copied out when a context draws with them; bitmaps
// share their pixels, so that a context keeps drawing into a bitmap that was deleted
// while selected. Handles are never reused within the process.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/pixel_memory.h"
#include "platform/drawing/region_set.h"
#include "platform/framework/device_context.h"

namespace platform {

// 32-bit pixels, premultiplied alpha, 0xAARRGGBB in native order, rows top-down without
// padding: the layout of cairo's ARGB32 image surfaces.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t, PixelAllocator<std::uint32_t>> pixels;

    PixelImage(int w, int h, std::uint32_t fill) : width(w), height(h), pixels(w * h, fill) {}
};

// A colour (0x00BBGGRR) as an opaque pixel of such an image (0xFFRRGGBB).
constexpr std::uint32_t OpaquePixel(COLORREF color) {
    return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

struct FontObject {
    LOGFONTW request;
};
struct PenObject {
    int style;
    int width;
    COLORREF color;
};
struct BrushObject {
    bool hollow;
    COLORREF color;
};
struct BitmapObject {
    std::shared_ptr<PixelImage> image;
};
struct RegionObject {
    RegionSet region;
};
using GdiObject = std::variant<FontObject, PenObject, BrushObject, BitmapObject, RegionObject>;

// A new handle for the object.
HGDIOBJ AddGdiObject(GdiObject object);
// The object of a handle: one made here, a stock object, a system-colour brush, or the
// bitmap of a resource bitmap or icon; nothing for anything else.
std::optional<GdiObject> FindGdiObject(HGDIOBJ handle);
// Replaces the region of a region handle; false when it is none.
bool StoreRegion(HGDIOBJ handle, const RegionSet& region);
// Frees an object made here; true also for the objects that are never freed.
bool RemoveGdiObject(HGDIOBJ handle);

// The default objects of a new context.
LOGFONTW DefaultFontRequest();

// Decodes a PNG file in memory (null when it is no PNG image).
std::shared_ptr<PixelImage> DecodePng(const unsigned char* data, std::size_t size);

}  // namespace platform
