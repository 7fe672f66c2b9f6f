// A stand-in for the migration utility in the tests of RunMigrate and the redirect check:
// it writes each argument it was given, one per line, into the file named by
// FAKE_MIGRATE_LOG; when FAKE_MIGRATE_OLD_FOLDER and FAKE_MIGRATE_NEW_FOLDER are set it
// leaves the redirect in the old folder ("YLTRedirect.ini" with "New Config Path") as the
// real utility does; it writes FAKE_MIGRATE_ERRORS on its standard error and exits with
// FAKE_MIGRATE_EXIT (0 when unset).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (const char* log = std::getenv("FAKE_MIGRATE_LOG")) {
        std::ofstream out(log, std::ios::binary);
        for (int i = 1; i < argc; ++i) {
            out << argv[i] << '\n';
        }
    }
    const char* oldFolder = std::getenv("FAKE_MIGRATE_OLD_FOLDER");
    const char* newFolder = std::getenv("FAKE_MIGRATE_NEW_FOLDER");
    if (oldFolder != nullptr && newFolder != nullptr) {
        std::ofstream redirect(std::string(oldFolder) + "/YLTRedirect.ini", std::ios::binary);
        redirect << "S:\"New Config Path\"=" << newFolder << "\r\n";
    }
    if (const char* errors = std::getenv("FAKE_MIGRATE_ERRORS")) {
        std::fputs(errors, stderr);
    }
    const char* exitCode = std::getenv("FAKE_MIGRATE_EXIT");
    return exitCode != nullptr ? std::atoi(exitCode) : 0;
}
