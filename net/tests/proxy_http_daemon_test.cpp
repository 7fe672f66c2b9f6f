// The HTTP proxy sockets against tinyproxy and squid on loopback, with and without Basic
// credentials, and the generic proxy against a socat relay that prompts and takes a
// "connect HOST PORT" line.
#include <gtest/gtest.h>

#include "foundation/messages.h"
#include "proxy_test_support.h"

namespace {

using namespace proxy_test;

// The password file of squid's Basic helper: alice / wonderland (MD5 crypt).
constexpr char kHttpProxyPasswords[] = "alice:$1$ondrelts$1M2fq3/aA46eOhyPCN0Li1\n";

// tinyproxy open and with Basic credentials (both reach only the echo port and one closed
// port), squid open and with Basic credentials, and the generic relay.
struct HttpProxyPeers : ProxyPeers {
    // Has no listener. It is in tinyproxy's ConnectPort list, so a request for it is let through
    // and fails only on connecting.
    platform::WORD closed = 0;
    platform::WORD tinyOpen = 0;
    platform::WORD tinyGuarded = 0;
    platform::WORD squidOpen = 0;
    platform::WORD squidGuarded = 0;
    platform::WORD relay = 0;

    // The echo server comes first because the tinyproxy configuration names echoPort, and the
    // ports are drawn before the configurations that contain them are written.
    HttpProxyPeers() {
        closed = FreePort();
        if (!StartEcho()) {
            return;
        }
        const std::string tinyproxy = FindProgram({"/usr/bin/tinyproxy", "/usr/sbin/tinyproxy"});
        const std::string squid = FindProgram({"/usr/sbin/squid"});
        tinyOpen = FreePort();
        tinyGuarded = FreePort();
        squidOpen = FreePort();
        squidGuarded = FreePort();
        relay = FreePort();
        // The chain stops at the first daemon that fails to start, and the later configurations
        // are then not written either. -d and -N keep tinyproxy and squid in the foreground, so
        // the started process is the daemon itself.
        Start({tinyproxy, "-d", "-c", TinyproxyConfig("open", tinyOpen, "")}, tinyOpen) &&
            Start({tinyproxy, "-d", "-c",
                   TinyproxyConfig("guarded", tinyGuarded, "BasicAuth alice wonderland\n")},
                  tinyGuarded) &&
            Start({squid, "-N", "-f", SquidConfig("open", squidOpen, false)}, squidOpen) &&
            Start({squid, "-N", "-f", SquidConfig("guarded", squidGuarded, true)}, squidGuarded) &&
            StartRelay();
    }

    std::string TinyproxyConfig(const std::string& name, platform::WORD port,
                                const std::string& extra) {
        // ConnectPort limits CONNECT to the listed ports, which leave out the relay's; the refusal
        // test depends on that. Started as root, tinyproxy switches to nobody.
        return folder.File("tinyproxy-" + name + ".conf",
                           "Port " + std::to_string(port) +
                               "\nListen 127.0.0.1\nTimeout 10\nMaxClients 8\n"
                               "Allow 127.0.0.1\nLogLevel Critical\n"
                               "ConnectPort " +
                               std::to_string(echoPort) + "\nConnectPort " +
                               std::to_string(closed) + "\n" +
                               (geteuid() == 0 ? "User nobody\nGroup nogroup\n" : "") + extra);
    }

    std::string SquidConfig(const std::string& name, platform::WORD port, bool guarded) {
        const std::string dir = folder.Path() + "/squid-" + name;
        std::filesystem::create_directory(dir);
        // Squid started as root goes on as nobody, which still has to be able to write its log
        // here.
        std::filesystem::permissions(dir, std::filesystem::perms::all);
        std::string text = "http_port 127.0.0.1:" + std::to_string(port) +
                           "\n"
                           "pid_filename " +
                           dir +
                           "/squid.pid\n"
                           "cache_log " +
                           dir +
                           "/cache.log\n"
                           "access_log none\ncache deny all\ncache_mem 1 MB\n"
                           "coredump_dir " +
                           dir +
                           "\nshutdown_lifetime 0 seconds\n"
                           "dns_nameservers 127.0.0.1\n"
                           "acl local src 127.0.0.1\n";
        // Squid applies the first http_access rule that matches, so the denial of unauthenticated
        // requests must stand before "allow local", which would otherwise let in any client on
        // loopback.
        if (guarded) {
            text += "auth_param basic program /usr/lib/squid/basic_ncsa_auth " +
                    folder.File("squid-passwords", kHttpProxyPasswords) +
                    "\n"
                    "auth_param basic children 1 startup=1\n"
                    "acl known proxy_auth REQUIRED\nhttp_access deny !known\n";
        }
        text += "http_access allow local\nhttp_access deny all\n";
        if (geteuid() == 0) {
            text += "cache_effective_user nobody\n";
        }
        return folder.File("squid-" + name + ".conf", text);
    }

