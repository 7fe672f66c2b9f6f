// Tests of the table of code pages: which pages are valid, and the ANSI code page chosen
// by ONDREL_ACP (by its parsing function, and in a child process of this test program,
// since GetACP reads the variable only once).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/code_page_codec.h"
#include "platform/text.h"

extern char** environ;

namespace platform {
namespace {

TEST(TextCodePages, Validity) {
    for (UINT valid : {437u, 850u, 866u, 1250u, 1251u, 1252u, 1253u, 20127u, 20866u, 28591u, 28595u,
                       28605u, 932u, 936u, 949u, 950u, CP_UTF8}) {
        EXPECT_TRUE(IsValidCodePage(valid)) << valid;
    }
    // CP_ACP and CP_OEMCP are stand-ins, not pages. 1361 (two-byte) and 930 (shifting
    // between one and two bytes) are pages iconv knows that are not in the table of
    // multi-byte pages; they must not be taken for single-byte ones.
    for (UINT invalid :
         {CP_ACP, CP_OEMCP, 2u, 12345u, 28602u, 1361u, 930u, 65000u, 65536u + 1252u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(IsValidCodePage(invalid)) << invalid;
    }
}

TEST(TextCodePages, OemCodePageIs437) {
    EXPECT_EQ(GetOEMCP(), 437u);
}

TEST(TextCodePages, AnsiCodePageSetting) {
    struct Case {
        const char* value;
        UINT codePage;
    };
    const Case cases[] = {
        {nullptr, 1252},
        {"", 1252},
        {"1251", 1251},
        {"437", 437},
        {"20866", 20866},
        {"932", 932},
        {"65001", 65001},
        {"01251", 1251},
        {"0", 1252},
        {"1", 1252},
        {"12345", 1252},
        {"1251x", 1252},
        {" 1251", 1252},
        {"-1251", 1252},
        {"+1251", 1252},
        {"66788", 1252},
        {"99999999999999999999999", 1252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(none)");
        EXPECT_EQ(AnsiCodePageFromSetting(c.value), c.codePage);
    }
}

// Run only as a child of the test below, with ONDREL_ACP and ONDREL_TEST_EXPECTED_ACP set.
TEST(TextCodePagesChild, DISABLED_AnsiCodePageFromEnvironment) {
    const char* expected = std::getenv("ONDREL_TEST_EXPECTED_ACP");
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)));
    EXPECT_EQ(ToUtf16("\xC0", CP_ACP), ToUtf16("\xC0", static_cast<UINT>(std::atoi(expected))));
}

int RunChildWithAnsiSetting(const std::string& setting, UINT expected) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        if (!variable.starts_with("ONDREL_ACP=") && !variable.starts_with("GTEST_")) {
            environment.emplace_back(variable);
        }
    }
    environment.push_back("ONDREL_ACP=" + setting);
    environment.push_back("ONDREL_TEST_EXPECTED_ACP=" + std::to_string(expected));
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=TextCodePagesChild.*";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {program.data(), filter.data(), disabled.data(), nullptr};
    // The child's report would read as this program's own; only its exit status counts.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&quiet, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST(TextCodePages, AnsiCodePageIsReadFromTheEnvironment) {
    struct Case {
        const char* setting;
        UINT expected;
        bool childPasses;
    };
    const Case cases[] = {
        {"1251", 1251, true},
        {"not a page", 1252, true},
        {"12345", 1252, true},
        // Shows that the child really runs its check.
        {"1251", 1252, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << " " << c.expected);
        const int status = RunChildWithAnsiSetting(c.setting, c.expected);
        ASSERT_NE(status, -1);
        EXPECT_EQ(status == 0, c.childPasses);
    }
}

}  // namespace
}  // namespace platform
