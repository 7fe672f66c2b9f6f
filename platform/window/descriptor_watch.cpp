// Watching descriptors for windows, and posting what the watched descriptors hold.
#include "platform/window/descriptor_watch.h"

#include <poll.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/errors.h"
#include "platform/window/message_retrieval.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

namespace {

// A watch is identified by window and descriptor together, so two windows of one thread may watch
// the same descriptor. The iterator lasts only until the queue's watches next change, so the lock
// must be held while it is used.
std::vector<DescriptorWatch>::iterator FindWatchLocked(ThreadQueue& queue, HWND window,
                                                       int descriptor) {
    return std::find_if(queue.watches.begin(), queue.watches.end(),
                        [&](const DescriptorWatch& watch) {
                            return watch.window == window && watch.descriptor == descriptor;
                        });
}

}  // namespace

BOOL WatchDescriptor(HWND window, int descriptor, UINT message) {
    WindowSystem& system = System();
    std::shared_ptr<ScopedDescriptor> wake;
    {
        std::lock_guard guard(system.lock);
        Window* found = FindLiveWindowLocked(window);
        if (found == nullptr) {
            return FALSE;
        }
        ThreadQueue& queue = *found->thread;
        // Done before the watch is stored, so a failure here leaves the queue's watches as they
        // were.
        if (!MakeWakeDescriptorLocked(queue)) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return FALSE;
        }
        const auto watched = FindWatchLocked(queue, window, descriptor);
        if (watched != queue.watches.end()) {
            // The set of descriptors stays the same, so a thread already polling needs no wake:
            // the message is read from the live watch when it is posted.
            watched->message = message;
            return TRUE;
        }
        queue.watches.push_back(DescriptorWatch{descriptor, window, message});
        // A thread that waits already looks again, with this descriptor.
        wake = WakeLaterLocked(queue);
    }
    WakeSource(wake);
    return TRUE;
}

void UnwatchDescriptor(HWND window, int descriptor) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    if (found == nullptr) {
        return;
    }
    const auto watched = FindWatchLocked(*found->thread, window, descriptor);
    // A poll under way works on its own copy of the watches, but each one is looked up again
    // before posting, so a watch erased here posts nothing.
    if (watched != found->thread->watches.end()) {
        found->thread->watches.erase(watched);
    }
}

namespace windowing {

// `results[i]` must belong to `polled[i]`: a caller that polls other descriptors first passes a
// pointer past them.
bool PostReadyWatchesLocked(ThreadQueue& queue, const std::vector<DescriptorWatch>& polled,
                            const pollfd* results) {
    bool posted = false;
    for (std::size_t i = 0; i < polled.size(); ++i) {
        // poll reports hang-up, error and an invalid descriptor without being asked, so these end
        // a watch just as readable data does.
        if (results[i].revents == 0) {
            continue;
        }
        // Still watched: the lock was left meanwhile.
        const auto watched = FindWatchLocked(queue, polled[i].window, polled[i].descriptor);
        if (watched == queue.watches.end()) {
            continue;
        }
        // The queue's own thread posts these as it looks at its queue, and takes them next.
        PostLocked(queue, watched->window, watched->message,
                   static_cast<WPARAM>(watched->descriptor), 0);
        // Erased only after PostLocked has read its fields. Left in place, a descriptor not yet
        // read would post again at the next look.
        queue.watches.erase(watched);
        posted = true;
    }
    return posted;
}

bool PostReadyWatchesLocked(ThreadQueue& queue) {
    if (queue.watches.empty()) {
        return false;
    }
    std::vector<pollfd> looked;
    looked.reserve(queue.watches.size());
    for (const DescriptorWatch& watch : queue.watches) {
        looked.push_back(pollfd{watch.descriptor, POLLIN, 0});
    }
    // The zero time-out makes poll return at once, so the lock can stay held. A failed poll counts
    // as nothing ready.
    if (::poll(looked.data(), looked.size(), 0) <= 0) {
        return false;
    }
    // The call below erases from `queue.watches` while it steps through `polled`, so it needs a
    // copy.
    const std::vector<DescriptorWatch> polled = queue.watches;
    return PostReadyWatchesLocked(queue, polled, looked.data());
}

}  // namespace windowing

}  // namespace platform
