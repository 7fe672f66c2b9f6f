// YSid and YDomainInfo.
#include "foundation/security_account_sids.h"

#include <cstring>

#include "foundation/security_lsa_policy.h"
#include "platform/errors.h"

using namespace platform;

// Builds SIDs as owned copies and supplies the domain SIDs that a bare relative id is appended to.
// The constructors from parts go through Build, which lets the system assemble the SID, and then
// Assign, which copies it into the object's own storage. Failures throw nothing: they leave the
// SID empty and an error code in the object's report. The domain data is queried once per process
// and shared.
YSid::YSid() = default;

// Appends the relative id as one more sub-authority: a domain SID with 4 of them gives a SID with
// 5. A domain SID that already has 8 is refused by Build, which takes at most 8.
YSid::YSid(PSID domainSid, DWORD rid) {
    const DWORD length = GetLengthSid(domainSid);
    if (length == 0) {
        report_.Reset(ERROR_INVALID_SID);
        return;
    }
    const BYTE count = *GetSidSubAuthorityCount(domainSid);
    std::vector<DWORD> subAuthorities(count + 1u);
    // The sub-authorities start at byte 8, after the revision, the count and the 6-byte authority.
    std::memcpy(subAuthorities.data(), static_cast<BYTE*>(domainSid) + 8, 4u * count);
    subAuthorities[count] = rid;
    Build(*GetSidIdentifierAuthority(domainSid), static_cast<BYTE>(count + 1),
          subAuthorities.data());
}

YSid::YSid(const SID_IDENTIFIER_AUTHORITY& authority, BYTE count, DWORD sub0, DWORD sub1,
           DWORD sub2, DWORD sub3, DWORD sub4, DWORD sub5, DWORD sub6, DWORD sub7) {
    const DWORD subAuthorities[] = {sub0, sub1, sub2, sub3, sub4, sub5, sub6, sub7};
    Build(authority, count, subAuthorities);
}

// Prefers the primary domain and falls back to the account domain. The assignment also copies the
// temporary's report, so a failed build shows up here.
YSid::YSid(DWORD rid) {
    const YDomainInfo& domains = YDomainInfo::Get();
    if (domains.GetPrimaryDomainError() == 0 && domains.GetPrimaryDomainSid().IsValid()) {
        *this = YSid(domains.GetPrimaryDomainSid().GetSid(), rid);
    } else if (domains.GetAccountDomainError() == 0 && domains.GetAccountDomainSid().IsValid()) {
        *this = YSid(domains.GetAccountDomainSid().GetSid(), rid);
    } else {
        report_.Reset(domains.GetAccountDomainError());
    }
}

YSid::YSid(const YSid& other) : report_(other.report_) {
    Assign(other.GetSid());
}

YSid& YSid::operator=(const YSid& other) {
    if (this != &other) {
        report_ = other.report_;
        Assign(other.GetSid());
    }
    return *this;
}

bool YSid::Build(const SID_IDENTIFIER_AUTHORITY& authority, BYTE count,
                 const DWORD* subAuthorities) {
    sid_.clear();
    if (count > SID_MAX_INITIAL_SUB_AUTHORITIES) {
        report_.Reset(ERROR_INVALID_PARAMETER);
        return false;
    }
    // The system call takes eight values whatever the count, so the unused ones are filled with
    // zero.
    DWORD padded[SID_MAX_INITIAL_SUB_AUTHORITIES] = {};
    std::memcpy(padded, subAuthorities, 4u * count);
    PSID built = nullptr;
    if (!AllocateAndInitializeSid(&authority, count, padded[0], padded[1], padded[2], padded[3],
                                  padded[4], padded[5], padded[6], padded[7], &built)) {
        report_.Reset(GetLastError());
        return false;
    }
    const bool copied = Assign(built);
    FreeSid(built);
    return copied;
}

// The copy is complete before it replaces the old SID, and a null SID counts as success and
// empties the object. Success leaves the report as it was.
bool YSid::Assign(PSID sid) {
    if (sid == nullptr) {
        sid_.clear();
        return true;
    }
    const DWORD length = GetLengthSid(sid);
    std::vector<DWORD> copy((length + 3) / 4);
    if (length == 0 || !CopySid(length, copy.data(), sid)) {
        report_.Reset(length == 0 ? ERROR_INVALID_SID : GetLastError());
        sid_.clear();
        return false;
    }
    sid_ = std::move(copy);
    return true;
}

void YSid::Clear() {
    sid_.clear();
}

// A failed query is kept as well: its error stays until the process ends.
const YDomainInfo& YDomainInfo::Get() {
    // Built once; the language makes the first use thread-safe.
    static const YDomainInfo info;
    return info;
}

YDomainInfo::YDomainInfo() {
    YLsaPolicy policy(POLICY_VIEW_LOCAL_INFORMATION);
    if (!policy.IsOpen()) {
        accountDomainError_ = primaryDomainError_ = GetLastError();
        return;
    }
    void* buffer = nullptr;
    NTSTATUS status =
        LsaQueryInformationPolicy(policy.GetHandle(), PolicyAccountDomainInformation, &buffer);
    accountDomainError_ = LsaNtStatusToWinError(status);
    if (LSA_SUCCESS(status) && buffer != nullptr) {
        const auto* account = static_cast<const POLICY_ACCOUNT_DOMAIN_INFO*>(buffer);
        accountDomainSid_.Assign(account->DomainSid);
        accountDomainName_ = YUnicodeString(account->DomainName);
    }
    LsaFreeMemory(buffer);
    // Without this, a failed second query could leave the freed pointer to be released again.
    buffer = nullptr;
    status = LsaQueryInformationPolicy(policy.GetHandle(), PolicyDnsDomainInformation, &buffer);
    primaryDomainError_ = LsaNtStatusToWinError(status);
    if (LSA_SUCCESS(status) && buffer != nullptr) {
        const auto* primary = static_cast<const POLICY_DNS_DOMAIN_INFO*>(buffer);
        if (primary->Sid == nullptr) {
            // The query can succeed on a machine that belongs to no domain; this error then sends
            // YSid to the account domain.
            primaryDomainError_ = ERROR_NO_SUCH_DOMAIN;
        } else {
            primaryDomainSid_.Assign(primary->Sid);
            primaryDomainName_ = YUnicodeString(primary->Name);
            primaryDomainDnsName_ = primary->DnsDomainName.Length != 0
                                        ? YUnicodeString(primary->DnsDomainName)
                                        : primaryDomainName_;
        }
    }
    LsaFreeMemory(buffer);
}
