// The command pictures of a frame: bitmaps made into icons with their mask colour cut out.
#include "platform/commandbars/image_manager.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_object_table.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/icon_handles.h"
#include "platform/drawing/image_lists.h"

namespace platform {
namespace {

// The pixels (0x00RRGGBB, rows from the top) of a bitmap, scaled down to kMaxPictureSide
// when larger, each from its nearest source pixel.
std::vector<DWORD> PicturePixels(HBITMAP bitmap, SIZE& size) {
    std::vector<DWORD> pixels = GetBitmapPixels(bitmap);
    const SIZE fitted = FitPicture(size, SIZE{kMaxPictureSide, kMaxPictureSide});
    // FitPicture returns a size that fits unchanged, so equal sizes mean there is nothing to
    // scale.
    if (fitted.cx == size.cx && fitted.cy == size.cy) {
        return pixels;
    }
    std::vector<DWORD> scaled(static_cast<std::size_t>(fitted.cx) * fitted.cy);
    for (LONG y = 0; y < fitted.cy; ++y) {
        // Rounds down, which keeps the index inside the source: for 600 by 300 scaled to 256 by
        // 128, the last row, 127, takes source row 297 of 0 to 299.
        const std::size_t sourceY = static_cast<std::size_t>(y) * size.cy / fitted.cy;
        for (LONG x = 0; x < fitted.cx; ++x) {
            const std::size_t sourceX = static_cast<std::size_t>(x) * size.cx / fitted.cx;
            scaled[static_cast<std::size_t>(y) * fitted.cx + x] =
                pixels[sourceY * size.cx + sourceX];
        }
    }
    // The caller creates its bitmaps with this size, so it must match the number of pixels
    // returned.
    size = fitted;
    return scaled;
}

}  // namespace

ImageManager::~ImageManager() {
    RemoveAll();
}

bool ImageManager::SetIcon(HBITMAP bitmap, UINT id) {
    SIZE size{};
    if (bitmap == nullptr || GetBitmapSize(bitmap, &size) == FALSE) {
        return false;
    }
    std::vector<DWORD> pixels = PicturePixels(bitmap, size);
    std::vector<DWORD> mask(pixels.size(), 0);
    if (maskColor_ != CLR_NONE) {
        const DWORD transparent = OpaquePixel(maskColor_) & 0x00FFFFFFu;
        for (std::size_t at = 0; at < pixels.size(); ++at) {
            // Only the three colour bytes are compared; whatever is in the top byte of a pixel
            // does not matter. A white mask pixel marks a transparent place, 0 a drawn one.
            if ((pixels[at] & 0x00FFFFFFu) == transparent) {
                mask[at] = 0x00FFFFFFu;
            }
        }
    }
    HBITMAP color = CreateBitmap(size.cx, size.cy, 1, 32, pixels.data());
    HBITMAP maskBitmap = CreateBitmap(size.cx, size.cy, 1, 32, mask.data());
    ICONINFO info{TRUE, 0, 0, maskBitmap, color};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they are deleted here whether or not it
    // succeeded.
    DeleteObject(color);
    DeleteObject(maskBitmap);
    if (icon == nullptr) {
        return false;
    }
    // The old icon goes only once the new one exists. Assigning to the map without this would leak
    // the old handle.
    RemoveIcon(id);
    pictures_[id] = icon;
    return true;
}

void ImageManager::RemoveIcon(UINT id) {
    const auto found = pictures_.find(id);
    if (found != pictures_.end()) {
        // Handles that GetIcon gave out earlier for this id are dead from here on.
        DestroyIcon(found->second);
        pictures_.erase(found);
    }
}

void ImageManager::RemoveAll() {
    for (const auto& [id, icon] : pictures_) {
        DestroyIcon(icon);
    }
    pictures_.clear();
}

HICON ImageManager::GetIcon(UINT id) const {
    if (const auto found = pictures_.find(id); found != pictures_.end()) {
        return found->second;
    }
    // Integer resource names have 16 bits. Without this test the cast would cut 0x10001 to 1 and
    // find another command's icon.
    if (id == 0 || id > 0xFFFF) {
        return nullptr;
    }
    return LoadIconW(nullptr, MAKEINTRESOURCEW(static_cast<WORD>(id)));
}

SIZE FitPicture(SIZE picture, SIZE area) {
    if (picture.cx <= area.cx && picture.cy <= area.cy) {
        return picture;
    }
    // The side that overflows most decides the scale; the other follows, rounded.
    if (static_cast<std::int64_t>(picture.cx) * area.cy >=
        static_cast<std::int64_t>(picture.cy) * area.cx) {
        // Width decides here. 300 by 100 in an area of 17 by 16 gives (100 * 17 + 150) / 300 = 6,
        // so 17 by 6; adding half the divisor rounds to nearest. For 1000 by 10 the result is 0,
        // which the maximum raises to 1.
        const auto height = static_cast<LONG>(
            (static_cast<std::int64_t>(picture.cy) * area.cx + picture.cx / 2) / picture.cx);
        return SIZE{area.cx, std::max<LONG>(1, height)};
    }
    // Height decides here: 100 by 300 in the same area gives (100 * 16 + 150) / 300 = 5, so 5 by
    // 16.
    const auto width = static_cast<LONG>(
        (static_cast<std::int64_t>(picture.cx) * area.cy + picture.cy / 2) / picture.cy);
    return SIZE{std::max<LONG>(1, width), area.cy};
}

}  // namespace platform
