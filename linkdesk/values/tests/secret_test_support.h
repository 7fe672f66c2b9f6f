// Shared by the tests of the stored secrets: a protection key of the test's own (each
// simulated user gets a key file in a fresh folder), a random source that is predictable
// and fails on demand, and a helper that runs a program from an argument vector.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/counted_object.h"
#include "linkdesk/values/random_source.h"
#include "platform/crypto/data_protection.h"
#include "platform/tests/scoped_environment.h"
#include "platform/tests/temp_folder.h"

extern char** environ;

// The key file of the user "name" in the folder; made on the first seal.
class ProtectKeyOfUser {
public:
    ProtectKeyOfUser(const TempFolder& folder, const std::string& name)
        : path_(folder.Path() + "/" + name + "-protect-key"),
          environment_(platform::kProtectKeyFileVariable, path_) {}
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    ScopedEnvironment environment_;
};

// Bytes 1, 2, 3, ... (wrapping), or a failure from the call numbered `failAt` (1-based)
// on; counts the calls.
class ScriptedRandomSource : public YUnknown<IRandomSource> {
public:
    int calls = 0;
    int failAt = 0;
    platform::BYTE next = 1;

    bool GenerateRandom(void* buffer, platform::DWORD length) override {
        ++calls;
        if (failAt != 0 && calls >= failAt) {
            return false;
        }
        auto* bytes = static_cast<platform::BYTE*>(buffer);
        for (platform::DWORD i = 0; i < length; ++i) {
            bytes[i] = next++;
        }
        return true;
    }
    bool Reserved1(void*, void*) override { return false; }
    void Reserved2(void*) override {}
    bool GenerateRandomDirect(void* buffer, platform::DWORD length) override {
        return GenerateRandom(buffer, length);
    }
};

// Runs the program (searched in PATH) with the arguments, its output and errors dropped;
// true when it exits with 0.
inline bool RunQuietly(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&quiet, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
