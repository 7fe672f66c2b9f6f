// The options that the emulation's command-line tools share.
#include "terminal/emulation/testing/tool_options.h"

#include <charconv>
#include <iostream>

#include "terminal/emulation/testing/emulator_factory.h"

namespace {

// Turns command-line words into terminal options and one file name, maps that file and prints the
// usage text. The parsing functions return a problem to show, or nothing on success. A count must
// be the whole text and lie within 1 to the limit, so "24x", "0" and an empty text all fail.
std::optional<int> ParseToolCount(std::string_view text, int limit) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > limit) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

bool IsTerminalToolOption(std::string_view argument) {
    return argument == "--emulation" || argument == "--rows" || argument == "--cols" ||
           argument == "--encoding";
}

// Any option not named in the first three branches is taken as the encoding, so callers check with
// IsTerminalToolOption first, as TakeToolArgument does.
std::optional<std::string> TakeTerminalToolOption(std::string_view option, std::string_view value,
                                                  int maxRows, int maxCols,
                                                  TerminalToolOptions& options) {
    if (option == "--emulation") {
        if (!IsEmulationName(value)) {
            return "unknown emulation: " + std::string(value);
        }
        options.emulation = value;
    } else if (option == "--rows") {
        // Stored before it is checked, so a bad value also clears rows set by an earlier option.
        options.rows = ParseToolCount(value, maxRows);
        if (!options.rows) {
            return "--rows must be 1 to " + std::to_string(maxRows);
        }
    } else if (option == "--cols") {
        options.cols = ParseToolCount(value, maxCols);
        if (!options.cols) {
            return "--cols must be 1 to " + std::to_string(maxCols);
        }
    } else if (!ParseTestEncoding(value, options.encoding)) {
        return "unknown encoding: " + std::string(value) + " (ansi or utf-8)";
    }
    return std::nullopt;
}

std::optional<std::string> TakeToolArgument(int argc, char** argv, int& i, int maxRows, int maxCols,
                                            TerminalToolOptions& options, std::string& file) {
    const std::string_view argument = argv[i];
    if (IsTerminalToolOption(argument)) {
        if (i + 1 >= argc) {
            return std::string(argument) + " needs a value";
        }
        // Leaves the caller's i on the value: with "--rows" at 1 and "24" at 2, i becomes 2 and
        // the caller's own step goes to 3.
        return TakeTerminalToolOption(argument, argv[++i], maxRows, maxCols, options);
    }
    // A lone "-" passes this test and is taken as the file name.
    if (argument.size() > 1 && argument[0] == '-') {
        return "unknown option: " + std::string(argument);
    }
    if (!file.empty()) {
        return "only one file, please";
    }
    file = argument;
    return std::nullopt;
}

bool ToolInput::Open(const std::string& path) {
    YUnicodeString name;
    name.Append(path.c_str(), -1, platform::CP_UTF8);
    if (!file_.OpenMapped(name)) {
        return false;
    }
    size_ = static_cast<std::size_t>(file_.GetSize());
    return true;
}

std::string_view ToolInput::Bytes() const {
    const void* data = file_.GetMappedData();
    // The view points into the mapping, so it must not outlive this object's open file. Null data
    // gives an empty view, for which ForEachBlock calls nothing.
    return data != nullptr ? std::string_view(static_cast<const char*>(data), size_)
                           : std::string_view();
}

int PrintToolUsage(std::string_view tool, std::string_view problem, std::string_view usage) {
    // The usage text must end with its own newline, since "emulations:" follows it directly.
    std::cerr << tool << ": " << problem << "\n" << usage << "emulations:";
    for (std::string_view name : EmulationNames()) {
        std::cerr << ' ' << name;
    }
    std::cerr << "\n";
    return 2;
}
