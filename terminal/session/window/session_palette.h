// SessionPalette: the 256-colour palette of one session (0x00BBGGRR values).
//
// Entries 0-15 are the program's ANSI colour table, 16-231 the 6x6x6 colour cube
// (16 + 36r + 6g + b, each component one of the levels 0, 95, 135, 175, 215, 255) and
// 232-255 the greys 8 + 10k. The host may redefine any entry; a reset restores them all.
#pragma once

#include <array>
#include <span>

#include "platform/types.h"

class SessionPalette {
public:
    static constexpr int kSize = 256;

    // Reset from an all-black ANSI table.
    SessionPalette();

    // Entries 0-15 from the ANSI table, the rest computed.
    void Reset(std::span<const platform::DWORD, 16> ansiColors);
    // The entry, or 0 outside 0-255.
    platform::DWORD GetColor(int index) const;
    // Every entry, in index order.
    std::span<const platform::DWORD, kSize> GetColors() const { return colors_; }
    // False outside 0-255; else stores the colour.
    bool SetColor(int index, platform::DWORD color);

private:
    std::array<platform::DWORD, kSize> colors_{};
};
