// CBC (and unchained) Blowfish over 8-byte blocks in either word order.
#include "linkdesk/values/blowfish_ciphers.h"

#include <algorithm>

using namespace platform;

namespace {

// Turns the block cipher into operations on byte buffers. The key calls load the initial vector
// into chain_ and prepare the cipher; Encrypt and Decrypt then pass both to Run, which reads,
// transforms and writes one block at a time. The classes differ in word order, in when the key
// schedule runs and in whether a chain is passed at all. Run updates chain_ in place, so a message
// may be split over several calls if the pieces are whole blocks.
std::uint32_t ReadWord(const BYTE* at, bool bigEndian) {
    if (bigEndian) {
        return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
               (std::uint32_t{at[2]} << 8) | at[3];
    }
    return (std::uint32_t{at[3]} << 24) | (std::uint32_t{at[2]} << 16) |
           (std::uint32_t{at[1]} << 8) | at[0];
}

// The word 0x01020304 is written as 01 02 03 04 in big-endian order and as 04 03 02 01 otherwise,
// the inverse of ReadWord.
void WriteWord(BYTE* at, std::uint32_t word, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        at[i] = static_cast<BYTE>(word >> shift);
    }
}

DWORD WholeBlocks(DWORD destinationLength, DWORD sourceLength) {
    // Integer division drops the remainder: lengths 20 and 31 give 20 / 8 * 8 = 16 bytes, and
    // anything below 8 gives 0.
    return std::min(destinationLength, sourceLength) / 8 * 8;
}

// One pass over whole blocks; `chain` is null for blocks enciphered alone.
DWORD Run(const BlowfishBlockCipher& cipher, std::uint32_t* chain, bool bigEndian, bool encrypt,
          BYTE* destination, DWORD destinationLength, const BYTE* source, DWORD sourceLength) {
    const DWORD n = WholeBlocks(destinationLength, sourceLength);
    for (DWORD offset = 0; offset < n; offset += 8) {
        std::uint32_t left = ReadWord(source + offset, bigEndian);
        std::uint32_t right = ReadWord(source + offset + 4, bigEndian);
        if (encrypt) {
            if (chain != nullptr) {
                left ^= chain[0];
                right ^= chain[1];
            }
            cipher.EncryptBlock(left, right);
            if (chain != nullptr) {
                chain[0] = left;
                chain[1] = right;
            }
        } else {
            // DecryptBlock overwrites its arguments, but the next block must be chained with this
            // block's ciphertext, so that is kept first. Holding it in locals also lets source and
            // destination be the same buffer.
            const std::uint32_t cipherLeft = left;
            const std::uint32_t cipherRight = right;
            cipher.DecryptBlock(left, right);
            if (chain != nullptr) {
                left ^= chain[0];
                right ^= chain[1];
                chain[0] = cipherLeft;
                chain[1] = cipherRight;
            }
        }
        WriteWord(destination + offset, left, bigEndian);
        WriteWord(destination + offset + 4, right, bigEndian);
    }
    return n;
}

}  // namespace

YCipherBlowfish::~YCipherBlowfish() = default;

void YCipherBlowfish::SetEncryptKey(const BYTE* iv, const BYTE* key) {
    chain_[0] = ReadWord(iv, true);
    chain_[1] = ReadWord(iv + 4, true);
    // The length comes from the virtual GetKeyLength, so key must point to at least that many
    // bytes.
    cipher_.SetKey(key, static_cast<std::size_t>(GetKeyLength()));
}

void YCipherBlowfish::SetDecryptKey(const BYTE* iv, const BYTE* key) {
    // Both directions use the same key schedule and starting chain; the direction is chosen by
    // calling Encrypt or Decrypt.
    SetEncryptKey(iv, key);
}

DWORD YCipherBlowfish::Encrypt(BYTE* destination, DWORD destinationLength, const BYTE* source,
                               DWORD sourceLength) {
    return Run(cipher_, chain_, true, true, destination, destinationLength, source, sourceLength);
}

DWORD YCipherBlowfish::Decrypt(BYTE* destination, DWORD destinationLength, const BYTE* source,
                               DWORD sourceLength) {
    return Run(cipher_, chain_, true, false, destination, destinationLength, source, sourceLength);
}

YDeprecatedCipherBlowfish::~YDeprecatedCipherBlowfish() = default;

void YDeprecatedCipherBlowfish::SetEncryptKey(const BYTE* iv, const BYTE* key) {
    chain_[0] = ReadWord(iv, false);
    chain_[1] = ReadWord(iv + 4, false);
    // A later call resets only the chaining value and does not read its key argument, so another
    // key needs a new object.
    if (!keyed_) {
        cipher_.SetKey(key, static_cast<std::size_t>(keyLength_));
        keyed_ = true;
    }
}

void YDeprecatedCipherBlowfish::SetDecryptKey(const BYTE* iv, const BYTE* key) {
    SetEncryptKey(iv, key);
}

DWORD YDeprecatedCipherBlowfish::Encrypt(BYTE* destination, DWORD destinationLength,
                                         const BYTE* source, DWORD sourceLength) {
    // A null chain makes Run treat each block alone; chain_ then keeps the initial vector
    // unchanged.
    return Run(cipher_, Chains() ? chain_ : nullptr, false, true, destination, destinationLength,
               source, sourceLength);
}

DWORD YDeprecatedCipherBlowfish::Decrypt(BYTE* destination, DWORD destinationLength,
                                         const BYTE* source, DWORD sourceLength) {
    return Run(cipher_, Chains() ? chain_ : nullptr, false, false, destination, destinationLength,
               source, sourceLength);
}
