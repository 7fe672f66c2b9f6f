// vtermscreen: what libvterm makes of a byte stream, as termscreen shows ours: the peer of
// termscreen when the two are timed as whole processes on the same file.
//
//   vtermscreen --rows R --cols C [--encoding ansi|utf-8] FILE
//
// Feeds the file to a libvterm screen of that size, read as termscreen reads it (mapped),
// and prints the visible screen, one line per row, then "cursor: ROW COL" (0-based)
// and "replies: " with the replies in hexadecimal. A file that cannot be read is named on the error
// output and the exit status is 1.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/emulation/oracles/vterm_oracle.h"
#include "terminal/emulation/testing/render_stream.h"
#include "terminal/emulation/testing/tool_options.h"

namespace {

// What libvterm is given at a time: it takes the bytes where they lie, but not a file of
// many megabytes in one call.
constexpr std::size_t kBlockSize = 64 * 1024;

constexpr int kMaxRows = 1000;
constexpr int kMaxCols = 1024;

int Usage(std::string_view problem) {
    std::cerr << "vtermscreen: " << problem << "\n"
              << "usage: vtermscreen --rows R --cols C [--encoding ansi|utf-8] FILE\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    TerminalToolOptions options;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--emulation") {
            return Usage("libvterm has one emulation: no --emulation");
        }
        if (const std::optional<std::string> problem =
                TakeToolArgument(argc, argv, i, kMaxRows, kMaxCols, options, file)) {
            return Usage(*problem);
        }
    }
    if (!options.rows || !options.cols || file.empty()) {
        return Usage("--rows, --cols and a file are needed");
    }
    ToolInput input;
    if (!input.Open(file)) {
        std::cerr << "vtermscreen: cannot read " << file << "\n";
        return 1;
    }
    oracles::VtermOracle vterm(*options.rows, *options.cols,
                               options.encoding == TestEncoding::Utf8);
    input.ForEachBlock(kBlockSize, [&](std::string_view block) { vterm.Feed(block); });
    std::cout << oracles::FormatOracleScreen(vterm.Render())
              << "replies: " << HexBytes(vterm.Replies()) << "\n";
    return 0;
}
