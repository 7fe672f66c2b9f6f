// PNG images: resource images and files decoded into bitmaps, bitmaps written as files.
#include <cairo.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_object_table.h"

namespace platform {
namespace {

// Moves pictures between PNG data and the bitmaps of the GDI object table, with cairo doing the
// decoding and encoding. Loading reads a whole file into memory, and DecodePng feeds it to cairo
// through a PngReader cursor that ReadPng advances, then repaints the result into a PixelImage.
// Saving and reading pixels go the other way, both resolving the handle through ImageOfBitmap.
// Bitmaps hold premultiplied pixels, while GetBitmapPixels returns them with plain colour
// channels.
struct PngReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t offset = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    // Comparing with what is left, instead of adding length to offset, cannot overflow. A short
    // read is an error, so a truncated file fails to decode.
    if (length > reader->size - reader->offset) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// The shared pointer keeps the pixels alive while cairo or a loop reads them.
std::shared_ptr<PixelImage> ImageOfBitmap(HBITMAP bitmap) {
    std::optional<GdiObject> found = FindGdiObject(bitmap);
    if (!found || !std::holds_alternative<BitmapObject>(*found)) {
        return nullptr;
    }
    return std::get<BitmapObject>(*found).image;
}

}  // namespace

std::shared_ptr<PixelImage> DecodePng(const unsigned char* data, std::size_t size) {
    PngReader reader{data, size};
    cairo_surface_t* png = cairo_image_surface_create_from_png_stream(&ReadPng, &reader);
    // Cairo reports failure through a surface in an error state, not a null pointer, so that
    // surface is destroyed as well.
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        return nullptr;
    }
    const int width = cairo_image_surface_get_width(png);
    const int height = cairo_image_surface_get_height(png);
    auto image = std::make_shared<PixelImage>(width, height, 0u);
    // Painting converts whatever form the file had into premultiplied 32-bit pixels.
    cairo_surface_t* target =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image->pixels.data()),
                                            CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* cairo = cairo_create(target);
    cairo_set_source_surface(cairo, png, 0, 0);
    // SOURCE replaces the target's pixels, alpha included, instead of blending over them.
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    // The target draws straight into the image's own memory, so it is flushed and destroyed before
    // the image is handed out.
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    cairo_surface_destroy(png);
    return image;
}

BOOL SaveBitmapPng(HBITMAP bitmap, const std::string& path) {
    std::shared_ptr<PixelImage> image = ImageOfBitmap(bitmap);
    if (!image) {
        return FALSE;
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(image->pixels.data()), CAIRO_FORMAT_ARGB32, image->width,
        image->height, image->width * 4);
    // Cairo takes the pixels as premultiplied and converts them to PNG's plain alpha while
    // writing.
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? TRUE : FALSE;
}

HBITMAP LoadBitmapPng(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return nullptr;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    // An empty file gives size 0, so the first read fails and the result is null.
    std::shared_ptr<PixelImage> image = DecodePng(bytes.data(), bytes.size());
    if (!image) {
        return nullptr;
    }
    return static_cast<HBITMAP>(AddGdiObject(BitmapObject{std::move(image)}));
}

std::vector<DWORD> GetBitmapPixels(HBITMAP bitmap) {
    std::shared_ptr<PixelImage> image = ImageOfBitmap(bitmap);
    if (!image) {
        return {};
    }
    std::vector<DWORD> pixels;
    pixels.reserve(image->pixels.size());
    for (std::uint32_t pixel : image->pixels) {
        const std::uint32_t alpha = pixel >> 24;
        // Alpha 0 must be handled here, as the code below divides by it. Opaque pixels are the
        // same in both forms.
        if (alpha == 0 || alpha == 255) {
            pixels.push_back(alpha == 0 ? 0 : pixel);
            continue;
        }
        // Undo the premultiplied alpha.
        std::uint32_t plain = alpha << 24;
        for (int shift : {16, 8, 0}) {
            const std::uint32_t channel = (pixel >> shift) & 0xFF;
            // Adding alpha / 2 rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128
            // = 128. A channel larger than its alpha would exceed 255 and spill into the next
            // channel, so it is capped.
            plain |= std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha) << shift;
        }
        pixels.push_back(plain);
    }
    return pixels;
}

}  // namespace platform
