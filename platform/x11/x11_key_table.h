// Virtual keys of X key events: which platform key a keysym (or, for a layout without
// Latin letters, a key's position) stands for.
#pragma once

#include <cstdint>

namespace platform::x11 {

struct VirtualKey {
    int key = 0;  // 0: no virtual key
    bool extended = false;
};

// The virtual key of a keysym: letters and digits their upper-case codes, punctuation the
// keys of a US keyboard, function, editing, cursor and keypad keys theirs (the cursor and
// editing block, the keypad's Enter and Divide, and right Ctrl and Alt are extended).
VirtualKey VirtualKeyOfKeysym(std::uint32_t keysym);

// The virtual key of the letter, digit or punctuation key at an X key code's position on a
// standard keyboard (key codes of the evdev rules); 0 for the others.
int VirtualKeyOfPosition(std::uint32_t keycode);

}  // namespace platform::x11
