// ZmodemStartDetector: finds the start of a Zmodem transfer (two asterisks, ZDLE and the
// letter B: the first bytes of a sender's hexadecimal header) in the received bytes.
//
// The match position survives passes of the receive pump, so a pattern split between two
// passes is found. Each unread byte is tested once: the detector remembers how many of the
// unread bytes it has seen, so bytes the emulator left unread (an incomplete sequence) do
// not advance it a second time. A byte that breaks a partial match is tested again as the
// start of a new one ("***" followed by ZDLE B is a match).
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "platform/types.h"

class ZmodemStartDetector {
public:
    static constexpr platform::BYTE kPattern[4] = {0x2A, 0x2A, 0x18, 0x42};

    // Scans the unread bytes not scanned before. On a match the offset of its first byte
    // from the front of `unread` (0 when it began in bytes already consumed); the detector
    // starts again behind the match.
    std::optional<std::size_t> Scan(std::span<const platform::BYTE> unread);
    // After a pass: `unread` bytes are left, all of them scanned.
    void SetScannedUnread(std::size_t unread) { scanned_ = unread; }
    // How many of the unread bytes were scanned before.
    std::size_t GetScannedUnread() const { return scanned_; }
    // Back to the start of the pattern with nothing scanned (a new configuration, a
    // transfer that took the bytes).
    void Reset();
    int GetMatched() const { return matched_; }

private:
    int Advance(int matched, platform::BYTE b) const;

    int matched_ = 0;
    std::size_t scanned_ = 0;
};
