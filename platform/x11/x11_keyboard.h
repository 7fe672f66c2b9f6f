// The keyboard of an X connection, through xkbcommon: the server's key map, the modifier
// state each event carries, and compose sequences from the locale's compose table, giving
// each key event its virtual key and the characters it types.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/x11/x11_key_table.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

namespace platform::x11 {

// What one key event means.
struct KeyMeaning {
    VirtualKey key;
    // The characters a press types: empty for keys that type none and for the keys of an
    // unfinished (or cancelled) compose sequence; the composed text on its last key.
    std::u16string characters;
};

class Keyboard {
public:
    Keyboard() = default;
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Reads the key map of the connection's core keyboard (again after a mapping change);
    // false when the server has no XKB or the map cannot be read.
    bool Load(Display* display);
    // The meaning of a press or release of `keycode` under the modifier and group bits of
    // the event's `state`. Presses advance a compose sequence (the first reads the table).
    KeyMeaning Interpret(std::uint32_t keycode, unsigned int state, bool down);

private:
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    xkb_compose_table* composeTable_ = nullptr;
    xkb_compose_state* compose_ = nullptr;
    bool composeRead_ = false;  // the compose table was looked for (with the first press)
    // The modifier and group bits `state_` holds: an event under the same bits (most keys
    // of a run of typing) leaves the state as it is, its update being the costliest step.
    std::optional<std::pair<unsigned int, unsigned int>> stateBits_;
};

}  // namespace platform::x11
