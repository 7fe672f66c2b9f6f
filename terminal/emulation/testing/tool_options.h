// The options that the emulation's command-line tools (termscreen, termview) share: the
// emulation, the terminal's size and the encoding of the stream.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/emulation/testing/fake_encodings.h"

struct TerminalToolOptions {
    std::string emulation;
    std::optional<int> rows;
    std::optional<int> cols;
    TestEncoding encoding = TestEncoding::Ansi;
};

// Whether the argument is one of those options; each takes a value.
bool IsTerminalToolOption(std::string_view argument);

// Takes an option's value into the options; the problem, for the usage message, when the
// value is not valid. Rows and columns must be 1 to their limits.
std::optional<std::string> TakeTerminalToolOption(std::string_view option, std::string_view value,
                                                  int maxRows, int maxCols,
                                                  TerminalToolOptions& options);

// Takes argv[i] (and its value, moving i past it) as one of the shared options or as the
// file, which may be given once; the problem for the usage message, or none.
std::optional<std::string> TakeToolArgument(int argc, char** argv, int& i, int maxRows, int maxCols,
                                            TerminalToolOptions& options, std::string& file);

// Prints "TOOL: PROBLEM", the usage lines and the emulations on the error output; the exit
// status of a usage error (2).
int PrintToolUsage(std::string_view tool, std::string_view problem, std::string_view usage);

// An open file, closed when it goes.
struct ToolFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using ToolFile = std::unique_ptr<std::FILE, ToolFileCloser>;
