// The display's depth and the nearest colour it shows.
#include "platform/drawing/display_colors.h"

#include <atomic>
#include <climits>

#include "platform/drawing/drawing_context.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/framework/device_context.h"

namespace platform {
namespace {

// Holds one process-wide display depth and reduces colours to what that depth can show.
// GetNearestColor takes the depth through the context's BITSPIXEL, then returns the colour
// unchanged, cuts its channels with Quantize or searches the fixed palette. The depth is atomic,
// so it can be set while other threads read it.
std::atomic<int> displayDepth{32};

// The 20 colours of the system palette: the 16 of the VGA and the 4 the system adds.
constexpr COLORREF kSystemPalette[20] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
    0xC0C0C0, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF,
    0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

int Channel(COLORREF color, int shift) {
    return static_cast<int>((color >> shift) & 0xFF);
}

// The channel cut to its top `bits` bits, which are repeated below them.
int Quantize(int value, int bits) {
    // For 200 in 5 bits, top is 25; the second pass makes 25 * 32 + 25 = 825, ten bits, and
    // shifting out the extra two gives 206. Repeating the bits keeps 0 at 0 and full intensity at
    // 255.
    const int top = value >> (8 - bits);
    int result = 0;
    for (int filled = 0; filled < 8; filled += bits) {
        result = (result << bits) | top;
        if (filled + bits > 8) {
            result >>= filled + bits - 8;
        }
    }
    return result & 0xFF;
}

// Compares squared distances over the three channels; on a tie the earlier entry wins. Red 192
// alone is 64 from 0x000080 and 63 from 0x0000FF, so it becomes 0x0000FF.
COLORREF NearestInPalette(COLORREF color) {
    COLORREF best = kSystemPalette[0];
    int bestDistance = INT_MAX;
    for (COLORREF entry : kSystemPalette) {
        int distance = 0;
        for (int shift : {0, 8, 16}) {
            const int difference = Channel(color, shift) - Channel(entry, shift);
            distance += difference * difference;
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = entry;
        }
    }
    return best;
}

}  // namespace

void SetDisplayColorDepth(int bitsPerPixel) {
    if (bitsPerPixel >= 1 && bitsPerPixel <= 32) {
        displayDepth = bitsPerPixel;
    }
}

int GetDisplayColorDepth() {
    return displayDepth;
}

COLORREF GetNearestColor(HDC dc, COLORREF color) {
    if (DrawingContextOf(dc) == nullptr) {
        return CLR_INVALID;
    }
    // Drops the top byte, so a colour returned from here on cannot equal CLR_INVALID.
    color &= 0xFFFFFF;
    const int depth = GetDeviceCaps(dc, BITSPIXEL);
    if (depth >= 24) {
        return color;
    }
    if (depth >= 15) {
        // Only a depth of exactly 16 gives green its sixth bit; the other depths in this branch
        // use 5.
        const int greenBits = depth == 16 ? 6 : 5;
        return static_cast<COLORREF>(Quantize(Channel(color, 0), 5) |
                                     (Quantize(Channel(color, 8), greenBits) << 8) |
                                     (Quantize(Channel(color, 16), 5) << 16));
    }
    return NearestInPalette(color);
}

}  // namespace platform
