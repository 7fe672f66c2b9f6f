// The program Ondrel as its tests run it: a copy in a program folder of the tests' own
// (beside the tests' protocol plug-in), started with an argument vector and an environment
// of the test's choosing, its standard error kept, waited for with a time limit and
// stopped by its process id. It starts as the leader of a session of its own, so that what
// it starts (its sessions' local programs, which lead process groups of their own) can be
// found and stopped after it ended or was killed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

class OndrelProcess {
public:
    // Copies the program into the tests' program folder (once per binary).
    static bool PrepareProgram();

    // Runs the copy in the program folder, or `program` when given (a test's own build of
    // the program).
    OndrelProcess(std::vector<std::string> arguments,
                  std::map<std::string, std::string> environment, std::string program = {});
    ~OndrelProcess();
    OndrelProcess(const OndrelProcess&) = delete;
    OndrelProcess& operator=(const OndrelProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // The exit code once it ended within the limit; -1 when it did not (it is then killed).
    int Wait(std::chrono::milliseconds limit = std::chrono::seconds(60));
    bool HasEnded();
    std::string ErrorOutput() const;

private:
    // Kills the program, then whatever it started that still runs.
    void Kill();
    // Kills the processes left in the program's session.
    void StopLeftovers() const;

    pid_t pid_ = -1;
    pid_t session_ = -1;
    int exitCode_ = -1;
    std::string errorFile_;
};
