// YSecurityDescriptor: the owned descriptor, its parts and its conversions.
#include "foundation/security_descriptor.h"

#include <cstring>

#include "foundation/handle.h"
#include "foundation/security_names.h"
#include "platform/errors.h"
#include "platform/security_explicit_access.h"
#include "platform/security_memory.h"

using namespace platform;

namespace {

// An empty part stands for an absent one, so it becomes a null pointer here; data() of an empty
// vector need not be null.
void* PartData(std::vector<DWORD>& part) {
    return part.empty() ? nullptr : part.data();
}

}  // namespace

// InitializeSecurityDescriptor gives the absolute form with no owner, group or access lists. The
// report is touched only if that fails.
YSecurityDescriptor::YSecurityDescriptor() {
    if (!InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION)) {
        Reset(GetLastError());
    }
}

// The copied descriptor_ still points into the other object's vectors until Repoint runs. Without
// that last step it would dangle as soon as the other object changed or died. The rights table is
// shared by pointer and must outlive both objects.
YSecurityDescriptor::YSecurityDescriptor(const YSecurityDescriptor& other)
    : YReportMessageParams(other),
      descriptor_(other.descriptor_),
      owner_(other.owner_),
      group_(other.group_),
      dacl_(other.dacl_),
      sacl_(other.sacl_),
      rights_(other.rights_) {
    Repoint();
}

YSecurityDescriptor& YSecurityDescriptor::operator=(const YSecurityDescriptor& other) {
    // On self-assignment the parts are already in place, so nothing is copied or repointed.
    if (this != &other) {
        YReportMessageParams::operator=(other);
        descriptor_ = other.descriptor_;
        owner_ = other.owner_;
        group_ = other.group_;
        dacl_ = other.dacl_;
        sacl_ = other.sacl_;
        rights_ = other.rights_;
        Repoint();
    }
    return *this;
}

YSecurityDescriptor::~YSecurityDescriptor() = default;

// Has to run after a change that may move the bytes of a part. It sets the four addresses only and
// leaves the Control flags alone, so a DACL that is present but null keeps that meaning.
void YSecurityDescriptor::Repoint() {
    descriptor_.Owner = PartData(owner_);
    descriptor_.Group = PartData(group_);
    descriptor_.Dacl = static_cast<PACL>(PartData(dacl_));
    descriptor_.Sacl = static_cast<PACL>(PartData(sacl_));
}

// Returns false so that a caller can record the error and leave in one statement.
bool YSecurityDescriptor::Fail(DWORD error) {
    Reset(error);
    return false;
}

// The length is rounded up to whole DWORDs: 28 bytes take 7 elements, 30 take 8 with two zero
// bytes at the end. A null source leaves the part empty and its length is ignored.
bool YSecurityDescriptor::CopyPart(const void* source, DWORD length, Part& part) {
    part.clear();
    if (source != nullptr) {
        part.resize((length + 3) / 4);
        std::memcpy(part.data(), source, length);
    }
    return true;
}

bool YSecurityDescriptor::Assign(PSECURITY_DESCRIPTOR descriptor) {
    Reset(ERROR_SUCCESS);
    // The object's own descriptor is already held; only the report is reset.
    if (descriptor == &descriptor_) {
        return true;
    }
    // The control word tells which form the caller passed. A self-relative descriptor holds
    // offsets where an absolute one holds pointers, so each form needs its own way of copying.
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (!GetSecurityDescriptorControl(descriptor, &control, &revision)) {
        return Fail(GetLastError());
    }
    return (control & SE_SELF_RELATIVE) != 0
               ? AssignRelative(descriptor)
               : AssignAbsolute(static_cast<SECURITY_DESCRIPTOR*>(descriptor));
}

bool YSecurityDescriptor::AssignRelative(PSECURITY_DESCRIPTOR source) {
    SECURITY_DESCRIPTOR absolute{};
    // The first call passes no buffers and is expected to fail with ERROR_INSUFFICIENT_BUFFER,
    // leaving the needed size of each part in sizes. Any other outcome is reported as an error.
    DWORD absoluteLength = 0;
    DWORD sizes[4] = {};  // DACL, SACL, owner, group
    if (MakeAbsoluteSD(source, nullptr, &absoluteLength, nullptr, &sizes[0], nullptr, &sizes[1],
                       nullptr, &sizes[2], nullptr, &sizes[3]) ||
        GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        return Fail(GetLastError() != ERROR_SUCCESS ? GetLastError()
                                                    : ERROR_INVALID_SECURITY_DESCR);
    }
    // The parts are built in locals, so a failure in the second call leaves the held descriptor as
    // it was. A size of 0 gives an empty vector, and so a null pointer for that part.
    Part parts[4];
    for (int i = 0; i < 4; ++i) {
        parts[i].resize((sizes[i] + 3) / 4);
    }
    absoluteLength = sizeof absolute;
    if (!MakeAbsoluteSD(source, &absolute, &absoluteLength, static_cast<PACL>(PartData(parts[0])),
                        &sizes[0], static_cast<PACL>(PartData(parts[1])), &sizes[1],
                        PartData(parts[2]), &sizes[2], PartData(parts[3]), &sizes[3])) {
        return Fail(GetLastError());
    }
    // The indexes follow the order of sizes. Repoint then sets the descriptor's addresses from the
    // members, which now own the bytes.
    dacl_ = std::move(parts[0]);
    sacl_ = std::move(parts[1]);
    owner_ = std::move(parts[2]);
    group_ = std::move(parts[3]);
    descriptor_ = absolute;
    Repoint();
    return true;
}

