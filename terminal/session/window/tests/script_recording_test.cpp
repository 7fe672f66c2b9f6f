// The Script menu's recording commands, with their questions answered by the responder.
#include <gtest/gtest.h>

#include <string>

#include "platform/framework/framework_messages.h"
#include "terminal/scripting/tests/scripted_prompts.h"
#include "terminal/session/window/script_recording.h"

namespace {

// Runs the recording commands against prompts answered from a prepared list. ScriptedPrompts gives
// its answers in order and keeps the texts shown, so a test can check both the outcome and the
// number of prompts. The scratch folder receives the saved scripts, which are read back to check
// their content.
class ScriptRecordingTest : public ::testing::Test {
protected:
    ScratchFolder folder_;
};

TEST_F(ScriptRecordingTest, APolicyRefusesToStartWithAWarning) {
    ScriptedPrompts prompts({{platform::IDOK, u""}});
    ScriptRecording recording;
    recording.Start(true);
    EXPECT_FALSE(recording.IsRecording());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(
        prompts.shown[0],
        u"box: Scripting has been administratively disabled.\r\nYou cannot record a script.\r\n");
    // The refusal leaves nothing behind: the same object records as soon as scripting is allowed.
    recording.Start(false);
    EXPECT_TRUE(recording.IsRecording());
}

TEST_F(ScriptRecordingTest, StopKeepsRecordingWhenTheSaveIsCancelled) {
    // The first file prompt is cancelled and the second names a file, so the first Stop keeps the
    // recorder and the second drops it.
    ScriptedPrompts prompts({{platform::IDCANCEL, u""}, {platform::IDOK, folder_.PathOf("a.vbs")}});
    ScriptRecording recording;
    recording.Start(false);
    recording.GetRecorder()->RecordReceivedText(u"$ ");
    recording.GetRecorder()->RecordSentText(u"ls\r");
    recording.Stop();
    EXPECT_TRUE(recording.IsRecording());
    recording.Stop();
    EXPECT_FALSE(recording.IsRecording());
    // The carriage return that was sent appears in the script as chr(13) after the quoted text.
    EXPECT_NE(folder_.Read("a.vbs").find("\tondrel.Screen.Send \"ls\" & chr(13)\r\n"),
              std::string::npos);
    EXPECT_EQ(prompts.shown.size(), 2u);
}

TEST_F(ScriptRecordingTest, CancelAsksOnlyWhenSomethingWasRecorded) {
    // Both answers belong to the cancel question: No first, then Yes.
    ScriptedPrompts prompts({{platform::IDNO, u""}, {platform::IDYES, u""}});
    ScriptRecording recording;
    recording.Start(false);
    recording.Cancel();  // nothing recorded: no question
    EXPECT_FALSE(recording.IsRecording());
    EXPECT_TRUE(prompts.shown.empty());
    recording.Start(false);
    recording.GetRecorder()->RecordSentText(u"x");
    recording.Cancel();
    EXPECT_TRUE(recording.IsRecording());
    recording.Cancel();
    EXPECT_FALSE(recording.IsRecording());
    // Both questions come from the second recording, one for each Cancel.
    EXPECT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0], u"box: Are you sure you want to cancel recording a script?\r\n");
}

TEST_F(ScriptRecordingTest, AnEndingSessionOffersToSaveItsRecording) {
    // Yes answers the save question and OK the file prompt that follows it, hence two prompts.
    ScriptedPrompts prompts({{platform::IDYES, u""}, {platform::IDOK, folder_.PathOf("b.vbs")}});
    ScriptRecording recording;
    recording.Start(false);
    recording.GetRecorder()->RecordSentText(u"exit\r");
    recording.StopAsking(u"my host");
    EXPECT_FALSE(recording.IsRecording());
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(
        prompts.shown[0],
        u"box: The session \"my host\" is recording a script. Would you like to save it?\r\n");
    // The text recorded before StopAsking reaches the file although the member was cleared before
    // the save.
    EXPECT_NE(folder_.Read("b.vbs").find("Send \"exit\" & chr(13)"), std::string::npos);
}

TEST_F(ScriptRecordingTest, AnEndingSessionWithNothingRecordedAsksNothing) {
    // No answers are prepared because no prompt may appear.
    ScriptedPrompts prompts;
    ScriptRecording recording;
    recording.Start(false);
    recording.StopAsking(u"my host");
    EXPECT_FALSE(recording.IsRecording());
    EXPECT_TRUE(prompts.shown.empty());
}

}  // namespace
