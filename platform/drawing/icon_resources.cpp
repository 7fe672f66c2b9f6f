// Icon files and executables' icon resources parsed from untrusted bytes (see
// icon_resources.h).
#include "platform/drawing/icon_resources.h"

#include <algorithm>

namespace platform {
namespace {

// Turns the bytes of an icon file or an executable into groups of icon entries plus views of their
// image bytes, and decodes one such image into premultiplied pixels. Parse picks the format from
// the first two bytes. An executable takes the longer path: from its headers to the section table,
// through the nested resource directories, to a flat list of resources that is then split into
// images and groups. Image joins an entry to its bytes by id when asked, and the result is what
// DecodeIconImage takes. Field reads go through Bytes, whose Has is the range test made before
// them.
constexpr std::uint16_t kResourceIcon = 3;
constexpr std::uint16_t kResourceGroupIcon = 14;
constexpr std::size_t kGroupHeaderSize = 6;
// The first 12 bytes of an entry are alike in both formats. A file entry ends with a 4-byte file
// offset and a group entry with a 2-byte resource id, hence 16 and 14.
constexpr std::size_t kFileEntrySize = 16;
constexpr std::size_t kGroupEntrySize = 14;
constexpr std::size_t kDibHeaderSize = 40;
constexpr int kIconMaxSide = 256;
// Resource directories nest three deep (type, name, language); entries beyond this many
// in one directory are not read.
constexpr std::uint32_t kMaxDirectoryEntries = 4096;

// A bounds-checked view of the bytes.
class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
    bool Has(std::size_t offset, std::size_t length) const {
        // The length is compared with what is left after the offset, because offset + length could
        // wrap. With 100 bytes, offset 90 and length 20 fail since 20 > 10. The first test keeps
        // the subtraction from going below zero.
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    std::uint16_t U16(std::size_t offset) const {
        return static_cast<std::uint16_t>(Byte(offset) | (Byte(offset + 1) << 8));
    }
    std::uint32_t U32(std::size_t offset) const {
        return static_cast<std::uint32_t>(U16(offset)) |
               (static_cast<std::uint32_t>(U16(offset + 2)) << 16);
    }
    std::string_view Slice(std::size_t offset, std::size_t length) const {
        // A slice out of range and a slice of length 0 both come back empty, so a caller that
        // takes empty as failure has to treat a length of 0 separately.
        return Has(offset, length) ? bytes_.substr(offset, length) : std::string_view();
    }
    // Callers check Has first; an unchecked read past the end gives 0, never memory.
    unsigned Byte(std::size_t offset) const {
        return offset < bytes_.size() ? static_cast<unsigned char>(bytes_[offset]) : 0u;
    }

private:
    std::string_view bytes_;
};

// Reads the 12 bytes that file and group entries share and leaves id at 0 for the caller to fill
// in. It makes no range test of its own: ReadGroupHeader has already shown that all the entries
// fit.
IconGroupEntry ReadEntry(const Bytes& bytes, std::size_t offset) {
    IconGroupEntry entry;
    entry.width = bytes.Byte(offset) == 0 ? 256 : static_cast<int>(bytes.Byte(offset));
    entry.height = bytes.Byte(offset + 1) == 0 ? 256 : static_cast<int>(bytes.Byte(offset + 1));
    entry.colorCount = static_cast<int>(bytes.Byte(offset + 2));
    entry.planes = bytes.U16(offset + 4);
    entry.bitCount = bytes.U16(offset + 6);
    entry.bytes = bytes.U32(offset + 8);
    return entry;
}

// The group directory's header: reserved 0, type 1, and the count of entries that fit.
bool ReadGroupHeader(const Bytes& bytes, std::size_t entrySize, std::size_t& count) {
    if (!bytes.Has(0, kGroupHeaderSize) || bytes.U16(0) != 0 || bytes.U16(2) != 1) {
        return false;
    }
    count = bytes.U16(4);
    // The count is at most 65535, so the product stays small. A count of 0 passes here:
    // ParseIconFile refuses it, while ParseExecutable keeps a group without entries.
    return bytes.Has(kGroupHeaderSize, count * entrySize);
}

// An executable's sections, to turn the resource section's addresses into file offsets.
struct Section {
    std::uint32_t address;
    std::uint32_t size;
    std::uint32_t fileOffset;
    std::uint32_t fileSize;
};

struct Resource {
    std::uint16_t type;
    std::uint16_t id;  // 0 for a named resource
    std::string_view data;
};

// Walks the resource directories and collects the icon and icon group data. The file is held by
// reference, so the Bytes passed in must outlive this object.
class ExecutableResources {
public:
    ExecutableResources(const Bytes& file, std::vector<Section> sections, std::uint32_t root)
        : file_(file), sections_(std::move(sections)), root_(root) {}

