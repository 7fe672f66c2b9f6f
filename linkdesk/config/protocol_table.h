// The protocol table: one ConnectProtocolTableElement for each protocol loaded in this run,
// in loading order, shared by the whole process.
//
// An element is also the record a protocol plug-in fills in its LoadProtocol, so its
// members keep this declaration order and each takes one pointer-sized slot (21 slots);
// plug-ins are built with this header. The loader sets the protocol name, the product id
// and the library path before the call; the plug-in fills the factories and hooks it
// serves (at least the connection and configuration factories). Every factory and hook
// starts at a stub (null factories, a page factory answering null, hooks doing nothing),
// so each can be called on every row without a null test.
//
// The table is filled on the main thread during start-up, before any other thread uses
// it, and only read afterwards, from any thread, without a lock. Rows are never removed,
// so an index stays valid for the whole run.
#pragma once

#include <cstdint>

#include "foundation/array.h"
#include "foundation/interfaces.h"
#include "foundation/strings.h"
#include "platform/shared_library.h"
#include "platform/unknown.h"
#include "platform/window/window_types.h"

class ConnectConfig;
class ICommonConfig;
class IProtocolPages;
class ISessionConfig;
class ITermSession;
class NewSessionWizard;
class PropertyTreeDialog;
class TermSession;
class TermStream;
class YProfileKey;
struct ConnectProtocolTableElement;
struct YAppFnTable;

// The session that is to connect -> the plug-in's connection object.
using ConnectionFactory = TermStream* (*)(ITermSession* session);
// The session's key and common settings -> a new per-protocol configuration.
using ConnectConfigFactory = ConnectConfig* (*)(YProfileKey* key, ICommonConfig* common);
// The Quick Connect dialog's window, 0, the session configuration -> the child window that
// shows the protocol's fields.
using QuickConnectPaneFactory = platform::HWND (*)(platform::HWND parent, int reserved,
                                                   ISessionConfig* config);
// The Session Options dialog, read-only mode, the configuration, the live session or null,
// the connection page -> the protocol's pages.
using SessionPagesFactory = IProtocolPages* (*)(PropertyTreeDialog* dialog, int readOnly,
                                                ISessionConfig* config, TermSession* live,
                                                void* connectionPage);
// The Global Options dialog -> the protocol's page of global settings.
using GlobalPageFactory = void* (*)(PropertyTreeDialog* dialog);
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

class ConnectProtocolTable {
public:
    ConnectProtocolTable() = default;
    ConnectProtocolTable(const ConnectProtocolTable&) = delete;
    ConnectProtocolTable& operator=(const ConnectProtocolTable&) = delete;

    int GetSize() const { return rows_.GetSize(); }
    // Row i; an index outside the table throws YArray's OutOfRange.
    ConnectProtocolTableElement& operator[](int i) { return rows_[i]; }
    const ConnectProtocolTableElement& operator[](int i) const { return rows_[i]; }
    // Appends a copy; returns its index.
    int Add(const ConnectProtocolTableElement& element) { return rows_.Add(element); }

private:
    YArray<ConnectProtocolTableElement> rows_{8, 2, 0};
};

// The process's table, made on the first call.
ConnectProtocolTable& GetConnectProtocolTable();

// The Global Options dialog's protocol page factory: that of the last loaded "SSH2" or
// "SFTP" row, null until one loads.
GlobalPageFactory GetGlobalPageFactory();
void SetGlobalPageFactory(GlobalPageFactory factory);
