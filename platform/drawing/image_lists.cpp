// Image lists: images of one size cut from bitmaps and icons, drawn blended.
#include "platform/drawing/image_lists.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/drawing/drawing_context.h"
#include "platform/drawing/paint_helpers.h"
#include "platform/drawing/system_colors.h"

namespace platform {
namespace {

// Keeps image lists as their own pixel copies in one process-wide table and gives out opaque
// handles as keys into it. Adding or replacing turns a bitmap or icon handle into pixels, cuts or
// scales them to the list's size and stores the result, so later changes to the source do not
// reach the list. Creating and destroying take the table's mutex themselves and the other list
// operations take it through WithList; drawing copies the image out first and paints after the
// lock is released. Failures show only in the return value: null, FALSE, -1 or a count of 0.
constexpr int kMaxImageSide = 256;

struct ImageListObject {
    int cx;
    int cy;
    UINT flags;
    std::vector<PixelImage> images;
};

// The one lock guards the map, `next` and the contents of every list, since the list objects have
// no lock of their own.
struct ImageListTable {
    std::mutex lock;
    std::unordered_map<HIMAGELIST, std::unique_ptr<ImageListObject>> lists;
    // Handles count up from here and are not reused, so the handle of a destroyed list is simply
    // not found instead of naming a newer list. They are map keys and are not dereferenced.
    std::uintptr_t next = 0x1A30000;
};

// The table is never deleted, so calls made while static objects are destroyed at exit still find
// it.
ImageListTable& Lists() {
    static ImageListTable* table = new ImageListTable;
    return *table;
}

// The returned pointer shares ownership of the pixels, so they stay alive while the caller works
// on them. Null means the handle is unknown or names another kind of object.
std::shared_ptr<PixelImage> BitmapPixels(HGDIOBJ handle) {
    std::optional<GdiObject> found = FindGdiObject(handle);
    if (!found || !std::holds_alternative<BitmapObject>(*found)) {
        return nullptr;
    }
    return std::get<BitmapObject>(*found).image;
}

// The cx-wide part `index` of a bitmap, transparent where the bitmap ends.
PixelImage Cut(const PixelImage& source, int index, int cx, int cy) {
    PixelImage image(cx, cy, 0);
    for (int y = 0; y < cy && y < source.height; ++y) {
        for (int x = 0; x < cx; ++x) {
            // With cx 16, part 2 starts at column 32, so x 3 reads source column 35.
            const int sx = index * cx + x;
            if (sx < source.width) {
                image.pixels[y * cx + x] = source.pixels[y * source.width + sx];
            }
        }
    }
    return image;
}

// Makes transparent the pixels whose mask pixel is not black.
void ApplyMask(PixelImage& image, const PixelImage& mask, int index) {
    for (int y = 0; y < image.height && y < mask.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int mx = index * image.width + x;
            // Only the colour bits count, so an opaque black mask pixel (0xFF000000) keeps the
            // image pixel. Pixels beyond the mask's edges are kept too.
            if (mx < mask.width && (mask.pixels[y * mask.width + mx] & 0x00FFFFFFu) != 0) {
                image.pixels[y * image.width + x] = 0;
            }
        }
    }
}

// The images of a bitmap (and its mask); empty when the bitmap is missing or narrower than
// one image.
std::vector<PixelImage> ImagesOf(const ImageListObject& list, HBITMAP bitmap, HBITMAP mask) {
    std::shared_ptr<PixelImage> source = BitmapPixels(bitmap);
    std::shared_ptr<PixelImage> maskPixels = mask != nullptr ? BitmapPixels(mask) : nullptr;
    std::vector<PixelImage> images;
    // A mask handle that is given but names no bitmap fails the whole call, even for a list
    // without ILC_MASK, where a valid mask would be ignored.
    if (!source || (mask != nullptr && !maskPixels)) {
        return images;
    }
    // The division drops a partial image at the right: a bitmap 50 wide gives three images of 16,
    // and the last two columns are unused.
    for (int index = 0; index < source->width / list.cx; ++index) {
        images.push_back(Cut(*source, index, list.cx, list.cy));
        if (maskPixels && (list.flags & ILC_MASK) != 0) {
            ApplyMask(images.back(), *maskPixels, index);
        }
    }
    return images;
}

// Runs `use` on the list under the table's lock; `fallback` for an unknown handle.
template <class Result, class Use>
Result WithList(HIMAGELIST handle, Result fallback, Use use) {
    ImageListTable& table = Lists();
    // The mutex is not recursive and is held while `use` runs, so `use` must not call any
    // ImageList function, and no reference to the list may outlive the call.
    std::lock_guard guard(table.lock);
    auto found = table.lists.find(handle);
    return found != table.lists.end() ? use(*found->second) : fallback;
}

// New images go at the end, so existing indices stay valid: adding three to a list of four returns
// 4, and they take 4 to 6.
int Append(ImageListObject& list, std::vector<PixelImage> images) {
    if (images.empty()) {
        return -1;
    }
    const int first = static_cast<int>(list.images.size());
    for (PixelImage& image : images) {
        list.images.push_back(std::move(image));
    }
    return first;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
    if (cx < 1 || cy < 1 || cx > kMaxImageSide || cy > kMaxImageSide) {
        return nullptr;
    }
    ImageListTable& table = Lists();
    std::lock_guard guard(table.lock);
    HIMAGELIST handle = reinterpret_cast<HIMAGELIST>(table.next++);
    table.lists[handle] = std::make_unique<ImageListObject>(ImageListObject{cx, cy, flags, {}});
    return handle;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    ImageListTable& table = Lists();
    std::lock_guard guard(table.lock);
    return table.lists.erase(list) != 0 ? TRUE : FALSE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    return WithList(list, -1, [&](ImageListObject& object) {
        return Append(object, ImagesOf(object, image, mask));
    });
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor) {
    return WithList(list, -1, [&](ImageListObject& object) {
        std::vector<PixelImage> images = ImagesOf(object, image, nullptr);
        for (PixelImage& cut : images) {
            // The value is copied before the loop, so clearing pixel 0 does not change what the
            // rest are compared with. With CLR_DEFAULT each cut image uses its own top-left pixel.
            // The comparison includes alpha, so a given colour matches fully opaque pixels only.
            const std::uint32_t transparent =
                maskColor == CLR_DEFAULT ? cut.pixels[0] : OpaquePixel(maskColor);
            for (std::uint32_t& pixel : cut.pixels) {
                if (pixel == transparent) {
                    pixel = 0;
                }
            }
        }
        return Append(object, std::move(images));
    });
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
    // The icon is looked up before the table's lock is taken, and its pixels are then scaled to
    // the list's size, whatever the icon's own size.
    std::shared_ptr<PixelImage> source = BitmapPixels(icon);
    if (!source) {
        return -1;
    }
    return WithList(list, -1, [&](ImageListObject& object) {
        PixelImage image = ScaledImage(*source, object.cx, object.cy);
        if (index == -1) {
            return Append(object, {std::move(image)});
        }
        if (index < 0 || index >= static_cast<int>(object.images.size())) {
            return -1;
        }
        object.images[index] = std::move(image);
        return index;
    });
}

int ImageList_AddIcon(HIMAGELIST list, HICON icon) {
    return ImageList_ReplaceIcon(list, -1, icon);
}

BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask) {
    return WithList(list, FALSE, [&](ImageListObject& object) {
        std::vector<PixelImage> images = ImagesOf(object, image, mask);
        // All checks come before the assignment, so a failed call leaves the old image in place.
        // From a bitmap holding several images only the first is used.
        if (images.empty() || index < 0 || index >= static_cast<int>(object.images.size())) {
            return FALSE;
        }
        object.images[index] = std::move(images.front());
        return TRUE;
    });
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
    return WithList(list, FALSE, [&](ImageListObject& object) {
        // This test must come before the range check, which would reject -1. Clearing a list that
        // is already empty also succeeds.
        if (index == -1) {
            object.images.clear();
            return TRUE;
        }
        if (index < 0 || index >= static_cast<int>(object.images.size())) {
            return FALSE;
        }
        object.images.erase(object.images.begin() + index);
        return TRUE;
    });
}