bool YSecurityDescriptor::AssignAbsolute(SECURITY_DESCRIPTOR* source) {
    if (!IsValidSecurityDescriptor(source)) {
        return Fail(GetLastError());
    }
    // Copying into locals first keeps the members intact until every copy is made, which also
    // matters if the source's pointers lead into this object's own parts.
    Part owner;
    Part group;
    Part dacl;
    Part sacl;
    CopyPart(source->Owner, GetLengthSid(source->Owner), owner);
    CopyPart(source->Group, GetLengthSid(source->Group), group);
    // A list counts only when its present flag is set; a pointer left in the field without the
    // flag is not copied. A present but null DACL gives an empty part and keeps its flag.
    const bool daclPresent = (source->Control & SE_DACL_PRESENT) != 0;
    const bool saclPresent = (source->Control & SE_SACL_PRESENT) != 0;
    CopyPart(daclPresent ? source->Dacl : nullptr,
             source->Dacl != nullptr ? source->Dacl->AclSize : 0, dacl);
    CopyPart(saclPresent ? source->Sacl : nullptr,
             source->Sacl != nullptr ? source->Sacl->AclSize : 0, sacl);
    SECURITY_DESCRIPTOR fresh{};
    InitializeSecurityDescriptor(&fresh, SECURITY_DESCRIPTOR_REVISION);
    // The present and defaulted flags go with their parts.
    fresh.Control = static_cast<SECURITY_DESCRIPTOR_CONTROL>(
        source->Control & (SE_OWNER_DEFAULTED | SE_GROUP_DEFAULTED | SE_DACL_PRESENT |
                           SE_DACL_DEFAULTED | SE_SACL_PRESENT | SE_SACL_DEFAULTED));
    owner_ = std::move(owner);
    group_ = std::move(group);
    dacl_ = std::move(dacl);
    sacl_ = std::move(sacl);
    descriptor_ = fresh;
    Repoint();
    return true;
}

