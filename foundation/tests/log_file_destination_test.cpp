// Tests of the log file destinations: plain lines, daily W3C files with their header and
// rollover, old-file removal, failures, shared opens and concurrent writers.
#include "foundation/log_file_destination.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/file.h"
#include "foundation/log_event.h"
#include "foundation/messages.h"
#include "foundation/tests/narrow_text.h"
#include "foundation/tests/temp_folder_fixture.h"
#include "foundation/tests/text_report.h"
#include "foundation/time_values.h"
#include "platform/tests/scoped_environment.h"
#include "platform/text.h"
#include "platform/time.h"

namespace {

using platform::DWORD;

// Drives the plain and the W3C log destinations against real files in a temporary folder and
// compares the bytes written. The fixture fixes what would otherwise vary: the clock, which a test
// sets, and the time zone. Send passes one report through OnReport, and it reaches the file only
// if Prepare registered its topic. Failures go to an ErrorRecorder instead, so an empty `seen`
// means that none was reported. The concurrent tests let two threads share one destination, in one
// case while the date changes.
const std::string kBom = "\xEF\xBB\xBF";
// The header lines end in \r\n, while the W3C entries below them end in a bare \n.
const std::string kHeaderFields =
    "#Fields: date time x-source x-topic x-session c-ip c-port cs-username cs-method uri-stem "
    "sc-status cs-bytes sc-bytes bytes s-ip s-port x-message\r\n";

// A clock the test sets; the time zone is UTC, so local and UTC times agree.
class TestClock : public ILogClock {
public:
    platform::FILETIME GetSystemTimeAsFileTime() const override { return now; }
    // A time of the test's zone, UTC.
    void Set(int year, int month, int day, int hour, int minute, int second) {
        now = Time64ToFileTime(YTime(year, month, day, hour, minute, second).GetValue());
    }
    platform::FILETIME now{};
};

// Records the reports that reach it: code, topic and inserts.
class ErrorRecorder : public YReportMessageDestination {
public:
    ErrorRecorder() : YReportMessageDestination(u"errors") {}
    void OnReport(IReportMessageParams* report) override {
        if (!HasTopic(report->GetTopic())) {
            return;
        }
        // The inserts are copied as strings, so a record stays valid after the sender has released
        // the report.
        std::vector<std::string> inserts;
        for (int index = 0; index < report->GetInsertCount(); ++index) {
            inserts.push_back(Narrow(report->GetInserts()[index]));
        }
        seen.push_back({report->GetCode(), report->GetTopic(), inserts});
    }
    void OnLogEvent(ILogEvent*) override {}
    struct Seen {
        DWORD code;
        platform::LONG topic;
        std::vector<std::string> inserts;
    };
    std::vector<Seen> seen;
};

// Counts the log files a destination creates.
class CountingObserver : public ILogFileObserver {
public:
    void OnLogFileCreated() override { ++created; }
    int created = 0;
};

class LogFileTest : public TempFolderTest {
protected:
    // Members are initialised before the constructor body runs, so the zone is already UTC when
    // Set converts the time.
    LogFileTest() : zone_("UTC0") { clock_.Set(2008, 2, 1, 14, 3, 5); }

    // Installs the settable clock and registers topics 200 and 202, whose names appear in the
    // written lines. Topic 201 stays unregistered, so a report sent under it must be dropped. Call
    // this before opening a file, since the date in a daily file's name comes from the clock.
    template <class Destination>
    void Prepare(Destination& destination) {
        destination.SetClock(&clock_);
        destination.AddTopic(200, u"info");
        destination.AddTopic(202, u"err");
    }
    static void Send(YReportMessageDestination& destination, const char16_t* text,
                     platform::LONG topic = 200) {
        IReportMessageParams* report = TextReport(text, topic);
        destination.OnReport(report);
        // The reference returned by TextReport belongs to this function, so it is given back once
        // the destination has seen the report.
        report->Release();
    }

    // A daily destination with prefix "app" opened on 2008-03-12 at 09:00 whose next entry
    // comes on the 13th at 10:00.
    void CrossADay(DWORD daysToKeep) {
        YW3CFileDestination destination(&errors_, u"", nullptr, u"app");
        Prepare(destination);
        clock_.Set(2008, 3, 12, 9, 0, 0);
        // A failing ASSERT_TRUE returns only from this helper; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(destination.OpenDaily(Path(""), daysToKeep));
        clock_.Set(2008, 3, 13, 10, 0, 0);
        Send(destination, u"first of the day");
    }

