// The proxy kinds' negotiators run from scripts of the proxy's answers, without sockets:
// each script runs with every answer whole and again one byte at a time, and must give
// the same transcript of what the negotiator sends and decides.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/messages.h"
#include "net/generic_proxy_negotiator.h"
#include "net/http_proxy_negotiator.h"
#include "net/socks_negotiator.h"

namespace {

using platform::BYTE;
using platform::DWORD;

// Bytes as readable text: printable characters as they are, CR and LF as \r and \n, the
// rest as \xHH.
std::string Escaped(const BYTE* bytes, size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        const BYTE byte = bytes[i];
        if (byte == '\r') {
            text += "\\r";
        } else if (byte == '\n') {
            text += "\\n";
        } else if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            text += static_cast<char>(byte);
        } else {
            // Room for exactly four characters and the terminator, as in \x0a.
            char hex[5];
            std::snprintf(hex, sizeof(hex), "\\x%02x", byte);
            text += hex;
        }
    }
    return text;
}

// A null buffer gives empty text, so a verdict with no input left reads "done " and not a crash.
std::string Escaped(const IBuffer* buffer) {
    return buffer == nullptr ? "" : Escaped(buffer->GetData(), buffer->GetLength());
}

// Runs the negotiator as a proxy socket would: a first step once connected, then a step
// for each piece of the answers, until the verdict. The transcript's lines: "send BYTES",
// "bound", then "done BYTES" (the destination's bytes: the input left and what the proxy
// sent after the end), "failed 0xERROR" or "negotiating".
std::vector<std::string> RunNegotiation(net::YProxyNegotiator& negotiator,
                                        const std::vector<std::string>& answers, bool bytewise) {
    // One exchange serves the whole run: input that a step leaves unconsumed waits in it for the
    // next step.
    net::YProxyExchange exchange;
    std::vector<std::string> transcript;
    const auto step = [&] {
        negotiator.Process(exchange);
        // Each step is asked for the bound mark first and for output once, so a step that gives
        // both is written as "bound", then "send".
        if (exchange.TakeBound()) {
            transcript.push_back("bound");
        }
        if (YUnknownPointer<IBuffer> output = exchange.TakeOutput(); output.IsValid()) {
            transcript.push_back("send " + Escaped(output.Get()));
        }
    };
    // No input has arrived yet here, so only kinds that speak first send something. A generic
    // proxy with a prompt adds no line.
    step();
    std::string unread;
    for (const std::string& answer : answers) {
        // An empty answer makes the piece 0 in the whole run, but the inner loop is then never
        // entered, so it cannot spin.
        const size_t piece = bytewise ? 1 : answer.size();
        for (size_t offset = 0; offset < answer.size(); offset += piece) {
            const std::string bytes = answer.substr(offset, piece);
            // After the verdict nothing more goes to the exchange. With a 10-byte reply followed
            // by SSH, the whole run leaves SSH in the exchange, while the bytewise run decides at
            // the tenth byte and collects S, S and H here. Joining both below gives "done SSH"
            // either way.
            if (exchange.GetOutcome() != net::YProxyExchange::Outcome::Negotiating) {
                unread += bytes;
                continue;
            }
            exchange.Receive(reinterpret_cast<const BYTE*>(bytes.data()),
                             static_cast<DWORD>(bytes.size()));
            step();
        }
    }
    switch (exchange.GetOutcome()) {
        case net::YProxyExchange::Outcome::Done: {
            // The exchange's leftover comes before the unread bytes because it arrived first.
            const std::string left = Escaped(exchange.TakeInput().Get());
            transcript.push_back(
                "done " + left +
                Escaped(reinterpret_cast<const BYTE*>(unread.data()), unread.size()));
            break;
        }
        // Leftover and unread bytes are left out after a failure, so the two runs may fail at
        // different bytes and still match.
        case net::YProxyExchange::Outcome::Failed: {
            char error[16];
            std::snprintf(error, sizeof(error), "0x%08X", exchange.GetError());
            transcript.push_back(std::string("failed ") + error);
            break;
        }
        case net::YProxyExchange::Outcome::Negotiating:
            transcript.push_back("negotiating");
            break;
    }
    return transcript;
}

// The list must fit the destination's address array, as nothing here checks its size. Its length
// becomes addressLength, 4 for the IPv4 addresses used below.
net::SocksDestination Numeric(std::initializer_list<BYTE> address, platform::WORD port) {
    net::SocksDestination destination;
    std::copy(address.begin(), address.end(), destination.address.begin());
    destination.addressLength = static_cast<int>(address.size());
    destination.port = port;
    return destination;
}

