// Class lookup (internal to the window pieces).
#pragma once

#include <memory>

#include "platform/window/window_system.h"

namespace platform::windowing {

// The class of a name (without regard to case) or atom, or null (under the lock).
std::shared_ptr<WindowClass> FindClassLocked(const char16_t* name);

}  // namespace platform::windowing
