// Tests of program launch and the desktop opener: arguments reach the program unchanged,
// web addresses pass the scheme check, documents must exist, the command-line splitter
// follows the platform's rules, and the final path of a handle resolves links.
#include "platform/shell_launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/final_path.h"
#include "platform/tests/scoped_environment.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"

namespace platform {
namespace {

// Runs small shell scripts from a temporary folder and checks what the launch, run and open calls
// make of them. Launched programs aren't waited for, so those tests poll for an output file or for
// the children to vanish, with a time limit; programs that are run to their end can be checked at
// once. The opener tests put a recording script first on PATH, so no real desktop opener starts.
// The splitter is tested on text alone, and the final path on a real symbolic link.
std::u16string U(const std::string& text) {
    return ToUtf16(text, CP_UTF8);
}

// A program that writes each of its arguments on a line of "<its path>.out".
void WriteRecorder(const std::filesystem::path& path) {
    // The script writes to a ".tmp" file and then renames it, so ".out" appears only when complete
    // and a waiting test can't read half of it. The stream is closed by the end of the statement,
    // before the script is started.
    std::ofstream(path)
        << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
           "mv \"$0.tmp\" \"$0.out\"\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// The recorder's output, once it has finished (waits at most ten seconds).
std::string WaitForOutput(const std::filesystem::path& program) {
    const std::filesystem::path out = program.string() + ".out";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // After a timeout the file can't be opened and the result is an empty text, which fails the
    // caller's comparison.
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShellLaunchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder_.Path().empty()); }
    std::filesystem::path Path(const std::string& name) const {
        return std::filesystem::path(folder_.Path()) / name;
    }
    TempFolder folder_;
};

TEST_F(ShellLaunchTest, ArgumentsReachTheProgramUnchanged) {
    WriteRecorder(Path("recorder"));
    // The first element is the program itself and isn't part of the recorded output. The others
    // hold blanks and shell characters, which a shell in between would split or carry out.
    const std::vector<std::u16string> arguments = {U(Path("recorder").string()), u"a b",
                                                   u"$(touch pwned);x", u"|&>", u"caf\u00e9"};
    EXPECT_EQ(LaunchProgram(arguments), ERROR_SUCCESS);
    // One line for each argument shows that "a b" stayed whole, and U+00E9 arrives as the UTF-8
    // bytes C3 A9.
    EXPECT_EQ(WaitForOutput(Path("recorder")), "a b\n$(touch pwned);x\n|&>\ncaf\xC3\xA9\n");
    EXPECT_FALSE(std::filesystem::exists(Path("pwned")));
}

// The children of this process that run (or ran, and were not reaped) the named program.
int ChildrenNamed(const std::string& name) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        // A process can end while the folder is being listed, and not every entry is a process, so
        // an entry that can't be read is skipped.
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        if (!in || !std::getline(in, stat)) {
            continue;
        }
        // "pid (comm) state ppid ...": the command name may hold blanks and parentheses.
        const std::size_t open = stat.find('(');
        // The last closing parenthesis ends the name, since the name itself may contain one.
        const std::size_t close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) {
            continue;
        }
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        long parent = 0;
        rest >> state >> parent;
        // A finished child that wasn't collected keeps its entry and parent here, so zombies are
        // counted too.
        if (parent == static_cast<long>(getpid()) &&
            stat.substr(open + 1, close - open - 1) == name) {
            ++count;
        }
    }
    return count;
}

// Started programs are collected when they end: no finished child stays behind as a
// zombie, although the caller never waits.
TEST_F(ShellLaunchTest, FinishedProgramsAreReaped) {
    // The system keeps only the first 15 bytes of a command name; these 13 fit, so the comparison
    // can be exact.
    const std::string name = "ondrel-reaped";
    std::ofstream(Path(name)) << "#!/bin/sh\nexit 3\n";
    std::filesystem::permissions(Path(name), std::filesystem::perms::owner_all);
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(LaunchProgram({U(Path(name).string())}), ERROR_SUCCESS);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Collection happens at some time after the exit, so the count is polled. The check after the
    // loop counts again and fails if the time ran out.
    while (ChildrenNamed(name) > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ChildrenNamed(name), 0);
}

