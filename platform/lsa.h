// The local security authority: a policy handle of the local computer, its account and
// primary domains, and the lookups between names and SIDs (over platform/accounts.h).
//
// Results come as NTSTATUS values; LsaNtStatusToWinError turns them into system error
// codes. The lists the calls return are one block each, freed with LsaFreeMemory.
// This computer belongs to no domain: the primary-domain query (class 12) answers
// STATUS_NO_SUCH_DOMAIN, which is ERROR_NO_SUCH_DOMAIN (1355) as a system error.
#pragma once

#include "platform/handles.h"
#include "platform/security.h"
#include "platform/unicode_string.h"
#include "platform/unknown.h"

namespace platform {

using NTSTATUS = LONG;
using LSA_HANDLE = HANDLE;
using PLSA_HANDLE = LSA_HANDLE*;
using LSA_UNICODE_STRING = UNICODE_STRING;
using PLSA_UNICODE_STRING = LSA_UNICODE_STRING*;

constexpr NTSTATUS STATUS_SUCCESS = 0;
constexpr NTSTATUS STATUS_SOME_NOT_MAPPED = 0x00000107;
constexpr NTSTATUS STATUS_INVALID_HANDLE = static_cast<NTSTATUS>(0xC0000008u);
constexpr NTSTATUS STATUS_INVALID_PARAMETER = static_cast<NTSTATUS>(0xC000000Du);
constexpr NTSTATUS STATUS_NO_MEMORY = static_cast<NTSTATUS>(0xC0000017u);
constexpr NTSTATUS STATUS_ACCESS_DENIED = static_cast<NTSTATUS>(0xC0000022u);
constexpr NTSTATUS STATUS_NONE_MAPPED = static_cast<NTSTATUS>(0xC0000073u);
constexpr NTSTATUS STATUS_NO_SUCH_DOMAIN = static_cast<NTSTATUS>(0xC00000DFu);
constexpr NTSTATUS STATUS_INVALID_INFO_CLASS = static_cast<NTSTATUS>(0xC0000003u);

constexpr bool LSA_SUCCESS(NTSTATUS status) {
    return status >= 0;
}

constexpr ACCESS_MASK POLICY_VIEW_LOCAL_INFORMATION = 0x0001;
constexpr ACCESS_MASK POLICY_LOOKUP_NAMES = 0x0800;

struct LSA_OBJECT_ATTRIBUTES {
    ULONG Length;
    HANDLE RootDirectory;
    PLSA_UNICODE_STRING ObjectName;
    ULONG Attributes;
    void* SecurityDescriptor;
    void* SecurityQualityOfService;
};
using PLSA_OBJECT_ATTRIBUTES = LSA_OBJECT_ATTRIBUTES*;

enum POLICY_INFORMATION_CLASS : int {
    PolicyPrimaryDomainInformation = 3,
    PolicyAccountDomainInformation = 5,
    PolicyDnsDomainInformation = 12,
};

struct POLICY_ACCOUNT_DOMAIN_INFO {
    LSA_UNICODE_STRING DomainName;
    PSID DomainSid;
};

struct POLICY_DNS_DOMAIN_INFO {
    LSA_UNICODE_STRING Name;
    LSA_UNICODE_STRING DnsDomainName;
    LSA_UNICODE_STRING DnsForestName;
    GUID DomainGuid;
    PSID Sid;
};

struct LSA_TRUST_INFORMATION {
    LSA_UNICODE_STRING Name;
    PSID Sid;
};

struct LSA_REFERENCED_DOMAIN_LIST {
    ULONG Entries;
    LSA_TRUST_INFORMATION* Domains;
};
using PLSA_REFERENCED_DOMAIN_LIST = LSA_REFERENCED_DOMAIN_LIST*;

struct LSA_TRANSLATED_NAME {
    SID_NAME_USE Use;
    LSA_UNICODE_STRING Name;
    LONG DomainIndex;  // into the referenced domains, -1 for none
};
using PLSA_TRANSLATED_NAME = LSA_TRANSLATED_NAME*;

struct LSA_TRANSLATED_SID {
    SID_NAME_USE Use;
    ULONG RelativeId;  // meaningless for a domain (use 3)
    LONG DomainIndex;
};
using PLSA_TRANSLATED_SID = LSA_TRANSLATED_SID*;

// Opens the local computer's policy (a remote system name is refused with
// STATUS_INVALID_PARAMETER). The handle is closed with LsaClose.
NTSTATUS LsaOpenPolicy(PLSA_UNICODE_STRING systemName, PLSA_OBJECT_ATTRIBUTES attributes,
                       ACCESS_MASK desiredAccess, PLSA_HANDLE policy);
NTSTATUS LsaClose(LSA_HANDLE handle);
// Class 5 gives a POLICY_ACCOUNT_DOMAIN_INFO (the computer's name and the machine SID);
// class 12 fails with STATUS_NO_SUCH_DOMAIN, as does class 3; others
// STATUS_INVALID_INFO_CLASS.
NTSTATUS LsaQueryInformationPolicy(LSA_HANDLE policy, POLICY_INFORMATION_CLASS kind, void** buffer);
// Names of SIDs. Unknown SIDs are answered with SidTypeUnknown, their SID text as the
// name and no domain; STATUS_SOME_NOT_MAPPED when some are unknown, STATUS_NONE_MAPPED
// when all are (the lists are returned either way).
NTSTATUS LsaLookupSids(LSA_HANDLE policy, ULONG count, PSID* sids,
                       PLSA_REFERENCED_DOMAIN_LIST* domains, PLSA_TRANSLATED_NAME* names);
// SIDs of names: each as its domain (index into the domains) and relative identifier.
// Unknown names are answered with SidTypeUnknown and no domain; statuses as above.
NTSTATUS LsaLookupNames(LSA_HANDLE policy, ULONG count, PLSA_UNICODE_STRING names,
                        PLSA_REFERENCED_DOMAIN_LIST* domains, PLSA_TRANSLATED_SID* sids);
NTSTATUS LsaFreeMemory(void* buffer);
// The system error code of a status (ERROR_MR_MID_NOT_FOUND for one without a counterpart).
ULONG LsaNtStatusToWinError(NTSTATUS status);

}  // namespace platform
