// The desktop's handlers of URL schemes for the current user: a desktop entry in the user's
// applications folder that runs a program with the URL it is opened with, made the default
// handler of its schemes with xdg-mime, and the question whether the desktop opens a scheme
// with that program. xdg-mime runs with an argument vector, never through a shell, and the
// program's path reaches the entry's Exec key quoted as the desktop-entry rules say.
#pragma once

#include <string>
#include <vector>

// The user's applications folder: "applications" in the XDG data folder
// (platform::XdgDataHome); empty when there is none.
std::string UserApplicationsFolder();

// The entry's file name for a program and the first of its schemes:
// "<program file's name>-<scheme>.desktop" in lower case, with anything other than letters,
// digits, '-' and '_' in the program's name written as '_'.
std::u16string UrlHandlerEntryName(const std::u16string& programPath, const std::u16string& scheme);

// Writes the entry that runs `programPath` with the URL as its one argument, handling
// `schemes` (the first names the entry), into the user's applications folder (created when
// missing), then runs "xdg-mime default <entry> x-scheme-handler/<scheme>" for each scheme.
// True when the entry was written and every run succeeded.
bool RegisterDesktopUrlHandler(const std::u16string& programPath,
                               const std::vector<std::u16string>& schemes);

// Whether the desktop opens every one of `schemes` with `programPath`: "xdg-mime query default
// x-scheme-handler/<scheme>" names the entry RegisterDesktopUrlHandler writes, and that entry
// is the one it would write now (so an entry left by a program at another path does not
// count).
bool IsDesktopUrlHandler(const std::u16string& programPath,
                         const std::vector<std::u16string>& schemes);
