// Socket error reports, start-up failures, library bindings and deferred notifications.
#include <gtest/gtest.h>

#include <string>

#include "foundation/report.h"
#include "net/socket_dpc.h"
#include "net/socket_errors.h"
#include "net/winsock_startup.h"
#include "net_test_support.h"

namespace {

using net_test::RecordingSink;
using platform::DWORD;

// Joins the inserts with bars, putting one before each insert except the first. A report without
// inserts gives an empty string, which the tables below use to require that none were added.
std::string Inserts(const IReportMessageParams& report) {
    std::string text;
    for (int i = 0; i < report.GetInsertCount(); ++i) {
        text += (i ? "|" : "") + std::string(YString(report.GetInserts()[i]));
    }
    return text;
}

TEST(ReportFromSocketError, MapsCodesToMessagesWithTheirInserts) {
    struct Case {
        DWORD code;
        const char* path;
        DWORD expected;
        const char* inserts;
    };
    // Codes 10061 and 1225 share one message. 10199 has no message of its own, so it gets the
    // general one with the code, the file name and the line; the directory is cut off at either
    // kind of slash. The last three rows pass through unchanged, among them a value that is
    // already a message code.
    const Case cases[] = {
        {10061, "any.cpp", 0xE104000D, ""},
        {1225, "any.cpp", 0xE104000D, ""},
        {10199, "C:\\src\\net\\socket.cpp", 0xE1040018, "10199|socket.cpp|7"},
        {10199, "/src/net/socket.cpp", 0xE1040018, "10199|socket.cpp|7"},
        {5, "any.cpp", 5, ""},
        {0, "any.cpp", 0, ""},
        {0xE1040005, "any.cpp", 0xE1040005, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        YReportMessageParams report;
        net::ReportFromSocketError(&report, c.code, c.path, 7);
        EXPECT_EQ(report.GetCode(), c.expected);
        EXPECT_EQ(Inserts(report), c.inserts);
    }
    YReportMessageParams unexpected;
    net::ReportFromSocketError(&unexpected, 10199, "C:\\src\\socket.cpp", 7);
    // Checks the rendered text as well as the inserts, since a wrong insert order would still
    // leave the message code correct.
    EXPECT_EQ(std::u16string(unexpected.GetText()),
              u"Unexpected socket error: 10199\r\nFilename: socket.cpp \r\nLine number: 7\r\n");
}

TEST(SocketErrorFromReport, MapsMessagesBackAndPassesPlainCodes) {
    // The mapping back is not one to one: 0xE1040005 and 0xE1040017 both return 11001. Codes that
    // are not messages, such as 995, come back as they are.
    const std::pair<DWORD, DWORD> cases[] = {
        {0xE1040005, 11001}, {0xE104000D, 10061}, {0xE1040017, 11001},
        {0xE1040004, 10060}, {995, 995},          {10054, 10054},
    };
    for (const auto& [code, expected] : cases) {
        YReportMessageParams report(code);
        EXPECT_EQ(net::SocketErrorFromReport(&report), expected) << std::hex << code;
    }
}

TEST(ReportFromLookupError, KnownCodesAndTheUnexpectedOne) {
    YReportMessageParams report;
    net::ReportFromLookupError(&report, 11001);
    EXPECT_EQ(report.GetCode(), 0xE1040005u);
    // The same report is filled again, so the second call must replace the earlier code rather
    // than keep it.
    net::ReportFromLookupError(&report, 12345);
    EXPECT_EQ(report.GetCode(), 0xE1040017u);
    EXPECT_EQ(std::u16string(report.GetText()),
              u"Hostname lookup failed: an unexpected error occurred (12345).\r\n");
}

class WinsockStartupTest : public ::testing::Test {
protected:
    // The override outlives the test that sets it. Clearing it here, even when an assertion has
    // failed, keeps later tests from seeing a forced start-up result.
    void TearDown() override { platform::SetWSAStartupOverride(false, 0, 0); }
};

TEST_F(WinsockStartupTest, FailuresFillTheirReports) {
    struct Case {
        int result;
        platform::WORD version;
        DWORD expected;
        const char* inserts;
    };
    // In the first row the start-up call itself succeeds with result 0, but version 1.1 is not
    // accepted, so the wrapper must still fail and report that version. In the others the result
    // code selects the message, and only some messages carry the code or the version as inserts.
    const Case cases[] = {
        {0, platform::MAKEWORD(1, 1), 0xE104001A, "1|1"},
        {10091, 0, 0xE1040002, ""},
        {10092, platform::MAKEWORD(2, 2), 0xE1040003, "10092|2|2"},
        {10067, 0, 0xE1040019, "10067"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        platform::SetWSAStartupOverride(true, c.result, c.version);
        net::YWinsockStartup startup;
        YReportMessageParams report;
        EXPECT_FALSE(net::WinsockStartup(startup, &report));
        // A failed start must leave this flag false, since it is the record of whether there is
        // anything to clean up.
        EXPECT_FALSE(startup.started);
        EXPECT_EQ(report.GetCode(), c.expected);
        EXPECT_EQ(Inserts(report), c.inserts);
    }
    // From here the real start-up runs, so the success path and the cleanup that clears the flag
    // are tested against the system library.
    platform::SetWSAStartupOverride(false, 0, 0);
    net::YWinsockStartup startup;
    YReportMessageParams report;
    EXPECT_TRUE(net::WinsockStartup(startup, &report));
    net::WinsockCleanup(startup);
    EXPECT_FALSE(startup.started);
}

TEST(BindLibraryFunctions, BindsAllOrClearsTheWholeTable) {
    void* first = nullptr;
    void* second = nullptr;
    const net::LibraryBinding complete[] = {
        {&first, "getaddrinfo"}, {&second, "freeaddrinfo"}, {nullptr, nullptr}};
    YReportMessageParams report;
    net::BindLibraryFunctions(&report, "WS2_32.DLL", complete);
    EXPECT_EQ(report.GetCode(), 0u);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);

    // A missing later name clears the slots bound before it.
    const net::LibraryBinding missing[] = {
        {&first, "getaddrinfo"}, {&second, "nosuchname"}, {nullptr, nullptr}};
    // Both slots still hold the addresses from the successful binding above, so finding them null
    // afterwards shows that they were cleared and not merely left unset. A caller can therefore
    // test one slot to learn whether the whole table is usable.
    net::BindLibraryFunctions(&report, "ws2_32.dll", missing);
    EXPECT_EQ(report.GetCode(), 0xE104003Fu);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);

    // A library that cannot be loaded has a different code from a missing function, and its first
    // insert names the library.
    net::BindLibraryFunctions(&report, "nosuch.dll", complete);
    EXPECT_EQ(report.GetCode(), 0xE104003Eu);
    // The count is asserted first because the next line indexes the inserts.
    ASSERT_EQ(report.GetInsertCount(), 2);
    EXPECT_EQ(std::string(YString(report.GetInserts()[0])), "nosuch.dll");
}

// A sink that takes no datagrams.
class StreamOnlySink : public YUnknown<net::ISocketSink> {
public:
    // One counter serves all the callbacks, so a datagram notification wrongly delivered through a
    // stream callback would show up too.
    int calls = 0;
    void OnRead(DWORD, DWORD, IBuffer*) override { ++calls; }
    void OnWrite(DWORD, DWORD, IBuffer*, DWORD) override { ++calls; }
    void OnReadOob(DWORD, DWORD, IBuffer*) override { ++calls; }
    void OnWriteOob(DWORD, DWORD, IBuffer*, DWORD) override { ++calls; }
    void OnConnect(DWORD, DWORD) override { ++calls; }
};

TEST(SocketDpc, EachKindMakesItsOneCallAndReadFromNeedsADatagramSink) {
    YUnknownPointer<StreamOnlySink> streamOnly(new StreamOnlySink, true);
    YUnknownPointer<net::YOnReadFromSocketDpc> fromDpc(
        new net::YOnReadFromSocketDpc(streamOnly.Get(), 1, 0, net_test::EmptyBuffer(4).Get(),
                                      nullptr, 0),
        true);
    // The sink does not offer the datagram interface, so the procedure has to drop its
    // notification without calling anything else.
    fromDpc->Run(0);
    EXPECT_EQ(streamOnly->calls, 0);

    YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
    auto buffer = net_test::Buffer("abc");
    // The cookies 1 to 6 differ, so the recorded lines show which procedure made which call and
    // that none made two.
    YUnknownPointer<IDeferredProcedure> procedures[] = {
        YUnknownPointer<IDeferredProcedure>(new net::YOnConnectSocketDpc(sink.Get(), 1, 10061),
                                            true),
        YUnknownPointer<IDeferredProcedure>(
            new net::YOnReadSocketDpc(sink.Get(), 2, 0, buffer.Get()), true),
        YUnknownPointer<IDeferredProcedure>(
            new net::YOnWriteSocketDpc(sink.Get(), 3, 0, buffer.Get(), 0), true),
        YUnknownPointer<IDeferredProcedure>(
            new net::YOnReadOobSocketDpc(sink.Get(), 4, 0, buffer.Get()), true),
        YUnknownPointer<IDeferredProcedure>(
            new net::YOnWriteOobSocketDpc(sink.Get(), 5, 0, buffer.Get(), 0), true),
        YUnknownPointer<IDeferredProcedure>(
            new net::YOnReadFromSocketDpc(sink.Get(), 6, 0, buffer.Get(), nullptr, 0), true),
    };
    for (auto& procedure : procedures) {
        // Run is called directly on the test's thread, so the lines can be compared afterwards
        // without waiting.
        procedure->Run(0);
    }
    // Reads show 3, the size of the data in the buffer, while writes show the count passed to the
    // constructor, 0 here, even though the buffer holds "abc". The last line ends in a blank
    // because no sender address was given.
    EXPECT_EQ(sink->Lines(),
              (std::vector<std::string>{"connect 1 10061", "read 2 0 3", "write 3 0 0", "oob 4 0 3",
                                        "writeoob 5 0 0", "from 6 0 3 "}));
}

}  // namespace
