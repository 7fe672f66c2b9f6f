// The recording frame role.
#include "terminal/emulation/display/testing/recording_frame.h"

#include <string_view>

#include "platform/text.h"

namespace {

// The log holds byte strings, so UTF-16 text is converted before it is joined to a call's name.
std::string FrameUtf8(const YUnicodeString& text) {
    return platform::FromUtf16(ToU16View(text), platform::CP_UTF8);
}

}  // namespace

void RecordingFrame::ResizeFrameToTerminal(int width, int height, int flag) {
    Log("ResizeFrameToTerminal " + std::to_string(width) + "x" + std::to_string(height) + " " +
        std::to_string(flag));
}

void RecordingFrame::FitFontToSize(int width, int height) {
    Log("FitFontToSize " + std::to_string(width) + "x" + std::to_string(height));
}

void RecordingFrame::GetAvailableTerminalSize(int& width, int& height) {
    // Answers from the settable fields and leaves no log line, so asking for the size does not
    // disturb a test's expected calls.
    width = maxClientWidth;
    height = maxClientHeight;
}

bool RecordingFrame::ResizeTerminal(int rows, int columns) {
    Log("ResizeTerminal " + std::to_string(rows) + "x" + std::to_string(columns));
    // The call is logged before the callback runs, so whatever the callback logs follows it.
    return onResizeTerminal ? onResizeTerminal(rows, columns) : true;
}

void RecordingFrame::SelectButtonMap(const YUnicodeString& name) {
    Log("SelectButtonMap " + FrameUtf8(name));
}

void RecordingFrame::SetFrameTitle(const YUnicodeString& text) {
    Log("SetFrameTitle " + FrameUtf8(text));
}

void RecordingFrame::SetStatusText(const char16_t* text) {
    // Null and an empty string both leave statusText empty; only statusIdle tells them apart, true
    // for null and false for an empty text.
    statusIdle = text == nullptr;
    statusText = text == nullptr ? std::u16string() : std::u16string(text);
}

YUnicodeString RecordingFrame::GetStatusText() {
    return ToYUnicodeString(statusText);
}

void RecordingFrame::TrackContextMenu(int x, int y) {
    Log("TrackContextMenu " + std::to_string(x) + "," + std::to_string(y));
}
