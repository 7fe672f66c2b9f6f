// RecordingPointer: a pointer-and-caret role for tests: the caret, the timers, the capture
// and the clipboard as fields; the chord, held keys and whether a cursor may show as
// settable answers; caret changes, blink timer changes, copies, primary selections and
// pastes are logged.
#pragma once

#include <set>
#include <string>

#include "terminal/emulation/display/term_pointer.h"
#include "terminal/emulation/display/testing/recording_log.h"

class RecordingPointer : public ITermPointer {
public:
    explicit RecordingPointer(RecordingLog& log) : log_(log) {}

    struct Caret {
        bool created = false;
        bool visible = false;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    } caret;

    bool focusedAndConnected = true;
    // CheckButtonChord: whether the other button comes.
    bool chord = false;
    std::set<int> keysDown;
    bool captured = false;
    bool autoScrollTimer = false;
    bool blinkTimer = false;
    // What was copied and made the primary selection, in UTF-8.
    std::string clipboard;
    std::string primarySelection;

    void CreateCaret(int width, int height) override;
    void DestroyCaret() override;
    void SetCaretPos(int x, int y) override;
    void ShowCaret() override { caret.visible = caret.created; }
    void HideCaret() override { caret.visible = false; }
    bool IsFocusedAndConnected() override { return focusedAndConnected; }
    bool CheckButtonChord(platform::UINT& flags, int x, int y, bool right) override;
    void SetCapture() override { captured = true; }
    void ReleaseCapture() override { captured = false; }
    bool IsKeyDown(int virtualKey) override { return keysDown.count(virtualKey) != 0; }
    void StartAutoScrollTimer() override { autoScrollTimer = true; }
    void StopAutoScrollTimer() override { autoScrollTimer = false; }
    void StartBlinkTimer() override;
    void StopBlinkTimer() override;
    void CopyTextW(std::u16string_view text) override;
    void Paste(IDisplaySession* session, std::u16string_view prefix) override;
    void SetPrimarySelectionW(std::u16string_view text) override;
    void PastePrimarySelection(IDisplaySession* session) override;

private:
    void Log(std::string line) { log_.calls.push_back(std::move(line)); }

    RecordingLog& log_;
};
