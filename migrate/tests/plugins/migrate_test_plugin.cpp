// A protocol plug-in for the utility's program tests, loaded under the SSH terminal's
// protocol name "SSH2": it serves a connection and a configuration factory, which the
// migration only looks for. Like every plug-in it is built against
// protocol_plugin_interface.h alone.
#include "linkdesk/config/protocol_plugin_interface.h"

namespace {

TermStream* NoConnection(ITermSession*) {
    return nullptr;
}

ConnectConfig* NoConfig(YProfileKey*, ICommonConfig*) {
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
    element->createConnection = NoConnection;
    element->createConfig = NoConfig;
    return true;
}

}  // extern "C"
