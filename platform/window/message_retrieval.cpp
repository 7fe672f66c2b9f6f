// Message retrieval: the order of the sources, the filters, and the wait for messages.
#include "platform/window/message_retrieval.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/window/message_clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_input_state.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_thread_state.h"

namespace platform::windowing {
namespace {

HWND const kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));

bool MatchesLocked(const Filter& filter, HWND window, UINT message) {
    if (!(filter.min == 0 && filter.max == 0) && (message < filter.min || message > filter.max)) {
        return false;
    }
    if (filter.window == nullptr) {
        return true;
    }
    if (filter.window == kThreadMessagesOnly) {
        return window == nullptr;
    }
    for (Window* found = window != nullptr ? FindWindowLocked(window) : nullptr; found != nullptr;
         found = ParentLocked(*found)) {
        if (found->handle == filter.window) {
            return true;
        }
    }
    return false;
}

bool VisibleLocked(const Window& window) {
    if (window.messageOnly) {
        return false;
    }
    for (const Window* found = &window; found != nullptr; found = ParentLocked(*found)) {
        if ((found->style & WS_VISIBLE) == 0) {
            return false;
        }
    }
    return true;
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, ULONGLONG now) {
    return MSG{window, message, wParam, lParam, static_cast<DWORD>(now), System().cursor};
}

// The first message of a deque that matches; taken out when `remove`.
std::optional<MSG> TakeFrom(std::deque<MSG>& messages, const Filter& filter, bool remove) {
    for (auto message = messages.begin(); message != messages.end(); ++message) {
        if (MatchesLocked(filter, message->hwnd, message->message)) {
            MSG found = *message;
            if (remove) {
                messages.erase(message);
            }
            return found;
        }
    }
    return std::nullopt;
}

std::optional<MSG> PaintMessageLocked(ThreadQueue& queue, const Filter& filter, ULONGLONG now) {
    for (const auto& [value, window] : System().windowsToPaint) {
        ++System().windowsLookedAtForPaint;
        if (window->thread.get() == &queue && VisibleLocked(*window) &&
            MatchesLocked(filter, window->handle, WM_PAINT)) {
            return MakeMessage(window->handle, WM_PAINT, 0, 0, now);
        }
    }
    return std::nullopt;
}

// A visible window of the thread whose frame waits for painting (under the filter).
Window* DirtyFrameLocked(ThreadQueue& queue, const Filter& filter) {
    for (const auto& [value, window] : System().framesToPaint) {
        ++System().windowsLookedAtForPaint;
        if (window->thread.get() == &queue && VisibleLocked(*window) &&
            MatchesLocked(filter, window->handle, WM_NCPAINT)) {
            return window;
        }
    }
    return nullptr;
}

// Sends WM_NCPAINT for a frame that waits for it (the lock is left meanwhile); false when
// none waits.
bool PaintFrameLocked(std::unique_lock<std::mutex>& guard, ThreadQueue& queue,
                      const Filter& filter) {
    Window* window = DirtyFrameLocked(queue, filter);
    if (window == nullptr) {
        return false;
    }
    SetFrameDirtyLocked(*window, false);
    const HWND handle = window->handle;
    guard.unlock();
    SendMessageW(handle, WM_NCPAINT, 1, 0);
    guard.lock();
    return true;
}

Timer* DueTimerLocked(ThreadQueue& queue, const Filter& filter, ULONGLONG now) {
    Timer* due = nullptr;
    for (Timer& timer : queue.timers) {
        if (timer.due <= now && MatchesLocked(filter, timer.window, WM_TIMER) &&
            (due == nullptr || timer.due < due->due)) {
            due = &timer;
        }
    }
    return due;
}

// The earliest time a timer under the filter falls due, if any.
std::optional<ULONGLONG> NextTimerDueLocked(ThreadQueue& queue, const Filter& filter) {
    std::optional<ULONGLONG> next;
    for (const Timer& timer : queue.timers) {
        if (MatchesLocked(filter, timer.window, WM_TIMER) && (!next || timer.due < *next)) {
            next = timer.due;
        }
    }
    return next;
}

bool QuitMatches(const ThreadQueue& queue, const Filter& filter) {
    return queue.quit && (filter.window == nullptr || filter.window == kThreadMessagesOnly) &&
           ((filter.min == 0 && filter.max == 0) ||
            (WM_QUIT >= filter.min && WM_QUIT <= filter.max));
}

