// The program Ondrel: the process-wide objects in their order, the window back end when a
// display can be reached, and the application's run; the exit code is the run's.
#include <string>

#include "foundation/command_line.h"
#include "foundation/console_destination.h"
#include "platform/dialogs/install_dialogs.h"
#include "platform/x11/x11_backend.h"
#include "terminal/app/process_objects.h"
#include "terminal/app/term_app.h"

int main(int argc, char** argv) {
    YUnicodeString commandLine;
    if (!BuildCommandLine(argc, argv, commandLine)) {
        YConsoleDestination::ConsolePrint(
            u"Ondrel: an argument ends with a backslash inside quotes and cannot be read\n");
        return 255;
    }
    // Made in this order and released in the reverse one.
    ProcessRegistrations registrations;
    TermApp app;
    ProcessServices services;

    const bool windows = platform::StartX11Backend() != 0;
    if (windows) {
        platform::InstallStandardDialogs();
    }
    app.SetCommandLineText(
        std::u16string(commandLine, static_cast<std::size_t>(commandLine.GetLength())));
    app.SetCanShowWindows(windows);
    const int code = app.RunApplication();
    if (windows) {
        platform::StopX11Backend();
    }
    return code;
}
