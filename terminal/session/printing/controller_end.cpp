// Finding the end of printer-controller mode.
#include "terminal/session/printing/controller_end.h"

#include <algorithm>

namespace {

// True when the units end with the sequence's bytes.
template <class Unit>
bool ControllerEndsWith(std::span<const Unit> units, const std::string& sequence) {
    // Input shorter than the sequence, such as an empty buffer, would make the unsigned
    // subtraction below wrap around.
    if (units.size() < sequence.size()) {
        return false;
    }
    const std::size_t start = units.size() - sequence.size();
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        // The sequence's char may be signed, so 0x9B has to go through unsigned char to compare
        // equal. The unit keeps its full width, so the character 0x049B does not match 0x9B.
        if (static_cast<unsigned>(units[start + i]) != static_cast<unsigned char>(sequence[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

ControllerEnd::ControllerEnd(std::string_view emulation) {
    if (emulation == "WYSE50" || emulation == "WYSE60") {
        sequences_ = {"\x14"};
    } else {
        // The second literal is in two pieces because a hex escape takes in every hex digit after
        // it, and the 4 would become part of it.
        sequences_ = {"\x1b[4i",
                      "\x9b"
                      "4i"};
    }
}

std::size_t ControllerEnd::EndingAt(std::u16string_view characters) const {
    const std::span<const char16_t> units(characters.data(), characters.size());
    for (const std::string& sequence : sequences_) {
        if (ControllerEndsWith(units, sequence)) {
            return sequence.size();
        }
    }
    return 0;
}

std::size_t ControllerEnd::EndingAt(std::span<const platform::BYTE> bytes) const {
    for (const std::string& sequence : sequences_) {
        if (ControllerEndsWith(bytes, sequence)) {
            return sequence.size();
        }
    }
    return 0;
}

ControllerEnd::Match ControllerEnd::Find(std::span<const platform::BYTE> bytes) const {
    Match first{bytes.size(), 0};
    for (const std::string& sequence : sequences_) {
        const auto found = std::search(bytes.begin(), bytes.end(), sequence.begin(), sequence.end(),
                                       [](platform::BYTE byte, char wanted) {
                                           return byte == static_cast<unsigned char>(wanted);
                                       });
        const auto position = static_cast<std::size_t>(found - bytes.begin());
        // The earliest match wins, whatever the order of the sequences. In "a", 0x9B, "4i", ESC,
        // "[4i", the 7-bit form is found at 4 and then replaced by the 8-bit one at 1.
        if (found != bytes.end() && position < first.position) {
            first = Match{position, sequence.size()};
        }
    }
    return first;
}

std::size_t ControllerEnd::PartialTail(std::span<const platform::BYTE> bytes) const {
    std::size_t longest = 0;
    for (const std::string& sequence : sequences_) {
        // Starts one below the full length, as a whole sequence is no partial tail; the one-byte
        // sequence therefore never gives one. Counting down makes the first hit the longest: bytes
        // ending in ESC [ 4 give 3.
        for (std::size_t length = std::min(sequence.size() - 1, bytes.size()); length > longest;
             --length) {
            if (ControllerEndsWith(bytes, sequence.substr(0, length))) {
                longest = length;
                break;
            }
        }
    }
    return longest;
}
