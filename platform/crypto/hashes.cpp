// The digests over Nettle.
#include "platform/crypto/hashes.h"

#include <nettle/md4.h>
#include <nettle/md5.h>
#include <nettle/sha1.h>
#include <nettle/umac.h>

namespace platform {

namespace {

// One of Nettle's plain hashes: its context and its three calls.
template <class Context, std::size_t Size, void (*Init)(Context*),
          void (*UpdateCall)(Context*, std::size_t, const std::uint8_t*),
          void (*Digest)(Context*, std::size_t, std::uint8_t*)>
class PlainHash final : public HashComputation {
public:
    PlainHash() { Init(&context_); }
    std::size_t DigestSize() const override { return Size; }
    void Reset() override { Init(&context_); }
    void Update(const void* data, std::size_t length) override {
        UpdateCall(&context_, length, static_cast<const std::uint8_t*>(data));
    }
    // Nettle's digest call starts the next message itself.
    void Finish(BYTE* out, const BYTE*) override { Digest(&context_, Size, out); }

private:
    Context context_{};
};

using Md4 =
    PlainHash<md4_ctx, MD4_DIGEST_SIZE, nettle_md4_init, nettle_md4_update, nettle_md4_digest>;
using Md5 =
    PlainHash<md5_ctx, MD5_DIGEST_SIZE, nettle_md5_init, nettle_md5_update, nettle_md5_digest>;
using Sha1 =
    PlainHash<sha1_ctx, SHA1_DIGEST_SIZE, nettle_sha1_init, nettle_sha1_update, nettle_sha1_digest>;

class Umac64 final : public HashComputation {
public:
    explicit Umac64(const BYTE* key) {
        umac64_set_key(&keyed_, key);
        context_ = keyed_;
    }
    std::size_t DigestSize() const override { return UMAC64_DIGEST_SIZE; }
    // The keyed state before any message: the derived keys stay, the hashes restart.
    void Reset() override { context_ = keyed_; }
    void Update(const void* data, std::size_t length) override {
        umac64_update(&context_, length, static_cast<const std::uint8_t*>(data));
    }
    void Finish(BYTE* out, const BYTE* nonce) override {
        umac64_set_nonce(&context_, kUmac64NonceSize, nonce);
        umac64_digest(&context_, UMAC64_DIGEST_SIZE, out);
        context_ = keyed_;
    }

private:
    umac64_ctx keyed_{};
    umac64_ctx context_{};
};

}  // namespace

std::unique_ptr<HashComputation> HashComputation::Create(HashAlgorithm algorithm, const BYTE* key) {
    switch (algorithm) {
        case HashAlgorithm::kMd4:
            return std::make_unique<Md4>();
        case HashAlgorithm::kMd5:
            return std::make_unique<Md5>();
        case HashAlgorithm::kSha1:
            return std::make_unique<Sha1>();
        case HashAlgorithm::kUmac64:
            if (key == nullptr) {
                return nullptr;
            }
            return std::make_unique<Umac64>(key);
    }
    return nullptr;
}

}  // namespace platform
