// YCommandLine: splits a program's command line into arguments and takes its switches out
// one by one, and BuildCommandLine, which rebuilds that command line from argv.
//
// A switch is an argument whose first character is '-' or '/' and whose name (the rest) is
// one of the known switches; names compare without regard to case, so /f, -F and /F are
// the same switch. Any other argument is a value, so "/home/me/cfg" is a path and never a
// switch. The base class knows "/F", whose value names the configuration folder; each
// layer of a program adds its own switches with AddKnownSwitch before Parse, so that the
// value check of every switch sees all of them.
//
// A command line that carries a URL ("://" in an unquoted argument) is an invocation from
// outside: Parse takes no "/F" out of it, so a URL never chooses the configuration folder.
// The layers above still take their own switches out (a URL beside "/ARG" or "/T").
#pragma once

#include "foundation/array.h"
#include "foundation/interfaces.h"
#include "foundation/strings.h"
#include "platform/types.h"

class YCommandLine {
public:
    struct CommandArgument {
        YUnicodeString text;
        platform::BYTE quoted = 0;  // 1 when the argument was written in double quotes
    };

    YCommandLine();
    YCommandLine(const YCommandLine&) = delete;
    YCommandLine& operator=(const YCommandLine&) = delete;
    virtual ~YCommandLine();

    // Adds a known switch, given with its prefix ("/T"). False when the name is not of the
    // switch form (a '-' or '/' and at least one more character).
    bool AddKnownSwitch(const char16_t* name);

    // Resets the report to success, splits the text into arguments and, unless the command
    // line carries a URL, takes out "/F" (not required) into the configuration folder.
    // True on success, false with the report filled.
    virtual bool Parse(const char16_t* commandLine, IReportMessageParams& report);

    YUnicodeString GetConfigFolder() const { return configFolder_; }
    bool HasArguments() const { return !arguments_.IsEmpty(); }
    // True when the last Parse saw a URL: "/F" was not taken out then.
    bool IsUrlInvocation() const { return urlInvocation_; }
    // True when an argument is the named switch (given with its prefix).
    bool HasSwitch(const char16_t* name) const { return FindSwitch(name) >= 0; }
    // Empties the array and fills it with the texts of the arguments left, in order.
    void GetArguments(YArray<YUnicodeString>& arguments) const;

    // True when the text is a known switch; its leading '-' or '/' is removed then.
    bool StripSwitchPrefix(YUnicodeString& text) const;

    // Removes the first argument (quoted or not) that is the named switch ("/T" also
    // removes -t). False when the name is not a switch or no such argument is left.
    bool ExtractSwitch(const char16_t* name);

    // Takes out the named switch with the argument after it as its value:
    // - not present: true, or false (report at success) when required;
    // - the last argument: report 0xE1040039 with the name as written, false, nothing
    //   removed;
    // - followed by an unquoted known switch: the same report, only the switch removed;
    // - otherwise the value and the switch are removed and the result is true.
    // The report's code is set to 0 first and the value emptied.
    bool ExtractSwitchValue(const char16_t* name, YUnicodeString& value,
                            IReportMessageParams& report, bool required);

private:
    // True when the text is a prefix and the name of a known switch.
    bool IsKnownSwitch(const YUnicodeString& text) const;
    // The index of the first argument that is the named switch, or -1.
    int FindSwitch(const char16_t* name) const;
    void Split(const char16_t* commandLine);

    YArray<CommandArgument> arguments_{3, 2, 0};
    YArray<YUnicodeString> knownSwitches_{0, 2, 0};  // names without the prefix
    YUnicodeString configFolder_;
    bool urlInvocation_ = false;
};

// Rebuilds the command line of a program from main's argv (the arguments after the
// program name, UTF-8) so that YCommandLine::Parse splits it back into the same
// arguments. An argument that is empty, holds a space or starts with a double quote is
// written in double quotes, each quote inside as \"; any other argument is written as it
// is. False, with ERROR_INVALID_PARAMETER and `commandLine` empty, when an argument needs
// quotes but ends with a backslash: the splitter would read that backslash and the
// closing quote as an escaped quote, so no text splits back into it.
bool BuildCommandLine(int argc, const char* const* argv, YUnicodeString& commandLine);
