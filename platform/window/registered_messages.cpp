// Registered message numbers: a fixed hash of the upper-cased name, probing onward when
// another name of the process holds the number.
#include "platform/window/registered_messages.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/errors.h"
#include "platform/text.h"

namespace platform {
namespace {

constexpr UINT kFirst = 0xC000;
constexpr UINT kCount = 0x4000;
constexpr std::size_t kMaxName = 255;

struct MessageNameRegistry {
    std::mutex lock;
    std::unordered_map<std::u16string, UINT> byName;  // upper-cased name
    std::unordered_map<UINT, std::u16string> byNumber;
};

MessageNameRegistry& Names() {
    static MessageNameRegistry* registry = new MessageNameRegistry;  // outlives static destructors
    return *registry;
}

// FNV-1a, 32 bits, over the UTF-16 units as little-endian byte pairs.
DWORD Hash(const std::u16string& name) {
    DWORD hash = 2166136261u;
    for (char16_t unit : name) {
        for (BYTE byte : {static_cast<BYTE>(unit & 0xFF), static_cast<BYTE>(unit >> 8)}) {
            hash ^= byte;
            hash *= 16777619u;
        }
    }
    return hash;
}

}  // namespace

UINT RegisterWindowMessageW(const char16_t* name) {
    if (name == nullptr || name[0] == 0 || wcslen(name) > kMaxName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string key(name);
    for (char16_t& unit : key) {
        unit = towupper(unit);
    }
    MessageNameRegistry& registry = Names();
    std::lock_guard guard(registry.lock);
    if (auto found = registry.byName.find(key); found != registry.byName.end()) {
        return found->second;
    }
    const UINT home = Hash(key) % kCount;
    for (UINT step = 0; step < kCount; ++step) {
        const UINT number = kFirst + (home + step) % kCount;
        if (registry.byNumber.find(number) == registry.byNumber.end()) {
            registry.byNumber.emplace(number, key);
            registry.byName.emplace(std::move(key), number);
            return number;
        }
    }
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

}  // namespace platform
