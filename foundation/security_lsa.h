// The two account lookups over the local security authority, from SIDs to names and from
// names to SIDs. Failures leave their Win32 error in the thread's last error.
#pragma once

#include <vector>

#include "foundation/array.h"
#include "foundation/security_account_sids.h"
#include "foundation/security_lsa_policy.h"
#include "foundation/string_array.h"
#include "foundation/strings.h"

// SIDs to names.
class YAccountNameLookup {
public:
    // The name of an answer that stands for no account.
    static constexpr const char16_t* kUnknownUser = u"Unknown User";

    YAccountNameLookup();
    YAccountNameLookup(const YAccountNameLookup&) = delete;
    YAccountNameLookup& operator=(const YAccountNameLookup&) = delete;
    ~YAccountNameLookup();

    // Adds a SID (not copied: it must live until the lookup is done with).
    void AddSid(platform::PSID sid);
    // Forgets the SIDs and answers.
    void Clear();
    // Looks all SIDs up at once; false with the last error set when the call fails, also
    // when none of them could be mapped.
    bool Lookup();
    // The next answer: the name as DOMAIN\name, name@dns.domain, a domain's or well-known
    // group's name alone, or "Unknown User"; the SID asked for; the name use (8 when there
    // are no answers). False after the last.
    bool Next(YUnicodeString& name, platform::PSID* sid = nullptr,
              platform::SID_NAME_USE* use = nullptr);
    // Clear, add, look up and take the first answer. False when the lookup failed; the
    // name is then "Unknown User".
    bool LookupOne(platform::PSID sid, YUnicodeString& name, platform::SID_NAME_USE* use = nullptr);

private:
    void FreeAnswers();

    YArray<platform::PSID> sids_;
    int next_ = 0;
    platform::PLSA_REFERENCED_DOMAIN_LIST domains_ = nullptr;
    platform::PLSA_TRANSLATED_NAME names_ = nullptr;
};

// Names to SIDs.
class YAccountSidLookup {
public:
    YAccountSidLookup() = default;
    YAccountSidLookup(const YAccountSidLookup&) = delete;
    YAccountSidLookup& operator=(const YAccountSidLookup&) = delete;
    ~YAccountSidLookup();

    void AddName(const YUnicodeString& name);
    void Clear();
    // Looks all names up at once and builds their SIDs; false with the last error set
    // when the call fails (also when no name could be mapped) or a SID cannot be built
    // (a domain SID whose account would need more than 8 sub-authorities).
    bool Lookup();
    // The next answer: the name asked for, its SID (owned by the lookup; null for an
    // unknown name) and its name use. False after the last.
    bool Next(YUnicodeString& name, platform::PSID* sid = nullptr,
              platform::SID_NAME_USE* use = nullptr);
    // Clear, add, look up and take the first answer; false when the name does not
    // resolve to a SID.
    bool LookupOne(const YUnicodeString& name, platform::PSID* sid,
                   platform::SID_NAME_USE* use = nullptr);

private:
    void FreeAnswers();

    YStringArray names_;
    std::vector<YSid> results_;  // one per name; no SID for an unknown name
    platform::PLSA_REFERENCED_DOMAIN_LIST domains_ = nullptr;
    platform::PLSA_TRANSLATED_SID sids_ = nullptr;
    int next_ = 0;
};
