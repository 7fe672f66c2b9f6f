// The decoders of the stored secret forms over arbitrary text: the Blowfish form under each
// cipher type, the encoded form, the older logon-script record and the sealed form (whose
// blob is checked before any key is looked for; no key file exists here).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/string_array.h"
#include "linkdesk/values/blowfish_string.h"
#include "linkdesk/values/encoded_string.h"
#include "linkdesk/values/profile_capi_string.h"
#include "platform/crypto/data_protection.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 14)) {
        return 0;
    }
    static const bool isolated = [] {
        // A key file that cannot exist: the registry and the user's key stay untouched.
        setenv(platform::kProtectKeyFileVariable, "/nonexistent/ondrel-fuzz-key", 1);
        setenv("ONDREL_REGISTRY_ROOT", "/nonexistent/ondrel-fuzz-registry", 1);
        return true;
    }();
    (void)isolated;
    // The bytes as UTF-16 units, so that any character can appear.
    YUnicodeString text;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        text += unit == 0 ? u'0' : unit;
    }
    for (int type : {0, 1, 2}) {
        YBlowfishString reader;
        reader.SetCipherType(type);
        reader.Decrypt(text);
    }
    DecodeProfileString(text);
    int flags = 0;
    YStringArray expects;
    YStringArray sends;
    DecodeSimpleScript(text, &flags, &expects, &sends);
    YProfileCapiString sealed;
    sealed.Unprotect(text);

    // The blob parser directly, on the raw bytes.
    platform::DATA_BLOB in{static_cast<platform::DWORD>(size), const_cast<std::uint8_t*>(data)};
    platform::DATA_BLOB out{0, nullptr};
    platform::CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out);
    return 0;
}
