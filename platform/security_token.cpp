// Access tokens: the calling process's user and group as SIDs.
#include <unistd.h>
#include <cstring>
#include <memory>

#include "platform/accounts.h"
#include "platform/errors.h"
#include "platform/security.h"

namespace platform {

namespace {

// A token of the process: its effective user and group when it was opened.
class TokenObject final : public KernelObject {
public:
    // Both SIDs are taken once, here, and are const, so later queries on the same token give the
    // same answers even if the process changes its identity.
    TokenObject() : user(CurrentUserSid()), group(CurrentGroupSid()) {}
    const SidBytes user;
    const SidBytes group;
};

// Writes a record of one SID pointer followed by the SID itself.
BOOL WriteSidRecord(const SidBytes& sid, void* information, DWORD length, DWORD* returnLength,
                    std::size_t recordSize, std::size_t pointerOffset) {
    // Rounds the record size up to a multiple of 8, where the SID then starts: 12 gives (12 + 7) &
    // ~7 = 16, and 16 stays 16.
    const std::size_t sidOffset = (recordSize + 7) & ~static_cast<std::size_t>(7);
    const auto needed = static_cast<DWORD>(sidOffset + sid.size());
    *returnLength = needed;
    // The needed length is already stored, so a caller can ask first with a null buffer, allocate
    // that many bytes and call again.
    if (information == nullptr || length < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    auto* bytes = static_cast<BYTE*>(information);
    // Clears the whole record, so padding and fields other than the pointer read as zero.
    std::memset(bytes, 0, sidOffset);
    std::memcpy(bytes + sidOffset, sid.data(), sid.size());
    PSID pointer = bytes + sidOffset;
    // The pointer refers into the caller's own buffer, so it holds only while that buffer stays in
    // place; a byte copy of the record still points here.
    std::memcpy(bytes + pointerOffset, &pointer, sizeof pointer);
    return TRUE;
}

}  // namespace

BOOL OpenProcessToken(HANDLE process, DWORD, HANDLE* token) {
    if (token == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *token = nullptr;
    // Only the pseudo handle of the calling process is accepted, since a TokenObject can describe
    // no other process.
    if (process != kCurrentProcessPseudoHandle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *token = InsertHandle(std::make_shared<TokenObject>());
    return *token != nullptr ? TRUE : FALSE;
}

BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind, void* information,
                         DWORD length, DWORD* returnLength) {
    const auto object = LookupHandleAs<TokenObject>(token);
    if (!object) {
        return FALSE;
    }
    if (returnLength == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    switch (kind) {
        case TokenUser:
            return WriteSidRecord(object->user, information, length, returnLength,
                                  sizeof(TOKEN_USER), offsetof(TOKEN_USER, User.Sid));
        // The owner is reported as the same SID as the user.
        case TokenOwner:
            return WriteSidRecord(object->user, information, length, returnLength,
                                  sizeof(TOKEN_OWNER), offsetof(TOKEN_OWNER, Owner));
        case TokenPrimaryGroup:
            return WriteSidRecord(object->group, information, length, returnLength,
                                  sizeof(TOKEN_PRIMARY_GROUP),
                                  offsetof(TOKEN_PRIMARY_GROUP, PrimaryGroup));
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
}

}  // namespace platform
