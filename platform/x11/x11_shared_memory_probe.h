// What an X connection's server answers about shared memory (internal to the X11 back
// end): whether it offers MIT-SHM and shares this machine, asked when the first window of
// the connection wants to show a frame, and whether it reads a segment it attached, checked
// with the first segment the connection makes. The windows of a connection share the
// answers: a second window asks the server nothing again. Used by the connection's thread.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

namespace platform::x11 {

class SharedMemoryProbe {
public:
    explicit SharedMemoryProbe(Display* display) : display_(display) {}
    SharedMemoryProbe(const SharedMemoryProbe&) = delete;
    SharedMemoryProbe& operator=(const SharedMemoryProbe&) = delete;

    // Whether frames may go through shared memory: the server offers the extension, runs on
    // this machine and has not been seen to ignore a segment. The first call asks it.
    bool Offered();
    // Whether the server reads what is put through `segment`, which it attached for a window
    // of this visual and depth: a server in another IPC name space may take the attach and
    // still not see the memory. The first segment tells, by a pixel put through it and read
    // back over the connection; a server that did not read it takes no frame through shared
    // memory from this connection again.
    bool ReadsSegment(::Window window, Visual* visual, int depth, XShmSegmentInfo& segment);
    // The questions put to the server so far (the extension asked, a segment read back).
    int Questions() const { return questions_; }

private:
    enum class Answer { Unasked, Offered, Reads, Refused };

    Display* display_;
    Answer answer_ = Answer::Unasked;
    int questions_ = 0;
};

}  // namespace platform::x11
