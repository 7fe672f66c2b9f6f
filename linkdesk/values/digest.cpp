// The digest handles over the platform's hash computations.
#include "linkdesk/values/digest.h"

#include <memory>
#include <new>

#include "platform/crypto/hashes.h"

using namespace platform;

// Wraps the platform's hash computations in a handle that callers create, reset, update, finish
// and free. CreateDigest picks the algorithm and fills the state; the reset, update and finish
// calls test for a missing state first, so a handle whose creation failed keeps answering -1. The
// type is kept because FinishDigest needs it to demand a nonce for UMAC-64.
struct DigestContext {
    int type = 0;
    std::unique_ptr<HashComputation> state;  // null when creation failed
};

int CreateDigest(DigestContext** context, int type, const void* key) {
    if (context == nullptr) {
        return -1;
    }
    // A failed allocation gives a null handle and -1 instead of an exception. Otherwise the handle
    // is handed out before the type is examined, so the caller must free it even after -1.
    auto* made = new (std::nothrow) DigestContext;
    *context = made;
    if (made == nullptr) {
        return -1;
    }
    made->type = type;
    const auto* keyBytes = static_cast<const BYTE*>(key);
    switch (type) {
        case kDigestMd4:
            made->state = HashComputation::Create(HashAlgorithm::kMd4, nullptr);
            break;
        case kDigestMd5:
            made->state = HashComputation::Create(HashAlgorithm::kMd5, nullptr);
            break;
        case kDigestSha1:
            made->state = HashComputation::Create(HashAlgorithm::kSha1, nullptr);
            break;
        case kDigestUmac64:
            made->state = HashComputation::Create(HashAlgorithm::kUmac64, keyBytes);
            break;
        default:
            break;
    }
    return made->state != nullptr ? 0 : -1;
}

int ResetDigest(DigestContext* context) {
    if (context == nullptr || context->state == nullptr) {
        return -1;
    }
    context->state->Reset();
    return 0;
}

int UpdateDigest(DigestContext* context, const void* data, unsigned length) {
    // Null data is accepted with a length of 0, which adds nothing to the message.
    if (context == nullptr || context->state == nullptr || (data == nullptr && length != 0)) {
        return -1;
    }
    context->state->Update(data, length);
    return 0;
}

int FinishDigest(DigestContext* context, void* out, unsigned* length, const void* nonce) {
    if (context == nullptr || context->state == nullptr || out == nullptr || length == nullptr) {
        return -1;
    }
    // On entry *length is the room in out, on success the size written. SHA-1 with *length at 16
    // returns -1, as 16 is below 20, and leaves it at 16.
    const std::size_t size = context->state->DigestSize();
    if (*length < size || (context->type == kDigestUmac64 && nonce == nullptr)) {
        return -1;
    }
    context->state->Finish(static_cast<BYTE*>(out), static_cast<const BYTE*>(nonce));
    *length = static_cast<unsigned>(size);
    return 0;
}

void FreeDigest(DigestContext* context) {
    delete context;
}
