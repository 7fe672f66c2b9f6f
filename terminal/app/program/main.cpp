// The program Ondrel: the process-wide objects in their order, the window back end when a
// display can be reached, and the application's run; the exit code is the run's.
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "foundation/command_line.h"
#include "foundation/console_destination.h"
#include "platform/dialogs/install_dialogs.h"
#include "platform/drawing/gdi_object_table.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/raster_text.h"
#include "platform/version_note.h"
#include "platform/x11/x11_backend.h"
#include "terminal/app/plugin_services.h"
#include "terminal/app/process_objects.h"
#include "terminal/app/term_app.h"

// The program's version and maker, by which the library counts it among the installed
// programs of the family: without them the connect dialog would open no session here.
DEFINE_VERSION_NOTE(gOndrelVersionNote, platform::VFT_APP, (kVersionMajor << 16) | kVersionMinor,
                    (kVersionPatch << 16) | kVersionBuild, (kVersionMajor << 16) | kVersionMinor,
                    (kVersionPatch << 16) | kVersionBuild, "Yorlith Software, Inc.", "Ondrel");

namespace {

// The first use of the system's fonts (fontconfig reading its configuration and caches) is
// the longest single step before a window can paint; it runs on a thread of its own while
// start-up connects to the display, reads the settings and loads the plug-ins. The window's
// first text then finds the fonts of its bars and a monospace face ready, or waits for the
// rest of this.
std::thread PrepareFonts() {
    platform::LOGFONTW monospace{};
    monospace.lfPitchAndFamily = platform::FIXED_PITCH | platform::FF_MODERN;
    return std::thread([fonts = std::vector{platform::DefaultFontRequest(), monospace}] {
        for (const platform::LOGFONTW& font : fonts) {
            platform::RasterFontMetrics(font);
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    YUnicodeString commandLine;
    if (!BuildCommandLine(argc, argv, commandLine)) {
        YConsoleDestination::ConsolePrint(
            u"Ondrel: an argument ends with a backslash inside quotes and cannot be read\n");
        return 255;
    }
    std::thread fonts;
    if (const char* display = std::getenv("DISPLAY"); display != nullptr && *display != '\0') {
        fonts = PrepareFonts();
    }
    // Made in this order and released in the reverse one.
    ProcessRegistrations registrations;
    TermApp app;
    ProcessServices services;

    const bool windows = platform::StartX11Backend() != 0;
    if (windows) {
        platform::InstallStandardDialogs();
    }
    app.SetCommandLineText(ToU16String(commandLine));
    app.SetCanShowWindows(windows);
    const int code = app.RunApplication();
    if (fonts.joinable()) {
        fonts.join();
    }
    if (windows) {
        platform::StopX11Backend();
    }
    return code;
}
