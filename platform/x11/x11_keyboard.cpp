// The keyboard through xkbcommon and its compose tables.
#include "platform/x11/x11_keyboard.h"

#include <X11/Xlib-xcb.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <clocale>
#include <cstdlib>

#include "platform/text.h"

namespace platform::x11 {
namespace {

// The locale whose compose table applies: the one the environment names for characters.
const char* ComposeLocale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != 0) {
            return value;
        }
    }
    return "C";
}

// The core protocol's modifier bits and the group in bits 13-14 (the XKB form of state).
constexpr unsigned int kModifierBits = 0xFF;
constexpr unsigned int kGroupShift = 13;
constexpr unsigned int kGroupBits = 3;

}  // namespace

Keyboard::~Keyboard() {
    xkb_compose_state_unref(compose_);
    xkb_compose_table_unref(composeTable_);
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

bool Keyboard::Load(Display* display) {
    xcb_connection_t* connection = XGetXCBConnection(display);
    if (context_ == nullptr) {
        if (xkb_x11_setup_xkb_extension(
                connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr) == 0) {
            return false;
        }
        context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        if (context_ == nullptr) {
            return false;
        }
    }
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    xkb_keymap* keymap =
        xkb_x11_keymap_new_from_device(context_, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr) {
        return false;
    }
    xkb_state* state = xkb_state_new(keymap);
    if (state == nullptr) {
        xkb_keymap_unref(keymap);
        return false;
    }
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = state;
    stateBits_.reset();
    ++generation_;
    return true;
}

Keyboard::KnownKey& Keyboard::Know(std::uint32_t keycode, unsigned int group) {
    KnownKey& known = known_[keycode & 0xFF];
    if (known.generation == generation_) {
        return known;
    }
    ++lookups_;
    known = KnownKey{};
    known.generation = generation_;
    // The key's own virtual key comes from its unshifted symbol, so that Shift+1 is still
    // the key '1'; keys of a non-Latin layout fall back to their position.
    const xkb_keysym_t* levelSyms = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(keymap_, keycode, group, 0, &levelSyms);
    const xkb_keysym_t plain = count > 0 ? levelSyms[0] : XKB_KEY_NoSymbol;
    const xkb_keysym_t shifted = xkb_state_key_get_one_sym(state_, keycode);
    // Keypad keys change meaning with Num Lock, so their current symbol decides.
    const bool keypad = shifted >= XKB_KEY_KP_Space && shifted <= XKB_KEY_KP_Equal;
    known.key = VirtualKeyOfKeysym(keypad ? shifted : plain);
    if (known.key.key == 0) {
        known.key.key = VirtualKeyOfPosition(keycode);
    }
    known.symbol = shifted;
    char text[64] = {};
    xkb_state_key_get_utf8(state_, keycode, text, sizeof text);
    known.characters = ToUtf16(text, CP_UTF8);
    return known;
}

bool Keyboard::Compose(KnownKey& known, std::u16string* composed) {
    // The locale's compose table is read with the first press, not when the connection opens:
    // reading it takes longer than the rest of the keyboard's set-up.
    if (!composeRead_) {
        composeRead_ = true;
        composeTable_ = xkb_compose_table_new_from_locale(context_, ComposeLocale(),
                                                          XKB_COMPOSE_COMPILE_NO_FLAGS);
        if (composeTable_ != nullptr) {
            compose_ = xkb_compose_state_new(composeTable_, XKB_COMPOSE_STATE_NO_FLAGS);
        }
    }
    if (compose_ == nullptr || (composeIdle_ && known.startsNoSequence)) {
        return false;
    }
    if (xkb_compose_state_feed(compose_, known.symbol) != XKB_COMPOSE_FEED_ACCEPTED) {
        return false;
    }
    switch (xkb_compose_state_get_status(compose_)) {
        case XKB_COMPOSE_COMPOSING:
            composeIdle_ = false;
            composed->clear();
            return true;
        case XKB_COMPOSE_CANCELLED:
            xkb_compose_state_reset(compose_);
            composeIdle_ = true;
            composed->clear();
            return true;
        case XKB_COMPOSE_COMPOSED: {
            char text[64] = {};
            xkb_compose_state_get_utf8(compose_, text, sizeof text);
            xkb_compose_state_reset(compose_);
            composeIdle_ = true;
            *composed = ToUtf16(text, CP_UTF8);
            return true;
        }
        case XKB_COMPOSE_NOTHING:
            known.startsNoSequence = composeIdle_;
            composeIdle_ = true;
            break;
    }
    return false;
}

KeyMeaning Keyboard::Interpret(std::uint32_t keycode, unsigned int state, bool down) {
    KeyMeaning meaning;
    if (state_ == nullptr) {
        return meaning;
    }
    const xkb_layout_index_t group = (state >> kGroupShift) & kGroupBits;
    const std::pair<unsigned int, unsigned int> bits{state & kModifierBits, group};
    if (stateBits_ != bits) {
        xkb_state_update_mask(state_, bits.first, 0, 0, 0, 0, group);
        stateBits_ = bits;
        ++generation_;
    }
    KnownKey& known = Know(keycode, group);
    meaning.key = known.key;
    if (!down) {
        return meaning;
    }
    if (!Compose(known, &meaning.characters)) {
        meaning.characters = known.characters;
    }
    return meaning;
}

}  // namespace platform::x11
