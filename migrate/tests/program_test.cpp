// The program migrate run as its callers run it: the outcome of each kind of run as exit
// status and standard-error line, the single-instance lock held by flock(1), and a whole
// silent migration of an older configuration folder.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "linkdesk/messages.h"
#include "migrate/tests/migrate_test_support.h"

// Runs the utility as a child process and judges it by what a caller can see: the exit status, the
// last line on standard error, and the files and records left behind. The tests lay out folders
// through the fixture, take a program path from Program and start it with RunProgram; LastLine
// then picks out the reported code. RunTool starts outside tools, flock to hold the lock and diff
// to compare trees. The final test starts run_migrate instead, so the library's reading of the
// utility's answer is covered as well.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// One trailing newline is dropped before the search for the line's start. For "a\nb\n" end becomes
// 3, the search back from index 2 finds the newline at 1, and one character from index 2 is
// returned: "b". Empty text gives an empty line.
std::string LastLine(const std::string& text) {
    const std::size_t end = text.size() > 0 && text.back() == '\n' ? text.size() - 1 : text.size();
    // The guard keeps end - 1 from wrapping when end is 0.
    const std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1));
}

// Runs a command to completion (diff, flock), its output thrown away: its exit status.
int RunTool(std::vector<std::string> arguments) {
    // The pointers lead into the by-value argument strings, which must stay alive and unchanged
    // until the spawn has returned.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // The spawn call finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // With -1 WIFEXITED is false, so a tool that could not be started yields -1 rather than a
    // false 0.
    int status = -1;
    // The p variant searches PATH, so callers may pass a bare name such as "diff".
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        waitpid(child, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    // A child ended by a signal also gives -1, which no exit status from 0 to 255 can be mistaken
    // for.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MigrateProgramTest : public MigrateTest {
protected:
    // The two variants get folders of different names, so one test could hold both side by side.
    std::string Program(bool withTerminal) {
        return MakeProgramFolder(Native(withTerminal ? "bin" : "bin-alone"), withTerminal);
    }
};

// The exit status is too narrow for a 32-bit code: four different refusals all end with 1, and
// only the line on standard error tells them apart.
TEST_F(MigrateProgramTest, EachOutcomeGivesItsStatusAndItsFullCode) {
    MakeOlderFolder("old");
    MarkStatus("migrated", 2);
    const std::string program = Program(true);
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        const char* line;
    } const cases[] = {
        {"bad command line", {"/srv/a", "/srv/b"}, 1, "migrate: code 0xE10D0019"},
        {"missing source",
         {"-Ondrel-config", Native("nowhere"), Native("new")},
         1,
         "migrate: code 0xE10D0004"},
        {"destination inside the source",
         {"/Ondrel-config", Native("old"), Native("old/sub")},
         1,
         "migrate: code 0xE10D0003"},
        {"migrated destination",
         {"/Ondrel-config", Native("old"), Native("migrated")},
         1,
         "migrate: code 0xE10D0002"},
        {"the wizard without a display", {Native("new")}, 2, "migrate: code 0x00000002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MigrateRun run = RunProgram(program, c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(LastLine(run.errorOutput), c.line);
    }
    // The refusal has to come before the destination is created, or a rejected run would leave a
    // folder inside the source.
    EXPECT_FALSE(Exists("old/sub"));
}

TEST_F(MigrateProgramTest, ASecondInstanceWhileTheLockIsHeldEndsWith183) {
    MakeOlderFolder("old");
    const std::string program = Program(true);
    // The lock file of the runtime folder, held by flock(1) around the second run.
    const MigrateRun first = RunProgram(program, {"/srv/a", "/srv/b"});
    // This run is refused for its command line, yet it has already made the lock file that flock
    // needs below.
    ASSERT_EQ(first.status, 1);
    const std::string lock = Native("run/ondrel/lock.Yorlith%0020Migrator");
    ASSERT_TRUE(fs::exists(lock));
    // The folders are valid, so only the held lock can stop this run. flock hands on the status of
    // the command it ran; its own status for a lock it cannot get is 1, so 183 comes from the
    // utility.
    const int status = RunTool(
        {"flock", "--nonblock", lock, program, "/Ondrel-config", Native("old"), Native("new")});
    EXPECT_EQ(status, 183);
    EXPECT_FALSE(Exists("new"));
}

TEST_F(MigrateProgramTest, ASilentRunCopiesRecordsAndRewritesTheFolder) {
    const std::string old = Native("old");
    // The second path starts with the source's text but belongs to a sibling, old2. It must
    // survive unchanged, which proves that paths are matched at a folder boundary and not as bare
    // text.
    MakeOlderFolder("old", "S:\"Last Script Run\"=" + old + "/scripts/login.vbs\r\n" +
                               "S:\"HTTP Browser Application\"=" + old + "2/browser\r\n");
    WriteBytes("old/Sessions/host.ini",
               "S:\"Protocol Name\"=SSH2\r\nD:\"Is Session\"=00000001\r\n"
               "S:\"Log Filename\"=" +
                   old + "/logs/host.log\r\n");
    // No loaded plug-in serves this protocol, so the session is copied but its log path still
    // names the old folder.
    WriteBytes("old/Sessions/odd.ini",
               "S:\"Protocol Name\"=Kermit\r\nD:\"Is Session\"=00000001\r\n"
               "S:\"Log Filename\"=" +
                   old + "/logs/odd.log\r\n");
    WriteBytes("old/Keymaps/Vt.key", "keys\r\n");
    WriteBytes("outside/secret.txt", "not part of the configuration\r\n");
    // A copy that followed this link would pull the outside file into the new folder.
    fs::create_directory_symlink(Native("outside"), Native("old/linked"));
    const std::string program = Program(true);

    // The trailing separator on the source must not spoil the path rewriting checked below.
    const MigrateRun run = RunProgram(program, {"/Ondrel-config", old + "/", Native("new")});
    EXPECT_EQ(run.status, 0) << run.errorOutput;
    EXPECT_EQ(LastLine(run.errorOutput), "migrate: code 0x00000000");

    // The copy: links stay links, the rest is the source apart from the rewritten files.
    EXPECT_TRUE(fs::is_symlink(Native("new/linked")));
    EXPECT_FALSE(Exists("new/secret.txt"));
    // diff returns 0 only when it finds no difference. The -x names are left out wherever they
    // occur in the tree, and --no-dereference compares links as links. Vt.key and odd.ini stay in
    // the comparison.
    EXPECT_EQ(RunTool({"diff", "-r", "--no-dereference", "-x", "Global.ini", "-x", "host.ini", "-x",
                       "MigrateLog.txt", "-x", "Color Schemes.ini", "-x", "YLTRedirect.ini", old,
                       Native("new")}),
              0);
    const std::string global = ReadBytes("new/Global.ini");
    EXPECT_NE(global.find("\"Last Script Run\"=" + Native("new") + "/scripts/login.vbs"),
              std::string::npos);
    EXPECT_NE(global.find("\"HTTP Browser Application\"=" + old + "2/browser"), std::string::npos);
    EXPECT_NE(global.find("\"Migration Status v3.1\"=00000002"), std::string::npos);
    EXPECT_NE(ReadBytes("new/Sessions/host.ini").find(Native("new") + "/logs/host.log"),
              std::string::npos);
    EXPECT_EQ(ReadBytes("new/Sessions/odd.ini"), ReadBytes("old/Sessions/odd.ini"));

    // The log: UTF-8 with its mark, the steps in order, ending with an empty line pair.
    const std::string log = ReadBytes("new/MigrateLog.txt");
    EXPECT_EQ(log.substr(0, 3), "\xEF\xBB\xBF");
    // The wizard's live log has a line naming the log file; the file itself must not.
    EXPECT_EQ(log.find("Log file:"), std::string::npos);
    const std::string steps[] = {
        "Ondrel/Quelltern Migration Started\r\n",
        "Copying configuration files from ",
        "\r\nMigrating global configuration:\r\n",
        "Changed last script run path from ",
        "\r\nMigrating session database:\r\n",
        "Migrating session: host\r\n",
        "Changed log file path from ",
        "Skipping migration of session 'odd': invalid protocol 'Kermit'\r\n",
        "\r\nMigration finished successfully.\r\n"};
    // Each search starts where the last match was found, so a step logged too early is not found.
    // A missing step leaves the position alone, and the later ones are still checked.
    std::size_t at = 0;
    for (const std::string& step : steps) {
        const std::size_t found = log.find(step, at);
        EXPECT_NE(found, std::string::npos) << step;
        at = found == std::string::npos ? at : found;
    }
    EXPECT_EQ(log.substr(log.size() - 4), "\r\n\r\n");

    // The records: the pointer of the installed terminal and the redirect in the source.
    EXPECT_EQ(Pointer(u"Quelltern"), Native("new"));
    EXPECT_NE(ReadBytes("old/YLTRedirect.ini").find("\"New Config Path\"=" + Native("new")),
              std::string::npos);
}

// The switch stands between the two folders here, so it also shows that options are accepted after
// a path.
TEST_F(MigrateProgramTest, WithoutRegistryEditsOnlyTheRedirectIsWritten) {
    MakeOlderFolder("old");
    const MigrateRun run =
        RunProgram(Program(true), {"/Ondrel-config", Native("old"), "/NoRegEdit", Native("new")});
    EXPECT_EQ(run.status, 0) << run.errorOutput;
    EXPECT_EQ(Pointer(u"Quelltern"), "");
    EXPECT_EQ(Pointer(u"Ondrel"), "");
    EXPECT_NE(ReadBytes("old/YLTRedirect.ini").find(Native("new")), std::string::npos);
}

}  // namespace