int ImageList_GetImageCount(HIMAGELIST list) {
    return WithList(list, 0,
                    [](ImageListObject& object) { return static_cast<int>(object.images.size()); });
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    return WithList(list, FALSE, [&](ImageListObject& object) {
        if (cx == nullptr || cy == nullptr) {
            return FALSE;
        }
        *cx = object.cx;
        *cy = object.cy;
        return TRUE;
    });
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr) {
        return FALSE;
    }
    // A copy, so that drawing runs without the table's lock.
    std::optional<PixelImage> image =
        WithList(list, std::optional<PixelImage>(),
                 [&](ImageListObject& object) -> std::optional<PixelImage> {
                     if (index < 0 || index >= static_cast<int>(object.images.size())) {
                         return std::nullopt;
                     }
                     return object.images[index];
                 });
    if (!image) {
        return FALSE;
    }
    int percent = 0;
    // The half blend wins when both bits are set. With neither, percent stays 0 and the highlight
    // colour has no share in the result.
    if ((style & ILD_BLEND50) != 0) {
        percent = 50;
    } else if ((style & ILD_BLEND25) != 0) {
        percent = 25;
    }
    context->PaintImage(POINT{x, y}, *image, RECT{0, 0, image->width, image->height},
                        GetSysColor(COLOR_HIGHLIGHT), percent);
    return TRUE;
}

}  // namespace platform
