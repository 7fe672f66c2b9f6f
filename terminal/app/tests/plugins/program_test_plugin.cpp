// The protocol plug-in the program's tests start Ondrel with, under the name "Telnet": its
// sessions have a configuration of their own (so they are valid sessions of that protocol)
// and get no connection (so they open as tabs that are not connected). Like a shipped
// plug-in it links only the configuration model's library.
#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/protocol_plugin_interface.h"

namespace {

class TestConnectConfig final : public ConnectConfig {
public:
    TestConnectConfig() = default;
    TestConnectConfig(const TestConnectConfig& other) = default;
    ConnectConfig* Clone(ICommonConfig*) const override { return new TestConnectConfig(*this); }
};

ConnectConfig* CreateTestConfig(YProfileKey*, ICommonConfig*) {
    return new TestConnectConfig();
}

TermStream* CreateNoConnection(ITermSession*) {
    return nullptr;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const platform::GUID* GetProtocolGuid() {
    return &kProtocolInterfaceGuid;
}

__attribute__((visibility("default"))) bool LoadProtocol(YAppFnTable*,
                                                         ConnectProtocolTableElement* element,
                                                         IReportMessageParams*) {
    element->createConfig = CreateTestConfig;
    element->createConnection = CreateNoConnection;
    return true;
}

__attribute__((visibility("default"))) void UnloadProtocol() {}

}  // extern "C"
