// The utility's command line.
//
// A switch is '/' or '-' followed by one of the known names, compared without regard to
// case: "Ondrel" (the wizard for product 3), "Quelltern-config" and "Ondrel-config" (the
// next argument is the source folder), "noregedit" (leave the registry pointer alone).
// Any other argument, an absolute path such as "/srv/old" included, is a plain value: the
// folder of a config switch, or the destination when it is the only other one. A switch
// where a folder is expected, a config switch without its folder and a second
// destination make the command line invalid.
#pragma once

#include <string>
#include <vector>

class CommandLineInfo {
public:
    // The parse states.
    static constexpr int kReady = 0;
    static constexpr int kExpectSource = 2;
    static constexpr int kError = -1;

    // Parses the arguments after the program's name.
    void Parse(const std::vector<std::u16string>& arguments);

    int parseState = kReady;
    int product = 0;
    std::u16string sourceFolder;
    std::u16string destinationFolder;
    bool updateRegistry = true;

private:
    void ParseParam(const std::u16string& argument);
};

// Which migrator a parsed command line asks for.
enum class MigratorChoice { Wizard, Silent };
// The product switch gives the wizard; both folders with the terminal program installed
// give the silent migrator; otherwise the wizard.
MigratorChoice ChooseMigrator(const CommandLineInfo& info, bool terminalInstalled);
