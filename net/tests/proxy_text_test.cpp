// The proxy sockets' pure pieces: command expansion, the prompt search, the host check,
// the HTTP reply reader and the SOCKS reply collection and checks.
#include <gtest/gtest.h>

#include <string>

#include "foundation/messages.h"
#include "net/http_proxy_reply.h"
#include "net/proxy_command.h"
#include "net/socks_protocol.h"

namespace {

using platform::BYTE;
using platform::DWORD;

// The returned view borrows the string's storage, so it is valid only while that string lives and
// is unmodified. No length travels with it, so callers pass the size separately, which lets
// replies contain zero bytes.
const BYTE* ProxyTextBytes(const std::string& text) {
    return reinterpret_cast<const BYTE*>(text.data());
}

TEST(ProxyCommandTest, ExpandsTheTemplateOnce) {
    struct Case {
        const char* templ;
        const char* host;
        const char* expected;
        DWORD error;
    };
    // Port 22 is passed for each row. "%%h" becomes "%h" because the pair collapses to one percent
    // sign and the h after it is then plain text. A lone percent at the very end is kept, as in
    // "100%", while an unknown letter such as "%x" is an error.
    const Case cases[] = {
        {"connect %h %p\n", "srv", "connect srv 22\n", 0},
        {"%H:%P", "srv", "srv:22", 0},
        {"%%h", "srv", "%h", 0},
        {"100%", "srv", "100%", 0},
        {"%h", "%p%h", "%p%h", 0},  // inserted text is not expanded again
        {"go %x", "srv", "", YRK_E_PROXY_COMMAND_BAD_PERCENT},
        {"%", "srv", "%", 0},
    };
    for (const auto& c : cases) {
        // The marker text shows whether a failed expansion touched the output: on an error the
        // caller's string must still read "unchanged".
        YString out("unchanged");
        EXPECT_EQ(net::ExpandProxyCommand(YString(c.templ), c.host, 22, out), c.error) << c.templ;
        EXPECT_EQ(std::string(out), c.error == 0 ? c.expected : "unchanged") << c.templ;
    }
}

TEST(ProxyCommandTest, RefusesHostsThatCouldEndALine) {
    // The empty name is refused along with blanks, tabs, line ends and DEL. With "srv\r\nQUIT" the
    // host would finish its own line, and QUIT would reach the proxy as a second one.
    for (const char* bad : {"", "a b", "srv\r\nQUIT", "srv\n", "tab\there", "del\x7f"}) {
        EXPECT_FALSE(net::IsSafeProxyHost(bad)) << bad;
    }
    for (const char* good : {"srv", "192.0.2.5", "::1", "host.example"}) {
        EXPECT_TRUE(net::IsSafeProxyHost(good)) << good;
    }
}

TEST(ProxyCommandTest, PromptIsFoundAcrossPiecesAndAfterAFalseStart) {
    struct Case {
        const char* prompt;
        std::vector<std::string> pieces;
        size_t completePiece;  // index of the piece that completes it
        DWORD takenThere;
    };
    // In "xxaab:rest" the match runs over offsets 3 to 5, so 6 bytes are taken and "rest" is left
    // for the next reader. In "aaab" the third a breaks the match of "aab", yet the last two must
    // still count as its start; restarting from nothing would miss the prompt. An empty prompt is
    // complete on the first Feed with nothing taken.
    const Case cases[] = {
        {"ab:", {"xxaab:rest"}, 0, 6},
        {"ab:", {"a", "b", ":", "more"}, 2, 1},
        {"login> ", {"welcome\r\nlog", "in> data"}, 1, 4},
        {"aab", {"aaab"}, 0, 4},
        {"", {"anything"}, 0, 0},
    };
    for (const auto& c : cases) {
        net::YPromptMatcher matcher{YString(c.prompt)};
        size_t piece = 0;
        DWORD taken = 0;
        for (; piece < c.pieces.size(); ++piece) {
            // The count is relative to the current piece, not to the whole stream: "login> " split
            // after "log" takes 4 bytes of the second piece, "in> ", and leaves "data".
            taken = matcher.Feed(ProxyTextBytes(c.pieces[piece]),
                                 static_cast<DWORD>(c.pieces[piece].size()));
            if (matcher.IsComplete()) {
                break;
            }
        }
        // If the prompt is never found, the loop ends with piece equal to the number of pieces,
        // which matches no expected index, so the row fails here.
        EXPECT_EQ(piece, c.completePiece) << c.prompt;
        EXPECT_EQ(taken, c.takenThere) << c.prompt;
    }
}

// The taken field is the number of bytes consumed when the outcome is decided. Whatever follows
// belongs to the tunnelled connection and must stay unread.
struct ProxyHttpCase {
    const char* reply;
    DWORD error;  // 0: accepted
    size_t taken;
};

TEST(HttpProxyReplyTest, StatusLineDecidesWholeOrOneBytePerRead) {
    // An accepted reply is consumed through its blank line: the first row is 35 characters of
    // status line plus two CR LF pairs, 39 in all, leaving "SSH-2.0". A refused reply is decided
    // at the end of its status line, so the lower-case "http/1.0" row stops at 17 and leaves its
    // blank line. "2000" must not pass as 200 followed by something else.
    const ProxyHttpCase cases[] = {
        {"HTTP/1.0 200 Connection established\r\n\r\nSSH-2.0", 0, 39},
        {"HTTP/1.1 200 OK\r\nProxy-agent: x\r\n\r\n", 0, 35},
        // No reason phrase, with and without the blank before it.
        {"HTTP/1.1 200\r\n\r\n", 0, 16},
        {"HTTP/1.1 200 \r\n\r\nSSH", 0, 17},
        // Bare LF line ends, alone and mixed with CR LF.
        {"HTTP/1.0 200 OK\n\nSSH-2.0", 0, 17},
        {"HTTP/1.1 200 Connection established\nVia: fake\n\n", 0, 47},
        {"HTTP/1.1 200 OK\r\nVia: fake\n\r\n", 0, 29},
        {"HTTP/1.0 407 Proxy Authentication Required\n", YRK_E_FIREWALL_AUTHENTICATION_FAILED, 43},
        {"HTTP/1.1 2000 OK\r\n", YRK_E_FIREWALL_UNEXPECTED_RESULT, 18},
        {"HTTP/1.0 407 Proxy Authentication Required\r\n", YRK_E_FIREWALL_AUTHENTICATION_FAILED,
         44},
        {"HTTP/1.0 502 Bad Gateway\r\n", YRK_E_FIREWALL_PORT_NOT_ALLOWED, 26},
        {"HTTP/1.0 403 Forbidden\r\n", YRK_E_FIREWALL_UNEXPECTED_RESULT, 24},
        {"http/1.0 200 OK\r\n\r\n", YRK_E_FIREWALL_UNEXPECTED_RESULT, 17},
        {"SSH-2.0-server\r\n", YRK_E_FIREWALL_UNEXPECTED_RESULT, 16},
    };
    for (const auto& c : cases) {
        const std::string reply = c.reply;
        // Running each reply whole and then one byte at a time proves that the parser keeps its
        // state between calls, including between a CR and its LF.
        for (const bool bytewise : {false, true}) {
            net::YHttpProxyReply parser;
            auto outcome = net::YHttpProxyReply::Outcome::NeedMore;
            size_t consumed = 0;
            // The loop goes on only while the parser asks for more, so bytes after the decision
            // are never offered to it again. It relies on Feed reporting progress in taken.
            while (consumed < reply.size() && outcome == net::YHttpProxyReply::Outcome::NeedMore) {
                const DWORD piece = bytewise ? 1 : static_cast<DWORD>(reply.size() - consumed);
                DWORD taken = 0;
                outcome = parser.Feed(ProxyTextBytes(reply) + consumed, piece, taken);
                consumed += taken;
            }
            EXPECT_EQ(outcome, c.error == 0 ? net::YHttpProxyReply::Outcome::Accepted
                                            : net::YHttpProxyReply::Outcome::Failed)
                << c.reply;
            EXPECT_EQ(parser.GetError(), c.error) << c.reply;
            // The same total is required in both modes. A parser that swallowed tunnel data when
            // given the whole reply would show a larger count here.
            EXPECT_EQ(consumed, c.taken) << c.reply << " bytewise " << bytewise;
        }
    }
}

TEST(HttpProxyReplyTest, EndlessHeadersFailAtTheBound) {
    net::YHttpProxyReply parser;
    DWORD taken = 0;
    const std::string status = "HTTP/1.0 200 OK\r\n";
    ASSERT_EQ(parser.Feed(ProxyTextBytes(status), static_cast<DWORD>(status.size()), taken),
              net::YHttpProxyReply::Outcome::NeedMore);
    // One header line is 10 + 100 + 2 = 112 bytes, and no blank line is ever sent, so only a limit
    // inside the parser can end the exchange.
    const std::string header = "X-Filler: " + std::string(100, 'x') + "\r\n";
    auto outcome = net::YHttpProxyReply::Outcome::NeedMore;
    // At most 200 headers, 22,400 bytes, are fed. The parser's limit has to trip within that
    // amount; the cap also keeps the test finite if it does not.
    for (int i = 0; i < 200 && outcome == net::YHttpProxyReply::Outcome::NeedMore; ++i) {
        outcome = parser.Feed(ProxyTextBytes(header), static_cast<DWORD>(header.size()), taken);
    }
    EXPECT_EQ(outcome, net::YHttpProxyReply::Outcome::Failed);
    EXPECT_EQ(parser.GetError(), YRK_E_FIREWALL_UNEXPECTED_RESULT);
}

TEST(SocksProtocolTest, RequestsHaveTheProtocolBytes) {
    net::SocksDestination numeric;
    numeric.address = {192, 0, 2, 5};
    numeric.addressLength = 4;
    numeric.port = 23;
    // SOCKS4 puts the port, high byte first, before the address, and the final 0 ends an empty
    // user id. The flag selects the command byte: false gives 1 for connect, true gives 2 for
    // bind, as in the SOCKS5 request below.
    EXPECT_EQ(net::BuildSocks4Request(false, numeric),
              (std::vector<BYTE>{4, 1, 0, 23, 192, 0, 2, 5, 0}));
    // SOCKS5 has a reserved 0 after the command, then the address type (1 for IPv4), and places
    // the port after the address.
    EXPECT_EQ(net::BuildSocks5Request(true, numeric),
              (std::vector<BYTE>{5, 2, 0, 1, 192, 0, 2, 5, 0, 23}));
    net::SocksDestination ipv6;
    ipv6.address[15] = 1;
    ipv6.addressLength = 16;
    ipv6.port = 22;
    std::vector<BYTE> expected{5, 1, 0, 4};
    expected.insert(expected.end(), ipv6.address.begin(), ipv6.address.end());
    expected.insert(expected.end(), {0, 22});
    EXPECT_EQ(net::BuildSocks5Request(false, ipv6), expected);
    // With a name and no numeric address the type becomes 3, and a length byte goes before the
    // text: the second 3 in the expected bytes is the length of "srv".
    net::SocksDestination named;
    named.name = "srv";
    named.port = 22;
    EXPECT_EQ(net::BuildSocks5Request(false, named),
              (std::vector<BYTE>{5, 1, 0, 3, 3, 's', 'r', 'v', 0, 22}));
    // The name length is a single byte, so 255 is the largest that fits. At 256 the builder
    // returns an empty vector rather than a truncated name, and callers must check for that.
    named.name = YString(std::string(256, 'n').c_str());
    EXPECT_TRUE(net::BuildSocks5Request(false, named).empty());
    const YString credentials = net::BuildSocks5Credentials(YString("u"), YString("p"));
    // The layout is version 1, user length, user, password length, password. The comparison uses
    // explicit lengths so that it covers all five bytes.
    EXPECT_EQ(std::string(credentials, credentials.GetLength()), std::string("\x01\x01u\x01p", 5));
    EXPECT_TRUE(credentials.IsSecure());
}

TEST(SocksProtocolTest, RepliesAreCollectedToTheirLengthFromAnyPieces) {
    struct Case {
        net::SocksReplyForm form;
        std::string bytes;  // the reply and what follows it
        DWORD length;
    };
    // The lengths are given explicitly because the replies contain zero bytes. A SOCKS5 reply
    // takes 4 header bytes, the address and 2 port bytes: 10 for IPv4, 22 for IPv6, and 4 + 1 + 5
    // + 2 = 12 for the name "hello", whose length byte counts too.
    const Case cases[] = {
        {net::SocksReplyForm::Socks4, std::string("\0\x5a\0\x17\xc0\0\x02\x05tail", 12), 8},
        {net::SocksReplyForm::Socks5Short, std::string("\x05\x00more", 6), 2},
        {net::SocksReplyForm::Socks5, std::string("\x05\0\0\x01\x7f\0\0\x01\0\x16SSH", 13), 10},
        {net::SocksReplyForm::Socks5, std::string("\x05\0\0\x03\x05hello\0\x16SSH", 15), 12},
        {net::SocksReplyForm::Socks5, std::string("\x05\0\0\x04", 4) + std::string(18, '\1') + "x",
         22},
    };
    for (const auto& c : cases) {
        // Steps of 1 and 3 split the header, the name length and the port across calls, while 1000
        // offers the whole reply together with the bytes behind it.
        for (const DWORD step : {1u, 3u, 1000u}) {
            net::YSocksReplyCollector collector;
            collector.Reset(c.form);
            DWORD offset = 0;
            while (!collector.IsComplete() && offset < c.bytes.size()) {
                const DWORD piece = std::min<DWORD>(step, c.bytes.size() - offset);
                // Feed returns how much it used and must stop at the reply's end, so offset
                // finishes at the reply length and the trailing bytes remain with the caller.
                offset += collector.Feed(ProxyTextBytes(c.bytes) + offset, piece);
            }
            EXPECT_TRUE(collector.IsComplete());
            EXPECT_EQ(offset, c.length) << "step " << step;
            EXPECT_EQ(collector.GetLength(), c.length);
        }
    }
}

TEST(SocksProtocolTest, ReplyChecksMapEveryCode) {
    struct Case {
        std::string reply;
        DWORD error;
        const char* bound;  // on success
    };
    // In the granted reply the port precedes the address: 0x1234 is 4660 and 0a 00 00 01 is
    // 10.0.0.1. A leading byte of 0 or 4 lets the result code be examined, while 5 is reported as
    // a wrong version whatever the code says. The code 0x5e, outside the defined set, falls back
    // to the general connect failure.
    const Case cases[] = {
        {std::string("\0\x5a\x12\x34\x0a\0\0\x01", 8), 0, "10.0.0.1:4660"},
        {std::string("\x04\x5b\0\0\0\0\0\0", 8), YRK_E_SOCKS4_GENERAL_FAILURE, nullptr},
        {std::string("\0\x5c\0\0\0\0\0\0", 8), YRK_E_SOCKS4_IDENTD_UNREACHABLE, nullptr},
        {std::string("\0\x5d\0\0\0\0\0\0", 8), YRK_E_SOCKS4_USER_ID_MISMATCH, nullptr},
        {std::string("\0\x5e\0\0\0\0\0\0", 8), YRK_E_SOCKS_CONNECT_FAILED, nullptr},
        {std::string("\x05\xff\0\0\0\0\0\0", 8), YRK_E_SOCKS_UNEXPECTED_VERSION, nullptr},
    };
    for (const auto& c : cases) {
        YUnknownPointer<net::IInternetAddress> bound;
        EXPECT_EQ(net::CheckSocks4Reply(ProxyTextBytes(c.reply), bound.ReleaseAndGetAddress()),
                  c.error);
        if (c.bound != nullptr) {
            ASSERT_TRUE(bound.IsValid());
            YString text;
            bound->ToString(text, true);
            EXPECT_EQ(std::string(text), c.bound);
        }
    }
    // The index is the reply code, so the order of the entries matters. Code 9 is beyond the codes
    // SOCKS5 defines and stands for the fallback. The loop bound below must equal the number of
    // entries.
    const DWORD socks5[] = {0,
                            YRK_E_SOCKS5_GENERAL_FAILURE,
                            YRK_E_SOCKS5_NOT_ALLOWED,
                            YRK_E_SOCKS5_NETWORK_UNREACHABLE,
                            YRK_E_SOCKS5_HOST_UNREACHABLE,
                            YRK_E_SOCKS5_CONNECTION_REFUSED,
                            YRK_E_SOCKS5_TIMED_OUT,
                            YRK_E_SOCKS5_COMMAND_NOT_SUPPORTED,
                            YRK_E_SOCKS5_ADDRESS_TYPE_NOT_SUPPORTED,
                            YRK_E_SOCKS_CONNECT_FAILED};
    for (BYTE rep = 0; rep < 10; ++rep) {
        const BYTE reply[10] = {5, rep, 0, 1, 127, 0, 0, 1, 0, 22};
        // A null output pointer means that the bound address is not wanted; the code is still
        // checked.
        EXPECT_EQ(net::CheckSocks5Reply(reply, 10, nullptr), socks5[rep]) << static_cast<int>(rep);
    }
    const BYTE wrongVersion[10] = {4, 0, 0, 1, 127, 0, 0, 1, 0, 22};
    EXPECT_EQ(net::CheckSocks5Reply(wrongVersion, 10, nullptr), YRK_E_SOCKS_UNEXPECTED_VERSION);
    // The address type decides how the rest is read, so an unknown one, here 9, is an error even
    // though the reply code is 0.
    const BYTE unknownType[7] = {5, 0, 0, 9, 0, 0, 0};
    EXPECT_EQ(net::CheckSocks5Reply(unknownType, 7, nullptr), YRK_E_SOCKS5_UNRECOGNIZED_ADDRESS);
    // An IPv6 outside address keeps the connection.
    BYTE ipv6[22] = {5, 0, 0, 4};
    // The address occupies bytes 4 to 19 and the port bytes 20 and 21, so these two writes give
    // ::1 and port 22.
    ipv6[19] = 1;
    ipv6[21] = 22;
    YUnknownPointer<net::IInternetAddress> bound;
    EXPECT_EQ(net::CheckSocks5Reply(ipv6, 22, bound.ReleaseAndGetAddress()), 0u);
    YString text;
    bound->ToString(text, true);
    EXPECT_EQ(std::string(text), "[::1]:22");

    // Starting from false shows that the method reply sets the flag: method 2 asks for a user name
    // and password. 0xff means the proxy accepted none of the offered methods.
    bool withCredentials = false;
    const BYTE chosen[2] = {5, 2};
    EXPECT_EQ(net::CheckSocks5MethodReply(chosen, withCredentials), 0u);
    EXPECT_TRUE(withCredentials);
    const BYTE refused[2] = {5, 0xff};
    EXPECT_EQ(net::CheckSocks5MethodReply(refused, withCredentials),
              YRK_E_SOCKS5_AUTH_METHOD_REJECTED);
    // The credentials exchange has its own version number, 1 rather than 5, and a nonzero second
    // byte means rejection.
    const BYTE authFailed[2] = {1, 1};
    EXPECT_EQ(net::CheckSocks5AuthReply(authFailed), YRK_E_SOCKS5_INVALID_CREDENTIALS);
}

}  // namespace
