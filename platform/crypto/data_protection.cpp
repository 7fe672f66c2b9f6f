// Sealing and unsealing: the blob format of data_protection.h over Nettle's AES-256-GCM.
#include "platform/crypto/data_protection.h"

#include <string.h>

#include <cstring>
#include <limits>

#include "platform/crypto/crypt_random.h"
#include "platform/crypto/nettle_calls.h"
#include "platform/crypto/protection_key.h"
#include "platform/errors.h"
#include "platform/security_memory.h"

namespace platform {

namespace {

// Seals a secret into one self-describing blob and opens it again only when the tag proves that
// neither header nor data has changed. Both directions share one layout: the constants below give
// the offsets, sealing writes at them, and ParseBlob checks and maps them before a key is loaded.
// Each direction then takes Nettle's call table and the user's key and runs a SealingContext in a
// fixed order: key, nonce, header, data, tag. Error paths free the blocks allocated so far, and
// the outputs are assigned once nothing else can fail.
constexpr BYTE kMagic[4] = {'O', 'D', 'P', 'B'};
constexpr BYTE kVersion = 1;
constexpr std::size_t kNonceSize = GCM_IV_SIZE;
constexpr std::size_t kTagSize = GCM_DIGEST_SIZE;
// Each offset adds up what lies before it: the nonce starts at 4 + 1 = 5, the description length
// at 5 + 12 = 17, and the description at 17 + 4 = 21, which is also the fixed header's size.
constexpr std::size_t kNonceOffset = sizeof kMagic + 1;
constexpr std::size_t kDescriptionLengthOffset = kNonceOffset + kNonceSize;
constexpr std::size_t kHeaderSize = kDescriptionLengthOffset + 4;
// Descriptions are short names; a larger length marks a damaged blob.
constexpr std::size_t kMaxDescriptionBytes = 4096;

BOOL FailProtection(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// A cipher context that wipes its key schedule when it ends.
struct SealingContext {
    gcm_aes256_ctx gcm{};
    SealingContext(const NettleCalls& nettle, const ProtectionKey& key) {
        nettle.gcmAes256SetKey(&gcm, key.bytes.data());
    }
    SealingContext(const SealingContext&) = delete;
    SealingContext& operator=(const SealingContext&) = delete;
    // A plain memset on an object about to end may be optimised away; explicit_bzero is not.
    ~SealingContext() { explicit_bzero(&gcm, sizeof gcm); }
};

// Shifts fix the byte order whatever the host uses: 10 is stored as 0A 00 00 00.
void PutDword(BYTE* at, DWORD value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<BYTE>(value >> (8 * i));
    }
}

DWORD GetDword(const BYTE* at) {
    DWORD value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | at[i];
    }
    return value;
}

// Counts up to the terminator and leaves it out, so u"label" gives 10; null and empty both give 0.
std::size_t DescriptionBytes(const char16_t* description) {
    std::size_t units = 0;
    while (description != nullptr && description[units] != 0) {
        ++units;
    }
    return units * 2;
}

// The parts of a blob, checked to lie within it.
struct BlobLayout {
    // The pointers borrow from the parsed blob, so a layout is valid only while that buffer lives.
    const BYTE* nonce = nullptr;
    std::size_t descriptionBytes = 0;
    const BYTE* description = nullptr;
    std::size_t headerBytes = 0;  // everything authenticated before the data
    const BYTE* data = nullptr;
    std::size_t dataBytes = 0;
    const BYTE* tag = nullptr;
};

bool ParseBlob(const BYTE* blob, std::size_t size, BlobLayout& layout) {
    // The size test comes first: with at least 21 + 16 = 37 bytes present, the reads of magic,
    // version and length stay inside the blob.
    if (blob == nullptr || size < kHeaderSize + kTagSize ||
        std::memcmp(blob, kMagic, sizeof kMagic) != 0 || blob[sizeof kMagic] != kVersion) {
        return false;
    }
    const std::size_t descriptionBytes = GetDword(blob + kDescriptionLengthOffset);
    // The length is still unauthenticated input here. An odd value cannot be UTF-16, and the
    // subtraction cannot wrap because of the size test above.
    if (descriptionBytes % 2 != 0 || descriptionBytes > kMaxDescriptionBytes ||
        descriptionBytes > size - kHeaderSize - kTagSize) {
        return false;
    }
    layout.nonce = blob + kNonceOffset;
    layout.descriptionBytes = descriptionBytes;
    layout.description = blob + kHeaderSize;
    layout.headerBytes = kHeaderSize + descriptionBytes;
    layout.data = blob + layout.headerBytes;
    // What remains between header and tag is data, possibly none. A 54-byte blob with a 10-byte
    // description has a 31-byte header, 54 - 31 - 16 = 7 data bytes, and its tag at offset 38.
    layout.dataBytes = size - layout.headerBytes - kTagSize;
    layout.tag = layout.data + layout.dataBytes;
    return true;
}

}  // namespace

