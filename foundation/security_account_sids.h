// YSid: an owned SID with the report of how building it went; YDomainInfo: the SIDs and
// names of the computer's account domain and primary domain, read once per process.
#pragma once

#include <vector>

#include "foundation/report.h"
#include "foundation/strings.h"
#include "platform/security.h"

class YSid {
public:
    // No SID, report code 0.
    YSid();
    // The domain SID's authority and sub-authorities with `rid` appended.
    YSid(platform::PSID domainSid, platform::DWORD rid);
    // A SID of `count` (at most 8) sub-authorities; more fail with ERROR_INVALID_PARAMETER
    // in the report.
    YSid(const platform::SID_IDENTIFIER_AUTHORITY& authority, platform::BYTE count,
         platform::DWORD sub0 = 0, platform::DWORD sub1 = 0, platform::DWORD sub2 = 0,
         platform::DWORD sub3 = 0, platform::DWORD sub4 = 0, platform::DWORD sub5 = 0,
         platform::DWORD sub6 = 0, platform::DWORD sub7 = 0);
    // The domain account of `rid` (500 is the Administrator): under the primary domain
    // when the computer belongs to one, else under the account domain; when both domain
    // queries failed, no SID and the account-domain query's error in the report.
    explicit YSid(platform::DWORD rid);
    YSid(const YSid& other);
    YSid& operator=(const YSid& other);

    // Copies a SID (null clears); false with the error in the report.
    bool Assign(platform::PSID sid);
    void Clear();

    // Null when there is none.
    platform::PSID GetSid() const {
        return sid_.empty() ? nullptr : const_cast<platform::DWORD*>(sid_.data());
    }
    bool IsValid() const { return !sid_.empty(); }
    const YReportMessageParams& GetReport() const { return report_; }

private:
    bool Build(const platform::SID_IDENTIFIER_AUTHORITY& authority, platform::BYTE count,
               const platform::DWORD* subAuthorities);

    std::vector<platform::DWORD> sid_;  // 4-byte aligned SID bytes
    YReportMessageParams report_;
};

class YDomainInfo {
public:
    // The process's domain facts, read on first use (safe from any thread).
    static const YDomainInfo& Get();

    const YSid& GetAccountDomainSid() const { return accountDomainSid_; }
    const YUnicodeString& GetAccountDomainName() const { return accountDomainName_; }
    // The Win32 error of the account-domain query, 0 on success.
    platform::DWORD GetAccountDomainError() const { return accountDomainError_; }
    const YSid& GetPrimaryDomainSid() const { return primaryDomainSid_; }
    // The DNS name when the system reports one, else the short name.
    const YUnicodeString& GetPrimaryDomainDnsName() const { return primaryDomainDnsName_; }
    const YUnicodeString& GetPrimaryDomainName() const { return primaryDomainName_; }
    // 0 on success; ERROR_NO_SUCH_DOMAIN (1355) outside any domain.
    platform::DWORD GetPrimaryDomainError() const { return primaryDomainError_; }

    YDomainInfo(const YDomainInfo&) = delete;
    YDomainInfo& operator=(const YDomainInfo&) = delete;

private:
    YDomainInfo();

    YSid accountDomainSid_;
    YUnicodeString accountDomainName_;
    platform::DWORD accountDomainError_ = 0;
    YSid primaryDomainSid_;
    YUnicodeString primaryDomainDnsName_;
    YUnicodeString primaryDomainName_;
    platform::DWORD primaryDomainError_ = 0;
};
