// The SSH monitor server of a session: started through the plug-in's export with the
// session's settings, which come back as the server changed them; its notices on the
// session's window; stopped by the toggle, by a stop notice and at close-down.
#include <gtest/gtest.h>

#include "foundation/internet_address_interface.h"
#include "terminal/session/testing/message_pump.h"
#include "terminal/session/tests/session_test_support.h"

namespace {

// Upper limit for each wait on a monitor notice. The waits' results aren't checked, so a notice
// that fails to arrive shows up in the expectations after them.
constexpr int kMonitorPumpMilliseconds = 2000;
// The key function number that toggles the monitor server, for the tests that go through
// SendKeyFunction instead of calling Toggle directly.
constexpr int kToggleMonitorServer = 118;

// Counts the stops it is asked for and reports a fixed listen address. Its port 2222 differs from
// the port 0 that the tests ask for, so a listen address written back to the settings can be told
// from the one requested.
class FakeMonitorServer : public YUnknown<IMonitorServer> {
public:
    void Stop() override { ++stops; }
    YUnicodeString GetListenAddressText() override { return YUnicodeString(u"127.0.0.1:2222"); }
    int stops = 0;
};

// What the export was called with, one line: "ADDRESS USER PASSWORD ALLOW TRACE".
std::vector<std::string>& MonitorStarts() {
    // The starter is a plain function pointer and can't carry test state, so its record lives in a
    // static. It outlasts a test, which is why SetUp clears it.
    static std::vector<std::string> starts;
    return starts;
}

// The server started last. The reference held here lets a test read the stop count after the
// session has let go of the server; TearDown drops it.
YUnknownPointer<FakeMonitorServer>& LastMonitorServer() {
    static YUnknownPointer<FakeMonitorServer> server;
    return server;
}

// The plug-in's export: it records its arguments, names the user anew and starts.
IMonitorServer* StartFakeMonitorServer(TermStream* connection, IMonitorServerSink* sink,
                                       IInternetAddress* address, YUnicodeString* userName,
                                       YUnicodeString* password, int* allowInput, int traceLevel) {
    if (connection == nullptr || sink == nullptr) {
        return nullptr;
    }
    const YString addressText = address->GetAddressText(true);
    MonitorStarts().push_back(std::string(static_cast<const char*>(addressText)) + " " +
                              SessionTestUtf8(static_cast<const char16_t*>(*userName)) + " " +
                              SessionTestUtf8(static_cast<const char16_t*>(*password)) + " " +
                              std::to_string(*allowInput) + " " + std::to_string(traceLevel));
    *userName = YUnicodeString(u"watcher-2");
    *allowInput = 0;
    LastMonitorServer() = YUnknownPointer<FakeMonitorServer>(new FakeMonitorServer(), true);
    IMonitorServer* server = LastMonitorServer().Get();
    // The returned pointer carries a reference of its own, apart from the one kept in
    // LastMonitorServer.
    server->AddRef();
    return server;
}

class SessionMonitorTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        MonitorStarts().clear();
        // Installed for each test; a test that needs the export to be absent sets the starter to
        // null itself.
        SetMonitorServerStarter(&StartFakeMonitorServer);
    }
    void TearDown() override {
        // The starter and the server are static state, so they are reset here to keep them from
        // reaching the next test.
        SetMonitorServerStarter(nullptr);
        LastMonitorServer() = YUnknownPointer<FakeMonitorServer>();
        SessionFixture::TearDown();
    }
    // A connected session with the monitor settings of the test.
    FakeTermStream& ConnectWithMonitorSettings(const char16_t* address) {
        // The settings go in between making the session and connecting it, so they are in place
        // before any toggle reads them.
        MakeSession();
        config_->Set(opt::MonitorListenAddress, YUnicodeString(address));
        config_->Set(opt::MonitorUsername, YUnicodeString(u"watcher"));
        config_->Set(opt::MonitorPassword, YUnicodeString(u"secret"));
        config_->Set(opt::MonitorAllowRemoteInput, true);
        return ConnectFake();
    }
    template <class Key>
    std::string Option(Key key) {
        // The conversion is done in the same expression as the Get, so a string returned by value
        // is still alive while its characters are read.
        return SessionTestUtf8(static_cast<const char16_t*>(config_->Get(key)));
    }
};

}  // namespace

