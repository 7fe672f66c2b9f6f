// The kinds of pending script command: what completes each, and the replies they post.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/text.h"
#include "terminal/scripting/script_commands.h"
#include "terminal/scripting/tests/command_test_host.h"

namespace {

// Feeds `text` one character at a time while the command is pending; the 0-based position
// of the character that completed it, or -1.
int FeedUntilComplete(CommandTestHost& host, std::u16string_view text) {
    // A false result is taken to mean completion, which holds for the string waits but not for
    // every command: the key wait returns false and stays pending. Returning at once also matters
    // because the completed command is gone and host.pending is null.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!host.pending->OnCharacterReceived(text[i])) {
            EXPECT_EQ(host.pending, nullptr) << "a command that stops the pass has completed";
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The target is split over two feeds. The "a" that ends "xa" must be remembered, so that the "b"
// at position 0 of "bc" completes "ab"; the "c" is never fed.
TEST(ScriptCommandsTest, WaitForStringKeepsWhatMayStillBeginTheTarget) {
    CommandTestHost host;
    host.pending = std::make_unique<ScriptCommand_WaitForString>(host, u"ab");
    EXPECT_TRUE(host.pending->LetsDataFlow());
    EXPECT_EQ(FeedUntilComplete(host, u"xa"), -1);
    EXPECT_EQ(FeedUntilComplete(host, u"bc"), 0);
    ASSERT_EQ(host.replies.size(), 1u);
    EXPECT_EQ(host.replies[0]->type, ScriptReply::kBoolean);
    EXPECT_TRUE(host.replies[0]->boolean);
}

// Each row gives the strings, whether the text is read too, the input, the position of the
// completing character and the expected 1-based index of the match. Index 0 means that no string
// matched.
TEST(ScriptCommandsTest, WaitForStringsAnswersTheEarliestMatch) {
    struct Case {
        const char* what;
        std::vector<std::u16string> strings;
        bool read;
        std::u16string input;
        int completesAt;
        int index;
        std::u16string text;
    };
    // In the first row "ogin" is complete at position 4, before "login:" could be at 5, so the
    // answer is 2. In the second both end at position 5, but "login:" begins at 0 and "in:" at 3,
    // so the earlier start wins. In the third both begin at 1, and the list order decides. In the
    // "xaxab" row the "a" at position 1 might begin "ab"; the "x" after it disproves that, so it
    // belongs to the text "xax".
    const Case cases[] = {
        {"a later string matching first wins", {u"login:", u"ogin"}, false, u"login:", 4, 2, u""},
        {"the earlier position wins", {u"in:", u"login:"}, false, u"login:", 5, 2, u""},
        {"at one position the earlier string wins", {u"ab", u"ab"}, false, u"xab", 2, 1, u""},
        {"ReadString gives the text before the match", {u"$"}, true, u"abc$de", 3, 1, u"abc"},
        {"ReadString keeps a partial match out of the text", {u"ab"}, true, u"xaxab", 4, 1, u"xax"},
        {"an empty list completes at once", {}, false, u"q", 0, 0, u""},
        {"an empty string matches the first character", {u"zz", u""}, false, u"q", 0, 2, u""},
        {"comparison is exact", {u"Login"}, false, u"login", -1, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandTestHost host;
        host.pending = std::make_unique<ScriptCommand_WaitForStrings>(host, c.strings, c.read);
        EXPECT_EQ(FeedUntilComplete(host, c.input), c.completesAt);
        // A row without a match expects the command still pending and nothing posted; its index
        // and text are not looked at.
        if (c.completesAt < 0) {
            EXPECT_NE(host.pending, nullptr);
            EXPECT_TRUE(host.replies.empty());
            continue;
        }
        ASSERT_EQ(host.replies.size(), 1u);
        const ScriptReply& reply = *host.replies[0];
        // Only the reading form carries text. The plain wait answers with the index alone, and its
        // text stays empty.
        EXPECT_EQ(reply.type, c.read ? ScriptReply::kStringAndInteger : ScriptReply::kInteger);
        EXPECT_EQ(reply.integer, c.index);
        EXPECT_EQ(reply.text, c.text);
    }
}

TEST(ScriptCommandsTest, CursorAndKeyWaits) {
    CommandTestHost host;
    host.cursorRow = 3;
    host.cursorColumn = 7;
    host.pending = std::make_unique<ScriptCommand_WaitForCursor>(host);
    EXPECT_TRUE(host.pending->LetsDataFlow());
    // This reports a move while the cursor is still at 3, 7, which must not end the wait. A change
    // of the column alone, to 8, is enough.
    host.pending->OnCursorMoved();
    EXPECT_NE(host.pending, nullptr);
    host.cursorColumn = 8;
    host.pending->OnCursorMoved();
    EXPECT_EQ(host.pending, nullptr);

    // The same host is used again, so the replies of both waits add up to the two checked at the
    // end.
    host.pending = std::make_unique<ScriptCommand_WaitForKey>(host);
    EXPECT_TRUE(host.pending->LetsDataFlow());
    // Other commands hold the pass to one character, so each cursor move is seen.
    EXPECT_FALSE(host.pending->OnCharacterReceived(u'a'));
    host.pending->OnKeyPressed();
    EXPECT_EQ(host.pending, nullptr);
    ASSERT_EQ(host.replies.size(), 2u);
    for (const auto& reply : host.replies) {
        EXPECT_EQ(reply->type, ScriptReply::kBoolean);
        EXPECT_TRUE(reply->boolean);
    }
}

TEST(ScriptCommandsTest, SendTypesOnceTheConnectionCanTakeTheWholeText) {
    CommandTestHost host;
    host.canSend = false;
    host.pending = std::make_unique<ScriptCommand_Send>(host, u"ls\r");
    EXPECT_FALSE(host.pending->LetsDataFlow());
    // Being told that it may send is not enough: the command asks the host whether the text fits,
    // and while the answer is no it sends nothing and stays pending.
    host.pending->OnReadyToSend();
    EXPECT_TRUE(host.sent.empty());
    host.canSend = true;
    host.pending->OnReadyToSend();
    // One element means that the text went out in a single call, not in pieces.
    EXPECT_EQ(host.sent, std::vector<std::u16string>{u"ls\r"});
    EXPECT_EQ(host.pending, nullptr);
    ASSERT_EQ(host.replies.size(), 1u);
    EXPECT_EQ(host.replies[0]->type, ScriptReply::kNone);
}

// The host records the text and then reports failure. The script gets the connection-lost error in
// place of a reply, so its request is answered exactly once.
TEST(ScriptCommandsTest, ASendThatFailsEndsTheRequestInsteadOfWaitingForever) {
    CommandTestHost host;
    host.sendSucceeds = false;
    host.pending = std::make_unique<ScriptCommand_Send>(host, u"x");
    host.pending->OnReadyToSend();
    EXPECT_EQ(host.pending, nullptr);
    EXPECT_TRUE(host.replies.empty());
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0]->code, kScriptErrorConnectionLost);
}

TEST(ScriptCommandsTest, AConnectionThatEndsWhileSendingEndsTheRequestOnce) {
    // The end of the connection completes the command (and deletes it) inside the send;
    // the send, failed or not, must not touch it afterwards.
    for (const bool sendSucceeds : {false, true}) {
        SCOPED_TRACE(sendSucceeds ? "the text went out" : "the text was lost");
        CommandTestHost host;
        host.closesWhileSending = true;
        host.sendSucceeds = sendSucceeds;
        // SendPaced reports the closed state to the pending command before it returns, and that
        // posts the one expected error. Handling the send's result afterwards as usual would add a
        // reply when it succeeded, or a second error when it failed.
        host.pending = std::make_unique<ScriptCommand_Send>(host, u"\r");
        host.pending->OnReadyToSend();
        EXPECT_EQ(host.pending, nullptr);
        EXPECT_TRUE(host.replies.empty());
        ASSERT_EQ(host.errors.size(), 1u);
        EXPECT_EQ(host.errors[0]->code, kScriptErrorConnectionLost);
    }
}

// A counted object standing for a session.
class CountedSession : public platform::IUnknown {
public:
    platform::HRESULT QueryInterface(platform::REFIID, void** object) override {
        *object = nullptr;
        // The out pointer is cleared before the refusal, as COM requires of a failed
        // QueryInterface.
        return platform::E_NOINTERFACE;
    }
    platform::ULONG AddRef() override { return ++count; }
    // Release only counts and never deletes, because the tests keep the object on the stack. The
    // count starts at 1 for the test's own reference.
    platform::ULONG Release() override { return --count; }
    std::atomic<platform::ULONG> count{1};
};

TEST(ScriptCommandsTest, ConnectCompletesByTheConnectionsState) {
    struct Case {
        bool waitForFull;
        int state;
        bool stays;
        bool session;
        platform::DWORD error;
    };
    // State 4 completes the command only when it does not wait for the full connection, while
    // state 2 completes it either way. State 1 ends it with an error, and state 3 ends it with
    // neither reply nor error.
    const Case cases[] = {
        {true, 4, true, false, 0},
        {false, 4, false, true, 0},
        {true, 2, false, true, 0},
        {false, 2, false, true, 0},
        {true, 1, false, false, kScriptErrorConnectFailed},
        {true, 3, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.waitForFull) + " state " + std::to_string(c.state));
        CommandTestHost host;
        CountedSession session;
        host.pending = std::make_unique<ScriptCommand_Connect>(host, c.waitForFull);
        ScriptCommand* command = host.pending.get();
        // For this command the result tells whether the wait is over. The plain pointer must not
        // be used after the call, since a finished command may have been deleted.
        const bool finished = command->OnConnectionStateChanged(c.state, u"", 0, &session);
        EXPECT_EQ(finished, !c.stays);
        EXPECT_EQ(host.replies.size(), c.session ? 1u : 0u);
        EXPECT_EQ(host.errors.size(), c.error != 0 ? 1u : 0u);
        if (c.session) {
            // The reply holds the session that connected, counted.
            EXPECT_EQ(host.replies[0]->type, ScriptReply::kSession);
            EXPECT_EQ(host.replies[0]->session.Get(), &session);
            // One reference is the test's own, the other is held by the reply.
            EXPECT_EQ(session.count, 2u);
        }
        if (c.error != 0) {
            EXPECT_EQ(host.errors[0]->code, c.error);
        }
        // The session is declared after the host and so is destroyed first. Clearing the replies
        // here releases their reference while the session still exists, and shows that the count
        // returns to 1.
        host.replies.clear();
        EXPECT_EQ(session.count, 1u);
    }
}

// State 1 is a success here: the command answers with an empty reply where the base command would
// post the connection-lost error.
TEST(ScriptCommandsTest, DisconnectCompletesAtAnyChange) {
    for (int state : {1, 2, 4}) {
        CommandTestHost host;
        host.pending = std::make_unique<ScriptCommand_Disconnect>(host);
        EXPECT_TRUE(host.pending->OnConnectionStateChanged(state, u"", 0, nullptr));
        EXPECT_EQ(host.pending, nullptr);
        ASSERT_EQ(host.replies.size(), 1u);
        EXPECT_EQ(host.replies[0]->type, ScriptReply::kNone);
        EXPECT_TRUE(host.errors.empty());
    }
}

}  // namespace
