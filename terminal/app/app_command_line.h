// CommandLine: the first layer of the program's command line, read by start-up before
// anything else, and by a window for the command line another start hands over. It knows
// every switch of both layers (so that a value is never taken for a switch of either), and
// takes out the configuration folder ("/F", unless a URL is given), the menu and toolbar
// file ("/MENU_TOOLBAR") and the script arguments ("/ARG", repeatable, in order). Start-up
// takes "/T", "/EXPORT", "/IMPORT", "/TIME" and "/TRACE" (the trace file on) out itself; what
// remains goes to the second layer (TermCommandLine).
#pragma once

#include <string>
#include <vector>

#include "foundation/command_line.h"

class CommandLine : public YCommandLine {
public:
    CommandLine();

    // YCommandLine::Parse, then "/MENU_TOOLBAR" and every "/ARG" with its value. False with
    // the report filled (0xE1040039 naming the switch) when a switch lacks its value; a
    // value "/arg" (any case) counts as missing.
    bool Parse(const char16_t* commandLine, IReportMessageParams& report) override;

    const YUnicodeString& GetMenuToolbarName() const { return menuToolbar_; }
    // The "/ARG" values, in order.
    std::vector<std::u16string> GetScriptArguments() const { return arguments_; }

private:
    bool ExtractArguments(IReportMessageParams& report);

    YUnicodeString menuToolbar_;
    std::vector<std::u16string> arguments_;
};
