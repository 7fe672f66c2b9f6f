// Listing a key's sub-keys and telling its counts and largest names and data.
#include <algorithm>
#include <iterator>
#include <string>

#include "platform/registry/registry_state.h"
#include "platform/security.h"

namespace platform {
namespace {

// Keys have no class: the caller's class buffer gets an empty text.
DWORD CopyEmptyClass(char16_t* keyClass, DWORD* classLength) {
    if (keyClass == nullptr) {
        if (classLength != nullptr) {
            *classLength = 0;
        }
        return ERROR_SUCCESS;
    }
    return CopyRegistryName(std::u16string_view(), keyClass, classLength);
}

FILETIME KeyWriteTime(HKEY key) {
    RegistryKeyRef opened;
    if (ResolveRegistryKey(key, opened) != ERROR_SUCCESS) {
        return FILETIME{0, 0};
    }
    return opened.hive->LastWriteTime();
}

// Where this thread's last listing of sub-keys stood: the key (its id in one copy of its
// hive's tree), the index asked for and the folded name found there. Listing a key index
// after index then steps from the last name found instead of counting from the first, so
// that listing all of a key's sub-keys takes time in proportion to their number.
struct SubKeyCursor {
    std::uint64_t treeCopy = 0;
    std::uint64_t keyId = 0;
    DWORD index = 0;
    std::u16string folded;
};

thread_local SubKeyCursor subKeyCursor;

using SubKeyMap = decltype(RegistryKeyNode::subKeys);

// The node's sub-key at `index` of the tree copy `treeCopy`, or the end.
SubKeyMap::const_iterator SubKeyAt(const RegistryKeyNode& node, std::uint64_t treeCopy,
                                   DWORD index) {
    if (index >= node.subKeys.size()) {
        return node.subKeys.end();
    }
    SubKeyCursor& cursor = subKeyCursor;
    SubKeyMap::const_iterator entry;
    if (cursor.treeCopy == treeCopy && cursor.keyId == node.id && index == cursor.index + 1) {
        entry = node.subKeys.upper_bound(cursor.folded);
    } else if (cursor.treeCopy == treeCopy && cursor.keyId == node.id && index == cursor.index) {
        entry = node.subKeys.find(cursor.folded);
    } else {
        entry = std::next(node.subKeys.begin(), index);
    }
    cursor = SubKeyCursor{treeCopy, node.id, index, entry->first};
    return entry;
}

// The length of the self-relative descriptor a key without one is given.
DWORD EmptyDescriptorLength() {
    return static_cast<DWORD>(sizeof(SECURITY_DESCRIPTOR_RELATIVE));
}

}  // namespace

LONG RegEnumKeyExW(HKEY key, DWORD index, char16_t* name, DWORD* nameLength, DWORD* reserved,
                   char16_t* keyClass, DWORD* classLength, FILETIME* lastWriteTime) {
    static_cast<void>(reserved);
    if (name == nullptr || nameLength == nullptr ||
        (keyClass != nullptr && classLength == nullptr)) {
        return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    }
    const DWORD error = ReadRegistryKey(
        key, KEY_ENUMERATE_SUB_KEYS,
        [&](const RegistryKeyNode& node, const RegistryHiveFile& hive) -> DWORD {
            const auto entry = SubKeyAt(node, hive.TreeCopy(), index);
            if (entry == node.subKeys.end()) {
                return ERROR_NO_MORE_ITEMS;
            }
            const DWORD copied = CopyRegistryName(entry->second->name, name, nameLength);
            return copied != ERROR_SUCCESS ? copied : CopyEmptyClass(keyClass, classLength);
        });
    if (error == ERROR_SUCCESS && lastWriteTime != nullptr) {
        *lastWriteTime = KeyWriteTime(key);
    }
    return static_cast<LONG>(error);
}

LONG RegQueryInfoKeyW(HKEY key, char16_t* keyClass, DWORD* classLength, DWORD* reserved,
                      DWORD* subKeys, DWORD* maxSubKeyLength, DWORD* maxClassLength, DWORD* values,
                      DWORD* maxValueNameLength, DWORD* maxValueLength,
                      DWORD* securityDescriptorLength, FILETIME* lastWriteTime) {
    static_cast<void>(reserved);
    if (keyClass != nullptr && classLength == nullptr) {
        return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    }
    auto store = [](DWORD* out, std::size_t value) {
        if (out != nullptr) {
            *out = static_cast<DWORD>(value);
        }
    };
    const DWORD error =
        ReadRegistryKey(key, KEY_QUERY_VALUE, [&](const RegistryKeyNode& node) -> DWORD {
            std::size_t longestKey = 0;
            for (const auto& entry : node.subKeys) {
                longestKey = std::max(longestKey, entry.second->name.size());
            }
            std::size_t longestName = 0;
            std::size_t largestData = 0;
            for (const RegistryValue& value : node.values) {
                longestName = std::max(longestName, value.name.size());
                largestData = std::max(largestData, value.data.size());
            }
            store(subKeys, node.subKeys.size());
            store(maxSubKeyLength, longestKey);
            store(maxClassLength, 0);
            store(values, node.values.size());
            store(maxValueNameLength, longestName);
            store(maxValueLength, largestData);
            store(securityDescriptorLength,
                  node.security.empty() ? EmptyDescriptorLength() : node.security.size());
            return CopyEmptyClass(keyClass, classLength);
        });
    if (error == ERROR_SUCCESS && lastWriteTime != nullptr) {
        *lastWriteTime = KeyWriteTime(key);
    }
    return static_cast<LONG>(error);
}

}  // namespace platform
