// Key state bookkeeping shared by injection and retrieval (internal to the window pieces).
#pragma once

#include <array>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform::windowing {

// Applies an input message to a key-state table: key messages set or clear the key's
// down bit (a press that was up flips its toggle bit), with the generic Shift, Ctrl and
// Alt keys following their left and right forms; button messages do the same for the
// mouse buttons.
void ApplyInputToKeyState(std::array<BYTE, 256>& keys, const MSG& message);
// True when the table has the key down.
bool IsKeyDown(const std::array<BYTE, 256>& keys, int key);

}  // namespace platform::windowing
