// The composed frame handed to the X server, through shared memory where it can be.
#include "platform/x11/x11_frame_upload.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>

#include "platform/drawing/gdi_object_table.h"
#include "platform/drawing/window_composition.h"
#include "platform/x11/x11_shared_memory_probe.h"

namespace platform::x11 {
namespace {

// Areas smaller than this go over the connection even where memory is shared.
constexpr std::size_t kSmallAreaBytes = 64 * 1024;

}  // namespace

struct FrameUpload::SharedImage {
    XShmSegmentInfo info{};
    XImage* image = nullptr;
    int width = 0;
    int height = 0;
};

FrameUpload::FrameUpload(Display* display, ::Window xid, Visual* visual, int depth,
                         SharedMemoryProbe& probe)
    : display_(display),
      xid_(xid),
      visual_(visual),
      depth_(depth),
      straight_(visual != nullptr && visual->c_class == TrueColor && (depth == 24 || depth == 32) &&
                visual->red_mask == 0xFF0000 && visual->green_mask == 0x00FF00 &&
                visual->blue_mask == 0x0000FF),
      probe_(probe) {}

FrameUpload::~FrameUpload() {
    DropShared();
    if (gc_ != nullptr) {
        XFreeGC(display_, gc_);
    }
}

void FrameUpload::DropShared() {
    if (shared_ == nullptr) {
        return;
    }
    if (shared_->image != nullptr) {
        XShmDetach(display_, &shared_->info);
        XSync(display_, False);
        shared_->image->data = nullptr;  // the segment's, detached below
        XDestroyImage(shared_->image);
    }
    if (shared_->info.shmaddr != nullptr) {
        shmdt(shared_->info.shmaddr);
    }
    delete shared_;
    shared_ = nullptr;
    pending_ = false;
}

bool FrameUpload::ReadyShared(int width, int height) {
    if (shared_ != nullptr && shared_->width == width && shared_->height == height) {
        return true;
    }
    DropShared();
    auto* made = new SharedImage;
    made->width = width;
    made->height = height;
    made->image = XShmCreateImage(display_, visual_, static_cast<unsigned int>(depth_), ZPixmap,
                                  nullptr, &made->info, static_cast<unsigned int>(width),
                                  static_cast<unsigned int>(height));
    bool attached = false;
    if (made->image != nullptr && made->image->bits_per_pixel == 32 &&
        made->image->bytes_per_line == width * 4) {
        made->info.shmid =
            shmget(IPC_PRIVATE, static_cast<std::size_t>(width) * height * 4, IPC_CREAT | 0600);
        if (made->info.shmid >= 0) {
            void* address = shmat(made->info.shmid, nullptr, 0);
            made->info.shmaddr =
                address == reinterpret_cast<void*>(-1) ? nullptr : static_cast<char*>(address);
            if (made->info.shmaddr != nullptr) {
                made->image->data = made->info.shmaddr;
                made->info.readOnly = True;
                attached = XShmAttach(display_, &made->info) != False;
                XSync(display_, False);
            }
            // The segment goes when both sides have let it go.
            shmctl(made->info.shmid, IPC_RMID, nullptr);
        }
    }
    // The connection's first segment tells whether the server reads them.
    attached = attached && probe_.ReadsSegment(xid_, visual_, depth_, made->info);
    shared_ = made;
    if (!attached) {
        DropShared();
        sharedFailed_ = true;
        return false;
    }
    made->image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    return true;
}

void FrameUpload::Put(const PixelImage& frame, const RECT& area) {
    PutOverConnection(frame.pixels.data(), frame.width, frame.height, area);
}

void FrameUpload::PutOverConnection(const std::uint32_t* pixels, int frameWidth, int frameHeight,
                                    const RECT& area) {
    if (gc_ == nullptr) {
        gc_ = XCreateGC(display_, xid_, 0, nullptr);
    }
    const auto width = static_cast<unsigned int>(area.right - area.left);
    const auto height = static_cast<unsigned int>(area.bottom - area.top);
    XImage* image = XCreateImage(display_, visual_, static_cast<unsigned int>(depth_), ZPixmap, 0,
                                 const_cast<char*>(reinterpret_cast<const char*>(pixels)),
                                 static_cast<unsigned int>(frameWidth),
                                 static_cast<unsigned int>(frameHeight), 32, frameWidth * 4);
    if (image == nullptr) {
        return;
    }
    // The pixels are 32-bit words in this machine's order.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    XPutImage(display_, xid_, gc_, image, area.left, area.top, area.left, area.top, width, height);
    image->data = nullptr;  // the frame's, not Xlib's to free
    XDestroyImage(image);
    uploaded_ += static_cast<std::uint64_t>(width) * height * 4;
}

bool FrameUpload::SharedRows(int width, int height, PixelRows& rows) {
    if (!straight_ || sharedFailed_ || !probe_.Offered() || !ReadyShared(width, height)) {
        return false;
    }
    WaitUntilRead();
    rows = PixelRows{reinterpret_cast<std::uint32_t*>(shared_->image->data), width, height};
    return true;
}

void FrameUpload::PutShared(const RECT& area) {
    if (shared_ == nullptr) {
        return;
    }
    if (gc_ == nullptr) {
        gc_ = XCreateGC(display_, xid_, 0, nullptr);
    }
    const auto width = static_cast<unsigned int>(area.right - area.left);
    const auto height = static_cast<unsigned int>(area.bottom - area.top);
    // A small area (an echoed character) goes over the connection, which copies it at once:
    // nothing then waits for the server to have read the shared memory.
    if (static_cast<std::size_t>(width) * height * 4 < kSmallAreaBytes) {
        PutOverConnection(reinterpret_cast<const std::uint32_t*>(shared_->image->data),
                          shared_->width, shared_->height, area);
        return;
    }
    // The server answers with a completion event once it has read the memory; any event
    // read after it tells that the request is done.
    putSerial_ = NextRequest(display_);
    XShmPutImage(display_, xid_, gc_, shared_->image, area.left, area.top, area.left, area.top,
                 width, height, True);
    pending_ = true;
    uploaded_ += static_cast<std::uint64_t>(width) * height * 4;
}

std::size_t FrameUpload::SharedBytes() const {
    return shared_ != nullptr ? static_cast<std::size_t>(shared_->width) * shared_->height * 4 : 0;
}

void FrameUpload::Flush() {
    if (pending_) {
        XFlush(display_);
    }
}

void FrameUpload::WaitUntilRead() {
    if (!pending_) {
        return;
    }
    // By the next frame the server has long copied the last one: the events that tell so
    // have come, read by the connection's event loop or still in the socket. Only when
    // they have not is there a round trip.
    const auto read = [this] { return LastKnownRequestProcessed(display_) >= putSerial_; };
    if (!read()) {
        // Reads what the socket holds without waiting (XEventsQueued would not while
        // events wait in the queue); the search takes none of them.
        XEvent none{};
        XCheckIfEvent(
            display_, &none, [](Display*, XEvent*, XPointer) -> Bool { return False; }, nullptr);
    }
    if (!read()) {
        XSync(display_, False);
    }
    pending_ = false;
}

}  // namespace platform::x11