    bool Read(std::vector<Resource>& resources) const {
        std::string_view directory = AtAddress(root_, 16);
        if (directory.empty()) {
            return false;
        }
        return ReadDirectory(0, 0, 0, 0, resources);
    }

private:
    // The bytes at a virtual address, when a section holds all `length` of them in the file.
    std::string_view AtAddress(std::uint64_t address, std::uint64_t length) const {
        for (const Section& section : sections_) {
            // Bytes count only if they are both mapped and present in the file. With address
            // 0x3000, size 0x1800, fileSize 0x2000 and fileOffset 0x800, the extent is 0x1800 and
            // address 0x3010 maps to file offset 0x810. Slice still checks that offset against the
            // real end of the file.
            const std::uint64_t extent = std::min(section.size, section.fileSize);
            if (address >= section.address && address - section.address <= extent &&
                length <= extent - (address - section.address)) {
                return file_.Slice(section.fileOffset + (address - section.address), length);
            }
        }
        return {};
    }

    // One directory at `offset` from the resource root: `level` 0 types, 1 names, 2
    // languages (whose entries are data).
    bool ReadDirectory(std::uint32_t offset, int level, std::uint16_t type, std::uint16_t id,
                       std::vector<Resource>& resources) const {
        const std::string_view header = AtAddress(std::uint64_t{root_} + offset, 16);
        if (header.empty()) {
            return false;
        }
        const Bytes head(header);
        // The word at 12 counts the entries with names and the word at 14 those with numeric ids.
        // They follow each other in one table, so the sum covers both.
        const std::uint32_t count = std::min<std::uint32_t>(
            std::uint32_t{head.U16(12)} + head.U16(14), kMaxDirectoryEntries);
        const std::string_view table = AtAddress(std::uint64_t{root_} + offset + 16, count * 8u);
        // AtAddress also gives an empty view for a length of 0, so an empty table is an error only
        // when entries were expected.
        if (table.empty() && count != 0) {
            return false;
        }
        const Bytes entries(table);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t name = entries.U32(i * 8u);
            const std::uint32_t target = entries.U32(i * 8u + 4);
            // The top bit of each word is a flag: in the first it marks a string name instead of a
            // number, in the second a subdirectory instead of a data entry. A target of 0x80000030
            // is thus a subdirectory 0x30 bytes from the resource root.
            const bool named = (name & 0x80000000u) != 0;
            const bool subdirectory = (target & 0x80000000u) != 0;
            const std::uint32_t targetOffset = target & 0x7FFFFFFFu;
            // Only a deeper directory is followed, so the walk ends whatever the offsets.
            if (level < 2) {
                if (!subdirectory || targetOffset <= offset) {
                    continue;
                }
                if (level == 0) {
                    // Other resource types are passed over before their directories are read, so
                    // damage inside them does not fail the parse.
                    if (named || (name != kResourceIcon && name != kResourceGroupIcon)) {
                        continue;
                    }
                    if (!ReadDirectory(targetOffset, 1, static_cast<std::uint16_t>(name), 0,
                                       resources)) {
                        return false;
                    }
                } else if (!ReadDirectory(targetOffset, 2, type,
                                          named ? 0 : static_cast<std::uint16_t>(name),
                                          resources)) {
                    return false;
                }
                continue;
            }
            if (subdirectory) {
                continue;
            }
            const std::string_view entry = AtAddress(std::uint64_t{root_} + targetOffset, 16);
            if (entry.empty()) {
                return false;
            }
            const Bytes data(entry);
            // Unlike the directory offsets, the first word of a data entry is already an address
            // in the image, so root_ is not added. The second word is the length; a length of 0
            // gives an empty view and fails the whole read.
            const std::string_view bytes = AtAddress(data.U32(0), data.U32(4));
            if (bytes.empty()) {
                return false;
            }
            // The type and id were handed down from the two outer levels, as the language level
            // holds neither.
            resources.push_back({type, id, bytes});
            break;  // the first language of a resource is the one used
        }
        return true;
    }