TEST_F(SessionMonitorTest, TheToggleStartsTheServerWithTheSettingsAndWritesThemBack) {
    FakeTermStream& fake = ConnectWithMonitorSettings(u"127.0.0.1:0");
    const YUnknownPointer<TermStream> stream(&fake);
    session_->Send().Keys().SendKeyFunction(kToggleMonitorServer);
    ASSERT_TRUE(session_->Monitor().IsRunning());
    // Exactly one start, with the settings as they were before the server changed them. The 1 is
    // the allowed remote input, the 0 the trace level.
    EXPECT_EQ(MonitorStarts(), std::vector<std::string>{"127.0.0.1:0 watcher secret 1 0"});
    // The address it listens on and what it changed are the session's now, and saved.
    EXPECT_EQ(Option(opt::MonitorListenAddress), "127.0.0.1:2222");
    EXPECT_EQ(Option(opt::MonitorUsername), "watcher-2");
    EXPECT_FALSE(config_->Get(opt::MonitorAllowRemoteInput));
    // Address, user name and allow-input all changed, yet the configuration is saved once.
    EXPECT_EQ(host_.Count("save config"), 1);

    // The same key function stops a running server, which takes the state back to none.
    session_->Send().Keys().SendKeyFunction(kToggleMonitorServer);
    EXPECT_FALSE(session_->Monitor().IsRunning());
    EXPECT_EQ(session_->Monitor().GetState(), SessionMonitor::kStateNone);
    EXPECT_EQ(LastMonitorServer()->stops, 1);
}

TEST_F(SessionMonitorTest, NothingStartsWithoutTheExportAConnectionOrAnAddress) {
    // Each case takes away one condition for a start and keeps the other two, so a failure points
    // to the check that was missed.
    struct Case {
        const char* name;
        bool exported;
        bool connected;
        const char16_t* address;
    };
    // In the last case the bracket of the address is never closed, so it is text that can't be
    // read as an address.
    const Case cases[] = {
        {"no export", false, true, u"127.0.0.1:0"},
        {"not connected", true, false, u"127.0.0.1:0"},
        {"no address", true, true, u"[::1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMonitorServerStarter(c.exported ? &StartFakeMonitorServer : nullptr);
        ConnectWithMonitorSettings(c.address);
        // The helper always connects, so the unconnected case is made by disconnecting again.
        if (!c.connected) {
            session_->Disconnect();
        }
        session_->Send().Keys().SendKeyFunction(kToggleMonitorServer);
        // A second toggle would stop a server that the first one had started, and IsRunning would
        // then be false as well. The empty list of starts below is what rules that out.
        session_->Monitor().Toggle();
        EXPECT_FALSE(session_->Monitor().IsRunning());
        EXPECT_TRUE(MonitorStarts().empty());
        // With no server started, the listen address must remain as configured, even when it is
        // unusable.
        EXPECT_EQ(Option(opt::MonitorListenAddress), SessionTestUtf8(c.address));
    }
}

TEST_F(SessionMonitorTest, NoticesArriveOnTheSessionsWindow) {
    FakeTermStream& fake = ConnectWithMonitorSettings(u"127.0.0.1:0");
    const YUnknownPointer<TermStream> stream(&fake);
    session_->Monitor().Toggle();
    // Starting the server has already left calls on the host, such as the save of the
    // configuration. They are cleared so that the whole list can be compared below.
    host_.calls.clear();
    session_->Monitor().OnMonitorReady();
    // Messages are pumped until the state changes, so each notice has been handled before the next
    // one is given and the order of the host's calls is fixed.
    PumpMessagesUntil([&] { return session_->Monitor().GetState() == SessionMonitor::kStateReady; },
                      kMonitorPumpMilliseconds);
    session_->Monitor().OnMonitorClientConnected();
    PumpMessagesUntil(
        [&] { return session_->Monitor().GetState() == SessionMonitor::kStateClientConnected; },
        kMonitorPumpMilliseconds);
    YReportMessageParams failure(0xE1000010);
    session_->Monitor().OnMonitorStopped(&failure, true);
    PumpMessagesUntil([&] { return !session_->Monitor().IsRunning(); }, kMonitorPumpMilliseconds);
    // The stop notice carried E1000010, but the host is given the report E100004C.
    EXPECT_EQ(host_.calls,
              (std::vector<std::string>{"status Monitor server ready (127.0.0.1:2222)\r\n",
                                        "status Monitor server connection established\r\n",
                                        "report E100004C"}));
    EXPECT_EQ(session_->Monitor().GetState(), SessionMonitor::kStateNone);
    // The server is asked to stop once even though the notice came from its own side.
    EXPECT_EQ(LastMonitorServer()->stops, 1);
}

TEST_F(SessionMonitorTest, TheCloseDownStopsARunningServer) {
    FakeTermStream& fake = ConnectWithMonitorSettings(u"127.0.0.1:0");
    const YUnknownPointer<TermStream> stream(&fake);
    session_->Monitor().Toggle();
    ASSERT_TRUE(session_->Monitor().IsRunning());
    // No toggle and no stop notice comes before this, so the one stop counted below comes from the
    // close-down.
    session_->CloseDown(false);
    EXPECT_FALSE(session_->Monitor().IsRunning());
    EXPECT_EQ(LastMonitorServer()->stops, 1);
}
