// The account lookups over the local security authority.
#include "foundation/security_lsa.h"

#include <vector>

#include "foundation/security_account_sids.h"
#include "foundation/security_names.h"
#include "platform/errors.h"

using namespace platform;

namespace {

// Looks up with an open policy; false with the last error when the call fails or maps
// nothing.
bool Succeeded(NTSTATUS status) {
    // A partly mapped result counts as success because the answer lists are filled and mark the
    // entries that have no match. When nothing maps, the status is turned into a Win32 error for
    // GetLastError.
    if (status == STATUS_SUCCESS || status == STATUS_SOME_NOT_MAPPED) {
        return true;
    }
    SetLastError(LsaNtStatusToWinError(status));
    return false;
}

// The index is negative when an answer has no domain, so the sign is tested before the cast to
// unsigned. The result points into the domain list and lasts only until that is freed.
const LSA_TRUST_INFORMATION* DomainOf(PLSA_REFERENCED_DOMAIN_LIST domains, LONG index) {
    if (domains == nullptr || index < 0 || static_cast<ULONG>(index) >= domains->Entries) {
        return nullptr;
    }
    return &domains->Domains[index];
}

}  // namespace

YAccountNameLookup::YAccountNameLookup() = default;

YAccountNameLookup::~YAccountNameLookup() {
    FreeAnswers();
}

// Clearing the pointers keeps a later call from freeing the same memory twice. Next starts again
// from the first SID, and the list of SIDs itself is kept.
void YAccountNameLookup::FreeAnswers() {
    LsaFreeMemory(domains_);
    LsaFreeMemory(names_);
    domains_ = nullptr;
    names_ = nullptr;
    next_ = 0;
}

// Lookup has to run after the last SID is added, since Next pairs names_ with sids_ by position.
void YAccountNameLookup::AddSid(PSID sid) {
    sids_.Add(sid);
}

void YAccountNameLookup::Clear() {
    FreeAnswers();
    sids_.RemoveAll();
}

bool YAccountNameLookup::Lookup() {
    // Old answers go first, so if the policy does not open, Next reports each SID as unknown
    // instead of giving stale names.
    FreeAnswers();
    YLsaPolicy policy;
    if (!policy.IsOpen()) {
        return false;
    }
    const NTSTATUS status = LsaLookupSids(policy.GetHandle(), static_cast<ULONG>(sids_.GetSize()),
                                          sids_.GetData(), &domains_, &names_);
    if (!Succeeded(status)) {
        // No answer list: every SID reads as unknown.
        LsaFreeMemory(domains_);
        LsaFreeMemory(names_);
        domains_ = nullptr;
        names_ = nullptr;
        return false;
    }
    return true;
}

// Returns true for every SID in the list, even one without a name; false means only that the list
// has ended. The sid and use pointers may be null.
bool YAccountNameLookup::Next(YUnicodeString& name, PSID* sid, SID_NAME_USE* use) {
    if (next_ >= sids_.GetSize()) {
        return false;
    }
    const int index = next_++;
    if (sid != nullptr) {
        *sid = sids_[index];
    }
    if (names_ == nullptr) {
        name = kUnknownUser;
        if (use != nullptr) {
            *use = SidTypeUnknown;
        }
        return true;
    }
    const LSA_TRANSLATED_NAME& answer = names_[index];
    if (use != nullptr) {
        *use = answer.Use;
    }
    const YUnicodeString accountName(answer.Name);
    const LSA_TRUST_INFORMATION* domain = DomainOf(domains_, answer.DomainIndex);
    // A domain's name comes from the domain list. Well-known groups get no prefix, as in Everyone,
    // and the remaining kinds are joined as DOMAIN\name, as in BUILTIN\Administrators.
    switch (answer.Use) {
        case SidTypeDomain:
            name = domain != nullptr ? YUnicodeString(domain->Name) : accountName;
            break;
        case SidTypeWellKnownGroup:
            name = accountName;
            break;
        case SidTypeDeletedAccount:
        case SidTypeInvalid:
        case SidTypeUnknown:
            name = kUnknownUser;
            break;
        default:
            name = JoinAccountName(
                domain != nullptr ? YUnicodeString(domain->Name) : YUnicodeString(), accountName);
            break;
    }
    return true;
}

