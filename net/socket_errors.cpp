// Socket errors to report messages and back, and lookup errors to report messages.
#include "net/socket_errors.h"

#include <cstring>

#include "foundation/messages.h"
#include "platform/winsock.h"

namespace net {
namespace {

// Translates between numeric error codes and message ids by searching two small tables, one for
// socket errors and one for lookups. Codes without an entry fall through to range checks or to a
// general message that carries the number as an insert. The reverse direction searches the socket
// table by message, so the order of its entries matters there.
struct ErrorMessage {
    DWORD code;
    DWORD message;
};

// Socket and system codes with a message of their own. 1225 (the connect extension's
// refusal) shares 10061's message; the reverse map gives 10061 for it.
constexpr ErrorMessage kSocketMessages[] = {
    {10061, YRK_E_CONNECTION_REFUSED},
    {1225, YRK_E_CONNECTION_REFUSED},
    {8, YRK_E_SOCKET_NO_MEMORY},
    {10022, YRK_E_SOCKET_INVALID_PARAMETER},
    {10044, YRK_E_SOCKET_TYPE_NOT_SUPPORTED},
    {10047, YRK_E_ADDRESS_FAMILY_NOT_SUPPORTED},
    {10048, YRK_E_ADDRESS_IN_USE},
    {10049, YRK_E_ADDRESS_NOT_AVAILABLE},
    {10050, YRK_E_NETWORK_DOWN},
    {10051, YRK_E_NETWORK_UNREACHABLE},
    {10053, YRK_E_CONNECTION_ABORTED},
    {10054, YRK_E_CONNECTION_RESET},
    {10055, YRK_E_SOCKET_NO_BUFFERS},
    {10057, YRK_E_NOT_CONNECTED},
    {10058, YRK_E_SOCKET_SHUT_DOWN},
    {10060, YRK_E_CONNECTION_TIMED_OUT},
    {10065, YRK_E_HOST_UNREACHABLE},
    {10101, YRK_E_GRACEFUL_SHUTDOWN_IN_PROGRESS},
    {10109, YRK_E_SOCKET_CLASS_NOT_FOUND},
    {11001, YRK_E_HOST_NOT_FOUND},
    {11002, YRK_E_HOST_NOT_FOUND_OR_SERVER_FAILED},
    {11003, YRK_E_HOST_LOOKUP_NO_RECOVERY},
    {11004, YRK_E_HOST_HAS_NO_ADDRESS},
};

// The lookup results that the name functions give.
constexpr ErrorMessage kLookupMessages[] = {
    {8, YRK_E_SOCKET_NO_MEMORY},
    {10022, YRK_E_SOCKET_INVALID_PARAMETER},
    {10044, YRK_E_SOCKET_TYPE_NOT_SUPPORTED},
    {10047, YRK_E_ADDRESS_FAMILY_NOT_SUPPORTED},
    {10109, YRK_E_SOCKET_CLASS_NOT_FOUND},
    {11001, YRK_E_HOST_NOT_FOUND},
    {11002, YRK_E_HOST_NOT_FOUND_OR_SERVER_FAILED},
    {11003, YRK_E_HOST_LOOKUP_NO_RECOVERY},
};

template <size_t N>
DWORD MessageOf(const ErrorMessage (&table)[N], DWORD code) {
    for (const ErrorMessage& entry : table) {
        if (entry.code == code) {
            return entry.message;
        }
    }
    // Zero means not found, so no table entry may have 0 as its message.
    return 0;
}

void AddNumberInsert(IReportMessageParams* report, DWORD value) {
    report->AddFormattedInsert(u"%1!d!", value);
}

}  // namespace

void ReportFromSocketError(IReportMessageParams* report, DWORD code, const char* sourcePath,
                           int line) {
    // A code with the top bit set is already a message id and passes through unchanged.
    if (code == 0 || (code & 0x80000000u) != 0) {
        report->Reset(code);
        return;
    }
    // The table comes before the range check below because 8 and 1225 have their own messages
    // although they are under 10000.
    if (const DWORD message = MessageOf(kSocketMessages, code); message != 0) {
        report->Reset(message);
        return;
    }
    // For example, 995 stays a system error, while 10038, which has no entry, goes on to the
    // general message.
    if (code <= 9999) {
        report->Reset(code);
        return;
    }
    report->Reset(YRK_E_UNEXPECTED_SOCKET_ERROR);
    AddNumberInsert(report, code);
    const char* name = sourcePath != nullptr ? sourcePath : "";
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c == '\\' || *c == '/') {
            // Each separator moves the start forward, so "net\sub/a.cpp" ends as "a.cpp".
            name = c + 1;
        }
    }
    report->AddInsert(name);
    AddNumberInsert(report, static_cast<DWORD>(line));
}

DWORD SocketErrorFromReport(const IReportMessageParams* report) {
    const DWORD code = report->GetCode();
    // The first match wins: 10061 must stay ahead of 1225, which has the same message, for
    // refusals to come back as 10061.
    for (const ErrorMessage& entry : kSocketMessages) {
        if (entry.message == code) {
            return entry.code;
        }
    }
    return (code & 0x80000000u) != 0 ? platform::WSAHOST_NOT_FOUND : code;
}

void ReportFromLookupError(IReportMessageParams* report, DWORD code) {
    if (code == 0) {
        report->Reset(0);
        return;
    }
    // Only the lookup table counts here: 10061 has a socket message but as a lookup result becomes
    // the unexpected lookup error, with 10061 as its insert.
    if (const DWORD message = MessageOf(kLookupMessages, code); message != 0) {
        report->Reset(message);
        return;
    }
    report->Reset(YRK_E_HOST_LOOKUP_UNEXPECTED_ERROR);
    AddNumberInsert(report, code);
}

}  // namespace net
