// The security descriptor of a file or folder, made from its owner, group and mode bits.
#include <sys/stat.h>
#include <cerrno>
#include <vector>

#include "platform/accounts.h"
#include "platform/errors.h"
#include "platform/security.h"
#include "platform/text.h"

namespace platform {

namespace {

// Takes the three bits of one class, already shifted down, so 5 gives the read and execute rights.
// Write also brings DELETE.
ACCESS_MASK MaskOfBits(mode_t bits) {
    ACCESS_MASK mask = 0;
    if ((bits & 4) != 0) {
        mask |= FILE_GENERIC_READ;
    }
    if ((bits & 2) != 0) {
        mask |= FILE_GENERIC_WRITE | DELETE;
    }
    if ((bits & 1) != 0) {
        mask |= FILE_GENERIC_EXECUTE;
    }
    return mask;
}

}  // namespace

BOOL GetFileSecurityW(const char16_t* path, SECURITY_INFORMATION information,
                      PSECURITY_DESCRIPTOR descriptor, DWORD length, DWORD* needed) {
    if (path == nullptr || needed == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // stat follows symbolic links, so the descriptor is that of the link's target.
    struct stat status {};
    if (stat(FromUtf16(path, CP_UTF8).c_str(), &status) != 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    SidBytes owner = UserSid(status.st_uid);
    SidBytes group = GroupSid(status.st_gid);
    SidBytes everyone = MakeSid(SECURITY_WORLD_SID_AUTHORITY, {SECURITY_WORLD_RID});
    // Mode 0640 splits into 6, 4 and 0. The owner's extra rights keep that mask nonzero even for
    // mode 0.
    const ACCESS_MASK masks[] = {
        MaskOfBits((status.st_mode >> 6) & 7) | READ_CONTROL | WRITE_DAC | WRITE_OWNER,
        MaskOfBits((status.st_mode >> 3) & 7), MaskOfBits(status.st_mode & 7)};
    SidBytes* const sids[] = {&owner, &group, &everyone};
    DWORD aclSize = sizeof(ACL);
    for (int i = 0; i < 3; ++i) {
        // A class without rights gets no entry. This test must match the one in the filling loop,
        // or the size would not fit the entries.
        aclSize += masks[i] != 0 ? static_cast<DWORD>(8 + sids[i]->size()) : 0;
    }
    // DWORD elements give the list its 4-byte alignment. Dividing loses nothing, as the header,
    // the 8 bytes per entry and the SIDs are all multiples of 4.
    std::vector<DWORD> acl(aclSize / 4);
    InitializeAcl(reinterpret_cast<PACL>(acl.data()), aclSize, ACL_REVISION);
    for (int i = 0; i < 3; ++i) {
        if (masks[i] != 0) {
            AddAccessAllowedAce(reinterpret_cast<PACL>(acl.data()), ACL_REVISION, masks[i],
                                sids[i]->data());
        }
    }
    // This descriptor only points to the local SIDs and list, so it has to be packed into the
    // caller's block before they go out of scope.
    SECURITY_DESCRIPTOR absolute{};
    InitializeSecurityDescriptor(&absolute, SECURITY_DESCRIPTOR_REVISION);
    if ((information & OWNER_SECURITY_INFORMATION) != 0) {
        SetSecurityDescriptorOwner(&absolute, owner.data(), FALSE);
    }
    if ((information & GROUP_SECURITY_INFORMATION) != 0) {
        SetSecurityDescriptorGroup(&absolute, group.data(), FALSE);
    }
    // A part that was not asked for is left out, and the size shrinks with it.
    if ((information & DACL_SECURITY_INFORMATION) != 0) {
        SetSecurityDescriptorDacl(&absolute, TRUE, reinterpret_cast<PACL>(acl.data()), FALSE);
    }
    *needed = length;
    // needed goes in as the buffer's capacity and, if that is too small, comes back as the size
    // required.
    if (!MakeSelfRelativeSD(&absolute, descriptor, needed)) {
        return FALSE;
    }
    *needed = GetSecurityDescriptorLength(descriptor);
    return TRUE;
}

}  // namespace platform
