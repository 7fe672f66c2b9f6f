// The proxy handshake's deadline against scripted hostile proxies on loopback: one that
// accepts and stays silent, one that drips bytes, one that streams without the answer
// its kind expects, one that never accepts. The cases run side by side with a deadline of
// one second, so the test lasts about that long.
#include <gtest/gtest.h>

#include "foundation/messages.h"
#include "net/socket_timers.h"
#include "proxy_test_support.h"

namespace {

using namespace proxy_test;
using Server = ProxyFakeServer;

constexpr auto kShortDeadline = std::chrono::seconds(1);

// A timer queue whose clock moves only when the test says.
class ProxyManualTimers : public YTimerQueue {
public:
    platform::LONGLONG GetNow() override { return now_.load(); }
    // Nothing is scheduled here, so a timer comes due only through the ProcessTimers call in
    // Advance.
    void Arm(platform::LONGLONG) override {}
    void Advance(std::chrono::milliseconds time) {
        // A millisecond is a thousandth of kUnitsPerSecond. The clock has to move before
        // ProcessTimers runs, or timers would be compared with the old time.
        now_ += time.count() * (kUnitsPerSecond / 1000);
        ProcessTimers();
    }

private:
    // Atomic, because GetNow may be called from a thread other than the one calling Advance.
    std::atomic<platform::LONGLONG> now_{133000000000000000LL};
};

class ProxyDeadlineTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the dispatcher thread goes before the pool.
    PoolFixture pool_;
    ProxyDispatcherThread dispatcher_;
};

TEST_F(ProxyDeadlineTest, HostileProxiesFailAtTheDeadlineAndAreHungUpOn) {
    struct Case {
        const char* name;
        const char16_t* type;
        std::vector<Server::Step> script;
        DWORD error;
    };
    // With this host and port the request is 33 bytes. dTpw is Base64 for "u:p", the credentials
    // set below, and its header line adds another 33, so authorized is 66. If the proxy's request
    // changes, these lengths must follow, or the script stalls in the wrong place.
    const size_t request = std::string("CONNECT 127.0.0.1:22 HTTP/1.0\r\n\r\n").size();
    const size_t authorized = request + std::string("Proxy-Authorization: Basic dTpw\r\n").size();
    // The code depends on the kind of proxy: generic and HTTP report WSAETIMEDOUT, both SOCKS
    // versions YRK_E_SOCKS5_TIMED_OUT. The SOCKS counts are message lengths: 9 for a SOCKS4
    // request with an empty user id, 3 or 4 for a SOCKS5 greeting offering one or two methods, 5
    // for the credentials "u" and "p".
    const Case cases[] = {
        {"silent relay", u"Generic Proxy", {}, platform::WSAETIMEDOUT},
        {"relay dripping a prompt's first letter",
         u"Generic Proxy",
         {Server::Repeat("l")},
         platform::WSAETIMEDOUT},
        {"relay streaming without the prompt",
         u"Generic Proxy",
         {Server::Repeat(std::string(512, '#'))},
         platform::WSAETIMEDOUT},
        {"silent HTTP proxy", u"HTTP", {Server::Expect(request)}, platform::WSAETIMEDOUT},
        {"HTTP proxy dripping a header",
         u"HTTP",
         {Server::Expect(request), Server::Send("HTTP/1.1 200 OK\r\n"), Server::Repeat("X")},
         platform::WSAETIMEDOUT},
        {"HTTP proxy streaming headers",
         u"HTTP_BASICAUTH",
         {Server::Expect(authorized), Server::Send("HTTP/1.0 200 OK\r\n"),
          Server::Repeat("Via: fake\r\n")},
         platform::WSAETIMEDOUT},
        {"silent SOCKS4 proxy", u"SOCKSv4", {Server::Expect(9)}, YRK_E_SOCKS5_TIMED_OUT},
        {"SOCKS5 proxy stopping inside its reply",
         u"SOCKSv5",
         {Server::Expect(3), Server::Send("\x05")},
         YRK_E_SOCKS5_TIMED_OUT},
        {"SOCKS5 proxy silent after the credentials",
         u"SOCKSv5_USERPASS",
         {Server::Expect(4), Server::Send("\x05\x02"), Server::Expect(5)},
         YRK_E_SOCKS5_TIMED_OUT},
    };
    // Keeps a case alive while the others run. The proxy is declared last and so released first,
    // before its sink and its server.
    struct Running {
        std::unique_ptr<Server> server;
        YUnknownPointer<RecordingSink> sink;
        YUnknownPointer<net::ISocket> proxy;
    };
    std::vector<Running> running;
    // This loop only starts the connects and the next one waits; waiting here would add the nine
    // deadlines up.
    for (const auto& c : cases) {
        Running run{std::make_unique<Server>(c.script),
                    YUnknownPointer<RecordingSink>(new RecordingSink, true),
                    YUnknownPointer<net::ISocket>()};
        // A new object per case, because proxies started earlier are still in their handshake when
        // the next type and port are set.
        YUnknownPointer<ProxyFirewall> firewall(new ProxyFirewall, true);
        firewall->type = c.type;
        firewall->port = run.server->Port();
        // Begins with the letter the second script repeats, so that relay keeps offering the start
        // of a match that never completes.
        firewall->prompt = "login> ";
        firewall->command = "connect %h %p\\n";
        firewall->user = "u";
        firewall->password = "p";
        run.proxy = MakeProxy(pool_, firewall.Get(), run.sink.Get(), kShortDeadline);
        run.proxy->ConnectByName(1, "127.0.0.1", 22, nullptr);
        running.push_back(std::move(run));
    }
    for (size_t i = 0; i < running.size(); ++i) {
        const Running& run = running[i];
        const std::string expected = "connect 1 " + std::to_string(cases[i].error);
        EXPECT_TRUE(run.sink->WaitForLine(expected)) << cases[i].name;
        // The proxy was hung up on: its script ends with the connection.
        EXPECT_TRUE(run.server->Finished()) << cases[i].name;
        // Once, and on the dispatcher's thread like the proxy's other notifications.
        EXPECT_EQ(run.sink->Lines(), std::vector<std::string>{expected}) << cases[i].name;
        // Guards the index when no notification came; the checks above have then already failed.
        if (!run.sink->Threads().empty()) {
            EXPECT_EQ(run.sink->Threads()[0], dispatcher_.Id()) << cases[i].name;
        }
        // No way back: reads are refused, the inner socket is gone.
        run.proxy->Read(2, EmptyBuffer(16).Get());
        EXPECT_TRUE(run.sink->WaitForCount("read 2 ", 1)) << cases[i].name;
        run.proxy->Close();
    }
}