    ScopedTimeZone zone_;
    TestClock clock_;
    ErrorRecorder errors_;
};

TEST_F(LogFileTest, PlainFileWritesTimeTopicAndText) {
    YFileDestination destination(&errors_);
    Prepare(destination);
    clock_.Set(2008, 2, 1, 14, 3, 5);
    ASSERT_TRUE(destination.OpenFile(Path("export.log")));
    Send(destination, u"Starting export from A to B");
    Send(destination, u"ignored", 201);  // not a topic of this destination
    Send(destination, u"Cannot read", 202);
    // An event hands over a copy of its report under the event's topic.
    YLogEvent event;
    event.SetTopic(202);
    // The report is made with topic 200 while the event carries 202. The line must say "err", yet
    // the report itself must still hold 200 afterwards, which is why the event passes on a copy.
    IReportMessageParams* report = TextReport(u"From an event", 200);
    event.SetReport(report);
    destination.OnLogEvent(&event);
    EXPECT_EQ(report->GetTopic(), 200);
    report->Release();
    EXPECT_EQ(ReadBytes("export.log"),
              kBom +
                  "2008-02-01 14:03:05,info,Starting export from A to B\r\n"
                  "2008-02-01 14:03:05,err,Cannot read\r\n"
                  "2008-02-01 14:03:05,err,From an event\r\n");
    EXPECT_TRUE(errors_.seen.empty());
    // The recorder does not add topic 0 itself, yet it must have it here, or its OnReport would
    // discard the failure reports.
    EXPECT_TRUE(errors_.HasTopic(0));
    EXPECT_EQ(Narrow(errors_.GetTopicName(0)), "Severe");
}

TEST_F(LogFileTest, ReopeningAppendsAndAnEmptyFileBecomesUtf8) {
    // The file exists but has no bytes, so the first open must still write the byte order mark.
    // The second open finds content and must append without writing another mark.
    WriteBytes("empty.log", "");
    {
        YFileDestination destination(&errors_);
        Prepare(destination);
        ASSERT_TRUE(destination.OpenFile(Path("empty.log")));
        Send(destination, u"caf\u00E9");
    }
    {
        YFileDestination destination(&errors_);
        Prepare(destination);
        ASSERT_TRUE(destination.OpenFile(Path("empty.log")));
        Send(destination, u"again");
    }
    EXPECT_EQ(ReadBytes("empty.log"),
              kBom + "2008-02-01 14:03:05,info,caf\xC3\xA9\r\n2008-02-01 14:03:05,info,again\r\n");
}

TEST_F(LogFileTest, DailyW3CFilesGetAHeaderAndRollOverAtMidnight) {
    CountingObserver observer;
    YW3CFileDestination destination(&errors_, u"export", &observer, u"app");
    Prepare(destination);
    clock_.Set(2008, 3, 12, 23, 59, 58);
    ASSERT_TRUE(destination.OpenDaily(Path(""), 0));
    EXPECT_EQ(observer.created, 1);
    // The digits before the first colon fill the x-session column with 12345, while the message
    // keeps its whole text and each quote becomes %22. The next entry has words before its colon,
    // so its session column stays "-".
    Send(destination, u"12345: late \"quoted\"");
    Send(destination, u"same day: no new file");
    EXPECT_EQ(observer.created, 1);
    // Three seconds later the date differs, so the next entry must start app20080313.log, whose
    // header carries the time 00:00:01.
    clock_.Set(2008, 3, 13, 0, 0, 1);
    Send(destination, u"early");
    EXPECT_EQ(observer.created, 2);

    const std::string header12 =
        kBom + "#Version: 1.0\r\n#Date: 2008-03-12 23:59:58\r\n" + kHeaderFields;
    EXPECT_EQ(ReadBytes("app20080312.log"),
              header12 +
                  "2008-03-12 23:59:58 export info 12345 - - - - - 0 0 0 0 - - "
                  "\"12345: late %22quoted%22\"\n"
                  "2008-03-12 23:59:58 export info - - - - - - 0 0 0 0 - - "
                  "\"same day: no new file\"\n");
    const std::string header13 =
        kBom + "#Version: 1.0\r\n#Date: 2008-03-13 00:00:01\r\n" + kHeaderFields;
    const std::string early = "2008-03-13 00:00:01 export info - - - - - - 0 0 0 0 - - \"early\"\n";
    EXPECT_EQ(ReadBytes("app20080313.log"), header13 + early);

    // Another destination on the same day's file appends without a second header.
    YW3CFileDestination second(&errors_, u"export", &observer, u"app");
    Prepare(second);
    ASSERT_TRUE(second.OpenDaily(Path(""), 0));
    EXPECT_EQ(observer.created, 2);  // the file existed
    Send(second, u"more");
    EXPECT_EQ(
        ReadBytes("app20080313.log"),
        header13 + early + "2008-03-13 00:00:01 export info - - - - - - 0 0 0 0 - - \"more\"\n");
    EXPECT_TRUE(errors_.seen.empty());
}

TEST_F(LogFileTest, OldDailyFilesGoAtTheFirstEntryOfANewDay) {
    // With 7 days to keep and an entry on 2008-03-13, files dated 2008-03-06 or earlier go: 0305
    // and 0306 are deleted and 0307 stays. The names in the second half must survive because they
    // do not fit the pattern: a letter among the digits, another prefix, one digit too many,
    // another extension or the year 0000.
    for (const char* name :
         {"app20080305.log", "app20080306.log", "app20080307.log", "app20080312.log",
          "app1abc0101.log", "app2008a306.log", "other0306.log", "app200803061.log",
          "app20080306.txt", "app00000306.log"}) {
        WriteBytes(name, "x");
    }
    // The name is old enough to qualify, so only its being a folder keeps it.
    ASSERT_EQ(mkdir(Native("app20080301.log").c_str(), 0700), 0);  // folders stay
    CrossADay(7);

    // A set is used because directory_iterator gives the entries in no particular order.
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        left.insert(entry.path().filename().string());
    }
    EXPECT_EQ(left, (std::set<std::string>{"app20080307.log", "app20080312.log", "app20080313.log",
                                           "app1abc0101.log", "app2008a306.log", "other0306.log",
                                           "app200803061.log", "app20080306.txt", "app00000306.log",
                                           "app20080301.log"}));
}

