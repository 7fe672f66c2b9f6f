// Running the program in its tests.
#include "ondrel_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

// Starts a program as a child process and looks after it until nothing of it is left. The
// constructor spawns it as the leader of its own session with standard error going to a temporary
// file; HasEnded reaps it without blocking and keeps its exit code, and Wait polls HasEnded until
// the limit. Killing and destruction then scan /proc for processes still in that session, so
// session_ keeps its value even after pid_ is reset. PrepareProgram has to succeed before an
// object is made without a program path.
extern char** environ;

namespace {

std::string ProgramCopy() {
    return std::string(ONDREL_TEST_PROGRAM_FOLDER) + "/Ondrel";
}

// The processes whose session is the one given, from /proc (a process's session stays when
// its parent ends).
std::vector<pid_t> ProcessesOfSession(pid_t session) {
    std::vector<pid_t> found;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", failed)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream file(entry.path() / "stat");
        std::string stat;
        std::getline(file, stat);
        // "pid (name) state ppid pgrp session ...": the name may hold blanks and parentheses.
        const auto nameEnd = stat.rfind(')');
        // A process that ends during the scan leaves an empty text here and is skipped.
        if (nameEnd == std::string::npos) {
            continue;
        }
        // For "41 (a) b) S 1 40 40" the last parenthesis leaves " S 1 40 40", so the session read
        // is 40.
        std::istringstream fields(stat.substr(nameEnd + 1));
        char state = 0;
        long parent = 0;
        long group = 0;
        long sessionOf = 0;
        if (fields >> state >> parent >> group >> sessionOf && sessionOf == session) {
            found.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    return found;
}

}  // namespace

// The result of the first call, success or failure, is kept for the life of the process.
bool OndrelProcess::PrepareProgram() {
    // Copied beside the folder's plug-ins under a name of this process and renamed into
    // place: another test binary may be running the copy it made (a write over a running
    // program fails), and renaming leaves its file alone.
    static const bool copied = [] {
        std::error_code failed;
        const std::string fresh = ProgramCopy() + "." + std::to_string(getpid());
        std::filesystem::copy_file(ONDREL_PROGRAM, fresh,
                                   std::filesystem::copy_options::overwrite_existing, failed);
        if (!failed) {
            std::filesystem::rename(fresh, ProgramCopy(), failed);
        }
        return !failed;
    }();
    return copied;
}

OndrelProcess::OndrelProcess(std::vector<std::string> arguments,
                             std::map<std::string, std::string> environment, std::string program) {
    static int counter = 0;
    errorFile_ = std::filesystem::temp_directory_path() /
                 ("ondrel_stderr_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Split at the first equals sign, so "A=b=c" gives the name A and the value "b=c".
        const auto equals = text.find('=');
        if (equals != std::string::npos) {
            merged[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    for (const auto& [name, value] : environment) {
        // An empty value removes an inherited variable instead of setting it to nothing.
        if (value.empty()) {
            merged.erase(name);
        } else {
            merged[name] = value;
        }
    }
    std::vector<std::string> environmentTexts;
    for (const auto& [name, value] : merged) {
        environmentTexts.push_back(name + "=" + value);
    }
    // These pointers lead into environmentTexts, which must stay unchanged until posix_spawn
    // returns.
    std::vector<char*> envp;
    for (std::string& text : environmentTexts) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);
    if (program.empty()) {
        program = ProgramCopy();
    }
    std::vector<char*> argv{program.data()};
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child's session id becomes its own process id, which is why session_ can be taken from
    // pid_ below.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    if (posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(), envp.data()) != 0) {
        pid_ = -1;
    }
    session_ = pid_;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

OndrelProcess::~OndrelProcess() {
    if (pid_ > 0 && !HasEnded()) {
        Kill();
    }
    // Needed even after a normal end, since programs it started may outlive it.
    StopLeftovers();
    std::filesystem::remove(errorFile_);
}

void OndrelProcess::Kill() {
    kill(pid_, SIGCONT);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    StopLeftovers();
}

void OndrelProcess::StopLeftovers() const {
    if (session_ <= 0) {
        return;
    }
    for (const pid_t left : ProcessesOfSession(session_)) {
        kill(left, SIGKILL);
    }
}

bool OndrelProcess::HasEnded() {
    if (pid_ <= 0 || exitCode_ >= 0) {
        return true;
    }
    int status = 0;
    // With WNOHANG the result is 0 while the child runs; once reaped, exitCode_ stops any second
    // wait.
    if (waitpid(pid_, &status, WNOHANG) != pid_) {
        return false;
    }
    // An exit with 3 gives 3; an end by signal 9 gives 128 + 9 = 137, so the stored code is never
    // negative.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

int OndrelProcess::Wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!HasEnded()) {
        if (std::chrono::steady_clock::now() > end) {
            Kill();
            exitCode_ = -1;
            // Kill has already reaped the child, so its id may be reused; clearing it keeps the
            // destructor from signalling a stranger.
            pid_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return exitCode_;
}

std::string OndrelProcess::ErrorOutput() const {
    std::ifstream file(errorFile_);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
