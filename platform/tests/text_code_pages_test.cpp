// Tests of the table of code pages: which pages are valid, and the ANSI code page chosen
// by ONDREL_ACP or the user's locale (by their functions, and in a child process of this
// test program, since GetACP reads the environment only once).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/code_page_codec.h"
#include "platform/locale_codesets.h"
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
        {nullptr, 0},
        {"", 0},
        {"1251", 1251},
        {"437", 437},
        {"20866", 20866},
        {"932", 932},
        {"65001", 65001},
        {"01251", 1251},
        {"0", 0},
        {"1", 0},
        {"12345", 0},
        {"1251x", 0},
        {" 1251", 0},
        {"-1251", 0},
        {"+1251", 0},
        {"66788", 0},
        {"99999999999999999999999", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(none)");
        EXPECT_EQ(AnsiCodePageFromSetting(c.value), c.codePage);
    }
}

TEST(TextCodePages, AnsiCodePageOfLocale) {
    struct Case {
        const char* locale;
        UINT codePage;
    };
    const Case cases[] = {
        {"C", 1252},
        {"POSIX", 1252},
        {"", 1252},
        {nullptr, 1252},
        {"C.UTF-8", 65001},
        {"en_US.UTF-8", 65001},
        {"de_DE.utf8", 65001},
        {"sr_RS.UTF-8@latin", 65001},
        {"ru_RU.KOI8-R", 20866},
        {"ru_RU.CP1251", 1251},
        {"be_BY.windows-1251", 1251},
        {"el_GR.ISO-8859-7", 28597},
        {"de_DE.ISO-8859-15@euro", 28605},
        {"ja_JP.eucJP", 932},
        {"ja_JP.SJIS", 932},
        {"zh_CN.GB2312", 936},
        {"ko_KR.EUC-KR", 949},
        {"zh_TW.Big5", 950},
        // Character sets without a page, or pages iconv lacks.
        {"xx_XX.NO-SUCH-SET", 1252},
        {"xx_XX.CP12345", 1252},
        {"xx_XX.ISO-8859-99", 1252},
        // A name without a character set that is not installed.
        {"xx_XX", 1252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale ? c.locale : "(none)");
        EXPECT_EQ(AnsiCodePageOfLocale(c.locale), c.codePage);
    }
}

// Run only as a child of the test below, with ONDREL_ACP and ONDREL_TEST_EXPECTED_ACP set.
TEST(TextCodePagesChild, DISABLED_AnsiCodePageFromEnvironment) {
    const char* expected = std::getenv("ONDREL_TEST_EXPECTED_ACP");
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)));
    EXPECT_EQ(ToUtf16("\xC0", CP_ACP), ToUtf16("\xC0", static_cast<UINT>(std::atoi(expected))));
}

// The child runs with ONDREL_ACP set to `setting` and its locale chosen by LANG alone.
int RunChildWithAnsiSetting(const std::string& setting, const std::string& lang, UINT expected) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        bool kept = !variable.starts_with("GTEST_");
        for (std::string_view replaced : {"ONDREL_ACP=", "LC_ALL=", "LC_CTYPE=", "LANG="}) {
            kept = kept && !variable.starts_with(replaced);
        }
        if (kept) {
            environment.emplace_back(variable);
        }
    }
    environment.push_back("ONDREL_ACP=" + setting);
    environment.push_back("LANG=" + lang);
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
        const char* lang;
        UINT expected;
        bool childPasses;
    };
    const Case cases[] = {
        {"1251", "C.UTF-8", 1251, true},
        {"not a page", "C", 1252, true},
        {"12345", "C", 1252, true},
        // Without a valid setting the locale decides.
        {"", "C.UTF-8", 65001, true},
        {"not a page", "C.UTF-8", 65001, true},
        {"", "ru_RU.KOI8-R", 20866, true},
        {"", "POSIX", 1252, true},
        // Shows that the child really runs its check.
        {"1251", "C", 1252, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << " " << c.lang << " " << c.expected);
        const int status = RunChildWithAnsiSetting(c.setting, c.lang, c.expected);
        ASSERT_NE(status, -1);
        EXPECT_EQ(status == 0, c.childPasses);
    }
}

}  // namespace
}  // namespace platform
