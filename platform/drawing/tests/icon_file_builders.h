// Icon files and executables built in memory for tests: square images of chosen sizes and
// depths (the left half red, the top row masked), gathered into an icon file or into the
// icon groups of a small 32-bit executable.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace icon_fixtures {

inline void Put16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
inline void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A square icon image of `side` pixels at `bits` per pixel: a DIB whose left half is
// palette colour 1 (red) or red itself, with the AND mask making the top row transparent.
inline std::string IconImage(int side, int bits) {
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

inline std::string GroupHeader(std::size_t count) {
    std::string out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(count));
    return out;
}

inline void PutEntryStart(std::string& out, const Image& image, std::size_t size) {
    out.push_back(static_cast<char>(image.side));
    out.push_back(static_cast<char>(image.side));
    out.push_back(static_cast<char>(image.bits <= 4 ? (1 << image.bits) : 0));
    out.push_back('\0');
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(image.bits));
    Put32(out, static_cast<std::uint32_t>(size));
}

inline std::string IconFile(const std::vector<Image>& images) {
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
inline std::string Executable(const std::vector<std::pair<int, std::vector<Image>>>& groups) {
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
    for (int type : types) {
        Put32(root, static_cast<std::uint32_t>(type));
        Put32(root, 0x80000000u | static_cast<std::uint32_t>(typeOffset));
        std::string dir;
        std::size_t n = 0;
        for (const Leaf& leaf : leaves) {
            n += leaf.type == type;
        }
        Put32(dir, 0), Put32(dir, 0), Put32(dir, 0), Put16(dir, 0),
            Put16(dir, static_cast<unsigned>(n));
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
    const std::string section = root + typeTables + langTables + dataEntries + data;

    std::string file(0x40, '\0');
    file[0] = 'M', file[1] = 'Z';
    file[0x3C] = 0x40;
    file += std::string("PE\0\0", 4);
    Put16(file, 0x14C);  // i386
    Put16(file, 1);      // one section
    Put32(file, 0), Put32(file, 0), Put32(file, 0);
    Put16(file, 224);  // optional header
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

}  // namespace icon_fixtures