namespace {

TEST_F(MigrateProgramTest, ALockThatCannotBeMadeIsAFailureNotASuccess) {
    // No usable runtime folder: one that others may read, and a temp folder that is a file.
    fs::create_directories(Native("shared"));
    // Read access for group and others is what makes this folder unfit to hold the lock.
    fs::permissions(Native("shared"), fs::perms::owner_all | fs::perms::group_read |
                                          fs::perms::others_read | fs::perms::others_exec);
    WriteBytes("not-a-folder", "");
    const std::string program = Program(true);
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", Native("shared"));
    const ScopedEnvironment temp("TMPDIR", Native("not-a-folder"));
    // The source was never created, yet the expected code is not the missing-source one: the lock
    // is tried before the folders are checked.
    const MigrateRun run = RunProgram(program, {"/Ondrel-config", Native("old"), Native("new")});
    EXPECT_EQ(run.status, 1);
    // rfind from position 0 tests for a prefix; the last four digits depend on the system's error
    // and are left open.
    EXPECT_EQ(LastLine(run.errorOutput).rfind("migrate: code 0x8007", 0), 0u) << run.errorOutput;
    EXPECT_NE(run.errorOutput.find("Yorlith Migrator failed to initialize."), std::string::npos);
    EXPECT_FALSE(Exists("new"));
}

// The library starts the real utility from its own program folder and reads its answer: a
// migration done, another instance running (the lock held), and a failure with its full code.
TEST_F(MigrateProgramTest, TheLibraryRunsTheUtilityAndReadsItsAnswer) {
    MakeOlderFolder("old");
    // run_migrate is started from the same folder as the utility, because the library looks for
    // migrate beside the running program.
    const std::string folder = fs::path(Program(true)).parent_path().string();
    const std::string runMigrate = folder + "/run_migrate";
    // Formats a code just as run_migrate prints it, with eight upper-case digits.
    const auto code = [](unsigned value) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", value);
        return std::string(text);
    };

