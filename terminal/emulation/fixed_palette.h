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

// For each component value 0-255: its nearest cube level, the squared distance to that
// level, and its square; looked up, so that a colour costs a few loads.
struct ComponentEntry {
    unsigned char level;
    unsigned short cubeDistance;
    unsigned short square;
};

struct ComponentTable {
    ComponentEntry entries[256];
};

constexpr ComponentTable MakeComponentTable() {
    constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};
    ComponentTable table{};
    for (int value = 0; value < 256; ++value) {
        const int level = NearestCubeLevel(value);
        table.entries[value] = {static_cast<unsigned char>(level),
                                static_cast<unsigned short>(Square(kCubeLevels[level] - value)),
                                static_cast<unsigned short>(Square(value))};
    }
    return table;
}

inline constexpr ComponentTable kComponents = MakeComponentTable();

inline constexpr int kGreys = 24;

// For each sum S of the three components (0-765): the grey nearest to their mean, as its
// index k (0-23), and the terms 3v^2 and 2v of its distance 3v^2 - 2vS + Q (v = 8 + 10k).
// Grey k is 8 + 10k; the mean S/3 lies at k = (S-24)/30, so only the greys below and above
// it are candidates, and the upper one (v + 10) is strictly nearer exactly when S > 3v + 15.
struct GreyEntry {
    int threeSquare;
    unsigned short twice;
    unsigned char index;
};

struct GreyTable {
    GreyEntry entries[3 * 255 + 1];
};

constexpr GreyTable MakeGreyTable() {
    GreyTable table{};
    for (int sum = 0; sum <= 3 * 255; ++sum) {
        int below = sum < 24 ? 0 : (sum - 24) / 30;
        below = below < kGreys - 1 ? below : kGreys - 1;
        int grey = 8 + 10 * below;
        if (below + 1 < kGreys && sum > 3 * grey + 15) {
            ++below;
            grey += 10;
        }
        table.entries[sum] = {3 * grey * grey, static_cast<unsigned short>(2 * grey),
                              static_cast<unsigned char>(below)};
    }
    return table;
}

inline constexpr GreyTable kGreyOfSum = MakeGreyTable();

}  // namespace fixed_palette_detail

// The fixed entry (16-255) nearest to a colour whose components are 0-255, by the squared
// distance of the components; of entries at the same distance the lowest index. Computed
// from the two ranges' shapes, without a scan of the 240 entries: the distance to a cube
// entry is a sum of one term per component, so the nearest level of each component gives
// the nearest cube entry (the lower level on a tie gives the lowest index); the distance to
// grey v is 3v^2 - 2vS + Q (S the sum of the components, Q the sum of their squares),
// smallest for the grey nearest to the mean (kGreyOfSum). A grey wins only when strictly
// nearer, since every grey's index is above every cube entry's.
constexpr int NearestPaletteEntry(int red, int green, int blue) {
    using fixed_palette_detail::kComponents;
    using fixed_palette_detail::kGreyOfSum;
    constexpr int kFirstGrey = 232;
    const auto& r = kComponents.entries[red];
    const auto& g = kComponents.entries[green];
    const auto& b = kComponents.entries[blue];
    const int cubeDistance = r.cubeDistance + g.cubeDistance + b.cubeDistance;
    const int sum = red + green + blue;
    const auto& grey = kGreyOfSum.entries[sum];
    const int greyDistance = grey.threeSquare - grey.twice * sum + r.square + g.square + b.square;
    return greyDistance < cubeDistance
               ? kFirstGrey + grey.index
               : kFirstFixedPaletteEntry + 36 * r.level + 6 * g.level + b.level;
}
