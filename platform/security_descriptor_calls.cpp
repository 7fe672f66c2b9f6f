// Security descriptors in their two forms: absolute (pointers to the parts) and
// self-relative (one block, parts at 32-bit offsets), and the conversions between them.
#include <cstddef>
#include <cstring>

#include "platform/errors.h"
#include "platform/security.h"
#include "platform/security_layout.h"

namespace platform {

using namespace security_layout;

namespace {

// The parts of a descriptor of either form.
struct Parts {
    // The pointers own nothing. They lead into the self-relative block or to wherever an absolute
    // descriptor points, and are good only as long as that memory is.
    bool relative = false;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    PSID owner = nullptr;
    PSID group = nullptr;
    PACL sacl = nullptr;
    PACL dacl = nullptr;
};

// The control word sits at byte 2 in both forms, so it can be read before the form is known. The
// caller checks for null first.
bool IsRelative(const void* descriptor) {
    return (ReadWord(static_cast<const BYTE*>(descriptor) + 2) & SE_SELF_RELATIVE) != 0;
}

// Reads the parts; false for a null descriptor or a wrong revision.
bool ReadParts(PSECURITY_DESCRIPTOR descriptor, Parts& parts) {
    // The revision is the first byte in both forms, so this test comes before any choice of form.
    if (descriptor == nullptr ||
        static_cast<const BYTE*>(descriptor)[0] != SECURITY_DESCRIPTOR_REVISION) {
        return false;
    }
    auto* bytes = static_cast<BYTE*>(descriptor);
    parts.control = ReadWord(bytes + 2);
    parts.relative = (parts.control & SE_SELF_RELATIVE) != 0;
    if (parts.relative) {
        // Offsets count from the start of the block, and 0 means that the part is absent. Nothing
        // is compared with a length here, as none is known; IsValidRelativeSecurityDescriptor does
        // that for blocks whose length is given.
        auto at = [&](std::size_t field) -> BYTE* {
            const DWORD offset = ReadDword(bytes + field);
            return offset != 0 ? bytes + offset : nullptr;
        };
        parts.owner = at(offsetof(SECURITY_DESCRIPTOR_RELATIVE, Owner));
        parts.group = at(offsetof(SECURITY_DESCRIPTOR_RELATIVE, Group));
        parts.sacl = reinterpret_cast<PACL>(at(offsetof(SECURITY_DESCRIPTOR_RELATIVE, Sacl)));
        parts.dacl = reinterpret_cast<PACL>(at(offsetof(SECURITY_DESCRIPTOR_RELATIVE, Dacl)));
    } else {
        const auto* absolute = static_cast<const SECURITY_DESCRIPTOR*>(descriptor);
        parts.owner = absolute->Owner;
        parts.group = absolute->Group;
        parts.sacl = absolute->Sacl;
        parts.dacl = absolute->Dacl;
    }
    // The control bit decides whether a list is present, not the pointer, so a leftover pointer
    // without its bit is dropped. The reverse stays visible: bit set and pointer null is a null
    // list.
    if ((parts.control & SE_SACL_PRESENT) == 0) {
        parts.sacl = nullptr;
    }
    if ((parts.control & SE_DACL_PRESENT) == 0) {
        parts.dacl = nullptr;
    }
    return true;
}

// Giving 0 for a missing list lets callers add up sizes without testing each part.
DWORD AclLength(const ACL* acl) {
    return acl != nullptr ? acl->AclSize : 0;
}

// The gate for the setters. It lets through only absolute descriptors, because a self-relative one
// has 32-bit offsets where the setters would store pointers. On failure the error code is already
// set, so callers just return FALSE.
SECURITY_DESCRIPTOR* Absolute(PSECURITY_DESCRIPTOR descriptor) {
    if (descriptor == nullptr ||
        static_cast<const BYTE*>(descriptor)[0] != SECURITY_DESCRIPTOR_REVISION) {
        SetLastError(ERROR_INVALID_SECURITY_DESCR);
        return nullptr;
    }
    if (IsRelative(descriptor)) {
        SetLastError(ERROR_INVALID_SECURITY_DESCR);
        return nullptr;
    }
    return static_cast<SECURITY_DESCRIPTOR*>(descriptor);
}

// The other control bits keep their values. The cast is needed because the operators promote the
// 16-bit word to int.
void SetControl(SECURITY_DESCRIPTOR* descriptor, SECURITY_DESCRIPTOR_CONTROL bits, bool on) {
    descriptor->Control = static_cast<SECURITY_DESCRIPTOR_CONTROL>(
        on ? descriptor->Control | bits : descriptor->Control & ~bits);
}

// A part of a self-relative descriptor of `length` bytes: absent (offset 0) or lying
// whole and aligned inside the block.
bool RelativeSidFits(const BYTE* bytes, ULONG length, std::size_t field) {
    const DWORD offset = ReadDword(bytes + field);
    // The order of the tests matters: offset < length must hold before length - offset is taken,
    // or the unsigned result would wrap. The lower bound keeps a part from overlapping the 20-byte
    // header, so offset 20 can pass, while 16 (inside the header) and 22 (not a multiple of 4)
    // fail.
    return offset == 0 ||
           (offset % 4 == 0 && offset >= sizeof(SECURITY_DESCRIPTOR_RELATIVE) && offset < length &&
            CheckedSidLength(bytes + offset, length - offset) != 0);
}

bool RelativeAclFits(const BYTE* bytes, ULONG length, std::size_t field) {
    const DWORD offset = ReadDword(bytes + field);
    if (offset == 0) {
        return true;
    }
    // A whole ACL header must fit in the rest of the block before its AclSize field may be read
    // below.
    if (offset % 4 != 0 || offset < sizeof(SECURITY_DESCRIPTOR_RELATIVE) || offset >= length ||
        length - offset < sizeof(ACL)) {
        return false;
    }
    const auto* acl = reinterpret_cast<const ACL*>(bytes + offset);
    // The list's own size is held against the remaining bytes first, so IsValidAcl runs only on a
    // list that claims no more than the block has.
    return acl->AclSize <= length - offset && IsValidAcl(const_cast<ACL*>(acl));
}

// The access list of one kind (DACL or SACL: its member and control bits) in and out of a
// descriptor.
BOOL GetAclPart(PSECURITY_DESCRIPTOR descriptor, PACL Parts::*part,
                SECURITY_DESCRIPTOR_CONTROL presentBit, SECURITY_DESCRIPTOR_CONTROL defaultedBit,
                BOOL* present, PACL* acl, BOOL* defaulted) {
    Parts parts;
    // The outputs are written only after every check has passed, so a failed call leaves the
    // caller's variables as they were.
    if (!ReadParts(descriptor, parts) || present == nullptr || acl == nullptr ||
        defaulted == nullptr) {
        SetLastError(ERROR_INVALID_SECURITY_DESCR);
        return FALSE;
    }
    *present = (parts.control & presentBit) != 0 ? TRUE : FALSE;
    *acl = parts.*part;
    *defaulted = (parts.control & defaultedBit) != 0 ? TRUE : FALSE;
    return TRUE;
}

// The list is stored by pointer and not copied, so the caller must keep it alive as long as the
// descriptor uses it.
BOOL SetAclPart(PSECURITY_DESCRIPTOR descriptor, PACL SECURITY_DESCRIPTOR::*part,
                SECURITY_DESCRIPTOR_CONTROL presentBit, SECURITY_DESCRIPTOR_CONTROL defaultedBit,
                BOOL present, PACL acl, BOOL defaulted) {
    SECURITY_DESCRIPTOR* absolute = Absolute(descriptor);
    if (absolute == nullptr) {
        return FALSE;
    }
    // With present FALSE the passed list is ignored and the old pointer cleared. With present TRUE
    // a null acl is accepted and means a null list, which for a DACL is what
    // FileModeFromSecurityAttributes reads as open to everyone.
    absolute->*part = present != FALSE ? acl : nullptr;
    SetControl(absolute, presentBit, present != FALSE);
    // The defaulted bit says something about a list that is there, so it is cleared together with
    // the presence bit.
    SetControl(absolute, defaultedBit, present != FALSE && defaulted != FALSE);
    return TRUE;
}

}  // namespace

// Must run on a fresh descriptor before any setter, since Absolute rejects memory without the
// right revision. The cleared control word has no SE_SELF_RELATIVE bit, which makes the result
// absolute, with no owner, group or lists.
BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, DWORD revision) {
    if (descriptor == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (revision != SECURITY_DESCRIPTOR_REVISION) {
        SetLastError(ERROR_UNKNOWN_REVISION);
        return FALSE;
    }
    *static_cast<SECURITY_DESCRIPTOR*>(descriptor) = SECURITY_DESCRIPTOR{};
    static_cast<SECURITY_DESCRIPTOR*>(descriptor)->Revision = SECURITY_DESCRIPTOR_REVISION;
    return TRUE;
}

// Absent parts count as valid, so a freshly initialized descriptor passes. No length is passed in:
// for a self-relative block the offsets are followed as they stand, and the caller must know that
// they stay inside it.
BOOL IsValidSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor) {
    Parts parts;
    if (!ReadParts(descriptor, parts) || (parts.owner != nullptr && !IsValidSid(parts.owner)) ||
        (parts.group != nullptr && !IsValidSid(parts.group)) ||
        (parts.dacl != nullptr && !IsValidAcl(parts.dacl)) ||
        (parts.sacl != nullptr && !IsValidAcl(parts.sacl))) {
        SetLastError(ERROR_INVALID_SECURITY_DESCR);
        return FALSE;
    }
    return TRUE;
}

