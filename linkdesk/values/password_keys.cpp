// The envelope's keys: the registry settings, else the project's defaults.
#include "linkdesk/values/password_keys.h"

#include <string.h>

#include "profile/policies.h"

using namespace platform;

namespace {

// Supplies the two stored-password keys, each from its policy value or else from the constant
// here. Passwords stored under these defaults can't be opened if the constants change.
constexpr std::array<BYTE, 32> kDefaultInnerKey = {
    0x67, 0xcc, 0x0e, 0x4c, 0x43, 0x56, 0x45, 0x88, 0xcb, 0xa4, 0x54, 0xb3, 0x8c, 0x5a, 0x44, 0xf5,
    0x1c, 0x3f, 0xa9, 0xf4, 0x84, 0x01, 0xfd, 0x5d, 0x9c, 0x79, 0x9a, 0x4b, 0xff, 0x9b, 0x45, 0x44};
constexpr std::array<BYTE, 32> kDefaultOuterKey = {
    0x02, 0x31, 0xd8, 0x63, 0x25, 0x43, 0xf1, 0xb7, 0x1c, 0x9c, 0x2b, 0x63, 0xc8, 0xa6, 0x9b, 0x2c,
    0x73, 0x4f, 0xd8, 0x93, 0x4c, 0x31, 0x40, 0x51, 0x34, 0x4e, 0x94, 0x46, 0x8a, 0x16, 0x59, 0x1a};

// The policy value of exactly the key's size, else the default.
void ReadKey(const char16_t* valueName, const std::array<BYTE, 32>& defaultKey,
             std::array<BYTE, 32>& key) {
    if (!GetPolicyBinary(valueName, key)) {
        key = defaultKey;
    }
}

}  // namespace

StoredPasswordKeys::~StoredPasswordKeys() {
    // A plain memset of memory about to end may be optimized away; explicit_bzero is not.
    explicit_bzero(inner.data(), inner.size());
    explicit_bzero(outer.data(), outer.size());
}

// Each key falls back by itself, so one policy value can be in force beside the other key's
// default.
void GetStoredPasswordKeys(StoredPasswordKeys& keys) {
    ReadKey(kPasswordInnerKeyValue, kDefaultInnerKey, keys.inner);
    ReadKey(kPasswordOuterKeyValue, kDefaultOuterKey, keys.outer);
}