    const Bytes& file_;
    std::vector<Section> sections_;
    std::uint32_t root_;
};

// Premultiplies one 0xAARRGGBB pixel.
std::uint32_t Premultiplied(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    // Adding 127 before dividing by 255 rounds to the nearest value: 200 at alpha 128 gives (25600
    // + 127) / 255 = 100. Alpha 255 leaves a channel unchanged and alpha 0 clears it.
    const auto channel = [&](int shift) { return (((pixel >> shift) & 0xFF) * alpha + 127) / 255; };
    return (alpha << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// Steps through header, palette, colour rows and mask rows, checking each range before reading it.
// The first pass unpacks the pixels and the second applies the mask and premultiplies. They can't
// be merged, because whether a 32-bit image has any alpha is known only once all its pixels have
// been seen.
std::shared_ptr<PixelImage> DecodeDibIcon(const Bytes& bytes) {
    if (!bytes.Has(0, kDibHeaderSize)) {
        return nullptr;
    }
    const std::uint32_t headerSize = bytes.U32(0);
    const auto width = static_cast<std::int32_t>(bytes.U32(4));
    const auto doubledHeight = static_cast<std::int32_t>(bytes.U32(8));
    const int bitCount = bytes.U16(14);
    const std::uint32_t compression = bytes.U32(16);
    std::uint32_t colorsUsed = bytes.U32(32);
    // The stored height covers the colour rows and the mask rows, so a 32 x 32 icon stores 64 and
    // an odd value is refused. Reading it as signed also refuses negative heights. The side limit
    // keeps the later products small: at most 256 * 4 * 256 = 262144 bytes of colour.
    if (headerSize < kDibHeaderSize || !bytes.Has(0, headerSize) || bytes.U16(12) != 1 ||
        compression != 0 || width < 1 || width > kIconMaxSide || doubledHeight < 2 ||
        doubledHeight > 2 * kIconMaxSide || doubledHeight % 2 != 0) {
        return nullptr;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) {
        return nullptr;
    }
    const int height = doubledHeight / 2;
    std::size_t offset = headerSize;
    std::vector<std::uint32_t> palette;
    if (bitCount <= 8) {
        const std::uint32_t most = 1u << bitCount;
        // A count of 0 means the full palette, and a larger count than the bits can index is cut
        // down: 4 bits allow 16 colours. A smaller count is kept, and a pixel whose index lies
        // past it makes the decode fail.
        if (colorsUsed == 0 || colorsUsed > most) {
            colorsUsed = most;
        }
        if (!bytes.Has(offset, colorsUsed * 4u)) {
            return nullptr;
        }
        for (std::uint32_t i = 0; i < colorsUsed; ++i) {
            palette.push_back(bytes.U32(offset + i * 4u) & 0xFFFFFF);
        }
        offset += colorsUsed * 4u;
    }
    const auto columns = static_cast<std::size_t>(width);
    const auto rows = static_cast<std::size_t>(height);
    // Rows are padded to whole 4-byte words. 17 columns at 4 bits are 68 bits, so (68 + 31) / 32 =
    // 3 words or 12 bytes, while the mask row of the same width takes 4 bytes.
    const std::size_t stride = ((columns * bitCount + 31) / 32) * 4;
    const std::size_t maskStride = ((columns + 31) / 32) * 4;
    if (!bytes.Has(offset, stride * rows)) {
        return nullptr;
    }
    // Some writers leave the AND mask out of 32-bit images, whose alpha does its work.
    const bool hasMask = bytes.Has(offset + stride * rows, maskStride * rows);
    if (!hasMask && bitCount != 32) {
        return nullptr;
    }
    const std::string_view colors = bytes.Slice(offset, stride * rows);
    const std::string_view mask =
        hasMask ? bytes.Slice(offset + stride * rows, maskStride * rows) : std::string_view();
    auto image = std::make_shared<PixelImage>(width, height, 0u);
    bool anyAlpha = false;
    for (std::size_t row = 0; row < rows; ++row) {
        const std::size_t sourceRow = rows - 1 - row;  // bottom-up
        const Bytes line(colors.substr(sourceRow * stride, stride));
        for (std::size_t x = 0; x < columns; ++x) {
            std::uint32_t pixel = 0;
            if (bitCount == 32) {
                pixel = line.U32(x * 4);
                anyAlpha = anyAlpha || (pixel >> 24) != 0;
            } else if (bitCount == 24) {
                pixel = 0xFF000000u | (line.Byte(x * 3 + 2) << 16) | (line.Byte(x * 3 + 1) << 8) |
                        line.Byte(x * 3);
            } else {
                const std::size_t bit = x * static_cast<std::size_t>(bitCount);
                // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 1 gives
                // bit 4 and a shift of 8 - 4 - 4 = 0, the low half of byte 0.
                const unsigned shift = 8 - static_cast<unsigned>(bitCount) - bit % 8;
                const unsigned index = (line.Byte(bit / 8) >> shift) & ((1u << bitCount) - 1);
                if (index >= palette.size()) {
                    return nullptr;
                }
                pixel = 0xFF000000u | palette[index];
            }
            image->pixels[row * columns + x] = pixel;
        }
    }
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t x = 0; x < columns; ++x) {
            std::uint32_t& pixel = image->pixels[row * columns + x];
            if (bitCount == 32 && !anyAlpha) {
                pixel |= 0xFF000000u;  // an image without alpha is opaque but for its mask
            }
            if (hasMask) {
                const auto maskByte =
                    static_cast<unsigned char>(mask[(rows - 1 - row) * maskStride + x / 8]);
                // A set mask bit makes the pixel fully transparent, even in a 32-bit image with
                // alpha of its own.
                if ((maskByte >> (7 - x % 8)) & 1u) {
                    pixel = 0;
                }
            }
            pixel = Premultiplied(pixel);
        }
    }
    return image;
}

}  // namespace

