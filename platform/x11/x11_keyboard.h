// The keyboard of an X connection, through xkbcommon: the server's key map, the modifier
// state each event carries, and compose sequences from the locale's compose table, giving
// each key event its virtual key and the characters it types.
#pragma once

#include <X11/Xlib.h>

#include <array>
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
    // How many key events were looked up in the key map: the others took the meaning kept
    // from an earlier event of the same key under the same bits and key map.
    int Lookups() const { return lookups_; }

private:
    // What a key means under the current bits and key map, once looked up.
    struct KnownKey {
        std::uint64_t generation = 0;  // valid while it equals generation_
        VirtualKey key;
        std::uint32_t symbol = 0;  // the keysym the key gives (what a compose sequence reads)
        std::u16string characters;
        // Fed with no compose sequence under way, the key started none and left the state
        // as it was: it is not fed while no sequence is under way.
        bool startsNoSequence = false;
    };

    KnownKey& Know(std::uint32_t keycode, unsigned int group);
    // Feeds a press to the compose sequence; true with `composed` set when the sequence
    // decides what the press types (nothing while composing, or the composed text).
    bool Compose(KnownKey& known, std::u16string* composed);

    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    xkb_compose_table* composeTable_ = nullptr;
    xkb_compose_state* compose_ = nullptr;
    bool composeRead_ = false;  // the compose table was looked for (with the first press)
    // The modifier and group bits `state_` holds: an event under the same bits (most keys
    // of a run of typing) leaves the state as it is, its update being the costliest step.
    std::optional<std::pair<unsigned int, unsigned int>> stateBits_;
    // No compose sequence is under way.
    bool composeIdle_ = true;
    // The keys' meanings under `stateBits_` and the key map, by key code; a new key map or
    // new bits start a new generation.
    std::array<KnownKey, 256> known_{};
    std::uint64_t generation_ = 1;
    int lookups_ = 0;
};

}  // namespace platform::x11
