// Parsing the utility's command line.
#include "migrate/command_line_info.h"

#include <array>

#include "platform/text.h"

namespace {

// Turns the arguments into folders, a product number and a registry flag, then chooses a migrator
// from them. Parse hands the arguments to ParseParam one by one, and parseState carries over
// whether the next one must be a folder; an error ends the parsing. ChooseMigrator does not look
// at parseState, so it cannot tell an invalid command line from a valid one.
enum class Switch { None, Product, Config, NoRegistry };

struct SwitchName {
    const char16_t* name;
    Switch kind;
};

constexpr std::array<SwitchName, 4> kSwitches{{
    {u"Ondrel", Switch::Product},
    {u"Quelltern-config", Switch::Config},
    {u"Ondrel-config", Switch::Config},
    {u"noregedit", Switch::NoRegistry},
}};

Switch RecogniseSwitch(const std::u16string& argument) {
    // A lone '/' or '-' is too short for a switch and stays a plain value.
    if (argument.size() < 2 || (argument[0] != u'/' && argument[0] != u'-')) {
        return Switch::None;
    }
    const std::u16string name = argument.substr(1);
    for (const SwitchName& known : kSwitches) {
        if (platform::CompareNoCase(name, known.name) == 0) {
            return known.kind;
        }
    }
    return Switch::None;
}

}  // namespace

void CommandLineInfo::Parse(const std::vector<std::u16string>& arguments) {
    for (const std::u16string& argument : arguments) {
        if (parseState == kError) {
            return;
        }
        ParseParam(argument);
    }
    if (parseState == kExpectSource) {
        parseState = kError;
    }
}

void CommandLineInfo::ParseParam(const std::u16string& argument) {
    const Switch kind = RecogniseSwitch(argument);
    // This comes before the switch takes effect, so in "-Ondrel-config -noregedit" the registry
    // flag stays unchanged.
    if (kind != Switch::None && parseState == kExpectSource) {
        parseState = kError;
        return;
    }
    switch (kind) {
        case Switch::Product:
            product = 3;
            return;
        case Switch::Config:
            parseState = kExpectSource;
            return;
        case Switch::NoRegistry:
            updateRegistry = false;
            return;
        case Switch::None:
            break;
    }
    // A folder awaited by a config switch is taken first, so "-Ondrel-config a b" makes a the
    // source and b the destination.
    if (parseState == kExpectSource) {
        sourceFolder = argument;
        parseState = kReady;
    } else if (destinationFolder.empty()) {
        destinationFolder = argument;
    } else {
        parseState = kError;
    }
}

MigratorChoice ChooseMigrator(const CommandLineInfo& info, bool terminalInstalled) {
    // The product is tested first, so it gives the wizard even when both folders are set.
    if (info.product == 3) {
        return MigratorChoice::Wizard;
    }
    if (!info.sourceFolder.empty() && !info.destinationFolder.empty() && terminalInstalled) {
        return MigratorChoice::Silent;
    }
    return MigratorChoice::Wizard;
}
