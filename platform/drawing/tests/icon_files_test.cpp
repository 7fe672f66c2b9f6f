// Icons read from icon files and from executables' icon groups, with icoutils' icotool and
// wrestool reading the same files the tests build; images decoded with their masks, damaged
// files refused, and each icon made here destroyed once.
#include <gtest/gtest.h>
#include <stdio.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/drawing/icon_handles.h"
#include "platform/drawing/icon_resources.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"

using namespace platform;

namespace {

void Put16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A square icon image of `side` pixels at `bits` per pixel: a DIB whose left half is
// palette colour 1 (red) or red itself, with the AND mask making the top row transparent.
std::string IconImage(int side, int bits) {
    std::string dib;
    Put32(dib, 40);
    Put32(dib, static_cast<std::uint32_t>(side));
    Put32(dib, static_cast<std::uint32_t>(side * 2));
    Put16(dib, 1);
    Put16(dib, static_cast<unsigned>(bits));
    for (int i = 0; i < 6; ++i) {
        Put32(dib, 0);
    }
    if (bits <= 8) {
        for (int i = 0; i < (1 << bits); ++i) {
            Put32(dib, i == 1 ? 0xFF0000 : 0x0000FF);  // colour 1 red, the others blue
        }
    }
    const int stride = ((side * bits + 31) / 32) * 4;
    for (int row = 0; row < side; ++row) {
        std::string line(static_cast<std::size_t>(stride), '\0');
        for (int x = 0; x < side / 2; ++x) {
            if (bits == 32) {
                line.replace(static_cast<std::size_t>(x) * 4, 4, std::string("\0\0\xFF\xFF", 4));
            } else if (bits == 24) {
                line.replace(static_cast<std::size_t>(x) * 3, 3, std::string("\0\0\xFF", 3));
            } else {
                const int bit = x * bits;
                line[static_cast<std::size_t>(bit / 8)] = static_cast<char>(
                    line[static_cast<std::size_t>(bit / 8)] | (1 << (8 - bits - bit % 8)));
            }
        }
        dib += line;
    }
    const int maskStride = ((side + 31) / 32) * 4;
    for (int row = 0; row < side; ++row) {
        // Rows are bottom-up: the last one written is the top row, which the mask hides.
        dib += std::string(static_cast<std::size_t>(maskStride), row == side - 1 ? '\xFF' : '\0');
    }
    return dib;
}

struct Image {
    int side;
    int bits;
};

std::string GroupHeader(std::size_t count) {
    std::string out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(count));
    return out;
}

void PutEntryStart(std::string& out, const Image& image, std::size_t size) {
    out.push_back(static_cast<char>(image.side));
    out.push_back(static_cast<char>(image.side));
    out.push_back(static_cast<char>(image.bits <= 4 ? (1 << image.bits) : 0));
    out.push_back('\0');
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(image.bits));
    Put32(out, static_cast<std::uint32_t>(size));
}

std::string IconFile(const std::vector<Image>& images) {
    std::string out = GroupHeader(images.size());
    std::string data;
    const std::size_t start = 6 + 16 * images.size();
    for (const Image& image : images) {
        const std::string bits = IconImage(image.side, image.bits);
        PutEntryStart(out, image, bits.size());
        Put32(out, static_cast<std::uint32_t>(start + data.size()));
        data += bits;
    }
    return out + data;
}

