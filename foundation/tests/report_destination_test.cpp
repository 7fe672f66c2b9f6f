// Tests of report routing, destination topics, log events, W3C lines and the console
// destination.
#include "foundation/report_destination.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/console_destination.h"
#include "foundation/log_event.h"
#include "foundation/report.h"
#include "foundation/report_router.h"
#include "foundation/tests/narrow_text.h"
#include "foundation/tests/temp_folder_fixture.h"
#include "foundation/tests/text_report.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/tests/scoped_environment.h"
#include "platform/time.h"

namespace {

using platform::DWORD;

// Records the topics of what reaches it.
class RecordingDestination : public YReportMessageDestination {
public:
    // This name is the destination field of the W3C lines expected further down ("recorder info
    // ...").
    RecordingDestination() : YReportMessageDestination(u"recorder") {}
    // The override does the filtering itself through HasTopic, so a report with an unregistered
    // topic leaves no trace in the list.
    void OnReport(IReportMessageParams* report) override {
        if (HasTopic(report->GetTopic())) {
            topics.push_back(report->GetTopic());
        }
    }
    void OnLogEvent(ILogEvent* event) override {
        if (HasTopic(event->GetTopic())) {
            topics.push_back(event->GetTopic());
        }
    }
    // Reports and log events share this list, in the order they arrive.
    std::vector<platform::LONG> topics;
};

class FanOutRouter : public YReportMessageRouter {
public:
    // Delivery follows index order, and a destination added twice gets the report twice.
    void RouteReport(IReportMessageParams* report) override {
        for (int index = 0; index < GetDestinationCount(); ++index) {
            GetDestination(index)->OnReport(report);
        }
    }
};

class TestAddress : public YUnknown<IInternetAddress> {
public:
    // Only the pointer is kept, so the text must outlive the object; the tests pass string
    // literals.
    TestAddress(const char* text, platform::WORD port) : text_(text), port_(port) {}
    YString GetAddressText(bool withPort) const override {
        YString text(text_);
        if (withPort) {
            text.Append(":");
        }
        return text;
    }
    platform::WORD GetPort() const override { return port_; }

private:
    const char* text_;
    platform::WORD port_;
};

// AddDestination returns the index of the new entry and accepts the same destination again. An
// index outside the list, negative or too large, gives null instead of failing.
TEST(ReportMessageRouter, KeepsDestinationsInOrderWithoutOwningThem) {
    FanOutRouter router;
    RecordingDestination first, second;
    EXPECT_EQ(router.AddDestination(&first), 0);
    EXPECT_EQ(router.AddDestination(&second), 1);
    EXPECT_EQ(router.AddDestination(&first), 2);
    EXPECT_EQ(router.GetDestination(1), &second);
    EXPECT_EQ(router.GetDestination(3), nullptr);
    EXPECT_EQ(router.GetDestination(-1), nullptr);
    // The list goes from first, second, first to second alone, which moves from index 1 to index
    // 0.
    router.RemoveDestination(&first);  // every entry equal to it
    ASSERT_EQ(router.GetDestinationCount(), 1);
    EXPECT_EQ(router.GetDestination(0), &second);

    // Without this topic the destination would drop the event, and the routing could not be seen.
    second.AddTopic(200, u"info");
    YLogEvent event;
    event.SetTopic(200);
    router.RouteLogEvent(&event);
    EXPECT_EQ(second.topics, (std::vector<platform::LONG>{200}));
    // The router holds plain pointers. It is emptied here before the two destinations, declared
    // after it, are destroyed.
    router.RemoveAllDestinations();
    EXPECT_EQ(router.GetDestinationCount(), 0);
}

TEST(ReportMessageDestination, AcceptsOnlyItsTopics) {
    RecordingDestination destination;
    destination.AddTopic(200, u"info");
    destination.AddTopic(201, u"warn");
    destination.AddTopic(202, u"err");
    destination.AddTopic(800, u"a name far longer than the thirty-one characters allowed");
    // Of these five topics only 200 and 202 were added above; 0, -1 and 203 must be ignored.
    for (const platform::LONG topic : {200, 0, -1, 202, 203}) {
        YReportMessageParams report(0x61040052);
        report.SetTopic(topic);
        destination.OnReport(&report);
    }
    EXPECT_EQ(destination.topics, (std::vector<platform::LONG>{200, 202}));
    EXPECT_EQ(Narrow(destination.GetTopicName(201)), "warn");
    // An unregistered topic still gets a name, so formatted lines have no gap. A registered name
    // that is too long is cut to 31 characters, not refused.
    EXPECT_EQ(Narrow(destination.GetTopicName(0)), "Unknown");
    EXPECT_EQ(destination.GetTopicName(800).GetLength(), 31);
}

// The session is read only when the first ':' stands at index 5 and the five characters before it
// form a number; otherwise it is 0. "00042" is read as decimal 42, so leading zeros do not make it
// octal.
TEST(LogEvent, TakesTheSessionFromAFiveDigitPrefix) {
    const struct {
        const char16_t* text;
        DWORD session;
    } cases[] = {
        {u"12345: connected", 12345}, {u"00042: connected", 42},
        {u"1234: connected", 0},                         // the first ':' at index 4
        {u"host 12345: x", 0},        {u"abcde: x", 0},  // no number before the ':'
        {u"no colon at all", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        IReportMessageParams* report = TextReport(c.text, 201);
        YLogEvent event;
        FillLogEventFromReport(event, report);
        EXPECT_EQ(event.GetSession(), c.session);
        EXPECT_EQ(event.GetTopic(), 201);
        // GetReport hands out a reference of its own, which the test releases separately from the
        // one TextReport gave it.
        IReportMessageParams* copy = event.GetReport();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(Narrow(copy->GetText()), Narrow(c.text) + "\r\n");
        // The caller's report keeps its multi-line text for other destinations.
        EXPECT_EQ(Narrow(report->GetText()), Narrow(c.text) + "\r\n");
        copy->Release();
        report->Release();
    }
}

TEST(LogEvent, StartsEmptyAndKeepsItsReportAlive) {
    IReportMessageParams* report = nullptr;
    {
        YLogEvent event;
        EXPECT_EQ(event.GetReport(), nullptr);  // none set yet
        EXPECT_EQ(event.GetClientAddress(), nullptr);
        platform::FILETIME stamp{};
        event.GetTime(&stamp);
        // An event has a time stamp without a call to SetTime; a zero high part would mean that
        // none was filled in.
        EXPECT_NE(stamp.dwHighDateTime, 0u);
        IReportMessageParams* source = TextReport(u"kept", 200);
        event.SetReport(source);
        // The event took its own reference in SetReport, so the test can drop its first one at
        // once. GetReport then adds the reference that is still valid after the event is
        // destroyed.
        source->Release();
        report = event.GetReport();
    }
    ASSERT_NE(report, nullptr);  // the caller's reference outlives the event
    EXPECT_EQ(Narrow(report->GetText()), "kept\r\n");
    report->Release();
}

class W3CLineTest : public ::testing::Test {
protected:
    // The fixed zone keeps the date and time fields the same on every machine. The topic name is
    // padded with blanks, which the expected lines do not contain: the formatter has to trim them.
    W3CLineTest() : zone_("UTC0") { destination_.AddTopic(200, u"info  "); }

    std::string Line(ILogEvent& event, bool withDateAndTime = false) {
        YUnicodeString line;
        destination_.FormatW3CLine(&event, line, withDateAndTime);
        return Narrow(line);
    }

    // Declared before the destination, so the zone is set up first and taken down last.
    ScopedTimeZone zone_;
    RecordingDestination destination_;
};

// The fields run: date, time, destination, topic, session, client address and port, user, method,
// resource, status, bytes received, bytes sent, their total, server address and port, and the
// quoted message. The total is computed: 100 + 50 gives 150.
TEST_F(W3CLineTest, WritesEveryFieldInOrder) {
    YLogEvent event;
    event.SetTime(platform::FileTimeFromUnixTime(1204866249, 0));  // 2008-03-07 05:04:09 UTC
    event.SetTopic(200);
    event.SetSession(12345);
    auto* client = new TestAddress("10.0.0.1", 2222);
    auto* server = new TestAddress("192.168.1.9", 22);
    event.SetClientAddress(client);
    event.SetServerAddress(server);
    // The event keeps its own references to both addresses, so the test gives up the ones it got
    // from new.
    client->Release();
    server->Release();
    event.SetUserName(u"anna");
    event.SetMethod(u"GET");
    event.SetResource(u"/file");
    event.SetStatus(200);
    event.SetBytesReceived(100);
    event.SetBytesSent(50);
    // The blanks around the message, and the line end that TextReport's text carries, are trimmed
    // before quoting.
    IReportMessageParams* report = TextReport(u"  done  ", 200);
    event.SetReport(report);
    report->Release();
    EXPECT_EQ(Line(event, true),
              "2008-03-07 05:04:09 recorder info 12345 10.0.0.1 2222 anna GET /file 200 100 50 150 "
              "192.168.1.9 22 \"done\"\n");
    EXPECT_EQ(Line(event),
              "recorder info 12345 10.0.0.1 2222 anna GET /file 200 100 50 150 "
              "192.168.1.9 22 \"done\"\n");
}

// The user field has no quotes around it, so a blank would split it and becomes %20, and an empty
// value becomes "-". The message is quoted: its blanks stay and an empty one is just "".
// Characters above one byte are written with four digits, so U+20AC gives "%20AC" where U+00E9
// gives "%E9".
TEST_F(W3CLineTest, EscapesTextFields) {
    const struct {
        const char16_t* user;
        const char16_t* message;
        const char* userField;
        const char* messageField;
    } cases[] = {
        {u"an \"na\"", u"a \"b\"", "an%20%22na%22", "a %22b%22"},
        {u"", u"", "-", ""},
        {u"100%", u"line\r\nnext", "100%25", "line%0D%0Anext"},
        {u"caf\u00E9", u"\u20AC 5", "caf%E9", "%20AC 5"},
        {u"tab\there", u"\x7F", "tab%09here", "%7F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userField);
        YLogEvent event;
        event.SetTopic(200);
        event.SetUserName(c.user);
        IReportMessageParams* report = TextReport(c.message, 200);
        event.SetReport(report);
        report->Release();
        // The dashes before the user stand for session, client address and client port; those
        // after it for method and resource. Unset counters are written as 0, not as a dash.
        EXPECT_EQ(Line(event), std::string("recorder info - - - ") + c.userField +
                                   " - - 0 0 0 0 - - \"" + c.messageField + "\"\n");
    }
}

// The largest 64-bit value plus 1 would wrap to 0, a believable but false total, so that field
// becomes a dash while both counts are still printed.
TEST_F(W3CLineTest, ATotalBeyondSixtyFourBitsIsADash) {
    YLogEvent event;
    event.SetTime(platform::FILETIME{0, 0});
    event.SetTopic(999);  // an unregistered topic is still named
    event.SetBytesReceived(~0ull);
    event.SetBytesSent(1);
    EXPECT_EQ(Line(event, true),
              "- - recorder Unknown - - - - - - 0 18446744073709551615 1 - - - \"\"\n")
        << "a time stamp of 0 has no date";
}

class ConsoleDestinationTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // FILE_SHARE_READ lets ReadBytes open the file while this handle is still open for
        // writing.
        file_ = platform::CreateFileW(Path("stderr.txt"), platform::GENERIC_WRITE,
                                      platform::FILE_SHARE_READ, nullptr, platform::CREATE_NEW, 0,
                                      nullptr);
        ASSERT_NE(file_, platform::INVALID_HANDLE_VALUE);
        // The standard error handle is shared by the whole process, so the old one is kept for
        // TearDown, which puts it back before closing the file.
        saved_ = platform::GetStdHandle(platform::STD_ERROR_HANDLE);
        platform::SetStdHandle(platform::STD_ERROR_HANDLE, file_);
        console_.AddTopic(200, u"info");
        console_.AddTopic(202, u"err");
    }
    void TearDown() override {
        platform::SetStdHandle(platform::STD_ERROR_HANDLE, saved_);
        platform::CloseHandle(file_);
    }

    platform::HANDLE file_ = platform::INVALID_HANDLE_VALUE;
    platform::HANDLE saved_ = platform::INVALID_HANDLE_VALUE;
    YConsoleDestination console_;
};

// Topic 201 is not registered in SetUp, so "ok" appears once, for 200, and not twice.
TEST_F(ConsoleDestinationTest, PrintsTheTextsOfItsTopics) {
    for (const platform::LONG topic : {200, 201, 202}) {
        IReportMessageParams* report = TextReport(topic == 202 ? u"Fehler \u00E9" : u"ok", topic);
        console_.OnReport(report);
        report->Release();
    }
    YLogEvent empty;
    empty.SetTopic(200);
    console_.OnLogEvent(&empty);  // no report: nothing
    // Not a terminal: the text goes out in the ANSI code page (1252).
    EXPECT_EQ(ReadBytes("stderr.txt"), "ok\r\nFehler \xE9\r\n");
}

TEST_F(ConsoleDestinationTest, PrintsW3CLinesInW3CForm) {
    console_.SetW3CForm(true);
    IReportMessageParams* report = TextReport(u"12345: up", 200);
    console_.OnReport(report);
    report->Release();
    // The session comes from the "12345:" prefix, which also stays in the message. The first dash
    // is the destination name, and the line starts without date and time.
    EXPECT_EQ(ReadBytes("stderr.txt"), "- info 12345 - - - - - 0 0 0 0 - - \"12345: up\"\n");
}

}  // namespace