// Results of an earlier parse are dropped first, so a library can be reused. Both parsers add
// groups only after their last check that can return false, so a failed parse leaves no groups.
bool IconLibrary::Parse(std::string_view bytes) {
    groups_.clear();
    images_.clear();
    iconFile_ = false;
    if (bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z') {
        return ParseExecutable(bytes);
    }
    return ParseIconFile(bytes);
}

bool IconLibrary::ParseIconFile(std::string_view data) {
    const Bytes bytes(data);
    std::size_t count = 0;
    if (!ReadGroupHeader(bytes, kFileEntrySize, count) || count == 0) {
        return false;
    }
    IconGroup group;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kGroupHeaderSize + i * kFileEntrySize;
        IconGroupEntry entry = ReadEntry(bytes, at);
        // The position serves as the id under which Image finds the bytes again.
        entry.id = static_cast<std::uint16_t>(i);
        const std::uint32_t offset = bytes.U32(at + 12);
        // One entry with an empty or out-of-range image refuses the whole file.
        if (!bytes.Has(offset, entry.bytes) || entry.bytes == 0) {
            return false;
        }
        images_.emplace_back(entry.id, bytes.Slice(offset, entry.bytes));
        group.entries.push_back(entry);
    }
    groups_.push_back(std::move(group));
    iconFile_ = true;
    return true;
}

