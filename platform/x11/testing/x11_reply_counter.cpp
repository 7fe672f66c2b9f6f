// Xlib waits for every reply in one function of its own; the test binary defines that
// function too, so that the dynamic linker binds Xlib's calls to this one, which counts
// them and hands them on to Xlib's. Its parameters are passed through untouched, so they
// are named here without Xlib's headers (whose macros would meet the tests' names).
#include "platform/x11/testing/x11_reply_counter.h"

#include <dlfcn.h>

#include <atomic>

namespace {

std::atomic<std::uint64_t> repliesAwaited{0};

struct XlibDisplay;  // Xlib's Display
using ReplyFunction = int (*)(XlibDisplay*, void*, int, int);

ReplyFunction XlibReply() {
    static const auto xlibReply = reinterpret_cast<ReplyFunction>(dlsym(RTLD_NEXT, "_XReply"));
    return xlibReply;
}

}  // namespace

// Xlib's Status _XReply(Display*, xReply*, int extra, Bool discard).
extern "C" int _XReply(XlibDisplay* display, void* reply, int extra, int discard) {
    repliesAwaited.fetch_add(1, std::memory_order_relaxed);
    return XlibReply()(display, reply, extra, discard);
}

namespace platform::x11test {

std::uint64_t RepliesAwaited() {
    return repliesAwaited.load(std::memory_order_relaxed);
}

}  // namespace platform::x11test
