// The security descriptors of registry keys: kept per key in self-relative form, given
// whole or in parts. They are stored and handed back; access to keys is decided by the
// rights of the handle, not by these descriptors.
#include <cstring>

#include "platform/registry/registry_state.h"
#include "platform/security.h"

namespace platform {
namespace {

// Reads and replaces the descriptors kept with registry keys. ComposeDescriptor does the work for
// every path: it gathers owner, group, DACL and SACL from one or two sources and flattens them
// into a single block of bytes. Reading composes the requested parts of the stored descriptor over
// nothing, setting composes the caller's parts over the stored ones, and
// SelfRelativeDescriptorBytes takes all parts from the caller's descriptor. Getting and setting go
// through ReadRegistryKey and ChangeRegistryKey, so the handle's rights are checked before a
// descriptor is touched.
constexpr SECURITY_INFORMATION kAllParts = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION |
                                           DACL_SECURITY_INFORMATION | SACL_SECURITY_INFORMATION;

// A self-relative descriptor with the parts named by `information` taken from `from` and
// the others from `base`; either may be null (no parts).
DWORD ComposeDescriptor(PSECURITY_DESCRIPTOR base, PSECURITY_DESCRIPTOR from,
                        SECURITY_INFORMATION information, std::vector<BYTE>& bytes) {
    PreserveLastError keep;
    // This form holds only pointers into base and from, so both must stay alive and unchanged
    // until MakeSelfRelativeSD has copied the parts.
    SECURITY_DESCRIPTOR absolute{};
    InitializeSecurityDescriptor(&absolute, SECURITY_DESCRIPTOR_REVISION);
    // With only DACL_SECURITY_INFORMATION set, the DACL comes from `from` and the other three
    // parts from `base`. A named part that `from` lacks ends up absent; it is not filled in from
    // `base`.
    auto source = [&](SECURITY_INFORMATION part) {
        return (information & part) != 0 ? from : base;
    };
    PSID sid = nullptr;
    PACL acl = nullptr;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    if (PSECURITY_DESCRIPTOR owner = source(OWNER_SECURITY_INFORMATION);
        owner != nullptr && GetSecurityDescriptorOwner(owner, &sid, &defaulted) && sid != nullptr) {
        SetSecurityDescriptorOwner(&absolute, sid, defaulted);
    }
    if (PSECURITY_DESCRIPTOR group = source(GROUP_SECURITY_INFORMATION);
        group != nullptr && GetSecurityDescriptorGroup(group, &sid, &defaulted) && sid != nullptr) {
        SetSecurityDescriptorGroup(&absolute, sid, defaulted);
    }
    // A DACL that is present but null differs from an absent one, so the test is on `present` and
    // a null list is passed on as it is.
    if (PSECURITY_DESCRIPTOR dacl = source(DACL_SECURITY_INFORMATION);
        dacl != nullptr && GetSecurityDescriptorDacl(dacl, &present, &acl, &defaulted) && present) {
        SetSecurityDescriptorDacl(&absolute, TRUE, acl, defaulted);
    }
    if (PSECURITY_DESCRIPTOR sacl = source(SACL_SECURITY_INFORMATION);
        sacl != nullptr && GetSecurityDescriptorSacl(sacl, &present, &acl, &defaulted) && present) {
        SetSecurityDescriptorSacl(&absolute, TRUE, acl, defaulted);
    }
    DWORD length = 0;
    // This call has no buffer and is expected to fail; it is made to learn the length. A length
    // still 0 afterwards means the descriptor could not be converted.
    MakeSelfRelativeSD(&absolute, nullptr, &length);
    bytes.assign(length, 0);
    if (length == 0 || !MakeSelfRelativeSD(&absolute, bytes.data(), &length)) {
        return ERROR_INVALID_SECURITY_DESCR;
    }
    return ERROR_SUCCESS;
}

// The cast is there because the Windows functions take a non-const pointer; ComposeDescriptor only
// reads through it. Null, for a key without a descriptor, composes to one with no parts.
PSECURITY_DESCRIPTOR Stored(const RegistryKeyNode& node) {
    return node.security.empty() ? nullptr : const_cast<BYTE*>(node.security.data());
}

}  // namespace

DWORD SelfRelativeDescriptorBytes(PSECURITY_DESCRIPTOR descriptor, std::vector<BYTE>& bytes) {
    {
        PreserveLastError keep;
        if (!IsValidSecurityDescriptor(descriptor)) {
            return ERROR_INVALID_SECURITY_DESCR;
        }
    }
    return ComposeDescriptor(nullptr, descriptor, kAllParts, bytes);
}

LONG RegGetKeySecurity(HKEY key, SECURITY_INFORMATION information, PSECURITY_DESCRIPTOR descriptor,
                       DWORD* descriptorLength) {
    if (descriptorLength == nullptr) {
        return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    }
    return static_cast<LONG>(
        ReadRegistryKey(key, READ_CONTROL, [&](const RegistryKeyNode& node) -> DWORD {
            std::vector<BYTE> bytes;
            const DWORD error = ComposeDescriptor(nullptr, Stored(node), information, bytes);
            if (error != ERROR_SUCCESS) {
                return error;
            }
            const auto needed = static_cast<DWORD>(bytes.size());
            // A null buffer asks for the size, whatever length was passed. The needed length is
            // stored in both failing cases, so a caller can allocate that much and call again.
            if (descriptor == nullptr || *descriptorLength < needed) {
                *descriptorLength = needed;
                return ERROR_INSUFFICIENT_BUFFER;
            }
            std::memcpy(descriptor, bytes.data(), needed);
            *descriptorLength = needed;
            return ERROR_SUCCESS;
        }));
}

LONG RegSetKeySecurity(HKEY key, SECURITY_INFORMATION information,
                       PSECURITY_DESCRIPTOR descriptor) {
    {
        PreserveLastError keep;
        if (descriptor == nullptr || !IsValidSecurityDescriptor(descriptor)) {
            return static_cast<LONG>(ERROR_INVALID_PARAMETER);
        }
    }
    // The rights follow from the parts being replaced: owner and DACL together need both
    // WRITE_OWNER and WRITE_DAC. If none of the four parts is named, `needed` stays 0 and the call
    // is refused.
    REGSAM needed = 0;
    if ((information & (DACL_SECURITY_INFORMATION | SACL_SECURITY_INFORMATION)) != 0) {
        needed |= WRITE_DAC;
    }
    if ((information & (OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION)) != 0) {
        needed |= WRITE_OWNER;
    }
    if (needed == 0) {
        return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    }
    return static_cast<LONG>(
        ChangeRegistryKey(key, needed, [&](RegistryKeyNode& node, bool& modified) -> DWORD {
            // The result is built in its own vector because Stored points into node.security,
            // which must not change while it is being read. On failure the old descriptor stays
            // and `modified` is not set.
            std::vector<BYTE> bytes;
            const DWORD error = ComposeDescriptor(Stored(node), descriptor, information, bytes);
            if (error == ERROR_SUCCESS) {
                node.security = std::move(bytes);
                modified = true;
            }
            return error;
        }));
}

}  // namespace platform
