// Loading file types' icons by colour depth (see icon_loading.h).
#include "linkdesk/connect/icon_loading.h"

#include <string>

#include "platform/drawing/icon_handles.h"
#include "platform/drawing/icon_resources.h"
#include "platform/framework/resources.h"

namespace {

// The entry of `width` pixels with the most bits per pixel not above `maxDepth`.
const platform::IconGroupEntry* DeepestEntry(const platform::IconGroup& group, int width,
                                             int maxDepth) {
    // With entries of 4, 8 and 32 bits at the wanted width and a `maxDepth` of 16, the 8-bit entry
    // is picked. The result points into `group`, so the group has to outlive it.
    const platform::IconGroupEntry* picked = nullptr;
    for (const platform::IconGroupEntry& entry : group.entries) {
        if (entry.width == width && entry.height >= width && entry.bitCount <= maxDepth &&
            (picked == nullptr || entry.bitCount > picked->bitCount)) {
            picked = &entry;
        }
    }
    return picked;
}

// Makes an icon of side x side pixels whatever the entry's own size, which lets one entry serve
// for both sizes. The caller owns the icon.
platform::HICON IconOfEntry(const platform::IconLibrary& library,
                            const platform::IconGroupEntry& entry, int side) {
    const std::string_view bits = library.Image(entry);
    return platform::CreateIconFromResourceEx(reinterpret_cast<const platform::BYTE*>(bits.data()),
                                              static_cast<platform::DWORD>(bits.size()),
                                              platform::TRUE, 0x30000, side, side, 0);
}

bool ReadLibrary(const char16_t* file, std::string& bytes, platform::IconLibrary& library) {
    return platform::ReadIconSourceFile(file, bytes) && library.Parse(bytes);
}

}  // namespace

// Both icons are delivered or none. When the file, the group or a fitting entry is missing, the
// outputs are not written, so callers that look at them after a failure have to clear them first.
bool LoadIconsByColourDepth(const char16_t* file, int index, platform::HICON* large,
                            platform::HICON* small, int maxDepth) {
    std::string bytes;
    platform::IconLibrary library;
    if (large == nullptr || small == nullptr || !ReadLibrary(file, bytes, library)) {
        return false;
    }
    const platform::IconGroup* group = nullptr;
    // An index of -5 asks for the group with id 5. FindIconGroupPosition reads the file again by
    // itself and returns a position that counts in the same group order as `library`.
    if (index < 0) {
        const int position = FindIconGroupPosition(file, -index);
        group = position >= 0 ? &library.Groups()[position] : nullptr;
    } else if (static_cast<std::size_t>(index) < library.Groups().size()) {
        group = &library.Groups()[index];
    }
    if (group == nullptr) {
        return false;
    }
    const platform::IconGroupEntry* small16 = DeepestEntry(*group, kSmallIconSide, maxDepth);
    const platform::IconGroupEntry* large32 = DeepestEntry(*group, kLargeIconSide, maxDepth);
    // Past this test at least one entry is set, so each fallback below has an entry to take.
    if (small16 == nullptr && large32 == nullptr) {
        return false;
    }
    *large = IconOfEntry(library, large32 != nullptr ? *large32 : *small16, kLargeIconSide);
    *small = IconOfEntry(library, small16 != nullptr ? *small16 : *large32, kSmallIconSide);
    // One icon without the other is given up, so that the caller never has to clean up half a
    // pair.
    if (*large == nullptr || *small == nullptr) {
        platform::DestroyIcon(*large);
        platform::DestroyIcon(*small);
        *large = nullptr;
        *small = nullptr;
        return false;
    }
    return true;
}

// Ids start at 1; anything lower is refused before the file is read. For groups with the ids 3, 7
// and 12, id 7 gives position 1.
int FindIconGroupPosition(const char16_t* file, int id) {
    std::string bytes;
    platform::IconLibrary library;
    if (id <= 0 || !ReadLibrary(file, bytes, library)) {
        return -1;
    }
    const auto& groups = library.Groups();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

platform::HICON LoadIconResource(platform::HINSTANCE module, const char16_t* name, int width,
                                 int height) {
    // The name has to be a number packed by MAKEINTRESOURCEW, not a pointer to text: its value is
    // taken as the id, and 0 or anything above 0xFFFF is refused.
    const auto id = static_cast<platform::UINT>(reinterpret_cast<std::uintptr_t>(name));
    if (id == 0 || id > 0xFFFF) {
        return nullptr;
    }
    const platform::ImageTemplate* image =
        platform::FindImageTemplate(module, platform::ImageKind::Icon, id);
    if (image == nullptr) {
        return nullptr;
    }
    // The image is scaled to the size asked for, so one resource serves both the large and the
    // small icon.
    return platform::CreateIconFromResourceEx(image->png, static_cast<platform::DWORD>(image->size),
                                              platform::TRUE, 0x30000, width, height, 0);
}
