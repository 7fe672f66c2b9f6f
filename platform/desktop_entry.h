// Desktop shortcuts as freedesktop desktop entries ("name.desktop" files of type
// Application), the form the desktops here take for the platform's shell links.
//
// The command is an argument vector, written into the entry's Exec key so that a desktop
// starts exactly that program with exactly those arguments: every argument is quoted, with
// '"', '`', '$' and '\' escaped inside the quotes and '%' doubled (no field code is ever
// formed), except a program path of letters, digits and "/._+-,:@" only, which is written
// bare; the key's value is escaped as a string value after that. No text of an argument
// can add an argument, run a command through a shell or reach a field code.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

// The user's desktop folder: what "xdg-user-dir DESKTOP" answers when it gives an absolute
// path, otherwise $HOME/Desktop. False when neither can be found.
bool GetDesktopFolder(std::u16string& folder);

// The text of a desktop entry that runs `arguments` (the program first) under `name`.
// With `urlSchemes` the entry is the handler of those URL schemes: its MimeType key names
// "x-scheme-handler/<scheme>" for each, the desktop passes the URL it opens as one more
// argument (the field code %u after the quoted arguments), and menus do not list it.
// False when an argument or the name holds a control character, nothing is to run, or a
// scheme is not a scheme name (a letter, then letters, digits, '+', '-' and '.').
bool FormatDesktopEntry(const std::u16string& name, const std::vector<std::u16string>& arguments,
                        std::string& text, const std::vector<std::u16string>& urlSchemes = {});

// Writes the entry file at `path` (replacing one that is there, atomically), readable by
// everyone and executable by its owner, as desktops want of a launcher they may run.
// ERROR_SUCCESS or the failure's code.
DWORD WriteDesktopEntry(const std::u16string& path, const std::u16string& name,
                        const std::vector<std::u16string>& arguments,
                        const std::vector<std::u16string>& urlSchemes = {});

}  // namespace platform