TEST_F(ProxyDeadlineTest, TheDeadlineAlsoBoundsTheConnectionToTheProxy) {
    // No handshake byte can be exchanged with it, so only a deadline that already runs during the
    // connect can end the wait.
    SilentListener unanswered;
    YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
    YUnknownPointer<ProxyFirewall> firewall(new ProxyFirewall, true);
    firewall->type = u"SOCKSv5";
    firewall->port = unanswered.Port();
    auto proxy = MakeProxy(pool_, firewall.Get(), sink.Get(), kShortDeadline);
    proxy->ConnectByName(1, "127.0.0.1", 22, nullptr);
    EXPECT_TRUE(sink->WaitForLine("connect 1 " + std::to_string(YRK_E_SOCKS5_TIMED_OUT)));
    proxy->Close();
}

TEST_F(ProxyDeadlineTest, ADeadlineTooShortToMeetStillEndsTheHandshakeOnce) {
    // Due at once, the deadline fires as the connect starts, before the connection to the
    // proxy (where nothing listens) can fail.
    YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
    YUnknownPointer<ProxyFirewall> firewall(new ProxyFirewall, true);
    firewall->type = u"HTTP";
    firewall->port = FreePort();
    auto proxy = MakeProxy(pool_, firewall.Get(), sink.Get(), std::chrono::milliseconds(1));
    proxy->ConnectByName(1, "127.0.0.1", 22, nullptr);
    const std::string expected = "connect 1 " + std::to_string(platform::WSAETIMEDOUT);
    EXPECT_TRUE(sink->WaitForLine(expected));
    // Leaves time for the connection to the free port to fail as well; a second notification would
    // show up as an extra line below.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(sink->Lines(), std::vector<std::string>{expected});
    proxy->Close();
}

TEST_F(ProxyDeadlineTest, AFinishedHandshakeOutlivesItsDeadline) {
    YUnknownPointer<ProxyManualTimers> timers(new ProxyManualTimers, true);
    // Has to be installed before the proxy connects, so that its deadline is kept on the manual
    // clock.
    net::SetTimerQueue(timers.Get());
    const std::string request = "CONNECT 127.0.0.1:22 HTTP/1.0\r\n\r\n";
    Server server({Server::Expect(request.size()), Server::Send("HTTP/1.0 200 OK\r\n\r\n"),
                   Server::Expect(4), Server::Send("pong")});
    YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
    YUnknownPointer<ProxyFirewall> firewall(new ProxyFirewall, true);
    firewall->type = u"HTTP";
    firewall->port = server.Port();
    auto proxy = MakeProxy(pool_, firewall.Get(), sink.Get(), std::chrono::seconds(10));
    proxy->ConnectByName(1, "127.0.0.1", 22, nullptr);
    ASSERT_TRUE(sink->WaitForLine("connect 1 0"));
    // A minute is well past the ten second deadline: a timer left armed after the handshake would
    // fire in this call and break the exchange that follows.
    timers->Advance(std::chrono::seconds(60));
    proxy->Write(3, Buffer("ping").Get());
    EXPECT_EQ(ReadProxy(proxy.Get(), sink.Get(), 4), "pong");
    EXPECT_TRUE(sink->WaitForLine("write 3 0 4"));
    proxy->Close();
    EXPECT_EQ(server.Received(), request + "ping");
    // Takes the manual queue out again, so that later tests don't depend on a clock that nobody
    // advances.
    net::SetTimerQueue(nullptr);
}

}  // namespace
