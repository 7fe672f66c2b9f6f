// The SOCKS socket against real SOCKS daemons on loopback: microsocks (SOCKS5 with and
// without user name and password) and dante (SOCKS4 and SOCKS5, by address and by name,
// user names of system accounts, BIND, refused destinations).
#include <gtest/gtest.h>

#include "foundation/messages.h"
#include "proxy_test_support.h"

namespace {

using namespace proxy_test;

// The same pair creates the system account and logs in through the firewall definition, so both
// sides must keep using these constants.
constexpr char kSocksTestUser[] = "ondrelproxy";
constexpr char kSocksTestPassword[] = "proxy-test-secret";

// Two microsocks: one open, one that asks for a user name and password.
struct MicrosocksPeers : ProxyPeers {
    platform::WORD open = 0;
    platform::WORD guarded = 0;

    // Runs once for the suite, outside any test, so it cannot assert. Problems are kept in the
    // failure text, which SetUp reports for each test.
    MicrosocksPeers() {
        // Stays empty when the program is missing, which Start turns into a "not installed"
        // failure.
        const std::string program = FindProgram({"/usr/bin/microsocks"});
        open = FreePort();
        guarded = FreePort();
        // The chain stops at the first daemon that does not come up, so the failure text names
        // that one and is not overwritten by a later start.
        StartEcho() && Start({program, "-i", "127.0.0.1", "-p", std::to_string(open)}, open) &&
            Start({program, "-i", "127.0.0.1", "-p", std::to_string(guarded), "-u", "alice", "-P",
                   "wonderland"},
                  guarded);
    }
};

using MicrosocksTest = ProxyDaemonSuite<MicrosocksPeers>;

TEST_F(MicrosocksTest, Socks5ConnectsWithAndWithoutCredentials) {
    EXPECT_EQ(ConnectThrough(u"SOCKSv5", peers_->open, "127.0.0.1", peers_->echoPort), 0u);
    EXPECT_EQ(GreetingAndEcho(), "HELLO\nping\n");
    proxy_->Close();

    // A fresh sink is needed for each connection: ConnectThrough reads the outcome from the sink's
    // first line, and GreetingAndEcho counts all bytes received, 6 for the greeting and 11 with
    // the echoed ping. An old sink would answer with the previous connection's results.
    sink_ = YUnknownPointer<RecordingSink>(new RecordingSink, true);
    firewall_->user = "alice";
    firewall_->password = "wonderland";
    // Uses a host name as well as credentials, so this one connection covers both.
    EXPECT_EQ(ConnectThrough(u"SOCKSv5_USERPASS", peers_->guarded, "localhost", peers_->echoPort),
              0u);
    EXPECT_EQ(GreetingAndEcho(), "HELLO\nping\n");
}

// Each refusal made by the proxy or the destination has to come back as its own error in the
// connect notification.
TEST_F(MicrosocksTest, RefusalsCarryTheirCodes) {
    struct Case {
        const char16_t* type;
        // Picks which of the two daemons is asked.
        bool guarded;
        const char* password;
        platform::WORD port;  // 0: the echo server
        DWORD error;
    };
    // Nothing is started on this port, so a connect to it is refused by the system and the proxy
    // has to report that.
    const platform::WORD closed = FreePort();
    const Case cases[] = {
        {u"SOCKSv5_USERPASS", true, "wrong", 0, YRK_E_SOCKS5_INVALID_CREDENTIALS},
        // Without credentials the guarded proxy accepts no method.
        {u"SOCKSv5", true, "", 0, YRK_E_SOCKS5_AUTH_METHOD_REJECTED},
        // microsocks answers a SOCKS4 request with a version-5 refusal and closes.
        {u"SOCKSv4", false, "", 0, YRK_E_FIREWALL_CONNECT_FAILED},
        {u"SOCKSv5", false, "", closed, YRK_E_SOCKS5_CONNECTION_REFUSED},
    };
    for (const auto& c : cases) {
        sink_ = YUnknownPointer<RecordingSink>(new RecordingSink, true);
        firewall_->user = "alice";
        firewall_->password = c.password;
        // Cases without a port aim at the running echo server, so their failure can only come from
        // the proxy or the handshake, not from an unreachable destination.
        EXPECT_EQ(ConnectThrough(c.type, c.guarded ? peers_->guarded : peers_->open, "127.0.0.1",
                                 c.port != 0 ? c.port : peers_->echoPort),
                  c.error)
            << std::string(YString(YUnicodeString(c.type)));
        // The last proxy stays in the fixture, so TearDown calls Close on it a second time.
        proxy_->Close();
    }
}

// One dante server: SOCKS4 and SOCKS5 without authentication, SOCKS5 with the user name
// and password of a system account; only the echo port (and a closed port) may be reached.
struct DantePeers : ProxyPeers {
    platform::WORD port = 0;
    // Allowed by the rules but without a listener, which tells a refused connection apart from a
    // forbidden one.
    platform::WORD closed = 0;

