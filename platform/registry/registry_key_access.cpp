// The steps every registry call shares: mapping access masks, splitting sub-key paths,
// and reaching a handle's key in the newest tree with its rights checked.
#include <algorithm>

#include "platform/registry/registry_state.h"
#include "platform/security.h"

namespace platform {

// Leads a registry call from its handle to the node in the hive's tree and runs the caller's
// function there. ReadRegistryKey and ChangeRegistryKey resolve the handle, compare its rights
// with those needed, and look the node up by path and id inside the hive's Read or Change. Since
// the lookup is repeated on each call, a key that has gone in the meantime is reported as
// ERROR_KEY_DELETED. The other functions prepare access masks and paths for opening keys and copy
// names out to callers.
REGSAM MapRegistryAccess(REGSAM access) {
    // Generic and view bits are dropped first, so that only concrete rights are left to compare:
    // GENERIC_READ with KEY_SET_VALUE becomes KEY_READ with KEY_SET_VALUE.
    REGSAM mapped = access & ~(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL |
                               MAXIMUM_ALLOWED | KEY_WOW64_32KEY | KEY_WOW64_64KEY);
    if ((access & (GENERIC_READ | GENERIC_EXECUTE)) != 0) {
        mapped |= KEY_READ;
    }
    if ((access & GENERIC_WRITE) != 0) {
        mapped |= KEY_WRITE;
    }
    if ((access & (GENERIC_ALL | MAXIMUM_ALLOWED)) != 0) {
        mapped |= KEY_ALL_ACCESS;
    }
    return mapped;
}

DWORD SplitRegistryPath(const char16_t* subKey, std::vector<std::u16string>& names) {
    names.clear();
    if (subKey == nullptr) {
        return ERROR_SUCCESS;
    }
    std::u16string_view path(subKey);
    if (!path.empty() && path.back() == u'\\') {
        path.remove_suffix(1);
    }
    while (!path.empty()) {
        const std::size_t separator = path.find(u'\\');
        const std::u16string_view name = path.substr(0, separator);
        if (name.empty()) {
            return ERROR_BAD_PATHNAME;
        }
        if (name.size() > kMaxRegistryKeyNameLength) {
            return ERROR_INVALID_PARAMETER;
        }
        names.emplace_back(name);
        if (separator == std::u16string_view::npos) {
            break;
        }
        path.remove_prefix(separator + 1);
    }
    return ERROR_SUCCESS;
}

RegistryKeyNode* FindRegistryNode(const RegistryKeyNode& root,
                                  const std::vector<std::u16string>& path) {
    const RegistryKeyNode* node = &root;
    for (const std::u16string& folded : path) {
        const auto found = node->subKeys.find(folded);
        if (found == node->subKeys.end()) {
            return nullptr;
        }
        node = found->second.get();
    }
    // One lookup serves readers and writers; the result may be changed only when the caller's own
    // root may be, as in ChangeRegistryKey.
    return const_cast<RegistryKeyNode*>(node);
}

RegistryKeyNode* FindOpenedKey(const RegistryKeyNode& root, const RegistryKeyRef& key) {
    RegistryKeyNode* node = FindRegistryNode(root, key.path);
    // Id 0 stands for a hive's root and skips the comparison. Otherwise a node at the same path
    // with another id is not the key that was opened, and counts as gone.
    return node != nullptr && (key.id == 0 || node->id == key.id) ? node : nullptr;
}

DWORD ReadRegistryKey(HKEY handle, REGSAM needed,
                      const std::function<DWORD(const RegistryKeyNode& key)>& read) {
    return ReadRegistryKey(
        handle, needed,
        [&](const RegistryKeyNode& node, const RegistryHiveFile&) -> DWORD { return read(node); });
}

DWORD ReadRegistryKey(
    HKEY handle, REGSAM needed,
    const std::function<DWORD(const RegistryKeyNode& key, const RegistryHiveFile& hive)>& read) {
    RegistryKeyRef key;
    DWORD error = ResolveRegistryKey(handle, key);
    if (error != ERROR_SUCCESS) {
        return error;
    }
    // Every needed bit must be there; holding some of them is not enough.
    if ((key.access & needed) != needed) {
        return ERROR_ACCESS_DENIED;
    }
    return key.hive->Read([&](const RegistryKeyNode& root) -> DWORD {
        const RegistryKeyNode* node = FindOpenedKey(root, key);
        return node == nullptr ? ERROR_KEY_DELETED : read(*node, *key.hive);
    });
}

DWORD ChangeRegistryKey(HKEY handle, REGSAM needed,
                        const std::function<DWORD(RegistryKeyNode& key, bool& modified)>& change) {
    RegistryKeyRef key;
    DWORD error = ResolveRegistryKey(handle, key);
    if (error != ERROR_SUCCESS) {
        return error;
    }
    if ((key.access & needed) != needed || key.IsReadOnly()) {
        return ERROR_ACCESS_DENIED;
    }
    return key.hive->Change([&](RegistryKeyNode& root, bool& modified) -> DWORD {
        RegistryKeyNode* node = FindOpenedKey(root, key);
        return node == nullptr ? ERROR_KEY_DELETED : change(*node, modified);
    });
}

DWORD CopyRegistryName(std::u16string_view name, char16_t* buffer, DWORD* length) {
    if (buffer == nullptr || length == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    // The length counts the closing NUL on the way in but not on the way out: a name of 3 units
    // needs at least 4 and reports 3. When the buffer is too small, neither it nor the length is
    // changed.
    if (*length <= name.size()) {
        return ERROR_MORE_DATA;
    }
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = u'\0';
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

}  // namespace platform
