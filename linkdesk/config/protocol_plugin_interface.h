// What a protocol plug-in is built against, and all it needs: the table of services the
// program hands to every plug-in, the interface identifier a plug-in must answer, the
// names and types of its entry points, and the element of the protocol table it fills
// (protocol_table.h holds the table of the loaded elements).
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

#include <cstdint>

#include "foundation/interfaces.h"
#include "foundation/strings.h"
#include "platform/shared_library.h"
#include "platform/unknown.h"
#include "platform/window/window_types.h"

class IDeferredProcedureDispatcher;
class IThreadPool;
namespace net {
class IHostnameResolver;
}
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
    net::IHostnameResolver* hostnameResolver = nullptr;
    IDeferredProcedureDispatcher* deferredProcedureDispatcher = nullptr;
    IThreadPool* threadPool = nullptr;
    platform::IUnknown* reserved = nullptr;
};
static_assert(sizeof(YAppFnTable) == 10 * sizeof(void*));

// --- The element of the protocol table a plug-in fills ------------------------------------
// An element is the record a protocol plug-in fills in its LoadProtocol, so its members
// keep this declaration order and each takes one pointer-sized slot (21 slots). The loader
// sets the protocol name, the product id and the library path before the call; the
// plug-in fills the factories and hooks it serves (at least the connection and
// configuration factories). Every factory and hook starts at a stub (null factories, a
// page factory answering null, hooks doing nothing), so each can be called on every row
// without a null test.

class ConnectConfig;
class ICommonConfig;
class IPropertyTreeDialog;
class IProtocolPages;
class ISessionConfig;
class ITermSession;
class NewSessionWizard;
class TermSession;
class TermStream;
class YProfileKey;
struct ConnectProtocolTableElement;

// The session that is to connect -> the plug-in's connection object.
using ConnectionFactory = TermStream* (*)(ITermSession* session);
// The session's key and common settings -> a new per-protocol configuration.
using ConnectConfigFactory = ConnectConfig* (*)(YProfileKey* key, ICommonConfig* common);
// The Quick Connect dialog's window, 0, the session configuration -> the child window that
// shows the protocol's fields. A page made as a YDialog (foundation_ui/y_dialog.h) gets the
// Quick Connect dialog as its owner dialog, which implements IHostnameChanged: the page
// calls it whenever the host name it edits changes. The dialog reads the page's fields
// with the page's UpdateData and destroys its window when it is done with it.
using QuickConnectPaneFactory = platform::HWND (*)(platform::HWND parent, int reserved,
                                                   ISessionConfig* config);
class IHostnameChanged {
public:
    virtual void OnHostnameChanged() = 0;

protected:
    ~IHostnameChanged() = default;
};
// The Session Options dialog, read-only mode, the configuration, the live session or null,
// the connection page -> the protocol's pages (IProtocolPages, linkdesk/options/
// protocol_pages.h) with one reference, or null.
using SessionPagesFactory = IProtocolPages* (*)(IPropertyTreeDialog* dialog, int readOnlyMode,
                                                ISessionConfig* config, platform::IUnknown* live,
                                                void* connectionPage);
// The Global Options dialog and 1 -> the protocol's pages of global settings with one
// reference (added to the dialog through IPropertyTreeDialog), or null.
using GlobalPageFactory = IProtocolPages* (*)(IPropertyTreeDialog* dialog, int value);
// Save, checkpoint, rollback and configuration-folder move hooks.
using ProtocolHook = void (*)();
// The new-session wizard, the configuration, a number the factory sets for the wizard ->
// the protocol's wizard page; and that page's release.
using WizardPageFactory = void* (*)(NewSessionWizard* wizard, ISessionConfig* config,
                                    int* wizardValue);
using WizardPageRelease = void (*)(void* page);

// The plug-in's entry points, exported by these names with C linkage.
using GetProtocolGuidFunction = const platform::GUID* (*)();
using LoadProtocolFunction = bool (*)(YAppFnTable* services, ConnectProtocolTableElement* element,
                                      IReportMessageParams* report);
using UnloadProtocolFunction = void (*)();

struct ConnectProtocolTableElement {
    ConnectProtocolTableElement();

    YUnicodeString protocolName;  // how sessions find the row (compared without case)
    std::intptr_t productId = 0;
    ConnectionFactory createConnection;
    ConnectConfigFactory createConfig;
    QuickConnectPaneFactory createQuickConnectPane;
    SessionPagesFactory createSessionPages;
    GlobalPageFactory createGlobalPage;
    ProtocolHook onGlobalSave;        // after the global options are saved (not "None")
    ProtocolHook onGlobalCheckpoint;  // after they are checkpointed
    ProtocolHook onGlobalRollback;    // after they are rolled back
    WizardPageFactory createWizardPage;
    WizardPageRelease releaseWizardPage;
    ProtocolHook onConfigFolderMoved;
    void* reserved[3] = {};
    YUnicodeString libraryPath;  // full path of the plug-in
    platform::HLIBRARY module = nullptr;
    GetProtocolGuidFunction getProtocolGuid = nullptr;
    LoadProtocolFunction loadProtocol = nullptr;
    UnloadProtocolFunction unloadProtocol = nullptr;

    // Loads the library at libraryPath and binds GetProtocolGuid: 0 on success (also when
    // it is loaded already), 0x6109000D when the path is empty or names no file,
    // 0xE109000E when the library does not load or lacks the entry point.
    platform::DWORD LoadLibrary();
    // Binds LoadProtocol (required, else 0xE109000E) and UnloadProtocol (optional) and calls
    // LoadProtocol: 0 when it answers true, else the code it left in the report.
    platform::DWORD CallLoadProtocol(YAppFnTable* services, IReportMessageParams* report);
    // Drops the library and forgets its entry points.
    void FreeLibrary();
};
static_assert(sizeof(ConnectProtocolTableElement) == 21 * sizeof(void*));
