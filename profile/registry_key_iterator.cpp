// YRegistryKey::Iterator and ::ReverseIterator: the values (with their kinds) or the
// sub-keys of a key, by index.
#include <algorithm>
#include <vector>

#include "profile/registry_store.h"

using namespace platform;

namespace {

// The first name buffer, in characters; it doubles while the call reports ERROR_MORE_DATA,
// up to a bound far above any name the registry allows.
constexpr DWORD kFirstNameLength = 32;
constexpr DWORD kLongestNameLength = 65536;

YProfileValueKind KindOfType(DWORD type) {
    switch (type) {
        case REG_DWORD:
            return YProfileValueDword;
        case REG_SZ:
            return YProfileValueString;
        case REG_BINARY:
            return YProfileValueBinary;
        case REG_MULTI_SZ:
            return YProfileValueMultiString;
        default:
            return YProfileValueOther;
    }
}

// The value or sub-key at `index`; false at the end or on an error.
bool EntryAt(HKEY key, bool values, DWORD index, YUnicodeString& name, YProfileValueKind& kind) {
    if (key == nullptr) {
        return false;
    }
    DWORD capacity = kFirstNameLength;
    std::vector<char16_t> buffer;
    for (;;) {
        buffer.assign(capacity + 1, u'\0');  // one more, so the text always ends
        DWORD length = capacity;
        DWORD type = REG_NONE;
        const LONG result = values ? RegEnumValueW(key, index, buffer.data(), &length, nullptr,
                                                   &type, nullptr, nullptr)
                                   : RegEnumKeyExW(key, index, buffer.data(), &length, nullptr,
                                                   nullptr, nullptr, nullptr);
        if (result == static_cast<LONG>(ERROR_MORE_DATA)) {
            if (capacity >= kLongestNameLength) {
                return false;
            }
            capacity = std::min(2 * std::max(length, capacity), kLongestNameLength);
            continue;
        }
        if (result != static_cast<LONG>(ERROR_SUCCESS)) {
            return false;
        }
        name = YUnicodeString(buffer.data());
        kind = values ? KindOfType(type) : YProfileValueSubKey;
        return true;
    }
}

// The number of values or sub-keys, 0 when it cannot be had.
DWORD CountOf(HKEY key, bool values) {
    DWORD count = 0;
    if (key == nullptr ||
        RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, values ? nullptr : &count, nullptr,
                         nullptr, values ? &count : nullptr, nullptr, nullptr, nullptr,
                         nullptr) != static_cast<LONG>(ERROR_SUCCESS)) {
        return 0;
    }
    return count;
}

}  // namespace

YRegistryKey::Iterator::Iterator(HKEY key, bool values) : Iterator(key, values, 0, 1) {}

YRegistryKey::Iterator::Iterator(HKEY key, bool values, long long first, int step)
    : key_(key), values_(values), index_(first), step_(step) {}

bool YRegistryKey::Iterator::Next(YUnicodeString& name, YProfileValueKind& kind) {
    if (index_ < 0 || !EntryAt(key_, values_, static_cast<DWORD>(index_), name, kind)) {
        return false;
    }
    index_ += step_;
    return true;
}

bool YRegistryKey::Iterator::Next(YUnicodeString& name) {
    YProfileValueKind kind = YProfileValueOther;
    return Next(name, kind);
}

YRegistryKey::ReverseIterator::ReverseIterator(HKEY key, bool values)
    : Iterator(key, values, static_cast<long long>(CountOf(key, values)) - 1, -1) {}
