// Working memory of the stored-secret forms: a byte buffer that is wiped when it ends, and
// the hexadecimal digits in which the forms store their bytes.
#pragma once

#include <string.h>

#include <cstddef>
#include <vector>

#include "foundation/strings.h"
#include "platform/hex_digits.h"
#include "platform/types.h"

// Bytes that held, or may hold, a secret in clear.
class WipedBytes {
public:
    explicit WipedBytes(std::size_t size = 0) : bytes_(size, 0) {}
    WipedBytes(const WipedBytes&) = delete;
    WipedBytes& operator=(const WipedBytes&) = delete;
    ~WipedBytes() { Wipe(); }

    platform::BYTE* data() { return bytes_.data(); }
    const platform::BYTE* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }
    platform::BYTE& operator[](std::size_t i) { return bytes_[i]; }
    platform::BYTE operator[](std::size_t i) const { return bytes_[i]; }

    // Grows only by moving into a new block, so that no old block is freed unwiped.
    void Resize(std::size_t size) {
        std::vector<platform::BYTE> grown(size, 0);
        for (std::size_t i = 0; i < size && i < bytes_.size(); ++i) {
            grown[i] = bytes_[i];
        }
        Wipe();
        bytes_.swap(grown);
    }

private:
    void Wipe() {
        if (!bytes_.empty()) {
            explicit_bzero(bytes_.data(), bytes_.size());
        }
    }

    std::vector<platform::BYTE> bytes_;
};

// The prefix followed by two digits per byte.
inline YUnicodeString HexText(const char16_t* prefix, const platform::BYTE* bytes,
                              std::size_t count, bool upperCase) {
    YUnicodeString text(prefix);
    const int start = text.GetLength();
    char16_t* out = text.GetBuffer(start + static_cast<int>(2 * count));
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned byte = bytes[i];
        out[start + 2 * i] = static_cast<char16_t>(upperCase ? platform::UpperHexDigit(byte >> 4)
                                                             : platform::LowerHexDigit(byte >> 4));
        out[start + 2 * i + 1] = static_cast<char16_t>(upperCase ? platform::UpperHexDigit(byte)
                                                                 : platform::LowerHexDigit(byte));
    }
    text.ReleaseBuffer(start + static_cast<int>(2 * count));
    return text;
}

// The bytes of `pairs` digit pairs (either case), appended to `out`; false, with `out`
// unchanged, when any of those digits is not hexadecimal. Reads 2 * pairs characters only.
inline bool ReadHexPairs(const char16_t* digits, std::size_t pairs, WipedBytes& out) {
    for (std::size_t i = 0; i < 2 * pairs; ++i) {
        if (platform::HexDigitValue(digits[i]) < 0) {
            return false;
        }
    }
    const std::size_t start = out.size();
    out.Resize(start + pairs);
    for (std::size_t i = 0; i < pairs; ++i) {
        out[start + i] = static_cast<platform::BYTE>(16 * platform::HexDigitValue(digits[2 * i]) +
                                                     platform::HexDigitValue(digits[2 * i + 1]));
    }
    return true;
}
