// The local security authority over the account database.
#include "platform/lsa.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/accounts.h"
#include "platform/errors.h"
#include "platform/security_memory.h"

namespace platform {

namespace {

// Answers local security authority calls from the account lookups. A policy handle is opened,
// passed to the queries and closed again; the object behind it holds no data, and its type alone
// marks the handle as a policy. The lookups number the domains they meet in a DomainList and lay
// their results out in a Block, one zeroed allocation handed out front to back. A released block
// belongs to the caller and goes back through LsaFreeMemory. The queries set their output pointers
// to null early and fill them in once nothing more can fail.
class PolicyObject final : public KernelObject {};

bool IsPolicy(LSA_HANDLE handle) {
    return LookupHandleAs<PolicyObject>(handle) != nullptr;
}

constexpr std::size_t Align(std::size_t size) {
    // Rounds up to a multiple of 8, so that whatever follows in a block starts aligned for
    // pointers: 10 becomes 17 and then 16, while 8 stays 8 and 0 stays 0.
    return (size + 7) & ~static_cast<std::size_t>(7);
}

// One block that a returned list and everything it points to live in.
class Block {
public:
    // A size of 0, as from a lookup of no names, still allocates one byte, so a null base means
    // that memory ran out. The zero fill also supplies the terminator after each string.
    explicit Block(std::size_t size)
        : base_(static_cast<BYTE*>(std::calloc(1, size == 0 ? 1 : size))) {}
    bool IsValid() const { return base_ != nullptr; }
    // Nothing here checks the end of the block. The caller must have added up the same aligned
    // sizes beforehand, so a new piece in a result needs a matching term in its size sum.
    void* Take(std::size_t size) {
        BYTE* at = base_ + used_;
        used_ += Align(size);
        return at;
    }
    // Copies the text and points the descriptor at it.
    void PutString(const std::u16string& text, LSA_UNICODE_STRING& out) {
        auto* chars = static_cast<char16_t*>(Take(StringBytes(text)));
        std::memcpy(chars, text.data(), text.size() * sizeof(char16_t));
        out.Buffer = chars;
        // Both lengths count bytes, and Length leaves out the terminator: "PC1" gives Length 6 and
        // MaximumLength 8.
        out.Length = static_cast<WORD>(Clamped(text) * sizeof(char16_t));
        out.MaximumLength = static_cast<WORD>(out.Length + sizeof(char16_t));
    }
    PSID PutSid(const SidBytes& sid) {
        // An empty SID takes no space, which agrees with the Align(0) that the size sums add for
        // it, and shows as a null pointer in the result.
        if (sid.empty()) {
            return nullptr;
        }
        void* at = Take(sid.size());
        std::memcpy(at, sid.data(), sid.size());
        return at;
    }
    // Clearing the base leaves the destructor with nothing to free, so the memory passes to the
    // caller. On an early return without this call the destructor frees the block.
    void* Release() { return std::exchange(base_, nullptr); }
    ~Block() { std::free(base_); }

    static std::size_t Clamped(const std::u16string& text) {
        // The byte counts in the descriptor are 16-bit: 0x7FFE characters are 65532 bytes, and
        // 65534 with the terminator, which still fits in a WORD.
        return text.size() < 0x7FFE ? text.size() : 0x7FFE;
    }
    static std::size_t StringBytes(const std::u16string& text) {
        // Room for the characters and a terminator, rounded up: "PC1" needs 4 units, 8 bytes, and
        // an empty string still takes 8.
        return Align((Clamped(text) + 1) * sizeof(char16_t));
    }

private:
    BYTE* base_;
    std::size_t used_ = 0;
};

struct Domain {
    std::u16string name;
    SidBytes sid;
};

// The referenced domains of a lookup, each once.
class DomainList {
public:
    // Gives the position of the account's domain, adding it on first sight. Name and SID must both
    // match, so accounts from domains A, B and A get 0, 1 and 0. Entries are not reordered or
    // removed, which keeps indexes already handed out valid for the built list.
    LONG IndexOf(const AccountInfo& account) {
        for (std::size_t i = 0; i < domains_.size(); ++i) {
            if (domains_[i].sid == account.domainSid && domains_[i].name == account.domain) {
                return static_cast<LONG>(i);
            }
        }
        domains_.push_back({account.domain, account.domainSid});
        return static_cast<LONG>(domains_.size() - 1);
    }

