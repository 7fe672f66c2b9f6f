// The migration log file: its encoding, the topics it keeps, the runs it appends, and whole
// lines when reports arrive from several threads at once.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/report.h"
#include "migrate/messages.h"
#include "migrate/migrate_module.h"
#include "migrate/migration_log_file.h"
#include "migrate/simple_router.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"

namespace {

// Sends reports through the program-wide router to a LogFileDestination and then reads the written
// file back as raw bytes. Route builds a report with a chosen topic and one insert and hands it
// straight to the router, on whichever thread calls it. Each log lives in an inner scope, because
// the tests read the file only after the destination has been destroyed. One test checks the exact
// content of two runs, the other that lines from two threads stay whole.
void Route(platform::LONG topic, platform::DWORD code, const std::string& insert) {
    YReportMessageParams report(code, GetMigrateModule());
    report.AddInsert(insert.c_str());
    report.SetTopic(topic);
    GetMigrateRouter()->RouteReport(&report);
}

std::string ReadAll(const std::string& path) {
    // Binary mode keeps the byte order mark and the CR LF pairs as they are in the file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(MigrateLogFile, RunsAppendTheirInformationAndEndWithAnEmptyLinePair) {
    TempFolder folder;
    const YUnicodeString path(platform::ToUtf16(folder.Path(), platform::CP_UTF8).c_str());
    for (const char* run : {"first", "second"}) {
        // A new destination for each run: it is destroyed at the end of the pass, so the second
        // one opens a file that already has content.
        LogFileDestination log(GetMigrateRouter());
        ASSERT_TRUE(log.Open(path));
        // This report and the one with topic 200 must leave no trace in the file; the three
        // between them are kept.
        Route(kTopicWizardInformation, MIG_I_LOG_FILE, run);
        Route(kTopicInformation, MIG_I_MIGRATING_SESSION, run);
        Route(kTopicWarning, MIG_I_MIGRATING_SESSION, std::string(run) + " warning");
        Route(kTopicCritical, MIG_I_MIGRATING_SESSION, std::string(run) + " critical");
        Route(200, MIG_I_MIGRATING_SESSION, "another topic");
    }
    // The destinations have taken themselves off the router, which would otherwise still hold
    // pointers to destroyed objects.
    EXPECT_EQ(GetMigrateRouter()->GetDestinationCount(), 0);
    // The byte order mark is expected once, at the start of the file and not before the second
    // run. Each run closes with two empty lines.
    EXPECT_EQ(ReadAll(folder.Path() + "/MigrateLog.txt"),
              "\xEF\xBB\xBF"
              "Migrating session: first\r\nMigrating session: first warning\r\n"
              "Migrating session: first critical\r\n\r\n\r\n"
              "Migrating session: second\r\nMigrating session: second warning\r\n"
              "Migrating session: second critical\r\n\r\n\r\n");
}

TEST(MigrateLogThreads, ReportsOfTwoThreadsGiveWholeLines) {
    TempFolder folder;
    const YUnicodeString path(platform::ToUtf16(folder.Path(), platform::CP_UTF8).c_str());
    constexpr int kLines = 200;
    {
        LogFileDestination log(GetMigrateRouter());
        ASSERT_TRUE(log.Open(path));
        std::vector<std::thread> threads;
        for (const char* name : {"a", "b"}) {
            // The name is captured by value, because the loop variable changes while the thread is
            // running.
            threads.emplace_back([name] {
                for (int i = 0; i < kLines; ++i) {
                    // The number makes each line unique, and the tail of 40 dots shows whether a
                    // line was cut short or mixed with another.
                    Route(kTopicInformation, MIG_I_MIGRATING_SESSION,
                          std::string(name) + std::to_string(i) + std::string(40, '.'));
                }
            });
        }
        // Both threads must finish before the log goes out of scope.
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    // Skips the three bytes of the UTF-8 byte order mark, so that the first line starts with its
    // text.
    const std::string text = ReadAll(folder.Path() + "/MigrateLog.txt").substr(3);
    std::set<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = text.substr(start, end - start);
        // The empty lines that close the run are not reports.
        if (!line.empty()) {
            EXPECT_EQ(line.rfind("Migrating session: ", 0), 0u) << line;
            EXPECT_EQ(line.substr(line.size() - 40), std::string(40, '.')) << line;
            lines.insert(line);
        }
    }
    // 400 different lines, a0 to a199 and b0 to b199: a lost line would make the set smaller.
    EXPECT_EQ(lines.size(), 2u * kLines);
}

}  // namespace
