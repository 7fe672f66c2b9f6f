// YRegistryKey: opening and closing a key, and the operations on the key itself (sub-keys,
// access, security). The value operations are in registry_key_values.cpp.
#include <optional>

#include "foundation/security_descriptor.h"
#include "profile/registry_store.h"

using namespace platform;

namespace {

// What a store's key asks for; a key that falls back to reading has kReadAccess.
constexpr REGSAM kStoreAccess = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;
constexpr REGSAM kReadAccess = KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE;

}  // namespace

YRegistryKey::YRegistryKey(HKEY parent, const YUnicodeString& path, bool readOnly,
                           const YSecurityDescriptor* descriptor)
    : readOnly_(readOnly), access_(kStoreAccess) {
    if (!readOnly_) {
        // A plain record: no descriptor, not inherited. Its length is the record's native
        // size, as it carries a pointer.
        SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
        if (YProfileStoreFactory* factory = GetProfileStoreFactory()) {
            if (const SECURITY_ATTRIBUTES* own = factory->GetSecurityAttributes()) {
                attributes = *own;
            }
        }
        // The copy lends its descriptor to the attributes for the call.
        std::optional<YSecurityDescriptor> copy;
        if (descriptor != nullptr) {
            copy.emplace(*descriptor);
            attributes.lpSecurityDescriptor = copy->GetDescriptor();
        }
        if (Record(RegCreateKeyExW(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access_,
                                   &attributes, &key_, &disposition_))) {
            return;
        }
        key_ = nullptr;
    }
    // Read-only, or no right to create or write here: the existing key for reading.
    access_ = kReadAccess;
    if (!Record(RegOpenKeyExW(parent, path, 0, access_, &key_))) {
        key_ = nullptr;
    }
}

YRegistryKey::YRegistryKey(HKEY parent, const YUnicodeString& path, REGSAM access, DWORD options,
                           const SECURITY_ATTRIBUTES* attributes, bool create)
    : readOnly_(false), access_(access) {
    const LONG result = create ? RegCreateKeyExW(parent, path, 0, nullptr, options, access,
                                                 attributes, &key_, &disposition_)
                               : RegOpenKeyExW(parent, path, 0, access, &key_);
    if (!Record(result)) {
        key_ = nullptr;
    }
}

YRegistryKey::~YRegistryKey() {
    if (key_ != nullptr) {
        RegCloseKey(key_);
    }
}

bool YRegistryKey::Record(LONG result) {
    report_.Reset(static_cast<DWORD>(result));
    return result == static_cast<LONG>(ERROR_SUCCESS);
}

bool YRegistryKey::DeleteSubKey(const YUnicodeString& name) {
    if (name.IsEmpty()) {
        return Record(static_cast<LONG>(ERROR_INVALID_PARAMETER));
    }
    bool nestedDeleted = true;
    {
        YRegistryKey subKey(key_, name, false, nullptr);
        if (subKey.report_.GetCode() != ERROR_SUCCESS) {
            report_.Assign(&subKey.report_);
            return false;
        }
        // Last to first, so that the indexes still to come stay valid.
        ReverseIterator children(subKey.key_, false);
        YUnicodeString child;
        while (nestedDeleted && children.Next(child)) {
            nestedDeleted = subKey.DeleteSubKey(child);
        }
    }
    const bool deleted = Record(RegDeleteKeyW(key_, name));
    return nestedDeleted && deleted;
}

bool YRegistryKey::SubKeyExists(const YUnicodeString& name) {
    HKEY subKey = nullptr;
    if (!Record(RegOpenKeyExW(key_, name, 0, KEY_READ, &subKey))) {
        return false;
    }
    RegCloseKey(subKey);
    return true;
}

bool YRegistryKey::IsWritable() {
    constexpr REGSAM kWrite = KEY_CREATE_SUB_KEY | KEY_SET_VALUE;
    return key_ != nullptr && (access_ & kWrite) == kWrite;
}

bool YRegistryKey::IsHidden(bool) {
    return false;
}

bool YRegistryKey::SetKeySecurity(const SECURITY_ATTRIBUTES* attributes) {
    report_.Reset(ERROR_SUCCESS);
    if (attributes == nullptr) {
        return true;
    }
    HKEY writer = nullptr;
    if (!Record(RegOpenKeyExW(key_, nullptr, 0, WRITE_DAC, &writer))) {
        return false;
    }
    // Attributes without a descriptor have no access list to apply: the call refuses them
    // (ERROR_INVALID_PARAMETER) rather than report a change that was not made.
    Record(RegSetKeySecurity(writer, DACL_SECURITY_INFORMATION, attributes->lpSecurityDescriptor));
    RegCloseKey(writer);
    return report_.GetCode() == ERROR_SUCCESS;
}

std::unique_ptr<YProfilePrivateKey> YRegistryKey::OpenSubKey(
    const YUnicodeString& path, const YSecurityDescriptor* descriptor) {
    return std::make_unique<YRegistryKey>(key_, path, readOnly_, descriptor);
}

std::unique_ptr<YProfilePrivateKeyIterator> YRegistryKey::CreateIterator(bool values) {
    return std::make_unique<Iterator>(key_, values);
}