    // The list as one block; null when it cannot be had.
    LSA_REFERENCED_DOMAIN_LIST* Build() const {
        // Measures the header, the entry array, and the name and SID of each domain. The Take,
        // PutString and PutSid calls below use up exactly these pieces.
        std::size_t size = Align(sizeof(LSA_REFERENCED_DOMAIN_LIST)) +
                           Align(sizeof(LSA_TRUST_INFORMATION) * domains_.size());
        for (const Domain& domain : domains_) {
            size += Block::StringBytes(domain.name) + Align(domain.sid.size());
        }
        Block block(size);
        if (!block.IsValid()) {
            return nullptr;
        }
        auto* list = static_cast<LSA_REFERENCED_DOMAIN_LIST*>(
            block.Take(sizeof(LSA_REFERENCED_DOMAIN_LIST)));
        list->Entries = static_cast<ULONG>(domains_.size());
        list->Domains = static_cast<LSA_TRUST_INFORMATION*>(
            block.Take(sizeof(LSA_TRUST_INFORMATION) * domains_.size()));
        for (std::size_t i = 0; i < domains_.size(); ++i) {
            block.PutString(domains_[i].name, list->Domains[i].Name);
            list->Domains[i].Sid = block.PutSid(domains_[i].sid);
        }
        // The header was taken first, so it sits at the start of the allocation and its address is
        // the one that free accepts.
        return static_cast<LSA_REFERENCED_DOMAIN_LIST*>(block.Release());
    }

private:
    std::vector<Domain> domains_;
};

NTSTATUS MappingStatus(ULONG mapped, ULONG count) {
    // This test comes first so that a lookup of zero items, where both numbers are 0, counts as
    // success and not as STATUS_NONE_MAPPED.
    if (mapped == count) {
        return STATUS_SUCCESS;
    }
    return mapped == 0 ? STATUS_NONE_MAPPED : STATUS_SOME_NOT_MAPPED;
}

std::u16string SidText(PSID sid) {
    char16_t* text = nullptr;
    std::u16string result;
    if (ConvertSidToStringSidW(sid, &text)) {
        result = text;
    }
    // Runs after a failed conversion too, when the text may still be null; the result is then an
    // empty string.
    LocalFree(text);
    return result;
}

}  // namespace

NTSTATUS LsaOpenPolicy(PLSA_UNICODE_STRING systemName, PLSA_OBJECT_ATTRIBUTES attributes,
                       ACCESS_MASK, PLSA_HANDLE policy) {
    // A system name of length zero means the local computer, just as a null pointer does.
    if (policy == nullptr || attributes == nullptr ||
        (systemName != nullptr && systemName->Length != 0)) {
        return STATUS_INVALID_PARAMETER;
    }
    *policy = InsertHandle(std::make_shared<PolicyObject>());
    return *policy != nullptr ? STATUS_SUCCESS : STATUS_NO_MEMORY;
}

NTSTATUS LsaClose(LSA_HANDLE handle) {
    // The type check keeps a handle to some other kind of object from being closed through this
    // call.
    if (!IsPolicy(handle)) {
        return STATUS_INVALID_HANDLE;
    }
    return CloseHandle(handle) ? STATUS_SUCCESS : STATUS_INVALID_HANDLE;
}

NTSTATUS LsaQueryInformationPolicy(LSA_HANDLE policy, POLICY_INFORMATION_CLASS kind,
                                   void** buffer) {
    if (buffer == nullptr) {
        return STATUS_INVALID_PARAMETER;
    }
    *buffer = nullptr;
    if (!IsPolicy(policy)) {
        return STATUS_INVALID_HANDLE;
    }
    // These two classes are known but have no domain to report, so they get their own status,
    // apart from that for unsupported classes below.
    if (kind == PolicyDnsDomainInformation || kind == PolicyPrimaryDomainInformation) {
        return STATUS_NO_SUCH_DOMAIN;
    }
    if (kind != PolicyAccountDomainInformation) {
        return STATUS_INVALID_INFO_CLASS;
    }
    SidBytes machine;
    if (!GetMachineSid(machine)) {
        return STATUS_ACCESS_DENIED;
    }
    const std::u16string name = ComputerName();
    Block block(Align(sizeof(POLICY_ACCOUNT_DOMAIN_INFO)) + Block::StringBytes(name) +
                Align(machine.size()));
    if (!block.IsValid()) {
        return STATUS_NO_MEMORY;
    }
    auto* info =
        static_cast<POLICY_ACCOUNT_DOMAIN_INFO*>(block.Take(sizeof(POLICY_ACCOUNT_DOMAIN_INFO)));
    block.PutString(name, info->DomainName);
    info->DomainSid = block.PutSid(machine);
    *buffer = block.Release();
    return STATUS_SUCCESS;
}

NTSTATUS LsaLookupSids(LSA_HANDLE policy, ULONG count, PSID* sids,
                       PLSA_REFERENCED_DOMAIN_LIST* domains, PLSA_TRANSLATED_NAME* names) {
    if (domains == nullptr || names == nullptr || (count != 0 && sids == nullptr)) {
        return STATUS_INVALID_PARAMETER;
    }
    *domains = nullptr;
    *names = nullptr;
    if (!IsPolicy(policy)) {
        return STATUS_INVALID_HANDLE;
    }
    DomainList domainList;
    // The answers and their texts wait in vectors because the block can be sized only when the
    // length of every name is known.
    std::vector<LSA_TRANSLATED_NAME> answers(count);
    std::vector<std::u16string> texts(count);
    ULONG mapped = 0;
    for (ULONG i = 0; i < count; ++i) {
        AccountInfo account;
        if (LookupAccountBySid(sids[i], account)) {
            answers[i].Use = account.use;
            answers[i].DomainIndex = domainList.IndexOf(account);
            texts[i] = account.name;
            ++mapped;
        } else {
            // A malformed SID is told apart from a well-formed one that no account has. Both count
            // as unmapped and refer to no domain.
            answers[i].Use = IsValidSid(sids[i]) ? SidTypeUnknown : SidTypeInvalid;
            answers[i].DomainIndex = -1;
            texts[i] = SidText(sids[i]);
        }
    }
    std::size_t size = Align(sizeof(LSA_TRANSLATED_NAME) * count);
    for (const std::u16string& text : texts) {
        size += Block::StringBytes(text);
    }
    Block block(size);
    LSA_REFERENCED_DOMAIN_LIST* list = domainList.Build();
    // The two allocations succeed or fail together: the list is freed by hand, where null does no
    // harm, and the block by its destructor.
    if (!block.IsValid() || list == nullptr) {
        std::free(list);
        return STATUS_NO_MEMORY;
    }
    auto* out = static_cast<LSA_TRANSLATED_NAME*>(block.Take(sizeof(LSA_TRANSLATED_NAME) * count));
    for (ULONG i = 0; i < count; ++i) {
        // Copies the use and domain index; the string descriptor is still empty here and PutString
        // fills it in.
        out[i] = answers[i];
        block.PutString(texts[i], out[i].Name);
    }
    *names = static_cast<LSA_TRANSLATED_NAME*>(block.Release());
    *domains = list;
    return MappingStatus(mapped, count);
}

NTSTATUS LsaLookupNames(LSA_HANDLE policy, ULONG count, PLSA_UNICODE_STRING names,
                        PLSA_REFERENCED_DOMAIN_LIST* domains, PLSA_TRANSLATED_SID* sids) {
    if (domains == nullptr || sids == nullptr || (count != 0 && names == nullptr)) {
        return STATUS_INVALID_PARAMETER;
    }
    *domains = nullptr;
    *sids = nullptr;
    if (!IsPolicy(policy)) {
        return STATUS_INVALID_HANDLE;
    }
    DomainList domainList;
    // These entries hold no pointers, so the size follows from the count alone and the answers can
    // be written straight into the block.
    Block block(Align(sizeof(LSA_TRANSLATED_SID) * count));
    if (!block.IsValid()) {
        return STATUS_NO_MEMORY;
    }
    auto* out = static_cast<LSA_TRANSLATED_SID*>(block.Take(sizeof(LSA_TRANSLATED_SID) * count));
    ULONG mapped = 0;
    for (ULONG i = 0; i < count; ++i) {
        // The view takes its length from the descriptor, in bytes halved to characters, so the
        // text needs no terminator. A null buffer is looked up as an empty name.
        const std::u16string_view name(
            names[i].Buffer != nullptr ? names[i].Buffer : u"",
            names[i].Buffer != nullptr ? names[i].Length / sizeof(char16_t) : 0);
        AccountInfo account;
        out[i] = LSA_TRANSLATED_SID{SidTypeUnknown, 0, -1};
        if (LookupAccountByName(name, account)) {
            out[i].Use = account.use;
            out[i].DomainIndex = domainList.IndexOf(account);
            // Byte 1 of a SID holds its number of sub-authorities, and the last of them is the
            // relative identifier: S-1-5-32-544 has 2, so index 1 gives 544. A domain's own SID
            // has no such part, and its entry keeps 0.
            if (account.use != SidTypeDomain) {
                out[i].RelativeId = *GetSidSubAuthority(account.sid.data(), account.sid[1] - 1u);
            }
            ++mapped;
        }
    }
    LSA_REFERENCED_DOMAIN_LIST* list = domainList.Build();
    if (list == nullptr) {
        return STATUS_NO_MEMORY;
    }
    *sids = static_cast<LSA_TRANSLATED_SID*>(block.Release());
    *domains = list;
    return MappingStatus(mapped, count);
}

NTSTATUS LsaFreeMemory(void* buffer) {
    // Matches the calloc in Block. The strings and SIDs inside a result go with it and must not be
    // freed one by one.
    std::free(buffer);
    return STATUS_SUCCESS;
}

ULONG LsaNtStatusToWinError(NTSTATUS status) {
    switch (status) {
        case STATUS_SUCCESS:
            return ERROR_SUCCESS;
        case STATUS_SOME_NOT_MAPPED:
            return ERROR_SOME_NOT_MAPPED;
        case STATUS_INVALID_HANDLE:
            return ERROR_INVALID_HANDLE;
        case STATUS_INVALID_PARAMETER:
        case STATUS_INVALID_INFO_CLASS:
            return ERROR_INVALID_PARAMETER;
        case STATUS_NO_MEMORY:
            return ERROR_NOT_ENOUGH_MEMORY;
        case STATUS_ACCESS_DENIED:
            return ERROR_ACCESS_DENIED;
        case STATUS_NONE_MAPPED:
            return ERROR_NONE_MAPPED;
        case STATUS_NO_SUCH_DOMAIN:
            return ERROR_NO_SUCH_DOMAIN;
        default:
            return ERROR_MR_MID_NOT_FOUND;
    }
}

}  // namespace platform
