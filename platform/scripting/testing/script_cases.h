// Script cases as data: a file of small programs, each with the output it must write and the
// error it must end with, if any. The line language:
//
//     # a comment (outside a case's script)
//     case a name for the case
//       the script, each line indented by two spaces
//     output
//       each line Echo must write, indented by two spaces ("" for an empty line)
//     calls
//       each line of the test host's call log, in order
//     error 11 line 2: Division by zero
//
// "output", "calls" and "error" are each optional; a case without "output" must write
// nothing, one without "calls" is not checked for them, and one without "error" must end
// without one.
// Numbers in "error" are the language's in decimal, other scodes as 0x80040005; lines count
// from the script's first line. "$TEMP" in a script is a scratch folder of the case's own
// (removed after it), and its path reads "$TEMP" again in the output and the calls. The
// environment variable ONDREL_CASE_VALUE is "case value" while cases run.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace scripting_testing {

struct ScriptCase {
    std::string name;
    int fileLine = 0;  // where the case starts, for failure messages
    std::u16string script;
    std::vector<std::string> output;
    std::optional<std::vector<std::string>> calls;
    std::optional<std::string> error;  // as DescribeError writes it
};

// The cases of a file; an empty list with `problem` set when the file cannot be read or a
// line is not understood.
std::vector<ScriptCase> ReadScriptCases(const std::string& path, std::string* problem);

// The case files (*.txt) of a folder, in name order.
std::vector<std::string> ScriptCaseFiles(const std::string& folder);

}  // namespace scripting_testing
