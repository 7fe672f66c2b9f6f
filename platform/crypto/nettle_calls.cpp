// Opening Nettle on the first digest or sealing and finding the functions they call.
#include "platform/crypto/nettle_calls.h"

#include <mutex>

#include "platform/errors.h"
#include "platform/system_library.h"

namespace platform {

namespace {

// The soname of the Nettle whose headers this is built with (Nettle 3.6 and later).
constexpr char kNettleSoname[] = "libnettle.so.8";

// Loads Nettle at run time and resolves the functions the digests and the sealing need. Nettle()
// does this once per process, and later calls return the same table or report the same failure.
// The && chain here stops at the first name not found, so the table counts as usable only when
// complete.
bool FindCalls(SystemLibrary& library, NettleCalls& calls) {
    return library.Find("nettle_md4_init", calls.md4Init) &&
           library.Find("nettle_md4_update", calls.md4Update) &&
           library.Find("nettle_md4_digest", calls.md4Digest) &&
           library.Find("nettle_md5_init", calls.md5Init) &&
           library.Find("nettle_md5_update", calls.md5Update) &&
           library.Find("nettle_md5_digest", calls.md5Digest) &&
           library.Find("nettle_sha1_init", calls.sha1Init) &&
           library.Find("nettle_sha1_update", calls.sha1Update) &&
           library.Find("nettle_sha1_digest", calls.sha1Digest) &&
           library.Find("nettle_umac64_set_key", calls.umac64SetKey) &&
           library.Find("nettle_umac64_set_nonce", calls.umac64SetNonce) &&
           library.Find("nettle_umac64_update", calls.umac64Update) &&
           library.Find("nettle_umac64_digest", calls.umac64Digest) &&
           library.Find("nettle_gcm_aes256_set_key", calls.gcmAes256SetKey) &&
           library.Find("nettle_gcm_aes256_set_iv", calls.gcmAes256SetIv) &&
           library.Find("nettle_gcm_aes256_update", calls.gcmAes256Update) &&
           library.Find("nettle_gcm_aes256_encrypt", calls.gcmAes256Encrypt) &&
           library.Find("nettle_gcm_aes256_decrypt", calls.gcmAes256Decrypt) &&
           library.Find("nettle_gcm_aes256_digest", calls.gcmAes256Digest) &&
           library.Find("nettle_memeql_sec", calls.memeqlSec);
}

// The library sits beside the pointers found in it, so the two share one lifetime.
struct NettleLibrary {
    SystemLibrary library{kNettleSoname};
    NettleCalls calls{};
    bool loaded = false;
    DWORD error = ERROR_SUCCESS;
};

}  // namespace

const NettleCalls* Nettle() {
    static NettleLibrary nettle;
    static std::once_flag once;
    // Threads that arrive together wait for the first to finish. A failure is kept too: loading is
    // not tried again.
    std::call_once(once, [] {
        if (!nettle.library.Load()) {
            nettle.error = ERROR_MOD_NOT_FOUND;
        } else if (!FindCalls(nettle.library, nettle.calls)) {
            // Some pointers may be filled by now, but loaded stays false and the table is not
            // handed out.
            nettle.error = ERROR_PROC_NOT_FOUND;
        } else {
            nettle.loaded = true;
        }
    });
    if (!nettle.loaded) {
        // Set outside the once block, so each failing call reports the error, not just the first.
        SetLastError(nettle.error);
        return nullptr;
    }
    return &nettle.calls;
}

}  // namespace platform