// A 32-bit executable image holding only a resource section: icon groups with the given
// ids, each of the given images (RT_ICON ids counted from 1).
std::string Executable(const std::vector<std::pair<int, std::vector<Image>>>& groups) {
    constexpr std::uint32_t kSectionAddress = 0x1000;
    constexpr std::uint32_t kFileOffset = 0x200;
    struct Leaf {
        int type;
        int id;
        std::string data;
    };
    std::vector<Leaf> leaves;
    int nextIcon = 1;
    for (const auto& [groupId, images] : groups) {
        std::string directory = GroupHeader(images.size());
        for (const Image& image : images) {
            std::string bits = IconImage(image.side, image.bits);
            PutEntryStart(directory, image, bits.size());
            Put16(directory, static_cast<unsigned>(nextIcon));
            leaves.push_back({3, nextIcon++, std::move(bits)});
        }
        leaves.push_back({14, groupId, std::move(directory)});
    }
    // The tree: root (two types) -> per type a name directory -> per name one language.
    std::vector<int> types = {3, 14};
    std::string tree;
    std::string dataEntries;
    std::string data;
    // Sizes first, to lay out offsets: root 16+2*8; each type dir 16+n*8; each lang dir 16+8.
    std::size_t typeDirs = 0;
    for (int type : types) {
        std::size_t n = 0;
        for (const Leaf& leaf : leaves) {
            n += leaf.type == type;
        }
        typeDirs += 16 + n * 8;
    }
    const std::size_t langDirs = leaves.size() * 24;
    const std::size_t entriesAt = 32 + typeDirs + langDirs;
    const std::size_t dataAt = entriesAt + leaves.size() * 16;
    std::string root;
    Put32(root, 0), Put32(root, 0), Put32(root, 0), Put16(root, 0), Put16(root, 2);
    std::string typeTables;
    std::string langTables;
    std::size_t typeOffset = 32;
    std::size_t langOffset = 32 + typeDirs;
    std::size_t leafIndex = 0;
    for (int type : types) {
        Put32(root, static_cast<std::uint32_t>(type));
        Put32(root, 0x80000000u | static_cast<std::uint32_t>(typeOffset));
        std::string dir;
        std::size_t n = 0;
        for (const Leaf& leaf : leaves) {
            n += leaf.type == type;
        }
        Put32(dir, 0), Put32(dir, 0), Put32(dir, 0), Put16(dir, 0), Put16(dir, static_cast<unsigned>(n));
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            if (leaves[i].type != type) {
                continue;
            }
            Put32(dir, static_cast<std::uint32_t>(leaves[i].id));
            Put32(dir, 0x80000000u | static_cast<std::uint32_t>(langOffset + langTables.size()));
            std::string lang;
            Put32(lang, 0), Put32(lang, 0), Put32(lang, 0), Put16(lang, 0), Put16(lang, 1);
            Put32(lang, 0);
            Put32(lang, static_cast<std::uint32_t>(entriesAt + i * 16));
            langTables += lang;
        }
        typeTables += dir;
        typeOffset += dir.size();
    }
    for (const Leaf& leaf : leaves) {
        Put32(dataEntries, kSectionAddress + static_cast<std::uint32_t>(dataAt + data.size()));
        Put32(dataEntries, static_cast<std::uint32_t>(leaf.data.size()));
        Put32(dataEntries, 0), Put32(dataEntries, 0);
        data += leaf.data;
        while (data.size() % 4 != 0) {
            data.push_back('\0');
        }
    }
    (void)leafIndex;
    const std::string section = root + typeTables + langTables + dataEntries + data;

    std::string file(0x40, '\0');
    file[0] = 'M', file[1] = 'Z';
    file[0x3C] = 0x40;
    file += std::string("PE\0\0", 4);
    Put16(file, 0x14C);  // i386
    Put16(file, 1);      // one section
    Put32(file, 0), Put32(file, 0), Put32(file, 0);
    Put16(file, 224);    // optional header
    Put16(file, 0x0102);
    std::string optional;
    Put16(optional, 0x10B);
    optional.resize(92, '\0');
    Put32(optional, 16);  // data directories
    for (int i = 0; i < 16; ++i) {
        Put32(optional, i == 2 ? kSectionAddress : 0);
        Put32(optional, i == 2 ? static_cast<std::uint32_t>(section.size()) : 0);
    }
    // Fields the loaders of icoutils read: section and file alignment, image size.
    optional.replace(32, 4, std::string("\x00\x10\x00\x00", 4));
    optional.replace(36, 4, std::string("\x00\x02\x00\x00", 4));
    file += optional;
    std::string header(".rsrc\0\0\0", 8);
    Put32(header, static_cast<std::uint32_t>(section.size()));
    Put32(header, kSectionAddress);
    const std::uint32_t rawSize = static_cast<std::uint32_t>((section.size() + 0x1FF) & ~0x1FFu);
    Put32(header, rawSize);
    Put32(header, kFileOffset);
    Put32(header, 0), Put32(header, 0), Put16(header, 0), Put16(header, 0);
    Put32(header, 0x40000040u);
    file += header;
    file.resize(kFileOffset, '\0');
    file += section;
    file.resize(kFileOffset + rawSize, '\0');
    return file;
}

class IconFilesTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = temp_.Path() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::u16string Wide(const std::string& path) { return ToUtf16(path, CP_UTF8); }
    // The lines a program prints (the arguments are the test's own paths).
    static std::vector<std::string> Lines(const std::string& command) {
        std::vector<std::string> lines;
        FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
        if (pipe == nullptr) {
            return lines;
        }
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
            std::string line(buffer);
            while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) {
                line.pop_back();
            }
            lines.push_back(line);
        }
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
        ours.push_back("--icon --index=" + std::to_string(index++) +
                       " --width=" + std::to_string(entry.width) +
                       " --height=" + std::to_string(entry.height) +
                       " --bit-depth=" + std::to_string(entry.bitCount) +
                       " --palette-size=" +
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
        theirGroups.push_back(line.substr(0, line.find(" --language")));
    }
    EXPECT_EQ(ourGroups, theirGroups);
    ASSERT_EQ(ourGroups.size(), 3u);

    // wrestool's extraction of group 12 is an icon file with the same images.
    const std::string extracted = temp_.Path() + "/group12.ico";
    Lines("wrestool -x --type=14 --name=12 -o " + extracted + " " + path);
    IconLibrary group12;
    std::ifstream in(extracted, std::ios::binary);
    const std::string extractedBytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_TRUE(group12.Parse(extractedBytes));
    ASSERT_EQ(group12.Groups()[0].entries.size(), 2u);
    EXPECT_EQ(group12.Groups()[0].entries[0].bitCount, 8);

    EXPECT_EQ(ExtractIconW(nullptr, Wide(path).c_str(), 0xFFFFFFFFu),
              reinterpret_cast<HICON>(std::uintptr_t{3}));
    HICON large = nullptr;
    HICON small = nullptr;
    EXPECT_EQ(ExtractIconExW(Wide(path).c_str(), -9, &large, &small, 1), 2u);
    EXPECT_TRUE(DestroyIcon(large));
    EXPECT_TRUE(DestroyIcon(small));
    EXPECT_FALSE(DestroyIcon(small));
    EXPECT_EQ(ExtractIconExW(Wide(path).c_str(), -7, &large, &small, 1), 0u);
    EXPECT_EQ(ExtractIconExW(Wide(path).c_str(), 3, &large, nullptr, 1), 0u);
}

TEST_F(IconFilesTest, ImagesKeepTheirColoursAndTheirMask) {
    for (const int bits : {1, 4, 8, 24, 32}) {
        const std::shared_ptr<PixelImage> image = DecodeIconImage(IconImage(16, bits));
        ASSERT_NE(image, nullptr) << bits;
        EXPECT_EQ(image->pixels[0], 0u) << bits;                  // the masked top row
        EXPECT_EQ(image->pixels[16], 0xFFFF0000u) << bits;        // red, left
        // Right: opaque, but for a 32-bit image whose alpha there is 0.
        EXPECT_EQ(image->pixels[16 + 15] >> 24, bits == 32 ? 0u : 0xFFu) << bits;
    }
}

TEST_F(IconFilesTest, DamagedFilesAndOtherPathsAreRefused) {
    const std::string icon = IconFile({{16, 8}, {32, 32}});
    IconLibrary library;
    for (std::size_t cut : {std::size_t{3}, std::size_t{20}, icon.size() - 1}) {
        EXPECT_FALSE(library.Parse(std::string_view(icon).substr(0, cut))) << cut;
    }
    std::string hugeCount = icon;
    hugeCount[4] = '\xFF';
    EXPECT_FALSE(library.Parse(hugeCount));
    const std::string executable = Executable({{5, {{16, 4}}}});
    for (std::size_t cut : {std::size_t{0x50}, std::size_t{0x150}, executable.size() / 2 + 0x100}) {
        EXPECT_FALSE(library.Parse(std::string_view(executable).substr(0, cut))) << cut;
    }
    EXPECT_EQ(DecodeIconImage(IconImage(16, 8).substr(0, 100)), nullptr);

    EXPECT_EQ(ExtractIconW(nullptr, u"/dev/zero", 0xFFFFFFFFu), nullptr);
    EXPECT_EQ(ExtractIconW(nullptr, Wide(temp_.Path()).c_str(), 0), nullptr);
    const std::string fifo = temp_.Path() + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ExtractIconW(nullptr, Wide(fifo).c_str(), 0), nullptr);
}

}  // namespace
