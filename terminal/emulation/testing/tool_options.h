// The options that the emulation's command-line tools (termscreen, termview) share: the
// emulation, the terminal's size and the encoding of the stream.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/file.h"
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

// The file a tool shows, mapped read-only: its bytes are read where they lie, not copied
// first, which would cost a large file more than its interpretation.
class ToolInput {
public:
    // False when the file cannot be read (missing, a folder, unreadable).
    bool Open(const std::string& path);
    // Its bytes (empty for an empty file).
    std::string_view Bytes() const;
    // Calls feed with the bytes in blocks of at most blockSize, in order.
    template <class Feed>
    void ForEachBlock(std::size_t blockSize, Feed&& feed) const {
        const std::string_view bytes = Bytes();
        for (std::size_t at = 0; at < bytes.size(); at += blockSize) {
            feed(bytes.substr(at, blockSize));
        }
    }

private:
    YFile file_;
    std::size_t size_ = 0;
};
