// Runs tests of the running test binary alone in a child process, for what only a fresh
// process shows (a library not loaded yet) or what needs another environment: the child
// runs the (disabled) tests a filter names and leaves a mark once all its checks held.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tests/temp_folder.h"

extern char** environ;

namespace child_test {

// The variable that names the file a child test writes once all its checks held.
inline constexpr const char* kMarkVariable = "ONDREL_TEST_CHILD_MARK";

// Leaves the mark when the running child test has no failure.
inline void MarkPassed() {
    const char* mark = std::getenv(kMarkVariable);
    if (mark != nullptr && !::testing::Test::HasFailure()) {
        std::ofstream(mark) << "held\n";
    }
}

// Runs the (disabled) tests the filter names in a child, with this process's environment
// but for its GTEST_ variables, and `variables` ("NAME=value") set over it; true when the
// child ran, passed and left its mark.
inline bool Passes(const std::string& filter, const std::vector<std::string>& variables = {}) {
    TempFolder folder;
    if (folder.Path().empty()) {
        return false;
    }
    const std::string mark = folder.Path() + "/held";
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        bool replaced = variable.starts_with("GTEST_");
        for (const std::string& set : variables) {
            replaced = replaced || variable.starts_with(set.substr(0, set.find('=') + 1));
        }
        if (!replaced) {
            environment.emplace_back(variable);
        }
    }
    environment.insert(environment.end(), variables.begin(), variables.end());
    environment.push_back(std::string(kMarkVariable) + "=" + mark);
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filterSwitch = "--gtest_filter=" + filter;
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {program.data(), filterSwitch.data(), disabled.data(), nullptr};
    // The child's report would read as this program's own; only its outcome counts.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return false;
    }
    return access(mark.c_str(), F_OK) == 0;
}

}  // namespace child_test
