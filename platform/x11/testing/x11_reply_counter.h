// Counts the X requests of the process that waited for the server's reply, on every
// connection and thread: a test takes the count before and after what it looks at, to show
// that a path asks the server nothing synchronously (each such request is a round trip).
#pragma once

#include <cstdint>

namespace platform::x11test {

// The replies Xlib has waited for since the process started.
std::uint64_t RepliesAwaited();

}  // namespace platform::x11test
