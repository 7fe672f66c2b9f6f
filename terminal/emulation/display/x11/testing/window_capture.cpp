// Reading a window's pixels back from the X server.
#include "terminal/emulation/display/x11/testing/window_capture.h"

// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/x11/x11_backend.h"

// Copies what the X server shows of a window into plain pixels, and writes such pixels to a PNG
// file. CaptureWindowPixels opens a connection of its own, checks that the window is viewable and
// at least as large as the area asked for, and reads that area as one image; a failure on the way
// leaves the result empty. SavePixelsPng takes the same row-by-row layout and goes through a
// temporary 32-bit bitmap.
std::vector<platform::DWORD> CaptureWindowPixels(const std::string& displayName,
                                                 platform::HWND window, int width, int height) {
    std::vector<platform::DWORD> pixels;
    const unsigned long xid = platform::X11WindowOf(window);
    if (xid == 0 || width <= 0 || height <= 0) {
        return pixels;
    }
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (display == nullptr) {
        return pixels;
    }
    XWindowAttributes attributes{};
    XImage* image = nullptr;
    // A window that is not viewable has no pixels to read (XGetImage would fail loudly).
    if (XGetWindowAttributes(display, xid, &attributes) != 0 &&
        attributes.map_state == IsViewable && attributes.width >= width &&
        attributes.height >= height) {
        image = XGetImage(display, xid, 0, 0, static_cast<unsigned int>(width),
                          static_cast<unsigned int>(height), AllPlanes, ZPixmap);
    }
    if (image != nullptr) {
        pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The top byte is replaced by an opaque alpha: a pixel read as 0x00CD0000 is
                // stored as 0xFFCD0000.
                pixels.push_back(0xFF000000u |
                                 static_cast<platform::DWORD>(XGetPixel(image, x, y) & 0xFFFFFF));
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return pixels;
}

bool SavePixelsPng(const std::vector<platform::DWORD>& pixels, int width, int height,
                   const std::string& path) {
    // CreateBitmap reads width times height values from the buffer, so a vector of another size,
    // such as the empty one of a failed capture, is turned away first.
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return false;
    }
    platform::HBITMAP bitmap = platform::CreateBitmap(width, height, 1, 32, pixels.data());
    const bool saved = platform::SaveBitmapPng(bitmap, path) != 0;
    platform::DeleteObject(bitmap);
    return saved;
}