bool IconLibrary::ParseExecutable(std::string_view data) {
    const Bytes bytes(data);
    if (!bytes.Has(0, 0x40)) {
        return false;
    }
    const std::uint32_t pe = bytes.U32(0x3C);
    // The 24 bytes are the 4-byte signature and the 20-byte file header, which covers the fields
    // read at pe + 6 and pe + 20. The explicit length 4 keeps the two zero bytes in the
    // comparison.
    if (!bytes.Has(pe, 24) || bytes.Slice(pe, 4) != std::string_view("PE\0\0", 4)) {
        return false;
    }
    const std::uint16_t sectionCount = bytes.U16(pe + 6);
    const std::uint16_t optionalSize = bytes.U16(pe + 20);
    const std::size_t optional = pe + 24;
    if (!bytes.Has(optional, optionalSize) || optionalSize < 2) {
        return false;
    }
    const std::uint16_t magic = bytes.U16(optional);
    // The data directories start 112 bytes into a 64-bit optional header (0x20B) and 96 bytes into
    // a 32-bit one (0x10B).
    const std::size_t directories = optional + (magic == 0x20B ? 112 : 96);
    if (magic != 0x10B && magic != 0x20B) {
        return false;
    }
    // The resource directory is the third data directory; an image without it has no icons.
    const std::size_t resourceEntry = directories + 2 * 8;
    if (resourceEntry + 8 > optional + optionalSize) {
        return true;
    }
    const std::uint32_t resourceAddress = bytes.U32(resourceEntry);
    if (resourceAddress == 0) {
        return true;
    }
    const std::size_t sectionTable = optional + optionalSize;
    if (!bytes.Has(sectionTable, std::size_t{sectionCount} * 40)) {
        return false;
    }
    std::vector<Section> sections;
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const std::size_t at = sectionTable + i * 40;
        // The values follow the member order of Section, not the order of the section header, so
        // the two must be changed together.
        sections.push_back(
            {bytes.U32(at + 12), bytes.U32(at + 8), bytes.U32(at + 20), bytes.U32(at + 16)});
    }
    std::vector<Resource> resources;
    if (!ExecutableResources(bytes, std::move(sections), resourceAddress).Read(resources)) {
        return false;
    }
    for (const Resource& resource : resources) {
        // Group entries name their images by number, so an icon whose id is 0 here, as for a named
        // one, is left out.
        if (resource.type == kResourceIcon && resource.id != 0) {
            images_.emplace_back(resource.id, resource.data);
        }
    }
    for (const Resource& resource : resources) {
        if (resource.type != kResourceGroupIcon) {
            continue;
        }
        const Bytes directory(resource.data);
        std::size_t count = 0;
        if (!ReadGroupHeader(directory, kGroupEntrySize, count)) {
            continue;  // a damaged group is left out; the others stay usable
        }
        IconGroup group;
        group.id = resource.id;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = kGroupHeaderSize + i * kGroupEntrySize;
            IconGroupEntry entry = ReadEntry(directory, at);
            // The id is not matched against images_ here; an entry without an image shows up as an
            // empty view from Image.
            entry.id = directory.U16(at + 12);
            group.entries.push_back(entry);
        }
        groups_.push_back(std::move(group));
    }
    return true;
}

std::string_view IconLibrary::Image(const IconGroupEntry& entry) const {
    // If an id occurs more than once, the first image stored under it is returned.
    for (const auto& [id, bytes] : images_) {
        if (id == entry.id) {
            return bytes;
        }
    }
    return {};
}

std::shared_ptr<PixelImage> DecodeIconImage(std::string_view bytes) {
    static constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
    // substr clips to what is there, so input shorter than the signature compares unequal and goes
    // on to DecodeDibIcon, which refuses anything under 40 bytes.
    if (bytes.substr(0, kPngSignature.size()) == kPngSignature) {
        // The header's size is checked before anything is decoded: width and height are
        // the big-endian words at 16 and 20.
        const Bytes png(bytes);
        const auto bigEndian = [&](std::size_t at) {
            return (std::uint32_t{png.Byte(at)} << 24) | (png.Byte(at + 1) << 16) |
                   (png.Byte(at + 2) << 8) | png.Byte(at + 3);
        };
        if (!png.Has(0, 24) || bigEndian(16) > kIconMaxSide || bigEndian(20) > kIconMaxSide) {
            return nullptr;
        }
        return DecodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
    return DecodeDibIcon(Bytes(bytes));
}

}  // namespace platform
