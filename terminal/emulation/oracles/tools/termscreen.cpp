// termscreen: shows what one of our emulations makes of a byte stream.
//
//   termscreen --emulation NAME --rows R --cols C [--encoding ansi|utf-8] [--jump-scroll] FILE
//   termscreen --termcap TERMCAP ENTRY --rows R --cols C [--encoding ansi|utf-8] [--jump-scroll]
//              FILE
//
// The second form emulates the entry ENTRY of the termcap file TERMCAP. --jump-scroll turns
// the session's jump scroll on, as the window program has it by default.
// Runs an interpreter of that size on the file through the test session, the file
// received whole where it lies (mapped), and prints the visible screen, one line per row, then
// "cursor: ROW COL" (0-based) and "replies: " with the replies in hexadecimal. A file that cannot
// be read (missing, unreadable, a folder) is named on the error output and the exit status is 1.
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text.h"
#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/render_stream.h"
#include "terminal/emulation/testing/termcap_emulator.h"
#include "terminal/emulation/testing/tool_options.h"

namespace {

constexpr int kMaxRows = 1000;
constexpr int kMaxCols = 1024;

int Usage(std::string_view problem) {
    return PrintToolUsage("termscreen", problem,
                          "usage: termscreen --emulation NAME --rows R --cols C "
                          "[--encoding ansi|utf-8] [--jump-scroll] FILE\n"
                          "       termscreen --termcap TERMCAP ENTRY --rows R --cols C "
                          "[--encoding ansi|utf-8] [--jump-scroll] FILE\n");
}

// Runs the interpreter on the file, received where it lies, and prints the screen.
int ShowScreen(const ToolInput& input, bool jumpScroll, FakeSession& session,
               TermEmulator& emulator) {
    session.options.jumpScroll = jumpScroll;
    session.HoldReceived(input.Bytes());
    emulator.RunReceived(session);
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
                      TestEncoding encoding, const ToolInput& input, bool jumpScroll) {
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
    return ShowScreen(input, jumpScroll, session, *emulator);
}

}  // namespace

int main(int argc, char** argv) {
    TerminalToolOptions options;
    std::string termcapFile;
    std::string termcapEntry;
    std::string file;
    bool jumpScroll = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--termcap") {
            if (i + 2 >= argc) {
                return Usage("--termcap needs a termcap file and an entry name");
            }
            termcapFile = argv[++i];
            termcapEntry = argv[++i];
        } else if (argument == "--jump-scroll") {
            jumpScroll = true;
        } else if (const std::optional<std::string> problem =
                       TakeToolArgument(argc, argv, i, kMaxRows, kMaxCols, options, file)) {
            return Usage(*problem);
        }
    }
    if (options.emulation.empty() == termcapFile.empty() || !options.rows || !options.cols ||
        file.empty()) {
        return Usage("--emulation or --termcap, --rows, --cols and a file are needed");
    }
    ToolInput input;
    if (!input.Open(file)) {
        std::cerr << "termscreen: cannot read " << file << "\n";
        return 1;
    }
    if (!termcapFile.empty()) {
        return ShowTermcapScreen(termcapFile, termcapEntry, *options.rows, *options.cols,
                                 options.encoding, input, jumpScroll);
    }
    FakeSession session(SessionSettings(*options.rows, *options.cols, options.encoding));
    const std::unique_ptr<TermEmulator> emulator = CreateEmulator(options.emulation, session);
    return ShowScreen(input, jumpScroll, session, *emulator);
}
