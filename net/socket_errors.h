// The maps between socket error codes and the network layer's report message ids.
//
// Reports carry a message id of the foundation's table (0xE104xxxx) for the socket and
// lookup failures a user may see, or a system error code whose text is the system's.
#pragma once

#include "foundation/interfaces.h"
#include "platform/types.h"

namespace net {

using platform::DWORD;

// Fills the report from a socket or system error: 0 gives no error, a code with the top
// bit set is taken as a message id, known socket codes become their message, other codes
// above 9999 the "unexpected socket error" message with the code, the file name (the part of
// `sourcePath` after its last '\' or '/') and the line; codes up to 9999 stay system errors.
void ReportFromSocketError(IReportMessageParams* report, DWORD code, const char* sourcePath,
                           int line);
// The socket error code of a failed report's code. Codes of no socket message: message ids
// give WSAHOST_NOT_FOUND, plain system and socket codes (below 0x80000000) pass unchanged.
DWORD SocketErrorFromReport(const IReportMessageParams* report);
// Fills the report from a result of getaddrinfo or getnameinfo (a socket error code).
void ReportFromLookupError(IReportMessageParams* report, DWORD code);

}  // namespace net
