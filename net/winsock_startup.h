// Start-up of the socket layer and the binding of the system functions that the network
// layer calls through slots: the name functions and the adapter lists.
//
// Each slot starts bound to the platform's function and is only ever null when a test
// clears it, in which case its users take their older path (gethostbyname, inet_addr,
// GetAdaptersInfo). BindLibraryFunctions binds a table of slots by name from a library.
#pragma once

#include "foundation/interfaces.h"
#include "platform/adapters.h"
#include "platform/winsock_names.h"
#include "platform/winsock_overlapped.h"

namespace net {

using platform::DWORD;
using platform::ULONG;

// The record of one start-up: WinsockCleanup undoes only a start-up that succeeded.
struct YWinsockStartup {
    bool started = false;
};

// Starts the socket layer with version 2.0. False with the report filled:
// 0xE104001A (major, minor) for another version, 0xE1040003 (error, major, minor) for
// WSAEINVAL or WSAVERNOTSUPPORTED, 0xE1040002 for WSASYSNOTREADY, 0xE1040019 (error) else.
bool WinsockStartup(YWinsockStartup& startup, IReportMessageParams* report);
void WinsockCleanup(YWinsockStartup& startup);

// One entry of a binding table: the slot and the exported name; a null slot ends it.
struct LibraryBinding {
    void** slot;
    const char* name;
};

// Binds every name of the table from the library. Code 0 when all were found; 0xE104003E
// (library, system text) when the library is unknown; 0xE104003F (library, system text)
// when a name is missing, and then every slot of the table is cleared, so that no slot
// keeps a function of a library that was not bound whole.
void BindLibraryFunctions(IReportMessageParams* report, const char* libraryName,
                          const LibraryBinding* table);

using GetAddrInfoFunction = int (*)(const char*, const char*, const platform::ADDRINFOA*,
                                    platform::ADDRINFOA**);
using GetNameInfoFunction = int (*)(const platform::SOCKADDR*, int, char*, DWORD, char*, DWORD,
                                    int);
using FreeAddrInfoFunction = void (*)(platform::ADDRINFOA*);
using GetAdaptersInfoFunction = ULONG (*)(platform::IP_ADAPTER_INFO*, ULONG*);
using GetAdaptersAddressesFunction = ULONG (*)(ULONG, ULONG, void*, platform::IP_ADAPTER_ADDRESSES*,
                                               ULONG*);

// The slots (set before other threads use them; tests replace them).
struct YSocketLibrary {
    GetAddrInfoFunction getaddrinfo = &platform::getaddrinfo;
    GetNameInfoFunction getnameinfo = &platform::getnameinfo;
    FreeAddrInfoFunction freeaddrinfo = &platform::freeaddrinfo;
    GetAdaptersInfoFunction GetAdaptersInfo = &platform::GetAdaptersInfo;
    GetAdaptersAddressesFunction GetAdaptersAddresses = &platform::GetAdaptersAddresses;
};
YSocketLibrary& SocketLibrary();

// Whether connects use the overlapped connect extension (on by default; the terminal
// program turns it off and connects through the socket event thread).
void SetConnectExEnabled(bool enabled);
bool IsConnectExEnabled();
// The connect extension for the socket, or null (which turns the switch off for good).
platform::LPFN_CONNECTEX GetConnectEx(platform::SOCKET s);

}  // namespace net