// Drops any SIDs added before. Next runs even after a failed lookup, so that name and use are
// still filled in, with the unknown placeholder.
bool YAccountNameLookup::LookupOne(PSID sid, YUnicodeString& name, SID_NAME_USE* use) {
    Clear();
    AddSid(sid);
    const bool found = Lookup();
    {
        PreserveLastError keep;
        Next(name, nullptr, use);
    }
    return found;
}

YAccountSidLookup::~YAccountSidLookup() {
    FreeAnswers();
}

// The SIDs handed out by Next live in results_, so they become invalid here, which means at the
// next Lookup, Clear or destruction.
void YAccountSidLookup::FreeAnswers() {
    results_.clear();
    LsaFreeMemory(domains_);
    LsaFreeMemory(sids_);
    domains_ = nullptr;
    sids_ = nullptr;
    next_ = 0;
}

void YAccountSidLookup::AddName(const YUnicodeString& name) {
    names_.Add(name);
}

void YAccountSidLookup::Clear() {
    FreeAnswers();
    names_.RemoveAll();
}

bool YAccountSidLookup::Lookup() {
    FreeAnswers();
    YLsaPolicy policy;
    if (!policy.IsOpen()) {
        return false;
    }
    std::vector<LSA_UNICODE_STRING> names(static_cast<std::size_t>(names_.GetSize()));
    for (int i = 0; i < names_.GetSize(); ++i) {
        names[static_cast<std::size_t>(i)] = names_[i].GetUnicodeString();
    }
    const NTSTATUS status = LsaLookupNames(policy.GetHandle(), static_cast<ULONG>(names.size()),
                                           names.data(), &domains_, &sids_);
    if (!Succeeded(status)) {
        return false;
    }
    // LsaLookupNames answers with a domain index and a relative identifier, so each full SID is
    // put together here. A name without a match gets an empty YSid, which keeps results_ in step
    // with names_.
    for (int i = 0; i < names_.GetSize(); ++i) {
        const LSA_TRANSLATED_SID& answer = sids_[i];
        const LSA_TRUST_INFORMATION* domain = DomainOf(domains_, answer.DomainIndex);
        if (answer.Use == SidTypeInvalid || answer.Use == SidTypeUnknown || domain == nullptr) {
            results_.emplace_back();
            continue;
        }
        YSid built;
        // A domain is named by its own SID. Any other account takes the domain's SID plus its
        // relative identifier: S-1-5-21-1-2-3 with 1001 gives S-1-5-21-1-2-3-1001.
        if (answer.Use == SidTypeDomain) {
            built.Assign(domain->Sid);
        } else {
            built = YSid(domain->Sid, answer.RelativeId);
        }
        if (!built.IsValid()) {
            // A SID that cannot be built (more than 8 sub-authorities) stops the lookup.
            const DWORD error = built.GetReport().GetCode();
            // Drops the SIDs built so far, so Next then gives null for every name. The error is
            // set afterwards because freeing could change it.
            FreeAnswers();
            SetLastError(error != 0 ? error : ERROR_INVALID_SID);
            return false;
        }
        results_.push_back(std::move(built));
    }
    return true;
}

bool YAccountSidLookup::Next(YUnicodeString& name, PSID* sid, SID_NAME_USE* use) {
    if (next_ >= names_.GetSize()) {
        return false;
    }
    const int index = next_++;
    name = names_[index];
    // After a failed lookup results_ is shorter than names_, and the missing entries read as null.
    if (sid != nullptr) {
        *sid = static_cast<std::size_t>(index) < results_.size()
                   ? results_[static_cast<std::size_t>(index)].GetSid()
                   : nullptr;
    }
    if (use != nullptr) {
        *use = sids_ != nullptr ? sids_[index].Use : SidTypeUnknown;
    }
    return true;
}

bool YAccountSidLookup::LookupOne(const YUnicodeString& name, PSID* sid, SID_NAME_USE* use) {
    Clear();
    AddName(name);
    PSID found = nullptr;
    const bool looked = Lookup();
    YUnicodeString asked;
    {
        PreserveLastError keep;
        Next(asked, &found, use);
    }
    if (sid != nullptr) {
        *sid = found;
    }
    // Lookup can succeed although this name has no SID. Setting the error here gives the caller a
    // reason for the false result.
    if (looked && found == nullptr) {
        SetLastError(ERROR_NONE_MAPPED);
    }
    return looked && found != nullptr;
}
