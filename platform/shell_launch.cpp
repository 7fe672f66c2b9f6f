// Program launch with posix_spawnp and the desktop opener; the command-line splitter.
#include "platform/shell_launch.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

// Starts programs from an argument vector and splits command lines into such vectors. Each launch
// goes through SpawnProgram, which converts the arguments to UTF-8, applies SpawnSettings and
// calls posix_spawnp. LaunchProgram then leaves the child to a background thread, while RunProgram
// and RunProgramForOutput wait for it themselves, reading a pipe first when output is wanted.
// OpenUrl and OpenDocument check their input and pass it to the desktop opener through
// LaunchProgram. A started child must be waited for once, or it stays behind as a zombie.
extern char** environ;

namespace platform {

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// The spawn settings of a started program: its own session, no blocked signals, default
// signal actions, and /dev/null as its standard streams, or the descriptor given as its
// standard output.
class SpawnSettings {
public:
    // The child carries out the file actions in the order they are added. A given descriptor is
    // first duplicated onto its standard stream and then closed, so only the duplicate remains; -1
    // selects /dev/null.
    explicit SpawnSettings(int output = -1, int errors = -1) {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (errors >= 0) {
            posix_spawn_file_actions_adddup2(&actions_, errors, STDERR_FILENO);
            posix_spawn_file_actions_addclose(&actions_, errors);
        } else {
            posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        }
        if (output >= 0) {
            posix_spawn_file_actions_adddup2(&actions_, output, STDOUT_FILENO);
            posix_spawn_file_actions_addclose(&actions_, output);
        } else {
            posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        }
        posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        // The signal mask and ignored signals would otherwise pass to the new program. Both
        // settings take effect only through their flags in the call below.
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setflags(
            &attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSettings() {
        posix_spawnattr_destroy(&attributes_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    const posix_spawn_file_actions_t* Actions() const { return &actions_; }
    const posix_spawnattr_t* Attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

// Reads one argument after the program name; `i` stands on its first character and ends
// after it.
std::u16string ReadArgument(std::u16string_view text, std::size_t& i) {
    std::u16string argument;
    // Quotes switch grouping on and off and are dropped, so a"b c"d is the single argument ab cd,
    // and "" alone gives an empty argument. An unclosed quote runs to the end of the text.
    bool quoted = false;
    while (i < text.size() && (quoted || !IsBlank(text[i]))) {
        if (text[i] == u'\\') {
            std::size_t slashes = 0;
            while (i < text.size() && text[i] == u'\\') {
                ++slashes;
                ++i;
            }
            if (i < text.size() && text[i] == u'"') {
                // Each pair of backslashes before a quote gives one backslash, and an odd one left
                // over makes the quote literal: three backslashes and a quote give one backslash
                // and a quote. After an even run the quote stays unread, and the next round treats
                // it as a grouping quote.
                argument.append(slashes / 2, u'\\');
                if (slashes % 2 == 1) {
                    argument += u'"';
                    ++i;
                }
            } else {
                argument.append(slashes, u'\\');
            }
            continue;
        }
        if (text[i] == u'"') {
            // Two quotes inside a quoted part give one literal quote, and the part stays open.
            if (quoted && i + 1 < text.size() && text[i + 1] == u'"') {
                argument += u'"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        argument += text[i++];
    }
    return argument;
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() &&
           CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// The arguments in the file system's encoding, and the argument vector over them.
struct NativeArguments {
    std::vector<std::string> texts;
    std::vector<char*> argv;
};

// False for an empty vector, an empty program or an argument with a zero character.
bool ToNativeArguments(const std::vector<std::u16string>& arguments, NativeArguments& native) {
    if (arguments.empty() || arguments[0].empty()) {
        return false;
    }
    native.texts.reserve(arguments.size());
    for (const std::u16string& argument : arguments) {
        if (argument.find(u'\0') != std::u16string::npos) {
            return false;
        }
        native.texts.push_back(FromUtf16(argument, CP_UTF8));
    }
    // The pointers are taken only after all texts are in place, because growing the vector could
    // move the strings and leave pointers dangling. texts must stay unchanged while argv is in
    // use.
    for (std::string& argument : native.texts) {
        native.argv.push_back(argument.data());
    }
    native.argv.push_back(nullptr);
    return true;
}

// Starts the program (see LaunchProgram) with its standard output on `output` (-1: none)
// and gives its process id.
DWORD SpawnProgram(const std::vector<std::u16string>& arguments, pid_t& child, int output = -1,
                   int errors = -1) {
    NativeArguments native;
    if (!ToNativeArguments(arguments, native)) {
        return ERROR_INVALID_PARAMETER;
    }
    const SpawnSettings settings(output, errors);
    // A program name without a slash is looked up in PATH. posix_spawnp returns its error number
    // instead of setting errno, so result is what gets converted.
    const int result = posix_spawnp(&child, native.argv[0], settings.Actions(),
                                    settings.Attributes(), native.argv.data(), environ);
    return result == 0 ? ERROR_SUCCESS : ErrorFromErrno(result);
}

// Waits for the child to end; its wait status.
int WaitForChild(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// The exit code of a wait status: 128 + the signal's number when a signal ended it.
DWORD ExitCodeOf(int status) {
    // A child ended by SIGKILL, number 9, gives 128 + 9 = 137.
    return WIFEXITED(status)     ? static_cast<DWORD>(WEXITSTATUS(status))
           : WIFSIGNALED(status) ? static_cast<DWORD>(128 + WTERMSIG(status))
                                 : 0;
}

}  // namespace

// On success, ended runs on the detached thread once the child has ended, so whatever it captures
// must live that long and bear use from another thread. It is not called when the start fails.
DWORD LaunchProgram(const std::vector<std::u16string>& arguments, std::function<void()> ended) {
    pid_t child = 0;
    const DWORD error = SpawnProgram(arguments, child);
    if (error != ERROR_SUCCESS) {
        return error;
    }
    // The program outlives the call; a waiting thread collects its exit status so that no
    // finished child stays behind.
    std::thread([child, ended = std::move(ended)] {
        WaitForChild(child);
        if (ended) {
            ended();
        }
    }).detach();
    return ERROR_SUCCESS;
}

// Blocks without a time limit. The return value tells whether the program could be started; the
// program's own result is in exitCode.
DWORD RunProgram(const std::vector<std::u16string>& arguments, DWORD& exitCode) {
    exitCode = 0;
    pid_t child = 0;
    const DWORD error = SpawnProgram(arguments, child);
    if (error != ERROR_SUCCESS) {
        return error;
    }
    exitCode = ExitCodeOf(WaitForChild(child));
    return ERROR_SUCCESS;
}

DWORD RunProgram(const std::vector<std::u16string>& arguments, DWORD& exitCode,
                 std::string& errorOutput) {
    exitCode = 0;
    errorOutput.clear();
    int pipeEnds[2] = {-1, -1};
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return ErrorFromErrno(errno);
    }
    pid_t child = 0;
    // The parent's write end is closed right after the start, even a failed one; while it stayed
    // open, the read loop below would never see the end of the pipe.
    const DWORD error = SpawnProgram(arguments, child, -1, pipeEnds[1]);
    ::close(pipeEnds[1]);
    if (error != ERROR_SUCCESS) {
        ::close(pipeEnds[0]);
        return error;
    }
    // Read to the end, so the program never blocks on a full pipe; only the tail is kept.
    constexpr std::size_t kErrorLimit = 4096;
    std::array<char, 4096> chunk{};
    for (;;) {
        const ssize_t count = ::read(pipeEnds[0], chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        errorOutput.append(chunk.data(), static_cast<std::size_t>(count));
        if (errorOutput.size() > kErrorLimit) {
            errorOutput.erase(0, errorOutput.size() - kErrorLimit);
        }
    }
    ::close(pipeEnds[0]);
    exitCode = ExitCodeOf(WaitForChild(child));
    return ERROR_SUCCESS;
}

// Gives ERROR_SUCCESS only for exit code 0, ERROR_TIMEOUT when time ran out, and ERROR_GEN_FAILURE
// for another exit code or a signal. What was read stays in output in these cases too.
DWORD RunProgramForOutput(const std::vector<std::u16string>& arguments, std::string& output,
                          DWORD timeoutMs) {
    output.clear();
    int pipeEnds[2] = {-1, -1};
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return ErrorFromErrno(errno);
    }
    pid_t child = 0;
    const DWORD error = SpawnProgram(arguments, child, pipeEnds[1]);
    ::close(pipeEnds[1]);
    if (error != ERROR_SUCCESS) {
        ::close(pipeEnds[0]);
        return error;
    }
    // Reads until the program closes its output, the limit of output is reached or the
    // time is up; a program that outlives its time is killed.
    constexpr std::size_t kOutputLimit = 64 * 1024;
    // One fixed deadline covers all reads together, so a program that keeps writing cannot extend
    // its time; the steady clock ignores changes of the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool timedOut = false;
    std::array<char, 4096> chunk{};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        // A rest below one millisecond is cut to 0 and counts as timed out, so a timeoutMs of 0
        // reads nothing.
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd readable{pipeEnds[0], POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        // poll also wakes when the last writer closes the pipe; read then returns 0 and the loop
        // ends.
        const ssize_t got = ::read(pipeEnds[0], chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        // Bytes past 64 KiB are still read but dropped, so the program does not block on a full
        // pipe: with 65000 held and 4096 read, 65536 - 65000 = 536 are appended.
        output.append(chunk.data(), std::min(static_cast<std::size_t>(got),
                                             kOutputLimit - std::min(kOutputLimit, output.size())));
    }
    ::close(pipeEnds[0]);
    // A child keeps its process id until it is waited for, so the kill must come before the wait.
    if (timedOut) {
        ::kill(child, SIGKILL);
    }
    const int status = WaitForChild(child);
    if (timedOut) {
        return ERROR_TIMEOUT;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ERROR_SUCCESS : ERROR_GEN_FAILURE;
}

std::vector<std::u16string> CommandLineToArgvW(std::u16string_view commandLine) {
    std::vector<std::u16string> arguments;
    std::size_t i = 0;
    while (i < commandLine.size() && IsBlank(commandLine[i])) {
        ++i;
    }
    if (i == commandLine.size()) {
        return arguments;
    }
    // The program name: quotes only group; backslashes are part of the path.
    std::u16string program;
    if (commandLine[i] == u'"') {
        ++i;
        while (i < commandLine.size() && commandLine[i] != u'"') {
            program += commandLine[i++];
        }
        // Steps over the closing quote. Text straight after it starts the next argument, so "a b"c
        // gives a b and c.
        if (i < commandLine.size()) {
            ++i;
        }
    } else {
        while (i < commandLine.size() && !IsBlank(commandLine[i])) {
            program += commandLine[i++];
        }
    }
    arguments.push_back(std::move(program));
    for (;;) {
        while (i < commandLine.size() && IsBlank(commandLine[i])) {
            ++i;
        }
        if (i == commandLine.size()) {
            break;
        }
        arguments.push_back(ReadArgument(commandLine, i));
    }
    return arguments;
}

bool IsOpenableUrl(std::u16string_view url) {
    for (char16_t c : url) {
        if (c <= u' ' || c == 0x7F) {
            return false;
        }
    }
    static constexpr std::array<std::u16string_view, 9> kSchemes = {
        u"http", u"https", u"ftp", u"gopher", u"telnet", u"rlogin", u"ssh", u"ssh1", u"ssh2"};
    for (std::u16string_view scheme : kSchemes) {
        if (url.size() > scheme.size() + 3 && StartsWithNoCase(url, scheme) &&
            url.substr(scheme.size(), 3) == u"://") {
            return true;
        }
    }
    return url.size() > 4 && StartsWithNoCase(url, u"www.");
}

DWORD OpenUrl(std::u16string_view url) {
    if (!IsOpenableUrl(url)) {
        return ERROR_INVALID_PARAMETER;
    }
    std::u16string address(url);
    if (StartsWithNoCase(url, u"www.")) {
        address.insert(0, u"http://");
    }
    return LaunchProgram({ToUtf16(kShellOpener, CP_UTF8), address});
}

DWORD OpenDocument(std::u16string_view path) {
    if (path.empty() || path.find(u'\0') != std::u16string_view::npos) {
        return ERROR_INVALID_PARAMETER;
    }
    std::u16string document(path);
    // LaunchProgram reports only whether the opener started, so a path that cannot be found is
    // caught here, where the caller still gets its error.
    if (GetFileAttributesW(document.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return GetLastError();
    }
    // A relative path could read as an option or an address to the opener.
    if (document.front() != u'/') {
        document.insert(0, u"./");
    }
    return LaunchProgram({ToUtf16(kShellOpener, CP_UTF8), document});
}

}  // namespace platform
