// Bitmap files: each bit depth with its palette, top-down and bottom-up rows, row padding,
// and the files refused (truncated, compressed, oversized, an index past the palette).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/drawing/bitmap_files.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/errors.h"

namespace platform {
namespace {

// Overwrites four existing bytes with the value, lowest byte first, the order bitmap headers use.
// The vector does not grow, so at + 3 must lie inside it. Writing 40 at 14 gives 0x28, 0, 0, 0.
void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes[at++] = static_cast<std::uint8_t>(value >> shift);
    }
}

// A bitmap file: headers, `colors` palette entries (blue, green, red, 0) and the rows.
std::vector<std::uint8_t> BitmapFile(int width, int height, int bits,
                                     const std::vector<std::uint32_t>& colors,
                                     const std::vector<std::uint8_t>& rows) {
    // The 54 bytes are the 14-byte file header and the 40-byte info header. Whatever is not
    // written below stays 0, among it the compression field at 30, which must be 0 for plain rows.
    std::vector<std::uint8_t> bytes(54 + colors.size() * 4, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    // Taken before the rows are appended, the size is the offset of the first pixel byte: 54
    // without a palette, 62 with two colours.
    Put32(bytes, 10, static_cast<std::uint32_t>(bytes.size()));
    Put32(bytes, 14, 40);
    Put32(bytes, 18, static_cast<std::uint32_t>(width));
    // A negative height survives the cast as its two's complement (-2 becomes 0xFFFFFFFE) and
    // marks the rows as stored from the top down.
    Put32(bytes, 22, static_cast<std::uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = static_cast<std::uint8_t>(bits);
    Put32(bytes, 46, static_cast<std::uint32_t>(colors.size()));
    for (std::size_t index = 0; index < colors.size(); ++index) {
        // Low byte first turns 0x112233 into 0x33, 0x22, 0x11, 0, which is the blue, green, red, 0
        // order of a palette entry.
        Put32(bytes, 54 + index * 4, colors[index]);
    }
    // The rows go in as given, so each caller supplies the padding to four bytes and the order of
    // the rows.
    bytes.insert(bytes.end(), rows.begin(), rows.end());
    return bytes;
}

// The header's colour count 0: the palette holds all the colours the depth can index.
std::vector<std::uint8_t> WithoutColorCount(std::vector<std::uint8_t> file) {
    // The file came by value, so the caller's copy keeps its count. At 1 bit the palette must then
    // hold two colours.
    Put32(file, 46, 0);
    return file;
}

// The expected pixels run from the top row down, whichever way the file stores them. In the 24-bit
// case the first stored row (1 to 6, then two bytes of padding) is the bottom one, so 7, 8, 9 come
// first as 0x090807. In the 4-bit case the byte 0x10 holds the indexes 1 and 0 of the bottom row.
TEST(BitmapFilesTest, EachDepthDecodesToPixelsFromTheTop) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
        std::vector<DWORD> pixels;  // 2 x 2
    } cases[] = {
        {"24 bits, bottom-up, rows padded to four bytes",
         BitmapFile(2, 2, 24, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}),
         {0x090807, 0x0C0B0A, 0x030201, 0x060504}},
        {"32 bits, top-down",
         BitmapFile(2, -2, 32, {}, {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0}),
         {0x030201, 0x060504, 0x090807, 0x0C0B0A}},
        {"8 bits with a palette",
         BitmapFile(2, 2, 8, {0x112233, 0x445566}, {1, 0, 0, 0, 0, 1, 0, 0}),
         {0x112233, 0x445566, 0x445566, 0x112233}},
        {"4 bits, high nibble first",
         BitmapFile(2, 2, 4, {0xAA, 0xBB}, {0x10, 0, 0, 0, 0x01, 0, 0, 0}),
         {0xAA, 0xBB, 0xBB, 0xAA}},
        {"1 bit, high bit first, as many colours as the depth holds",
         WithoutColorCount(
             BitmapFile(2, 2, 1, {0x000000, 0xFFFFFF}, {0x80, 0, 0, 0, 0x40, 0, 0, 0})),
         {0, 0xFFFFFF, 0xFFFFFF, 0}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        DecodedBitmap bitmap;
        ASSERT_TRUE(DecodeBitmapFile(entry.file.data(), entry.file.size(), bitmap));
        EXPECT_EQ(bitmap.width, 2);
        EXPECT_EQ(bitmap.height, 2);
        EXPECT_EQ(bitmap.pixels, entry.pixels);
    }
}