// The window a mouse message goes to is the one that has the capture when the message is
// taken (a press that came before may have set it, or released it): input that came while
// another capture held goes to the window of the thread under the pointer once no window
// has the capture. The point follows into the window's coordinates.
void AddressMouseInputLocked(const ThreadQueue& queue, MSG& message) {
    if (!PointsAtWindow(message.message) || message.hwnd == queue.capture) {
        return;
    }
    HWND target = queue.capture;
    if (target == nullptr) {
        const Window* addressed = FindWindowLocked(message.hwnd);
        const bool holds = addressed != nullptr && !addressed->messageOnly && [&] {
            const RECT rect = ScreenRectLocked(*addressed);
            return message.pt.x >= rect.left && message.pt.x < rect.right &&
                   message.pt.y >= rect.top && message.pt.y < rect.bottom;
        }();
        if (holds) {
            return;
        }
        target = WindowFromPointLocked(message.pt);
    }
    const Window* window = target != nullptr ? FindWindowLocked(target) : nullptr;
    if (window == nullptr || window->thread.get() != &queue) {
        return;
    }
    const POINT origin = ClientOriginLocked(*window);
    message.hwnd = target;
    message.lParam = MAKELPARAM(static_cast<WORD>(message.pt.x - origin.x),
                                static_cast<WORD>(message.pt.y - origin.y));
}

// A key message of the input goes to the window that has the focus when it is taken, not
// to the one that had it when the key came: a click taken before it may have moved the
// focus (into an edit, say), and what was typed after the click belongs there. Every queued
// key is addressed so, so that a filter for a window finds the keys that go to it now.
void AddressKeyInputLocked(ThreadQueue& queue) {
    for (MSG& message : queue.input) {
        const UINT kind = message.message;
        if (kind == WM_KEYDOWN || kind == WM_KEYUP || kind == WM_SYSKEYDOWN ||
            kind == WM_SYSKEYUP) {
            message.hwnd = queue.focus;
        }
    }
}

// Takes the next message in retrieval order (sent messages aside). `setsCursor`: the
// message was taken from the input and its window is to choose the cursor first.
std::optional<MSG> TakeLocked(ThreadQueue& queue, const Filter& filter, bool remove,
                              bool includeQuit, ULONGLONG now, bool* setsCursor = nullptr) {
    if (!filter.inputOnly) {
        if (auto message = TakeFrom(queue.posted, filter, remove)) {
            return message;
        }
    }
    AddressKeyInputLocked(queue);
    if (auto message = TakeFrom(queue.input, filter, remove)) {
        if (remove) {
            AddressMouseInputLocked(queue, *message);
            ApplyInputToKeyState(queue.keyState, *message);
            if (setsCursor != nullptr) {
                *setsCursor = queue.capture == nullptr && PointsAtWindow(message->message);
            }
        }
        return message;
    }
    if (filter.inputOnly) {
        return std::nullopt;
    }
    if (includeQuit && QuitMatches(queue, filter)) {
        if (remove) {
            queue.quit = false;
        }
        return MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, now);
    }
    if (auto message = PaintMessageLocked(queue, filter, now)) {
        return message;
    }
    if (Timer* timer = DueTimerLocked(queue, filter, now)) {
        MSG message = MakeMessage(timer->window, WM_TIMER, timer->id,
                                  reinterpret_cast<LPARAM>(timer->procedure), now);
        if (remove) {
            timer->due = now + timer->elapse;
        }
        return message;
    }
    return std::nullopt;
}

// Lets the thread's message source turn what arrived into messages (the lock is left
// meanwhile, since the source queues them through the window calls).
void FetchFromSourceLocked(std::unique_lock<std::mutex>& guard, ThreadQueue& queue) {
    std::shared_ptr<MessageSource> source = queue.source;
    guard.unlock();
    source->Fetch();
    guard.lock();
}

// Waits, without the lock, until the queue is woken, the source's descriptor or a watched
// one is ready or `timeout` milliseconds (-1: no limit) have passed; the source idles first,
// and input it already holds ends the wait at once. The watches found ready post their
// messages.
void WaitOnDescriptorsLocked(std::unique_lock<std::mutex>& guard, ThreadQueue& queue, int timeout) {
    std::shared_ptr<MessageSource> source = queue.source;
    std::shared_ptr<ScopedDescriptor> wake = queue.wakeDescriptor;
    const bool outerWait = queue.waitingOnDescriptors;  // idle work may wait in a nested loop
    queue.waitingOnDescriptors = true;
    const std::vector<DescriptorWatch> watches = queue.watches;
    guard.unlock();
    const bool inputWaiting = source && source->Idle();
    // A negative descriptor is left out of the poll: a thread without a source.
    std::vector<pollfd> watched{{wake->Get(), POLLIN, 0},
                                {source ? source->Descriptor() : -1, POLLIN, 0}};
    for (const DescriptorWatch& watch : watches) {
        watched.push_back(pollfd{watch.descriptor, POLLIN, 0});
    }
    const int ready = ::poll(watched.data(), watched.size(), inputWaiting ? 0 : timeout);
    if (ready > 0 && (watched[0].revents & POLLIN) != 0) {
        std::uint64_t count = 0;
        (void)!::read(wake->Get(), &count, sizeof count);
    }
    if (source) {
        // A failed poll tells nothing: the source then reads as though its descriptor were
        // ready.
        source->Waited(ready < 0 || watched[1].revents != 0);
    }
    guard.lock();
    queue.waitingOnDescriptors = outerWait;
    if (ready > 0) {
        PostReadyWatchesLocked(queue, watches, watched.data() + 2);
    }
}

}  // namespace

