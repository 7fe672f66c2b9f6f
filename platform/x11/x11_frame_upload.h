// Handing the composed frame of a top-level window to the X server (internal to the X11
// back end), one changed rectangle at a time: through shared memory (MIT-SHM) where the
// server offers it and shares this machine, else as image data over the connection. Only
// for windows whose visual takes the frame's pixels unchanged (24 bits of true colour).
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace platform {
struct PixelImage;
struct PixelRows;
}  // namespace platform

namespace platform::x11 {

class SharedMemoryProbe;

class FrameUpload {
public:
    // `probe`: the answers of the connection's server about shared memory, shared with the
    // connection's other windows; it outlives the upload.
    FrameUpload(Display* display, ::Window xid, Visual* visual, int depth,
                SharedMemoryProbe& probe);
    ~FrameUpload();
    FrameUpload(const FrameUpload&) = delete;
    FrameUpload& operator=(const FrameUpload&) = delete;

    // Whether the window's visual takes the frame's pixels as they are.
    bool Straight() const { return straight_; }
    // Puts `area` of `frame` at the same place of the window, as image data over the
    // connection.
    void Put(const PixelImage& frame, const RECT& area);
    // The memory shared with the server for a frame of this size, for the frame to be
    // composed in place (so that it needs no picture of its own); false where the server
    // takes no shared memory. Once the server has read the last frame put through it (this
    // waits for that if need be), it is written until the next PutShared.
    bool SharedRows(int width, int height, PixelRows& rows);
    // Puts `area` of the frame composed in SharedRows at the same place of the window
    // (through the shared memory, but for a small area).
    void PutShared(const RECT& area);
    // Sends what was put through shared memory: the server copies it while the thread goes
    // on with other work, rather than being waited for.
    void Flush();
    // The bytes of pixels handed to the server so far.
    std::uint64_t UploadedBytes() const { return uploaded_; }
    // Whether the shared memory path is in use.
    bool Shared() const { return shared_ != nullptr; }
    // The bytes of the memory shared with the server.
    std::size_t SharedBytes() const;

private:
    struct SharedImage;
    // Shared memory for a frame of this size, made (or made again) on first need; false
    // when the server cannot take it.
    bool ReadyShared(int width, int height);
    void DropShared();
    // Returns once the server has read what was last put through shared memory.
    void WaitUntilRead();
    // Puts `area` of a frame of that size over the connection.
    void PutOverConnection(const std::uint32_t* pixels, int frameWidth, int frameHeight,
                           const RECT& area);

    Display* display_;
    ::Window xid_;
    Visual* visual_;
    int depth_;
    bool straight_;
    SharedMemoryProbe& probe_;
    bool sharedFailed_ = false;  // a segment for this window could not be made or attached
    GC gc_ = nullptr;
    SharedImage* shared_ = nullptr;
    // Put through shared memory, and not yet known to be read: the request's number.
    bool pending_ = false;
    unsigned long putSerial_ = 0;
    std::uint64_t uploaded_ = 0;
};

}  // namespace platform::x11
