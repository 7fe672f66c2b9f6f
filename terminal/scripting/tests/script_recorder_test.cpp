// The script recorder: items from typed lines and prompts, quoting, the saved file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/framework_messages.h"
#include "script_window_stand_in.h"
#include "terminal/scripting/script_recorder.h"
#include "terminal/scripting/tests/scripted_prompts.h"

namespace {

// The items as "wait:TEXT" and "send:TEXT" lines.
std::u16string RecorderItemsOf(const ScriptRecorder& recorder) {
    // Each item ends in a bar, so the number and the borders of the items show in one comparison,
    // even when an item ends in a carriage return.
    std::u16string out;
    for (const auto& item : recorder.GetItems()) {
        out += item.kind == ScriptRecorder::Item::kWaitForString ? u"wait:" : u"send:";
        out += item.text;
        out += u"|";
    }
    return out;
}

TEST(ScriptRecorderTest, ATypedLineWaitsForThePromptAndSendsTheLine) {
    ScriptRecorder recorder;
    EXPECT_FALSE(recorder.HasRecording());
    // Only what follows the last line break counts as the prompt: Welcome is dropped and "login: "
    // becomes the text to wait for.
    recorder.RecordReceivedText(u"Welcome\r\nlogin: ");
    recorder.RecordSentText(u"l");
    recorder.RecordReceivedText(u"l");  // the echo is not a prompt
    // Typed pieces are gathered until Enter, so "l" and "s\r" become one item, "ls\r".
    recorder.RecordSentText(u"s\r");
    recorder.RecordReceivedText(u"ls\r\nfile\r\n$ ");
    // One call can hold more than one line. It is cut behind the carriage return: "exit\r" becomes
    // an item, while "more" stays pending and is missing from GetItems until BuildScript adds it.
    recorder.RecordSentText(u"exit\rmore");
    EXPECT_EQ(RecorderItemsOf(recorder), u"wait:login: |send:ls\r|wait:$ |send:exit\r|");
    EXPECT_TRUE(recorder.HasRecording());
    const std::u16string script = recorder.BuildScript();
    // Typed text without Enter is written last, after the prompt seen before it.
    EXPECT_NE(script.find(u"\tondrel.Screen.WaitForString \"login: \"\r\n"
                          u"\tondrel.Screen.Send \"ls\" & chr(13)\r\n"),
              std::u16string::npos);
    EXPECT_NE(script.find(u"\tondrel.Screen.Send \"more\"\r\nEnd Sub\r\n"), std::u16string::npos);
    // A reverse search limited to position 0 finds the text only at the very start, where the
    // header must stand to be read as one.
    EXPECT_EQ(script.rfind(u"#$language = \"VBScript\"\r\n#$interface = \"1.0\"\r\n", 0), 0u);
}

// 2100 characters and Enter give 1024, 1024 and 52, and the carriage return stays with the last
// piece, making it 53 long.
TEST(ScriptRecorderTest, LongLinesAreSplitIntoItemsOf1024Characters) {
    ScriptRecorder recorder;
    recorder.RecordSentText(std::u16string(2100, u'x') + u"\r");
    ASSERT_EQ(recorder.GetItems().size(), 3u);
    EXPECT_EQ(recorder.GetItems()[0].text.size(), 1024u);
    EXPECT_EQ(recorder.GetItems()[1].text.size(), 1024u);
    EXPECT_EQ(recorder.GetItems()[2].text, std::u16string(52, u'x') + u"\r");
}

TEST(ScriptRecorderTest, QuotingKeepsPrintableRunsAndSpellsOutTheRest) {
    // Runs of plain characters are put in quotes and the rest is joined on with '&'. A quote
    // inside the text becomes chr(34) instead of being doubled, and characters from '{' (123)
    // upwards are spelled out too. 255 is the last one written with chr; 256 already takes ChrW.
    // Empty text gives an empty result, not a pair of quotes.
    const struct {
        const char16_t* text;
        const char16_t* quoted;
    } cases[] = {
        {u"abc\r", u"\"abc\" & chr(13)"},
        {u"\tx", u"chr(9) & \"x\""},
        {u"say \"hi\"", u"\"say \" & chr(34) & \"hi\" & chr(34)"},
        {u"{|}~\u00e9", u"chr(123) & chr(124) & chr(125) & chr(126) & chr(233)"},
        // chr takes one byte only: wider characters need ChrW to replay.
        {u"\u00ff\u0100\u4e2d", u"chr(255) & ChrW(256) & ChrW(20013)"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptRecorder::QuoteString(c.text), c.quoted);
    }
}

TEST(ScriptRecorderFileTest, TheSavedScriptIsUtf8WithItsMark) {
    ScratchFolder folder;
    ScriptedPrompts prompts({{platform::IDOK, folder.PathOf("saved.vbs")}});
    ScriptRecorder recorder;
    recorder.RecordReceivedText(u"pr\u00e9 ");
    recorder.RecordSentText(u"ok\r");
    EXPECT_TRUE(recorder.PromptAndSave());
    const std::string bytes = folder.Read("saved.vbs");
    // The three bytes of the UTF-8 mark come first, directly followed by the header.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF#$language", 0), 0u);
    // The accented letter is written as chr(233), so it reaches the file as plain ASCII.
    EXPECT_NE(bytes.find("WaitForString \"pr\" & chr(233) & \" \"\r\n"), std::string::npos);
    EXPECT_EQ(prompts.shown,
              (std::vector<std::u16string>{u"dialog: Save As [RecordedScript.vbs]"}));
}

TEST(ScriptRecorderFileTest, AFailedSaveIsReportedAndNotTakenForSuccess) {
    ScratchFolder folder;
    // The folders in this path do not exist, so the file cannot be created.
    const std::u16string path = folder.PathOf("missing/folder/saved.vbs");
    // One answer for the save dialog and one for the error box that follows it. The second
    // PromptAndSave finds none left.
    ScriptedPrompts prompts({{platform::IDOK, path}, {platform::IDOK, u""}});
    ScriptRecorder recorder;
    recorder.RecordSentText(u"ok\r");
    EXPECT_FALSE(recorder.PromptAndSave());
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[1].rfind(u"box: Unable to save the script to " + path, 0), 0u);
    EXPECT_FALSE(recorder.PromptAndSave());  // cancelled
    // Neither the failed nor the cancelled save drops the recording, so it can still be saved
    // afterwards.
    EXPECT_TRUE(recorder.HasRecording());
}

