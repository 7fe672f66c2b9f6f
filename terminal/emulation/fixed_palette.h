// The fixed entries of the 256-colour palette: 16-231 the 6x6x6 colour cube (16 + 36r +
// 6g + b, each component one of the levels 0, 95, 135, 175, 215, 255) and 232-255 the
// greys 8 + 10k. Entries 0-15 follow the colour scheme and have no fixed colour.
#pragma once

inline constexpr int kFirstFixedPaletteEntry = 16;
inline constexpr int kPaletteEntries = 256;

struct PaletteRgb {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// The colour of fixed entry `index` (16-255).
constexpr PaletteRgb FixedPaletteColor(int index) {
    constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};
    constexpr int kFirstGrey = 232;
    if (index < kFirstGrey) {
        const int cube = index - kFirstFixedPaletteEntry;
        return {kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]};
    }
    const int grey = 8 + 10 * (index - kFirstGrey);
    return {grey, grey, grey};
}
