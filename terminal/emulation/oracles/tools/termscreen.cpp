// termscreen: shows what one of our emulations makes of a byte stream.
//
//   termscreen --emulation NAME --rows R --cols C [--encoding ansi|utf-8] FILE
//
// Feeds the file to an interpreter of that size through the test session and prints the
// visible screen, one line per row, then "cursor: ROW COL" (0-based) and "replies: " with
// the replies in hexadecimal.
#include <charconv>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/render_stream.h"

namespace {

constexpr int kMaxRows = 1000;
constexpr int kMaxCols = 1024;

int Usage(std::string_view problem) {
    std::cerr << "termscreen: " << problem << "\n"
              << "usage: termscreen --emulation NAME --rows R --cols C "
                 "[--encoding ansi|utf-8] FILE\n"
              << "emulations:";
    for (std::string_view name : EmulationNames()) {
        std::cerr << ' ' << name;
    }
    std::cerr << "\n";
    return 2;
}

std::optional<int> ParseCount(std::string_view text, int limit) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > limit) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    std::string emulation;
    std::optional<int> rows;
    std::optional<int> cols;
    TestEncoding encoding = TestEncoding::Ansi;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool isOption = argument == "--emulation" || argument == "--rows" ||
                              argument == "--cols" || argument == "--encoding";
        if (isOption) {
            if (i + 1 >= argc) {
                return Usage(std::string(argument) + " needs a value");
            }
            const std::string_view value = argv[++i];
            if (argument == "--emulation") {
                if (!IsEmulationName(value)) {
                    return Usage("unknown emulation: " + std::string(value));
                }
                emulation = value;
            } else if (argument == "--rows") {
                rows = ParseCount(value, kMaxRows);
                if (!rows) {
                    return Usage("--rows must be 1 to " + std::to_string(kMaxRows));
                }
            } else if (argument == "--cols") {
                cols = ParseCount(value, kMaxCols);
                if (!cols) {
                    return Usage("--cols must be 1 to " + std::to_string(kMaxCols));
                }
            } else if (!ParseTestEncoding(value, encoding)) {
                return Usage("unknown encoding: " + std::string(value) + " (ansi or utf-8)");
            }
        } else if (argument.size() > 1 && argument[0] == '-') {
            return Usage("unknown option: " + std::string(argument));
        } else if (!file.empty()) {
            return Usage("only one file, please");
        } else {
            file = argument;
        }
    }
    if (emulation.empty() || !rows || !cols || file.empty()) {
        return Usage("--emulation, --rows, --cols and a file are needed");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "termscreen: cannot read " << file << "\n";
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const RenderedScreen screen = RenderStream(emulation, *rows, *cols, encoding, bytes);
    std::cout << FormatRenderedScreen(screen);
    return 0;
}
