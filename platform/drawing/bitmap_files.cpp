// Bitmap files: the file and information headers checked against the file's size, the
// palette, and the rows (padded to four bytes) turned into 32-bit pixels from the top.
#include "platform/drawing/bitmap_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "platform/descriptor_bytes.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/errors.h"
#include "platform/files_object.h"
#include "platform/scoped_descriptor.h"

namespace platform {
namespace {

// Loads an uncompressed bitmap file into a new 32-bit bitmap. LoadImageW opens the path, reads the
// whole file into memory under a size cap and passes the bytes to DecodeBitmapFile, which needs no
// file or window and can be called on its own. The decoder checks the header fields, the palette's
// extent and the extent of the rows before it reads any of them, so its loops index the data
// without further bounds checks. No state is kept between calls.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr DWORD kCompressionNone = 0;

// Assembles the value byte by byte, so neither the machine's byte order nor the pointer's
// alignment matters: bytes 28 00 00 00 give 40.
std::uint32_t Little32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::uint16_t Little16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

}  // namespace

// The result is valid only when this returns true: a bad palette index is found while the pixels
// are being written, and `bitmap` then already has its new size and some rows.
bool DecodeBitmapFile(const std::uint8_t* data, std::size_t size, DecodedBitmap& bitmap) {
    if (size < kFileHeaderSize + kInfoHeaderSize || data[0] != 'B' || data[1] != 'M') {
        return false;
    }
    const std::uint8_t* info = data + kFileHeaderSize;
    const std::uint32_t infoSize = Little32(info);
    const std::uint32_t pixelOffset = Little32(data + 10);
    const auto width = static_cast<std::int32_t>(Little32(info + 4));
    const auto rawHeight = static_cast<std::int32_t>(Little32(info + 8));
    const std::uint16_t planes = Little16(info + 12);
    const std::uint16_t bitCount = Little16(info + 14);
    const std::uint32_t compression = Little32(info + 16);
    std::uint32_t colorsUsed = Little32(info + 32);
    const bool topDown = rawHeight < 0;
    // Negated in 64 bits because the lowest 32-bit height has no positive 32-bit counterpart; the
    // range check below then rejects it as too large.
    const std::int64_t height = topDown ? -static_cast<std::int64_t>(rawHeight) : rawHeight;
    // Bounding infoSize by the bytes after the file header also keeps `size - paletteStart` below
    // from wrapping around.
    if (infoSize < kInfoHeaderSize || infoSize > size - kFileHeaderSize || planes != 1 ||
        compression != kCompressionNone || width < 1 || width > kBitmapFileMaxSide || height < 1 ||
        height > kBitmapFileMaxSide) {
        return false;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) {
        return false;
    }

    // The palette follows the information header: four bytes (blue, green, red, unused) a
    // colour, as many as the header says, else all the bit depth can index.
    std::vector<DWORD> palette;
    // The count is capped at 256 before it is multiplied. A 4-bit file that gives 0 colours gets
    // 16 entries, so 64 bytes must follow the information header.
    if (bitCount <= 8) {
        const std::uint32_t most = 1u << bitCount;
        if (colorsUsed == 0 || colorsUsed > most) {
            colorsUsed = most;
        }
        const std::size_t paletteStart = kFileHeaderSize + infoSize;
        if (colorsUsed * 4u > size - paletteStart) {
            return false;
        }
        for (std::uint32_t index = 0; index < colorsUsed; ++index) {
            const std::uint8_t* entry = data + paletteStart + index * 4u;
            palette.push_back((DWORD{entry[2]} << 16) | (DWORD{entry[1]} << 8) | entry[0]);
        }
    }

    // Rounds the row's bits up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, so (72 +
    // 31) / 32 = 3 units, or 12 bytes for 9 bytes of colour.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    const auto rows = static_cast<std::size_t>(height);
    // The offset is tested first so that the subtraction cannot wrap. The side limits keep the
    // product at 64 MiB or less.
    if (pixelOffset > size || stride * rows > size - pixelOffset) {
        return false;
    }
    bitmap.width = width;
    bitmap.height = static_cast<int>(height);
    bitmap.pixels.assign(static_cast<std::size_t>(width) * rows, 0);
    for (std::size_t row = 0; row < rows; ++row) {
        // Bottom-up files store the last row first: with 3 rows, picture row 0 is read from stored
        // row 2.
        const std::uint8_t* source = data + pixelOffset + stride * (topDown ? row : rows - 1 - row);
        DWORD* target = bitmap.pixels.data() + row * static_cast<std::size_t>(width);
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            if (bitCount >= 24) {
                const std::uint8_t* pixel = source + x * (bitCount / 8);
                // The fourth byte of a 32-bit pixel is skipped, so the top byte of the result
                // stays 0.
                target[x] = (DWORD{pixel[2]} << 16) | (DWORD{pixel[1]} << 8) | pixel[0];
                continue;
            }
            const std::size_t bit = x * bitCount;
            // The leftmost pixel sits in the highest bits of its byte. With 4 bits, x = 2 starts
            // at bit 8 and shifts byte 1 by 4 (upper half); x = 3 starts at bit 12 and shifts it
            // by 0 (lower half).
            const unsigned shift = 8 - bitCount - static_cast<unsigned>(bit % 8);
            const unsigned index = (source[bit / 8] >> shift) & ((1u << bitCount) - 1);
            // A palette may be shorter than the bit depth can index, so each index is checked.
            if (index >= palette.size()) {
                return false;
            }
            target[x] = palette[index];
        }
    }
    return true;
}

HBITMAP LoadImageW(HINSTANCE, const char16_t* name, UINT type, int cx, int cy, UINT flags) {
    if (type != IMAGE_BITMAP || (flags & LR_LOADFROMFILE) == 0 || cx != 0 || cy != 0 ||
        name == nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    // Non-blocking, so that a path naming a pipe never waits for a writer; only a regular
    // file is read.
    const ScopedDescriptor file(
        ::open(files::NativePath(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.Get() < 0) {
        // Reads errno, so no call that may change it should come between the open and this.
        SetLastErrorFromErrno();
        return nullptr;
    }
    struct stat status {};
    // Checks the open descriptor rather than the path, so the file tested is the one read.
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    std::string bytes;
    DecodedBitmap decoded;
    if (!ReadAllBytes(file.Get(), kBitmapFileMaxBytes, bytes) ||
        bytes.size() > kBitmapFileMaxBytes ||
        !DecodeBitmapFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                          decoded)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return CreateBitmap(decoded.width, decoded.height, 1, 32, decoded.pixels.data());
}

}  // namespace platform
