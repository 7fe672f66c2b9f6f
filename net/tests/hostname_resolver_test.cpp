// Host-name resolution: localhost, names answered by an injected lookup, the order of
// answers, answers with 995 when the resolver ends first, and connects by name.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "foundation/report.h"
#include "net/hostname_resolver.h"
#include "net/winsock_startup.h"
#include "net_test_support.h"

namespace {

using namespace net_test;

// Tests that asynchronous name lookups give the right answers, in the right order, also when they
// are cut short. The fixture puts FakeNames in place of the socket library's two name functions,
// so lookups meet scripted names and a gate that can hold them. An answer reaches ResolveSink,
// often on a worker thread, and becomes one line of text that the test waits for and compares. The
// gate and its counter are static and outlive a test, so a test that relies on the counter clears
// it first. The two tests without the fixture each check a single conversion function.
class ResolveSink : public YUnknown<net::IHostnameResolverSink> {
public:
    void OnResolve(DWORD cookie, IReportMessageParams* report, net::YHostEntry* entry) override {
        std::string line = std::to_string(cookie) + " " + std::to_string(report->GetCode()) + " " +
                           static_cast<const char*>(entry->name);
        for (auto& address : entry->addresses) {
            YString text;
            address->ToString(text, true);
            line += " " + std::string(text);
        }
        for (auto& alias : entry->aliases) {
            line += " alias=" + std::string(alias);
        }
        std::lock_guard guard(lock_);
        lines_.push_back(line);
        changed_.notify_all();
    }
    // Returns true once at least `count` answers are in, false after five seconds. The condition
    // is tested before the first wait, so answers that came before the call count too.
    bool WaitForLines(size_t count) {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, 5s, [&] { return lines_.size() >= count; });
    }
    std::vector<std::string> Lines() {
        std::lock_guard guard(lock_);
        return lines_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
};

// The injected name service: a few names of its own, a gate that holds lookups, and the
// system's answer for the rest.
struct FakeNames {
    // Guards gateClosed. The members are static because the library calls through plain function
    // pointers, which carry no object.
    static inline std::mutex lock;
    static inline std::condition_variable opened;
    static inline bool gateClosed = false;
    static inline std::atomic<int> entered{0};

    static int GetAddrInfo(const char* node, const char* service, const platform::ADDRINFOA* hints,
                           platform::ADDRINFOA** result) {
        // Numeric parsing passes by the counter and the gate, so it neither counts as a lookup nor
        // blocks while the gate is closed.
        if (hints != nullptr && (hints->ai_flags & AI_NUMERICHOST) != 0) {
            return platform::getaddrinfo(node, service, hints, result);  // never a name
        }
        // Counted before the wait at the gate: once a test sees a nonzero count, the lookup has
        // begun and cannot finish until Open.
        ++entered;
        {
            std::unique_lock guard(lock);
            opened.wait(guard, [] { return !gateClosed; });
        }
        if (node != nullptr && std::strcmp(node, "no-such-host.test") == 0) {
            return static_cast<int>(platform::WSAHOST_NOT_FOUND);
        }
        if (node != nullptr && std::strcmp(node, "short") == 0) {
            const int code = platform::getaddrinfo("127.0.0.1", service, hints, result);
            // The canonical name of the first node has another host part and a domain.
            static char canonical[] = "long.example.test";
            (*result)->ai_canonname = canonical;
            return code;
        }
        if (node != nullptr && std::strcmp(node, "two.test") == 0) {
            // An IPv6 address where nothing listens, then the IPv4 one.
            int code = platform::getaddrinfo("::1", service, hints, result);
            if (code == 0) {
                // Hangs the IPv4 list on the last IPv6 node, so the caller receives a single list
                // that starts with ::1 and goes on to 127.0.0.1.
                platform::ADDRINFOA* tail = *result;
                while (tail->ai_next != nullptr) {
                    tail = tail->ai_next;
                }
                code = platform::getaddrinfo("127.0.0.1", service, hints, &tail->ai_next);
            }
            return code;
        }
        return platform::getaddrinfo(node, service, hints, result);
    }
    static void FreeAddrInfo(platform::ADDRINFOA* list) {
        if (list != nullptr) {
            list->ai_canonname = nullptr;  // ours is static
        }
        platform::freeaddrinfo(list);
    }
    static void Close() {
        std::lock_guard guard(lock);
        gateClosed = true;
    }
    // The flag changes under the lock, so a lookup that has just tested it cannot miss the
    // wake-up. Notifying after the unlock lets the woken threads take the lock at once.
    static void Open() {
        {
            std::lock_guard guard(lock);
            gateClosed = false;
        }
        opened.notify_all();
    }
};

class ResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& library = net::SocketLibrary();
        // Both pointers are saved and swapped as a pair, because a list made by one function has
        // to be freed by its counterpart.
        savedGetAddrInfo_ = library.getaddrinfo;
        savedFreeAddrInfo_ = library.freeaddrinfo;
        library.getaddrinfo = &FakeNames::GetAddrInfo;
        library.freeaddrinfo = &FakeNames::FreeAddrInfo;
    }
    void TearDown() override {
        // Opens the gate even if the test stopped early, so that no lookup stays blocked and the
        // next test does not start with a closed gate.
        FakeNames::Open();
        auto& library = net::SocketLibrary();
        library.getaddrinfo = savedGetAddrInfo_;
        library.freeaddrinfo = savedFreeAddrInfo_;
    }

    net::GetAddrInfoFunction savedGetAddrInfo_;
    net::FreeAddrInfoFunction savedFreeAddrInfo_;
    YUnknownPointer<ResolveSink> sink_{new ResolveSink, true};
};

