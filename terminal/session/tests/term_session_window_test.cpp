// The session's window services as the frame, the chat window and the view reach them: the
// lock, the connected-time pane, the chat history, the cursor look, script recording and
// the word extent of a double-click.
#include <gtest/gtest.h>

#include <string>

#include "linkdesk/config/global_config.h"
#include "platform/framework/framework_messages.h"
#include "platform/text.h"
#include "terminal/scripting/tests/scripted_prompts.h"
#include "terminal/session/tests/session_test_support.h"
#include "terminal/session/window/ansi_color_table.h"

namespace {

// Drives the window services of a live session from outside, with a fake connection feeding bytes
// in and a recording host noting what the session tells its window. Each test builds a session
// through the fixture, changes a setting, connection or input, and then reads the result back
// through Window(). Settings in config_ that a test applies reach the session through
// ApplySessionConfig, whose two flags free a locked title and a locked session. Received bytes are
// drawn only once Idle() has run, so it comes between Receive and any check of the screen, the
// title or the recorder. The global configuration and the ANSI table lie outside the session, and
// a session reads some of them when it is made, so those are set before MakeSession.
class SessionWindowServicesTest : public SessionFixture {};

}  // namespace

TEST_F(SessionWindowServicesTest, LockNeedsTheSamePasswordInTheSameCaseAndEmptiesTheStatus) {
    MakeSession();
    FakeTermStream& stream = ConnectFake();
    // A text must be there first, or the empty status after Lock would prove nothing.
    session_->Window().SetStatusText(u"host status");
    session_->Window().Lock(u"Secret");
    EXPECT_TRUE(session_->Window().IsLocked());
    EXPECT_EQ(session_->Window().GetStatusText(), u"");
    EXPECT_FALSE(session_->CanDisconnect());
    // While locked, SendText reports both characters as taken although none reaches the stream. A
    // caller therefore sees a completed send and has nothing left over to retry.
    EXPECT_EQ(Face().SendText(u"ls", 2), 2);
    EXPECT_EQ(stream.written, "");

    // The status can still be set under the lock. Setting it here shows two things: a failed
    // Unlock leaves it alone, and the successful one below clears it again.
    session_->Window().SetStatusText(u"host status");
    // Besides the two wrong cases, a prefix of the password and an empty string are tried, so a
    // comparison that stops at the shorter text would fail here.
    for (const char16_t* wrong : {u"secret", u"SECRET", u"Secre", u""}) {
        EXPECT_FALSE(session_->Window().Unlock(wrong));
    }
    EXPECT_TRUE(session_->Window().IsLocked());
    EXPECT_EQ(session_->Window().GetStatusText(), u"host status");

    EXPECT_TRUE(session_->Window().Unlock(u"Secret"));
    EXPECT_FALSE(session_->Window().IsLocked());
    EXPECT_EQ(session_->Window().GetStatusText(), u"");
    EXPECT_TRUE(session_->CanDisconnect());
}

TEST_F(SessionWindowServicesTest, ApplyingAConfigurationWithUnlockClearsTheLock) {
    MakeSession();
    session_->Window().Lock(u"pw");
    session_->ApplySessionConfig(config_.Get(), false, false);
    EXPECT_TRUE(session_->Window().IsLocked());
    // Only the last argument differs from the call above. With it set, the lock goes without the
    // password being given; without it, applying a configuration leaves the lock in place.
    session_->ApplySessionConfig(config_.Get(), false, true);
    EXPECT_FALSE(session_->Window().IsLocked());
}

TEST_F(SessionWindowServicesTest, TheLayoutRectangleComparesSizeNotPosition) {
    MakeSession();
    // The reference is 800 by 600, from 810 - 10 and 620 - 20. The third case below, -50 to 750
    // and 300 to 900, has the same size at a negative position; 811 makes the width 801, 619 makes
    // the height 599, and the last case swaps the two sides.
    session_->Window().SetLayoutRect({10, 20, 810, 620});
    struct Case {
        platform::RECT rect;
        bool sameSize;
    };
    for (const Case& c : {Case{{10, 20, 810, 620}, true}, Case{{0, 0, 800, 600}, true},
                          Case{{-50, 300, 750, 900}, true}, Case{{10, 20, 811, 620}, false},
                          Case{{10, 20, 810, 619}, false}, Case{{0, 0, 600, 800}, false}}) {
        SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right
                                        << "," << c.rect.bottom);
        EXPECT_EQ(session_->Window().IsLayoutRectSize(c.rect), c.sameSize);
    }
}

