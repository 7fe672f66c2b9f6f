// The utility's answer to the program that started it.
//
// A process's exit status holds 8 bits, so the full result code cannot pass through it:
// the status says what happened (0 done, 183 another instance runs, 2 the wizard was
// closed or the run refused, 1 any other failure) and the code itself follows as the last
// line on standard error, "migrate: code 0xE10D0019".
#pragma once

#include <string>

#include "platform/types.h"

// The codes that keep a status of their own.
inline constexpr platform::DWORD kMigrateDone = 0;
inline constexpr platform::DWORD kMigrateWizardClosed = 2;
inline constexpr platform::DWORD kMigrateAlreadyRunning = 183;

// The exit statuses besides the three above.
inline constexpr int kExitFailed = 1;

int ToExitStatus(platform::DWORD code);
// "migrate: code 0x" and the code in eight upper-case hex digits, with a line end.
std::string SideChannelLine(platform::DWORD code);
