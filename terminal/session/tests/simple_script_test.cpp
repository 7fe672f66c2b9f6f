// The logon list: expects read the received bytes across blocks, sends follow at once, the
// initial CR goes first, and a byte that breaks a match may start the next one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "terminal/session/simple_script.h"
#include "terminal/session/tests/session_test_support.h"

namespace {

class LogonSends : public SimpleScript::ISender {
public:
    void SendString(std::u16string_view text, bool hidden) override {
        // The suffix puts the hidden flag into the recorded text, so one comparison checks both
        // the string and its secrecy.
        sent.push_back(platform::FromUtf16(text, platform::CP_UTF8) + (hidden ? " (hidden)" : ""));
    }
    std::vector<std::string> sent;
};

void Receive(SimpleScript& script, std::string_view bytes) {
    // Arrival and matching are two steps: the bytes are handed over first, then Run works through
    // them and sends the replies.
    script.OnDataArrived({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    script.Run();
}

TEST(SimpleScript, EachReplyFollowsItsPromptAlsoWhenThePromptArrivesInPieces) {
    LogonSends sends;
    SimpleScript script(sends, LogonList({{u"login: ", u"me"}, {u"Password: ", u"secret"}}), false,
                        false);
    // The block ends inside the prompt, so the three matched bytes "log" must survive until the
    // next block brings "in: ".
    Receive(script, "Welcome\r\nlog");
    EXPECT_TRUE(sends.sent.empty());
    Receive(script, "in: ");
    // The reply ends in a backslash and the letter r, not in a carriage return byte: the script
    // passes the escape on to its sender unexpanded.
    EXPECT_EQ(sends.sent, (std::vector<std::string>{"me\\r"}));
    Receive(script, "Pass");
    Receive(script, "word: ");
    EXPECT_EQ(sends.sent, (std::vector<std::string>{"me\\r", "secret\\r"}));
    EXPECT_TRUE(script.IsFinished());
}

TEST(SimpleScript, TheInitialCarriageReturnGoesOutOnTheFirstRunBeforeTheExpectReads) {
    LogonSends sends;
    SimpleScript script(sends, LogonList({{u"$ ", u"ls"}}), true, false);
    // Construction alone sends nothing; even the initial carriage return waits for Run.
    EXPECT_TRUE(sends.sent.empty());
    Receive(script, "$ ");
    EXPECT_EQ(sends.sent, (std::vector<std::string>{"\\r", "ls\\r"}));
}

TEST(SimpleScript, MatchesRestartWithTheByteThatBrokeThem) {
    struct Case {
        const char16_t* expect;
        std::string received;
        bool met;
    };
    // "aaab" is the strict case. The third a breaks "aab" after two matched bytes, and restarting
    // with one matched a would fail on the b, so the match has to go on from the last two a's. In
    // "abaabab" the fourth byte breaks "abab" after three, and the match starts again from that a.
    const Case cases[] = {
        {u"ab", "aab", true},  // the second a starts the match again
        {u"login:", "llogin:", true}, {u"aab", "aaab", true}, {u"abab", "abaabab", true},
        {u"ab", "axb", false},        {u"", "", true},  // an empty expect is met at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.received);
        LogonSends sends;
        SimpleScript script(sends, LogonList({{c.expect, u"x"}}), false, false);
        Receive(script, c.received);
        EXPECT_EQ(script.IsFinished(), c.met);
    }
}

TEST(SimpleScript, StrippingTheEighthBitMatchesBytesWithTheHighBitSet) {
    for (const bool strip : {false, true}) {
        LogonSends sends;
        SimpleScript script(sends, LogonList({{u"a", u"x"}}), false, strip);
        // 0xE1 without its top bit is 0x61, the letter a, so the expect is met only when stripping
        // is on.
        Receive(script, "\xE1");
        EXPECT_EQ(script.IsFinished(), strip);
    }
}

TEST(SimpleScript, ABlockLargerThanTheQueueKeepsItsNewestBytes) {
    LogonSends sends;
    SimpleScript script(sends, LogonList({{u"end", u"x"}}), false, false);
    // Twice the queue's size plus three bytes cannot all be kept. The prompt is at the very end,
    // so it is found only if the oldest bytes are the ones dropped.
    std::string flood(SimpleScript::kQueueBytes * 2, '.');
    flood += "end";
    Receive(script, flood);
    EXPECT_TRUE(script.IsFinished());
}

}  // namespace
