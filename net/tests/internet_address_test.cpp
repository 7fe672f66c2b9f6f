// Addresses from text and records, the host-and-port texts, and the local address lists
// over an injected adapter list.
#include <gtest/gtest.h>

#include <cstring>

#include "net/internet_address.h"
#include "net/local_addresses.h"
#include "net/winsock_startup.h"
#include "net_test_support.h"

namespace {

using net_test::Address;
using platform::BYTE;
using platform::WORD;

// Checks how addresses are read from text and socket records, compared, printed with ports, and
// collected from the machine's adapters. Most tests feed literal inputs to one function or class
// and compare the text that this helper takes from ToString. The adapter test instead installs
// FakeGetAdaptersAddresses in the socket library, which lays out two made-up adapters in the
// caller's buffer. The library's function pointers are shared by the whole process, so a test that
// replaces one saves it first and puts it back as its last step.
std::string Text(net::IInternetAddress* address, bool withPort) {
    YString text;
    address->ToString(text, withPort);
    return std::string(text);
}

TEST(SplitHostPort, TheTextForms) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        WORD port;
    };
    // A single colon splits host and port, while several colons without brackets make the whole
    // text the host, as in "fe80::1". A missing port reads as 0, and an explicit 0 is accepted
    // too. Refused are a colon with nothing after it, 70000 (above 65535), text before the opening
    // bracket, and brackets in the wrong order.
    const Case cases[] = {
        {"srv", true, "srv", 0},
        {"srv:23", true, "srv", 23},
        {"[fe80::1]:22", true, "fe80::1", 22},
        {"[fe80::1]", true, "fe80::1", 0},
        {"fe80::1", true, "fe80::1", 0},
        {"x[fe80::1]:22", false, "", 0},
        {"srv:70000", false, "", 0},
        {"srv:", false, "", 0},
        {"srv:0", true, "srv", 0},
        {"]fe80::1[:22", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        YString host;
        // Starts at 99 so that the rows without a port prove that the function itself writes the
        // 0.
        WORD port = 99;
        ASSERT_EQ(net::SplitHostPort(c.text, host, port), c.ok);
        if (c.ok) {
            EXPECT_EQ(std::string(host), c.host);
            EXPECT_EQ(port, c.port);
        }
    }
}

TEST(FormatHostPort, BracketsHostsWithColons) {
    // The brackets keep the colons of the address apart from the one before the port.
    EXPECT_EQ(std::string(YString(net::FormatHostPort(u"fe80::1", static_cast<WORD>(22)))),
              "[fe80::1]:22");
    EXPECT_EQ(std::string(YString(net::FormatHostPort(u"", static_cast<WORD>(22)))), "[]:22");
    EXPECT_EQ(std::string(net::FormatHostPort("srv", "")), "srv");
}

TEST(InternetAddress, TextEqualityAndPrefixes) {
    auto a = Address("10.0.0.1", 23);
    EXPECT_EQ(Text(a.Get(), true), "10.0.0.1:23");
    EXPECT_EQ(Text(Address("::1", 22).Get(), true), "[::1]:22");
    EXPECT_EQ(Text(Address("::1", 22).Get(), false), "::1");
    // Port 0 on one side matches whatever port the other has, so 0 equals 23 here, but 24 does
    // not.
    EXPECT_TRUE(Address("10.0.0.1", 0)->Equals(a.Get()));
    EXPECT_FALSE(Address("10.0.0.1", 24)->Equals(a.Get()));
    // An IPv4 address mapped into IPv6 is not equal to the plain IPv4 one, even with the same
    // port.
    EXPECT_FALSE(Address("::ffff:10.0.0.1", 23)->Equals(a.Get()));
    // 24 bits cover 10.0.0, so a last byte of 200 against 1 does not matter; in the next line the
    // third byte differs and the match fails.
    EXPECT_TRUE(Address("10.0.0.200", 0)->MatchesPrefix(a.Get(), 24));
    EXPECT_FALSE(Address("10.0.1.1", 0)->MatchesPrefix(a.Get(), 24));
    EXPECT_FALSE(Address("10.0.0.2", 0)->MatchesPrefix(a.Get(), 1000));  // clamped to 32
    EXPECT_TRUE(Address("::1", 0)->IsLoopback());
    EXPECT_TRUE(Address("", 0)->IsAny());
}

