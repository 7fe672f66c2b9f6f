// Which reports become boxes, and in what order a queue shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/report.h"
#include "terminal/app/report_routing.h"

namespace {

// Checks the report filter and the report queue on their own, with no window open: reports are
// built from a code and one insert, queued by address, and a callback standing in for the box
// records which codes come out. The queue cases cover repeats, a run started from inside a
// callback, and a run told to stop early.
constexpr platform::DWORD kFailure = 0xE1040039;  // "%1 requires additional parameters"
constexpr platform::DWORD kOther = 0xE1040004;    // another error
constexpr platform::DWORD kWarning = 0xA1000039;

// Passed through std::ref, so the codes land in the object the test reads afterwards and not in a
// copy of it.
struct Shown {
    std::vector<platform::DWORD> codes;
    void operator()(const IReportMessageParams& report) { codes.push_back(report.GetCode()); }
};

YReportMessageParams Report(platform::DWORD code, const char16_t* insert = u"one") {
    YReportMessageParams report(code);
    report.AddInsert(insert);
    return report;
}

// The top two bits of a code are its severity: 0xE1… is 11 (error), 0xA1… 10, 0x61… 01 and 0x21…
// 00. Of these only 01 is hidden by severity; 0xE104000A and 0xE104000C are hidden by code, while
// 0xE104000B between them is shown, so the exception is not a range.
TEST(ReportRoutingTest, OnlyWarningsAndErrorsOtherThanResetsAndAbortsAreShown) {
    const struct {
        platform::DWORD code;
        bool shown;
    } cases[] = {
        {kFailure, true},    {kWarning, true},    {0x61000001, false},  // information
        {0x21000001, true},                                             // success severity
        {0xE104000A, false}, {0xE104000C, false}, {0xE104000B, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(IsShownReport(YReportMessageParams(c.code)), c.shown);
    }
    for (const platform::LONG topic : {200, 201, 202, 800}) {
        EXPECT_TRUE(IsDestinationTopic(topic));
    }
    EXPECT_FALSE(IsDestinationTopic(0));
}

TEST(ReportRoutingTest, AReportIsSkippedOnlyWhenItRepeatsTheOneBeforeInCodeAndText) {
    const struct {
        const char* what;
        std::vector<std::pair<platform::DWORD, const char16_t*>> queued;
        std::vector<platform::DWORD> shown;
    } cases[] = {
        {"the same report three times",
         {{kFailure, u"a"}, {kFailure, u"a"}, {kFailure, u"a"}},
         {kFailure}},
        {"a repeat after another report",
         {{kFailure, u"a"}, {kOther, u"a"}, {kFailure, u"a"}},
         {kFailure, kOther, kFailure}},
        // Two sessions that failed alike are two boxes.
        {"one code for two sessions", {{kFailure, u"a"}, {kFailure, u"b"}}, {kFailure, kFailure}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<YReportMessageParams> reports;
        reports.reserve(c.queued.size());
        ReportQueue queue;
        for (const auto& [code, insert] : c.queued) {
            reports.push_back(Report(code, insert));
        }
        // Appending waits until the vector is full, because the queue is given the elements'
        // addresses and a growing vector would move them.
        for (YReportMessageParams& report : reports) {
            queue.Append(&report);
        }
        Shown shown;
        queue.ShowAll(std::ref(shown));
        EXPECT_EQ(shown.codes, c.shown);
        // Skipped repeats leave the queue too.
        EXPECT_TRUE(queue.IsEmpty());
    }
}

TEST(ReportRoutingTest, AReportQueuedWhileABoxIsOpenIsShownInTheSameRunAndARunInsideABoxReturns) {
    YReportMessageParams first = Report(kFailure);
    YReportMessageParams second = Report(kOther);
    ReportQueue queue;
    queue.Append(&first);
    std::vector<platform::DWORD> shown;
    queue.ShowAll([&](const IReportMessageParams& report) {
        shown.push_back(report.GetCode());
        if (report.GetCode() == kFailure) {
            // The box's own loop runs the queue again and raises another report.
            queue.Append(&second);
            // A 0 in the list would mean that the nested run showed something; it has to return at
            // once and leave the second report to the outer run.
            queue.ShowAll([&](const IReportMessageParams&) { shown.push_back(0); });
        }
    });
    EXPECT_EQ(shown, (std::vector<platform::DWORD>{kFailure, kOther}));
}

TEST(ReportRoutingTest, ARunStopsWhenAskedAndKeepsTheRest) {
    YReportMessageParams first = Report(kFailure);
    YReportMessageParams second = Report(kOther);
    ReportQueue queue;
    queue.Append(&first);
    queue.Append(&second);
    int asked = 0;
    Shown shown;
    // The condition is asked before each report: the first answer is true and shows kFailure, the
    // second is false and leaves kOther queued.
    queue.ShowAll(std::ref(shown), [&] { return ++asked == 1; });
    EXPECT_EQ(shown.codes, (std::vector<platform::DWORD>{kFailure}));
    EXPECT_FALSE(queue.IsEmpty());
}

}  // namespace
