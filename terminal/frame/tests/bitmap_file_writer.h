// Bitmap files (".bmp") written for the tests of toolbar pictures: 24 bits per pixel,
// rows from the bottom, as paint programs save them.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace frame_test {

// Writes a `width` by `height` bitmap file whose pixel (x, y from the top) has the colour
// `color(x, y)` (0xRRGGBB).
inline void WriteBitmapFile(const std::string& path, int width, int height,
                            const std::function<std::uint32_t(int, int)>& color) {
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> bytes(54 + stride * static_cast<std::size_t>(height), 0);
    const auto put32 = [&bytes](std::size_t at, std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes[at++] = static_cast<std::uint8_t>(value >> shift);
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bytes.data() + 54 + stride * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = color(x, y);
            row[x * 3] = static_cast<std::uint8_t>(pixel);
            row[x * 3 + 1] = static_cast<std::uint8_t>(pixel >> 8);
            row[x * 3 + 2] = static_cast<std::uint8_t>(pixel >> 16);
        }
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace frame_test
