// The library's side of a migration in a program folder of the tests' own: runs RunMigrate
// with the command line's arguments, as the program does when it finds an older
// configuration, and writes on standard error what the library made of the utility's
// answer: "done", or the report's code and inserts.
#include <cstdio>
#include <string>
#include <vector>

#include "linkdesk/config/config_folder.h"
#include "platform/module.h"
#include "platform/text.h"

int main(int argc, char** argv) {
    // The program's module: the program folder is where the library looks for migrate.
    static const char kInsideTheProgram = 0;
    platform::RegisterModule(u"run_migrate", &kInsideTheProgram, true, {});
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(platform::ToUtf16(argv[i], platform::CP_UTF8));
    }
    YReportMessageParams report;
    if (RunMigrate(arguments, false, report)) {
        std::fputs("done\n", stderr);
        return 0;
    }
    std::fprintf(stderr, "0x%08X", static_cast<unsigned>(report.GetCode()));
    for (int i = 0; i < report.GetInsertCount(); ++i) {
        std::fprintf(stderr, " %s",
                     platform::FromUtf16(report.GetInserts()[i], platform::CP_UTF8).c_str());
    }
    std::fputs("\n", stderr);
    return 1;
}
