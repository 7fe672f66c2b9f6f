// The window system's state: the table, the threads' queues and their end, lookups.
#include "platform/window/window_system.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "platform/errors.h"
#include "platform/threads.h"
#include "platform/window/message_clock.h"
#include "platform/window/message_retrieval.h"

namespace platform::windowing {
namespace {

// The calling thread's queue (owned by the table of threads) and whether the thread is
// ending; both trivially destructible, so they stay usable while the thread's other
// thread-local objects are destroyed.
thread_local ThreadQueue* currentQueue = nullptr;
thread_local bool threadEnding = false;

void EndThreadQueue();

// Tears the queue down when the thread ends (a thread made by CreateThread ends it earlier,
// before its handle is signalled).
struct QueueGuard {
    ~QueueGuard() { EndThreadQueue(); }
};
thread_local QueueGuard queueGuard;

void EndThreadQueue() {
    threadEnding = true;
    if (currentQueue == nullptr) {
        return;
    }
    // The thread's message source (its display connection) goes after the lock is left.
    std::shared_ptr<MessageSource> source;
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    source = std::move(currentQueue->source);
    auto found = system.threads.find(currentQueue->threadId);
    if (found == system.threads.end()) {
        currentQueue = nullptr;
        return;
    }
    std::shared_ptr<ThreadQueue> queue = found->second;
    queue->ended = true;
    system.threads.erase(found);
    currentQueue = nullptr;
    // The thread's windows die with it, without messages.
    std::vector<HWND> dying;
    for (const auto& [value, window] : system.windows) {
        if (window->thread == queue) {
            for (Window* member : SubtreeLocked(*window)) {
                dying.push_back(member->handle);
            }
        }
    }
    std::sort(dying.begin(), dying.end());
    dying.erase(std::unique(dying.begin(), dying.end()), dying.end());
    RemoveWindowsLocked(dying);
    for (auto& sent : queue->sent) {
        sent->state = SentMessage::State::Failed;
        sent->error = ERROR_INVALID_WINDOW_HANDLE;
        WakeLocked(*sent->sender);
    }
    queue->sent.clear();
    queue->posted.clear();
    queue->input.clear();
    queue->timers.clear();
    system.idleChanged.notify_all();
}

void WakeAllQueues() {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    for (auto& [id, queue] : system.threads) {
        WakeLocked(*queue);
    }
    system.idleChanged.notify_all();
}

}  // namespace

WindowSystem& System() {
    static WindowSystem* system = [] {
        auto* made = new WindowSystem;  // outlives static destructors
        AddClockListener(WakeAllQueues);
        SetThreadEndWork(EndThreadQueue);
        return made;
    }();
    return *system;
}

std::shared_ptr<ThreadQueue> ExistingCurrentQueueLocked() {
    if (currentQueue == nullptr) {
        return nullptr;
    }
    auto found = System().threads.find(currentQueue->threadId);
    return found == System().threads.end() ? nullptr : found->second;
}

std::shared_ptr<ThreadQueue> CurrentQueueLocked() {
    if (threadEnding) {
        return nullptr;
    }
    if (auto existing = ExistingCurrentQueueLocked()) {
        return existing;
    }
    (void)&queueGuard;  // registers the teardown for this thread
    auto queue = std::make_shared<ThreadQueue>();
    queue->record = CurrentThreadRecord();
    queue->threadId = queue->record->Id();
    System().threads[queue->threadId] = queue;
    currentQueue = queue.get();
    return queue;
}

bool QueueAliveLocked(const ThreadQueue& queue) {
    if (queue.ended) {
        return false;
    }
    // A thread made by CreateThread is marked ended before its thread-local objects go.
    std::lock_guard guard(Waits().lock);
    return queue.record->IsAlive();
}

std::shared_ptr<ThreadQueue> LiveQueueLocked(DWORD threadId) {
    auto found = System().threads.find(threadId);
    if (found == System().threads.end() || !QueueAliveLocked(*found->second)) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return nullptr;
    }
    return found->second;
}

namespace {

// The slot of WindowSystem::recentlyFound a window's handle picks (handles go in steps of 2).
Window*& RecentSlotLocked(HWND window) {
    auto& slots = System().recentlyFound;
    return slots[(reinterpret_cast<std::uintptr_t>(window) >> 1) % slots.size()];
}

}  // namespace