TEST_F(SessionWindowServicesTest, ConnectedTimeRunsOnlyWhileConnectedAndKeepsTheLastText) {
    struct Case {
        bool neverShowSeconds;
        std::u16string prefix;  // the text without its last digit (a second may pass)
    };
    // Both forms fill 11 characters: hours, minutes and seconds after three blanks, or the shorter
    // form after six, so the pane's text keeps its width. Leaving out the last digit tolerates up
    // to nine seconds between connecting and reading.
    for (const Case& c : {Case{false, u"   00:00:0"}, Case{true, u"      00:0"}}) {
        SCOPED_TRACE(c.neverShowSeconds);
        GetGlobalConfig()->Set(opt::global::NeverShowSeconds, c.neverShowSeconds);
        MakeSession();
        EXPECT_EQ(session_->Window().GetConnectedTimeText(), u"");
        ConnectFake();
        const std::u16string text = session_->Window().GetConnectedTimeText();
        ASSERT_EQ(text.size(), 11u);
        EXPECT_EQ(text.substr(0, 10), c.prefix);
        // The disconnect stops the clock but does not empty the text, which differs from a session
        // that has never been connected, where it is empty.
        Face().OnConnectionStateChanged(kTermStateNotConnected, YUnicodeString(), nullptr);
        EXPECT_EQ(session_->Window().GetConnectedTimeText(), text);
    }
}

TEST_F(SessionWindowServicesTest, ChatHistoryKeepsTheNewestLinesUpToTheGlobalMaximum) {
    GetGlobalConfig()->Set(opt::global::MaxChatWindowHistory, 2);
    MakeSession();
    EXPECT_TRUE(session_->Window().IsChatHistoryReset());
    // With room for two lines, "a" is pushed out by "c", "  b " is stored trimmed, and the blank
    // line is not stored at all. What remains is "b" and "c"; had the blank counted, it would have
    // taken the place of "b".
    for (const char16_t* line : {u"a", u"  b ", u"   ", u"c"}) {
        session_->Window().AddChatHistory(line);
    }
    std::u16string text;
    EXPECT_TRUE(session_->Window().GetOlderChatHistory(text));
    EXPECT_EQ(text, u"c");
    EXPECT_FALSE(session_->Window().IsChatHistoryReset());
    EXPECT_TRUE(session_->Window().GetOlderChatHistory(text));
    EXPECT_EQ(text, u"b");
    // At the oldest line a further step back still succeeds and gives the same line again, so the
    // caller's text is not lost.
    EXPECT_TRUE(session_->Window().GetOlderChatHistory(text));
    EXPECT_EQ(text, u"b");
    EXPECT_TRUE(session_->Window().GetNewerChatHistory(text));
    EXPECT_EQ(text, u"c");
    // Stepping past the newest line returns false, yet it also empties the text and puts the
    // history back in its reset state. The caller must use the text even when the result is false.
    EXPECT_FALSE(session_->Window().GetNewerChatHistory(text));
    EXPECT_EQ(text, u"");
    EXPECT_TRUE(session_->Window().IsChatHistoryReset());
}

TEST_F(SessionWindowServicesTest, TheHostChangesTheCursorUntilTheConfigurationIsApplied) {
    MakeSession();
    const bool blink = config_->Get(opt::BlinkingCursor);
    const int style = config_->Get(opt::CursorStyle);
    EXPECT_EQ(session_->Window().Cursor().GetBlink(), blink);
    EXPECT_EQ(session_->Window().Cursor().GetStyle(), style);
    session_->Window().Cursor().SetBlink(!blink);
    session_->Window().Cursor().SetStyle(2);
    EXPECT_EQ(session_->Window().Cursor().GetBlink(), !blink);
    EXPECT_EQ(session_->Window().Cursor().GetStyle(), 2);
    // The same unchanged config_ brings the old look back, so the two setters above changed the
    // session's cursor and not its stored options.
    session_->ApplySessionConfig(config_.Get(), false, false);
    EXPECT_EQ(session_->Window().Cursor().GetBlink(), blink);
    EXPECT_EQ(session_->Window().Cursor().GetStyle(), style);
}

