// The program migrate: the window back end when a display can be reached, the run, and
// the answer to the caller: the exit status and the full code as the last line on
// standard error.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "migrate/exit_status.h"
#include "migrate/migrate_app.h"
#include "platform/dialogs/install_dialogs.h"
#include "platform/text.h"
#include "platform/x11/x11_backend.h"

int main(int argc, char** argv) {
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(platform::ToUtf16(argv[i], platform::CP_UTF8));
    }
    const char* display = std::getenv("DISPLAY");
    const bool windows = display != nullptr && *display != '\0' && platform::StartX11Backend() != 0;
    if (windows) {
        platform::InstallStandardDialogs();
    }
    MigrateApp app;
    app.SetCanShowWindows(windows);
    const platform::DWORD code = app.Run(arguments);
    if (windows) {
        platform::StopX11Backend();
    }
    std::fputs(SideChannelLine(code).c_str(), stderr);
    return ToExitStatus(code);
}
