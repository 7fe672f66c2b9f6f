// The proxy sockets against a scripted fake proxy on loopback: the bytes of every
// handshake, replies split and joined, hostile replies, and the operations refused before
// the handshake has finished.
#include <gtest/gtest.h>

#include "foundation/messages.h"
#include "net/generic_proxy_socket.h"
#include "net/http_proxy_socket.h"
#include "net/socks_socket.h"
#include "proxy_test_support.h"

namespace {

using namespace proxy_test;
using Server = ProxyFakeServer;

class ProxyFakeTest : public ::testing::Test {
protected:
    // A proxy of the type for the server's port.
    YUnknownPointer<net::ISocket> Proxy(const char16_t* type, platform::WORD port) {
        firewall_->type = type;
        firewall_->port = port;
        return MakeProxy(pool_, firewall_.Get(), sink_.Get());
    }
    std::string Line(size_t index) {
        auto lines = sink_->Lines();
        return index < lines.size() ? lines[index] : "";
    }
    static std::string Connect(DWORD error) { return "connect 1 " + std::to_string(error); }

    PoolFixture pool_;
    ProxyDispatcherThread dispatcher_;
    YUnknownPointer<RecordingSink> sink_{new RecordingSink, true};
    YUnknownPointer<ProxyFirewall> firewall_{new ProxyFirewall, true};
};

// Type names match without regard to case but otherwise exactly: "HTTP " with its trailing space
// gets no socket. An unknown type yields null and not the inner socket, which would connect
// directly and bypass the proxy that was asked for. Only "None" hands back the inner socket.
TEST_F(ProxyFakeTest, FactoryPicksByTypeNameAndFailsClosed) {
    struct Case {
        const char16_t* type;
        const char* kind;
    };
    const Case cases[] = {
        {u"Generic Proxy", "generic"},
        {u"generic proxy", "generic"},
        {u"SOCKSv4", "socks"},
        {u"socksv5", "socks"},
        {u"SOCKSv5_USERPASS", "socks"},
        {u"HTTP", "http"},
        {u"http_basicauth", "basic"},
        {u"None", "inner"},
        {u"none", "inner"},
        {u"SOCKSv6", "none"},
        {u"", "none"},
        {u"HTTP ", "none"},
        {u"OPEN host", "none"},
    };
    for (const auto& c : cases) {
        auto inner = pool_.NewSocket(nullptr);
        firewall_->type = c.type;
        YUnknownPointer<net::ISocket> made(net::CreateProxySocket(firewall_.Get(), inner.Get()),
                                           true);
        std::string kind = "none";
        // Basic is tried before plain HTTP, because an object of a derived class would also pass
        // the cast to its base. A null result differs from inner, passes no cast and leaves kind
        // at "none".
        if (made.Get() == inner.Get()) {
            kind = "inner";
        } else if (dynamic_cast<net::YHttpBasicAuthProxySocket*>(made.Get()) != nullptr) {
            kind = "basic";
        } else if (dynamic_cast<net::YHttpProxySocket*>(made.Get()) != nullptr) {
            kind = "http";
        } else if (dynamic_cast<net::YGenericProxySocket*>(made.Get()) != nullptr) {
            kind = "generic";
        } else if (dynamic_cast<net::YSocksSocket*>(made.Get()) != nullptr) {
            kind = "socks";
        }
        EXPECT_EQ(kind, c.kind) << std::string(YString(YUnicodeString(c.type)));
        if (made.IsValid()) {
            made->Close();
        }
    }
}

TEST_F(ProxyFakeTest, GenericProxyAwaitsThePromptAndHandsOnWhatFollowsIt) {
    // The prompt "login> " is cut across two sends, and the second also carries data past it. 15
    // is the length of "connect srv 22" with its line feed, so MORE goes out only after the whole
    // command. The ten bytes of DATA-AFTER and the four of MORE make up the 14 read below.
    Server server({Server::Send("welcome\r\nlog"), Server::Send("in> DATA-AFTER"),
                   Server::Expect(15), Server::Send("MORE")});
    firewall_->prompt = "login> ";
    // The doubled backslash puts a backslash and an n in the command; the proxy turns them into
    // the line feed checked in Received below, and %h and %p into host and port.
    firewall_->command = "connect %h %p\\n";
    auto proxy = Proxy(u"Generic Proxy", server.Port());
    // Before the handshake a read completes later, on the dispatcher's thread.
    proxy->Read(7, EmptyBuffer(16).Get());
    ASSERT_TRUE(sink_->WaitForLine("read 7 " + std::to_string(YRK_E_NOT_CONNECTED) + " 0"));
    EXPECT_EQ(sink_->Threads()[0], dispatcher_.Id());
    EXPECT_EQ(proxy->ConnectByName(1, "srv", 22, nullptr), 0u);
    ASSERT_TRUE(sink_->WaitForLine(Connect(0)));
    // Smaller reads than the pending data take it in pieces, before the inner socket.
    EXPECT_EQ(ReadProxy(proxy.Get(), sink_.Get(), 14, 4), "DATA-AFTERMORE");
    // The inner socket is connected to the proxy and not to the destination, so the call returns
    // an error instead of a misleading address.
    EXPECT_EQ(proxy->GetPeerAddress(nullptr), YRK_E_FIREWALL_PEER_ADDRESS_UNAVAILABLE);
    proxy->Close();
    EXPECT_EQ(server.Received(), "connect srv 22\n");
}

TEST_F(ProxyFakeTest, GenericProxyRefusesBeforeSendingAnything) {
    struct Case {
        const char* command;
        const char* host;
        DWORD error;
    };
    // A line break in the host would start a second command line at the proxy, and a space would
    // add a word to the command, so both are refused, as is an unknown escape such as %q.
    const Case cases[] = {
        {"", "srv", YRK_E_GENERIC_PROXY_NOT_CONFIGURED},
        {"connect %h %q\\n", "srv", YRK_E_PROXY_COMMAND_BAD_PERCENT},
        {"connect %h %p\\n", "srv\r\nrm -rf /", platform::WSAEINVAL},
        {"connect %h %p\\n", "two words", platform::WSAEINVAL},
    };
    for (const auto& c : cases) {
        YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
        firewall_->command = c.command;
        firewall_->type = u"Generic Proxy";
        firewall_->port = 9;  // nothing listens there: any connect would fail otherwise
        auto proxy = MakeProxy(pool_, firewall_.Get(), sink.Get());
        proxy->ConnectByName(1, c.host, 22, nullptr);
        // Reported at once, on this thread.
        EXPECT_EQ(sink->Lines(), std::vector<std::string>{Connect(c.error)}) << c.command;
        proxy->Close();
    }
}

TEST_F(ProxyFakeTest, GenericProxyClosedBeforeThePromptFailsTheConnect) {
    // "bann" contains no "> ", so the proxy is still looking for the prompt when the connection
    // closes, and that counts as a failed connect.
    Server server({Server::Send("bann"), Server::Close()});
    firewall_->prompt = "> ";
    firewall_->command = "connect %h %p\\n";
    auto proxy = Proxy(u"Generic Proxy", server.Port());
    proxy->ConnectByName(1, "srv", 22, nullptr);
    EXPECT_TRUE(sink_->WaitForLine(Connect(YRK_E_FIREWALL_CONNECT_FAILED)));
    proxy->Close();
}

TEST_F(ProxyFakeTest, SocksHandshakesSendTheProtocolBytes) {
    struct Case {
        const char16_t* type;
        const char* host;  // null: Connect to 192.0.2.5:23
        std::vector<Server::Step> script;
        std::string sent;
        const char* local;
    };
    const std::string reply5 = std::string("\x05\0\0\x01\x0a\0\0\x07\x04\x00", 10);
    const Case cases[] = {
        {u"SOCKSv4",
         nullptr,
         {Server::Expect(9), Server::Send(std::string("\0\x5a\x12\x34\x0a\0\0\x01HELLO", 13))},
         std::string("\x04\x01\x00\x17\xc0\x00\x02\x05\x00", 9),
         "10.0.0.1:4660"},
        {u"SOCKSv5",
         "srv",
         {Server::Expect(3), Server::Send("\x05"), Server::Send(std::string("\0", 1)),
          Server::Expect(10), Server::Send(reply5.substr(0, 3)),
          Server::Send(reply5.substr(3) + "HELLO")},
         std::string("\x05\x01\x00\x05\x01\x00\x03\x03srv\x00\x16", 13),
         "10.0.0.7:1024"},
        {u"SOCKSv5_USERPASS",
         "192.0.2.5",
         {Server::Expect(4), Server::Send("\x05\x02"), Server::Expect(5),
          Server::Send(std::string("\x01\0", 2)), Server::Expect(10),
          Server::Send(reply5 + "HELLO")},
         std::string("\x05\x02\x00\x02\x01\x01u\x01p\x05\x01\x00\x01\xc0\x00\x02\x05\x00\x16", 19),
         "10.0.0.7:1024"},
    };
    for (const auto& c : cases) {
        YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
        sink_ = sink.Get();
        firewall_->user = "u";
        firewall_->password = "p";
        Server server(c.script);
        auto proxy = Proxy(c.type, server.Port());
        if (c.host == nullptr) {
            proxy->Connect(1, Address("192.0.2.5", 23).Get());
        } else {
            proxy->ConnectByName(1, c.host, 22, nullptr);
        }
        ASSERT_TRUE(sink->WaitForLine(Connect(0))) << ::testing::PrintToString(sink->Lines());
        EXPECT_EQ(ReadProxy(proxy.Get(), sink.Get(), 5), "HELLO");
        proxy->Close();
        EXPECT_EQ(server.Received(), c.sent);
        YUnknownPointer<net::IInternetAddress> local;
        // Asked after Close: the address was taken from the proxy's reply, so it doesn't need the
        // open connection.
        ASSERT_EQ(proxy->GetLocalAddress(local.ReleaseAndGetAddress()), 0u);
        YString text;
        local->ToString(text, true);
        EXPECT_EQ(std::string(text), c.local);
    }
}

TEST_F(ProxyFakeTest, HostileSocksRepliesFailWithTheirCodes) {
    struct Case {
        const char16_t* type;
        std::vector<Server::Step> script;
        DWORD error;
    };
    // SOCKS5 replies start with 5 but a SOCKS4 reply with 0, so the last case is refused although
    // its 0x5a would grant the request. Status 5 is a refused connection. Address type 9 is
    // unknown and so has no known length; the error has to come from the eight bytes sent, as no
    // more follow.
    const Case cases[] = {
        // Truncated: the proxy closes inside the reply.
        {u"SOCKSv5",
         {Server::Expect(3), Server::Send(std::string("\x05\0", 2)), Server::Expect(10),
          Server::Send(std::string("\x05\0\0", 3)), Server::Close()},
         YRK_E_FIREWALL_CONNECT_FAILED},
        {u"SOCKSv5",
         {Server::Expect(3), Server::Send(std::string("\x04\0", 2))},
         YRK_E_SOCKS_UNEXPECTED_VERSION},
        {u"SOCKSv5",
         {Server::Expect(3), Server::Send("\x05\xff")},
         YRK_E_SOCKS5_AUTH_METHOD_REJECTED},
        // A method the client did not offer.
        {u"SOCKSv5",
         {Server::Expect(3), Server::Send("\x05\x02")},
         YRK_E_SOCKS5_AUTH_METHOD_REJECTED},
        // Oversized: more than the method reply before the request was sent.
        {u"SOCKSv5",
         {Server::Expect(3), Server::Send(std::string("\x05\0\x05\0\0\x01", 6))},
         YRK_E_SOCKS_REPLY_TOO_LONG},
        {u"SOCKSv5_USERPASS",
         {Server::Expect(4), Server::Send("\x05\x02"), Server::Expect(5), Server::Send("\x01\x01")},
         YRK_E_SOCKS5_INVALID_CREDENTIALS},
        {u"SOCKSv5",
         {Server::Expect(3), Server::Send(std::string("\x05\0", 2)), Server::Expect(10),
          Server::Send(std::string("\x05\x05\0\x01\0\0\0\0\0\0", 10))},
         YRK_E_SOCKS5_CONNECTION_REFUSED},
        {u"SOCKSv5",
         {Server::Expect(3), Server::Send(std::string("\x05\0", 2)), Server::Expect(10),
          Server::Send(std::string("\x05\0\0\x09\x01\0\0\0", 8))},
         YRK_E_SOCKS5_UNRECOGNIZED_ADDRESS},
        {u"SOCKSv4",
         {Server::Expect(9), Server::Send(std::string("\x05\x5a\0\0\0\0\0\0", 8))},
         YRK_E_SOCKS_UNEXPECTED_VERSION},
    };
    firewall_->user = "u";
    firewall_->password = "p";
    for (const auto& c : cases) {
        YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
        sink_ = sink.Get();
        Server server(c.script);
        auto proxy = Proxy(c.type, server.Port());
        // An IPv4 destination makes the SOCKS5 request the 10 bytes the scripts expect: four of
        // header, four of address, two of port.
        proxy->Connect(1, Address("127.0.0.1", 22).Get());
        EXPECT_TRUE(sink->WaitForLines(1));
        // The caller hears of the failed connect once, and of nothing else.
        std::this_thread::sleep_for(30ms);
        EXPECT_EQ(sink->Lines(), std::vector<std::string>{Connect(c.error)});
        proxy->Close();
    }
}

TEST_F(ProxyFakeTest, SocksCredentialsAreCheckedBeforeConnecting) {
    struct Case {
        std::string user;
        std::string password;
    };
    // SOCKS5 sends each length in one byte, so 256 would not fit. Empty values and a line break in
    // the user name are refused too.
    const Case cases[] = {{"", "p"}, {"u", ""}, {std::string(256, 'u'), "p"}, {"u\r\n", "p"}};
    for (const auto& c : cases) {
        YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
        sink_ = sink.Get();
        firewall_->user = c.user;
        firewall_->password = c.password;
        auto proxy = Proxy(u"SOCKSv5_USERPASS", 9);
        // Create returns the error directly, while the connect below delivers it through the sink.
        // Port 9 plays no part, as the check comes first.
        EXPECT_EQ(proxy->Create(nullptr), YRK_E_SOCKS5_INVALID_CREDENTIALS);
        proxy->ConnectByName(1, "srv", 22, nullptr);
        EXPECT_TRUE(sink->WaitForLine(Connect(YRK_E_SOCKS5_INVALID_CREDENTIALS)));
        proxy->Close();
    }
    // SOCKS4 names only IPv4 destinations.
    auto proxy = Proxy(u"SOCKSv4", 9);
    // sink_ is still the last case's and already holds a line for the credentials error, so the
    // wait has to name the new one.
    proxy->Connect(1, Address("::1", 22).Get());
    EXPECT_TRUE(sink_->WaitForLine(Connect(platform::WSAEAFNOSUPPORT)));
    proxy->Close();
}

TEST_F(ProxyFakeTest, SocksBindDeliversBothRepliesFromOnePacket) {
    const std::string first = std::string("\x05\0\0\x01\x0a\0\0\x07\x13\x88", 10);
    const std::string second = std::string("\x05\0\0\x01\xc0\0\x02\x09\x04\x00", 10);
    // Both replies and the peer's data are sent together, 24 bytes. The bind may use up only the
    // first ten; the second reply has to be kept for Accept, and PEER for the read after it.
    Server server({Server::Expect(3), Server::Send(std::string("\x05\0", 2)), Server::Expect(10),
                   Server::Send(first + second + "PEER")});
    firewall_->type = u"SOCKSv5";
    firewall_->port = server.Port();
    auto proxy = MakeProxy(pool_, firewall_.Get(), sink_.Get());
    YUnknownPointer<ProxyListenSink> listen(new ProxyListenSink, true);
    // The accept is reported here and not to the RecordingSink, so this has to be set before
    // Accept is called.
    proxy->SetListenSink(listen.Get());
    EXPECT_EQ(proxy->Bind(4, Address("192.0.2.9", 0).Get()), platform::WSA_IO_PENDING);
    ASSERT_TRUE(sink_->WaitForLine("bind 4 0"));
    proxy->Accept(5, nullptr);
    // This sink is polled for up to two seconds, 200 times 10 ms. If nothing comes, Line stays
    // empty and the comparison below fails.
    for (int i = 0; i < 200 && listen->Line().empty(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(listen->Line(), "accept 5 0 10.0.0.7:5000 192.0.2.9:1024");
    // SOCKS carries the peer's data over the existing connection to the proxy, so the accepted
    // socket is the proxy socket itself, and PEER is read from it.
    EXPECT_EQ(listen->Accepted(), proxy.Get());
    EXPECT_EQ(ReadProxy(proxy.Get(), sink_.Get(), 4), "PEER");
    proxy->Close();
}

TEST_F(ProxyFakeTest, HttpProxySendsConnectAndHandsOnTheDestinationsFirstBytes) {
    struct Case {
        const char16_t* type;
        const char* host;
        std::string request;
    };
    // An IPv6 address is put in brackets to keep its colons apart from the port's. dXNlcjo= is
    // Base64 for "user:": an empty password still leaves the colon and, unlike with SOCKS5, is
    // accepted.
    const Case cases[] = {
        {u"HTTP", "srv", "CONNECT srv:22 HTTP/1.0\r\n\r\n"},
        {u"HTTP", "::1", "CONNECT [::1]:22 HTTP/1.0\r\n\r\n"},
        {u"HTTP_BASICAUTH", "srv",
         "CONNECT srv:22 HTTP/1.0\r\nProxy-Authorization: Basic dXNlcjo=\r\n\r\n"},
    };
    firewall_->user = "user";
    firewall_->password = "";
    for (const auto& c : cases) {
        YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
        sink_ = sink.Get();
        // The answer is split after the status line, so a 200 alone does not finish the handshake;
        // the blank line does. SSH-2.0 follows it in the same packet, belongs to the destination
        // and must be kept for the reader.
        Server server({Server::Expect(c.request.size()),
                       Server::Send("HTTP/1.1 200 Connection established\r\n"),
                       Server::Send("Via: fake\r\n\r\nSSH-2.0")});
        auto proxy = Proxy(c.type, server.Port());
        proxy->ConnectByName(1, c.host, 22, nullptr);
        ASSERT_TRUE(sink->WaitForLine(Connect(0)));
        EXPECT_EQ(ReadProxy(proxy.Get(), sink.Get(), 7), "SSH-2.0");
        proxy->Close();
        EXPECT_EQ(server.Received(), c.request);
    }
}

TEST_F(ProxyFakeTest, HttpProxyFailuresMapToTheirCodes) {
    struct Case {
        std::vector<Server::Step> script;
        DWORD error;
    };
    // 27 is the length of "CONNECT srv:22 HTTP/1.0" with its two line ends. 407 and 502 map to
    // codes of their own. In the last case the status is 200, but the connection closes before the
    // blank line, so the connect still fails.
    const Case cases[] = {
        {{Server::Expect(27), Server::Send("HTTP/1.0 407 Proxy Authentication Required\r\n\r\n")},
         YRK_E_FIREWALL_AUTHENTICATION_FAILED},
        {{Server::Expect(27), Server::Send("HTTP/1.0 502 Bad Gateway\r\n\r\n")},
         YRK_E_FIREWALL_PORT_NOT_ALLOWED},
        {{Server::Expect(27), Server::Send("HTTP/1.0 200 OK\r\n"), Server::Close()},
         YRK_E_FIREWALL_CONNECT_FAILED},
    };
    for (const auto& c : cases) {
        YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
        sink_ = sink.Get();
        Server server(c.script);
        auto proxy = Proxy(u"HTTP", server.Port());
        proxy->ConnectByName(1, "srv", 22, nullptr);
        EXPECT_TRUE(sink->WaitForLine(Connect(c.error))) << ::testing::PrintToString(sink->Lines());
        proxy->Close();
    }
    // No proxy listening: whatever the inner error, the firewall failed to connect.
    auto proxy = Proxy(u"HTTP", FreePort());
    proxy->ConnectByName(1, "srv", 22, nullptr);
    EXPECT_TRUE(sink_->WaitForLine(Connect(YRK_E_FIREWALL_CONNECT_FAILED)));
    proxy->Close();
}

}  // namespace
