// The tmux server, its panes and the reading of a pane back into the common rendering.
#include "terminal/emulation/oracles/tmux_oracle.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "terminal/emulation/oracles/helper_process.h"
#include "terminal/emulation/testing/render_stream.h"

namespace oracles {
namespace {

using namespace std::chrono_literals;

// How long one tmux client command and one whole rendering may take: limits against a hung
// server, generous enough for a batch of a hundred panes on a loaded machine.
constexpr auto kCommandTimeout = 20s;
constexpr auto kRenderTimeout = 60s;

// The pane's program: a raw terminal without echo, the stream, then a title that tells us
// that tmux has read everything before it (the title change is ordered with the stream),
// then waiting so that the pane stays as it is. Its only inputs are its positional
// arguments: the stream file and the marker.
constexpr const char* kPaneScript =
    "stty raw -echo; cat \"$1\"; printf '\\033]2;%s\\033\\\\' \"$2\"; exec sleep 600";

}  // namespace

TmuxOracle::TmuxOracle() {
    static int instances = 0;
    socketName_ = "ondrel-oracle-" + std::to_string(getpid()) + "-" + std::to_string(++instances);
    std::string pattern = (std::filesystem::temp_directory_path() / "ondrel-tmux-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return;
    }
    folder_ = pattern;
    // A session that keeps the server alive between renderings; it ends by itself should
    // this process die before killing the server.
    running_ = Tmux({"-f", "/dev/null", "new-session", "-d", "-s", "keep", "-x", "80", "-y", "24",
                     "sleep", "600"})
                   .has_value();
    if (running_) {
        TmuxSequence(
            {{"set-option", "-g", "status", "off"}, {"set-option", "-g", "history-limit", "0"}});
        const std::optional<std::string> path =
            Tmux({"display-message", "-p", "-t", "keep", "#{socket_path}"});
        if (path && path->size() > 1) {
            socketPath_ = path->substr(0, path->size() - 1);
        }
    }
}

TmuxOracle::~TmuxOracle() {
    if (running_) {
        Tmux({"kill-server"});
    }
    if (!socketPath_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(socketPath_, ignored);
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

std::optional<std::string> TmuxOracle::Tmux(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"tmux", "-L", socketName_});
    ProcessResult result = RunProcess(arguments, kCommandTimeout);
    if (!result.started || result.timedOut || result.exitCode != 0) {
        return std::nullopt;
    }
    return std::move(result.output);
}

std::optional<std::string> TmuxOracle::TmuxSequence(
    const std::vector<std::vector<std::string>>& commands) {
    std::vector<std::string> arguments;
    for (const std::vector<std::string>& command : commands) {
        if (!arguments.empty()) {
            arguments.push_back(";");
        }
        arguments.insert(arguments.end(), command.begin(), command.end());
    }
    return Tmux(std::move(arguments));
}

std::optional<OracleScreen> TmuxOracle::Render(int rows, int cols, std::string_view bytes) {
    return RenderAll({Request{rows, cols, bytes}}).front();
}

std::vector<std::optional<OracleScreen>> TmuxOracle::RenderAll(
    const std::vector<Request>& requests) {
    std::vector<std::optional<OracleScreen>> screens(requests.size());
    if (!running_) {
        return screens;
    }
    // One session per stream, named by its index in this batch, all made by one client.
    const std::string batch = "b" + std::to_string(++renderings_) + "-";
    std::vector<std::filesystem::path> files(requests.size());
    std::vector<std::vector<std::string>> creations;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Request& request = requests[i];
        if (request.rows <= 0 || request.cols <= 0) {
            continue;
        }
        const std::string session = batch + std::to_string(i);
        files[i] = folder_ / (session + ".bin");
        std::ofstream out(files[i], std::ios::binary);
        out.write(request.bytes.data(), static_cast<std::streamsize>(request.bytes.size()));
        out.close();
        if (!out) {
            continue;
        }
        creations.push_back({"new-session", "-d", "-s", session, "-x", std::to_string(request.cols),
                             "-y", std::to_string(request.rows), "sh", "-c", kPaneScript, "sh",
                             files[i].string(), "ondrel-done-" + session});
    }
    const bool created = !creations.empty() && TmuxSequence(creations).has_value();

