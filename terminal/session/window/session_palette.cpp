// The session's 256-colour palette.
#include "terminal/session/window/session_palette.h"

namespace {

constexpr std::array<platform::DWORD, 6> kPaletteCubeLevels = {0, 95, 135, 175, 215, 255};

constexpr platform::DWORD PaletteRgb(platform::DWORD red, platform::DWORD green,
                                     platform::DWORD blue) {
    return red | (green << 8) | (blue << 16);
}

}  // namespace

SessionPalette::SessionPalette() {
    const std::array<platform::DWORD, 16> black{};
    Reset(black);
}

void SessionPalette::Reset(std::span<const platform::DWORD, 16> ansiColors) {
    for (int i = 0; i < 16; ++i) {
        colors_[i] = ansiColors[i];
    }
    int index = 16;
    for (int red = 0; red < 6; ++red) {
        for (int green = 0; green < 6; ++green) {
            for (int blue = 0; blue < 6; ++blue) {
                colors_[index++] = PaletteRgb(kPaletteCubeLevels[red], kPaletteCubeLevels[green],
                                              kPaletteCubeLevels[blue]);
            }
        }
    }
    for (int k = 0; k < 24; ++k) {
        const auto grey = static_cast<platform::DWORD>(8 + 10 * k);
        colors_[index++] = PaletteRgb(grey, grey, grey);
    }
}

platform::DWORD SessionPalette::GetColor(int index) const {
    if (index < 0 || index >= kSize) {
        return 0;
    }
    return colors_[index];
}

bool SessionPalette::SetColor(int index, platform::DWORD color) {
    if (index < 0 || index >= kSize) {
        return false;
    }
    colors_[index] = color;
    return true;
}
