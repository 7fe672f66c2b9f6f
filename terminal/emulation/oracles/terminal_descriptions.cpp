// Listing a terminal description's string capabilities with infocmp and expanding them.
#include "terminal/emulation/oracles/terminal_descriptions.h"

#include <algorithm>
#include <chrono>
#include <sstream>

#include "terminal/emulation/oracles/helper_process.h"

namespace oracles {
namespace {

constexpr std::chrono::milliseconds kToolTimeout{5000};

// Capabilities a host does not send to the terminal: the keys and the mouse report it
// sends back, the report formats, the line-drawing map, the labels of function keys and
// the names of files.
bool IsSentByHost(std::string_view name) {
    if (name.starts_with('k') || name.starts_with("lf")) {
        return false;
    }
    for (std::string_view input : {"u6", "u8", "xm", "acsc", "if", "iprog"}) {
        if (name == input) {
            return false;
        }
    }
    return true;
}

// The highest parameter a capability's value names (%p1 to %p9).
std::size_t ParameterCount(std::string_view value) {
    std::size_t count = 0;
    for (std::size_t at = value.find("%p"); at != std::string_view::npos && at + 2 < value.size();
         at = value.find("%p", at + 2)) {
        const char digit = value[at + 2];
        if (digit >= '1' && digit <= '9') {
            count = std::max(count, static_cast<std::size_t>(digit - '0'));
        }
    }
    return count;
}

// Capabilities whose parameters are text: ncurses would take the numbers for pointers.
bool TakesTextParameters(std::string_view value) {
    return value.find("%s") != std::string_view::npos || value.find("%l") != std::string_view::npos;
}

}  // namespace

std::vector<long> SampleParameters(std::string_view value) {
    std::vector<long> parameters = {5, 10, 3, 4, 6, 7, 8, 9, 2};
    if (value.find("%p1%c") != std::string_view::npos) {
        parameters[0] = 'X';
    }
    return parameters;
}

std::optional<std::vector<DescriptionCapability>> ReadTerminalDescription(std::string_view term) {
    const ProcessResult listed =
        RunProcess({"infocmp", "-1", "-x", std::string(term)}, kToolTimeout);
    if (listed.exitCode != 0) {
        return std::nullopt;
    }
    std::vector<DescriptionCapability> capabilities;
    std::istringstream lines(listed.output);
    std::string line;
    while (std::getline(lines, line)) {
        // "\tname=value," for string capabilities; the value is in infocmp's escapes,
        // only looked at for its parameter kinds.
        if (line.empty() || line[0] != '\t') {
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        const std::string name = line.substr(1, equals - 1);
        const std::string value = line.substr(equals + 1);
        if (!IsSentByHost(name)) {
            continue;
        }
        const std::vector<long> parameters = SampleParameters(value);
        std::optional<std::string> bytes;
        if (TakesTextParameters(value)) {
            // tput takes further words for further capabilities: only the parameters used.
            std::vector<std::string> argv = {"tput", "-T", std::string(term), name};
            for (std::size_t i = 0; i < ParameterCount(value); ++i) {
                argv.push_back(std::to_string(parameters[i]));
            }
            const ProcessResult put = RunProcess(argv, kToolTimeout);
            if (put.exitCode == 0) {
                bytes = put.output;
            }
        } else {
            bytes = ExpandWithNcurses(term, name, parameters);
        }
        if (!bytes) {
            return std::nullopt;
        }
        capabilities.push_back({name, std::move(*bytes)});
    }
    return capabilities;
}

}  // namespace oracles