TEST_F(LogFileTest, AHugeDaysToKeepDeletesNothing) {
    WriteBytes("app20080301.log", "x");
    // Taken as a signed number this would be -1, which would move the cutoff past the current day
    // and delete the old file.
    CrossADay(0xFFFFFFFF);
    EXPECT_EQ(ReadBytes("app20080301.log"), "x");
}

TEST_F(LogFileTest, FailuresGoToTheErrorDestinationAndEntriesAreDropped) {
    YW3CFileDestination destination(&errors_, u"", nullptr, u"app");
    Prepare(destination);
    // The folder "missing" does not exist, so the file cannot be created.
    EXPECT_FALSE(destination.OpenFile(Path("missing/file.log")));
    EXPECT_TRUE(destination.HasFailed());
    Send(destination, u"dropped");
    // The entry sent after the failure adds no second report, so the count stays at 1.
    ASSERT_EQ(errors_.seen.size(), 1u);
    EXPECT_EQ(errors_.seen[0].code, YRK_E_LOG_OPEN_FAILED);
    EXPECT_EQ(errors_.seen[0].topic, 0);
    ASSERT_EQ(errors_.seen[0].inserts.size(), 2u);
    EXPECT_EQ(errors_.seen[0].inserts[0], Native("missing/file.log"));
    EXPECT_FALSE(errors_.seen[0].inserts[1].empty());

    // A folder, prefix and date name at the system's path limit.
    const std::string folder =
        folder_ + "/" +
        std::string(YW3CFileDestination::kMaxLogPath - folder_.size() - 1 - 3 - 12, 'f');
    EXPECT_FALSE(destination.OpenDaily(
        YUnicodeString(platform::ToUtf16(folder, platform::CP_UTF8).c_str()), 0));
    ASSERT_EQ(errors_.seen.size(), 2u);
    EXPECT_EQ(errors_.seen[1].code, YRK_E_LOG_PATH_TOO_LONG);
    EXPECT_EQ(errors_.seen[1].topic, 0);
    // The insert is the folder joined with the date name.
    EXPECT_EQ(errors_.seen[1].inserts, (std::vector<std::string>{folder + "/20080201.log"}));

    // A later open that succeeds clears the failed flag.
    EXPECT_TRUE(destination.OpenFile(Path("good.log")));
    EXPECT_FALSE(destination.HasFailed());
}

TEST_F(LogFileTest, ASharedOpenIsRetriedWhileAnotherHolderRefusesIt) {
    WriteBytes("busy.log", kBom);
    YFile holder;
    // A share mode of 0 refuses other opens of the file until the holder closes it.
    holder.SetShareMode(0);
    ASSERT_TRUE(holder.Open(Path("busy.log"), platform::GENERIC_READ, platform::OPEN_EXISTING));
    std::thread release([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        holder.Close();
    });
    YFileDestination destination(&errors_);
    Prepare(destination);
    // The holder lets go only after about 150 ms, so this call has to keep trying instead of
    // failing at the first refusal. The result is stored so that the thread is joined before
    // anything is checked.
    const bool opened = destination.OpenFile(Path("busy.log"));
    release.join();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(errors_.seen.empty());
}

