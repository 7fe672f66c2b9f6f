// Bitmap files (".bmp"): the uncompressed device-independent bitmaps of 1, 4, 8, 24 and 32
// bits per pixel, bottom-up or top-down, read into new 32-bit bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/framework/resource_images.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT LR_LOADFROMFILE = 0x0010;

// The largest width or height a bitmap file may give, and the largest file read.
constexpr int kBitmapFileMaxSide = 4096;
constexpr std::size_t kBitmapFileMaxBytes = 64u << 20;

struct DecodedBitmap {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;  // 0x00RRGGBB rows from the top
};

// Decodes the bytes of a bitmap file; false for anything else (a compressed, truncated or
// oversized bitmap, a colour index past the palette).
bool DecodeBitmapFile(const std::uint8_t* data, std::size_t size, DecodedBitmap& bitmap);

// Loads an image: only bitmaps from files (IMAGE_BITMAP with LR_LOADFROMFILE, `name` the
// path) in their own size (cx and cy 0). Null with the last error set when the file cannot
// be opened (its error) or is no regular file holding a bitmap (ERROR_INVALID_DATA: a pipe
// or a device is never read), or for other requests (ERROR_NOT_SUPPORTED).
HBITMAP LoadImageW(HINSTANCE instance, const char16_t* name, UINT type, int cx, int cy, UINT flags);

}  // namespace platform
