// termview: shows a byte stream in a terminal window on the X server.
//
//   termview --emulation NAME --rows R --cols C [--encoding ansi|utf-8]
//            [--screenshot FILE.png] [--exit] FILE
//
// Opens a window of R x C cells, feeds the file to the emulation a block at a time as a
// session's receive loop does (the window repaints what changed after each block), then
// with --screenshot saves what the window shows, once it no longer changes, as a PNG
// file, and with --exit ends (status 0) instead of staying open until the window is
// closed. Bad arguments: a message and status 2; a file that cannot be read or written,
// or no X server: a message and status 1.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/message_queue.h"
#include "platform/x11/x11_backend.h"
#include "terminal/emulation/display/x11/testing/stream_window.h"
#include "terminal/emulation/display/x11/testing/window_capture.h"
#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/tool_options.h"

namespace {

constexpr int kMaxRows = 500;
constexpr int kMaxCols = 1024;

int Usage(std::string_view problem) {
    return PrintToolUsage("termview", problem,
                          "usage: termview --emulation NAME --rows R --cols C "
                          "[--encoding ansi|utf-8] [--screenshot FILE.png] [--exit] FILE\n");
}

struct Arguments {
    StreamWindowSettings window;
    std::string screenshot;
    bool exitWhenDone = false;
    std::string file;
};

// The arguments, or the exit status of a usage message.
std::optional<int> ParseArguments(int argc, char** argv, Arguments& out) {
    TerminalToolOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--exit") {
            out.exitWhenDone = true;
            continue;
        }
        const bool isTerminalOption = IsTerminalToolOption(argument);
        if (!isTerminalOption && argument != "--screenshot") {
            if (argument.size() > 1 && argument[0] == '-') {
                return Usage("unknown option: " + std::string(argument));
            }
            if (!out.file.empty()) {
                return Usage("only one file, please");
            }
            out.file = argument;
            continue;
        }
        if (i + 1 >= argc) {
            return Usage(std::string(argument) + " needs a value");
        }
        const std::string_view value = argv[++i];
        if (!isTerminalOption) {
            out.screenshot = value;
            continue;
        }
        const std::optional<std::string> problem =
            TakeTerminalToolOption(argument, value, kMaxRows, kMaxCols, options);
        if (problem) {
            return Usage(*problem);
        }
    }
    if (options.emulation.empty() || !options.rows || !options.cols || out.file.empty()) {
        return Usage("--emulation, --rows, --cols and a file are needed");
    }
    out.window.emulation = options.emulation;
    out.window.rows = *options.rows;
    out.window.columns = *options.cols;
    out.window.encoding = options.encoding;
    return std::nullopt;
}

// Dispatches the window's messages until it is closed.
void RunUntilClosed() {
    platform::MSG message{};
    while (platform::GetMessageW(&message, nullptr, 0, 0) > 0) {
        platform::TranslateMessage(&message);
        platform::DispatchMessageW(&message);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (const std::optional<int> status = ParseArguments(argc, argv, arguments)) {
        return *status;
    }
    ToolInput input;
    if (!input.Open(arguments.file)) {
        std::cerr << "termview: cannot read " << arguments.file << "\n";
        return 1;
    }
    if (!platform::StartX11Backend()) {
        std::cerr << "termview: cannot open the X display (is DISPLAY set?)\n";
        return 1;
    }
    std::string error;
    std::unique_ptr<StreamWindow> window = StreamWindow::Open(arguments.window, error);
    if (!window) {
        std::cerr << "termview: " << error << "\n";
        return 1;
    }
    window->View().quitWhenDestroyed = true;
    input.ForEachBlock(StreamWindow::kBlockSize,
                       [&](std::string_view block) { window->Feed(block); });
    // The last frame is shown before anything else (the timing of scripts ends here).
    window->ShowFed();
    window->WaitIdle(std::chrono::milliseconds(1));
    if (!arguments.screenshot.empty()) {
        const std::vector<platform::DWORD> pixels = window->CaptureShown({});
        if (pixels.empty()) {
            std::cerr << "termview: the window was not shown\n";
            return 1;
        }
        if (!SavePixelsPng(pixels, window->ClientWidth(), window->ClientHeight(),
                           arguments.screenshot)) {
            std::cerr << "termview: cannot write " << arguments.screenshot << "\n";
            return 1;
        }
    }
    if (!arguments.exitWhenDone) {
        RunUntilClosed();
    }
    return 0;
}
