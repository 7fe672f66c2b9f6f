// The protocol plug-in the program's tests start Ondrel with, under the name "Telnet": its
// sessions have a configuration of their own (so they are valid sessions of that protocol).
// Without ONDREL_TEST_PIPE_PROGRAM in the environment they get no connection (they open as
// tabs that are not connected); with it, each connection runs that shell command as a local
// program over a socket pair, its far end, with the session's name as its first argument
// ($1) and its host as its second ($2): "localhost" unless a command line named one
// ("/Telnet host"). With ONDREL_TEST_PIPE_TERMINAL=1 the command runs on a pseudo-terminal
// instead, as a terminal runs a local command (its controlling terminal, which echoes what
// is typed). A connection opens channels as a multiplexing protocol's does (a session is
// cloned on it): each channel runs the command again. Like a shipped plug-in it
// links only the configuration model's library and takes the connection contract from the
// program.
#include <cstdlib>
#include <string>

#include "foundation/utf8.h"
#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/protocol_plugin_interface.h"
#include "linkdesk/config/session_config_interface.h"
#include "terminal/session/testing/pipe_term_stream.h"

namespace {

class TestConnectConfig final : public ConnectConfig {
public:
    TestConnectConfig() = default;
    TestConnectConfig(const TestConnectConfig& other) = default;
    ConnectConfig* Clone(ICommonConfig*) const override { return new TestConnectConfig(*this); }
    // Every session of the plug-in runs on this machine, whatever host it names.
    int CanConnect() const override { return 1; }
    YUnicodeString GetHostname() const override { return host_; }
    void SetHostname(const char16_t* host) override { host_ = host; }
    // The first argument left on a command line that is no switch names the host.
    void ProcessCommandLine(YList<YUnicodeString>& arguments) override {
        if (!arguments.IsEmpty() && !arguments.GetHead().IsEmpty() &&
            arguments.GetHead()[0] != u'/') {
            host_ = arguments.RemoveHead();
        }
    }

private:
    YUnicodeString host_{u"localhost"};
};

ConnectConfig* CreateTestConfig(YProfileKey*, ICommonConfig*) {
    return new TestConnectConfig();
}

std::string Utf8(const YUnicodeString& text) {
    const YString utf8 = UnicodeToUtf8(text, text.GetLength());
    return std::string(utf8, static_cast<std::size_t>(utf8.GetLength()));
}

std::string SessionName(ITermSession* session) {
    ISessionConfig* config = session->GetConfig();
    return config == nullptr ? std::string() : Utf8(config->GetSessionName());
}

std::string HostName(ITermSession* session) {
    ISessionConfig* config = session->GetConfig();
    const ConnectConfig* connect = config == nullptr ? nullptr : config->GetTermConnectConfig();
    return connect == nullptr ? std::string() : Utf8(connect->GetHostname());
}

class TestConnection final : public PipeTermStream {
public:
    TestConnection(ITermSession* session, const char* program, PipeProgramEnd programEnd)
        : PipeTermStream(session,
                         {"/bin/sh", "-c", program, "sh", SessionName(session), HostName(session)},
                         programEnd),
          program_(program),
          programEnd_(programEnd) {}
    bool CanOpenChannel() override { return true; }
    // A channel is connected when it is handed over, as a channel of an open connection is.
    TermStream* OpenChannel(ITermSession* session) override {
        auto* channel = new TestConnection(session, program_.c_str(), programEnd_);
        if (!channel->Connect()) {
            channel->Release();
            return nullptr;
        }
        return channel;
    }

private:
    const std::string program_;
    const PipeProgramEnd programEnd_;
};

TermStream* CreateConnection(ITermSession* session) {
    const char* program = std::getenv("ONDREL_TEST_PIPE_PROGRAM");
    if (program == nullptr || *program == '\0') {
        return nullptr;
    }
    const char* terminal = std::getenv("ONDREL_TEST_PIPE_TERMINAL");
    const bool onTerminal = terminal != nullptr && std::string(terminal) == "1";
    return new TestConnection(session, program,
                              onTerminal ? PipeProgramEnd::Terminal : PipeProgramEnd::SocketPair);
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

static int unloads = 0;

__attribute__((visibility("default"))) void UnloadProtocol() {
    ++unloads;
}

// For the tests: how often the program unloaded the plug-in.
__attribute__((visibility("default"))) int TestPluginUnloadCount() {
    return unloads;
}

}  // extern "C"
