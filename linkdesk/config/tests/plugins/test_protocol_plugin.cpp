// A protocol plug-in for the loader's tests, built once per behaviour (the CMake rules
// define one of the LINKDESK_TEST_PLUGIN_... names):
//   GOOD        fills its element and serves the Global Options page;
//   NO_ENTRY    lacks LoadProtocol;
//   WRONG_GUID  answers another interface identifier;
//   THROWS      throws from LoadProtocol;
//   REFUSES     answers false with ERROR_ACCESS_DENIED in the report;
//   WIZARDS     as GOOD, and exports the SSH2 plug-in's three key wizards.
// TestPluginCalls tells the test what the plug-in was asked to do. Like every plug-in, it is
// built against protocol_plugin_interface.h alone and links no library of the program.
#include <stdexcept>

#include "linkdesk/config/protocol_plugin_interface.h"

namespace {

int loadCalls = 0;
int unloadCalls = 0;
YAppFnTable* lastServices = nullptr;

#if defined(LINKDESK_TEST_PLUGIN_WRONG_GUID)
constexpr platform::GUID kAnsweredGuid = {
    0x07A83692, 0x0D14, 0x4F07, {0x9D, 0x09, 0x1F, 0x13, 0x78, 0xE8, 0xE9, 0x49}};
#else
constexpr platform::GUID kAnsweredGuid = kProtocolInterfaceGuid;
#endif

[[maybe_unused]] TermStream* TestPluginConnection(ITermSession*) {
    return nullptr;
}

[[maybe_unused]] IProtocolPages* TestPluginGlobalPage(IPropertyTreeDialog*, int) {
    return reinterpret_cast<IProtocolPages*>(&loadCalls);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const platform::GUID* GetProtocolGuid() {
    return &kAnsweredGuid;
}

#if !defined(LINKDESK_TEST_PLUGIN_NO_ENTRY)
__attribute__((visibility("default"))) bool LoadProtocol(
    YAppFnTable* services, [[maybe_unused]] ConnectProtocolTableElement* element,
    [[maybe_unused]] IReportMessageParams* report) {
    ++loadCalls;
    lastServices = services;
#if defined(LINKDESK_TEST_PLUGIN_THROWS)
    throw std::runtime_error("the test plug-in fails");
#elif defined(LINKDESK_TEST_PLUGIN_REFUSES)
    report->SetCode(5);  // ERROR_ACCESS_DENIED
    return false;
#else
    // The hooks arrive at their stubs: callable without a test.
    element->onGlobalCheckpoint();
    element->createConnection = TestPluginConnection;
    element->createGlobalPage = TestPluginGlobalPage;
    return true;
#endif
}
#endif

__attribute__((visibility("default"))) void UnloadProtocol() {
    ++unloadCalls;
}

#if defined(LINKDESK_TEST_PLUGIN_WIZARDS)
__attribute__((visibility("default"))) void LaunchKeygenWizard(void*) {}
__attribute__((visibility("default"))) void LaunchConvertKeyWizard() {}
__attribute__((visibility("default"))) void LaunchExportPublicKeyFromCertificateWizard() {}
#endif

// Calls of LoadProtocol and UnloadProtocol, and the services table of the last load.
__attribute__((visibility("default"))) void TestPluginCalls(int* loads, int* unloads,
                                                            YAppFnTable** services) {
    *loads = loadCalls;
    *unloads = unloadCalls;
    *services = lastServices;
}

}  // extern "C"