TEST(BitmapFilesTest, FilesThatAreNoUsableBitmapAreRefused) {
    const std::vector<std::uint8_t> good = BitmapFile(1, 1, 24, {}, {1, 2, 3, 0});
    DecodedBitmap bitmap;
    // The untouched file has to decode, or the refusals below would prove nothing about the one
    // field each case changes.
    ASSERT_TRUE(DecodeBitmapFile(good.data(), good.size(), bitmap));
    const struct {
        const char* name;
        std::size_t offset;  // where `value` replaces four bytes; 0: cut the file instead
        std::uint32_t value;
    } cases[] = {
        {"truncated rows", 0, 0},
        {"compressed", 30, 1},
        {"too wide", 18, kBitmapFileMaxSide + 1},
        {"no width", 18, 0},
        {"too tall upside down", 22, static_cast<std::uint32_t>(-(kBitmapFileMaxSide + 1))},
        {"16 bits", 28, 16},
        {"pixels past the end", 10, 0xFFFFFFF0u},
        {"header larger than the file", 14, 0x7FFFFFFFu},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::vector<std::uint8_t> file = good;
        // One byte less is enough: the 58 bytes become 57, and what is missing is only the padding
        // of the single row.
        if (entry.offset == 0) {
            file.resize(file.size() - 1);
        } else {
            // Four bytes are replaced even where the field has two. For the depth at 28 that also
            // writes the low half of the compression field, which was 0 already.
            Put32(file, entry.offset, entry.value);
        }
        EXPECT_FALSE(DecodeBitmapFile(file.data(), file.size(), bitmap));
    }
    // An index past a short palette.
    const std::vector<std::uint8_t> pastPalette = BitmapFile(1, 1, 8, {0x123456}, {1, 0, 0, 0});
    // The palette has one entry, so 0 is the only index it can answer, and the pixel asks for 1.
    EXPECT_FALSE(DecodeBitmapFile(pastPalette.data(), pastPalette.size(), bitmap));
}

TEST(BitmapFilesTest, LoadImageReadsAFileIntoABitmapOfItsSize) {
    const std::string path = ::testing::TempDir() + "bitmap_files_test.bmp";
    const std::vector<std::uint8_t> file = BitmapFile(2, 1, 24, {}, {1, 2, 3, 4, 5, 6, 0, 0});
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before it is loaded.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    // Each char becomes one UTF-16 unit, which is right only for an ASCII path.
    const std::u16string name(path.begin(), path.end());
    HBITMAP bitmap = LoadImageW(nullptr, name.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    ASSERT_NE(bitmap, nullptr);
    SIZE size{};
    ASSERT_TRUE(GetBitmapSize(bitmap, &size));
    EXPECT_EQ(size.cx, 2);
    EXPECT_EQ(size.cy, 1);
    DeleteObject(bitmap);

    EXPECT_EQ(LoadImageW(nullptr, u"/nonexistent/x.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // The file still exists here, so the error comes from the requested size of 16 x 16 and not
    // from a missing file. That is why the file is removed last.
    EXPECT_EQ(LoadImageW(nullptr, name.c_str(), IMAGE_BITMAP, 16, 16, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    std::remove(path.c_str());
}

// A path from a definition file may name a pipe or a device: it is refused at once instead
// of waiting for a writer (or reading a device's endless bytes).
TEST(BitmapFilesTest, LoadImageRefusesWhatIsNoRegularFile) {
    const std::string pipe = ::testing::TempDir() + "bitmap_files_test.fifo";
    // A pipe left by an interrupted run would make mkfifo fail.
    std::remove(pipe.c_str());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // One path of each kind: a pipe nobody writes to, a device without an end, and a directory.
    for (const std::string& path : {pipe, std::string("/dev/zero"), ::testing::TempDir()}) {
        SCOPED_TRACE(path);
        const std::u16string name(path.begin(), path.end());
        EXPECT_EQ(LoadImageW(nullptr, name.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    }
    std::remove(pipe.c_str());
}

}  // namespace
}  // namespace platform
