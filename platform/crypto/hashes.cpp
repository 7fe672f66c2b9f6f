// The digests over Nettle.
#include "platform/crypto/hashes.h"

#include "platform/crypto/nettle_calls.h"

namespace platform {

namespace {

// One of Nettle's plain hashes: its context and its three calls.
template <class Context, std::size_t Size>
class PlainHash final : public HashComputation {
public:
    using InitCall = void (*)(Context*);
    using UpdateCall = void (*)(Context*, std::size_t, const std::uint8_t*);
    using DigestCall = void (*)(Context*, std::size_t, std::uint8_t*);

    // Wraps Nettle's hash functions as HashComputation objects, so callers feed and finish any
    // digest the same way. Create picks the algorithm and hands PlainHash the three calls for its
    // context type, while Umac64 keeps the call table and a keyed state. The constructors leave
    // each object ready for Update, and Finish leaves it ready for the next message. The context
    // is mutable state without a lock, so one object serves one message at a time.
    PlainHash(InitCall init, UpdateCall update, DigestCall digest)
        : init_(init), update_(update), digest_(digest) {
        init_(&context_);
    }
    std::size_t DigestSize() const override { return Size; }
    void Reset() override { init_(&context_); }
    void Update(const void* data, std::size_t length) override {
        // Nettle takes the length before the data, the reverse of this interface.
        update_(&context_, length, static_cast<const std::uint8_t*>(data));
    }
    // Nettle's digest call starts the next message itself.
    void Finish(BYTE* out, const BYTE*) override { digest_(&context_, Size, out); }

private:
    InitCall init_;
    UpdateCall update_;
    DigestCall digest_;
    Context context_{};
};

// Holds two states: one fixed after keying and one that absorbs the message. Copying the first
// over the second restarts a message without deriving the keys again.
class Umac64 final : public HashComputation {
public:
    Umac64(const NettleCalls& nettle, const BYTE* key) : nettle_(nettle) {
        nettle_.umac64SetKey(&keyed_, key);
        context_ = keyed_;
    }
    std::size_t DigestSize() const override { return UMAC64_DIGEST_SIZE; }
    // The keyed state before any message: the derived keys stay, the hashes restart.
    void Reset() override { context_ = keyed_; }
    void Update(const void* data, std::size_t length) override {
        nettle_.umac64Update(&context_, length, static_cast<const std::uint8_t*>(data));
    }
    void Finish(BYTE* out, const BYTE* nonce) override {
        // The nonce must be set before the digest call, which mixes it into the tag. A nonce must
        // not serve two messages under one key.
        nettle_.umac64SetNonce(&context_, kUmac64NonceSize, nonce);
        nettle_.umac64Digest(&context_, UMAC64_DIGEST_SIZE, out);
        // Drops the message and its nonce together.
        context_ = keyed_;
    }

private:
    const NettleCalls& nettle_;
    umac64_ctx keyed_{};
    umac64_ctx context_{};
};

}  // namespace

std::unique_ptr<HashComputation> HashComputation::Create(HashAlgorithm algorithm, const BYTE* key) {
    const NettleCalls* nettle = Nettle();
    // All algorithms share one library, so a failed load rules out each of them.
    if (nettle == nullptr) {
        return nullptr;
    }
    switch (algorithm) {
        case HashAlgorithm::kMd4:
            return std::make_unique<PlainHash<md4_ctx, MD4_DIGEST_SIZE>>(
                nettle->md4Init, nettle->md4Update, nettle->md4Digest);
        case HashAlgorithm::kMd5:
            return std::make_unique<PlainHash<md5_ctx, MD5_DIGEST_SIZE>>(
                nettle->md5Init, nettle->md5Update, nettle->md5Digest);
        case HashAlgorithm::kSha1:
            return std::make_unique<PlainHash<sha1_ctx, SHA1_DIGEST_SIZE>>(
                nettle->sha1Init, nettle->sha1Update, nettle->sha1Digest);
        case HashAlgorithm::kUmac64:
            if (key == nullptr) {
                return nullptr;
            }
            return std::make_unique<Umac64>(*nettle, key);
    }
    // Reached only by a value outside the enumerators.
    return nullptr;
}

}  // namespace platform
