/*
 * Runs the calling thread's messages in rounds: the queue is emptied, the condition is asked, and
 * a sleep of 1 ms follows until the deadline has passed.
 */
#include "terminal/session/testing/message_pump.h"

#include <chrono>
#include <thread>

#include "platform/window/message_queue.h"

void DispatchWaitingMessages() {
    platform::MSG message{};
    while (platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE) !=
           platform::FALSE) {
        platform::TranslateMessage(&message);
        platform::DispatchMessageW(&message);
    }
}

bool PumpMessagesUntil(const std::function<bool()>& done, int timeoutMilliseconds) {
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    for (;;) {
        DispatchWaitingMessages();
        if (done()) {
            return true;
        }
        // Tested after the condition, so even a timeout of 0 dispatches once and asks once.
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void PumpMessagesFor(int milliseconds) {
    // The condition never holds, so only the time ends the loop.
    PumpMessagesUntil([] { return false; }, milliseconds);
}
