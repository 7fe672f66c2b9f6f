// Lone glyphs kept as pixels: a direct-mapped table by character and colour.
#include "platform/drawing/glyph_stamps.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Replays a glyph by copying pixels when its font, text, colour, fonts generation and size, and
// the pixels under it, equal those of a kept entry. The order is Stamp first; when it fails, Read
// the pixels of Bordered(box), draw the glyph, then pass those pixels to Keep, which stores the
// box as it was before and after. A key has one possible entry, so a newly kept glyph overwrites
// whatever was there. Each thread has its own table, so there is no lock.
bool SameFont(const LOGFONTW& a, const LOGFONTW& b) {
    // Bytes after a face name's end may differ between equal requests: such a request only
    // misses the stamp and is drawn.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Goes row by row because the image's rows lie image.width apart while the kept ones follow each
// other directly. The box must have the size the rows were kept with, or the comparison reads past
// their end.
bool SameRows(const PixelImage& image, const RECT& box, const std::vector<std::uint32_t>& rows) {
    const auto width = static_cast<std::size_t>(box.right - box.left);
    const std::uint32_t* kept = rows.data();
    for (LONG y = box.top; y < box.bottom; ++y, kept += width) {
        const std::uint32_t* row =
            image.pixels.data() + static_cast<std::size_t>(y) * image.width + box.left;
        if (std::memcmp(row, kept, width * sizeof *row) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The last UTF-16 unit and the colour choose the entry: for the letter A (65) in colour 0, 65 * 31
// = 2015 and 2015 % 32 = 31. The font plays no part, so the same letter in two fonts competes for
// one entry.
GlyphStamps::Entry& GlyphStamps::EntryOf(const GlyphStampKey& key) {
    const std::size_t character = key.text.empty() ? 0 : key.text.back();
    return entries_[(character * 31 + key.color) % kEntries];
}

bool GlyphStamps::Stamp(PixelImage& image, const RECT& box, const GlyphStampKey& key) {
    Entry& entry = EntryOf(key);
    // An empty after marks an entry that was never filled. The sizes have to be compared before
    // SameRows, which relies on them.
    if (entry.after.empty() || entry.text != key.text || entry.color != key.color ||
        entry.fontsGeneration != key.fontsGeneration || entry.width != box.right - box.left ||
        entry.height != box.bottom - box.top || !SameFont(entry.font, key.font) ||
        !SameRows(image, box, entry.before)) {
        return false;
    }
    const auto width = static_cast<std::size_t>(entry.width);
    const std::uint32_t* kept = entry.after.data();
    for (LONG y = box.top; y < box.bottom; ++y, kept += width) {
        std::copy_n(kept, width,
                    image.pixels.data() + static_cast<std::size_t>(y) * image.width + box.left);
    }
    ++stamped_;
    return true;
}

std::vector<std::uint32_t> GlyphStamps::Read(const PixelImage& image, const RECT& box) {
    std::vector<std::uint32_t> rows;
    rows.reserve(static_cast<std::size_t>(box.right - box.left) * (box.bottom - box.top));
    for (LONG y = box.top; y < box.bottom; ++y) {
        const std::uint32_t* row =
            image.pixels.data() + static_cast<std::size_t>(y) * image.width + box.left;
        rows.insert(rows.end(), row, row + (box.right - box.left));
    }
    return rows;
}

// At the image's edge the border is missing on that side: the box 0..8 by 0..16 in a 100 by 100
// image becomes 0..9 by 0..17.
RECT GlyphStamps::Bordered(const PixelImage& image, const RECT& box) {
    return RECT{std::max<LONG>(box.left - 1, 0), std::max<LONG>(box.top - 1, 0),
                std::min<LONG>(box.right + 1, image.width),
                std::min<LONG>(box.bottom + 1, image.height)};
}

void GlyphStamps::Keep(const PixelImage& image, const RECT& box, const GlyphStampKey& key,
                       const std::vector<std::uint32_t>& borderedBefore) {
    // Computed again rather than passed in, so borderedBefore must come from the same box and
    // image size for the indexes below to agree.
    const RECT bordered = Bordered(image, box);
    const std::vector<std::uint32_t> borderedAfter = Read(image, bordered);
    const auto borderedWidth = static_cast<std::size_t>(bordered.right - bordered.left);
    std::vector<std::uint32_t> before;
    std::vector<std::uint32_t> after;
    for (LONG y = bordered.top; y < bordered.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y - bordered.top) * borderedWidth;
        for (LONG x = bordered.left; x < bordered.right; ++x) {
            // With a bordered box that starts at (4, 9) and is 10 wide, pixel (5, 11) is at 2 * 10
            // + 1 = 21.
            const std::size_t at = row + static_cast<std::size_t>(x - bordered.left);
            if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) {
                before.push_back(borderedBefore[at]);
                after.push_back(borderedAfter[at]);
            } else if (borderedBefore[at] != borderedAfter[at]) {
                return;  // ink beyond the box: this glyph is drawn each time
            }
        }
    }
    // Written only once the whole border has passed, so a refused glyph leaves the earlier entry
    // intact.
    Entry& entry = EntryOf(key);
    entry.font = key.font;
    // The key only views its text; the entry needs a copy that outlives the caller's characters.
    entry.text.assign(key.text);
    entry.color = key.color;
    entry.fontsGeneration = key.fontsGeneration;
    entry.width = box.right - box.left;
    entry.height = box.bottom - box.top;
    entry.before = std::move(before);
    entry.after = std::move(after);
}

GlyphStamps& ThreadGlyphStamps() {
    // Made at a thread's first call and destroyed when that thread ends, so the reference must not
    // be handed to another thread.
    thread_local GlyphStamps stamps;
    return stamps;
}

}  // namespace platform