// Leaves the numeric address unset, so the request has to carry the name: srv and port 22 end up
// as \x03\x03srv\x00\x16, which is type 3, length 3, the name and the port.
net::SocksDestination Named(const char* name, platform::WORD port) {
    net::SocksDestination destination;
    destination.name = name;
    destination.port = port;
    return destination;
}

using Maker = std::function<std::unique_ptr<net::YProxyNegotiator>()>;

// Captures by value, since the maker runs after these arguments are gone. The same user name and
// password go to every kind, which lets the table show who uses them: SOCKS5 with a password sends
// both, while the SOCKS4 request ends in an empty user field.
Maker Socks(net::SocksKind kind, bool bind, net::SocksDestination destination) {
    return [=] {
        return std::make_unique<net::YSocksNegotiator>(kind, bind, destination, YString("u"),
                                                       YString("p"));
    };
}

// Only the pointer is captured, so the text must outlive the maker. String literals do.
Maker Http(const char* request) {
    return [=] { return std::make_unique<net::YHttpProxyNegotiator>(YString(request), false); };
}

Maker Generic(const char* prompt, const char* command) {
    return [=] {
        return std::make_unique<net::YGenericProxyNegotiator>(YString(prompt), YString(command));
    };
}

// Must keep the format RunNegotiation uses for a failed outcome, or the expected lines stop
// matching.
std::string Failed(DWORD error) {
    char text[24];
    std::snprintf(text, sizeof(text), "failed 0x%08X", error);
    return text;
}

struct NegotiationCase {
    const char* name;
    // Called once per run, because a negotiator that has reached its verdict cannot be started
    // over.
    Maker make;
    std::vector<std::string> answers;
    // Shared by both runs, so an expected line may not depend on how the answers were cut.
    std::vector<std::string> transcript;
};