    DantePeers() {
        // A skip reason is checked before the failure text in SetUp, so running without root skips
        // the tests and does not fail them.
        if (geteuid() != 0) {
            skipReason = "dante checks system accounts: run as root to test it";
            return;
        }
        if (!EnsureAccount()) {
            // Set by hand because no daemon start was involved. When StartEcho fails below, Start
            // has already filled in the reason.
            failure = "could not create the test account " + std::string(kSocksTestUser);
            return;
        }
        port = FreePort();
        closed = FreePort();
        if (!StartEcho()) {
            return;
        }
        // The echo server has to be up before this, since the rules name its port.
        const std::string echo = std::to_string(echoPort);
        // The first matching rule decides, so the final block catches whatever the passes leave,
        // such as a connect to port 9. The bind and bindreply passes are both needed for BIND: one
        // for the client's request, one for the peer that connects back. Listing both username and
        // none lets one server take clients with and without a password.
        const std::string config = folder.File(
            "danted.conf", "logoutput: " + folder.Path() +
                               "/danted.log\n"
                               "internal: 127.0.0.1 port = " +
                               std::to_string(port) +
                               "\n"
                               "external: 127.0.0.1\n"
                               "clientmethod: none\n"
                               "socksmethod: username none\n"
                               "user.privileged: root\n"
                               "user.unprivileged: nobody\n"
                               "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n"
                               "socks pass { from: 127.0.0.0/8 to: 127.0.0.1/32 port = " +
                               echo +
                               " command: connect }\n"
                               "socks pass { from: 127.0.0.0/8 to: 0.0.0.0/0 command: bind }\n"
                               "socks pass { from: 127.0.0.0/8 to: 127.0.0.1/32 port = " +
                               std::to_string(closed) +
                               " command: connect }\n"
                               "socks pass { from: 0.0.0.0/0 to: 0.0.0.0/0 command: bindreply }\n"
                               "socks block { from: 0.0.0.0/0 to: 0.0.0.0/0 }\n");
        // The result can be ignored, as Start records a failure itself. The configuration and pid
        // file stay in the suite's folder, which outlives the daemon because members are destroyed
        // in reverse order.
        Start({FindProgram({"/usr/sbin/danted"}), "-f", config, "-N", "1", "-p",
               folder.Path() + "/danted.pid"},
              port);
    }

