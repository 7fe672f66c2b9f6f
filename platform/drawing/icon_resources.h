// Icons in files: the icon file format (".ico") and the icon groups of a Windows executable
// or library (its resource section's RT_GROUP_ICON and RT_ICON resources), read from bytes
// that come from outside.
//
// Every count, offset and size is checked against the bytes given before it is used, and
// anything malformed is refused (false); nothing is trusted, nothing read out of bounds.
// A group lists its images as the group directory does (width, height, colour count,
// planes, bit count, size in bytes, and the image's resource id, or in an icon file its
// position); an image is a device-independent bitmap with its AND mask, or a PNG file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/drawing/gdi_object_table.h"

namespace platform {

// The largest file the icon calls read.
constexpr std::size_t kIconFileMaxBytes = 16u << 20;

struct IconGroupEntry {
    int width = 0;  // 0 in the directory means 256
    int height = 0;
    int colorCount = 0;
    int planes = 0;
    int bitCount = 0;
    std::uint32_t bytes = 0;
    std::uint16_t id = 0;  // the RT_ICON resource id; in an icon file, the image's position
};

struct IconGroup {
    // The group's resource id; 0 for a group with a name, and for an icon file.
    std::uint16_t id = 0;
    std::vector<IconGroupEntry> entries;
};

// An icon file or an executable's icon resources, parsed: the groups in resource order
// (an icon file is one group) and the images, which point into the parsed bytes (those
// must outlive the library).
class IconLibrary {
public:
    // False for bytes that are neither a valid icon file nor an executable whose resource
    // section is valid (an executable without icons parses, with no groups).
    bool Parse(std::string_view bytes);

    const std::vector<IconGroup>& Groups() const { return groups_; }
    // The bytes of an entry's image (empty when the library has no such image).
    std::string_view Image(const IconGroupEntry& entry) const;

private:
    bool ParseIconFile(std::string_view bytes);
    bool ParseExecutable(std::string_view bytes);

    std::vector<IconGroup> groups_;
    bool iconFile_ = false;
    // Image bytes by entry id: positions of an icon file, RT_ICON ids of an executable.
    std::vector<std::pair<std::uint16_t, std::string_view>> images_;
};

// Decodes one icon image (a DIB with its height doubled for the AND mask, of 1, 4, 8, 24 or
// 32 bits per pixel, or a PNG file) into premultiplied pixels; null for anything else.
std::shared_ptr<PixelImage> DecodeIconImage(std::string_view bytes);

}  // namespace platform
