// The user's login name and the computer's names.
#include "platform/system_names.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <string>

#include "platform/accounts.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace platform {

namespace {

// Both exported calls refuse a null size, get the name as UTF-16 and hand it to CopyName, which
// alone applies the buffer rules; its last two arguments carry what differs between the calls, the
// error for a short buffer and whether the terminator is counted. The DNS forms are built as
// narrow strings from HostName or FullyQualifiedName and converted in one place at the end.
std::string FullyQualifiedName() {
    std::string host = HostName();
    // A name that already holds a dot is taken as it is, which also spares a resolver call that
    // may block.
    if (host.empty() || host.find('.') != std::string::npos) {
        return host;
    }
    addrinfo hints{};
    hints.ai_flags = AI_CANONNAME;
    hints.ai_family = AF_UNSPEC;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0 && found != nullptr) {
        // The text is copied because ai_canonname belongs to the list freed below. For host "box",
        // "box.lan" passes (7 > 4, with a dot at index 3), while "box." (4 > 4 fails) and
        // "localhost" (no dot at index 3) leave the host name as it was.
        const std::string canonical = found->ai_canonname ? found->ai_canonname : "";
        // Only a name of this host with a domain after it counts.
        if (canonical.size() > host.size() + 1 && canonical[host.size()] == '.' &&
            CompareNoCase(static_cast<std::string_view>(canonical).substr(0, host.size()), host) ==
                0) {
            host = canonical;
        }
    }
    if (found != nullptr) {
        ::freeaddrinfo(found);
    }
    return host;
}

// Copies `text` by the size rules of the computer-name calls.
BOOL CopyName(const std::u16string& text, char16_t* buffer, DWORD* size, DWORD tooSmall,
              bool sizeWithTerminator) {
    const auto length = static_cast<DWORD>(text.size());
    // Equality fails too, since the terminator needs a place: a 3-character name with size 3 fails
    // and sets size to 4.
    if (buffer == nullptr || *size <= length) {
        *size = length + 1;
        SetLastError(tooSmall);
        return FALSE;
    }
    std::copy(text.begin(), text.end(), buffer);
    buffer[length] = u'\0';
    *size = sizeWithTerminator ? length + 1 : length;
    return TRUE;
}

}  // namespace

BOOL GetUserNameW(char16_t* buffer, DWORD* size) {
    if (size == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SidBytes sid = CurrentUserSid();
    AccountInfo account;
    if (!LookupAccountBySid(sid.data(), account)) {
        SetLastError(ERROR_NONE_MAPPED);
        return FALSE;
    }
    return CopyName(account.name, buffer, size, ERROR_INSUFFICIENT_BUFFER, true);
}

BOOL GetComputerNameExW(COMPUTER_NAME_FORMAT format, char16_t* buffer, DWORD* size) {
    if (size == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string name;
    switch (format) {
        case ComputerNameNetBIOS:
        case ComputerNamePhysicalNetBIOS:
            return CopyName(ComputerName(), buffer, size, ERROR_MORE_DATA, false);
        case ComputerNameDnsHostname:
        case ComputerNamePhysicalDnsHostname:
            name = HostName();
            // Without a dot, find gives npos and substr keeps the whole name.
            name = name.substr(0, name.find('.'));
            break;
        case ComputerNameDnsDomain:
        case ComputerNamePhysicalDnsDomain: {
            name = FullyQualifiedName();
            const std::size_t dot = name.find('.');
            // The missing dot is tested first because npos + 1 wraps to 0 and would return the
            // whole name as the domain.
            name = dot == std::string::npos ? std::string() : name.substr(dot + 1);
            break;
        }
        case ComputerNameDnsFullyQualified:
        case ComputerNamePhysicalDnsFullyQualified:
            name = FullyQualifiedName();
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
    return CopyName(ToUtf16(name, CP_UTF8), buffer, size, ERROR_MORE_DATA, false);
}

}  // namespace platform
