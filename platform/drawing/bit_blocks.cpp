// Bit-block transfers between contexts.
#include "platform/drawing/bit_blocks.h"

#include <algorithm>
#include <cstdint>

#include "platform/drawing/drawing_context.h"

namespace platform {
namespace {

// Whether the ternary operation's result depends on the source.
bool UsesSource(DWORD rop) {
    const DWORD code = (rop >> 16) & 0xFF;
    return (((code >> 2) ^ code) & 0x33) != 0;
}

BOOL Transfer(HDC dest, const RECT& destRect, HDC source, const RECT& sourceRect, DWORD rop) {
    DrawingContext* target = DrawingContextOf(dest);
    DrawingContext* from = source != nullptr ? DrawingContextOf(source) : nullptr;
    if (target == nullptr || (UsesSource(rop) && from == nullptr)) {
        return FALSE;
    }
    if (destRect.right <= destRect.left || destRect.bottom <= destRect.top) {
        return TRUE;
    }
    const BrushObject brush = target->Brush();
    target->PaintBlock(destRect, UsesSource(rop) ? from : nullptr, sourceRect, rop,
                       brush.hollow ? RGB(0, 0, 0) : brush.color);
    return TRUE;
}

// A rectangle from a corner and a size, its far edges kept within the coordinate range. A
// negative size (a mirrored transfer, which is not supported) is taken as its magnitude.
RECT FromCorner(int x, int y, int width, int height) {
    auto edge = [](int start, int size) {
        const long long magnitude = size < 0 ? -static_cast<long long>(size) : size;
        return static_cast<LONG>(std::min<long long>(start + magnitude, INT32_MAX));
    };
    return RECT{x, y, edge(x, width), edge(y, height)};
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
    return Transfer(dest, FromCorner(x, y, width, height), source,
                    FromCorner(sourceX, sourceY, width, height), rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
    return Transfer(dest, FromCorner(x, y, width, height), source,
                    FromCorner(sourceX, sourceY, sourceWidth, sourceHeight), rop);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    if (UsesSource(rop)) {
        return FALSE;
    }
    return Transfer(dc, FromCorner(x, y, width, height), nullptr, RECT{0, 0, 0, 0}, rop);
}

}  // namespace platform