bool YSecurityDescriptor::AssignSelfRelative(const void* bytes, DWORD length) {
    Reset(ERROR_SUCCESS);
    if (bytes == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    // The bytes may come at any address, so they are copied into DWORD-aligned storage, and the
    // check runs on that copy. For a length of 5 the buffer has 8 bytes, but the check still gets
    // 5, so padding is never taken for data. A length of 0 leaves the copy empty and is refused.
    Part copy((length + 3) / 4);
    if (length != 0) {
        std::memcpy(copy.data(), bytes, length);
    }
    if (copy.empty() || !IsValidRelativeSecurityDescriptor(copy.data(), length, 0)) {
        return Fail(ERROR_INVALID_SECURITY_DESCR);
    }
    return Assign(copy.data());
}

bool YSecurityDescriptor::ReadFromFile(const YUnicodeString& path,
                                       SECURITY_INFORMATION information) {
    Reset(ERROR_SUCCESS);
    // The first call only asks for the size. If the descriptor grows before the second call, that
    // call fails and its error is reported; there is no retry.
    DWORD needed = 0;
    if (GetFileSecurityW(path, information, nullptr, 0, &needed) ||
        GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        return Fail(GetLastError() != ERROR_SUCCESS ? GetLastError()
                                                    : ERROR_INVALID_SECURITY_DESCR);
    }
    Part buffer((needed + 3) / 4);
    if (!GetFileSecurityW(path, information, buffer.data(), needed, &needed)) {
        return Fail(GetLastError());
    }
    // The buffer is local, which is enough because Assign makes its own copies.
    return Assign(buffer.data());
}

PSECURITY_DESCRIPTOR YSecurityDescriptor::MakeSelfRelative() {
    Reset(ERROR_SUCCESS);
    // The same variable then tells MakeSelfRelativeSD how large the buffer is.
    DWORD length = GetSecurityDescriptorLength(&descriptor_);
    PSECURITY_DESCRIPTOR relative = LocalAlloc(LPTR, length);
    if (relative == nullptr) {
        Fail(GetLastError());
        return nullptr;
    }
    if (!MakeSelfRelativeSD(&descriptor_, relative, &length)) {
        // The error is recorded before LocalFree, which could change the last error.
        Fail(GetLastError());
        LocalFree(relative);
        return nullptr;
    }
    return relative;
}

bool YSecurityDescriptor::SetOwner(PSID sid) {
    Reset(ERROR_SUCCESS);
    // Also covers clearing an owner that is not set. The report has been reset by then, so it
    // reads as success.
    if (sid == descriptor_.Owner) {
        return true;
    }
    // The SID is checked first because its length is then taken from its own header.
    if (sid != nullptr && !IsValidSid(sid)) {
        return Fail(ERROR_INVALID_SID);
    }
    Part copy;
    CopyPart(sid, GetLengthSid(sid), copy);
    owner_ = std::move(copy);
    // The address is taken after the move, when owner_ holds the final bytes. FALSE clears the
    // defaulted flag.
    SetSecurityDescriptorOwner(&descriptor_, PartData(owner_), FALSE);
    return true;
}

// Follows the same steps as SetOwner, on the group.
bool YSecurityDescriptor::SetGroup(PSID sid) {
    Reset(ERROR_SUCCESS);
    if (sid == descriptor_.Group) {
        return true;
    }
    if (sid != nullptr && !IsValidSid(sid)) {
        return Fail(ERROR_INVALID_SID);
    }
    Part copy;
    CopyPart(sid, GetLengthSid(sid), copy);
    group_ = std::move(copy);
    SetSecurityDescriptorGroup(&descriptor_, PartData(group_), FALSE);
    return true;
}

bool YSecurityDescriptor::SetDacl(PACL acl) {
    Reset(ERROR_SUCCESS);
    // A null argument changes nothing only if no DACL is marked present. A present null DACL,
    // which grants everyone full access, must go on to the call below so that its present flag is
    // cleared.
    if (acl == descriptor_.Dacl &&
        (acl != nullptr || (descriptor_.Control & SE_DACL_PRESENT) == 0)) {
        return true;
    }
    if (acl != nullptr && !IsValidAcl(acl)) {
        return Fail(ERROR_INVALID_ACL);
    }
    Part copy;
    // AclSize covers the header and all entries, so one copy takes the whole list.
    CopyPart(acl, acl != nullptr ? acl->AclSize : 0, copy);
    dacl_ = std::move(copy);
    SetSecurityDescriptorDacl(&descriptor_, acl != nullptr ? TRUE : FALSE,
                              static_cast<PACL>(PartData(dacl_)), FALSE);
    return true;
}

bool YSecurityDescriptor::SetCurrentUserDacl(YUnicodeString& userSid) {
    Reset(ERROR_SUCCESS);
    HANDLE token = nullptr;
    if (!OpenProcessToken(kCurrentProcessPseudoHandle, TOKEN_QUERY, &token)) {
        return Fail(GetLastError());
    }
    YHandle tokenOwner(token);
    DWORD needed = 0;
    if (GetTokenInformation(token, TokenUser, nullptr, 0, &needed) ||
        GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        return Fail(GetLastError());
    }
    Part user((needed + 3) / 4);
    if (!GetTokenInformation(token, TokenUser, user.data(), needed, &needed)) {
        return Fail(GetLastError());
    }
    // The buffer is aligned for DWORDs only, while a pointer may need 8 bytes, so the SID pointer
    // is copied out bytewise. It points into user, which must stay alive while it is used.
    PSID sid = nullptr;
    std::memcpy(&sid, reinterpret_cast<const BYTE*>(user.data()) + offsetof(TOKEN_USER, User.Sid),
                sizeof sid);
    userSid = SidToString(sid);

    // The entry names its account through the predefined CURRENT_USER; the SID read above serves
    // only as the returned text. With no old list passed in, the new list holds this entry alone.
    EXPLICIT_ACCESS_W access{};
    BuildExplicitAccessWithNameW(&access, u"CURRENT_USER", GENERIC_ALL, SET_ACCESS,
                                 SUB_CONTAINERS_AND_OBJECTS_INHERIT);
    PACL acl = nullptr;
    const DWORD error = SetEntriesInAclW(1, &access, nullptr, &acl);
    if (error != ERROR_SUCCESS) {
        return Fail(error);
    }
    // SetDacl keeps its own copy, so the list from SetEntriesInAclW is freed whether or not it
    // succeeded.
    const bool set = SetDacl(acl);
    LocalFree(acl);
    return set;
}
