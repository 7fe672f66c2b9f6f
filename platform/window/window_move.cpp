// Moving a window, with what is queued for it, its timers and its descriptor watches, to
// another thread.
#include <algorithm>

#include "platform/errors.h"
#include "platform/window/window.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

namespace {

// Moves the entries that belong to the moving windows from one container to the end of
// another, keeping their order.
template <class Container, class Belongs>
void MoveEntries(Container& from, Container& to, Belongs belongs) {
    auto split = std::stable_partition(from.begin(), from.end(),
                                       [&](const auto& entry) { return !belongs(entry); });
    std::move(split, from.end(), std::back_inserter(to));
    from.erase(split, from.end());
}

}  // namespace

BOOL MoveWindowToThread(HWND window, DWORD threadId) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindLiveWindowLocked(window);
    if (found == nullptr) {
        return FALSE;
    }
    auto target = LiveQueueLocked(threadId);
    if (!target) {
        return FALSE;
    }
    auto source = found->thread;
    if (source == target) {
        return TRUE;
    }
    std::vector<HWND> moving;
    for (Window* member : SubtreeLocked(*found)) {
        if (member->thread == source) {
            moving.push_back(member->handle);
        }
    }
    auto isMoving = [&](HWND candidate) { return IsAmong(candidate, moving); };
    // The watched descriptors go along, for the new thread's wait.
    const bool watching = std::any_of(source->watches.begin(), source->watches.end(),
                                      [&](const DescriptorWatch& w) { return isMoving(w.window); });
    if (watching && !MakeWakeDescriptorLocked(*target)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    for (HWND handle : moving) {
        FindWindowLocked(handle)->thread = target;
    }
    MoveEntries(source->posted, target->posted, [&](const MSG& m) { return isMoving(m.hwnd); });
    MoveEntries(source->input, target->input, [&](const MSG& m) { return isMoving(m.hwnd); });
    MoveEntries(source->sent, target->sent,
                [&](const std::shared_ptr<SentMessage>& s) { return isMoving(s->window); });
    MoveEntries(source->timers, target->timers, [&](const Timer& t) { return isMoving(t.window); });
    MoveEntries(source->watches, target->watches,
                [&](const DescriptorWatch& w) { return isMoving(w.window); });
    if (isMoving(source->focus)) {
        source->focus = nullptr;
    }
    if (isMoving(source->capture)) {
        source->capture = nullptr;
    }
    WakeLocked(*target);
    WakeLocked(*source);
    return TRUE;
}

}  // namespace platform
