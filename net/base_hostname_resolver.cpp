// The synchronous lookups of YBaseHostnameResolver and the program-wide resolver.
#include <cstring>
#include <string>

#include "foundation/messages.h"
#include "foundation/report.h"
#include "net/hostname_resolver.h"
#include "net/program_service.h"
#include "net/socket_errors.h"
#include "net/winsock_startup.h"

namespace net {
namespace {

// Given as the file name when a failed system lookup is reported.
constexpr char kResolverFile[] = "YBaseHostnameResolver";
constexpr int kIdnCapacity = 1024;

// The host name in its ASCII form (punycode labels), or unchanged when it cannot be
// converted.
YString ToAsciiHostName(const char* host) {
    const YUnicodeString wide(host);
    char16_t ascii[kIdnCapacity];
    // "bücher.example" becomes "xn--bcher-kva.example". An empty name or a failed conversion
    // returns the host as it came, leaving the lookup to judge it.
    if (wide.IsEmpty() ||
        platform::IdnToAscii(0, wide, wide.GetLength(), ascii, kIdnCapacity) <= 0) {
        return YString(host);
    }
    return YString(ascii);
}

// Copies a system host entry: the official name, its IPv4 addresses with the port and
// protocol, its aliases. A list without addresses is reported as an unsupported type.
void FillHostEntry(const platform::HOSTENT* system, YHostEntry& entry, platform::WORD port,
                   int protocol, IReportMessageParams* report) {
    if (system->h_name != nullptr) {
        entry.name = system->h_name;
    }
    // Both lists end with a null pointer, and the list itself may be null. The same index tells
    // CreateAddressFromHostent which address to take.
    for (int i = 0; system->h_addr_list != nullptr && system->h_addr_list[i] != nullptr; ++i) {
        YUnknownPointer<IInternetAddress> address(CreateAddressFromHostent(system, i, port), true);
        // An entry that makes no address is skipped, and the rest are still used.
        if (address.IsValid()) {
            address->SetProtocol(protocol);
            address->SetSocketType(SocketTypeFromProtocol(protocol));
            entry.addresses.push_back(address);
        }
    }
    for (int i = 0; system->h_aliases != nullptr && system->h_aliases[i] != nullptr; ++i) {
        entry.aliases.emplace_back(system->h_aliases[i]);
    }
    // The name and aliases stay in the entry even though the report now tells of a failure.
    if (entry.addresses.empty()) {
        report->Reset(YRK_E_ADDRESS_TYPE_NOT_SUPPORTED);
    }
}

bool NameFunctionsBound(bool withNameInfo) {
    const YSocketLibrary& library = SocketLibrary();
    // IPv6 is part of the condition: without it the callers use gethostbyname and gethostbyaddr,
    // even where the newer functions are bound. It is tested last, so no socket is tried when a
    // function is missing.
    return library.getaddrinfo != nullptr && library.freeaddrinfo != nullptr &&
           (!withNameInfo || library.getnameinfo != nullptr) && IsIpv6Available();
}

YProgramService<IHostnameResolver>& ProgramResolver() {
    // Never deleted, so code that runs during program exit can still reach it.
    static auto* const service = new YProgramService<IHostnameResolver>;
    return *service;
}

}  // namespace

bool BuildHostAlias(const char* requested, const char* canonical, YString& alias) {
    const auto split = [](const std::string& name, std::string& host, std::string& domain) {
        const size_t dot = name.find('.');
        // A name without a dot, or starting with one, is all host and has no domain.
        if (dot == std::string::npos || dot == 0) {
            host = name;
            domain.clear();
        } else {
            host = name.substr(0, dot);
            domain = name.substr(dot + 1);
        }
    };
    std::string requestedHost, requestedDomain, canonicalHost, canonicalDomain;
    split(requested != nullptr ? requested : "", requestedHost, requestedDomain);
    split(canonical != nullptr ? canonical : "", canonicalHost, canonicalDomain);
    if (requestedHost == canonicalHost) {
        return false;
    }
    std::string text = requestedHost;
    if (!canonicalDomain.empty()) {
        text += "." + canonicalDomain;
    } else if (!requestedDomain.empty()) {
        text += "." + requestedDomain;
    }
    alias = text.c_str();
    return true;
}

// Looks the name up on the calling thread and ends in one DeliverResult call, for success and
// failure alike. The report and entry passed on are locals, so a sink that needs them later must
// take what it wants during OnResolve.
void YBaseHostnameResolver::Resolve(IHostnameResolverSink* sink, DWORD cookie, const char* host,
                                    platform::WORD port, int, int protocol) {
    const YString ascii = ToAsciiHostName(host != nullptr ? host : "");
    YReportMessageParams outcome(0);
    YHostEntry entry;
    const YSocketLibrary& library = SocketLibrary();
    if (NameFunctionsBound(false)) {
        platform::ADDRINFOA hints{};
        hints.ai_flags = AI_CANONNAME;
        // Without a type and protocol, getaddrinfo can list the same address once for each socket
        // type. A protocol other than TCP or UDP gives type 0, which leaves the type open.
        hints.ai_socktype = SocketTypeFromProtocol(protocol);
        hints.ai_protocol = protocol;
        platform::ADDRINFOA* found = nullptr;
        const int code = library.getaddrinfo(ascii, nullptr, &hints, &found);
        if (code != 0) {
            ReportFromLookupError(&outcome, static_cast<DWORD>(code));
        } else {
            // getaddrinfo puts the canonical name in the first node only.
            if (found != nullptr && found->ai_canonname != nullptr) {
                entry.name = found->ai_canonname;
                YString alias;
                if (BuildHostAlias(ascii, found->ai_canonname, alias)) {
                    entry.aliases.push_back(alias);
                }
            }
            for (const platform::ADDRINFOA* node = found; node != nullptr; node = node->ai_next) {
                YUnknownPointer<IInternetAddress> address(CreateAddressFromAddrinfo(node), true);
                if (address.IsValid()) {
                    address->SetSocketType(hints.ai_socktype);
                    // No service was asked for, so the nodes carry no port and the caller's is set
                    // on each address.
                    address->SetPort(port);
                    entry.addresses.push_back(address);
                }
            }
            // The lookup itself worked, but no node had a family that CreateAddress knows.
            if (entry.addresses.empty()) {
                ReportFromLookupError(&outcome, platform::WSAEAFNOSUPPORT);
            }
            // Freed only here: a failed getaddrinfo leaves no list to free.
            library.freeaddrinfo(found);
        }
    } else if (const platform::HOSTENT* system = platform::gethostbyname(ascii);
               system == nullptr) {
        SetLastSocketError(&outcome, kResolverFile, 135);
    } else {
        FillHostEntry(system, entry, port, protocol, &outcome);
    }
    DeliverResult(sink, cookie, &outcome, &entry);
}

// The reverse lookup, from address to name. It delivers its result in the same way as Resolve, and
// a null address or one without a socket record is reported as an invalid argument.
void YBaseHostnameResolver::ResolveAddress(IHostnameResolverSink* sink, DWORD cookie,
                                           IInternetAddress* address, DWORD) {
    YReportMessageParams outcome(0);
    YHostEntry entry;
    const platform::SOCKADDR* record = nullptr;
    int length = 0;
    if (address == nullptr || !address->GetSockaddr(&record, &length)) {
        ReportFromLookupError(&outcome, platform::WSAEINVAL);
    } else if (NameFunctionsBound(true)) {
        char host[platform::NI_MAXHOST];
        // NI_NAMEREQD makes an address without a name fail; otherwise its numeric text would come
        // back as if it were the name.
        const int code = SocketLibrary().getnameinfo(record, length, host, sizeof(host), nullptr, 0,
                                                     platform::NI_NAMEREQD);
        if (code != 0) {
            ReportFromLookupError(&outcome, static_cast<DWORD>(code));
        } else {
            entry.name = host;
            // The entry gets a new address object made from the record, not the caller's own.
            YUnknownPointer<IInternetAddress> copy(CreateAddressFromSockaddr(record, length), true);
            if (copy.IsValid()) {
                entry.addresses.push_back(copy);
            } else {
                ReportFromLookupError(&outcome, platform::WSAEAFNOSUPPORT);
            }
        }
    } else {
        const BYTE* raw = nullptr;
        int rawLength = 0;
        address->GetRawAddress(&raw, &rawLength);
        const platform::HOSTENT* system = platform::gethostbyaddr(
            reinterpret_cast<const char*>(raw), rawLength, address->GetFamily());
        if (system == nullptr) {
            SetLastSocketError(&outcome, kResolverFile, 208);
        } else {
            // A HOSTENT has neither port nor protocol, so both are taken from the address asked
            // about.
            FillHostEntry(system, entry, address->GetPort(), address->GetProtocol(), &outcome);
        }
    }
    DeliverResult(sink, cookie, &outcome, &entry);
}

void YBaseHostnameResolver::DeliverResult(IHostnameResolverSink* sink, DWORD cookie,
                                          IReportMessageParams* report, YHostEntry* entry) {
    // Without a sink the lookup has still run, and its result is dropped.
    if (sink != nullptr) {
        sink->OnResolve(cookie, report, entry);
    }
}

void YBaseHostnameResolver::SetLastSocketError(IReportMessageParams* report, const char* file,
                                               int line) {
    // The error code belongs to the calling thread and can be replaced by its next socket call, so
    // this must directly follow the one that failed.
    ReportFromSocketError(report, static_cast<DWORD>(platform::WSAGetLastError()), file, line);
}

IHostnameResolver* GetHostnameResolver() {
    YUnknownPointer<IHostnameResolver> resolver = ProgramResolver().Get();
    if (resolver.IsValid()) {
        // This reference outlives the local pointer, so the caller must release it. With no
        // resolver installed the result is null.
        resolver->AddRef();  // the caller's
    }
    return resolver.Get();
}

void SetHostnameResolver(IHostnameResolver* resolver) {
    ProgramResolver().Install(resolver);
}

}  // namespace net
