// The message digests MD4 (RFC 1320), MD5 (RFC 1321) and SHA-1 (RFC 3174), and the
// message authentication code UMAC-64 over AES-128 (RFC 4418), as one small interface.
//
// MD4 and MD5 are broken as security hashes; they serve fingerprints and the formats that
// name them, not the protection of anything.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/types.h"

namespace platform {

enum class HashAlgorithm { kMd4, kMd5, kSha1, kUmac64 };

inline constexpr std::size_t kUmac64KeySize = 16;
inline constexpr std::size_t kUmac64NonceSize = 8;

class HashComputation {
public:
    // A computation ready for its first Update; null for UMAC-64 without a key, and when
    // the library of the digests cannot be opened (the last error says why). The key
    // (kUmac64KeySize bytes) is used by UMAC-64 only.
    static std::unique_ptr<HashComputation> Create(HashAlgorithm algorithm, const BYTE* key);
    virtual ~HashComputation() = default;

    // 16, 16, 20 or 8 bytes.
    virtual std::size_t DigestSize() const = 0;
    // Starts a new message; a UMAC key stays.
    virtual void Reset() = 0;
    virtual void Update(const void* data, std::size_t length) = 0;
    // Writes DigestSize() bytes and starts a new message. UMAC-64 takes the message's
    // nonce (kUmac64NonceSize bytes); the others ignore it.
    virtual void Finish(BYTE* out, const BYTE* nonce) = 0;
};

}  // namespace platform
