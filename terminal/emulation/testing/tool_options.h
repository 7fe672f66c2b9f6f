// The options that the emulation's command-line tools (termscreen, termview) share: the
// emulation, the terminal's size and the encoding of the stream.
#pragma once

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
