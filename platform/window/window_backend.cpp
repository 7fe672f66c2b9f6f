// The window back end's seams: the installed back end and key hook, and the threads'
// message sources.
#include "platform/window/window_backend.h"

#include <atomic>

#include "platform/errors.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

namespace {

// Routes the core's news about windows to one process-wide back end and ties outside input to a
// thread's queue. The two installed pointers are atomics, read and replaced without the core's
// lock; a thread's message source sits in its queue and changes under that lock. News about a
// top-level window passes through BackendFor, which turns other windows away, while capture and
// cursor news goes straight to the back end.
std::atomic<WindowBackend*> installedBackend{nullptr};
std::atomic<KeyCharactersHook> installedKeyHook{nullptr};

// The back end when the window is a top-level one.
WindowBackend* BackendFor(HWND window) {
    WindowBackend* backend = installedBackend.load();
    if (backend == nullptr) {
        return nullptr;
    }
    WindowSystem& system = System();
    // Held for the lookup only and released on return, so the caller invokes the back end with
    // this lock free.
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    if (found == nullptr || found->parent != nullptr || found->messageOnly) {
        return nullptr;
    }
    return backend;
}

}  // namespace

WindowBackend* SetWindowBackend(WindowBackend* backend) {
    return installedBackend.exchange(backend);
}

BOOL SetThreadMessageSource(std::shared_ptr<MessageSource> source) {
    WindowSystem& system = System();
    std::unique_lock guard(system.lock);
    auto queue = CurrentQueueLocked();
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    // The wake descriptor comes before the swap, so a failure leaves the earlier source in place.
    // Removing a source (null) skips this step.
    if (source && !MakeWakeDescriptorLocked(*queue)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    std::swap(queue->source, source);
    guard.unlock();
    return TRUE;  // the previous source goes here, outside the lock
}

bool HasQueuedInput() {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    auto queue = ExistingCurrentQueueLocked();
    return queue && !queue->input.empty();
}

std::uint64_t WindowsDestroyed() {
    return System().windowsDestroyed.load();
}

void SetKeyCharactersHook(KeyCharactersHook hook) {
    installedKeyHook.store(hook);
}

namespace windowing {

void TellBackendCreated(HWND window) {
    if (WindowBackend* backend = BackendFor(window)) {
        backend->TopLevelCreated(window);
    }
}

// Must be called while the window is still in the table: BackendFor looks it up there, and for a
// handle it does not find nothing is told.
void TellBackendDestroyed(HWND window) {
    if (WindowBackend* backend = BackendFor(window)) {
        backend->TopLevelDestroyed(window);
    }
}

void TellBackendChanged(HWND window, WindowChange change) {
    if (WindowBackend* backend = BackendFor(window)) {
        backend->TopLevelChanged(window, change);
    }
}

void TellBackendCapture(HWND window) {
    // BackendFor is not used because the window may be a child or null, and it would turn both
    // away.
    if (WindowBackend* backend = installedBackend.load()) {
        backend->CaptureChanged(window);
    }
}

void TellBackendMoveResize(HWND window, bool size) {
    if (WindowBackend* backend = BackendFor(window)) {
        backend->MoveResizeRequested(window, size);
    }
}

void TellBackendCursor(HCURSOR cursor) {
    if (WindowBackend* backend = installedBackend.load()) {
        backend->CursorChanged(cursor);
    }
}

KeyCharactersHook CurrentKeyCharactersHook() {
    return installedKeyHook.load();
}

}  // namespace windowing
}  // namespace platform
