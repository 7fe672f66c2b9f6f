// The Blowfish block cipher: 64-bit blocks as two 32-bit words, 16 rounds, keys of 1 to 56
// bytes. Its initial P-array and S-boxes are the fractional hexadecimal digits of pi,
// computed once per process (blowfish_pi.cpp) rather than kept as a table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct BlowfishState {
    std::array<std::uint32_t, 18> p;
    std::array<std::array<std::uint32_t, 256>, 4> s;
};

// The digits of pi in the order the cipher uses them: P[0] = 0x243F6A88, then the rest of
// P, then the four S-boxes.
const BlowfishState& BlowfishInitialState();

class BlowfishBlockCipher {
public:
    BlowfishBlockCipher() = default;
    BlowfishBlockCipher(const BlowfishBlockCipher&) = delete;
    BlowfishBlockCipher& operator=(const BlowfishBlockCipher&) = delete;
    // The key schedule is wiped: it is as secret as the key.
    ~BlowfishBlockCipher();

    // The standard key schedule over the key bytes, taken cyclically four at a time, most
    // significant first.
    void SetKey(const std::uint8_t* key, std::size_t length);
    void EncryptBlock(std::uint32_t& left, std::uint32_t& right) const;
    void DecryptBlock(std::uint32_t& left, std::uint32_t& right) const;

private:
    std::uint32_t Round(std::uint32_t x) const;

    BlowfishState state_{};
};
