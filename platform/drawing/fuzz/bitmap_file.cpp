// Fuzzes the reader of bitmap files, which definition files name for toolbar pictures.
//
// Checks: nothing reads out of bounds; a decoded bitmap has as many pixels as its size
// says, within the limits.
#include <cstddef>
#include <cstdint>

#include "platform/drawing/bitmap_files.h"
#include "platform/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::DecodedBitmap bitmap;
    if (platform::DecodeBitmapFile(data, size, bitmap)) {
        fuzz::Check(bitmap.width >= 1 && bitmap.height >= 1 &&
                    bitmap.width <= platform::kBitmapFileMaxSide &&
                    bitmap.height <= platform::kBitmapFileMaxSide &&
                    bitmap.pixels.size() == static_cast<std::size_t>(bitmap.width) *
                                                static_cast<std::size_t>(bitmap.height));
    }
    return 0;
}
