// xclip, another X client of the tests' display.
#include "platform/x11/testing/xclip_peer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/x11/testing/x11_test_support.h"

// Runs xclip as a child process with pipes on its standard input and output. RunXclip feeds it the
// input, then either collects the output and reaps the child, or returns with it still running and
// its process id in the ClipPeer. That peer then goes to StopClipPeer, which ends and reaps it.
extern char** environ;

namespace platform::x11test {

namespace {

// Limits each wait for output, not the whole read: a chunk that arrives starts a new wait.
constexpr int kClipPeerLimitMs = 5000;

}  // namespace

ClipPeer RunXclip(const std::vector<std::string>& arguments, const std::string& input,
                  bool waitForExit) {
    ClipPeer peer;
    int inPipe[2] = {-1, -1};
    int outPipe[2] = {-1, -1};
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0) {
        return peer;
    }
    std::vector<std::string> all{"xclip", "-display", Server().displayName};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of `all`, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (auto& argument : all) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // If the child kept this write end, it would never see its own input end.
    posix_spawn_file_actions_addclose(&actions, inPipe[1]);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    peer.started = posix_spawnp(&peer.pid, "xclip", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(inPipe[0]);
    // While the parent held this end open, the read below could not reach end of file.
    close(outPipe[1]);
    if (peer.started) {
        for (std::size_t written = 0; written < input.size();) {
            const ssize_t count = write(inPipe[1], input.data() + written, input.size() - written);
            if (count <= 0) {
                break;
            }
            written += static_cast<std::size_t>(count);
        }
    }
    close(inPipe[1]);
    if (peer.started && waitForExit) {
        pollfd watched{outPipe[0], POLLIN, 0};
        char buffer[65536];
        while (poll(&watched, 1, kClipPeerLimitMs) > 0) {
            const ssize_t count = read(outPipe[0], buffer, sizeof buffer);
            if (count <= 0) {
                break;
            }
            peer.output.append(buffer, static_cast<std::size_t>(count));
        }
        waitpid(peer.pid, nullptr, 0);
        // Zero makes a later StopClipPeer do nothing, as the id may by then belong to another
        // process.
        peer.pid = 0;
    }
    close(outPipe[0]);
    return peer;
}

void StopClipPeer(ClipPeer& peer) {
    if (peer.pid > 0) {
        kill(peer.pid, SIGTERM);
        waitpid(peer.pid, nullptr, 0);
        peer.pid = 0;
    }
}

bool HasXclip() {
    // Only the spawn counts; the exit status is not looked at.
    return RunXclip({"-version"}, "", true).started;
}

}  // namespace platform::x11test