// Queues five requests from one thread and compares the lines by position, so an answer out of
// order fails the test as well as a wrong one.
TEST_F(ResolverTest, AnswersInQueueOrderWithAddressesAliasesAndFailures) {
    YUnknownPointer<net::YThreadedHostnameResolver> resolver(new net::YThreadedHostnameResolver,
                                                             true);
    resolver->Resolve(sink_.Get(), 1, "localhost", 23, 0, platform::IPPROTO_TCP);
    resolver->Resolve(sink_.Get(), 2, "::1", 22, 0, platform::IPPROTO_TCP);
    resolver->Resolve(sink_.Get(), 3, "no-such-host.test", 23, 0, platform::IPPROTO_TCP);
    resolver->Resolve(sink_.Get(), 4, "short", 7, 0, platform::IPPROTO_TCP);
    resolver->ResolveAddress(sink_.Get(), 5, Address("127.0.0.1", 0).Get(), 0);
    ASSERT_TRUE(sink_->WaitForLines(5));
    const auto lines = sink_->Lines();
    // localhost may have an IPv6 entry too, depending on the system's hosts file.
    EXPECT_EQ(lines[0].rfind("1 0 localhost 127.0.0.1:23", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "2 0 ::1 [::1]:22");
    EXPECT_EQ(lines[2], "3 3775135749 ");  // 0xE1040005, host not found
    // The canonical name becomes the entry's name. The requested "short" takes over its domain,
    // ".example.test", and is kept as the alias.
    EXPECT_EQ(lines[3], "4 0 long.example.test 127.0.0.1:7 alias=short.example.test");
    EXPECT_EQ(lines[4].rfind("5 0 localhost 127.0.0.1:0", 0), 0u) << lines[4];
}

TEST_F(ResolverTest, EndingResolverAnswersQueuedRequestsWithAbort) {
    FakeNames::entered = 0;
    FakeNames::Close();
    // A raw pointer, because the test gives up its reference in the middle, while the worker is
    // still busy.
    auto* resolver = new net::YThreadedHostnameResolver;
    resolver->Resolve(sink_.Get(), 1, "localhost", 0, 0, platform::IPPROTO_TCP);
    // Waits until request 1 is inside the lookup. Released earlier, the resolver could still have
    // it in the queue and answer it with 995 like the others.
    while (FakeNames::entered.load() == 0) {
        std::this_thread::sleep_for(1ms);
    }
    for (DWORD cookie = 2; cookie <= 4; ++cookie) {
        resolver->Resolve(sink_.Get(), cookie, "localhost", 0, 0, platform::IPPROTO_TCP);
    }
    resolver->Release();  // the worker's lookup still holds it
    // Opened only after the Release, so that requests 2 to 4 are still queued when the resolver
    // ends. Request 1, already in its lookup, gets its normal answer.
    FakeNames::Open();
    ASSERT_TRUE(sink_->WaitForLines(4));
    const auto lines = sink_->Lines();
    EXPECT_EQ(lines[0].rfind("1 0 localhost", 0), 0u);
    EXPECT_EQ((std::vector<std::string>(lines.begin() + 1, lines.end())),
              (std::vector<std::string>{"2 995 ", "3 995 ", "4 995 "}));
}

TEST_F(ResolverTest, OlderLookupsServeWhenTheNameFunctionsAreMissing) {
    // Overrides the fixture's fake with null to force the older lookups; TearDown puts the real
    // function back.
    net::SocketLibrary().getaddrinfo = nullptr;
    YUnknownPointer<net::YBaseHostnameResolver> resolver(new net::YBaseHostnameResolver, true);
    resolver->Resolve(sink_.Get(), 1, "localhost", 23, 0, platform::IPPROTO_TCP);
    resolver->ResolveAddress(sink_.Get(), 2, Address("127.0.0.1", 5).Get(), 0);
    ASSERT_EQ(sink_->Lines().size(), 2u);  // answered on the calling thread
    EXPECT_EQ(sink_->Lines()[0], "1 0 localhost 127.0.0.1:23");
    EXPECT_EQ(sink_->Lines()[1], "2 0 localhost 127.0.0.1:5");
}

TEST(BuildHostAlias, ShortNamesGetTheCanonicalDomain) {
    struct Case {
        const char* requested;
        const char* canonical;
        const char* alias;  // null: none
    };
    // Row 1 adds the canonical domain to a bare name. Row 2 makes no alias, as the result would
    // equal the canonical name. Row 3 already has a domain and is kept as it is. In row 4 the dot
    // at the very start does not count as a domain separator, so ".hidden" still receives
    // ".example".
    const Case cases[] = {
        {"short", "long.example.test", "short.example.test"},
        {"short", "short.example.test", nullptr},
        {"short.here", "long", "short.here"},
        {".hidden", "long.example", ".hidden.example"},
    };
    for (const Case& c : cases) {
        YString alias;
        const bool made = net::BuildHostAlias(c.requested, c.canonical, alias);
        EXPECT_EQ(made, c.alias != nullptr) << c.requested;
        if (made) {
            EXPECT_EQ(std::string(alias), c.alias);
        }
    }
}

TEST_F(ResolverTest, ConnectByNameTellsTheObserverFirstAndTriesTheNextAddress) {
    // Without the extension the connects wait on the pool sockets' connect thread. The setting
    // outlasts this test, so the last line turns it on again.
    net::SetConnectExEnabled(false);
    PoolFixture pool;
    const platform::WORD port = FreePort();
    Peer echo;
    ASSERT_TRUE(echo.Start("TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork",
                           "PIPE", "127.0.0.1", port));
    YUnknownPointer<net::YThreadedHostnameResolver> resolver(new net::YThreadedHostnameResolver,
                                                             true);
    net::SetHostnameResolver(resolver.Get());
    YUnknownPointer<RecordingSink> sink(new RecordingSink, true);

    auto numeric = pool.NewSocket(sink.Get());
    numeric->ConnectByName(1, "127.0.0.1", port, sink_.Get());
    EXPECT_TRUE(sink->WaitForLine("connect 1 0"));
    EXPECT_TRUE(sink_->Lines().empty());  // no lookup for a numeric address

    auto named = pool.NewSocket(sink.Get());
    named->ConnectByName(2, "localhost", port, sink_.Get());
    EXPECT_TRUE(sink->WaitForLine("connect 2 0"));
    // Read without waiting: the answer can be relied on here only because the observer is told
    // before the connect completes.
    ASSERT_EQ(sink_->Lines().size(), 1u);
    EXPECT_EQ(sink_->Lines()[0].rfind("2 0 localhost", 0), 0u);

    if (net::IsIpv6Available()) {
        auto twice = pool.NewSocket(sink.Get());
        twice->ConnectByName(4, "two.test", port, sink_.Get());
        EXPECT_TRUE(sink->WaitForLine("connect 4 0"))
            << ::testing::PrintToString(sink->Lines()) << ::testing::PrintToString(sink_->Lines());
        twice->Close();
    }
    auto unknown = pool.NewSocket(sink.Get());
    unknown->ConnectByName(3, "no-such-host.test", port, nullptr);
    // The socket's sink gets the plain Winsock code 11001, whereas a resolver's sink gets
    // 0xE1040005 for the same failure. The null observer shows that a connect by name works
    // without one.
    EXPECT_TRUE(sink->WaitForLine("connect 3 11001"));
    net::SetHostnameResolver(nullptr);
    numeric->Close();
    named->Close();
    net::SetConnectExEnabled(true);
}

TEST_F(ResolverTest, CloseDuringTheLookupEndsTheConnectAndNothingConnectsLater) {
    PoolFixture pool;
    YUnknownPointer<net::YThreadedHostnameResolver> resolver(new net::YThreadedHostnameResolver,
                                                             true);
    net::SetHostnameResolver(resolver.Get());
    YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
    FakeNames::entered = 0;
    FakeNames::Close();
    auto socket = pool.NewSocket(sink.Get());
    socket->ConnectByName(5, "localhost", FreePort(), nullptr);
    // Polls for at least five seconds at most 5000 times, so that Close meets a lookup already
    // held at the gate.
    for (int i = 0; i < 5000 && FakeNames::entered.load() == 0; ++i) {
        std::this_thread::sleep_for(1ms);
    }
    socket->Close();
    // Awaited while the gate is still closed: the abort has to arrive without the lookup having
    // finished.
    EXPECT_TRUE(sink->WaitForLine("connect 5 995"));
    FakeNames::Open();
    // Once the lookup's answer has been handled (the next request is answered after it),
    // the closed socket has made no handle and tried no connect.
    resolver->Resolve(sink_.Get(), 9, "localhost", 0, 0, platform::IPPROTO_TCP);
    // One line is enough, since the connect was given no observer and request 9 is the only one
    // that reports to this sink.
    EXPECT_TRUE(sink_->WaitForLines(1));
    // Leaves time for a stray late connect to show up before the exact comparison, which allows a
    // single completion.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(sink->Lines(), std::vector<std::string>{"connect 5 995"});
    EXPECT_EQ(socket->GetHandle(), platform::INVALID_SOCKET);
    net::SetHostnameResolver(nullptr);
}

}  // namespace

namespace {

TEST(IdnToAscii, InternationalLabelsBecomePunycode) {
    char16_t ascii[256];
    const int length = platform::IdnToAscii(0, u"b\u00fccher.example", -1, ascii, 256);
    // Only a missing conversion skips the test; a zero length for another reason goes on and fails
    // the comparison.
    if (length == 0 && platform::GetLastError() == platform::ERROR_NOT_SUPPORTED) {
        GTEST_SKIP() << "no IDN conversion on this system";
    }
    EXPECT_EQ(std::u16string(ascii, static_cast<size_t>(length)), u"xn--bcher-kva.example");
    // The result has 21 characters, so room for 5 must give 0 and the error below, not a shortened
    // name.
    EXPECT_EQ(platform::IdnToAscii(0, u"b\u00fccher.example", -1, ascii, 5), 0);
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_INSUFFICIENT_BUFFER);
}

}  // namespace