BOOL IsValidRelativeSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, ULONG length,
                                       SECURITY_INFORMATION required) {
    const auto* bytes = static_cast<const BYTE*>(descriptor);
    // The chain stops at the first failure, and each test relies on the ones before it: the length
    // covers the header before its fields are read, and the form is known before the fields are
    // taken as offsets.
    bool valid = bytes != nullptr && length >= sizeof(SECURITY_DESCRIPTOR_RELATIVE) &&
                 bytes[0] == SECURITY_DESCRIPTOR_REVISION && IsRelative(descriptor) &&
                 RelativeSidFits(bytes, length, offsetof(SECURITY_DESCRIPTOR_RELATIVE, Owner)) &&
                 RelativeSidFits(bytes, length, offsetof(SECURITY_DESCRIPTOR_RELATIVE, Group)) &&
                 RelativeAclFits(bytes, length, offsetof(SECURITY_DESCRIPTOR_RELATIVE, Sacl)) &&
                 RelativeAclFits(bytes, length, offsetof(SECURITY_DESCRIPTOR_RELATIVE, Dacl));
    if (valid) {
        Parts parts;
        ReadParts(descriptor, parts);
        // Owner and group must really be there if required, but for the lists the presence bit is
        // enough, so a null DACL meets DACL_SECURITY_INFORMATION.
        valid =
            ((required & OWNER_SECURITY_INFORMATION) == 0 || parts.owner != nullptr) &&
            ((required & GROUP_SECURITY_INFORMATION) == 0 || parts.group != nullptr) &&
            ((required & DACL_SECURITY_INFORMATION) == 0 ||
             (parts.control & SE_DACL_PRESENT) != 0) &&
            ((required & SACL_SECURITY_INFORMATION) == 0 || (parts.control & SE_SACL_PRESENT) != 0);
    }
    if (!valid) {
        SetLastError(ERROR_INVALID_SECURITY_DESCR);
        return FALSE;
    }
    return TRUE;
}

