// The protocol plug-in the program's tests start Ondrel with, under the name "Telnet": its
// sessions have a configuration of their own (so they are valid sessions of that protocol).
// Without ONDREL_TEST_PIPE_PROGRAM in the environment they get no connection (they open as
// tabs that are not connected); with it, each connection runs that shell command as a local
// program over a socket pair, its far end. Like a shipped plug-in it links only the
// configuration model's library and takes the connection contract from the program.
#include <cstdlib>

#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/protocol_plugin_interface.h"
#include "terminal/session/testing/pipe_term_stream.h"

namespace {

class TestConnectConfig final : public ConnectConfig {
public:
    TestConnectConfig() = default;
    TestConnectConfig(const TestConnectConfig& other) = default;
    ConnectConfig* Clone(ICommonConfig*) const override { return new TestConnectConfig(*this); }
    // Every session of the plug-in runs on this machine.
    int CanConnect() const override { return 1; }
    YUnicodeString GetHostname() const override { return YUnicodeString(u"localhost"); }
};

ConnectConfig* CreateTestConfig(YProfileKey*, ICommonConfig*) {
    return new TestConnectConfig();
}

TermStream* CreateConnection(ITermSession* session) {
    const char* program = std::getenv("ONDREL_TEST_PIPE_PROGRAM");
    if (program == nullptr || *program == '\0') {
        return nullptr;
    }
    return new PipeTermStream(session, {"/bin/sh", "-c", program});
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
    element->createConnection = CreateConnection;
    return true;
}

__attribute__((visibility("default"))) void UnloadProtocol() {}

}  // extern "C"
