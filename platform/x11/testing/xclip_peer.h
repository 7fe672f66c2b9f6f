// xclip, another X client of the tests' display: run with its input given and its output
// read, or left running to serve the selection it took.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform::x11test {

// xclip's process id (while it is left running), its output and whether it started.
struct ClipPeer {
    pid_t pid = 0;
    std::string output;
    bool started = false;
};

// Runs xclip on the tests' display with the arguments and the input; with waitForExit its
// output is read until it ends (at most a few seconds), else it is left running (-i serves
// the selection until it has answered once).
ClipPeer RunXclip(const std::vector<std::string>& arguments, const std::string& input,
                  bool waitForExit);
// Stops an xclip left running, by its process id.
void StopClipPeer(ClipPeer& peer);
// True when xclip can be run.
bool HasXclip();

}  // namespace platform::x11test