TEST_F(SessionWindowServicesTest, RecordingTakesThePromptReceivedAndTheLineSent) {
    ScratchFolder folder;
    // The one scripted answer is for the file prompt: it accepts and names the file that the
    // recorded script is later read from.
    ScriptedPrompts prompts({{platform::IDOK, folder.PathOf("rec.vbs")}});
    MakeSession();
    FakeTermStream& stream = ConnectFake();
    session_->Window().StartRecording();
    ASSERT_TRUE(session_->Window().IsRecordingScript());
    stream.Receive("welcome\r\n$ ");
    // The prompt must be processed before the line is sent, since the recorder pairs the sent line
    // with what came before it. Only the unfinished last line, "$ ", becomes the wait; "welcome"
    // ended with a line break and is left out.
    Idle();
    Face().SendText(u"ls\r", 3);
    session_->Window().StopRecording();
    EXPECT_FALSE(session_->Window().IsRecordingScript());
    const std::string script = folder.Read("rec.vbs");
    EXPECT_NE(script.find("WaitForString \"$ \""), std::string::npos) << script;
    EXPECT_NE(script.find("Send \"ls\" & chr(13)"), std::string::npos) << script;
    EXPECT_EQ(script.find("welcome"), std::string::npos) << script;
}

// "Disable All Scripting", as the global option or forced by the administrator's policy
// (set at start-up), keeps a session from recording: a warning, no recorder.
TEST_F(SessionWindowServicesTest, RecordingIsRefusedWhileScriptingIsDisabled) {
    struct Case {
        const char* name;
        bool policy;
        bool option;
    };
    const Case cases[] = {{"policy", true, false}, {"option", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts prompts({{platform::IDOK, u""}});
        MakeSession();
        GetGlobalConfig()->SetDisableAllScripting(c.policy);
        GetGlobalConfig()->Set(opt::global::DisableAllScripting, c.option);
        session_->Window().StartRecording();
        // Both switches are program-wide and not the session's, so they are cleared as soon as the
        // attempt is over.
        GetGlobalConfig()->SetDisableAllScripting(false);
        GetGlobalConfig()->Set(opt::global::DisableAllScripting, false);
        EXPECT_FALSE(session_->Window().IsRecordingScript());
        EXPECT_EQ(prompts.shown.size(), 1u);
    }
}

TEST_F(SessionWindowServicesTest, ADisconnectAsksToSaveARecordingThatHoldsSomething) {
    // A single answer is enough for both disconnects, because the first one must not ask. The
    // answer is No, so no file name is needed.
    ScriptedPrompts prompts({{platform::IDNO, u""}});
    MakeSession();
    ConnectFake();
    session_->Window().StartRecording();
    Face().OnConnectionStateChanged(kTermStateNotConnected, YUnicodeString(), nullptr);
    EXPECT_FALSE(session_->Window().IsRecordingScript());
    EXPECT_TRUE(prompts.shown.empty());  // nothing recorded: no question

    // The same session connects again and records anew; this time one sent line makes the
    // recording worth a question.
    ConnectFake();
    session_->Window().StartRecording();
    Face().SendText(u"x\r", 2);
    Face().OnConnectionStateChanged(kTermStateNotConnected, YUnicodeString(), nullptr);
    EXPECT_FALSE(session_->Window().IsRecordingScript());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].find(u"is recording a script"), std::u16string::npos);
}