TEST_F(ShellLaunchTest, LaunchFailures) {
    EXPECT_EQ(LaunchProgram({}), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(LaunchProgram({u""}), ERROR_INVALID_PARAMETER);
    // The length is given because the text would otherwise end at the inner NUL. A program's
    // arguments end at the first NUL, so this one would arrive cut to "a".
    EXPECT_EQ(LaunchProgram({u"true", std::u16string(u"a\0b", 3)}), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(LaunchProgram({U(Path("missing").string())}), ERROR_FILE_NOT_FOUND);
    // A name without a slash is searched for on PATH; not being found there gives the same error
    // as a missing path.
    EXPECT_EQ(LaunchProgram({u"ondrel-no-such-program"}), ERROR_FILE_NOT_FOUND);
    // The file exists but gets no execute permission, which is told apart from a missing file.
    std::ofstream(Path("plain")) << "not a program";
    EXPECT_EQ(LaunchProgram({U(Path("plain").string())}), ERROR_ACCESS_DENIED);
}

TEST_F(ShellLaunchTest, RunProgramWaitsAndGivesTheExitCode) {
    // The script stores its first argument and ends with its second as the exit code.
    std::ofstream(Path("ends")) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.out\"\nexit $2\n";
    std::filesystem::permissions(Path("ends"), std::filesystem::perms::owner_all);
    const struct {
        const char16_t* code;
        DWORD exitCode;
    } cases[] = {{u"0", 0}, {u"183", 183}};
    for (const auto& c : cases) {
        // 99 is none of the expected codes, so a match shows that the call has written the result.
        DWORD exitCode = 99;
        EXPECT_EQ(RunProgram({U(Path("ends").string()), u"a \"b\"", c.code}, exitCode),
                  ERROR_SUCCESS);
        EXPECT_EQ(exitCode, c.exitCode);
        // It has ended: what it wrote is there at once.
        std::ifstream in(Path("ends").string() + ".out");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a \"b\"");
    }
    DWORD exitCode = 99;
    EXPECT_EQ(RunProgram({U(Path("missing").string())}, exitCode), ERROR_FILE_NOT_FOUND);
    // A program that can't be started still sets the exit code, to 0, so the returned error has to
    // be checked first.
    EXPECT_EQ(exitCode, 0u);
}

TEST_F(ShellLaunchTest, RunProgramCanKeepTheTailOfTheStandardError) {
    // 3000 lines of 10 bytes on standard error, then a last line, and nothing on output.
    std::ofstream(Path("talks"))
        << "#!/bin/sh\ni=0\nwhile [ $i -lt 3000 ]; do echo 'noise line' >&2; i=$((i+1)); done\n"
           "echo 'last line' >&2\necho 'output'\nexit 7\n";
    std::filesystem::permissions(Path("talks"), std::filesystem::perms::owner_all);
    DWORD exitCode = 0;
    std::string errors;
    EXPECT_EQ(RunProgram({U(Path("talks").string())}, exitCode, errors), ERROR_SUCCESS);
    EXPECT_EQ(exitCode, 7u);
    // The script writes over 30000 bytes to standard error, of which only the last 4096 are kept.
    EXPECT_EQ(errors.size(), 4096u);
    // The last two lines with their line ends are 11 + 10 = 21 bytes, so the kept part runs to the
    // very end.
    EXPECT_EQ(errors.substr(errors.size() - 21), "noise line\nlast line\n");
    EXPECT_EQ(errors.find("output"), std::string::npos);
}

// The opener is found on PATH; a recorder in its place shows that it gets one argument.
TEST_F(ShellLaunchTest, UrlsAndDocumentsGoToTheOpenerAsOneArgument) {
    WriteRecorder(Path(kShellOpener));
    // The test's folder comes first so that the recorder is found before a real opener. The system
    // folders stay because the recorder itself needs mv.
    ScopedEnvironment path("PATH", folder_.Path() + ":/usr/bin:/bin");
    const struct {
        std::u16string target;
        bool document;
        std::string argument;
    } kCases[] = {
        {u"https://example.org/a?b=$(x);c&d", false, "https://example.org/a?b=$(x);c&d"},
        {u"www.example.org", false, "http://www.example.org"},
        {u"TELNET://host:23", false, "TELNET://host:23"},
        {U(Path("recorder").string()), true, Path("recorder").string()},
    };
    WriteRecorder(Path("recorder"));
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.argument);
        // Without this, the wait below would find the previous case's file and return its text at
        // once.
        std::filesystem::remove(Path(std::string(kShellOpener) + ".out"));
        EXPECT_EQ(c.document ? OpenDocument(c.target) : OpenUrl(c.target), ERROR_SUCCESS);
        EXPECT_EQ(WaitForOutput(Path(kShellOpener)), c.argument + "\n");
    }
}

