// Sibling programs: the client programs of the family that may be installed in the folder
// of the running program ("integrated"), their paths, and the start of one of them for a
// session that belongs to it.
//
// The client programs are the files "Ondrel", "Quelltern" and "Ferrowin" of the client
// folder (programs carry no extension here). One counts as found when its version note
// says it is one of the maker's programs (IsMakerProgramFile) of at least major version 5,
// 5 and 3; a missing or foreign file simply counts as absent. Detection runs on the main
// thread during start-up, as does the loader's switch-off of a sibling whose plug-ins
// fail; afterwards the answers are only read, from any thread, without a lock.
//
// A sibling is started with an argument vector (its path, then the arguments), never
// through a shell, so no session path can change what it is told.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/strings.h"
#include "platform/types.h"

// Finds the client programs in the folder: keeps their three paths and sets each found
// flag by the version test. A null folder changes nothing.
void DetectClientApplications(const char16_t* folder);

bool IsOndrelInstalled();
bool IsQuellternOrOndrelInstalled();
bool IsQuellternInstalled();
bool IsFerrowinInstalled();
// The loader's questions: whether the SSH terminal, or the file-transfer program, is there
// to load plug-ins for and to start.
bool CanLaunchTerminalApp();
bool CanLaunchFileTransferApp();

// Integrated: the older terminal program is not found, and both the SSH terminal and the
// file-transfer program are. The second form also names the other product: "Quelltern"
// when the running product is the file-transfer program, else "Ferrowin" (left as it is
// when not integrated).
bool IsIntegrated();
bool IsIntegrated(YUnicodeString& sibling);

// A program's path when it was found, else empty.
YUnicodeString GetOndrelPath();
YUnicodeString GetQuellternPath();
YUnicodeString GetFerrowinPath();

// Starts the file-transfer program with the arguments. When it was not found or does not
// start, shows the warning 0xE109000C with "Ferrowin" and its path (empty when not found)
// and returns false.
bool LaunchFileTransferApp(const std::vector<std::u16string>& arguments);
// The same for the terminal: the SSH terminal when it was found ("Quelltern"), otherwise
// the terminal program ("Ondrel").
bool LaunchTerminalApp(const std::vector<std::u16string>& arguments);

// The arguments that open one session in a sibling: the application's command line
// arguments, then "/S" and the session path, each an argument of its own.
std::vector<std::u16string> MakeSiblingSessionArguments(
    const std::vector<std::u16string>& commandLine, const YUnicodeString& sessionPath);

// The loader's switch-off when a sibling product's plug-ins do not load: the SSH terminal
// (3) or the file-transfer program (6) counts as absent for the rest of the run, which
// turns integration off. Other ids change nothing.
void SwitchOffSiblingProduct(int productId);

// What starts a sibling: the full argument vector (program path first) to an error code,
// ERROR_SUCCESS once it runs. platform::LaunchProgram unless a test installs another; an
// empty function restores it. Returns the previous one.
using SiblingLauncher = std::function<platform::DWORD(const std::vector<std::u16string>&)>;
SiblingLauncher SetSiblingLauncher(SiblingLauncher launcher);
