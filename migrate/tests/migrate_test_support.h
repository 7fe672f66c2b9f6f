// Test support of the utility: a scratch folder with a private registry and runtime folder,
// small file helpers, the real program run from a program folder of the test's own
// (beside a protocol plug-in and a terminal program that counts as installed), and a
// destination that records reports.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "foundation/interfaces.h"
#include "foundation/report_destination.h"
#include "platform/registry/tests/registry_fixture.h"
#include "platform/tests/scoped_environment.h"
#include "platform/tests/temp_folder.h"

class MigrateTest : public ::testing::Test {
protected:
    MigrateTest();

    // `relative` below the scratch folder.
    std::string Native(const std::string& relative) const;
    YUnicodeString Path(const std::string& relative) const;
    void WriteBytes(const std::string& relative, const std::string& bytes) const;
    std::string ReadBytes(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    // A configuration folder of the older edition: "Global.ini" with the given lines and
    // one session file per entry ("Sessions/<name>.ini").
    void MakeOlderFolder(const std::string& relative, const std::string& globalLines = "");
    // "Global.ini" of a folder with "Migration Status v3.1" set.
    void MarkStatus(const std::string& relative, unsigned status) const;
    // The "Config Path" of HKEY_CURRENT_USER "SOFTWARE\Yorlith\<key>", or "".
    std::string Pointer(const char16_t* key) const;

    TempFolder folder_;
    PrivateRegistry registry_;
    ScopedEnvironment runtime_;
};

// What one run of the program answered.
struct MigrateRun {
    int status = -1;
    std::string errorOutput;  // everything written on standard error
};

// The program folder of the program tests: a copy of migrate, "run_migrate" (the library's
// RunMigrate in a program), the test plug-in "SSH2.so" and a "Quelltern" that counts as the
// installed terminal program (optional).
std::string MakeProgramFolder(const std::string& folder, bool withTerminal);
// Runs `program` with the arguments, without a display, and waits for it.
MigrateRun RunProgram(const std::string& program, const std::vector<std::string>& arguments);

// Records the text of every report of the topics it is given.
class RecordingDestination : public YReportMessageDestination {
public:
    explicit RecordingDestination(std::initializer_list<platform::LONG> topics);
    ~RecordingDestination() override;
    void OnReport(IReportMessageParams* report) override;
    void OnLogEvent(ILogEvent*) override {}
    std::vector<std::string> Texts();

private:
    std::mutex lock_;
    std::vector<std::string> texts_;
};