TEST(ParseNumericSockaddr, RefusesAbbreviatedAndNamedHosts) {
    platform::SOCKADDR_STORAGE area{};
    // In: the room in the record. Out: the size of the address written, 16 for IPv4.
    int length = sizeof(area);
    auto* record = reinterpret_cast<platform::SOCKADDR*>(&area);
    EXPECT_FALSE(net::ParseNumericSockaddr("10.1", 23, record, &length));
    EXPECT_FALSE(net::ParseNumericSockaddr("localhost", 23, record, &length));
    EXPECT_TRUE(net::ParseNumericSockaddr("10.0.0.1", 23, record, &length));
    EXPECT_EQ(length, 16);
    // Without the name functions: the dotted form alone.
    auto& library = net::SocketLibrary();
    const auto saved = library.getaddrinfo;
    library.getaddrinfo = nullptr;
    // The successful call above left 16 here, so the full room has to be given again.
    length = sizeof(area);
    EXPECT_FALSE(net::ParseNumericSockaddr("10.1", 23, record, &length));
    EXPECT_FALSE(net::ParseNumericSockaddr("::1", 23, record, &length));
    EXPECT_TRUE(net::ParseNumericSockaddr("10.0.0.1", 23, record, &length));
    library.getaddrinfo = saved;
}

TEST(InternetAddress, SettersCheckWhatTheyAreGiven) {
    net::YAddressIPv6 v6;
    EXPECT_FALSE(v6.SetFromText("localhost", 22));  // a name is never looked up here
    // A refused text leaves the new object without a valid address.
    EXPECT_FALSE(v6.IsValid());
    EXPECT_TRUE(v6.SetFromText("fe80::1", 22));
    net::YAddressIPv4 v4;
    platform::SOCKADDR_IN record{};
    record.sin_family = platform::AF_INET;
    // The family is right, but 8 bytes are fewer than the 16 of an IPv4 record, so the length
    // alone causes the refusal.
    EXPECT_FALSE(v4.SetFromSockaddr(reinterpret_cast<platform::SOCKADDR*>(&record), 8));
    EXPECT_TRUE(v4.SetFromSockaddr(reinterpret_cast<platform::SOCKADDR*>(&record), sizeof(record)));
    // This address has the same bits as the value inet_addr returns for a failure.
    EXPECT_FALSE(v4.SetFromText("255.255.255.255", 1));
    // A raw IPv4 address has four bytes, not six.
    EXPECT_FALSE(v4.SetRawAddress(reinterpret_cast<const BYTE*>("abcdef"), 6));
}

// An adapter list of two adapters laid out as the system would.
struct FakeAdapters {
    // Stands first, so that the start of the buffer is also the first adapter record, where the
    // caller begins to walk the list.
    platform::IP_ADAPTER_ADDRESSES adapters[2]{};
    // Entries 0 and 1 belong to the first adapter, 2 and 3 to the second.
    platform::IP_ADAPTER_UNICAST_ADDRESS unicast[4]{};
    platform::SOCKADDR_IN v4[2]{};
    platform::SOCKADDR_IN6 v6[2]{};
};

