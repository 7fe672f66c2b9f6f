// The recording pointer-and-caret role.
#include "terminal/emulation/display/testing/recording_pointer.h"

#include "platform/text.h"

// Keeps the caret, blink timer and clipboard as plain fields and logs selected calls to the shared
// log, so a test can check both the final state and the order of calls. A caret has to be created
// before ShowCaret can make it visible, and creating one again hides it until the next ShowCaret.
void RecordingPointer::CreateCaret(int width, int height) {
    Log("CreateCaret " + std::to_string(width) + "x" + std::to_string(height));
    caret.created = true;
    caret.visible = false;
    caret.width = width;
    caret.height = height;
}

void RecordingPointer::DestroyCaret() {
    Log("DestroyCaret");
    // Position and size are reset too, and a later ShowCaret has no effect until a caret is
    // created again.
    caret = Caret();
}

void RecordingPointer::SetCaretPos(int x, int y) {
    // Moves are kept but not logged.
    caret.x = x;
    caret.y = y;
}

bool RecordingPointer::CheckButtonChord(platform::UINT& flags, int, int, bool) {
    // Without a chord the caller's flags stay untouched.
    if (!chord) {
        return false;
    }
    // The pair acts as the middle button.
    flags = (flags & ~static_cast<platform::UINT>(0x03)) | 0x10;
    // Flags of 0x09 leave as 0x18: the two low bits are cleared and 0x08 is kept.
    return true;
}

void RecordingPointer::StartBlinkTimer() {
    // Only a real change is logged, so repeated starts leave one line.
    if (!blinkTimer) {
        Log("StartBlinkTimer");
    }
    blinkTimer = true;
}

void RecordingPointer::StopBlinkTimer() {
    if (blinkTimer) {
        Log("StopBlinkTimer");
    }
    blinkTimer = false;
}

void RecordingPointer::CopyTextW(std::u16string_view text) {
    Log("CopyTextW");
    clipboard = platform::FromUtf16(text, platform::CP_UTF8);
}

void RecordingPointer::Paste(IDisplaySession*, std::u16string_view prefix) {
    // Logs just the prefix; the session and the clipboard field play no part.
    Log("Paste " + platform::FromUtf16(prefix, platform::CP_UTF8));
}

void RecordingPointer::SetPrimarySelectionW(std::u16string_view text) {
    Log("PrimarySelectionSet");
    primarySelection = platform::FromUtf16(text, platform::CP_UTF8);
}

void RecordingPointer::PastePrimarySelection(IDisplaySession*) {
    Log("PrimarySelectionPaste");
}
