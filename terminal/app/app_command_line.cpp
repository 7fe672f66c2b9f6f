// The first layer of the command line.
#include "terminal/app/app_command_line.h"

#include "foundation/messages.h"
#include "terminal/app/term_command_line.h"

namespace {

// Registers the switch names of both layers on construction, then parses a command line and keeps
// the values of two switches. Parse drops earlier results, runs the base parse and extracts the
// values, stopping at the first step that fails.
constexpr const char16_t* kFirstLayerSwitches[] = {
    u"/T", u"/EXPORT", u"/IMPORT", u"/TIME", u"/TRACE", u"/MENU_TOOLBAR", u"/ARG"};

}  // namespace

CommandLine::CommandLine() {
    for (const char16_t* name : kFirstLayerSwitches) {
        AddKnownSwitch(name);
    }
    for (const char16_t* name : TermCommandLine::kSwitchNames) {
        AddKnownSwitch(name);
    }
}

bool CommandLine::Parse(const char16_t* commandLine, IReportMessageParams& report) {
    menuToolbar_.Empty();
    arguments_.clear();
    return YCommandLine::Parse(commandLine, report) &&
           ExtractSwitchValue(u"/MENU_TOOLBAR", menuToolbar_, report, false) &&
           ExtractArguments(report);
}

bool CommandLine::ExtractArguments(IReportMessageParams& report) {
    // Each pass relies on the extraction taking one "/ARG" out; otherwise the loop would not end.
    while (HasSwitch(u"/ARG")) {
        YUnicodeString value;
        if (!ExtractSwitchValue(u"/ARG", value, report, true)) {
            return false;
        }
        // In "/ARG /arg x" the second switch would otherwise be stored as the first one's value.
        if (value.CompareNoCase(u"/arg") == 0) {
            report.Reset(YRK_E_SWITCH_REQUIRES_PARAMETERS);
            report.AddInsert(u"/ARG");
            return false;
        }
        arguments_.emplace_back(value, static_cast<std::size_t>(value.GetLength()));
    }
    return true;
}