BOOL CryptProtectData(const DATA_BLOB* in, const char16_t* description, const DATA_BLOB* entropy,
                      void*, void*, DWORD flags, DATA_BLOB* out) {
    // A null data pointer is accepted with a zero count, since empty secrets can be sealed.
    if (in == nullptr || out == nullptr || (in->pbData == nullptr && in->cbData != 0) ||
        entropy != nullptr || (flags & ~CRYPTPROTECT_UI_FORBIDDEN) != 0) {
        return FailProtection(ERROR_INVALID_PARAMETER);
    }
    const std::size_t descriptionBytes = DescriptionBytes(description);
    if (descriptionBytes > kMaxDescriptionBytes) {
        return FailProtection(ERROR_INVALID_PARAMETER);
    }
    const std::size_t headerBytes = kHeaderSize + descriptionBytes;
    const std::size_t total = headerBytes + in->cbData + kTagSize;
    // The blob's size has to fit the DWORD in out->cbData; past this test the cast at the end
    // loses nothing.
    if (total > std::numeric_limits<DWORD>::max()) {
        return FailProtection(ERROR_INVALID_PARAMETER);
    }
    ProtectionKey key;
    const NettleCalls* nettle = Nettle();
    // Nettle is tried first, so a process that cannot encrypt does not create a key file. Both
    // calls leave their own last error.
    if (nettle == nullptr || !LoadProtectionKey(true, key)) {
        return FALSE;
    }
    auto* blob = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, total));
    if (blob == nullptr) {
        return FALSE;
    }
    std::memcpy(blob, kMagic, sizeof kMagic);
    blob[sizeof kMagic] = kVersion;
    // Zero marks a provider that was not acquired, which the release below relies on.
    HCRYPTPROV provider = 0;
    // The nonce must be fresh for each seal: GCM loses its protection when a nonce repeats under
    // one key. It is generated straight into its place in the blob.
    const bool nonceMade =
        CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) &&
        CryptGenRandom(provider, kNonceSize, blob + kNonceOffset);
    if (provider != 0) {
        // Keeps the cause of a failed generation from being overwritten by the release.
        PreserveLastError keep;
        CryptReleaseContext(provider, 0);
    }
    if (!nonceMade) {
        PreserveLastError keep;
        LocalFree(blob);
        return FALSE;
    }
    PutDword(blob + kDescriptionLengthOffset, static_cast<DWORD>(descriptionBytes));
    // A null description has zero bytes, so the loop does not touch the pointer.
    for (std::size_t i = 0; i < descriptionBytes / 2; ++i) {
        blob[kHeaderSize + 2 * i] = static_cast<BYTE>(description[i] & 0xFF);
        blob[kHeaderSize + 2 * i + 1] = static_cast<BYTE>(description[i] >> 8);
    }
    SealingContext context(*nettle, key);
    nettle->gcmAes256SetIv(&context.gcm, kNonceSize, blob + kNonceOffset);
    // The whole header, description included, goes in as authenticated but readable data. One call
    // covers it because Nettle accepts a length that is not a multiple of the block size only in
    // the last such call.
    nettle->gcmAes256Update(&context.gcm, headerBytes, blob);
    nettle->gcmAes256Encrypt(&context.gcm, in->cbData, blob + headerBytes, in->pbData);
    nettle->gcmAes256Digest(&context.gcm, kTagSize, blob + headerBytes + in->cbData);
    out->pbData = blob;
    out->cbData = static_cast<DWORD>(total);
    return TRUE;
}

BOOL CryptUnprotectData(const DATA_BLOB* in, char16_t** description, const DATA_BLOB* entropy,
                        void*, void*, DWORD flags, DATA_BLOB* out) {
    if (in == nullptr || out == nullptr || entropy != nullptr ||
        (flags & ~CRYPTPROTECT_UI_FORBIDDEN) != 0) {
        return FailProtection(ERROR_INVALID_PARAMETER);
    }
    // The blob's structure is checked before any key is read.
    BlobLayout layout;
    // The sizes and pointers used below all come from this check.
    if (!ParseBlob(in->pbData, in->cbData, layout)) {
        return FailProtection(ERROR_INVALID_DATA);
    }
    ProtectionKey key;
    const NettleCalls* nettle = Nettle();
    if (nettle == nullptr || !LoadProtectionKey(false, key)) {
        return FALSE;
    }
    // One byte at least, so that an empty secret still has a block to hand out.
    auto* clear = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, layout.dataBytes + 1));
    if (clear == nullptr) {
        return FALSE;
    }
    BYTE tag[kTagSize];
    {
        // The inner scope wipes the key schedule before the tag is judged.
        SealingContext context(*nettle, key);
        nettle->gcmAes256SetIv(&context.gcm, kNonceSize, layout.nonce);
        nettle->gcmAes256Update(&context.gcm, layout.headerBytes, in->pbData);
        // The clear bytes exist before they are proven genuine, so they must not leave this
        // function until the tag matches.
        nettle->gcmAes256Decrypt(&context.gcm, layout.dataBytes, clear, layout.data);
        nettle->gcmAes256Digest(&context.gcm, kTagSize, tag);
    }
    // The comparison takes the same time wherever the tags differ, which memcmp does not promise.
    if (!nettle->memeqlSec(tag, layout.tag, kTagSize)) {
        explicit_bzero(clear, layout.dataBytes + 1);
        LocalFree(clear);
        return FailProtection(ERROR_INVALID_DATA);
    }
    if (description != nullptr) {
        const std::size_t units = layout.descriptionBytes / 2;
        // Allocated before any output is written, so a failure here leaves the caller's variables
        // as they were. The extra unit holds the terminator.
        auto* text = static_cast<char16_t*>(LocalAlloc(LMEM_FIXED, (units + 1) * 2));
        if (text == nullptr) {
            PreserveLastError keep;
            explicit_bzero(clear, layout.dataBytes + 1);
            LocalFree(clear);
            return FALSE;
        }
        for (std::size_t i = 0; i < units; ++i) {
            // Built byte by byte because the text starts at offset 21, where a char16_t read could
            // be misaligned.
            text[i] = static_cast<char16_t>(layout.description[2 * i] |
                                            (layout.description[2 * i + 1] << 8));
        }
        text[units] = 0;
        *description = text;
    }
    out->pbData = clear;
    out->cbData = static_cast<DWORD>(layout.dataBytes);
    return TRUE;
}

}  // namespace platform
