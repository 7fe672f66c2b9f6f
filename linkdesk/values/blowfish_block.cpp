// The Blowfish rounds and key schedule.
#include "linkdesk/values/blowfish_block.h"

#include <string.h>

#include <utility>

// Enciphers and deciphers single blocks in place with a state derived from the key. SetKey must
// come first: it mixes the key into the initial state, then uses EncryptBlock on the partly built
// state to replace it. Both block functions share Round and differ in the order in which they take
// the P words.
BlowfishBlockCipher::~BlowfishBlockCipher() {
    explicit_bzero(&state_, sizeof state_);
}

std::uint32_t BlowfishBlockCipher::Round(std::uint32_t x) const {
    const auto& s = state_.s;
    return ((s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF];
}

void BlowfishBlockCipher::EncryptBlock(std::uint32_t& left, std::uint32_t& right) const {
    std::uint32_t l = left;
    std::uint32_t r = right;
    for (int i = 0; i < 16; ++i) {
        l ^= state_.p[i];
        r ^= Round(l);
        std::swap(l, r);
    }
    // Undoes the swap of the last round, so that the final two P words meet the correct halves.
    std::swap(l, r);
    r ^= state_.p[16];
    l ^= state_.p[17];
    left = l;
    right = r;
}

void BlowfishBlockCipher::DecryptBlock(std::uint32_t& left, std::uint32_t& right) const {
    std::uint32_t l = left;
    std::uint32_t r = right;
    for (int i = 17; i > 1; --i) {
        l ^= state_.p[i];
        r ^= Round(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= state_.p[1];
    l ^= state_.p[0];
    left = l;
    right = r;
}

void BlowfishBlockCipher::SetKey(const std::uint8_t* key, std::size_t length) {
    state_ = BlowfishInitialState();
    std::size_t next = 0;
    for (std::uint32_t& word : state_.p) {
        std::uint32_t data = 0;
        for (int i = 0; i < 4; ++i) {
            // With a 5-byte key k0 to k4, the first word takes k0 k1 k2 k3 and the second k4 k0 k1
            // k2. A length of zero mixes in zeros and never reads the key.
            data = (data << 8) | (length > 0 ? key[next] : 0);
            next = length > 0 ? (next + 1) % length : 0;
        }
        word ^= data;
    }
    // l and r carry on from the P words into the S-boxes without a reset, and each encryption
    // already uses the entries replaced before it.
    std::uint32_t l = 0;
    std::uint32_t r = 0;
    for (std::size_t i = 0; i < state_.p.size(); i += 2) {
        EncryptBlock(l, r);
        state_.p[i] = l;
        state_.p[i + 1] = r;
    }
    for (auto& box : state_.s) {
        for (std::size_t i = 0; i < box.size(); i += 2) {
            EncryptBlock(l, r);
            box[i] = l;
            box[i + 1] = r;
        }
    }
}
