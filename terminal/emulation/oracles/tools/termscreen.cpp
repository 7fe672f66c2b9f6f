// termscreen: shows what one of our emulations makes of a byte stream.
//
//   termscreen --emulation NAME --rows R --cols C [--encoding ansi|utf-8] FILE
//   termscreen --termcap TERMCAP ENTRY --rows R --cols C [--encoding ansi|utf-8] FILE
//
// The second form emulates the entry ENTRY of the termcap file TERMCAP.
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

#include "platform/text.h"
#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/render_stream.h"
#include "terminal/emulation/testing/termcap_emulator.h"

namespace {

constexpr int kMaxRows = 1000;
constexpr int kMaxCols = 1024;

int Usage(std::string_view problem) {
    std::cerr << "termscreen: " << problem << "\n"
              << "usage: termscreen --emulation NAME --rows R --cols C "
                 "[--encoding ansi|utf-8] FILE\n"
              << "       termscreen --termcap TERMCAP ENTRY --rows R --cols C "
                 "[--encoding ansi|utf-8] FILE\n"
              << "emulations:";
    for (std::string_view name : EmulationNames()) {
        std::cerr << ' ' << name;
    }
    std::cerr << "\n";
    return 2;
}

// Prints the screen of a termcap entry; what its selection ignored goes to the error
// output.
int ShowTermcapScreen(const std::string& termcapFile, const std::string& entry, int rows, int cols,
                      TestEncoding encoding, const std::string& bytes) {
    Termcap termcap;
    YUnicodeString path;
    path.Append(termcapFile.c_str(), -1, platform::CP_UTF8);
    if (!termcap.LoadFile(path)) {
        std::cerr << "termscreen: cannot read " << termcapFile << "\n";
        return 1;
    }
    const RenderedScreen screen = RenderTermcapStream(termcap, entry, rows, cols, encoding, bytes);
    if (!screen.valid) {
        std::cerr << "termscreen: no entry " << entry << " in " << termcapFile << "\n";
        return 1;
    }
    for (const std::string& problem : termcap.GetProblems()) {
        std::cerr << "termscreen: " << entry << ": " << problem << "\n";
    }
    std::cout << FormatRenderedScreen(screen);
    return 0;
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
    std::string termcapFile;
    std::string termcapEntry;
    std::optional<int> rows;
    std::optional<int> cols;
    TestEncoding encoding = TestEncoding::Ansi;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--termcap") {
            if (i + 2 >= argc) {
                return Usage("--termcap needs a termcap file and an entry name");
            }
            termcapFile = argv[++i];
            termcapEntry = argv[++i];
            continue;
        }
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
    if (emulation.empty() == termcapFile.empty() || !rows || !cols || file.empty()) {
        return Usage("--emulation or --termcap, --rows, --cols and a file are needed");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "termscreen: cannot read " << file << "\n";
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!termcapFile.empty()) {
        return ShowTermcapScreen(termcapFile, termcapEntry, *rows, *cols, encoding, bytes);
    }
    const RenderedScreen screen = RenderStream(emulation, *rows, *cols, encoding, bytes);
    std::cout << FormatRenderedScreen(screen);
    return 0;
}
