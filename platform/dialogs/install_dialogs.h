// Makes this library's dialogs the framework's standard dialogs (standard_dialogs.h), so
// that message boxes and common dialogs that the responder leaves to the user are shown.
// A program calls it once at start-up, after StartX11Backend when it shows windows.
#pragma once

namespace platform {

// Registers the control classes and installs the dialogs; later calls change nothing.
void InstallStandardDialogs();

}  // namespace platform
