// Processes and the shell: programs started with an argument vector, and web addresses and
// documents opened with the desktop's opener ("xdg-open").
//
// Nothing here goes through a shell: every argument reaches the started program exactly as
// given, so no text can change which program runs or what it is told. Started programs run
// in a session of their own, with standard input, output and error on /dev/null, and are
// reaped by the launcher when they end; the caller never waits for them.
//
// Failures are the platform's error codes: ERROR_INVALID_PARAMETER for an empty argument
// vector, an argument with a zero character or a web address whose scheme is not one of
// the schemes below; ERROR_FILE_NOT_FOUND for a program or document that does not exist;
// otherwise the code of the system's errno.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

// The program the desktop opens documents and web addresses with.
inline constexpr char kShellOpener[] = "xdg-open";

// Starts arguments[0] (looked up on PATH when it holds no '/') with the whole vector as its
// arguments. ERROR_SUCCESS once the program runs; `ended`, when given, is then called on
// the launcher's reaping thread once the program has ended.
DWORD LaunchProgram(const std::vector<std::u16string>& arguments, std::function<void()> ended = {});

// Runs arguments[0] (looked up on PATH) as LaunchProgram does, but with its standard output
// in `output` (at most 64 KiB are kept), and waits at most `timeoutMs` milliseconds for it
// to end; a program that takes longer is killed (ERROR_TIMEOUT). ERROR_SUCCESS when it
// exited with status 0, ERROR_GEN_FAILURE for another end.
DWORD RunProgramForOutput(const std::vector<std::u16string>& arguments, std::string& output,
                          DWORD timeoutMs);

// Starts the program as LaunchProgram does and waits until it ends: ERROR_SUCCESS once it
// ran, with its exit code in `exitCode` (128 + the signal's number when a signal ended it).
DWORD RunProgram(const std::vector<std::u16string>& arguments, DWORD& exitCode);
// The same, with the last 4 KiB the program wrote on its standard error in `errorOutput`
// (otherwise a program's standard error goes nowhere).
DWORD RunProgram(const std::vector<std::u16string>& arguments, DWORD& exitCode,
                 std::string& errorOutput);

// Splits a command line as the platform's CommandLineToArgvW does: blanks (space and tab)
// separate arguments; double quotes group blanks into an argument; 2n backslashes before a
// quote stand for n backslashes, 2n + 1 for n and a literal quote; other backslashes are
// literal; inside quotes a doubled quote stands for one quote. The first argument (the
// program) takes everything up to the next quote or blank literally. An empty text gives
// no arguments.
std::vector<std::u16string> CommandLineToArgvW(std::u16string_view commandLine);

// True for a web address the desktop may open: one of the schemes http, https, ftp,
// gopher, telnet, rlogin, ssh, ssh1 or ssh2 (compared without regard to case) followed by
// "://", or a text that starts with "www." (opened as http). No blank or control character.
bool IsOpenableUrl(std::u16string_view url);

// Opens a web address with the desktop's opener, after IsOpenableUrl; "www." addresses get
// "http://" in front.
DWORD OpenUrl(std::u16string_view url);

// Opens an existing file or folder with the desktop's opener. The path is handed over as a
// path, never as an address: a relative one is written "./path".
DWORD OpenDocument(std::u16string_view path);

}  // namespace platform
