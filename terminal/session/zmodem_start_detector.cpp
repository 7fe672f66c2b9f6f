// The Zmodem start pattern search of the receive pump.
#include "terminal/session/zmodem_start_detector.h"

#include <algorithm>
#include <cstring>

int ZmodemStartDetector::Advance(int matched, platform::BYTE b) const {
    // The longest prefix of the pattern that ends the bytes matched so far plus b.
    for (int length = matched + 1; length > 0; --length) {
        if (kPattern[length - 1] != b) {
            continue;
        }
        // pattern[0..length-1) must end the matched prefix pattern[0..matched).
        const int shift = matched - (length - 1);
        if (std::equal(kPattern, kPattern + length - 1, kPattern + shift)) {
            return length;
        }
    }
    return 0;
}

std::optional<std::size_t> ZmodemStartDetector::Scan(std::span<const platform::BYTE> unread) {
    const platform::BYTE* const bytes = unread.data();
    for (std::size_t i = std::min(scanned_, unread.size()); i < unread.size(); ++i) {
        if (matched_ == 0) {
            // Nothing matched: only the pattern's first byte starts a match, so the bytes
            // up to the next one are passed at once.
            const void* next = std::memchr(bytes + i, kPattern[0], unread.size() - i);
            if (next == nullptr) {
                break;
            }
            i = static_cast<std::size_t>(static_cast<const platform::BYTE*>(next) - bytes);
        }
        matched_ = Advance(matched_, unread[i]);
        if (matched_ == 4) {
            matched_ = 0;
            scanned_ = i + 1;
            return i >= 3 ? i - 3 : 0;
        }
    }
    scanned_ = unread.size();
    return std::nullopt;
}

void ZmodemStartDetector::Reset() {
    matched_ = 0;
    scanned_ = 0;
}
