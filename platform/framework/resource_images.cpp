// The handles of icons, cursors and bitmaps: one per image and kind, made on first load.
#include "platform/framework/resource_images.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/errors.h"

namespace platform {
namespace {

// Hands out handles for compiled images and turns them back into image records. Loading finds the
// image in the resource tables and gets its shared handle, made the first time that image is asked
// for as that kind. The describing calls look the handle up again and read the kind and size from
// its record. Both directions go through one table under one lock.
struct LoadedImage {
    ImageKind kind;
    const ImageTemplate* image;
};

// The two maps mirror each other and must change together under the lock. The kind is part of the
// key because one image can have several handles, such as an icon and the bitmap GetIconInfo gives
// for it.
struct ImageHandles {
    std::mutex lock;
    std::map<std::pair<const ImageTemplate*, ImageKind>, void*> byImage;
    std::unordered_map<const void*, LoadedImage> byHandle;
    // Handles are plain numbers counted up from here, not addresses: they may be compared and
    // looked up, never dereferenced.
    std::uintptr_t next = 0x1C0000;
};

ImageHandles& ImageHandleTable() {
    // Never deleted, so handles still resolve in destructors that run at program exit.
    static ImageHandles* handles = new ImageHandles;
    return *handles;
}

// The shared handle of the image as `kind`, made on first use.
void* SharedImageHandle(const ImageTemplate* image, ImageKind kind) {
    ImageHandles& handles = ImageHandleTable();
    std::lock_guard guard(handles.lock);
    // One call finds the entry or inserts an empty one; `made` tells which, and a new entry gets
    // its number at once.
    auto [found, made] = handles.byImage.try_emplace(std::pair(image, kind), nullptr);
    if (made) {
        found->second = reinterpret_cast<void*>(handles.next++);
        handles.byHandle[found->second] = LoadedImage{kind, image};
    }
    return found->second;
}

const LoadedImage* LookupImageHandle(const void* handle) {
    ImageHandles& handles = ImageHandleTable();
    std::lock_guard guard(handles.lock);
    // Later insertions may rehash the map, but that doesn't move its elements, so a pointer to a
    // record survives them too.
    auto found = handles.byHandle.find(handle);
    // Entries are never removed, so the record stays valid after the lock.
    return found != handles.byHandle.end() ? &found->second : nullptr;
}

void* LoadImageResource(HINSTANCE module, const char16_t* name, ImageKind kind) {
    const ImageTemplate* image =
        IS_INTRESOURCE(name)
            ? FindImageTemplate(module, kind,
                                static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)))
            : nullptr;
    if (image == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return SharedImageHandle(image, kind);
}

}  // namespace

HICON LoadIconW(HINSTANCE module, const char16_t* name) {
    return static_cast<HICON>(LoadImageResource(module, name, ImageKind::Icon));
}

HCURSOR LoadCursorW(HINSTANCE module, const char16_t* name) {
    auto cursor = static_cast<HCURSOR>(LoadImageResource(module, name, ImageKind::Cursor));
    // Tried second, so a cursor resource with the same number comes before the system's. A named
    // module gets no such fallback.
    if (cursor == nullptr && module == nullptr) {
        cursor = LoadSystemCursor(name);
    }
    return cursor;
}

HBITMAP LoadBitmapW(HINSTANCE module, const char16_t* name) {
    return static_cast<HBITMAP>(LoadImageResource(module, name, ImageKind::Bitmap));
}

BOOL GetIconInfo(HICON icon, ICONINFO* info) {
    const LoadedImage* loaded = LookupImageHandle(icon);
    if (loaded == nullptr || loaded->kind == ImageKind::Bitmap || info == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const bool isIcon = loaded->kind == ImageKind::Icon;
    info->fIcon = isIcon ? TRUE : FALSE;
    // Half the size, rounded down: a 32 x 32 icon gives (16, 16).
    info->xHotspot = isIcon ? static_cast<DWORD>(loaded->image->width / 2) : 0;
    info->yHotspot = isIcon ? static_cast<DWORD>(loaded->image->height / 2) : 0;
    info->hbmMask = nullptr;
    // Takes the table's lock again, which works because LookupImageHandle has released it.
    // Repeated calls give the same bitmap handle.
    info->hbmColor = static_cast<HBITMAP>(SharedImageHandle(loaded->image, ImageKind::Bitmap));
    return TRUE;
}

int GetObjectW(HANDLE object, int size, void* buffer) {
    const LoadedImage* loaded = LookupImageHandle(object);
    if (loaded == nullptr || loaded->kind != ImageKind::Bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    constexpr int kSize = sizeof(BITMAP);
    if (buffer == nullptr) {
        return kSize;
    }
    // A short buffer is left untouched; a larger one is filled just up to the size of a BITMAP.
    if (size < kSize) {
        return 0;
    }
    constexpr WORD kBitsPerPixel = 32;
    // Four bytes per pixel make a row of a 32-pixel-wide image 128 bytes. The pixel pointer stays
    // null, as no pixels are given out.
    const BITMAP description{0,
                             loaded->image->width,
                             loaded->image->height,
                             loaded->image->width * (kBitsPerPixel / 8),
                             1,
                             kBitsPerPixel,
                             nullptr};
    std::memcpy(buffer, &description, sizeof(description));
    return kSize;
}

const ImageTemplate* ImageOfHandle(HANDLE object) {
    const LoadedImage* loaded = LookupImageHandle(object);
    return loaded != nullptr ? loaded->image : nullptr;
}

}  // namespace platform
