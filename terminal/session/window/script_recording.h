// ScriptRecording: the Script menu's recording commands of one session (start, stop with
// a save, cancel, and the question when a recording session ends).
//
// While recording the session feeds GetRecorder() what it sends and receives. The
// questions and the warning are message boxes (answered by the responder in tests).
#pragma once

#include <string_view>

#include "foundation/counted_object.h"
#include "platform/types.h"
#include "terminal/scripting/script_recorder.h"

inline constexpr platform::DWORD kRecordingDisabledMessage = 0xA100000D;
inline constexpr platform::DWORD kRecordingCancelQuestion = 0xA1000037;
inline constexpr platform::DWORD kRecordingSaveQuestion = 0xA1000038;

class ScriptRecording {
public:
    // With scripting disabled by policy: a warning and nothing else. Otherwise a new
    // recorder replaces the one held.
    void Start(bool scriptingDisabled);
    // Asks for the file and saves; the recorder is dropped only when that succeeded.
    void Stop();
    // With something recorded, asks whether to cancel (No keeps recording); then drops the
    // recorder unsaved.
    void Cancel();
    // When recording: takes the recorder out; with something recorded asks whether to save
    // it (the session's title in the question), and saves on Yes.
    void StopAsking(std::u16string_view sessionTitle);

    bool IsRecording() const { return recorder_.IsValid(); }
    // The recorder to feed; null when not recording.
    ScriptRecorder* GetRecorder() const { return recorder_.Get(); }

private:
    YUnknownPointer<ScriptRecorder> recorder_;
};
