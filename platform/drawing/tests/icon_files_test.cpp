// Icons read from icon files and from executables' icon groups, with icoutils' icotool and
// wrestool reading the same files the tests build; images decoded with their masks, damaged
// files refused, and each icon made here destroyed once.
#include <gtest/gtest.h>
#include <stdio.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "icon_file_builders.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/icon_handles.h"
#include "platform/drawing/icon_resources.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"

using namespace platform;
using namespace icon_fixtures;

namespace {

// Builds icon files and executables in memory, writes them to a temporary folder, and compares
// what the icon code reads from them with what icotool and wrestool print for the same files.
// Parsing works on the bytes directly, while the Extract calls and the outside tools need the
// written path. Further tests decode single images, build icons from bitmaps, and feed in
// truncated data and paths that are not regular files.
class IconFilesTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = temp_.Path() + "/" + name;
        // The stream is a temporary, destroyed at the end of this statement, so the bytes are
        // flushed and the file closed before anyone receives the path.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::u16string Wide(const std::string& path) { return ToUtf16(path, CP_UTF8); }
    // The lines a program prints (the arguments are the test's own paths).
    static std::vector<std::string> Lines(const std::string& command) {
        std::vector<std::string> lines;
        // The error output is dropped, so a tool that is not installed gives an empty list and the
        // comparison in the test fails.
        FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
        if (pipe == nullptr) {
            return lines;
        }
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
            std::string line(buffer);
            // Trailing blanks go along with the newline, so padding in a tool's output cannot make
            // equal lines differ.
            while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) {
                line.pop_back();
            }
            lines.push_back(line);
        }
        // Waits for the program to end, so a file it was told to write is complete when the lines
        // are returned.
        pclose(pipe);
        return lines;
    }

    TempFolder temp_;
};

TEST_F(IconFilesTest, IconFilesListTheirImagesAsIcotoolDoes) {
    const std::vector<Image> images = {{16, 4}, {16, 8}, {32, 32}, {32, 1}, {48, 24}};
    const std::string bytes = IconFile(images);
    const std::string path = Write("multi.ico", bytes);
    IconLibrary library;
    ASSERT_TRUE(library.Parse(bytes));
    ASSERT_EQ(library.Groups().size(), 1u);
    std::vector<std::string> ours;
    int index = 1;
    for (const IconGroupEntry& entry : library.Groups()[0].entries) {
        // The text copies icotool's format, with indexes from 1. The palette size needs care: an
        // 8-bit entry stores a colour count of 0 because 256 does not fit its byte, so 1 << 8 is
        // used, while 24 and 32 bits keep 0.
        ours.push_back("--icon --index=" + std::to_string(index++) + " --width=" +
                       std::to_string(entry.width) + " --height=" + std::to_string(entry.height) +
                       " --bit-depth=" + std::to_string(entry.bitCount) + " --palette-size=" +
                       std::to_string(entry.colorCount != 0 || entry.bitCount > 8
                                          ? entry.colorCount
                                          : 1 << entry.bitCount));
        EXPECT_NE(DecodeIconImage(library.Image(entry)), nullptr) << ours.back();
    }
    EXPECT_EQ(ours, Lines("icotool -l " + path));
}

TEST_F(IconFilesTest, ExecutableIconGroupsListAsWrestoolDoesAndPickByPositionOrId) {
    const std::string bytes =
        Executable({{5, {{16, 4}, {32, 8}}}, {9, {{32, 32}}}, {12, {{16, 8}, {16, 4}}}});
    const std::string path = Write("icons.dll", bytes);
    IconLibrary library;
    ASSERT_TRUE(library.Parse(bytes));
    std::vector<std::string> ourGroups;
    for (const IconGroup& group : library.Groups()) {
        ourGroups.push_back("--type=14 --name=" + std::to_string(group.id));
    }
    std::vector<std::string> theirGroups;
    for (const std::string& line : Lines("wrestool -l --type=14 " + path)) {
        // The group's own listing has no language or later fields, so the tool's line is cut to
        // its type and name.
        theirGroups.push_back(line.substr(0, line.find(" --language")));
    }
    EXPECT_EQ(ourGroups, theirGroups);
    // Guards against two empty lists comparing equal.
    ASSERT_EQ(ourGroups.size(), 3u);

    // wrestool's extraction of group 12 is an icon file with the same images.
    const std::string extracted = temp_.Path() + "/group12.ico";
    // Called for the file it writes; the printed lines are not needed.
    Lines("wrestool -x --type=14 --name=12 -o " + extracted + " " + path);
    IconLibrary group12;
    std::ifstream in(extracted, std::ios::binary);
    const std::string extractedBytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_TRUE(group12.Parse(extractedBytes));
    ASSERT_EQ(group12.Groups()[0].entries.size(), 2u);
    EXPECT_EQ(group12.Groups()[0].entries[0].bitCount, 8);

    // The index 0xFFFFFFFF asks for the number of groups, which comes back in the handle's place.
    // It is a count of 3, not an icon to destroy.
    EXPECT_EQ(ExtractIconW(nullptr, Wide(path).c_str(), 0xFFFFFFFFu),
              reinterpret_cast<HICON>(std::uintptr_t{3}));
    HICON large = nullptr;
    HICON small = nullptr;
    // A negative index picks by id, here group 9. The result counts both handles, a large and a
    // small icon, though the group holds just one 32 x 32 image.
    EXPECT_EQ(ExtractIconExW(Wide(path).c_str(), -9, &large, &small, 1), 2u);
    EXPECT_TRUE(DestroyIcon(large));
    EXPECT_TRUE(DestroyIcon(small));
    EXPECT_FALSE(DestroyIcon(small));
    // No group has id 7, and the positions run from 0 to 2, so both calls extract nothing.
    EXPECT_EQ(ExtractIconExW(Wide(path).c_str(), -7, &large, &small, 1), 0u);
    EXPECT_EQ(ExtractIconExW(Wide(path).c_str(), 3, &large, nullptr, 1), 0u);
}

