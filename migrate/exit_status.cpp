// The exit status and the code on standard error.
#include "migrate/exit_status.h"

#include <cstdio>

namespace {

// Reduces a run's result code to a process exit status and formats the full code for standard
// error.
constexpr char kPrefix[] = "migrate: code 0x";

}  // namespace

int ToExitStatus(platform::DWORD code) {
    switch (code) {
        case kMigrateDone:
        case kMigrateWizardClosed:
        case kMigrateAlreadyRunning:
            return static_cast<int>(code);
        default:
            return kExitFailed;
    }
}

std::string SideChannelLine(platform::DWORD code) {
    // The 16 prefix characters, eight digits, the line end and the terminator take 26 of the 40
    // bytes.
    char line[40];
    std::snprintf(line, sizeof line, "%s%08X\n", kPrefix, static_cast<unsigned>(code));
    return line;
}
