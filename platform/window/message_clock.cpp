// The message clock: CLOCK_MONOTONIC milliseconds, or a virtual time that tests advance.
#include "platform/window/message_clock.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace platform {
namespace {

// The time and the flag are atomics, so reading the clock takes no mutex; `listenersLock` guards
// only the list.
struct ClockState {
    std::atomic<bool> isVirtual{false};
    std::atomic<ULONGLONG> virtualNow{0};
    std::mutex listenersLock;
    std::vector<std::function<void()>> listeners;
};

ClockState& Clock() {
    static ClockState* state = new ClockState;  // outlives static destructors
    return *state;
}

void NotifyListeners() {
    ClockState& clock = Clock();
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard guard(clock.listenersLock);
        // The calls are made from a copy, after the lock is left, so a listener may itself call
        // AddClockListener without deadlock. One added that way first runs at the next change.
        calls = clock.listeners;
    }
    for (const auto& call : calls) {
        call();
    }
}

}  // namespace

ULONGLONG GetTickCount64() {
    ClockState& clock = Clock();
    if (clock.isVirtual.load(std::memory_order_acquire)) {
        return clock.virtualNow.load(std::memory_order_acquire);
    }
    // steady_clock is CLOCK_MONOTONIC here: time since the system started.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<ULONGLONG>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

DWORD GetTickCount() {
    // Keeps the low 32 bits: 4294967301 ms reads as 5. Differences taken in unsigned 32-bit
    // arithmetic stay right across one wrap.
    return static_cast<DWORD>(GetTickCount64());
}

bool IsMessageClockVirtual() {
    return Clock().isVirtual.load(std::memory_order_acquire);
}

VirtualClock::VirtualClock(ULONGLONG startMilliseconds) {
    ClockState& clock = Clock();
    if (clock.isVirtual.load(std::memory_order_acquire)) {
        throw std::logic_error("a virtual clock is installed already");
    }
    // The time is stored before the flag, so a thread that sees the flag set also sees the start
    // time, not a value left from before.
    clock.virtualNow.store(startMilliseconds, std::memory_order_release);
    clock.isVirtual.store(true, std::memory_order_release);
    NotifyListeners();
}

VirtualClock::~VirtualClock() {
    // Cleared before the listeners run, so the waiters they wake read real time again.
    Clock().isVirtual.store(false, std::memory_order_release);
    NotifyListeners();
}

void VirtualClock::Advance(ULONGLONG milliseconds) {
    // An atomic add, so advances made by several threads at once all count.
    Clock().virtualNow.fetch_add(milliseconds, std::memory_order_acq_rel);
    NotifyListeners();
}

ULONGLONG VirtualClock::Now() const {
    return Clock().virtualNow.load(std::memory_order_acquire);
}

void AddClockListener(std::function<void()> listener) {
    ClockState& clock = Clock();
    std::lock_guard guard(clock.listenersLock);
    clock.listeners.push_back(std::move(listener));
}

}  // namespace platform