// For an absolute descriptor this is the size it would take in self-relative form, not that of its
// own structure; MakeSelfRelativeSD sizes its output by it. A descriptor that cannot be read gives
// 0, and this function sets no error code for it.
DWORD GetSecurityDescriptorLength(PSECURITY_DESCRIPTOR descriptor) {
    Parts parts;
    if (!ReadParts(descriptor, parts)) {
        return 0;
    }
    DWORD length = sizeof(SECURITY_DESCRIPTOR_RELATIVE);
    if (!parts.relative) {
        return length + GetLengthSid(parts.owner) + GetLengthSid(parts.group) +
               AclLength(parts.sacl) + AclLength(parts.dacl);
    }
    const auto* bytes = static_cast<const BYTE*>(descriptor);
    // Parts of a block may stand in any order, with gaps or shared, so the length is the furthest
    // end and not a sum. With a 16-byte owner at 20 and a 28-byte DACL at 36, the ends are 36 and
    // 64, and the length is 64.
    auto extend = [&](const void* part, DWORD partLength) {
        if (part != nullptr) {
            const auto end =
                static_cast<DWORD>(static_cast<const BYTE*>(part) - bytes) + partLength;
            length = end > length ? end : length;
        }
    };
    extend(parts.owner, GetLengthSid(parts.owner));
    extend(parts.group, GetLengthSid(parts.group));
    extend(parts.sacl, AclLength(parts.sacl));
    extend(parts.dacl, AclLength(parts.dacl));
    return length;
}

