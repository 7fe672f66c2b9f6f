// Message pumping for tests: runs the calling thread's messages (where posted connection
// events and notices arrive) until a condition holds.
#pragma once

#include <functional>

// Dispatches the messages waiting in the calling thread's queue, without waiting for more.
void DispatchWaitingMessages();
// Dispatches the calling thread's messages until `done` answers true (checked after each
// round) or `timeoutMilliseconds` of real time pass; the last answer of `done`.
bool PumpMessagesUntil(const std::function<bool()>& done, int timeoutMilliseconds);
// Dispatches the calling thread's messages for the given time.
void PumpMessagesFor(int milliseconds);
