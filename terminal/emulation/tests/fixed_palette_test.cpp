// The palette entry a true colour (SGR 38;2 and 48;2) maps to: the computed nearest entry
// must be the one a scan of the 240 fixed entries finds, ties included (the lowest index
// wins).
#include "terminal/emulation/fixed_palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>

namespace {

// The reference: every fixed entry in index order, the first of the nearest kept.
int ScanNearestPaletteEntry(int red, int green, int blue) {
    static const std::array<PaletteRgb, kPaletteEntries> palette = [] {
        std::array<PaletteRgb, kPaletteEntries> colors{};
        for (int index = kFirstFixedPaletteEntry; index < kPaletteEntries; ++index) {
            colors[static_cast<std::size_t>(index)] = FixedPaletteColor(index);
        }
        return colors;
    }();
    int best = kFirstFixedPaletteEntry;
    int bestDistance = INT_MAX;
    for (int index = kFirstFixedPaletteEntry; index < kPaletteEntries; ++index) {
        const PaletteRgb color = palette[static_cast<std::size_t>(index)];
        const int distance = (color.red - red) * (color.red - red) +
                             (color.green - green) * (color.green - green) +
                             (color.blue - blue) * (color.blue - blue);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return best;
}

// A dense sample of the 2^24 colours (the scan of all of them takes half a minute under
// AddressSanitizer): every colour whose components satisfy r + 2g + 3b = 0 (mod 61), so that
// every pair of values of any two components meets, with about four values of the third;
// and the band around the grey diagonal, where the greys compete with the cube.
TEST(NearestPaletteEntry, EqualsTheScan) {
    const auto sampled = [](int red, int green, int blue) {
        const int spread = std::max({red, green, blue}) - std::min({red, green, blue});
        return (red + 2 * green + 3 * blue) % 61 == 0 || spread <= 2;
    };
    int mismatches = 0;
    int checked = 0;
    for (int red = 0; red < 256; ++red) {
        for (int green = 0; green < 256; ++green) {
            for (int blue = 0; blue < 256; ++blue) {
                if (!sampled(red, green, blue)) {
                    continue;
                }
                ++checked;
                const int expected = ScanNearestPaletteEntry(red, green, blue);
                const int actual = NearestPaletteEntry(red, green, blue);
                if (actual != expected && ++mismatches <= 10) {
                    ADD_FAILURE() << "rgb " << red << ' ' << green << ' ' << blue << ": " << actual
                                  << " instead of " << expected;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(checked, 1 << 18);
}

}  // namespace
