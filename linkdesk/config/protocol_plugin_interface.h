// What a protocol plug-in is built against: the table of services the program hands to
// every plug-in, the interface identifier a plug-in must answer, and the names of its
// entry points (their types and the element it fills are in protocol_table.h).
//
// A plug-in exports with C linkage:
//   const platform::GUID* GetProtocolGuid();   the identifier it was built for;
//   bool LoadProtocol(YAppFnTable*, ConnectProtocolTableElement*, IReportMessageParams*);
//                                               fills the element; on false it leaves its
//                                               reason in the report and has undone what it
//                                               started;
//   void UnloadProtocol();                      optional, called at the program's exit.
// A plug-in whose identifier differs was built for another version of the element and the
// services and is not called.
#pragma once

#include "linkdesk/config/protocol_table.h"
#include "platform/unknown.h"

class IDeferredProcedureDispatcher;
class IHostnameResolver;
class IThreadPool;
class YProfileStoreFactory;
class YReportMessageRouter;

// The identifier of this interface: {07A83692-0D14-4F07-9D09-1F1378E8E948}.
inline constexpr platform::GUID kProtocolInterfaceGuid = {
    0x07A83692, 0x0D14, 0x4F07, {0x9D, 0x09, 0x1F, 0x13, 0x78, 0xE8, 0xE9, 0x48}};

inline constexpr char kGetProtocolGuidName[] = "GetProtocolGuid";
inline constexpr char kLoadProtocolName[] = "LoadProtocol";
inline constexpr char kUnloadProtocolName[] = "UnloadProtocol";

// The program's services for plug-ins, in this order, one pointer-sized slot each. The
// program fills it; the library passes it on unchanged and itself calls only GetAppName.
// The socket factories are the program's network services, opaque to the library.
struct YAppFnTable {
    YProfileStoreFactory* (*GetProfileStoreFactory)() = nullptr;
    YReportMessageRouter* (*GetReportMessageRouter)() = nullptr;
    void* createFirewallSocket = nullptr;
    void* createSocket = nullptr;
    const char16_t* (*GetAppName)() = nullptr;
    const char16_t* (*GetVersionText)() = nullptr;
    IHostnameResolver* hostnameResolver = nullptr;
    IDeferredProcedureDispatcher* deferredProcedureDispatcher = nullptr;
    IThreadPool* threadPool = nullptr;
    platform::IUnknown* reserved = nullptr;
};
static_assert(sizeof(YAppFnTable) == 10 * sizeof(void*));