    MigrateRun run = RunProgram(runMigrate, {"/Ondrel-config", Native("old"), Native("new")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(LastLine(run.errorOutput), "done");
    EXPECT_TRUE(Exists("new/Global.ini"));
    EXPECT_TRUE(Exists("new/MigrateLog.txt"));

    run = RunProgram(runMigrate, {"/srv/a", "/srv/b"});
    EXPECT_EQ(run.status, 1);
    // The insert is the utility's own code as a signed decimal: 0xE10D0019 is 3775725593, and less
    // 4294967296 that is -519241703. It is the code the same arguments gave when the utility was
    // run directly.
    EXPECT_EQ(LastLine(run.errorOutput), code(LDK_E_MIGRATE_EXIT_CODE) + " -519241703");

    const std::string lock = Native("run/ondrel/lock.Yorlith%0020Migrator");
    ASSERT_TRUE(fs::exists(lock));
    // flock would also end with 1 if it failed to get the lock, so the status alone proves little;
    // the code on standard error shows that run_migrate did run.
    run = RunProgram("/usr/bin/flock", {"--nonblock", lock, runMigrate, "/Ondrel-config",
                                        Native("old"), Native("other")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(LastLine(run.errorOutput), code(LDK_E_MIGRATE_ALREADY_RUNNING));
    EXPECT_FALSE(Exists("other"));
}

}  // namespace
