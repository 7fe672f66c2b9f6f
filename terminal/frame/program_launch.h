// Starting things outside the window: web addresses in the user's browser, programs from a
// command line, and the system-tray launcher "Kindrow".
//
// Every start is an argument vector (platform::LaunchProgram); no text ever passes through
// a shell, so an address or a command line can add no program, option or redirection of
// its own. The rules that build the vectors are functions of their own, so that they can be
// checked without starting anything.
//
// Addresses. The scheme is the text before the first ':' when there is one past the first
// character; an address without one is a web address and gets "http://" in front. Only the
// schemes http, https, ftp, mailto, telnet, ssh and rlogin (any letter case) are opened,
// and never an address with a blank or a control character: addresses come from the
// terminal screen too, which the host writes. With the global "HTTP Use Registry Entry"
// set the desktop's opener (xdg-open) gets the address; otherwise the program of "HTTP
// Browser Application" is started with the address as its one argument (there is no
// running-browser conversation on this platform, so "HTTP Use DDE" changes nothing).
//
// Everything runs on the calling window's thread with the wait cursor shown; a refused
// address or a failed start gives a warning beep.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "platform/window/window_types.h"

// The scheme an address is opened by, and the address as it is handed over.
struct BrowserAddress {
    std::u16string scheme;
    std::u16string url;
};

// The scheme and the full address (with "http://" added where there is no scheme).
BrowserAddress BrowserAddressOf(std::u16string_view url);
// True for the schemes listed above, compared without regard to case.
bool IsLaunchableScheme(std::u16string_view scheme);

// The argument vector that opens the address: the desktop's opener and the address when
// `useShell`, else the browser program of `browserCommand` (its first token) and the
// address. Empty when the address is refused or no browser is named.
std::vector<std::u16string> BrowserArguments(std::u16string_view url, bool useShell,
                                             std::u16string_view browserCommand);

// Opens the address as the global options say; true when it was handed over.
bool OpenUrlInBrowser(std::u16string_view url);

// Starts the program of a command line (split as the platform splits command lines, the
// first token the program): 0 once it runs, else the error code of the failed start
// (ERROR_FILE_NOT_FOUND for a missing program, ERROR_INVALID_PARAMETER for an empty line).
platform::DWORD LaunchProgram(std::u16string_view commandLine);

// A new instance of the program for a session: the program, "/S", the session path as one
// argument (blanks and all), then the further options split as a command line's arguments
// ("/N \"My tab\"" gives "/N" and "My tab").
std::vector<std::u16string> NewInstanceArguments(std::u16string_view program,
                                                 std::u16string_view sessionPath,
                                                 std::u16string_view options);
// Starts the running program anew that way: 0 once it runs, else the error code.
platform::DWORD LaunchNewInstance(std::u16string_view sessionPath, std::u16string_view options);
// What the user is told when a new instance could not be started with the error.
std::u16string NewInstanceFailureText(platform::DWORD error);

// The tray launcher: "Kindrow" in the program's folder, which keeps minimized windows in
// the notification area, and the named mutex that exists while it runs.
inline constexpr char16_t kTrayLauncherProgram[] = u"Kindrow";
inline constexpr char16_t kTrayLauncherMutex[] = u"CB427A92-D7C2-4206-BBE9-68F2A379036D";

// The launcher's argument vector: the program, "/O" with the old icons, the arguments new
// instances of the program are started with, and "/F" with the configuration folder unless
// those arguments hold "/F" already.
std::vector<std::u16string> TrayLauncherArguments(std::u16string_view programFolder,
                                                  bool useOldIcons,
                                                  const std::vector<std::u16string>& options,
                                                  std::u16string_view configFolder);

// True when the launcher runs or was started; otherwise a message box owned by `owner`
// says that windows are minimized to the taskbar instead, and the answer is false.
bool StartTrayLauncher(platform::HWND owner, const std::vector<std::u16string>& newInstanceOptions,
                       std::u16string_view configFolder);
