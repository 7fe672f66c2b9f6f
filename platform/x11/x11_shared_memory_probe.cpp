// The shared-memory answers of an X connection's server, asked once.
#include "platform/x11/x11_shared_memory_probe.h"

#include <X11/Xutil.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace platform::x11 {
namespace {

// Shared memory needs the server on this machine: a display reached over the network
// cannot attach it.
bool ServerSharesMemory(Display* display) {
    int major = 0;
    int minor = 0;
    Bool pixmaps = False;
    if (XShmQueryVersion(display, &major, &minor, &pixmaps) == False) {
        return false;
    }
    const std::string_view name = DisplayString(display);
    return name.starts_with(":") || name.starts_with("unix:");
}

// Puts a pixel through the segment into a pixmap and reads it back over the connection.
bool PixelComesThrough(Display* display, ::Window window, Visual* visual, int depth,
                       XShmSegmentInfo& segment) {
    constexpr std::uint32_t kProbe = 0x5AC3A5;
    const Pixmap probe = XCreatePixmap(display, window, 1, 1, static_cast<unsigned int>(depth));
    const GC gc = XCreateGC(display, probe, 0, nullptr);
    XImage* source = XShmCreateImage(display, visual, static_cast<unsigned int>(depth), ZPixmap,
                                     segment.shmaddr, &segment, 1, 1);
    bool reads = false;
    if (source != nullptr) {
        source->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
        std::memcpy(segment.shmaddr, &kProbe, sizeof kProbe);
        XShmPutImage(display, probe, gc, source, 0, 0, 0, 0, 1, 1, False);
        if (XImage* back = XGetImage(display, probe, 0, 0, 1, 1, AllPlanes, ZPixmap)) {
            reads = (XGetPixel(back, 0, 0) & 0xFFFFFF) == kProbe;
            XDestroyImage(back);
        }
        source->data = nullptr;  // the segment's
        XDestroyImage(source);
    }
    XFreeGC(display, gc);
    XFreePixmap(display, probe);
    return reads;
}

}  // namespace

bool SharedMemoryProbe::Offered() {
    if (answer_ == Answer::Unasked) {
        ++questions_;
        answer_ = ServerSharesMemory(display_) ? Answer::Offered : Answer::Refused;
    }
    return answer_ != Answer::Refused;
}

bool SharedMemoryProbe::ReadsSegment(::Window window, Visual* visual, int depth,
                                     XShmSegmentInfo& segment) {
    if (answer_ == Answer::Offered) {
        ++questions_;
        answer_ = PixelComesThrough(display_, window, visual, depth, segment) ? Answer::Reads
                                                                              : Answer::Refused;
    }
    return answer_ == Answer::Reads;
}

}  // namespace platform::x11
