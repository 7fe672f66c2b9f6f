// The application's side of the windows' Global Options command (global_options_command.h):
// the dialog run with the program's caret blink rate, its printer and its file types, and
// the program's own steps after a window applied changed options: each default-link
// request carried out (the program registered for its URL scheme) and cleared, the file
// types read again when asked, and a notice when the column limit changed, which takes
// effect at the next start.
#pragma once

#include <functional>

class FileTypeIcons;

// Installs the services for every window of the process. `fileTypes` (may be null) and
// `printerAvailable` outlive the windows.
void InstallGlobalOptionsServices(FileTypeIcons* fileTypes, std::function<bool()> printerAvailable);

// The program's steps after changed global options were applied.
void OnGlobalOptionsApplied(FileTypeIcons* fileTypes, bool reloadFileTypes);
