// Per-thread facts of the message core that need no lock (internal to the window pieces).
#pragma once

#include "platform/window/window_types.h"

namespace platform::windowing {

// Notes the time and cursor position of the message the thread retrieved last.
void SetLastRetrieved(const MSG& message);

}  // namespace platform::windowing
