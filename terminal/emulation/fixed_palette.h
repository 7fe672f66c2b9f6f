// The fixed entries of the 256-colour palette: 16-231 the 6x6x6 colour cube (16 + 36r +
// 6g + b, each component one of the levels 0, 95, 135, 175, 215, 255) and 232-255 the
// greys 8 + 10k. Entries 0-15 follow the colour scheme and have no fixed colour.
// NearestPaletteEntry maps a true colour to the nearest fixed entry.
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

namespace fixed_palette_detail {

// The cube level (0-5) nearest to a component, the lower one on a tie: the levels are 0 and
// 95 (midpoint 47.5), then 40 apart from 95 on (ties at 115, 155, 195, 235).
constexpr int NearestCubeLevel(int component) {
    if (component < 48) {
        return 0;
    }
    return component <= 115 ? 1 : (component - 116) / 40 + 2;
}

constexpr int Square(int value) {
    return value * value;
}

}  // namespace fixed_palette_detail

// The fixed entry (16-255) nearest to a colour whose components are 0-255, by the squared
// distance of the components; of entries at the same distance the lowest index. Computed
// from the two ranges' shapes, without a scan of the 240 entries: the distance to a cube
// entry is a sum of one term per component, so the nearest level of each component gives
// the nearest cube entry (the lower level on a tie gives the lowest index); the distance to
// grey v is 3v^2 - 2v(r+g+b) + const, smallest for the grey nearest to the mean, so only
// the two greys around it are candidates. A grey wins only when strictly nearer, since every
// grey's index is above every cube entry's.
constexpr int NearestPaletteEntry(int red, int green, int blue) {
    using namespace fixed_palette_detail;
    constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};
    constexpr int kFirstGrey = 232;
    constexpr int kGreys = 24;
    const int redLevel = NearestCubeLevel(red);
    const int greenLevel = NearestCubeLevel(green);
    const int blueLevel = NearestCubeLevel(blue);
    const int cubeDistance = Square(kCubeLevels[redLevel] - red) +
                             Square(kCubeLevels[greenLevel] - green) +
                             Square(kCubeLevels[blueLevel] - blue);
    // Grey k is 8 + 10k; the mean (r+g+b)/3 lies at k = (r+g+b-24)/30.
    const int sum = red + green + blue;
    int below = sum < 24 ? 0 : (sum - 24) / 30;
    below = below < kGreys - 1 ? below : kGreys - 1;
    const int grey = 8 + 10 * below;
    int greyIndex = kFirstGrey + below;
    int greyDistance = Square(grey - red) + Square(grey - green) + Square(grey - blue);
    if (below + 1 < kGreys) {
        const int above = grey + 10;
        const int aboveDistance =
            Square(above - red) + Square(above - green) + Square(above - blue);
        if (aboveDistance < greyDistance) {
            ++greyIndex;
            greyDistance = aboveDistance;
        }
    }
    return greyDistance < cubeDistance
               ? greyIndex
               : kFirstFixedPaletteEntry + 36 * redLevel + 6 * greenLevel + blueLevel;
}
