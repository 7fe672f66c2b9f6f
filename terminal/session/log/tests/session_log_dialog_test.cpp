// Choosing the log file: the dialog, the stored default name, and the retries of a
// session log that cannot be opened.
#include <gtest/gtest.h>

#include <string>

#include "platform/framework/framework_messages.h"
#include "terminal/session/log/session_log.h"
#include "terminal/session/log/session_log_control.h"
#include "terminal/session/log/tests/log_test_support.h"

namespace {

// Checks how a log file gets chosen, with scripted answers standing in for the user.
// ScriptedPrompts hands out its answers in order and records what was asked in shown, as text
// starting with "box:" or "dialog:", so a test can check the outcome and the sequence of questions
// together. It has to be constructed before the call that asks. Log files go into a scratch
// folder, and the default name is kept in a memory store that counts how often it is set.
class SessionLogDialogTest : public ::testing::Test {
protected:
    ScratchFolder folder_;
    MemoryLogFileNameStore store_;
};

TEST_F(SessionLogDialogTest, AChoiceThatDiffersFromTheNameIsStoredAsTheDefault) {
    const std::u16string proposed = folder_.PathOf("proposed.log");
    const struct {
        std::u16string chosen;
        int sets;
    } cases[] = {
        {folder_.PathOf("proposed.log"), 0},
        {folder_.PathOf("other.log"), 1},
    };
    for (const auto& c : cases) {
        // A new store for each case starts the count at 0 again, so choosing proposed.log must
        // leave it there and other.log must raise it to 1.
        MemoryLogFileNameStore store;
        ScriptedPrompts prompts({{platform::IDOK, c.chosen}});
        SessionLog log(store);
        // Starts as true, so that the check after Open shows that Open itself cleared it.
        bool cancelled = true;
        ASSERT_TRUE(log.Open(proposed.c_str(), kLogPrompt, cancelled, true));
        EXPECT_FALSE(cancelled);
        EXPECT_EQ(std::u16string(log.GetFileName()), c.chosen);
        EXPECT_EQ(store.sets, c.sets);
        if (c.sets > 0) {
            EXPECT_EQ(std::u16string(store.value), c.chosen);
        }
        EXPECT_EQ(prompts.shown,
                  (std::vector<std::u16string>{u"dialog: Select Log File [" + proposed + u"]"}));
    }
}

TEST_F(SessionLogDialogTest, AnEmptyNameProposesTheDefaultWithSafeNamesSubstituted) {
    store_.value = folder_.PathOf("%H-%S.log").c_str();
    SessionLog log(store_);
    // The host "../../etc" comes out as six underscores and "etc", and the session "a/b" as "a_b".
    // Only the substituted values are changed: the folder's slashes and the dot of ".log" in the
    // stored name stay.
    log.Configure(u"", u"", u"", u"../../etc", u"a/b", false);
    ScriptedPrompts prompts;
    bool cancelled = false;
    // The flags do not include kLogPrompt, so it is the empty name that brings up the dialog. With
    // no answer scripted, the dialog counts as cancelled.
    EXPECT_FALSE(log.Open(u"", 0, cancelled, true));
    EXPECT_TRUE(cancelled);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0],
              u"dialog: Select Log File [" + folder_.PathOf("______etc-a_b.log") + u"]");
}

TEST_F(SessionLogDialogTest, AFailedOpenAsksForAnotherFileUntilOneOpens) {
    SessionLogSettings settings;
    settings.fileName = folder_.PathOf("missing/x.log").c_str();
    settings.eachLineMessage = u"%S: ";
    settings.sessionName = u"main";
    const std::u16string bad = settings.fileName.operator const char16_t*();
    // The answers alternate between the error box and the dialog after it: box, the same bad path
    // again, box, then good.log. The second round shows that a failed choice leads back to the box
    // instead of ending the attempt.
    ScriptedPrompts prompts({{platform::IDOK, u""},
                             {platform::IDOK, bad},
                             {platform::IDOK, u""},
                             {platform::IDOK, folder_.PathOf("good.log")}});
    auto log = StartSessionLog(settings, store_);
    ASSERT_NE(log, nullptr);
    log->Write("line\r\n", 6);
    // The log is destroyed before its file is read, so the comparison sees what a finished log
    // leaves behind.
    log.reset();
    EXPECT_EQ(folder_.Read("good.log"), "main: line\r\n");
    ASSERT_EQ(prompts.shown.size(), 4u);
    // Searching backwards from position 0 can match only at the start, so this compares a prefix
    // and leaves the rest of the box's text open.
    EXPECT_EQ(prompts.shown[0].rfind(u"box: Unable to open log file: " + bad, 0), 0u);
    EXPECT_EQ(prompts.shown[1], u"dialog: Select Log File [" + bad + u"]");
    EXPECT_EQ(prompts.shown[2].rfind(u"box: Unable to open log file: " + bad, 0), 0u);
}

