// termscreen: shows what one of our emulations makes of a byte stream.
//
//   termscreen --emulation NAME --rows R --cols C [--encoding ansi|utf-8] FILE
//   termscreen --termcap TERMCAP ENTRY --rows R --cols C [--encoding ansi|utf-8] FILE
//
// The second form emulates the entry ENTRY of the termcap file TERMCAP.
// Feeds the file to an interpreter of that size through the test session, as a session's
// receive buffer gets it (one block read at a time, one run each), and prints the visible
// screen, one line per row, then "cursor: ROW COL" (0-based) and "replies: " with the
// replies in hexadecimal. A file that cannot be read (missing, unreadable, a folder) is
// named on the error output and the exit status is 1.
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/render_stream.h"
#include "terminal/emulation/testing/termcap_emulator.h"
#include "terminal/emulation/testing/tool_options.h"

namespace {

constexpr int kMaxRows = 1000;
constexpr int kMaxCols = 1024;
// What the file is read and the interpreter run with at a time.
constexpr std::size_t kBlockSize = 64 * 1024;

int Usage(std::string_view problem) {
    return PrintToolUsage("termscreen", problem,
                          "usage: termscreen --emulation NAME --rows R --cols C "
                          "[--encoding ansi|utf-8] FILE\n"
                          "       termscreen --termcap TERMCAP ENTRY --rows R --cols C "
                          "[--encoding ansi|utf-8] FILE\n");
}

// Feeds the file to the interpreter block by block, one run each; false when it cannot be
// read to its end.
bool FeedFile(std::FILE* file, FakeSession& session, TermEmulator& emulator) {
    std::vector<char> block(kBlockSize);
    for (;;) {
        const std::size_t count = std::fread(block.data(), 1, block.size(), file);
        if (count > 0) {
            session.Feed(std::string_view(block.data(), count));
            emulator.Run();
        }
        if (count < block.size()) {
            return std::ferror(file) == 0;
        }
    }
}

// Prints the screen after the file, or says that the file cannot be read.
int ShowScreen(std::FILE* file, const std::string& fileName, FakeSession& session,
               TermEmulator& emulator) {
    if (!FeedFile(file, session, emulator)) {
        std::cerr << "termscreen: cannot read " << fileName << "\n";
        return 1;
    }
    RenderedScreen screen = RenderScreen(session.GetScreen());
    screen.replies = session.replies;
    std::cout << FormatRenderedScreen(screen);
    return 0;
}

FakeSessionSettings SessionSettings(int rows, int cols, TestEncoding encoding) {
    FakeSessionSettings settings;
    settings.rows = rows;
    settings.columns = cols;
    settings.encoding = encoding;
    return settings;
}

// Prints the screen of a termcap entry; what its selection ignored goes to the error
// output.
int ShowTermcapScreen(const std::string& termcapFile, const std::string& entry, int rows, int cols,
                      TestEncoding encoding, std::FILE* file, const std::string& fileName) {
    Termcap termcap;
    YUnicodeString path;
    path.Append(termcapFile.c_str(), -1, platform::CP_UTF8);
    if (!termcap.LoadFile(path)) {
        std::cerr << "termscreen: cannot read " << termcapFile << "\n";
        return 1;
    }
    if (!termcap.Select(entry)) {
        std::cerr << "termscreen: no entry " << entry << " in " << termcapFile << "\n";
        return 1;
    }
    for (const std::string& problem : termcap.GetProblems()) {
        std::cerr << "termscreen: " << entry << ": " << problem << "\n";
    }
    FakeSession session(SessionSettings(rows, cols, encoding));
    const std::unique_ptr<TermEmulator> emulator = CreateTermcapEmulator(termcap, entry, session);
    return ShowScreen(file, fileName, session, *emulator);
}

}  // namespace

int main(int argc, char** argv) {
    TerminalToolOptions options;
    std::string termcapFile;
    std::string termcapEntry;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--termcap") {
            if (i + 2 >= argc) {
                return Usage("--termcap needs a termcap file and an entry name");
            }
            termcapFile = argv[++i];
            termcapEntry = argv[++i];
        } else if (const std::optional<std::string> problem =
                       TakeToolArgument(argc, argv, i, kMaxRows, kMaxCols, options, file)) {
            return Usage(*problem);
        }
    }
    if (options.emulation.empty() == termcapFile.empty() || !options.rows || !options.cols ||
        file.empty()) {
        return Usage("--emulation or --termcap, --rows, --cols and a file are needed");
    }
    const ToolFile in(std::fopen(file.c_str(), "rb"));
    if (!in) {
        std::cerr << "termscreen: cannot read " << file << "\n";
        return 1;
    }
    if (!termcapFile.empty()) {
        return ShowTermcapScreen(termcapFile, termcapEntry, *options.rows, *options.cols,
                                 options.encoding, in.get(), file);
    }
    FakeSession session(SessionSettings(*options.rows, *options.cols, options.encoding));
    const std::unique_ptr<TermEmulator> emulator = CreateEmulator(options.emulation, session);
    return ShowScreen(in.get(), file, session, *emulator);
}