BOOL GetSecurityDescriptorControl(PSECURITY_DESCRIPTOR descriptor,
                                  SECURITY_DESCRIPTOR_CONTROL* control, DWORD* revision) {
    Parts parts;
    // ReadParts accepts a single revision, which is why the constant can be handed out below in
    // place of the stored byte.
    if (!ReadParts(descriptor, parts) || control == nullptr || revision == nullptr) {
        SetLastError(ERROR_INVALID_SECURITY_DESCR);
        return FALSE;
    }
    *control = parts.control;
    *revision = SECURITY_DESCRIPTOR_REVISION;
    return TRUE;
}

// Hands out a pointer to the descriptor's own SID, not a copy, so it must not outlive the
// descriptor's memory. A missing owner is a success with a null pointer.
BOOL GetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR descriptor, PSID* owner, BOOL* defaulted) {
    Parts parts;
    if (!ReadParts(descriptor, parts) || owner == nullptr || defaulted == nullptr) {
        SetLastError(ERROR_INVALID_SECURITY_DESCR);
        return FALSE;
    }
    *owner = parts.owner;
    *defaulted = (parts.control & SE_OWNER_DEFAULTED) != 0 ? TRUE : FALSE;
    return TRUE;
}

// Keeps the caller's pointer, so the SID must outlive the descriptor. It is not checked here;
// IsValidSecurityDescriptor does that later. A null owner takes the owner out.
BOOL SetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR descriptor, PSID owner, BOOL defaulted) {
    SECURITY_DESCRIPTOR* absolute = Absolute(descriptor);
    if (absolute == nullptr) {
        return FALSE;
    }
    absolute->Owner = owner;
    SetControl(absolute, SE_OWNER_DEFAULTED, defaulted != FALSE);
    return TRUE;
}

// As with the owner, a missing group is reported by a null pointer and TRUE, so callers must test
// the pointer as well as the result.
BOOL GetSecurityDescriptorGroup(PSECURITY_DESCRIPTOR descriptor, PSID* group, BOOL* defaulted) {
    Parts parts;
    if (!ReadParts(descriptor, parts) || group == nullptr || defaulted == nullptr) {
        SetLastError(ERROR_INVALID_SECURITY_DESCR);
        return FALSE;
    }
    *group = parts.group;
    *defaulted = (parts.control & SE_GROUP_DEFAULTED) != 0 ? TRUE : FALSE;
    return TRUE;
}

