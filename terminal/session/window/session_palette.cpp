// The session's 256-colour palette.
#include "terminal/session/window/session_palette.h"

#include "terminal/emulation/fixed_palette.h"

namespace {

// Fills and guards the 256 colours of a session. WindowColor packs red into the low byte, so red
// 95 alone gives 0x00005F; Reset copies the ANSI entries and computes the fixed ones, which also
// undoes earlier SetColor calls.
constexpr platform::DWORD WindowColor(PaletteRgb color) {
    return static_cast<platform::DWORD>(color.red) |
           (static_cast<platform::DWORD>(color.green) << 8) |
           (static_cast<platform::DWORD>(color.blue) << 16);
}

}  // namespace

SessionPalette::SessionPalette() {
    // Entries 0-15 stay black until Reset or SetColor gives them colours.
    const std::array<platform::DWORD, 16> black{};
    Reset(black);
}

void SessionPalette::Reset(std::span<const platform::DWORD, 16> ansiColors) {
    for (int i = 0; i < 16; ++i) {
        colors_[i] = ansiColors[i];
    }
    // The two loops must cover the whole table between them, or a colour set earlier would survive
    // the reset.
    for (int i = kFirstFixedPaletteEntry; i < kSize; ++i) {
        colors_[i] = WindowColor(FixedPaletteColor(i));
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