TEST_F(SessionLogDialogTest, CancellingTheDialogEndsTheAttemptWithoutALog) {
    SessionLogSettings settings;
    settings.fileName = folder_.PathOf("missing/x.log").c_str();
    // One failed open takes two answers, the box and then the dialog, and the cancelled dialog
    // makes the result null.
    ScriptedPrompts prompts({{platform::IDOK, u""}, {platform::IDCANCEL, u""}});
    EXPECT_EQ(StartSessionLog(settings, store_), nullptr);
    EXPECT_EQ(prompts.shown.size(), 2u);
    settings.fileName = folder_.PathOf("raw.log").c_str();
    // A Raw Log Session always asks; cancelling it shows nothing else.
    ScriptedPrompts rawPrompts({{platform::IDCANCEL, u""}});
    EXPECT_EQ(StartRawSessionLog(settings, store_), nullptr);
    EXPECT_EQ(rawPrompts.shown.size(), 1u);
}

TEST_F(SessionLogDialogTest, TheSettingsBecomeTheFlagsOfTheLog) {
    SessionLogSettings settings;
    settings.fileName = folder_.PathOf("flags.log").c_str();
    settings.append = true;
    settings.raw = true;
    settings.multipleSessions = true;
    auto log = StartSessionLog(settings, store_);
    ASSERT_NE(log, nullptr);
    // The exact comparison also shows that kLogPrompt is absent, which is why no answers are
    // scripted for this open.
    EXPECT_EQ(log->GetFlags(), kLogAppend | kLogRaw | kLogMultipleSessions);
    log.reset();
    ScriptedPrompts prompts({{platform::IDOK, folder_.PathOf("flags.log")}});
    auto raw = StartRawSessionLog(settings, store_);
    ASSERT_NE(raw, nullptr);
    // The settings still have append set, yet kLogAppend is missing here, while
    // kLogMultipleSessions is carried over.
    EXPECT_EQ(raw->GetFlags(), kLogRaw | kLogPrompt | kLogRawSession | kLogMultipleSessions);
}

TEST(SessionLogMenuTest, TheLogCommandsExcludeEachOther) {
    MemoryLogFileNameStore store;
    SessionLog textLog(store);
    bool cancelled = false;
    ScratchFolder folder;
    ASSERT_TRUE(textLog.Open(folder.PathOf("a.log").c_str(), 0, cancelled, true));
    SessionLog rawLog(store);
    ASSERT_TRUE(
        rawLog.Open(folder.PathOf("b.log").c_str(), kLogRaw | kLogRawSession, cancelled, true));
    // Each state reads {enabled, checked}. A running log keeps its own command enabled and checked
    // and disables the other one. Locking disables both commands but leaves the check mark, so a
    // locked raw log gives {false, true}.
    const struct {
        const SessionLog* log;
        bool locked;
        LogMenuState session;
        LogMenuState raw;
    } cases[] = {
        {nullptr, false, {true, false}, {true, false}},
        {nullptr, true, {false, false}, {false, false}},
        {&textLog, false, {true, true}, {false, false}},
        {&rawLog, false, {false, false}, {true, true}},
        {&rawLog, true, {false, false}, {false, true}},
    };
    for (const auto& c : cases) {
        const LogMenuState session = GetLogSessionMenuState(c.log, c.locked);
        const LogMenuState raw = GetRawLogSessionMenuState(c.log, c.locked);
        EXPECT_EQ(session.enabled, c.session.enabled);
        EXPECT_EQ(session.checked, c.session.checked);
        EXPECT_EQ(raw.enabled, c.raw.enabled);
        EXPECT_EQ(raw.checked, c.raw.checked);
    }
}

}  // namespace
