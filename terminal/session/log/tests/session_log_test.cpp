// The session log's files compared with fixtures, its limits, its share modes, its dialog
// and its failures.
#include <gtest/gtest.h>

#include <string>

#include "platform/errors.h"
#include "platform/framework/framework_messages.h"
#include "terminal/session/log/session_log.h"
#include "terminal/session/log/session_log_control.h"
#include "terminal/session/log/tests/log_test_support.h"

namespace {

class SessionLogTest : public ::testing::Test {
protected:
    // A log configured with the messages, opened on the file without asking.
    std::unique_ptr<SessionLog> OpenLog(const char16_t* connect, const char16_t* disconnect,
                                        const char16_t* eachLine, bool onlyCustom,
                                        platform::DWORD flags, const std::string& file) {
        auto log = std::make_unique<SessionLog>(store_);
        log->SetClock(LogTestClock);
        log->Configure(connect, disconnect, eachLine, u"host1", u"main", onlyCustom);
        bool cancelled = true;
        EXPECT_TRUE(log->Open(folder_.PathOf(file).c_str(), flags, cancelled, true));
        EXPECT_FALSE(cancelled);
        return log;
    }

    ScratchFolder folder_;
    MemoryLogFileNameStore store_;
};

TEST_F(SessionLogTest, EveryScreenLineGetsThePrefixButAWrappedContinuationDoesNot) {
    ScriptedPrompts prompts;
    {
        auto log =
            OpenLog(u"Connected to %H (%S)", u"Bye %Y-%M-%D", u"%h:%m:%s ", false, 0, "screen.log");
        LogTestScreen screen;
        log->WriteConnectMessage();
        screen.Line(*log, "first line");
        screen.Line(*log, "wrapped part one", true);
        screen.Line(*log, "and its end");
        screen.Line(*log, "");
        log->WriteDisconnectMessage();
    }
    EXPECT_EQ(folder_.Read("screen.log"), ReadLogFixture("screen_prefix.log"));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(SessionLogTest, OnlyCustomWritesTheMessagesAndOneLinePerScreenLine) {
    {
        auto log = OpenLog(u"open", u"close", u"[%h:%m]", true, 0, "custom.log");
        LogTestScreen screen;
        log->WriteConnectMessage();
        screen.Line(*log, "abc");
        screen.Line(*log, "wrapped", true);  // with its continuation one logical line
        screen.Line(*log, "def");
        log->WriteDisconnectMessage();
    }
    EXPECT_EQ(folder_.Read("custom.log"), ReadLogFixture("only_custom.log"));
}

TEST_F(SessionLogTest, ARawLogHoldsTheReceivedBytesExactly) {
    const std::string chunks[] = {std::string("ab\r\n"), std::string("\0\xFF\x1B[m", 5)};
    const struct {
        const char16_t* eachLine;
        std::string expected;
    } cases[] = {
        {u"", chunks[0] + chunks[1]},
        {u"> ", ReadLogFixture("raw_prefix.log")},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string file = "raw" + std::to_string(n++) + ".log";
        {
            auto log = OpenLog(u"", u"", c.eachLine, false, kLogRaw, file);
            LogTestScreen screen;
            screen.Line(*log, "screen lines are not logged in raw mode");
            for (const std::string& chunk : chunks) {
                LogReceivedBytes(
                    *log,
                    std::span(reinterpret_cast<const platform::BYTE*>(chunk.data()), chunk.size()));
            }
        }
        EXPECT_EQ(folder_.Read(file), c.expected);
    }
}

// Screen lines are cut at 1024 cells, and converted from the session's code page to the
// ANSI page as whole text, so that no double-byte character is split or garbled; the
// characters a line keeps beyond its code page are logged as themselves.
TEST_F(SessionLogTest, ScreenLinesAreCutAndConvertedAsWholeText) {
    const struct {
        platform::UINT codePage;
        std::string line;
        std::string expected;
        std::u32string kept = {};
    } cases[] = {
        {1252, std::string(1500, 'x'), std::string(1024, 'x') + "\r\n"},
        {1252, std::string(1024, 'y'), std::string(1024, 'y') + "\r\n"},
        // A double-byte character across the limit is left out whole.
        {932, std::string(1023, 'z') + "\x82\xA0" + "zz", std::string(1023, 'z') + "\r\n"},
        {1252, "caf\xE9", "caf\xE9\r\n"},
        {437, "caf\x82", "caf\xE9\r\n"},  // OEM e-acute becomes the ANSI one
        // One character the ANSI page lacks, not two stray bytes.
        {932, std::string("a\x82\xA0") + "b", "a?b\r\n"},
        {65001, "\xC3\xA9t\xC3\xA9", "\xE9t\xE9\r\n"},  // UTF-8 cells
        // An e-acute that the Cyrillic cells lack but the ANSI page has.
        {1251, "caf?", "caf\xE9\r\n", std::u32string{0, 0, 0, U'\u00E9'}},
        // A wide CJK character the ANSI page lacks: one '?' for its two cells.
        {1252, "a??b", "a?b\r\n", std::u32string{0, U'\u4E2D', TERM_WIDE_TRAIL}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        const std::string file = "line" + std::to_string(n++) + ".log";
        {
            auto log = OpenLog(u"", u"", u"", false, 0, file);
            LogTestScreen screen(c.codePage);
            screen.Line(*log, c.line, false, c.kept);
        }
        EXPECT_EQ(folder_.Read(file), c.expected);
    }
}

TEST_F(SessionLogTest, TwoSessionsAppendToOneFileOnlyWithLogMultipleSessions) {
    {
        const platform::DWORD flags = kLogAppend | kLogMultipleSessions;
        auto first = OpenLog(u"", u"", u"", false, flags, "shared.log");
        auto second = OpenLog(u"", u"", u"", false, flags, "shared.log");
        first->Write("one\r\n", 5);
        second->Write("two\r\n", 5);
        first->Write("three\r\n", 7);
    }
    EXPECT_EQ(folder_.Read("shared.log"), "one\r\ntwo\r\nthree\r\n");

    ScriptedPrompts prompts;
    auto first = OpenLog(u"", u"", u"", false, kLogAppend, "shared.log");
    SessionLog second(store_);
    bool cancelled = false;
    const std::u16string path = folder_.PathOf("shared.log");
    EXPECT_FALSE(second.Open(path.c_str(), kLogAppend, cancelled, true));
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(cancelled);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].rfind(u"box: Unable to open log file: " + path + u"\n", 0), 0u);
    first->Write("four\r\n", 6);
    first.reset();
    EXPECT_EQ(folder_.Read("shared.log"), "one\r\ntwo\r\nthree\r\nfour\r\n");
}

TEST_F(SessionLogTest, WithoutAppendTheFileStartsAnew) {
    { OpenLog(u"", u"", u"", false, 0, "new.log")->Write("old\r\n", 5); }
    { OpenLog(u"", u"", u"", false, 0, "new.log")->Write("new\r\n", 5); }
    EXPECT_EQ(folder_.Read("new.log"), "new\r\n");
    { OpenLog(u"", u"", u"", false, kLogAppend, "new.log")->Write("more\r\n", 6); }
    EXPECT_EQ(folder_.Read("new.log"), "new\r\nmore\r\n");
}

TEST_F(SessionLogTest, AFailedWriteIsReportedOnceAndStopsTheLog) {
    ScriptedPrompts prompts;
    SessionLog log(store_);
    bool cancelled = false;
    ASSERT_TRUE(log.Open(u"/dev/full", kLogAppend, cancelled, true));
    log.Write("lost\r\n", 6);
    log.Write("also lost\r\n", 11);
    EXPECT_TRUE(log.HasWriteFailed());
    EXPECT_EQ(log.GetWriteError(), platform::ERROR_DISK_FULL);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].rfind(u"box: Unable to write to log file: /dev/full\n\t", 0), 0u);
    EXPECT_NE(prompts.shown[0].find(u"\nNo more data will be logged."), std::u16string::npos);
}

}  // namespace