// The SID stays the caller's, as in SetSecurityDescriptorOwner, and an earlier group is replaced
// without being freed.
BOOL SetSecurityDescriptorGroup(PSECURITY_DESCRIPTOR descriptor, PSID group, BOOL defaulted) {
    SECURITY_DESCRIPTOR* absolute = Absolute(descriptor);
    if (absolute == nullptr) {
        return FALSE;
    }
    absolute->Group = group;
    SetControl(absolute, SE_GROUP_DEFAULTED, defaulted != FALSE);
    return TRUE;
}

// Callers need both present and the pointer: FALSE means no DACL, TRUE with a null pointer a null
// DACL, and TRUE with a list the entries to apply.
BOOL GetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, BOOL* present, PACL* dacl,
                               BOOL* defaulted) {
    return GetAclPart(descriptor, &Parts::dacl, SE_DACL_PRESENT, SE_DACL_DEFAULTED, present, dacl,
                      defaulted);
}

BOOL SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, BOOL present, PACL dacl,
                               BOOL defaulted) {
    return SetAclPart(descriptor, &SECURITY_DESCRIPTOR::Dacl, SE_DACL_PRESENT, SE_DACL_DEFAULTED,
                      present, dacl, defaulted);
}

BOOL GetSecurityDescriptorSacl(PSECURITY_DESCRIPTOR descriptor, BOOL* present, PACL* sacl,
                               BOOL* defaulted) {
    return GetAclPart(descriptor, &Parts::sacl, SE_SACL_PRESENT, SE_SACL_DEFAULTED, present, sacl,
                      defaulted);
}

BOOL SetSecurityDescriptorSacl(PSECURITY_DESCRIPTOR descriptor, BOOL present, PACL sacl,
                               BOOL defaulted) {
    return SetAclPart(descriptor, &SECURITY_DESCRIPTOR::Sacl, SE_SACL_PRESENT, SE_SACL_DEFAULTED,
                      present, sacl, defaulted);
}

