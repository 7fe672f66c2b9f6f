// Lone glyphs of the raster back end kept as the pixels they made: the same character in the
// same font and colour, drawn over the same pixels, makes the same pixels again, so they are
// copied rather than drawn (the echo of a typed key and the cell under the cursor, mostly).
// Each thread that draws keeps its own few.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/gdi_object_table.h"
#include "platform/window/stored_records.h"

namespace platform {

// What a lone glyph's drawing depends on besides the pixels under it.
struct GlyphStampKey {
    LOGFONTW font{};
    std::u16string_view text;
    COLORREF color = 0;
    std::size_t fontsGeneration = 0;
};

class GlyphStamps {
public:
    // Whether a glyph of that box is kept: the glyphs of large fonts are drawn each time.
    static bool Fits(const RECT& box) {
        return static_cast<long>(box.right - box.left) * (box.bottom - box.top) <= kMaxPixels;
    }
    // Copies into `image` what the glyph made of `box` (in the image, whole) when it was kept
    // over the pixels that `box` holds now; false when it was not.
    bool Stamp(PixelImage& image, const RECT& box, const GlyphStampKey& key);
    // The pixels of `box` (in the image, whole), row by row.
    static std::vector<std::uint32_t> Read(const PixelImage& image, const RECT& box);
    // The box with a pixel's border around it, within the image: the pixels to read before
    // the glyph is drawn, so that Keep can tell that it changed none outside its box.
    static RECT Bordered(const PixelImage& image, const RECT& box);
    // Keeps what drawing the glyph made of `box`, given the pixels of Bordered(box) before
    // it was drawn; unless it changed a pixel of the border, which a copy of `box` would
    // miss.
    void Keep(const PixelImage& image, const RECT& box, const GlyphStampKey& key,
              const std::vector<std::uint32_t>& borderedBefore);
    // How many glyphs were copied so far.
    std::size_t Stamped() const { return stamped_; }

private:
    struct Entry {
        LOGFONTW font{};
        std::u16string text;
        COLORREF color = 0;
        std::size_t fontsGeneration = 0;
        LONG width = 0;
        LONG height = 0;
        std::vector<std::uint32_t> before;
        std::vector<std::uint32_t> after;
    };
    static constexpr std::size_t kEntries = 32;
    static constexpr long kMaxPixels = 64 * 64;
    Entry& EntryOf(const GlyphStampKey& key);
    std::array<Entry, kEntries> entries_{};
    std::size_t stamped_ = 0;
};

// The calling thread's kept glyphs.
GlyphStamps& ThreadGlyphStamps();

}  // namespace platform
