// Start-up, the library bindings and the connect-extension switch.
#include "net/winsock_startup.h"

#include <atomic>
#include <cstring>

#include "foundation/messages.h"
#include "foundation/strings.h"
#include "platform/format.h"
#include "platform/text.h"

namespace net {
namespace {

// The function is kept as an untyped pointer, so nothing checks its signature against the slot
// that receives it. An entry here must match the function type its slot declares.
struct ExportedFunction {
    const char* library;
    const char* name;
    void* function;
};

// What the system's libraries export here: the platform's functions under their names.
const ExportedFunction kExports[] = {
    {"iphlpapi.dll", "GetAdaptersInfo", reinterpret_cast<void*>(&platform::GetAdaptersInfo)},
    {"iphlpapi.dll", "GetAdaptersAddresses",
     reinterpret_cast<void*>(&platform::GetAdaptersAddresses)},
    {"ws2_32.dll", "getaddrinfo", reinterpret_cast<void*>(&platform::getaddrinfo)},
    {"ws2_32.dll", "getnameinfo", reinterpret_cast<void*>(&platform::getnameinfo)},
    {"ws2_32.dll", "freeaddrinfo", reinterpret_cast<void*>(&platform::freeaddrinfo)},
};

// Library names compare without case, as file names do on Windows, while the function names in
// BindLibraryFunctions must match exactly: "WS2_32.DLL" is found, "GetAddrInfo" is not.
bool SameLibrary(const char* a, const char* b) {
    return platform::CompareNoCase(std::string_view(a), std::string_view(b)) == 0;
}

// The system's text of an error as narrow text, without its line end.
void AddSystemTextInsert(IReportMessageParams* report, DWORD error) {
    // An error without a system text still adds an insert, an empty one, so the number of inserts
    // does not change.
    const char16_t* text = platform::FindSystemMessage(error);
    YString narrow(text != nullptr ? text : u"");
    narrow.TrimRight();
    report->AddInsert(static_cast<const char*>(narrow));
}

// Atomic, so one thread may flip the switch while others read it.
std::atomic<bool> connectExEnabled{true};

}  // namespace

bool WinsockStartup(YWinsockStartup& startup, IReportMessageParams* report) {
    platform::WSADATA data;
    const int result = platform::WSAStartup(platform::MAKEWORD(2, 0), &data);
    // Inserts are numbered by the order in which they are added, so the calls below must keep
    // their order.
    const auto insert = [report](DWORD value) { report->AddFormattedInsert(u"%1!d!", value); };
    if (result == 0 && data.wVersion == platform::MAKEWORD(2, 0)) {
        startup.started = true;
        return true;
    }
    if (result == 0) {
        // This start-up succeeded, though with another version, and has to be balanced here:
        // started stays false, so WinsockCleanup would skip it.
        platform::WSACleanup();
        report->Reset(YRK_E_WINSOCK_VERSION_NOT_SUPPORTED);
        // The low byte holds the major version and the high byte the minor one: 0x0002 is version
        // 2.0.
        insert(platform::LOBYTE(data.wVersion));
        insert(platform::HIBYTE(data.wVersion));
    } else if (result == static_cast<int>(platform::WSAEINVAL) ||
               result == static_cast<int>(platform::WSAVERNOTSUPPORTED)) {
        report->Reset(YRK_E_WINSOCK_STARTUP_INVALID);
        insert(static_cast<DWORD>(result));
        insert(platform::LOBYTE(data.wVersion));
        insert(platform::HIBYTE(data.wVersion));
    } else if (result == static_cast<int>(platform::WSASYSNOTREADY)) {
        report->Reset(YRK_E_WINSOCK_NOT_READY);
    } else {
        report->Reset(YRK_E_WINSOCK_STARTUP_FAILED);
        insert(static_cast<DWORD>(result));
    }
    return false;
}

void WinsockCleanup(YWinsockStartup& startup) {
    // Clearing the flag makes a second call do nothing, so one start-up is never undone twice.
    if (startup.started) {
        platform::WSACleanup();
        startup.started = false;
    }
}

void BindLibraryFunctions(IReportMessageParams* report, const char* libraryName,
                          const LibraryBinding* table) {
    bool known = false;
    for (const ExportedFunction& exported : kExports) {
        known = known || SameLibrary(exported.library, libraryName);
    }
    // An unknown library is reported before the table is touched, so its slots keep what they
    // held.
    if (!known) {
        report->Reset(YRK_E_LOAD_LIBRARY_FAILED);
        report->AddInsert(libraryName);
        AddSystemTextInsert(report, platform::ERROR_MOD_NOT_FOUND);
        return;
    }
    for (const LibraryBinding* entry = table; entry->slot != nullptr; ++entry) {
        void* found = nullptr;
        for (const ExportedFunction& exported : kExports) {
            if (SameLibrary(exported.library, libraryName) &&
                std::strcmp(exported.name, entry->name) == 0) {
                found = exported.function;
            }
        }
        if (found == nullptr) {
            // Entries before the missing one are already bound. If the third of four names is
            // missing, the first two slots hold new functions and the fourth its old one; all four
            // become null.
            for (const LibraryBinding* clear = table; clear->slot != nullptr; ++clear) {
                *clear->slot = nullptr;
            }
            report->Reset(YRK_E_LOAD_SYMBOL_FAILED);
            report->AddInsert(libraryName);
            AddSystemTextInsert(report, platform::ERROR_PROC_NOT_FOUND);
            return;
        }
        *entry->slot = found;
    }
    report->Reset(0);
}

// Built on the first call and shared by the whole process; callers get a reference, so replacing a
// slot affects every user.
YSocketLibrary& SocketLibrary() {
    static YSocketLibrary library;
    return library;
}

void SetConnectExEnabled(bool enabled) {
    connectExEnabled.store(enabled);
}

bool IsConnectExEnabled() {
    return connectExEnabled.load();
}

platform::LPFN_CONNECTEX GetConnectEx(platform::SOCKET) {
    return &platform::ConnectEx;
}

}  // namespace net