Window* FindWindowLocked(HWND window) {
    Window*& recent = RecentSlotLocked(window);
    if (recent != nullptr && recent->handle == window) {
        return recent;
    }
    auto& windows = System().windows;
    auto found = windows.find(reinterpret_cast<std::uintptr_t>(window));
    if (found == windows.end()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    recent = found->second.get();
    return recent;
}

Window* FindLiveWindowLocked(HWND window) {
    Window* found = FindWindowLocked(window);
    if (found != nullptr && !QueueAliveLocked(*found->thread)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return found;
}

Window* ParentLocked(const Window& window) {
    return window.parent != nullptr ? FindWindowLocked(window.parent) : nullptr;
}

bool IsCurrentThreadWindowLocked(const Window& window) {
    return window.thread->threadId == GetCurrentThreadId();
}

std::vector<Window*> SubtreeLocked(Window& window) {
    std::vector<Window*> result{&window};
    for (std::size_t i = 0; i < result.size(); ++i) {
        for (HWND child : result[i]->children) {
            if (Window* found = FindWindowLocked(child)) {
                result.push_back(found);
            }
        }
    }
    return result;
}

std::vector<HWND>& SiblingsLocked(const Window& window) {
    WindowSystem& system = System();
    if (Window* parent = ParentLocked(window)) {
        return parent->children;
    }
    return window.messageOnly ? system.messageOnly : system.topLevel;
}

bool IsAmong(HWND window, const std::vector<HWND>& windows) {
    return window != nullptr && std::find(windows.begin(), windows.end(), window) != windows.end();
}

namespace {

void Note(std::map<std::uintptr_t, Window*>& waiting, Window& window, bool waits) {
    const auto key = reinterpret_cast<std::uintptr_t>(window.handle);
    if (waits) {
        waiting[key] = &window;
    } else {
        waiting.erase(key);
    }
}

}  // namespace

void SetHasUpdateLocked(Window& window, bool waits) {
    window.hasUpdate = waits;
    Note(System().windowsToPaint, window, waits);
}

void SetFrameDirtyLocked(Window& window, bool waits) {
    window.frameDirty = waits;
    Note(System().framesToPaint, window, waits);
}

void RemoveWindowsLocked(const std::vector<HWND>& handles) {
    WindowSystem& system = System();
    auto dying = [&handles](HWND window) { return IsAmong(window, handles); };
    for (HWND handle : handles) {
        Window* window = FindWindowLocked(handle);
        if (window == nullptr) {
            continue;
        }
        auto& siblings = SiblingsLocked(*window);
        siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    }
    for (auto& [id, queue] : system.threads) {
        auto byWindow = [&](const MSG& message) { return dying(message.hwnd); };
        queue->posted.erase(std::remove_if(queue->posted.begin(), queue->posted.end(), byWindow),
                            queue->posted.end());
        // The pointer's input finds its window when it is taken: a release that came while
        // a window now gone had the capture still ends the press for the window under it.
        auto inputByWindow = [&](const MSG& message) {
            return byWindow(message) && !PointsAtWindow(message.message);
        };
        queue->input.erase(std::remove_if(queue->input.begin(), queue->input.end(), inputByWindow),
                           queue->input.end());
        queue->timers.erase(std::remove_if(queue->timers.begin(), queue->timers.end(),
                                           [&](const Timer& timer) { return dying(timer.window); }),
                            queue->timers.end());
        queue->watches.erase(
            std::remove_if(queue->watches.begin(), queue->watches.end(),
                           [&](const DescriptorWatch& watch) { return dying(watch.window); }),
            queue->watches.end());
        if (dying(queue->focus)) {
            queue->focus = nullptr;
        }
        if (dying(queue->capture)) {
            queue->capture = nullptr;
        }
    }
    for (auto& [value, window] : system.windows) {
        if (dying(window->owner)) {
            window->owner = nullptr;
        }
    }
    if (dying(system.lastClick.window)) {
        system.lastClick = LastClick{};
    }
    for (HWND handle : handles) {
        const auto found = system.windows.find(reinterpret_cast<std::uintptr_t>(handle));
        if (found != system.windows.end()) {
            SetHasUpdateLocked(*found->second, false);
            SetFrameDirtyLocked(*found->second, false);
            Window*& recent = RecentSlotLocked(handle);
            if (recent == found->second.get()) {
                recent = nullptr;
            }
            system.windows.erase(found);
            ++system.windowsDestroyed;
        }
    }
}

void WakeLocked(ThreadQueue& queue) {
    WakeSource(WakeLaterLocked(queue));
}

std::shared_ptr<ScopedDescriptor> WakeLaterLocked(ThreadQueue& queue) {
    queue.wake.notify_all();
    // A thread outside its wait looks at its queues again, under the lock, before it waits:
    // the descriptor is written only while it waits (its own idle work within the wait
    // too). Written otherwise, it would end the thread's next wait for what it took already.
    return queue.waitingOnDescriptors ? queue.wakeDescriptor : nullptr;
}

bool MakeWakeDescriptorLocked(ThreadQueue& queue) {
    if (queue.wakeDescriptor) {
        return true;
    }
    const int descriptor = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    queue.wakeDescriptor = std::make_shared<ScopedDescriptor>(descriptor);
    return true;
}

void WakeSource(const std::shared_ptr<ScopedDescriptor>& wake) {
    if (wake) {
        const std::uint64_t one = 1;
        (void)!::write(wake->Get(), &one, sizeof one);
    }
}

}  // namespace platform::windowing
