// The program's hand-over to the library's dialogs (see library_gui_setup.h).
#include "linkdesk/config/library_gui_setup.h"

#include <string>

#include "platform/shell_launch.h"

namespace {

struct LibraryGuiState {
    LibraryGuiCallbacks callbacks;
    platform::HICON icon = nullptr;
    YUnicodeString commandLine;
};

LibraryGuiState& State() {
    static LibraryGuiState state;
    return state;
}

}  // namespace

void SetLibraryGuiCallbacks(const LibraryGuiCallbacks& callbacks) {
    State().callbacks = callbacks;
}

const LibraryGuiCallbacks& GetLibraryGuiCallbacks() {
    return State().callbacks;
}

void SetConnectDialogIcon(platform::HICON icon) {
    State().icon = icon;
}

platform::HICON GetConnectDialogIcon() {
    return State().icon;
}

void SetApplicationCommandLine(const YUnicodeString& text) {
    State().commandLine = text;
}

YUnicodeString GetApplicationCommandLine() {
    return State().commandLine;
}

std::vector<std::u16string> GetApplicationCommandLineArguments() {
    const YUnicodeString& text = State().commandLine;
    // The text holds arguments only: a program name in front makes the platform's
    // splitter read them as arguments (the first word has rules of its own).
    std::vector<std::u16string> arguments = platform::CommandLineToArgvW(
        u"x " + std::u16string(text, static_cast<std::size_t>(text.GetLength())));
    if (!arguments.empty()) {
        arguments.erase(arguments.begin());
    }
    return arguments;
}
