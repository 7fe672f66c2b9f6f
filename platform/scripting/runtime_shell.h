// WScript.Shell: the process environment (ExpandEnvironmentStrings, Environment) and
// programs run by Run. Run splits its command into an argument vector by the platform's
// quoting rules (CommandLineToArgvW) and starts the program itself, never through a shell,
// so no text of the command can start another program; the window style is not used; with
// wait it answers the program's exit code, else 0 once the program runs. A program that
// cannot be found is "File not found" (53), another failure to start "Permission denied"
// (70).
#pragma once

#include "platform/automation/dispatch.h"

namespace platform {

// A new WScript.Shell object with one reference for the caller.
IDispatch* CreateRuntimeShell();

}  // namespace platform
