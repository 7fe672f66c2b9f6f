// Making, selecting and deleting fonts, pens, brushes and bitmaps.
#include "platform/drawing/gdi_objects.h"

#include "platform/drawing/drawing_context.h"
#include "platform/drawing/gdi_object_table.h"
#include "platform/drawing/regions.h"
#include "platform/errors.h"

namespace platform {
namespace {

// Checks the arguments of the creating calls, turns them into object values and registers these
// with AddGdiObject, whose handle is cast to the type the call returns. SelectObject looks a
// handle up and puts it into the context's place for its kind; a font, pen or brush is stored as
// the handle alone, while a bitmap is passed on with its shared pixels. Refused arguments set the
// last error, except in the two queries at the end, which just answer FALSE.
constexpr int kMaxBitmapSide = 16384;

// Both bitmap calls end here. The limit on the sides keeps width * height at 16384 * 16384 =
// 268435456 or less, which fits the int multiplication in PixelImage. Bits that are given must
// hold width * height values without padding between rows, since one is read for each pixel.
HBITMAP AddBitmap(int width, int height, const DWORD* bits) {
    if (width < 1 || height < 1 || width > kMaxBitmapSide || height > kMaxBitmapSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto image = std::make_shared<PixelImage>(width, height, 0xFF000000u);
    if (bits != nullptr) {
        for (std::size_t i = 0; i < image->pixels.size(); ++i) {
            // The top byte of the source is replaced, so the pixel is opaque whatever that byte
            // held: 0x00123456 becomes 0xFF123456.
            image->pixels[i] = 0xFF000000u | (bits[i] & 0x00FFFFFFu);
        }
    }
    return static_cast<HBITMAP>(AddGdiObject(BitmapObject{std::move(image)}));
}

}  // namespace

HFONT CreateFontIndirectW(const LOGFONTW* request) {
    if (request == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    FontObject font{*request};
    // The caller's name may fill the array without a terminator; ending it here keeps later
    // readers inside the array.
    font.request.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(AddGdiObject(font));
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A negative width is stored as 0, the one-pixel pen.
    return static_cast<HPEN>(AddGdiObject(PenObject{style, width < 0 ? 0 : width, color}));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return static_cast<HBRUSH>(AddGdiObject(BrushObject{false, color & 0x00FFFFFFu}));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1 || bitsPerPixel != 32) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return AddBitmap(width, height, static_cast<const DWORD*>(bits));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    // The context only has to exist: nothing of it shapes the bitmap, which gets 32-bit pixels and
    // starts opaque black.
    if (DrawingContextOf(dc) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return AddBitmap(width, height, nullptr);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DrawingContext* context = DrawingContextOf(dc);
    // Both lookups come before any change, so an unknown handle leaves the context's selection as
    // it was.
    std::optional<GdiObject> found = FindGdiObject(object);
    if (context == nullptr || !found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HGDIOBJ previous = nullptr;
    if (std::holds_alternative<FontObject>(*found)) {
        previous = context->font;
        context->font = object;
    } else if (std::holds_alternative<PenObject>(*found)) {
        previous = context->pen;
        context->pen = object;
    } else if (std::holds_alternative<BrushObject>(*found)) {
        previous = context->brush;
        context->brush = object;
    } else if (std::holds_alternative<BitmapObject>(*found)) {
        if (!context->IsMemory()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        previous = context->SelectBitmap(static_cast<HBITMAP>(object),
                                         std::get<BitmapObject>(*found).image);
    } else {
        // A region replaces no handle. The result is the number from SelectClipRgn cast to a
        // handle, so it cannot be selected back as the other results can.
        const int kind = SelectClipRgn(dc, static_cast<HRGN>(object));
        previous = reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(kind));
    }
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    if (object == nullptr || !RemoveGdiObject(object)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL GetFontRequest(HFONT font, LOGFONTW* request) {
    std::optional<GdiObject> found = FindGdiObject(font);
    if (!found || !std::holds_alternative<FontObject>(*found) || request == nullptr) {
        return FALSE;
    }
    *request = std::get<FontObject>(*found).request;
    return TRUE;
}

BOOL GetBitmapSize(HBITMAP bitmap, SIZE* size) {
    std::optional<GdiObject> found = FindGdiObject(bitmap);
    if (!found || !std::holds_alternative<BitmapObject>(*found) || size == nullptr) {
        return FALSE;
    }
    // The reference stays valid until the return because found holds a share of the pixels, even
    // if another thread deletes the bitmap.
    const PixelImage& image = *std::get<BitmapObject>(*found).image;
    *size = SIZE{image.width, image.height};
    return TRUE;
}

}  // namespace platform
