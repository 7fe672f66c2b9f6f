// The protocol table, its elements' defaults and their library operations (see
// protocol_table.h).
#include "linkdesk/config/protocol_table.h"

#include <atomic>

#include "foundation/file.h"
#include "linkdesk/config/protocol_plugin_interface.h"
#include "linkdesk/messages.h"
#include "platform/errors.h"

namespace {

// Gives new rows of the protocol table their defaults and ties a row to its plug-in's library.
// LoadLibrary must succeed first: it sets the module in which CallLoadProtocol looks up its
// functions. CallLoadProtocol then hands the row itself to the plug-in, and FreeLibrary undoes the
// binding. The table and the page factory are single objects shared by the process.
IProtocolPages* StubGlobalPage(IPropertyTreeDialog*, int) {
    return nullptr;
}

IProtocolPages* StubSessionPages(IPropertyTreeDialog*, int, ISessionConfig*, platform::IUnknown*,
                                 void*) {
    return nullptr;
}

void* StubWizardPage(NewSessionWizard*, ISessionConfig*, int*) {
    return nullptr;
}

void StubProtocolHook() {}

void StubWizardPageRelease(void*) {}

std::atomic<GlobalPageFactory> globalPageFactory{nullptr};

}  // namespace

// The first three creators start null and must be set before they are called. The others start at
// stubs, so they can be called without a test even when nothing replaced them.
ConnectProtocolTableElement::ConnectProtocolTableElement()
    : createConnection(nullptr),
      createConfig(nullptr),
      createQuickConnectPane(nullptr),
      createSessionPages(StubSessionPages),
      createGlobalPage(StubGlobalPage),
      onGlobalSave(StubProtocolHook),
      onGlobalCheckpoint(StubProtocolHook),
      onGlobalRollback(StubProtocolHook),
      createWizardPage(StubWizardPage),
      releaseWizardPage(StubWizardPageRelease),
      onConfigFolderMoved(StubProtocolHook) {}

platform::DWORD ConnectProtocolTableElement::LoadLibrary() {
    if (module != nullptr && getProtocolGuid != nullptr) {
        return 0;
    }
    // Checked before loading, so that an absent file, an empty path or a folder is reported as
    // missing and not as a failed bind.
    const YFileStatus status(libraryPath);
    if (libraryPath.IsEmpty() || !status.Exists() || status.IsDirectory()) {
        return LDK_I_PROTOCOL_DLL_MISSING;
    }
    if (module == nullptr) {
        module = platform::LoadLibraryW(libraryPath);
    }
    if (module == nullptr) {
        return LDK_E_PROTOCOL_DLL_BIND_FAILED;
    }
    // When this lookup fails the module stays loaded, so a repeated call only looks the function
    // up again; FreeLibrary releases it.
    getProtocolGuid = reinterpret_cast<GetProtocolGuidFunction>(
        platform::GetProcAddress(module, kGetProtocolGuidName));
    return getProtocolGuid != nullptr ? 0 : LDK_E_PROTOCOL_DLL_BIND_FAILED;
}

platform::DWORD ConnectProtocolTableElement::CallLoadProtocol(YAppFnTable* services,
                                                              IReportMessageParams* report) {
    loadProtocol =
        reinterpret_cast<LoadProtocolFunction>(platform::GetProcAddress(module, kLoadProtocolName));
    if (loadProtocol == nullptr) {
        return LDK_E_PROTOCOL_DLL_BIND_FAILED;
    }
    // A missing unload function does not stop the load, so the pointer can be null afterwards and
    // must be tested before use.
    unloadProtocol = reinterpret_cast<UnloadProtocolFunction>(
        platform::GetProcAddress(module, kUnloadProtocolName));
    if (loadProtocol(services, this, report)) {
        return 0;
    }
    // A refusal that names no reason is still a failure.
    const platform::DWORD code = report->GetCode();
    return code != 0 ? code : platform::ERROR_INVALID_FUNCTION;
}

// Does not call unloadProtocol; a caller that wants it run must do so first, since the pointer is
// cleared here. The pointers are cleared because they lead into the released library, and a second
// call then does nothing.
void ConnectProtocolTableElement::FreeLibrary() {
    if (module != nullptr) {
        platform::FreeLibrary(module);
    }
    module = nullptr;
    getProtocolGuid = nullptr;
    loadProtocol = nullptr;
    unloadProtocol = nullptr;
}

ConnectProtocolTable& GetConnectProtocolTable() {
    static ConnectProtocolTable table;
    return table;
}

GlobalPageFactory GetGlobalPageFactory() {
    return globalPageFactory;
}

void SetGlobalPageFactory(GlobalPageFactory factory) {
    globalPageFactory = factory;
}