TEST_F(ShellLaunchTest, RefusedTargets) {
    // The reasons differ: a scheme that isn't accepted, a leading dash that the opener could take
    // for an option, a blank inside, or no host after the prefix.
    for (std::u16string_view url : {u"javascript:alert(1)", u"file:///etc/passwd", u"-x http://a/",
                                    u"http://a b/", u"http://", u"", u"www."}) {
        SCOPED_TRACE(FromUtf16(url, CP_UTF8));
        // The check and the call must agree, so a caller can ask beforehand whether an address
        // will be accepted.
        EXPECT_FALSE(IsOpenableUrl(url));
        EXPECT_EQ(OpenUrl(url), ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(OpenDocument(U(Path("missing.pdf").string())), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(OpenDocument(u""), ERROR_INVALID_PARAMETER);
}

TEST(CommandLineToArgvTest, PlatformRules) {
    const struct {
        std::u16string_view line;
        std::vector<std::u16string> arguments;
    } kCases[] = {
        {u"", {}},
        {u"  \t ", {}},
        {u"prog", {u"prog"}},
        {u"prog a  b\tc", {u"prog", u"a", u"b", u"c"}},
        {u"\"C:\\Program Files\\x.exe\" arg", {u"C:\\Program Files\\x.exe", u"arg"}},
        {u"c:\\dir\\prog \"a b\" c\\d", {u"c:\\dir\\prog", u"a b", u"c\\d"}},
        {u"p a\\\\\"b c\"", {u"p", u"a\\b c"}},
        {u"p a\\\"b", {u"p", u"a\"b"}},
        {u"p \"a\"\"b\"", {u"p", u"a\"b"}},
        {u"p \"\"", {u"p", u""}},
        {u"p \"open", {u"p", u"open"}},
    };
    // Backslashes count as escapes only before a quote: two and a quote give one backslash and
    // open or close the quoting, one and a quote give a plain quote, and those in "c\d" stay.
    // Inside quotes a doubled quote gives one. An empty pair still makes an argument, and an open
    // quote runs to the end of the line.
    for (const auto& c : kCases) {
        SCOPED_TRACE(FromUtf16(c.line, CP_UTF8));
        EXPECT_EQ(CommandLineToArgvW(c.line), c.arguments);
    }
}

TEST_F(ShellLaunchTest, FinalPathResolvesLinks) {
    std::ofstream(Path("target.txt")) << "x";
    std::filesystem::create_symlink(Path("target.txt"), Path("link.txt"));
    const HANDLE file = CreateFileW(U(Path("link.txt").string()).c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The temporary folder may itself lie behind a link, so the expected path is resolved too.
    const std::u16string expected = U(std::filesystem::canonical(Path("target.txt")).string());
    EXPECT_EQ(GetFinalPathName(file), expected);
    char16_t small[4];
    // When the buffer is too small the result is the size needed, with the NUL; on success it is
    // the length without it. The two differ by one, so a result below the buffer size means
    // success.
    EXPECT_EQ(GetFinalPathNameByHandleW(file, small, 4, FILE_NAME_NORMALIZED), expected.size() + 1);
    std::vector<char16_t> buffer(expected.size() + 1);
    EXPECT_EQ(GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                        FILE_NAME_NORMALIZED),
              expected.size());
    EXPECT_EQ(std::u16string(buffer.data()), expected);
    CloseHandle(file);
    // The path is looked up through the handle, so after closing there is only an empty text and
    // the last error.
    EXPECT_EQ(GetFinalPathName(file), u"");
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
}  // namespace platform
