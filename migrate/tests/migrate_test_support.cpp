// Test support of the utility.
#include "migrate/tests/migrate_test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/report.h"
#include "migrate/migrate_module.h"
#include "migrate/profile_factory_helper.h"
#include "migrate/simple_router.h"
#include "platform/text.h"
#include "profile/registry_store.h"

// Gives each test a scratch folder and settings of its own, and runs the real program as a child
// process. The fixture points the runtime folder into the scratch folder and installs the router,
// message module and store factory getters; its helpers take paths relative to that folder.
// RunProgram starts a program with this environment, waits for it and returns its status and error
// output. RecordingDestination joins the program-wide router for its lifetime and keeps the texts
// of the topics it was given.
extern char** environ;

namespace fs = std::filesystem;

// The runtime folder's path is built from folder_, so folder_ must stay declared before runtime_
// in the class.
MigrateTest::MigrateTest() : runtime_("XDG_RUNTIME_DIR", folder_.Path() + "/run") {
    SetThreadReportMessageRouterGetter(GetMigrateRouter);
    SetDefaultReportModule(GetMigrateModule());
    SetProfileStoreFactoryGetter(GetDefaultProfileStoreFactory);
    fs::create_directories(folder_.Path() + "/run");
    // Replaces the mode with 0700, the access for the owner alone that the XDG specification asks
    // of a runtime folder.
    fs::permissions(folder_.Path() + "/run", fs::perms::owner_all);
}

std::string MigrateTest::Native(const std::string& relative) const {
    return relative.empty() ? folder_.Path() : folder_.Path() + "/" + relative;
}

YUnicodeString MigrateTest::Path(const std::string& relative) const {
    return YUnicodeString(platform::ToUtf16(Native(relative), platform::CP_UTF8).c_str());
}

void MigrateTest::WriteBytes(const std::string& relative, const std::string& bytes) const {
    fs::create_directories(fs::path(Native(relative)).parent_path());
    // Replaces an existing file. The temporary stream is closed at the end of the statement, so
    // the bytes can be read back at once.
    std::ofstream(Native(relative), std::ios::binary) << bytes;
}

std::string MigrateTest::ReadBytes(const std::string& relative) const {
    std::ifstream in(Native(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool MigrateTest::Exists(const std::string& relative) const {
    std::error_code error;
    // Looks at the link itself, so a dangling symbolic link still counts as existing. With the
    // error code passed in, a failed lookup gives false and does not throw.
    return fs::exists(fs::symlink_status(Native(relative), error));
}

void MigrateTest::MakeOlderFolder(const std::string& relative, const std::string& globalLines) {
    // The lines are appended as given, so each needs its own line ending.
    WriteBytes(relative + "/Global.ini", "S:\"Version\"=older\r\n" + globalLines);
}

void MigrateTest::MarkStatus(const std::string& relative, unsigned status) const {
    char line[64];
    // Eight hexadecimal digits padded with zeros: status 2 is written as 00000002.
    std::snprintf(line, sizeof line, "D:\"Migration Status v3.1\"=%08x\r\n", status);
    // The whole of Global.ini becomes this one line; anything written there before is lost.
    WriteBytes(relative + "/Global.ini", line);
}

std::string MigrateTest::Pointer(const char16_t* key) const {
    YRegistryStoreFactory factory(platform::HKEY_CURRENT_USER, u"SOFTWARE\\Yorlith");
    YProfileStore store(true, &factory);
    YProfileKey pointer(store.GetRootKey(), YUnicodeString(key));
    YUnicodeString folder;
    pointer.GetString(u"Config Path", folder);
    return platform::FromUtf16(ToU16View(folder), platform::CP_UTF8);
}

std::string MakeProgramFolder(const std::string& folder, bool withTerminal) {
    fs::create_directories(folder);
    const fs::path built(MIGRATE_TEST_PROGRAM_FOLDER);
    // Overwriting lets a test prepare the same folder more than once.
    fs::copy_file(MIGRATE_PROGRAM, folder + "/migrate", fs::copy_options::overwrite_existing);
    fs::copy_file(built / "SSH2.so", folder + "/SSH2.so", fs::copy_options::overwrite_existing);
    fs::copy_file(built / "run_migrate", folder + "/run_migrate",
                  fs::copy_options::overwrite_existing);
    if (withTerminal) {
        fs::copy_file(built / "Quelltern", folder + "/Quelltern",
                      fs::copy_options::overwrite_existing);
    }
    return folder + "/migrate";
}

MigrateRun RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    MigrateRun run;
    // A writable array, because mkstemp replaces the X characters in place with the name it chose.
    char errorFile[] = "/tmp/migrate-stderr-XXXXXX";
    const int errorDescriptor = mkstemp(errorFile);
    // The pointers refer to the caller's strings, which outlive the call; the casts only satisfy
    // the signature of posix_spawn. The list has to end with a null pointer.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // Set before the spawn, which passes on the current environment. The program treats an empty
    // DISPLAY like a missing one and opens no windows.
    const ScopedEnvironment noDisplay("DISPLAY", "");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errorDescriptor, STDERR_FILENO);
    pid_t child = 0;
    // If the program cannot be started, the status keeps its initial -1.
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        // A child killed by a signal is reported the way a shell does it, so signal 11 gives 139.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(errorDescriptor);
    // Read only after the child has ended, so the output is complete. Opening by name starts at
    // the beginning of the file.
    std::ifstream in(errorFile, std::ios::binary);
    run.errorOutput.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    unlink(errorFile);
    return run;
}

RecordingDestination::RecordingDestination(std::initializer_list<platform::LONG> topics)
    : YReportMessageDestination(u"Recording") {
    for (const platform::LONG topic : topics) {
        AddTopic(topic, u"recorded");
    }
    // Joins the router last, once the topics are set, because reports may arrive from then on.
    GetMigrateRouter()->AddDestination(this);
}

RecordingDestination::~RecordingDestination() {
    // Must happen before the members go; the router's lock makes this wait for a delivery running
    // on another thread.
    GetMigrateRouter()->RemoveDestination(this);
}

void RecordingDestination::OnReport(IReportMessageParams* report) {
    if (!HasTopic(report->GetTopic())) {
        return;
    }
    // Guards the list against a test that calls Texts while another thread is reporting.
    const std::lock_guard<std::mutex> guard(lock_);
    texts_.push_back(platform::FromUtf16(report->GetText(), platform::CP_UTF8));
}

std::vector<std::string> RecordingDestination::Texts() {
    const std::lock_guard<std::mutex> guard(lock_);
    // Returns a copy made under the lock, so the caller can walk it while more reports come in.
    return texts_;
}
