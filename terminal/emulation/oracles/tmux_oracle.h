// tmux as a reference emulator: one tmux server of our own for many renderings. Each
// rendering shows the stream raw in a fresh pane of the exact size and reads the pane
// back with capture-pane and the cursor position.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/emulation/oracles/oracle_screen.h"

namespace oracles {

class TmuxOracle {
public:
    // Starts the server on a socket name of its own (-L) with no configuration file.
    TmuxOracle();
    // Kills the server and removes its socket file and the stream files.
    ~TmuxOracle();
    TmuxOracle(const TmuxOracle&) = delete;
    TmuxOracle& operator=(const TmuxOracle&) = delete;

    // False when tmux is missing or its server did not start.
    bool IsRunning() const { return running_; }

    struct Request {
        int rows = 0;
        int cols = 0;
        std::string_view bytes;
    };

    // The screen after the stream, or nothing when tmux did not show all of it in time.
    std::optional<OracleScreen> Render(int rows, int cols, std::string_view bytes);
    // Several streams at once, each in a pane of its own (faster than one by one).
    std::vector<std::optional<OracleScreen>> RenderAll(const std::vector<Request>& requests);

private:
    std::optional<std::string> Tmux(std::vector<std::string> arguments);
    // Several commands in one tmux client, separated by ';' arguments.
    std::optional<std::string> TmuxSequence(const std::vector<std::vector<std::string>>& commands);

    std::string socketName_;
    std::string socketPath_;  // the server's socket file, which kill-server leaves behind
    std::filesystem::path folder_;
    bool running_ = false;
    int renderings_ = 0;
};

// Parses capture-pane -p -e output: SGR sequences dropped, SO/SI taken as the switch to
// and from the line-drawing set, each row trimmed, missing rows added blank.
std::vector<std::string> ParseCapturedPane(std::string_view captured, int rows);

}  // namespace oracles
