// Runs the test thread's messages (where the sessions of the scripting tests answer) until
// a condition holds; false when it did not within a bound meant only for a run that went
// wrong, never as a measure of time.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/window/message_queue.h"

inline bool PumpScriptTestMessagesUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        platform::MSG message{};
        while (platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
            platform::DispatchMessageW(&message);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
