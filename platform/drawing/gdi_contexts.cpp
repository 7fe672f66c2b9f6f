// Memory contexts, saved states and device capabilities.
#include "platform/drawing/gdi_contexts.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/drawing/display_colors.h"
#include "platform/drawing/drawing_context.h"
#include "platform/drawing/raster_context.h"
#include "platform/errors.h"

namespace platform {
namespace {

// Owns the memory contexts and adopted ones in one process-wide table, and serves the calls on a
// context handle by looking up the DrawingContext behind it. CreateCompatibleDC builds a context,
// selects a starting bitmap and passes it to AdoptDeviceContext, which binds a handle and stores
// the ownership; DeleteDC undoes these steps. Both maps are keyed by the handle and guarded by one
// lock, which is not held while handles are bound or unbound or objects are deleted.
struct MemoryContexts {
    std::mutex lock;
    std::unordered_map<HDC, std::unique_ptr<DrawingContext>> contexts;
    // The 1 by 1 bitmap each memory context starts with, deleted with it.
    std::unordered_map<HDC, HBITMAP> firstBitmaps;
};

// Allocated once and never deleted, so contexts can still be deleted by destructors that run at
// exit.
MemoryContexts& Memory() {
    static MemoryContexts* table = new MemoryContexts;
    return *table;
}

}  // namespace

HDC CreateCompatibleDC(HDC dc) {
    std::unique_ptr<DrawingContext> context;
    if (dc == nullptr) {
        context = MakeRasterMemoryContext();
    } else if (DrawingContext* model = DrawingContextOf(dc)) {
        context = model->MakeMemoryContext();
    }
    // Reached by an unknown handle as well as by a context that made no memory context.
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HBITMAP first = CreateBitmap(1, 1, 1, 32, nullptr);
    // A 1 by 1 bitmap of 32 bits passes the checks of CreateBitmap, so its object is used below
    // without a test.
    std::optional<GdiObject> object = FindGdiObject(first);
    context->SelectBitmap(first, std::get<BitmapObject>(*object).image);
    // AdoptDeviceContext takes the table's lock itself, so it has to return before the lock is
    // taken here: a std::mutex cannot be locked twice by one thread.
    HDC handle = AdoptDeviceContext(std::move(context));
    MemoryContexts& table = Memory();
    std::lock_guard guard(table.lock);
    table.firstBitmaps[handle] = first;
    return handle;
}

HDC AdoptDeviceContext(std::unique_ptr<DrawingContext> context) {
    // The bound pointer stays valid after the move below, which transfers ownership and leaves the
    // object where it is.
    HDC handle = BindDeviceContext(context.get());
    MemoryContexts& table = Memory();
    std::lock_guard guard(table.lock);
    table.contexts[handle] = std::move(context);
    return handle;
}

BOOL DeleteDC(HDC dc) {
    // Declared outside the locked block, so that the context is destroyed on return: after its
    // handle is unbound, and without the lock.
    std::unique_ptr<DrawingContext> context;
    HBITMAP first = nullptr;
    {
        MemoryContexts& table = Memory();
        std::lock_guard guard(table.lock);
        auto found = table.contexts.find(dc);
        if (found == table.contexts.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        context = std::move(found->second);
        table.contexts.erase(found);
        // An adopted context has no entry here; first then stays null and no bitmap is deleted.
        auto bitmap = table.firstBitmaps.find(dc);
        if (bitmap != table.firstBitmaps.end()) {
            first = bitmap->second;
            table.firstBitmaps.erase(bitmap);
        }
    }
    UnbindDeviceContext(dc);
    if (first != nullptr) {
        DeleteObject(first);
    }
    return TRUE;
}

int SaveDC(HDC dc) {
    DrawingContext* context = DrawingContextOf(dc);
    return context != nullptr ? context->Save() : 0;
}

BOOL RestoreDC(HDC dc, int savedLevel) {
    DrawingContext* context = DrawingContextOf(dc);
    return context != nullptr && context->Restore(savedLevel) ? TRUE : FALSE;
}

int GetDeviceCaps(HDC dc, int index) {
    DrawingContext* context = DrawingContextOf(dc);
    return context != nullptr ? context->DeviceCaps(index) : 0;
}

int DrawingContext::DeviceCaps(int index) const {
    switch (index) {
        case HORZRES:
            return SurfaceSize().cx;
        case VERTRES:
            return SurfaceSize().cy;
        case BITSPIXEL:
            return GetDisplayColorDepth();
        case PLANES:
            return 1;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return 96;
        default:
            return 0;
    }
}

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) {
        return -1;
    }
    // Rounds half away from zero.
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    // Division truncates, so the sign is set aside and half the divisor is added to the magnitude:
    // -7 * 1 / 2 gives (7 + 1) / 2 = 4, then -4.
    const bool negative = (product < 0) != (denominator < 0);
    const std::int64_t magnitude = product < 0 ? -product : product;
    // Widened before it is negated, since the negation of INT32_MIN does not fit an int.
    const std::int64_t divisor =
        denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator;
    const std::int64_t quotient = (magnitude + divisor / 2) / divisor;
    const std::int64_t rounded = negative ? -quotient : quotient;
    // A result too large for an int answers -1, like a zero denominator; a true result of -1 looks
    // the same to the caller.
    if (rounded > INT32_MAX || rounded < INT32_MIN) {
        return -1;
    }
    return static_cast<int>(rounded);
}

}  // namespace platform
