// Cursors of top-level X windows.
#include "platform/x11/x11_cursor.h"

#include <X11/cursorfont.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrender.h>

#include <variant>

#include "platform/drawing/gdi_object_table.h"
#include "platform/window/window_cursor.h"

namespace platform::x11 {
namespace {

// Turns cursor handles into X cursors and defines them on windows. Show records the handle and
// passes each window to Apply, which asks XCursorOf for the X cursor; a window that maps later
// gets the same cursor through Apply alone. XCursorOf keeps what it makes in a map by handle, so
// the choice between blank, font shape and image is made once for each handle.
struct FontShape {
    WORD systemCursor;
    unsigned int shape;
};

// The cursor font's nearest shape to each system cursor.
constexpr FontShape kFontShapes[] = {
    {32512, XC_left_ptr},             // IDC_ARROW
    {32513, XC_xterm},                // IDC_IBEAM
    {32514, XC_watch},                // IDC_WAIT
    {32515, XC_crosshair},            // IDC_CROSS
    {32642, XC_bottom_right_corner},  // IDC_SIZENWSE
    {32643, XC_bottom_left_corner},   // IDC_SIZENESW
    {32644, XC_sb_h_double_arrow},    // IDC_SIZEWE
    {32645, XC_sb_v_double_arrow},    // IDC_SIZENS
    {32646, XC_fleur},                // IDC_SIZEALL
    {32648, XC_X_cursor},             // IDC_NO
    {32649, XC_hand2},                // IDC_HAND
    {32650, XC_watch},                // IDC_APPSTARTING
};

unsigned int FontShapeOf(WORD systemCursor) {
    for (const FontShape& entry : kFontShapes) {
        if (entry.systemCursor == systemCursor) {
            return entry.shape;
        }
    }
    // An id missing from the table, such as 32516, ends up here as the arrow.
    return XC_left_ptr;
}

// A cursor without a visible pixel.
::Cursor BlankCursor(Display* display) {
    const char nothing[1] = {0};
    // The one-bit pixmap serves as both shape and mask below; its single mask bit is 0, so the
    // server draws nothing and the colour does not matter.
    const Pixmap pixmap = XCreateBitmapFromData(display, DefaultRootWindow(display), nothing, 1, 1);
    XColor black{};
    const ::Cursor cursor = XCreatePixmapCursor(display, pixmap, pixmap, &black, &black, 0, 0);
    XFreePixmap(display, pixmap);
    return cursor;
}

}  // namespace

void CursorShapes::Show(HCURSOR cursor, const std::vector<::Window>& windows) {
    // Set before the loop because Apply reads it; it also stays for windows that map later.
    shown_ = cursor;
    for (::Window window : windows) {
        Apply(window);
    }
    XFlush(display_);
}

void CursorShapes::Apply(::Window window) {
    // This tests whether a cursor was set, not whether it is null: a stored null handle passes and
    // gives the blank cursor.
    if (shown_) {
        XDefineCursor(display_, window, XCursorOf(*shown_));
    }
}

::Cursor CursorShapes::XCursorOf(HCURSOR cursor) {
    auto found = made_.find(cursor);
    if (found != made_.end()) {
        return found->second;
    }
    ::Cursor made = None;
    if (cursor == nullptr) {
        made = BlankCursor(display_);
    } else if (const WORD system = SystemCursorId(cursor)) {
        made = XCreateFontCursor(display_, FontShapeOf(system));
    } else {
        made = ImageCursor(cursor);
    }
    // The fallback arrow is kept too, so a failed image is not tried again for this handle.
    made_[cursor] = made;
    return made;
}

::Cursor CursorShapes::ImageCursor(HCURSOR cursor) {
    const std::optional<GdiObject> object = FindGdiObject(reinterpret_cast<HGDIOBJ>(cursor));
    const BitmapObject* bitmap = object ? std::get_if<BitmapObject>(&*object) : nullptr;
    int eventBase = 0;
    int errorBase = 0;
    XRenderPictFormat* format = XRenderFindStandardFormat(display_, PictStandardARGB32);
    if (bitmap == nullptr || !bitmap->image || bitmap->image->width <= 0 ||
        bitmap->image->height <= 0 || format == nullptr ||
        !XRenderQueryExtension(display_, &eventBase, &errorBase)) {
        return XCreateFontCursor(display_, XC_left_ptr);
    }
    // The decoded pixels are premultiplied ARGB, as XRender takes them; a cursor points with
    // its top-left pixel.
    PixelImage& image = *bitmap->image;
    const auto width = static_cast<unsigned int>(image.width);
    const auto height = static_cast<unsigned int>(image.height);
    const Pixmap pixmap = XCreatePixmap(display_, DefaultRootWindow(display_), width, height, 32);
    // With 0 bytes per line Xlib works out the row length: 24 pixels of 32 bits give 96 bytes, so
    // the rows must lie without gaps.
    XImage* pixels =
        XCreateImage(display_, nullptr, 32, ZPixmap, 0,
                     reinterpret_cast<char*>(image.pixels.data()), width, height, 32, 0);
    // A context fits only drawables of its own depth, so it is made for the 32-bit pixmap.
    const GC context = XCreateGC(display_, pixmap, 0, nullptr);
    XPutImage(display_, pixmap, context, pixels, 0, 0, 0, 0, width, height);
    XFreeGC(display_, context);
    // XDestroyImage would otherwise free memory that the pixel container owns.
    pixels->data = nullptr;  // the pixels stay the image's
    XDestroyImage(pixels);
    const Picture picture = XRenderCreatePicture(display_, pixmap, format, 0, nullptr);
    const ::Cursor made = XRenderCreateCursor(display_, picture, 0, 0);
    // The server's cursor no longer needs the picture or pixmap once made.
    XRenderFreePicture(display_, picture);
    XFreePixmap(display_, pixmap);
    return made;
}

}  // namespace platform::x11