TEST(ProxyNegotiatorTest, ScriptsGiveTheSameTranscriptWholeAndByteByByte) {
    using net::SocksKind;
    const std::string connected5 = std::string("\x05\0\0\x01\x0a\0\0\x07\x04\x00", 10);
    const std::string request5 = "send \\x05\\x01\\x00\\x01\\xc0\\x00\\x02\\x05\\x00\\x17";
    // Several scripts turn on where a message ends. The IPv6 reply is 4 bytes of header, 16 of
    // address and 2 of port, so 18 filler bytes complete it and x is left over. The bind script
    // packs two replies together: the first gives "bound", the second the verdict, and PEER
    // remains. The last script joins to "login: login>> ", which never contains the prompt "login>
    // ", so a near match must not release the command.
    const NegotiationCase cases[] = {
        {"SOCKS4 connect to an address",
         Socks(SocksKind::Socks4, false, Numeric({192, 0, 2, 5}, 23)),
         {std::string("\0\x5a\x12\x34\x0a\0\0\x01HELLO", 13)},
         {"send \\x04\\x01\\x00\\x17\\xc0\\x00\\x02\\x05\\x00", "done HELLO"}},
        {"SOCKS5 connect to a name",
         Socks(SocksKind::Socks5, false, Named("srv", 22)),
         {std::string("\x05\0", 2), connected5 + "SSH"},
         {"send \\x05\\x01\\x00", "send \\x05\\x01\\x00\\x03\\x03srv\\x00\\x16", "done SSH"}},
        {"SOCKS5 with user name and password",
         Socks(SocksKind::Socks5UserPass, false, Numeric({192, 0, 2, 5}, 23)),
         {"\x05\x02", std::string("\x01\0", 2), connected5},
         {"send \\x05\\x02\\x00\\x02", "send \\x01\\x01u\\x01p", request5, "done "}},
        {"SOCKS5 bind with both replies and the peer's bytes in one answer",
         Socks(SocksKind::Socks5, true, Numeric({192, 0, 2, 9}, 0)),
         {std::string("\x05\0", 2), connected5 + connected5 + "PEER"},
         {"send \\x05\\x01\\x00", "send \\x05\\x02\\x00\\x01\\xc0\\x00\\x02\\x09\\x00\\x00",
          "bound", "done PEER"}},
        {"SOCKS5 reply with an IPv6 address, collected to its length",
         Socks(SocksKind::Socks5, false, Numeric({192, 0, 2, 5}, 23)),
         {std::string("\x05\0", 2), std::string("\x05\0\0\x04", 4) + std::string(18, '\1') + "x"},
         {"send \\x05\\x01\\x00", request5, "done x"}},
        {"SOCKS5 method the client did not offer",
         Socks(SocksKind::Socks5, false, Named("srv", 22)),
         {"\x05\x02"},
         {"send \\x05\\x01\\x00", Failed(YRK_E_SOCKS5_AUTH_METHOD_REJECTED)}},
        {"SOCKS5 reply with an unknown address type",
         Socks(SocksKind::Socks5, false, Numeric({192, 0, 2, 5}, 23)),
         {std::string("\x05\0", 2), std::string("\x05\0\0\x09\x01\0\0\0", 8)},
         {"send \\x05\\x01\\x00", request5, Failed(YRK_E_SOCKS5_UNRECOGNIZED_ADDRESS)}},
        {"SOCKS4 reply of another version",
         Socks(SocksKind::Socks4, false, Numeric({192, 0, 2, 5}, 23)),
         {std::string("\x05\x5a\0\0\0\0\0\0", 8)},
         {"send \\x04\\x01\\x00\\x17\\xc0\\x00\\x02\\x05\\x00",
          Failed(YRK_E_SOCKS_UNEXPECTED_VERSION)}},
        {"HTTP accepted, with a header and the destination's first bytes",
         Http("CONNECT srv:22 HTTP/1.0\r\n\r\n"),
         {"HTTP/1.1 200 Connection established\r\nVia: x\r\n\r\nSSH-2.0"},
         {"send CONNECT srv:22 HTTP/1.0\\r\\n\\r\\n", "done SSH-2.0"}},
        {"HTTP accepted without a reason phrase, bare LF line ends",
         Http("CONNECT srv:22 HTTP/1.0\r\n\r\n"),
         {"HTTP/1.1 200\nVia: x\n", "\nSSH"},
         {"send CONNECT srv:22 HTTP/1.0\\r\\n\\r\\n", "done SSH"}},
        {"HTTP refused for credentials",
         Http("CONNECT srv:22 HTTP/1.0\r\n\r\n"),
         {"HTTP/1.0 407 Proxy Authentication Required\r\n\r\n"},
         {"send CONNECT srv:22 HTTP/1.0\\r\\n\\r\\n",
          Failed(YRK_E_FIREWALL_AUTHENTICATION_FAILED)}},
        {"generic proxy: prompt across answers, then the command",
         Generic("login> ", "connect srv 22\n"),
         {"welcome\r\nlog", "in> DATA"},
         {"send connect srv 22\\n", "done DATA"}},
        {"generic proxy without a prompt sends at once",
         Generic("", "connect srv 22\n"),
         {"DATA"},
         {"send connect srv 22\\n", "done DATA"}},
        {"generic proxy that never prompts",
         Generic("login> ", "connect srv 22\n"),
         {"login: ", "login>", "> "},
         {"negotiating"}},
    };
    for (const auto& c : cases) {
        for (const bool bytewise : {false, true}) {
            auto negotiator = c.make();
            EXPECT_EQ(RunNegotiation(*negotiator, c.answers, bytewise), c.transcript)
                << c.name << (bytewise ? ", byte by byte" : ", whole");
        }
    }
}

// The addresses are read from the negotiator after its verdict, for a connect with one reply and a
// bind with two.
TEST(ProxyNegotiatorTest, SocksRepliesGiveTheLocalAndPeerAddresses) {
    struct Case {
        bool bind;
        const char* local;
        const char* peer;
    };
    const std::string first = std::string("\x05\0\0\x01\x0a\0\0\x07\x13\x88", 10);
    const std::string second = std::string("\x05\0\0\x01\xc0\0\x02\x09\x04\x00", 10);
    for (const Case& c : {Case{false, "10.0.0.7:5000", "192.0.2.5:23"},
                          Case{true, "10.0.0.7:5000", "192.0.2.9:1024"}}) {
        net::YSocksNegotiator negotiator(net::SocksKind::Socks5, c.bind,
                                         Numeric({192, 0, 2, 5}, 23), YString(), YString());
        // The transcript is dropped, as only the addresses left in the negotiator matter here.
        RunNegotiation(negotiator, {std::string("\x05\0", 2), first + second}, false);
        for (const auto& [address, expected] : {std::pair{negotiator.GetLocalAddress(), c.local},
                                                std::pair{negotiator.GetPeerAddress(), c.peer}}) {
            YString text;
            // Stops the test before the next line uses a missing address.
            ASSERT_TRUE(address.IsValid());
            address->ToString(text, true);
            EXPECT_EQ(std::string(text), expected) << (c.bind ? "bind" : "connect");
        }
    }
}

}  // namespace
