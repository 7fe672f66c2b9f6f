// What the registry calls share: the process's hives, the handles of opened keys, and the
// steps every call takes (resolving a handle, checking its access, finding its key in the
// newest tree).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/registry_hive.h"
#include "platform/registry/registry_hive_file.h"

namespace platform {

// The rights that change a key or its values.
constexpr REGSAM kKeyWriteRights =
    KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | WRITE_DAC | WRITE_OWNER;

// A key as a handle names it: its hive, its path of folded names from the hive's root,
// the id of the key it was opened on (see RegistryKeyNode::id), and its rights.
struct RegistryKeyRef {
    std::shared_ptr<RegistryHiveFile> hive;
    bool simulatedReadOnly = false;  // a test made the hive read-only
    std::vector<std::u16string> path;
    std::uint64_t id = 0;  // 0 for a hive's root, which is never deleted
    REGSAM access = 0;

    // Whether the process may not change this hive. Asked only by the calls that change a
    // key: reading goes without looking at the hive's folder.
    bool IsReadOnly() const { return simulatedReadOnly || !hive->IsFolderWritable(); }
};

// The key a handle names: ERROR_SUCCESS, ERROR_INVALID_HANDLE, or the error that kept the
// hive from being found (no registry root).
DWORD ResolveRegistryKey(HKEY handle, RegistryKeyRef& key);

// A new handle for the key.
HKEY InsertRegistryKeyHandle(RegistryKeyRef key);

// Closes a handle; predefined hive handles need no closing.
DWORD CloseRegistryKeyHandle(HKEY handle);

// Generic rights mapped to key rights; rights that change nothing here dropped.
REGSAM MapRegistryAccess(REGSAM access);

// The names of a sub-key path ("a\b\c"; a null or empty path has none; one trailing
// backslash is allowed). ERROR_BAD_PATHNAME for an empty name inside the path,
// ERROR_INVALID_PARAMETER for a name longer than a key name may be.
DWORD SplitRegistryPath(const char16_t* subKey, std::vector<std::u16string>& names);

// The node at the path below `root`, or null.
RegistryKeyNode* FindRegistryNode(const RegistryKeyNode& root,
                                  const std::vector<std::u16string>& path);

// The key itself in the tree, or null when it was deleted (even when another key was made
// at its path since).
RegistryKeyNode* FindOpenedKey(const RegistryKeyNode& root, const RegistryKeyRef& key);

// Runs `read` on the handle's key in the newest tree, when the handle holds `needed`.
// ERROR_ACCESS_DENIED without the rights, ERROR_KEY_DELETED when the key is gone.
DWORD ReadRegistryKey(HKEY handle, REGSAM needed,
                      const std::function<DWORD(const RegistryKeyNode& key)>& read);
// The same, for a `read` that also asks the hive (its tree copy, see
// RegistryHiveFile::TreeCopy).
DWORD ReadRegistryKey(
    HKEY handle, REGSAM needed,
    const std::function<DWORD(const RegistryKeyNode& key, const RegistryHiveFile& hive)>& read);

// Runs `change` on the handle's key under the hive's lock and saves what it changed
// (see RegistryHiveFile::Change). ERROR_ACCESS_DENIED without the rights or when the hive
// is read-only, ERROR_KEY_DELETED when the key is gone.
DWORD ChangeRegistryKey(HKEY handle, REGSAM needed,
                        const std::function<DWORD(RegistryKeyNode& key, bool& modified)>& change);

// Copies a name with its terminator into a caller's buffer of `*length` characters and
// sets `*length` to the name's length; ERROR_MORE_DATA when it does not fit.
DWORD CopyRegistryName(std::u16string_view name, char16_t* buffer, DWORD* length);

// The self-relative bytes of a descriptor in either form; ERROR_INVALID_SECURITY_DESCR
// when it is not valid.
DWORD SelfRelativeDescriptorBytes(PSECURITY_DESCRIPTOR descriptor, std::vector<BYTE>& bytes);

}  // namespace platform
