// Shared by the tests of what follows when libxml2 cannot be loaded: runs tests of this test
// binary in a child whose loader finds, under libxml2's name, a file that is no library.
#pragma once

#include <fcntl.h>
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

namespace xml_test {

// The variable that names the file a child test writes once all its checks held.
inline constexpr const char* kChildMarkVariable = "ONDREL_TEST_XML_MARK";

// Leaves the mark when the running child test has no failure.
inline void MarkChildPassed() {
    const char* mark = std::getenv(kChildMarkVariable);
    if (mark != nullptr && !::testing::Test::HasFailure()) {
        std::ofstream(mark) << "held\n";
    }
}

// Runs the (disabled) tests the filter names in a child without a loadable libxml2; true
// when the child ran, passed and left its mark.
inline bool ChildPassesWithoutXmlLibrary(const std::string& filter) {
    TempFolder folder;
    if (folder.Path().empty()) {
        return false;
    }
    // An empty file: the loader finds it first and refuses it as too short.
    std::ofstream(folder.Path() + "/libxml2.so.2").close();
    const std::string mark = folder.Path() + "/held";

    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        if (!variable.starts_with("GTEST_") && !variable.starts_with("LD_LIBRARY_PATH=")) {
            environment.emplace_back(variable);
        }
    }
    environment.push_back("LD_LIBRARY_PATH=" + folder.Path());
    environment.push_back(std::string(kChildMarkVariable) + "=" + mark);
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

}  // namespace xml_test
