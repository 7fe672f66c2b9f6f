// Runs a function in a forked child and returns its exit status. The child does only
// simple work and leaves with _exit; the parent waits a bounded time and kills a child that
// hangs (reported as -1).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

template <class Function>
int RunInChild(Function function) {
    const pid_t pid = fork();
    if (pid < 0) {
        return -2;
    }
    if (pid == 0) {
        _exit(function());
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
