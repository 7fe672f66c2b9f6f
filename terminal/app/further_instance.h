// A further instance of the program, started by a window for sessions it does not open
// itself ("Launch New Windows in a Separate Process"): its command line carries this
// instance's own start-up choices (the "/F" folder and "/MENU_TOOLBAR" file it was given),
// a window position 22 pixels below and right of the saved one, the column limit when it is
// not the default, the window switches ("/NOMENU", "/NOTOOLBAR", "/NOSAVE", "/NOSELECT")
// and then the sessions' own arguments.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

struct FurtherInstanceOptions {
    // Appended after the program: " /F \"folder\"", " /MENU_TOOLBAR \"file\"" (may be empty).
    std::u16string newInstanceOptions;
    int xPosition = 0;
    int yPosition = 0;
    int maxColumns = 132;
    bool noMenu = false;
    bool noToolbar = false;
    bool noSave = false;
    bool noSelect = false;
};

// The command line of the further instance, the program (quoted) first.
std::u16string FurtherInstanceCommandLine(std::u16string_view program,
                                          const FurtherInstanceOptions& options,
                                          std::u16string_view extraArguments);

// Repaints this thread's windows, then starts the instance with a wait cursor; a failure is
// shown in a message box. False when it could not be started.
bool LaunchFurtherInstance(const std::u16string& commandLine);