// The saved script, run by the script engine against a session, replays the exchange.
class ScriptRecorderReplayTest : public ScriptWindowTest {};

TEST_F(ScriptRecorderReplayTest, ARecordedExchangeReplaysWhatWasTyped) {
    ScriptRecorder recorder;
    // The prompt mixes a wide character with quotes, so it is written with ChrW and chr and must
    // come out of the engine as the same text.
    recorder.RecordReceivedText(u"Welcome\r\n\u4e2d \"name\"? ");
    recorder.RecordSentText(u"na\u00efve \u4e2d\t{x}\r");
    recorder.RecordReceivedText(u"na\u00efve \u4e2d\r\n$ ");
    recorder.RecordSentText(u"exit");
    const std::u16string script = recorder.BuildScript();
    RunScript("replay.vbs", platform::FromUtf16(script, platform::CP_UTF8));
    // An error while running the script would show a box, so an empty list means it ran to its
    // end.
    EXPECT_TRUE(TakeBoxes().empty());
    // The session sees synchronous mode switched on before the first wait. The echoed line is not
    // waited for, just the "$ " behind it, and the unfinished "exit" is sent last without a
    // carriage return.
    EXPECT_EQ(first_->log, (std::vector<std::string>{"synchronous 1", "wait [\u4e2d \"name\"? ] 0s",
                                                     "send na\u00efve \u4e2d\t{x}\r",
                                                     "wait [$ ] 0s", "send exit"}));
}

}  // namespace
