// Runs a helper program of the oracles (tmux and its clients) from an argument vector,
// bounded in time, and collects its standard output.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace oracles {

struct ProcessResult {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;  // -1 unless the program exited normally
    std::string output;
};

// Starts argv[0] (searched in PATH) with the arguments, no shell in between; standard
// input is /dev/null, standard error is dropped. A program still running after the
// timeout is killed by its process id.
ProcessResult RunProcess(const std::vector<std::string>& argv, std::chrono::milliseconds timeout);

}  // namespace oracles
