// Opening, creating, closing and deleting registry keys.
#include "platform/registry/registry_state.h"

namespace platform {
namespace {

std::vector<std::u16string> FoldedPath(std::vector<std::u16string> path,
                                       const std::vector<std::u16string>& names) {
    for (const std::u16string& name : names) {
        path.push_back(FoldRegistryName(name));
    }
    return path;
}

// A key about to be opened: the handle's key (`parent`), the names below it, and the key
// itself with the rights it is opened with (its id is known once it is found).
struct KeyToOpen {
    RegistryKeyRef parent;
    std::vector<std::u16string> names;
    RegistryKeyRef key;
};

// The first steps of opening `subKey` below `parent`: the path split, the handle resolved,
// the rights decided (write rights on a read-only hive are refused).
DWORD PrepareOpen(HKEY parent, const char16_t* subKey, REGSAM access, KeyToOpen& target) {
    DWORD error = SplitRegistryPath(subKey, target.names);
    if (error == ERROR_SUCCESS) {
        error = ResolveRegistryKey(parent, target.parent);
    }
    if (error != ERROR_SUCCESS) {
        return error;
    }
    target.key = target.parent;
    target.key.access = MapRegistryAccess(access);
    if ((target.key.access & kKeyWriteRights) != 0 && target.key.IsReadOnly()) {
        return ERROR_ACCESS_DENIED;
    }
    target.key.path = FoldedPath(target.parent.path, target.names);
    return target.key.path.size() > kMaxRegistryKeyDepth ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
}

// Whether the key exists in the newest copy of the hive, and its id when it does;
// ERROR_KEY_DELETED when the handle's own key is gone. Takes no write lock, so a
// read-only hive opens its keys.
DWORD LookUpKey(KeyToOpen& target, bool& exists) {
    return target.key.hive->Read([&](const RegistryKeyNode& root) -> DWORD {
        if (FindOpenedKey(root, target.parent) == nullptr) {
            return ERROR_KEY_DELETED;
        }
        const RegistryKeyNode* node = FindRegistryNode(root, target.key.path);
        exists = node != nullptr;
        target.key.id = exists ? node->id : 0;
        return ERROR_SUCCESS;
    });
}

// The handle of the key found or made; a hive's root keeps id 0.
HKEY InsertOpenedKey(KeyToOpen& target) {
    if (target.key.path.empty()) {
        target.key.id = 0;
    }
    return InsertRegistryKeyHandle(std::move(target.key));
}

}  // namespace

LONG RegCreateKeyExW(HKEY key, const char16_t* subKey, DWORD reserved, char16_t* keyClass,
                     DWORD options, REGSAM access, const SECURITY_ATTRIBUTES* attributes,
                     HKEY* result, DWORD* disposition) {
    // Keys carry no class, and every key is kept (the options change nothing).
    static_cast<void>(reserved);
    static_cast<void>(keyClass);
    static_cast<void>(options);
    if (result == nullptr) {
        return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    }
    *result = nullptr;
    KeyToOpen target;
    DWORD error = PrepareOpen(key, subKey, access, target);
    std::vector<BYTE> descriptor;
    if (error == ERROR_SUCCESS && attributes != nullptr &&
        attributes->lpSecurityDescriptor != nullptr) {
        error = SelfRelativeDescriptorBytes(attributes->lpSecurityDescriptor, descriptor);
    }
    bool exists = false;
    if (error == ERROR_SUCCESS) {
        error = LookUpKey(target, exists);
    }
    DWORD created = REG_OPENED_EXISTING_KEY;
    if (error == ERROR_SUCCESS && !exists) {
        error = ChangeRegistryKey(
            key, KEY_CREATE_SUB_KEY, [&](RegistryKeyNode& parent, bool& modified) -> DWORD {
                RegistryKeyNode* node = &parent;
                for (const std::u16string& name : target.names) {
                    RegistryKeyNode* next = node->FindSubKey(name);
                    if (next == nullptr) {
                        next = &node->AddSubKey(name);
                        next->security = descriptor.empty() ? node->security : descriptor;
                        modified = true;
                        created = REG_CREATED_NEW_KEY;
                    }
                    node = next;
                }
                target.key.id = node->id;
                return ERROR_SUCCESS;
            });
    }
    if (error != ERROR_SUCCESS) {
        return static_cast<LONG>(error);
    }
    if (disposition != nullptr) {
        *disposition = created;
    }
    *result = InsertOpenedKey(target);
    return static_cast<LONG>(ERROR_SUCCESS);
}

LONG RegOpenKeyExW(HKEY key, const char16_t* subKey, DWORD options, REGSAM access, HKEY* result) {
    static_cast<void>(options);
    if (result == nullptr) {
        return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    }
    *result = nullptr;
    KeyToOpen target;
    bool exists = false;
    DWORD error = PrepareOpen(key, subKey, access, target);
    if (error == ERROR_SUCCESS) {
        error = LookUpKey(target, exists);
    }
    if (error == ERROR_SUCCESS && !exists) {
        error = ERROR_FILE_NOT_FOUND;
    }
    if (error != ERROR_SUCCESS) {
        return static_cast<LONG>(error);
    }
    *result = InsertOpenedKey(target);
    return static_cast<LONG>(ERROR_SUCCESS);
}

LONG RegCloseKey(HKEY key) {
    return static_cast<LONG>(CloseRegistryKeyHandle(key));
}

LONG RegDeleteKeyW(HKEY key, const char16_t* subKey) {
    if (subKey == nullptr) {
        return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    }
    std::vector<std::u16string> names;
    RegistryKeyRef opened;
    DWORD error = SplitRegistryPath(subKey, names);
    if (error == ERROR_SUCCESS) {
        error = ResolveRegistryKey(key, opened);
    }
    if (error != ERROR_SUCCESS) {
        return static_cast<LONG>(error);
    }
    // An empty path deletes the handle's own key; a hive's root is never deleted. The
    // handle's rights are not asked for: deleting is a right on the key deleted, and keys'
    // descriptors are not enforced.
    std::vector<std::u16string> parentPath = FoldedPath(opened.path, names);
    if (parentPath.empty() || opened.IsReadOnly()) {
        return static_cast<LONG>(ERROR_ACCESS_DENIED);
    }
    // The last name is the key's; the path becomes its parent's.
    const std::u16string name = std::move(parentPath.back());
    parentPath.pop_back();
    error = opened.hive->Change([&](RegistryKeyNode& root, bool& modified) -> DWORD {
        if (FindOpenedKey(root, opened) == nullptr) {
            return ERROR_KEY_DELETED;
        }
        RegistryKeyNode* parent = FindRegistryNode(root, parentPath);
        if (parent == nullptr) {
            return ERROR_FILE_NOT_FOUND;
        }
        const auto found = parent->subKeys.find(name);
        if (found == parent->subKeys.end()) {
            return ERROR_FILE_NOT_FOUND;
        }
        if (!found->second->subKeys.empty()) {
            return ERROR_ACCESS_DENIED;
        }
        parent->subKeys.erase(found);
        modified = true;
        return ERROR_SUCCESS;
    });
    return static_cast<LONG>(error);
}

}  // namespace platform