TEST_F(SessionWindowServicesTest, WordExtentFollowsTheDefaultOrTheCustomClasses) {
    struct Case {
        bool custom;
        const char* row;
        int column;
        int start;
        int end;
    };
    const Case cases[] = {
        {false, "say ab_12..cd now", 6, 4, 8},   // letters, digits, underscore
        {false, "say ab_12..cd now", 9, 9, 10},  // the two dots alone
        {false, "say ab_12..cd now", 3, 3, 3},   // one blank between words
        {true, "x,y z", 2, 2, 2},                // custom: the y alone
        {true, "x,y z", 1, 1, 1},                // the comma alone
        {true, "ab.cd,e", 1, 0, 4},              // a dot is no delimiter here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " @" + std::to_string(c.column));
        MakeSession();
        config_->Set(opt::UseWordDelimiterChars, c.custom);
        // The delimiters are set in the default cases too, to show that the flag alone decides.
        // With blank and comma in force, the first case would run from 4 to 12, across the dots,
        // instead of ending at 8.
        config_->Set(opt::WordDelimiterChars, YUnicodeString(u" ,"));
        session_->ApplySessionConfig(config_.Get(), false, false);
        FakeTermStream& stream = ConnectFake();
        stream.Receive(c.row);
        Idle();
        // Both ends are inclusive columns, so a word of one cell has the same start and end.
        EXPECT_EQ(session_->Window().FindWordStart(0, c.column), c.start);
        EXPECT_EQ(session_->Window().FindWordEnd(0, c.column), c.end);
    }
}

TEST_F(SessionWindowServicesTest, PaletteColorsOutsideTheTableReadAsZero) {
    MakeSession();
    // In the usual 256-color layout index 21 is 16 + 5, the full blue of the color cube, so blue
    // sits in the third byte from the right. Index 255 is the last gray, 8 + 23 * 10 = 238, or
    // 0xEE in each part.
    EXPECT_EQ(session_->Window().GetPaletteColor(21), 0x00FF0000u);
    EXPECT_EQ(session_->Window().GetPaletteColor(255), 0x00EEEEEEu);
    EXPECT_EQ(session_->Window().GetPaletteColor(-1), 0u);
    EXPECT_EQ(session_->Window().GetPaletteColor(256), 0u);
    EXPECT_TRUE(session_->Window().SetPaletteColor(21, 0x123456));
    EXPECT_EQ(session_->Window().GetPaletteColor(21), 0x123456u);
}

// The palette's first 16 entries come from the program's table, copied once at start-up:
// a later change of the global option does not reach a session's reset.
TEST_F(SessionWindowServicesTest, APaletteResetTakesTheProgramsAnsiTable) {
    // The table is shared by the whole program, so the old one is kept and put back at the end;
    // otherwise sessions made later would start with these test colors.
    const AnsiColors before = GetAnsiColorTable();
    AnsiColors table = before;
    table[1] = 0x112233;
    table[15] = 0x445566;
    SetAnsiColorTable(table);
    const CustomColors stored = GetGlobalConfig()->Get(opt::global::AnsiColorRgb);
    CustomColors changed = stored;
    // Entry 1 gets a value different from the table's 0x112233, so a palette that read the global
    // option would be told apart at once.
    changed.colors[1] = 0x778899;
    GetGlobalConfig()->Set(opt::global::AnsiColorRgb, changed);
    MakeSession();
    EXPECT_EQ(session_->Window().GetPaletteColor(1), 0x112233u);
    EXPECT_EQ(session_->Window().GetPaletteColor(15), 0x445566u);
    // The entry is changed first so that the reset has something to undo.
    EXPECT_TRUE(session_->Window().SetPaletteColor(1, 0xABCDEF));
    session_->Window().ResetPalette();
    EXPECT_EQ(session_->Window().GetPaletteColor(1), 0x112233u);
    SetAnsiColorTable(before);
    GetGlobalConfig()->Set(opt::global::AnsiColorRgb, stored);
}

