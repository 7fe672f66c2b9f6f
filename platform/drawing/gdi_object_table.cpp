// The handle table of drawing objects.
#include "platform/drawing/gdi_object_table.h"

#include <mutex>
#include <unordered_map>

#include "platform/drawing/system_colors.h"

namespace platform {
namespace {

// Maps handles to the objects they describe. FindGdiObject tries the objects made here and the
// images decoded earlier, then the stock objects, the system-colour brushes and last the resource
// images, whose PNG it decodes and keeps. Adding, storing a region and removing work on the same
// maps under the same lock. That lock is not recursive, so RemoveGdiObject lets go of it before it
// calls FindGdiObject.
struct ObjectTable {
    std::mutex lock;
    std::unordered_map<HGDIOBJ, GdiObject> objects;
    // Decoded resource images by their handle; kept for the process's life like the handles.
    std::unordered_map<HGDIOBJ, std::shared_ptr<PixelImage>> resourceImages;
    // Only counts up, under the lock, so a handle kept after its object was removed finds nothing
    // rather than a newer object.
    std::uintptr_t next = 0x4D00000;
};

// Never destroyed, so handles still resolve in destructors that run at exit.
ObjectTable& Objects() {
    static ObjectTable* table = new ObjectTable;
    return *table;
}

// Copies at most LF_FACESIZE - 1 characters of the face name; the rest of the zeroed request ends
// it, so a longer name is cut and still terminated.
LOGFONTW FontRequest(const char16_t* face, LONG height, LONG weight, BYTE pitchAndFamily) {
    LOGFONTW request{};
    request.lfHeight = height;
    request.lfWeight = weight;
    request.lfCharSet = DEFAULT_CHARSET;
    request.lfPitchAndFamily = pitchAndFamily;
    for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i) {
        request.lfFaceName[i] = face[i];
    }
    return request;
}

// Works back from the handle to its index by asking GetStockObject for each index in turn. An
// index without a case of its own gives the default font. A null handle matches no index, whatever
// GetStockObject answers.
std::optional<GdiObject> StockObject(HGDIOBJ handle) {
    for (int index = 0; index <= STOCK_LAST; ++index) {
        if (handle == nullptr || GetStockObject(index) != handle) {
            continue;
        }
        switch (index) {
            case WHITE_BRUSH:
                return BrushObject{false, RGB(255, 255, 255)};
            case LTGRAY_BRUSH:
                return BrushObject{false, RGB(192, 192, 192)};
            case GRAY_BRUSH:
                return BrushObject{false, RGB(128, 128, 128)};
            case DKGRAY_BRUSH:
                return BrushObject{false, RGB(64, 64, 64)};
            case BLACK_BRUSH:
                return BrushObject{false, RGB(0, 0, 0)};
            case NULL_BRUSH:
                return BrushObject{true, 0};
            case WHITE_PEN:
                return PenObject{PS_SOLID, 0, RGB(255, 255, 255)};
            case BLACK_PEN:
                return PenObject{PS_SOLID, 0, RGB(0, 0, 0)};
            case NULL_PEN:
                return PenObject{PS_NULL, 0, 0};
            case OEM_FIXED_FONT:
            case ANSI_FIXED_FONT:
            case SYSTEM_FIXED_FONT:
                return FontObject{
                    FontRequest(u"Courier New", -13, FW_NORMAL, FIXED_PITCH | FF_MODERN)};
            case SYSTEM_FONT:
            case DEVICE_DEFAULT_FONT:
                return FontObject{FontRequest(u"System", -13, FW_BOLD, VARIABLE_PITCH | FF_SWISS)};
            default:
                return FontObject{DefaultFontRequest()};
        }
    }
    return std::nullopt;
}

// The colour is asked for at each lookup rather than stored with the handle, so a brush has the
// colour GetSysColor gives at that moment.
std::optional<GdiObject> SystemColorBrush(HGDIOBJ handle) {
    for (int index = 0; index <= COLOR_MENUBAR; ++index) {
        if (handle != nullptr && GetSysColorBrush(index) == handle) {
            return BrushObject{false, GetSysColor(index)};
        }
    }
    return std::nullopt;
}

}  // namespace

LOGFONTW DefaultFontRequest() {
    return FontRequest(u"MS Shell Dlg", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
}

HGDIOBJ AddGdiObject(GdiObject object) {
    ObjectTable& table = Objects();
    std::lock_guard guard(table.lock);
    HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(table.next++);
    table.objects.emplace(handle, std::move(object));
    return handle;
}

std::optional<GdiObject> FindGdiObject(HGDIOBJ handle) {
    {
        ObjectTable& table = Objects();
        std::lock_guard guard(table.lock);
        auto found = table.objects.find(handle);
        if (found != table.objects.end()) {
            // Copied while the lock is held, so the caller's object stays usable when another
            // thread removes the handle.
            return found->second;
        }
        auto decoded = table.resourceImages.find(handle);
        if (decoded != table.resourceImages.end()) {
            return BitmapObject{decoded->second};
        }
    }
    if (auto stock = StockObject(handle)) {
        return stock;
    }
    if (auto brush = SystemColorBrush(handle)) {
        return brush;
    }
    const ImageTemplate* image = handle != nullptr ? ImageOfHandle(handle) : nullptr;
    if (image == nullptr) {
        return std::nullopt;
    }
    // Decoded without the lock, so that other threads can use the table meanwhile.
    std::shared_ptr<PixelImage> pixels = DecodePng(image->png, image->size);
    if (!pixels) {
        return std::nullopt;
    }
    ObjectTable& table = Objects();
    std::lock_guard guard(table.lock);
    // Two threads may have decoded the same image at once; emplace keeps the first entry, and
    // later lookups share that one.
    table.resourceImages.emplace(handle, pixels);
    return BitmapObject{pixels};
}

bool StoreRegion(HGDIOBJ handle, const RegionSet& region) {
    ObjectTable& table = Objects();
    std::lock_guard guard(table.lock);
    auto found = table.objects.find(handle);
    if (found == table.objects.end() || !std::holds_alternative<RegionObject>(found->second)) {
        return false;
    }
    // Changed in place, so the region keeps its handle.
    std::get<RegionObject>(found->second).region = region;
    return true;
}

bool RemoveGdiObject(HGDIOBJ handle) {
    {
        ObjectTable& table = Objects();
        std::lock_guard guard(table.lock);
        // A decoded resource image is only looked for, not erased: it counts as removed but stays
        // in the table, and its handle keeps working.
        if (table.objects.erase(handle) != 0 || table.resourceImages.count(handle) != 0) {
            return true;
        }
    }
    // What is found here is a stock object, a system-colour brush or a resource image not decoded
    // before. Nothing is freed; for the resource image the lookup itself decodes and keeps it.
    return FindGdiObject(handle).has_value();
}

}  // namespace platform