platform::ULONG FakeGetAdaptersAddresses(platform::ULONG, platform::ULONG, void*,
                                         platform::IP_ADAPTER_ADDRESSES* buffer,
                                         platform::ULONG* size) {
    // Follows the system's two-step use: a null or small buffer gets the needed size and
    // ERROR_BUFFER_OVERFLOW, and the caller asks again with enough room.
    if (buffer == nullptr || *size < sizeof(FakeAdapters)) {
        *size = sizeof(FakeAdapters);
        return platform::ERROR_BUFFER_OVERFLOW;
    }
    // Builds the whole block inside the caller's buffer. The links set below point into that same
    // buffer, so the list is good only while the buffer stays in place.
    auto* fake = new (buffer) FakeAdapters;
    const auto set4 = [](platform::SOCKADDR_IN& a, const char* text) {
        a.sin_family = platform::AF_INET;
        a.sin_addr.s_addr = platform::inet_addr(text);
    };
    set4(fake->v4[0], "127.0.0.1");
    set4(fake->v4[1], "192.168.1.5");
    fake->v6[0].sin6_family = fake->v6[1].sin6_family = platform::AF_INET6;
    fake->v6[0].sin6_addr.u.Byte[0] = 0xFE;  // fe80::1, link-local
    fake->v6[0].sin6_addr.u.Byte[1] = 0x80;
    fake->v6[0].sin6_addr.u.Byte[15] = 1;
    fake->v6[0].sin6_scope_id = 4;
    fake->v6[1].sin6_addr.u.Byte[0] = 0x20;  // 2001:db8::7, global
    fake->v6[1].sin6_addr.u.Byte[1] = 0x01;
    fake->v6[1].sin6_addr.u.Byte[2] = 0x0D;
    fake->v6[1].sin6_addr.u.Byte[3] = 0xB8;
    fake->v6[1].sin6_addr.u.Byte[15] = 7;
    // Each entry holds the next entry, then the socket address with its length: 16 bytes for IPv4,
    // 28 for IPv6.
    fake->unicast[0] = {&fake->unicast[1],
                        {reinterpret_cast<platform::SOCKADDR*>(&fake->v4[0]), 16}};
    fake->unicast[1] = {nullptr, {reinterpret_cast<platform::SOCKADDR*>(&fake->v6[0]), 28}};
    fake->unicast[2] = {&fake->unicast[3],
                        {reinterpret_cast<platform::SOCKADDR*>(&fake->v4[1]), 16}};
    fake->unicast[3] = {nullptr, {reinterpret_cast<platform::SOCKADDR*>(&fake->v6[1]), 28}};
    fake->adapters[0].Next = &fake->adapters[1];
    fake->adapters[0].FirstUnicastAddress = &fake->unicast[0];
    fake->adapters[1].FirstUnicastAddress = &fake->unicast[2];
    const BYTE mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    std::memcpy(fake->adapters[1].PhysicalAddress, mac, 6);
    // Only the second adapter gets a hardware address; the first keeps length 0, as a loopback
    // adapter would.
    fake->adapters[1].PhysicalAddressLength = 6;
    return platform::ERROR_SUCCESS;
}

TEST(GetLocalAddresses, TakesReachableUnicastAddressesAndEveryHardwareAddress) {
    auto& library = net::SocketLibrary();
    const auto saved = library.GetAdaptersAddresses;
    library.GetAdaptersAddresses = &FakeGetAdaptersAddresses;
    net::YAdaptersAddresses lists;
    // Family 0 asks for both kinds, so the result may mix IPv4 and IPv6.
    ASSERT_TRUE(net::GetLocalAddresses(0, lists));
    std::vector<std::string> texts;
    for (auto& address : lists.addresses) {
        texts.push_back(Text(address.Get(), false));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"192.168.1.5", "2001:db8::7"}));
    // One entry per adapter, also for the one whose hardware address has length 0.
    ASSERT_EQ(lists.macAddresses.size(), 2u);
    EXPECT_EQ(lists.macAddresses[0].length, 0u);
    EXPECT_EQ(std::string(YString(FormatHardwareAddress(lists.macAddresses[1]))),
              "00-1A-2B-3C-4D-5E");
    YUnknownPointer<net::IInternetAddress> first(net::GetFirstLocalAddress(0), true);
    ASSERT_TRUE(first.IsValid());
    EXPECT_EQ(Text(first.Get(), false), "192.168.1.5");
    library.GetAdaptersAddresses = saved;
}

TEST(GetLocalAddresses, ThisMachineListsSomethingThroughBothPaths) {
    net::YAdaptersAddresses lists;
    EXPECT_TRUE(net::GetLocalAddresses(0, lists));
    EXPECT_FALSE(lists.macAddresses.empty());  // the loopback adapter at least
    auto& library = net::SocketLibrary();
    const auto saved = library.GetAdaptersAddresses;
    // A null pointer sends the next calls down the older path, which lists IPv4 only: AF_INET
    // succeeds and AF_INET6 fails.
    library.GetAdaptersAddresses = nullptr;
    net::YAdaptersAddresses older;
    EXPECT_TRUE(net::GetLocalAddresses(platform::AF_INET, older));
    EXPECT_FALSE(net::GetLocalAddresses(platform::AF_INET6, older));
    library.GetAdaptersAddresses = saved;
}

}  // namespace