TEST_F(SessionWindowServicesTest, TitlesAreDecoratedAndLockedByWhoSetsThem) {
    MakeSession();
    // The emulation is applied before any bytes arrive, because the title sequences below need an
    // interpreter that understands them.
    config_->Set(opt::Emulation, YUnicodeString(u"Xterm"));
    session_->ApplySessionConfig(config_.Get(), false, false);
    SessionWindowServices& window = session_->Window();
    // The document names the session: decorated, not locked.
    window.SetTitle(u"host", true, false);
    EXPECT_EQ(SessionTestUtf8(window.GetWindowTitle()), "host - not connected - Ondrel");
    EXPECT_FALSE(window.IsTitleLocked());
    // The host's title sequence: neither decorated nor locked.
    FakeTermStream& stream = ConnectFake();
    stream.Receive("\x1b]2;remote\x07");
    Idle();
    // The plain title and the window's title are equal here because nothing is added to a title
    // the host sends. For the document's title above, the window's text also carried the
    // connection state.
    EXPECT_EQ(SessionTestUtf8(window.GetTitle()), "remote");
    EXPECT_EQ(SessionTestUtf8(window.GetWindowTitle()), "remote");
    EXPECT_FALSE(window.IsTitleLocked());
    // A rename (or a script) locks without decorating; neither the host nor the document
    // replaces it then.
    window.SetTitle(u"mine", false, true);
    EXPECT_EQ(SessionTestUtf8(window.GetWindowTitle()), "mine");
    stream.Receive("\x1b]2;again\x07");
    Idle();
    // Under the lock this call is simply ignored, as the host's sequence was; the same call takes
    // effect further down, once the lock is gone.
    window.SetTitle(u"host", true, false);
    EXPECT_EQ(SessionTestUtf8(window.GetTitle()), "mine");
    EXPECT_TRUE(window.IsTitleLocked());
    // A configuration applied with the reset of the flags frees the title again.
    session_->ApplySessionConfig(config_.Get(), true, false);
    window.SetTitle(u"host", true, false);
    EXPECT_EQ(SessionTestUtf8(window.GetTitle()), "host");
}

TEST_F(SessionWindowServicesTest, DelimitersSetByTheDocumentDecideTheWords) {
    MakeSession();
    // No configuration is applied after this, so the delimiters used below come from
    // SetWordDelimiters alone.
    config_->Set(opt::UseWordDelimiterChars, true);
    FakeTermStream& stream = ConnectFake();
    stream.Receive("axbxc d");
    Idle();
    EXPECT_EQ(session_->Window().FindWordStart(0, 2), 0);  // no custom delimiters yet
    session_->Window().SetWordDelimiters(u"x");
    // In "axbxc d" the b at column 2 now stands between two delimiters and is a word by itself,
    // where before the word reached back to column 0.
    EXPECT_EQ(session_->Window().FindWordStart(0, 2), 2);
    EXPECT_EQ(session_->Window().FindWordEnd(0, 2), 2);
    // Only the x is a delimiter: the space and the empty cells join the word.
    EXPECT_EQ(session_->Window().FindWordEnd(0, 4), 79);
}

TEST_F(SessionWindowServicesTest, TheDisplayCodePageIsTheWindowFonts) {
    MakeSession();
    // The value is changed after the session exists and still shows, so the code page is asked of
    // the window at each call and not kept from the start.
    host_.displayCodePage = 932;
    EXPECT_EQ(session_->GetHost().GetDisplayCodePage(), 932u);
    // A session that no window shows: the ANSI code page.
    session_->SetDocument(nullptr);
    // GetHost() stays usable with no document set, so callers need no check of their own before
    // asking it.
    EXPECT_EQ(session_->GetHost().GetDisplayCodePage(), platform::GetACP());
}

TEST_F(SessionWindowServicesTest, OutputInABackgroundTabMarksTheTab) {
    MakeSession();
    FakeTermStream& stream = ConnectFake();
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active);
        host_.active = active;
        // Clearing the calls in each round keeps the count below to this round's output. New
        // output is noted in both rounds, but the host hears of tab activity only when its tab is
        // not the active one.
        host_.calls.clear();
        stream.Receive("x");
        Idle();
        EXPECT_TRUE(session_->Window().HasNewOutput());
        EXPECT_EQ(host_.Count("tab activity"), active ? 0 : 1);
    }
}