bool PointsAtWindow(UINT message) {
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
}

bool ServeSentLocked(std::unique_lock<std::mutex>& guard, ThreadQueue& queue) {
    while (!queue.sent.empty()) {
        std::shared_ptr<SentMessage> record = queue.sent.front();
        queue.sent.pop_front();
        Window* window = FindWindowLocked(record->window);
        if (window == nullptr) {
            record->state = SentMessage::State::Failed;
            record->error = ERROR_INVALID_WINDOW_HANDLE;
            WakeLocked(*record->sender);
            continue;
        }
        if (window->thread.get() != &queue) {  // the window moved to another thread
            window->thread->sent.push_back(record);
            WakeLocked(*window->thread);
            continue;
        }
        record->state = SentMessage::State::Running;
        const WNDPROC procedure = window->procedure;
        guard.unlock();
        ++InSendDepth();
        std::shared_ptr<SentMessage> outer = std::exchange(ServedSend(), record);
        const LRESULT result =
            procedure(record->window, record->message, record->wParam, record->lParam);
        ServedSend() = std::move(outer);
        --InSendDepth();
        guard.lock();
        if (record->state == SentMessage::State::Running) {
            record->state = SentMessage::State::Done;
            record->result = result;
        }
        WakeLocked(*record->sender);
        return true;
    }
    return false;
}

bool HasWorkLocked(ThreadQueue& queue, const Filter& filter) {
    if (!queue.sent.empty() || DirtyFrameLocked(queue, filter) != nullptr) {
        return true;
    }
    const ULONGLONG now = GetTickCount64();
    return TakeLocked(queue, filter, false, true, now).has_value();
}

Retrieved Retrieve(MSG* message, const Filter& filter, bool remove, bool wait, bool includeQuit) {
    WindowSystem& system = System();
    std::unique_lock guard(system.lock);
    auto queue = CurrentQueueLocked();
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return Retrieved::Failed;
    }
    for (;;) {
        // A look that leaves a posted message in place gives that message whatever the
        // source and the frames hold: what they have waits for the retrieval that takes it,
        // which reads them first. So the common look before each take (the message loop's)
        // costs no read of the source.
        const bool postedFirst =
            !remove && !filter.inputOnly && TakeFrom(queue->posted, filter, false).has_value();
        if (queue->source && !postedFirst) {
            FetchFromSourceLocked(guard, *queue);
        }
        if (ServeSentLocked(guard, *queue)) {
            continue;
        }
        if (!postedFirst && !filter.inputOnly && PaintFrameLocked(guard, *queue, filter)) {
            continue;
        }
        if (filter.window != nullptr && filter.window != kThreadMessagesOnly &&
            FindWindowLocked(filter.window) == nullptr) {
            return Retrieved::Failed;
        }
        const ULONGLONG now = GetTickCount64();
        bool setsCursor = false;
        if (auto taken = TakeLocked(*queue, filter, remove, includeQuit, now, &setsCursor)) {
            if (setsCursor) {
                // The windows under the pointer decide who gets the message, and how.
                guard.unlock();
                MSG cursorInput = *taken;
                const WORD hit = RouteMouseInput(*taken);
                cursorInput.hwnd = taken->hwnd;
                SendSetCursor(cursorInput, hit);
            }
            if (message != nullptr) {
                *message = *taken;
            }
            SetLastRetrieved(*taken);
            return taken->message == WM_QUIT ? Retrieved::Quit : Retrieved::Message;
        }
        if (!wait) {
            // The watched descriptors are looked at only when nothing else waits: a wait
            // looks at them anyway.
            if (PostReadyWatchesLocked(*queue)) {
                continue;
            }
            return Retrieved::Nothing;
        }
        queue->idleWaiting = true;
        queue->idleFilter = filter;
        system.idleChanged.notify_all();
        const auto due = NextTimerDueLocked(*queue, filter);
        if (queue->source || !queue->watches.empty()) {
            const bool timed = due && !IsMessageClockVirtual();
            WaitOnDescriptorsLocked(guard, *queue, timed ? static_cast<int>(*due - now) : -1);
        } else if (due && !IsMessageClockVirtual()) {
            queue->wake.wait_for(guard, std::chrono::milliseconds(*due - now));
        } else {
            queue->wake.wait(guard);
        }
        queue->idleWaiting = false;
    }
}

}  // namespace platform::windowing
