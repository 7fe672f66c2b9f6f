// The capabilities of the termcap database format that a termcap entry may carry: their
// two-character names, their kinds, what the emulation does with them and, for the keys,
// the key-map index that the key's string is bound to.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// A capability's identifier: its two name characters, the first in the high byte, so that
// the emulation can switch on TermcapId("cm").
constexpr std::uint32_t TermcapId(std::string_view name) {
    return name.size() == 2
               ? (static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 8) |
                     static_cast<unsigned char>(name[1])
               : 0;
}

struct TermcapCapability {
    enum class Kind : std::uint8_t { String, Number, Flag };
    // Key: the value is what a key sends (bound in the key map when the row has a key
    // code); Special: not a sequence at all (ac, if, tc); Ordinary: a sequence the host
    // sends.
    enum class Role : std::uint8_t { Ordinary, Key, Special };

    constexpr TermcapCapability(const char (&text)[3], Kind kind, Role role, int keyCode)
        : name{text[0], text[1], '\0'},
          identifier(TermcapId(std::string_view(text, 2))),
          kind(kind),
          role(role),
          keyCode(keyCode) {}

    std::string_view GetName() const { return std::string_view(name, 2); }

    char name[3];
    std::uint32_t identifier;
    Kind kind;
    Role role;
    // Key map index (virtual-key code | 0x100 extended | 0x200 Ctrl | 0x400 Shift |
    // 0x800 Alt); 0 for none.
    int keyCode;
};

// The 203 rows in the format's order. kd, kl, kr and ku have two rows each: the plain and
// the extended key of the same name.
std::span<const TermcapCapability> TermcapCapabilities();