TEST_F(IconFilesTest, ImagesKeepTheirColoursAndTheirMask) {
    for (const int bits : {1, 4, 8, 24, 32}) {
        const std::shared_ptr<PixelImage> image = DecodeIconImage(IconImage(16, bits));
        ASSERT_NE(image, nullptr) << bits;
        // Pixels run from the top row down, 16 to a row: index 0 lies in the masked row and index
        // 16 starts the row below it.
        EXPECT_EQ(image->pixels[0], 0u) << bits;            // the masked top row
        EXPECT_EQ(image->pixels[16], 0xFFFF0000u) << bits;  // red, left
        // Right: opaque, but for a 32-bit image whose alpha there is 0.
        EXPECT_EQ(image->pixels[16 + 15] >> 24, bits == 32 ? 0u : 0xFFu) << bits;
    }
}

// An icon made of a colour bitmap and a mask: transparent where the mask is not black.
TEST_F(IconFilesTest, IconsOfABitmapAndAMaskAreTransparentWhereTheMaskIsSet) {
    const DWORD colors[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    // The last value is almost black yet still counts as set, so pixels 1 and 3 become fully
    // transparent, colour included. The colour values carry no alpha; opaque pixels gain 0xFF.
    const DWORD maskBits[] = {0, 0x00FFFFFF, 0, 0x00010101};
    HBITMAP color = CreateBitmap(2, 2, 1, 32, colors);
    HBITMAP mask = CreateBitmap(2, 2, 1, 32, maskBits);
    HBITMAP wrongSize = CreateBitmap(1, 2, 1, 32, maskBits);

    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(GetBitmapPixels(reinterpret_cast<HBITMAP>(icon)),
              (std::vector<DWORD>{0xFFFF0000, 0, 0xFF0000FF, 0}));
    DestroyIcon(icon);
    info.hbmMask = nullptr;
    // Reusing the colour bitmap here shows that destroying the first icon left its source intact.
    // Without a mask every pixel is opaque.
    icon = CreateIconIndirect(&info);
    EXPECT_EQ(GetBitmapPixels(reinterpret_cast<HBITMAP>(icon)),
              (std::vector<DWORD>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}));
    DestroyIcon(icon);

    info.hbmMask = wrongSize;
    EXPECT_EQ(CreateIconIndirect(&info), nullptr);
    info.hbmColor = nullptr;
    EXPECT_EQ(CreateIconIndirect(&info), nullptr);
    EXPECT_EQ(CreateIconIndirect(nullptr), nullptr);
    // The bitmaps stay the caller's, so they are deleted apart from the icons.
    for (HBITMAP bitmap : {color, mask, wrongSize}) {
        DeleteObject(bitmap);
    }
}

TEST_F(IconFilesTest, DamagedFilesAndOtherPathsAreRefused) {
    const std::string icon = IconFile({{16, 8}, {32, 32}});
    IconLibrary library;
    // The cuts fall inside the 6-byte header, inside the first directory entry (bytes 6 to 21),
    // and one byte before the end of the last image.
    for (std::size_t cut : {std::size_t{3}, std::size_t{20}, icon.size() - 1}) {
        EXPECT_FALSE(library.Parse(std::string_view(icon).substr(0, cut))) << cut;
    }
    std::string hugeCount = icon;
    // Raises the count's low byte from 2 to 255, so the directory would run far into the image
    // data.
    hugeCount[4] = '\xFF';
    EXPECT_FALSE(library.Parse(hugeCount));
    const std::string executable = Executable({{5, {{16, 4}}}});
    // 0x50 ends within the file header after the PE signature and 0x150 within the section header.
    // The last cut keeps 768 of 1024 bytes and ends inside the icon's image.
    for (std::size_t cut : {std::size_t{0x50}, std::size_t{0x150}, executable.size() / 2 + 0x100}) {
        EXPECT_FALSE(library.Parse(std::string_view(executable).substr(0, cut))) << cut;
    }
    // The palette of an 8-bit image takes 1024 bytes after the 40-byte header, so 100 bytes end
    // inside it.
    EXPECT_EQ(DecodeIconImage(IconImage(16, 8).substr(0, 100)), nullptr);

    // Reading this device to its end would never finish, so even the count query must turn it
    // down.
    EXPECT_EQ(ExtractIconW(nullptr, u"/dev/zero", 0xFFFFFFFFu), nullptr);
    EXPECT_EQ(ExtractIconW(nullptr, Wide(temp_.Path()).c_str(), 0), nullptr);
    const std::string fifo = temp_.Path() + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for reading normally waits for a writer, and there is none here; the call has
    // to refuse it without blocking.
    EXPECT_EQ(ExtractIconW(nullptr, Wide(fifo).c_str(), 0), nullptr);
}

}  // namespace