BOOL MakeSelfRelativeSD(PSECURITY_DESCRIPTOR absolute, PSECURITY_DESCRIPTOR relative,
                        DWORD* length) {
    Parts parts;
    if (!ReadParts(absolute, parts) || length == nullptr) {
        SetLastError(ERROR_INVALID_SECURITY_DESCR);
        return FALSE;
    }
    // A readable descriptor in the wrong form gets its own error code, apart from the one for a
    // descriptor that cannot be read.
    if (parts.relative) {
        SetLastError(ERROR_BAD_DESCRIPTOR_FORMAT);
        return FALSE;
    }
    const DWORD needed = GetSecurityDescriptorLength(absolute);
    // A call with a null buffer or a short length is the way to ask for the size: the need goes
    // into *length and nothing else is written. On success *length keeps the caller's value.
    if (relative == nullptr || *length < needed) {
        *length = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    auto* bytes = static_cast<BYTE*>(relative);
    // Clearing the block leaves the offsets of absent parts at 0, which ReadParts takes as absent.
    std::memset(bytes, 0, needed);
    bytes[0] = SECURITY_DESCRIPTOR_REVISION;
    // The presence bits are carried over even where no list follows, so a null DACL remains one
    // after the conversion.
    WriteWord(bytes + 2, static_cast<WORD>(parts.control | SE_SELF_RELATIVE));
    // The parts follow the header in the order SACL, DACL, owner, group.
    DWORD offset = sizeof(SECURITY_DESCRIPTOR_RELATIVE);
    // Each part is copied to the running offset, which is then noted in its header field. With no
    // SACL, a 28-byte DACL goes to 20, a 16-byte owner to 48 and a 16-byte group to 64, ending at
    // 80, the length computed above.
    auto place = [&](const void* part, DWORD partLength, std::size_t field) {
        if (part != nullptr) {
            std::memcpy(bytes + offset, part, partLength);
            WriteDword(bytes + field, offset);
            offset += partLength;
        }
    };
    place(parts.sacl, AclLength(parts.sacl), offsetof(SECURITY_DESCRIPTOR_RELATIVE, Sacl));
    place(parts.dacl, AclLength(parts.dacl), offsetof(SECURITY_DESCRIPTOR_RELATIVE, Dacl));
    place(parts.owner, GetLengthSid(parts.owner), offsetof(SECURITY_DESCRIPTOR_RELATIVE, Owner));
    place(parts.group, GetLengthSid(parts.group), offsetof(SECURITY_DESCRIPTOR_RELATIVE, Group));
    return TRUE;
}

BOOL MakeAbsoluteSD(PSECURITY_DESCRIPTOR relative, PSECURITY_DESCRIPTOR absolute,
                    DWORD* absoluteLength, PACL dacl, DWORD* daclLength, PACL sacl,
                    DWORD* saclLength, PSID owner, DWORD* ownerLength, PSID group,
                    DWORD* groupLength) {
    Parts parts;
    if (!ReadParts(relative, parts) || absoluteLength == nullptr || daclLength == nullptr ||
        saclLength == nullptr || ownerLength == nullptr || groupLength == nullptr) {
        SetLastError(ERROR_INVALID_SECURITY_DESCR);
        return FALSE;
    }
    if (!parts.relative) {
        SetLastError(ERROR_BAD_DESCRIPTOR_FORMAT);
        return FALSE;
    }
    // The three arrays share one order: descriptor, DACL, SACL, owner, group. The copies below use
    // the same indexes, so a change of order has to be made in all of these places.
    const DWORD need[] = {sizeof(SECURITY_DESCRIPTOR), AclLength(parts.dacl), AclLength(parts.sacl),
                          GetLengthSid(parts.owner), GetLengthSid(parts.group)};
    DWORD* const have[] = {absoluteLength, daclLength, saclLength, ownerLength, groupLength};
    const void* const buffers[] = {absolute, dacl, sacl, owner, group};
    bool fits = true;
    for (int i = 0; i < 5; ++i) {
        // An absent part needs 0 bytes, and its buffer may then be null.
        fits = fits && *have[i] >= need[i] && (need[i] == 0 || buffers[i] != nullptr);
    }
    if (!fits) {
        // All five sizes are reported, also those that were large enough, so a caller can allocate
        // everything after one failed call. No buffer has been touched yet.
        for (int i = 0; i < 5; ++i) {
            *have[i] = need[i];
        }
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    auto* out = static_cast<SECURITY_DESCRIPTOR*>(absolute);
    *out = SECURITY_DESCRIPTOR{};
    out->Revision = SECURITY_DESCRIPTOR_REVISION;
    // The parts are now pointers, so the self-relative bit has to go; with it set, ReadParts would
    // read them as offsets.
    out->Control = static_cast<SECURITY_DESCRIPTOR_CONTROL>(parts.control & ~SE_SELF_RELATIVE);
    // The result points to the caller's separate buffers, which must live as long as it does.
    // Absent parts keep the null pointers from the reset above.
    if (parts.dacl != nullptr) {
        std::memcpy(dacl, parts.dacl, need[1]);
        out->Dacl = dacl;
    }
    if (parts.sacl != nullptr) {
        std::memcpy(sacl, parts.sacl, need[2]);
        out->Sacl = sacl;
    }
    if (parts.owner != nullptr) {
        std::memcpy(owner, parts.owner, need[3]);
        out->Owner = owner;
    }
    if (parts.group != nullptr) {
        std::memcpy(group, parts.group, need[4]);
        out->Group = group;
    }
    // On success too the lengths become the sizes used, with 0 for each absent part.
    for (int i = 0; i < 5; ++i) {
        *have[i] = need[i];
    }
    return TRUE;
}

}  // namespace platform