    // A relay that prompts, reads "connect HOST PORT" and joins the connection to it.
    bool StartRelay() {
        // The prompt has no line end, so a client can't wait for a whole line. read takes the
        // command up to its line feed and splits it into three words; exec then replaces the shell
        // with socat, which joins the same input and output to the destination. A first word other
        // than connect ends the script.
        const std::string script = folder.File(
            "relay.sh",
            "#!/bin/sh\nprintf 'relay> '\nread -r word host port\n"
            "[ \"$word\" = connect ] || exit 1\nexec /usr/bin/socat - TCP:\"$host\":\"$port\"\n");
        // EXEC runs the file directly, which needs the execute permission.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // With fork, socat handles a connection in a child and goes on listening, so the relay
        // outlives its first connection.
        return Start({FindProgram({"/usr/bin/socat"}),
                      "TCP-LISTEN:" + std::to_string(relay) + ",bind=127.0.0.1,reuseaddr,fork",
                      "EXEC:" + script},
                     relay);
    }
};

using HttpProxyDaemonTest = ProxyDaemonSuite<HttpProxyPeers>;

TEST_F(HttpProxyDaemonTest, ConnectsThroughEachProxy) {
    struct Case {
        const char16_t* type;
        // The ports are drawn at run time, so the table names the member and peers_->*c.port looks
        // it up.
        platform::WORD HttpProxyPeers::*port;
    };
    const Case cases[] = {
        {u"HTTP", &HttpProxyPeers::tinyOpen},
        {u"HTTP_BASICAUTH", &HttpProxyPeers::tinyGuarded},
        {u"HTTP", &HttpProxyPeers::squidOpen},
        {u"HTTP_BASICAUTH", &HttpProxyPeers::squidGuarded},
    };
    // Set for the open proxies too, where the plain HTTP type sends no credentials.
    firewall_->user = "alice";
    firewall_->password = "wonderland";
    for (const auto& c : cases) {
        // A fresh sink keeps the lines of the previous connect out of this case.
        sink_ = YUnknownPointer<RecordingSink>(new RecordingSink, true);
        EXPECT_EQ(ConnectThrough(c.type, peers_->*c.port, "127.0.0.1", peers_->echoPort), 0u)
            << peers_->*c.port;
        // HELLO is sent by the far end and ping comes back as an echo, so both directions of the
        // tunnel are exercised.
        EXPECT_EQ(GreetingAndEcho(), "HELLO\nping\n");
        proxy_->Close();
    }
}

TEST_F(HttpProxyDaemonTest, RefusalsCarryTheirCodes) {
    struct Case {
        const char16_t* type;
        platform::WORD HttpProxyPeers::*port;
        const char* password;
        // echoPort is inherited from ProxyPeers; a pointer to a base member converts to one of the
        // derived class, so it fits beside closed and relay.
        platform::WORD HttpProxyPeers::*destination;
        DWORD error;
    };
    // Only 407 maps to failed authentication; 401, 403, 500 and 503 share the code for an
    // unexpected result. The relay port does have a listener, so a failure there comes from
    // tinyproxy's list and not from the connection.
    const Case cases[] = {
        // Missing or wrong credentials: 407; tinyproxy answers a wrong password with 401.
        {u"HTTP", &HttpProxyPeers::tinyGuarded, "", &HttpProxyPeers::echoPort,
         YRK_E_FIREWALL_AUTHENTICATION_FAILED},
        {u"HTTP_BASICAUTH", &HttpProxyPeers::tinyGuarded, "wrong", &HttpProxyPeers::echoPort,
         YRK_E_FIREWALL_UNEXPECTED_RESULT},
        {u"HTTP", &HttpProxyPeers::squidGuarded, "", &HttpProxyPeers::echoPort,
         YRK_E_FIREWALL_AUTHENTICATION_FAILED},
        {u"HTTP_BASICAUTH", &HttpProxyPeers::squidGuarded, "wrong", &HttpProxyPeers::echoPort,
         YRK_E_FIREWALL_AUTHENTICATION_FAILED},
        // A port outside tinyproxy's ConnectPort list: 403.
        {u"HTTP", &HttpProxyPeers::tinyOpen, "", &HttpProxyPeers::relay,
         YRK_E_FIREWALL_UNEXPECTED_RESULT},
        // An unreachable destination: 500 (tinyproxy), 503 (squid).
        {u"HTTP", &HttpProxyPeers::tinyOpen, "", &HttpProxyPeers::closed,
         YRK_E_FIREWALL_UNEXPECTED_RESULT},
        {u"HTTP", &HttpProxyPeers::squidOpen, "", &HttpProxyPeers::closed,
         YRK_E_FIREWALL_UNEXPECTED_RESULT},
    };
    firewall_->user = "alice";
    for (const auto& c : cases) {
        sink_ = YUnknownPointer<RecordingSink>(new RecordingSink, true);
        firewall_->password = c.password;
        EXPECT_EQ(ConnectThrough(c.type, peers_->*c.port, "127.0.0.1", peers_->*c.destination),
                  c.error)
            << peers_->*c.port << " " << peers_->*c.destination;
        proxy_->Close();
    }
}

TEST_F(HttpProxyDaemonTest, GenericProxyTalksToAPromptingRelay) {
    firewall_->host = "127.0.0.1";
    firewall_->prompt = "relay> ";
    // %h and %p become the echo server's address and port, and the backslash and n become the line
    // feed that lets the script's read return.
    firewall_->command = "connect %h %p\\n";
    EXPECT_EQ(ConnectThrough(u"Generic Proxy", peers_->relay, "127.0.0.1", peers_->echoPort), 0u);
    EXPECT_EQ(GreetingAndEcho(), "HELLO\nping\n");
}

}  // namespace
