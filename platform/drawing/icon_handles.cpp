// Icons made at run time and extracted from files (see icon_handles.h).
#include "platform/drawing/icon_handles.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/descriptor_bytes.h"
#include "platform/drawing/paint_helpers.h"
#include "platform/errors.h"
#include "platform/files_object.h"
#include "platform/scoped_descriptor.h"

namespace platform {
namespace {

// Turns resource bytes, bitmaps and files into icon handles, which are bitmap objects in the
// common handle table. Extraction reads a whole file, takes it as a single PNG or parses it into
// an IconLibrary, picks a group by index and in it the entry nearest the wanted side, then decodes
// and scales that image. IconOfImage is the last step of each way to make an icon. The images are
// views into the file's bytes, so the bytes have to stay alive until decoding is done.
constexpr int kLargeIconSide = 32;
constexpr int kSmallIconSide = 16;

// A side of 0 or less keeps the image's own. The pixels are a new copy even when the size stays
// the same, so an icon does not change with the image it came from.
HICON IconOfImage(const PixelImage& image, int cx, int cy) {
    const int width = cx > 0 ? cx : image.width;
    const int height = cy > 0 ? cy : image.height;
    auto scaled = std::make_shared<PixelImage>(ScaledImage(image, width, height));
    return reinterpret_cast<HICON>(AddGdiObject(BitmapObject{std::move(scaled)}));
}

// The entry of a group nearest `side` pixels: an exact width first, then the smallest
// larger one, then the largest; of equal widths the one of most bits per pixel.
const IconGroupEntry* NearestEntry(const IconGroup& group, int side) {
    const IconGroupEntry* best = nullptr;
    const auto distance = [side](const IconGroupEntry& entry) {
        // The 1000 ranks smaller images behind larger ones. For side 32, a width of 48 gives 16,
        // while 24 gives 1000 + 32 - 24 = 1008 and 16 gives 1016; so 48 wins, and without it 24.
        return entry.width >= side ? entry.width - side : 1000 + side - entry.width;
    };
    for (const IconGroupEntry& entry : group.entries) {
        if (best == nullptr || distance(entry) < distance(*best) ||
            (distance(entry) == distance(*best) && entry.bitCount > best->bitCount)) {
            best = &entry;
        }
    }
    // Still null when the group has no entries.
    return best;
}

// An index from 0 counts the groups in order; a negative one names a group by its id, so -5 finds
// the group with id 5 wherever it stands. Null when there is no such group.
const IconGroup* GroupAt(const IconLibrary& library, int index) {
    const std::vector<IconGroup>& groups = library.Groups();
    if (index < 0) {
        for (const IconGroup& group : groups) {
            // Widened before the minus sign, because the negation of the lowest int does not fit
            // an int.
            if (group.id != 0 && group.id == -static_cast<long>(index)) {
                return &group;
            }
        }
        return nullptr;
    }
    return static_cast<std::size_t>(index) < groups.size() ? &groups[index] : nullptr;
}

HICON IconOfGroup(const IconLibrary& library, const IconGroup& group, int side) {
    const IconGroupEntry* entry = NearestEntry(group, side);
    if (entry == nullptr) {
        return nullptr;
    }
    const std::string_view bits = library.Image(*entry);
    // When the chosen image cannot be decoded the result is null; the group's other entries are
    // not tried.
    std::shared_ptr<PixelImage> image = DecodeIconImage(bits);
    return image ? IconOfImage(*image, side, side) : nullptr;
}

}  // namespace

// The unnamed parameters have no effect. A cx or cy of 0 keeps the image's own size in that
// direction, and sides over 256 are refused before anything is decoded.
HICON CreateIconFromResourceEx(const BYTE* bits, DWORD size, BOOL, DWORD, int cx, int cy, UINT) {
    if (bits == nullptr || cx < 0 || cy < 0 || cx > 256 || cy > 256) {
        return nullptr;
    }
    std::shared_ptr<PixelImage> image =
        DecodeIconImage(std::string_view(reinterpret_cast<const char*>(bits), size));
    return image ? IconOfImage(*image, cx, cy) : nullptr;
}

HICON CreateIconIndirect(const ICONINFO* info) {
    const auto pixelsOf = [](HBITMAP bitmap) -> std::shared_ptr<PixelImage> {
        std::optional<GdiObject> found = FindGdiObject(bitmap);
        if (!found || !std::holds_alternative<BitmapObject>(*found)) {
            return nullptr;
        }
        return std::get<BitmapObject>(*found).image;
    };
    std::shared_ptr<PixelImage> color = info != nullptr ? pixelsOf(info->hbmColor) : nullptr;
    std::shared_ptr<PixelImage> mask =
        info != nullptr && info->hbmMask != nullptr ? pixelsOf(info->hbmMask) : nullptr;
    // The mask may be absent, but a given one must be a bitmap of the colour bitmap's size, since
    // the loop below uses one index for both. A null info ends here too: its colour is null, so
    // the test stops before info is read.
    if (!color || (info->hbmMask != nullptr &&
                   (!mask || mask->width != color->width || mask->height != color->height))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A copy, so that clearing pixels leaves the caller's colour bitmap alone.
    PixelImage image = *color;
    if (mask) {
        for (std::size_t at = 0; at < image.pixels.size(); ++at) {
            // Any colour bit set in the mask makes the pixel fully transparent. The alpha byte is
            // left out of the test because bitmaps from CreateBitmap have it set even where they
            // are black.
            if ((mask->pixels[at] & 0x00FFFFFFu) != 0) {
                image.pixels[at] = 0;
            }
        }
    }
    return IconOfImage(image, 0, 0);
}

HICON CopyIcon(HICON icon) {
    std::optional<GdiObject> found = FindGdiObject(icon);
    if (!found || !std::holds_alternative<BitmapObject>(*found)) {
        return nullptr;
    }
    const PixelImage& image = *std::get<BitmapObject>(*found).image;
    // The copy has a handle and pixels of its own, so DestroyIcon frees it even when the original
    // is a shared resource icon.
    return IconOfImage(image, image.width, image.height);
}

BOOL DestroyIcon(HICON icon) {
    if (icon != nullptr && ImageOfHandle(icon) != nullptr) {
        return TRUE;  // a resource icon: shared, never destroyed
    }
    std::optional<GdiObject> found = FindGdiObject(icon);
    // Other kinds are refused first, because RemoveGdiObject would remove a font or pen just as
    // readily.
    if (!found || !std::holds_alternative<BitmapObject>(*found)) {
        return FALSE;
    }
    return RemoveGdiObject(icon) ? TRUE : FALSE;
}

bool ReadIconSourceFile(const char16_t* path, std::string& bytes) {
    if (path == nullptr || path[0] == 0) {
        return false;
    }
    // Non-blocking, so that opening a pipe does not wait for a writer.
    const ScopedDescriptor file(
        ::open(files::NativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat status {};
    // Checked through the open descriptor, so the type and size belong to the very file that is
    // read below. Pipes, devices and directories are refused.
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_size) > kIconFileMaxBytes) {
        return false;
    }
    // Tested again after reading, since the file may have grown after fstat.
    return ReadAllBytes(file.Get(), kIconFileMaxBytes, bytes) && bytes.size() <= kIconFileMaxBytes;
}

// On success a PNG file sets png to a view of all the bytes and leaves the library untouched; for
// other files png stays empty and the library is filled. Callers tell the two apart by
// png.empty().
bool ParseIconSource(std::string_view bytes, IconLibrary& library, std::string_view& png) {
    static constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
    png = {};
    // Bytes shorter than the signature give a shorter substr, which simply compares unequal.
    if (bytes.substr(0, kPngSignature.size()) == kPngSignature) {
        png = bytes;
        return true;
    }
    return library.Parse(bytes);
}

// Makes at most one icon for each output given and returns how many were made. The value of icons
// only matters as zero or not. The outputs are cleared before anything can fail, so a caller finds
// null there after a failure.
UINT ExtractIconExW(const char16_t* file, int index, HICON* large, HICON* small, UINT icons) {
    if (large != nullptr) {
        *large = nullptr;
    }
    if (small != nullptr) {
        *small = nullptr;
    }
    std::string bytes;
    IconLibrary library;
    std::string_view png;
    if (!ReadIconSourceFile(file, bytes) || !ParseIconSource(bytes, library, png)) {
        return 0;
    }
    // -1 asks for the count only when no output is given; with an output it goes to GroupAt and
    // means the group with id 1.
    const bool count = index == -1 && large == nullptr && small == nullptr;
    if (!png.empty()) {
        if (count) {
            return 1;
        }
        // A PNG file counts as one icon, so any index but 0 finds nothing.
        std::shared_ptr<PixelImage> image = index == 0 ? DecodeIconImage(png) : nullptr;
        if (!image || icons == 0) {
            return 0;
        }
        UINT made = 0;
        for (auto [output, side] : {std::pair{large, kLargeIconSide}, {small, kSmallIconSide}}) {
            if (output != nullptr) {
                *output = IconOfImage(*image, side, side);
                ++made;
            }
        }
        return made;
    }
    if (count) {
        return static_cast<UINT>(library.Groups().size());
    }
    const IconGroup* group = GroupAt(library, index);
    if (group == nullptr || icons == 0) {
        return 0;
    }
    UINT made = 0;
    // Each size chooses its own entry, so the small icon may come from another image of the group
    // than the large one. One that fails to decode leaves null in its output and is not counted.
    for (auto [output, side] : {std::pair{large, kLargeIconSide}, {small, kSmallIconSide}}) {
        if (output != nullptr) {
            *output = IconOfGroup(library, *group, side);
            made += *output != nullptr ? 1 : 0;
        }
    }
    return made;
}

HICON ExtractIconW(HINSTANCE, const char16_t* file, UINT index) {
    if (index == 0xFFFFFFFFu) {
        // The count travels as the handle's value: a file with three groups returns 3, which is a
        // number and no icon to draw or destroy.
        return reinterpret_cast<HICON>(
            static_cast<std::uintptr_t>(ExtractIconExW(file, -1, nullptr, nullptr, 0)));
    }
    HICON large = nullptr;
    // The cast turns high values negative, which selects by id: 0xFFFFFFFB becomes -5 and finds
    // the group with id 5.
    ExtractIconExW(file, static_cast<int>(index), &large, nullptr, 1);
    return large;
}

}  // namespace platform