TEST_F(LogFileTest, ConcurrentWritersNeverInterleaveLines) {
    YFileDestination destination(&errors_);
    Prepare(destination);
    ASSERT_TRUE(destination.OpenFile(Path("shared.log")));
    constexpr int kLines = 200;
    // The two texts have the same length but different letters, so a line mixed from both matches
    // neither expected line.
    const std::u16string longA(300, u'a');
    const std::u16string longB(300, u'b');
    auto writer = [&](const std::u16string& text) {
        for (int line = 0; line < kLines; ++line) {
            Send(destination, text.c_str());
        }
    };
    std::thread first(writer, longA);
    std::thread second(writer, longB);
    first.join();
    second.join();

    std::istringstream in(ReadBytes("shared.log").substr(kBom.size()));
    const std::string prefix = "2008-02-01 14:03:05,info,";
    // getline splits at \n and leaves the \r in the line, so the expected lines end in it.
    const std::string lineA = prefix + std::string(300, 'a') + "\r";
    const std::string lineB = prefix + std::string(300, 'b') + "\r";
    int countA = 0;
    int countB = 0;
    for (std::string line; std::getline(in, line);) {
        countA += line == lineA;
        countB += line == lineB;
        ASSERT_TRUE(line == lineA || line == lineB) << line.substr(0, 60);
    }
    // Exact counts show that no line was lost or written twice, which the check of each single
    // line cannot tell.
    EXPECT_EQ(countA, kLines);
    EXPECT_EQ(countB, kLines);
}

// A clock read from several threads: 2008-03-12 23:59:59 for its first `before` readings,
// then 2008-03-13 00:00:00.
class MidnightClock : public ILogClock {
public:
    explicit MidnightClock(int before) : before_(before) {}
    platform::FILETIME GetSystemTimeAsFileTime() const override {
        // fetch_add returns the count before the increment, so each reading has its own number
        // even across threads. With before_ at 150, readings 0 to 149 fall on the 12th and reading
        // 150 is the first on the 13th.
        const int day = readings_.fetch_add(1) < before_ ? 12 : 13;
        const int second = day == 12 ? 59 : 0;
        return Time64ToFileTime(
            YTime(2008, 3, day, day == 12 ? 23 : 0, day == 12 ? 59 : 0, second).GetValue());
    }

private:
    int before_;
    // Mutable because reading the clock is const, and atomic because both writers read it at the
    // same time.
    mutable std::atomic<int> readings_{0};
};

TEST_F(LogFileTest, ConcurrentWritersAcrossMidnightKeepWholeLinesAndOneHeaderPerDay) {
    constexpr int kLines = 150;
    MidnightClock clock(kLines);  // the day turns while both writers are busy
    YW3CFileDestination destination(&errors_, u"w", nullptr, u"app");
    Prepare(destination);
    // Replaces the clock that Prepare installed, so it has to follow Prepare. It must also come
    // before OpenDaily, which takes the first file's date from it.
    destination.SetClock(&clock);
    ASSERT_TRUE(destination.OpenDaily(Path(""), 0));
    auto writer = [&](const char16_t* text) {
        for (int line = 0; line < kLines; ++line) {
            Send(destination, text);
        }
    };
    std::thread first(writer, u"from the first writer");
    std::thread second(writer, u"from the second writer");
    first.join();
    second.join();

    int lines = 0;
    for (const char* name : {"app20080312.log", "app20080313.log"}) {
        SCOPED_TRACE(name);
        const std::string text = ReadBytes(name);
        // rfind with position 0 can match only at the start, so this tests a prefix: the mark and
        // header must come before any entry.
        ASSERT_EQ(text.rfind(kBom + "#Version: 1.0\r\n", 0), 0u);
        std::istringstream in(text.substr(kBom.size()));
        int headers = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("#", 0) == 0) {
                // A header has several lines starting with "#" but one #Version line, so counting
                // that line counts headers.
                headers += line.rfind("#Version", 0) == 0;
                continue;
            }
            ++lines;
            // Only the end of the line is compared, because the time before it depends on which
            // reading the entry got. No \r follows, as W3C entries end in a bare \n.
            const bool whole =
                line.ends_with(" w info - - - - - - 0 0 0 0 - - \"from the first writer\"") ||
                line.ends_with(" w info - - - - - - 0 0 0 0 - - \"from the second writer\"");
            ASSERT_TRUE(whole) << line;
        }
        EXPECT_EQ(headers, 1);
    }
    // The total over both files is 300, so no entry was lost or doubled while the files changed.
    EXPECT_EQ(lines, 2 * kLines);
    EXPECT_TRUE(errors_.seen.empty());
}

}  // namespace
