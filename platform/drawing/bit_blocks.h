// Bit-block transfers: copying rectangles of pixels between device contexts, stretched or
// not, combined with what is there by a raster operation.
//
// A raster operation names, for each combination of pattern (the selected brush), source
// and destination bits, the result bit; every one of the 256 ternary operations is
// applied exactly, channel by channel, to the red, green and blue bytes (the result is
// opaque). PatBlt takes no source. The source of BitBlt and StretchBlt is another context
// (a memory context with its bitmap, or a window context); coordinates are those of each
// context. StretchBlt scales the source to the destination size (to the nearest pixel).
#pragma once

#include "platform/framework/device_context.h"
#include "platform/types.h"

namespace platform {

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

}  // namespace platform
