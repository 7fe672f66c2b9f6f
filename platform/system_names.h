// The names of the calling user and of the computer.
//
// GetUserNameW gives the effective user's login name from passwd. GetComputerNameExW gives
// the host name in the forms the platform offers: the NetBIOS forms are the short name of
// GetComputerNameW (platform/accounts.h); the DNS host name is the host name up to its
// first dot; the fully qualified DNS name is the host name when it holds a dot, else the
// canonical name the resolver gives for it when that extends the host name with a domain,
// else the host name alone.
#pragma once

#include "platform/types.h"

namespace platform {

// Size rules of GetUserNameW: `size` holds the room in characters; on success the name is
// copied and `size` becomes its length with the terminator; when the room is too small (or
// the buffer null) ERROR_INSUFFICIENT_BUFFER and `size` the room needed. A user without a
// passwd entry gives ERROR_NONE_MAPPED.
BOOL GetUserNameW(char16_t* buffer, DWORD* size);

enum COMPUTER_NAME_FORMAT {
    ComputerNameNetBIOS = 0,
    ComputerNameDnsHostname = 1,
    ComputerNameDnsDomain = 2,
    ComputerNameDnsFullyQualified = 3,
    ComputerNamePhysicalNetBIOS = 4,
    ComputerNamePhysicalDnsHostname = 5,
    ComputerNamePhysicalDnsDomain = 6,
    ComputerNamePhysicalDnsFullyQualified = 7,
};

// Size rules of GetComputerNameExW: on success `size` becomes the name's length without
// the terminator; when the room is too small (or the buffer null) ERROR_MORE_DATA and
// `size` the room needed with the terminator. The DNS domain forms give the part after the
// fully qualified name's first dot (empty when it has none). An unknown format gives
// ERROR_INVALID_PARAMETER.
BOOL GetComputerNameExW(COMPUTER_NAME_FORMAT format, char16_t* buffer, DWORD* size);

}  // namespace platform
