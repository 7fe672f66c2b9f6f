// The recording commands of a session's Script menu.
#include "terminal/session/window/script_recording.h"

#include <array>

#include "platform/format.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"

namespace {

// The texts of kRecordingDisabledMessage, kRecordingCancelQuestion and
// kRecordingSaveQuestion.
constexpr std::u16string_view kRecordingDisabledText =
    u"Scripting has been administratively disabled.\r\nYou cannot record a script.\r\n";
constexpr std::u16string_view kRecordingCancelText =
    u"Are you sure you want to cancel recording a script?\r\n";
constexpr std::u16string_view kRecordingSaveText =
    u"The session \"%1\" is recording a script. Would you like to save it?\r\n";

// Yes alone gives true; any other answer counts as a refusal.
bool RecordingAsksYes(const std::u16string& text) {
    return platform::AfxMessageBox(text, platform::MB_YESNO | platform::MB_ICONQUESTION) ==
           platform::IDYES;
}

}  // namespace

void ScriptRecording::Start(bool scriptingDisabled) {
    if (scriptingDisabled) {
        platform::AfxMessageBox(std::u16string(kRecordingDisabledText), platform::MB_ICONWARNING);
        return;
    }
    // A recorder already held is replaced without a question about its recording.
    recorder_.Attach(new ScriptRecorder());
}

void ScriptRecording::Stop() {
    // A cancelled or failed PromptAndSave leaves the recorder in place, so recording goes on and
    // Stop can be called again.
    if (recorder_.IsValid() && recorder_->PromptAndSave()) {
        recorder_ = nullptr;
    }
}

void ScriptRecording::Cancel() {
    if (!recorder_.IsValid()) {
        return;
    }
    // HasRecording is tested first, so an empty recording is dropped without a question.
    if (recorder_->HasRecording() && !RecordingAsksYes(std::u16string(kRecordingCancelText))) {
        return;
    }
    recorder_ = nullptr;
}

void ScriptRecording::StopAsking(std::u16string_view sessionTitle) {
    if (!recorder_.IsValid()) {
        return;
    }
    // The local pointer keeps the recorder alive once the member is cleared. From then on
    // IsRecording is false and GetRecorder is null, so the session has no recorder to feed while
    // the question and the save are open.
    const YUnknownPointer<ScriptRecorder> recorder = recorder_;
    recorder_ = nullptr;
    if (!recorder->HasRecording()) {
        return;
    }
    std::u16string question;
    const std::array<platform::FormatArg, 1> inserts{platform::FormatArg(sessionTitle)};
    // Puts the session's title in place of %1.
    platform::FormatMessageW(platform::FORMAT_MESSAGE_FROM_STRING, kRecordingSaveText, question,
                             inserts);
    // Unlike in Stop, the result of the save is not used: the member is already cleared, so a
    // cancelled save does not resume recording.
    if (RecordingAsksYes(question)) {
        recorder->PromptAndSave();
    }
}