    // Polls every pane's title and cursor in one command until each pane has shown its
    // whole stream (its title is its marker), then reads the finished panes in one command,
    // each capture followed by a separator line.
    const std::string separator = "ondrel-capture-end";
    const auto deadline = std::chrono::steady_clock::now() + kRenderTimeout;
    std::size_t waiting = created ? creations.size() : 0;
    std::vector<bool> done(requests.size(), false);
    while (waiting > 0 && std::chrono::steady_clock::now() < deadline) {
        const std::optional<std::string> panes = Tmux(
            {"list-panes", "-a", "-F", "#{session_name} #{cursor_x} #{cursor_y} #{pane_title}"});
        if (!panes) {
            break;
        }
        std::vector<std::size_t> finished;
        std::vector<std::pair<int, int>> cursors;
        std::istringstream lines(*panes);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string session;
            int x = 0;
            int y = 0;
            std::string title;
            fields >> session >> x >> y >> title;
            if (session.rfind(batch, 0) != 0 || title != "ondrel-done-" + session) {
                continue;
            }
            const std::size_t i = std::stoul(session.substr(batch.size()));
            if (i < requests.size() && !done[i]) {
                done[i] = true;
                finished.push_back(i);
                cursors.emplace_back(x, y);
            }
        }
        if (!finished.empty()) {
            waiting -= finished.size();
            std::vector<std::vector<std::string>> captures;
            for (std::size_t i : finished) {
                captures.push_back({"capture-pane", "-p", "-e", "-t", batch + std::to_string(i)});
                captures.push_back({"display-message", "-p", separator});
            }
            const std::optional<std::string> captured = TmuxSequence(captures);
            std::size_t at = 0;
            for (std::size_t k = 0; captured && k < finished.size(); ++k) {
                const std::size_t end = captured->find(separator + "\n", at);
                if (end == std::string::npos) {
                    break;
                }
                const std::size_t i = finished[k];
                screens[i] =
                    OracleScreen{ParseCapturedPane(std::string_view{*captured}.substr(at, end - at),
                                                   requests[i].rows),
                                 cursors[k].second, cursors[k].first};
                at = end + separator.size() + 1;
            }
        }
        if (waiting > 0) {
            std::this_thread::sleep_for(5ms);
        }
    }
    std::vector<std::vector<std::string>> kills;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (!files[i].empty()) {
            kills.push_back({"kill-session", "-t", batch + std::to_string(i)});
            std::error_code ignored;
            std::filesystem::remove(files[i], ignored);
        }
    }
    if (created) {
        TmuxSequence(kills);
    }
    return screens;
}

std::vector<std::string> ParseCapturedPane(std::string_view captured, int rows) {
    std::vector<std::string> lines;
    std::string line;
    bool lineDrawing = false;
    for (std::size_t i = 0; i < captured.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(captured[i]);
        if (byte == 0x1B) {
            // An SGR or other CSI sequence: skip up to its final byte.
            if (i + 1 < captured.size() && captured[i + 1] == '[') {
                i += 2;
                while (i < captured.size() && !(captured[i] >= 0x40 && captured[i] <= 0x7E)) {
                    ++i;
                }
            }
            continue;
        }
        if (byte == 0x0E || byte == 0x0F) {
            lineDrawing = byte == 0x0E;
            continue;
        }
        if (byte == '\n') {
            TrimTrailingBlanks(line);
            lines.push_back(std::move(line));
            line.clear();
            continue;
        }
        if (lineDrawing && byte >= 0x5F && byte <= 0x7E) {
            AppendUtf8(line, DecSpecialGraphicsToUnicode(byte));
        } else {
            line += static_cast<char>(byte);
        }
    }
    if (!line.empty()) {
        TrimTrailingBlanks(line);
        lines.push_back(std::move(line));
    }
    lines.resize(static_cast<std::size_t>(rows));
    return lines;
}

}  // namespace oracles