    // The account dante checks user names and passwords against.
    bool EnsureAccount() {
        // An account that already exists ends the test at id, and useradd runs only when id fails.
        // A program that times out returns -1 and counts as failed.
        if (ProxyRunProgram({"/usr/bin/id", kSocksTestUser}) != 0 &&
            ProxyRunProgram(
                {"/usr/sbin/useradd", "-M", "-s", "/usr/sbin/nologin", kSocksTestUser}) != 0) {
            return false;
        }
        // The password is set on every run, also for an account found in place, so it matches the
        // constant whatever it was before. chpasswd reads name:password lines from its standard
        // input.
        const std::string input =
            folder.File("password", std::string(kSocksTestUser) + ":" + kSocksTestPassword + "\n");
        return ProxyRunProgram({"/usr/sbin/chpasswd"}, input) == 0;
    }
};

class DanteTest : public ProxyDaemonSuite<DantePeers> {
protected:
    // A skip or failure in the base only leaves the base's SetUp, so these lines still run. They
    // touch the fixture's own firewall and not the peers, and the test body is then not entered.
    void SetUp() override {
        ProxyDaemonSuite::SetUp();
        firewall_->user = kSocksTestUser;
        firewall_->password = kSocksTestPassword;
    }
};

TEST_F(DanteTest, ConnectsByEveryKind) {
    struct Case {
        const char16_t* type;
        const char* host;
    };
    // The user name and password are set for all kinds, so the plain SOCKSv5 rows also show that
    // having them does not get in the way.
    const Case cases[] = {
        {u"SOCKSv4", "127.0.0.1"},
        {u"SOCKSv4", "localhost"},  // looked up here: SOCKS4 names addresses only
        {u"SOCKSv5", "127.0.0.1"},
        {u"SOCKSv5", "localhost"},  // named to the proxy
        {u"SOCKSv5_USERPASS", "127.0.0.1"},
    };
    for (const auto& c : cases) {
        sink_ = YUnknownPointer<RecordingSink>(new RecordingSink, true);
        EXPECT_EQ(ConnectThrough(c.type, peers_->port, c.host, peers_->echoPort), 0u)
            << std::string(YString(YUnicodeString(c.type))) << " " << c.host;
        EXPECT_EQ(GreetingAndEcho(), "HELLO\nping\n");
        proxy_->Close();
    }
}

TEST_F(DanteTest, RefusalsCarryTheirCodes) {
    struct Case {
        const char16_t* type;
        const char* password;
        platform::WORD port;
        DWORD error;
    };
    // SOCKS5 separates a refused connection from a forbidden one, while both SOCKS4 rows expect
    // the same general failure. Ports here are literal, with no 0 standing for the echo server.
    const Case cases[] = {
        {u"SOCKSv5_USERPASS", "wrong", peers_->echoPort, YRK_E_SOCKS5_INVALID_CREDENTIALS},
        {u"SOCKSv5", "", peers_->closed, YRK_E_SOCKS5_CONNECTION_REFUSED},
        {u"SOCKSv4", "", peers_->closed, YRK_E_SOCKS4_GENERAL_FAILURE},
        // Outside the rules.
        {u"SOCKSv5", "", 9, YRK_E_SOCKS5_NOT_ALLOWED},
        {u"SOCKSv4", "", 9, YRK_E_SOCKS4_GENERAL_FAILURE},
    };
    for (const auto& c : cases) {
        sink_ = YUnknownPointer<RecordingSink>(new RecordingSink, true);
        // Replaces only the password; the user name from SetUp stays valid, so the first row fails
        // on the password alone.
        firewall_->password = c.password;
        EXPECT_EQ(ConnectThrough(c.type, peers_->port, "127.0.0.1", c.port), c.error)
            << std::string(YString(YUnicodeString(c.type))) << " " << c.port;
        proxy_->Close();
    }
}

TEST_F(DanteTest, BindAcceptsOneConnectionForTheClient) {
    for (const char16_t* type : {u"SOCKSv4", u"SOCKSv5"}) {
        sink_ = YUnknownPointer<RecordingSink>(new RecordingSink, true);
        // Set up by hand, since ConnectThrough would issue a connect and this test needs Bind on
        // the same kind of socket.
        firewall_->type = type;
        firewall_->port = peers_->port;
        proxy_ = MakeProxy(pool_, firewall_.Get(), sink_.Get());
        YUnknownPointer<ProxyListenSink> listen(new ProxyListenSink, true);
        proxy_->SetListenSink(listen.Get());
        proxy_->Bind(4, Address("127.0.0.1", 0).Get());
        // The line holds the cookie and then the error, so this waits for a successful bind with
        // cookie 4.
        ASSERT_TRUE(sink_->WaitForLine("bind 4 0")) << ::testing::PrintToString(sink_->Lines());
        // The proxy listens where its first reply said; a peer connects there.
        YUnknownPointer<net::IInternetAddress> listening;
        ASSERT_EQ(proxy_->GetLocalAddress(listening.ReleaseAndGetAddress()), 0u);
        // The peer needs a real port to connect to.
        ASSERT_NE(listening->GetPort(), 0);
        YUnknownPointer<RecordingSink> peerSink(new RecordingSink, true);
        // An ordinary pool socket that goes straight to the listening address, playing the remote
        // side.
        auto peer = pool_.NewSocket(peerSink.Get());
        ASSERT_EQ(peer->Create(listening.Get()), 0u);
        peer->Connect(1, listening.Get());
        ASSERT_TRUE(peerSink->WaitForLine("connect 1 0"));
        // Written before Accept is called, so the bytes may already be waiting behind the proxy's
        // second reply and must not be lost.
        peer->Write(2, Buffer("PEER").Get());
        proxy_->Accept(5, nullptr);
        // Waits at most 300 times 10 ms, about 3 seconds, for OnAccept to record its line.
        for (int i = 0; i < 300 && listen->Line().empty(); ++i) {
            std::this_thread::sleep_for(10ms);
        }
        // Compares only the start, cookie 5 and error 0, because the addresses that follow differ
        // from run to run.
        EXPECT_EQ(listen->Line().rfind("accept 5 0 ", 0), 0u) << listen->Line();
        // The peer's bytes are read from the proxy socket that did the bind, not from the socket
        // handed to OnAccept.
        EXPECT_EQ(ReadProxy(proxy_.Get(), sink_.Get(), 4), "PEER");
        peer->Close();
        proxy_->Close();
    }
}

}  // namespace
