// Message retrieval in the platform's order (internal to the window pieces): serving sent
// messages, then taking posted messages, input, WM_QUIT, WM_PAINT and WM_TIMER.
#pragma once

#include <poll.h>

#include <mutex>
#include <vector>

#include "platform/window/window_system.h"

namespace platform::windowing {

enum class Retrieved { Message, Quit, Nothing, Failed };

// Serves the first message sent to the queue's thread, releasing the lock while the window
// procedure runs; false when none was waiting. Called by the queue's own thread.
bool ServeSentLocked(std::unique_lock<std::mutex>& guard, ThreadQueue& queue);

// Retrieves for the calling thread (see message_queue.h). `wait` blocks until something
// matches; `includeQuit` lets WM_QUIT out. Failed sets the last error.
Retrieved Retrieve(MSG* message, const Filter& filter, bool remove, bool wait, bool includeQuit);

// True for the pointer's moves and buttons: such input goes to the window that has the
// capture, or is under the pointer, when it is taken, whatever window it came to.
bool PointsAtWindow(UINT message);

// Posts the messages of the watches (descriptor_watch.h) whose descriptors are ready: of
// `polled`, as `results` found them, those the queue still holds; or of the queue's own,
// looked at without waiting. True when it posted any.
bool PostReadyWatchesLocked(ThreadQueue& queue, const std::vector<DescriptorWatch>& polled,
                            const pollfd* results);
bool PostReadyWatchesLocked(ThreadQueue& queue);

// True when the thread has something its retrieval under `filter` would serve or take now.
bool HasWorkLocked(ThreadQueue& queue, const Filter& filter);

}  // namespace platform::windowing
