// Running a script in an engine as the program's script host does, for tests: a new engine,
// a recording site with the test host as the named items "host" and "ondrel", the engine
// started, the text parsed (which runs its global code), then its "main" called through the
// script dispatch when it defines one, and the engine closed. What the run wrote, called
// and reported comes back.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scripting/testing/recording_site.h"

namespace scripting_testing {

using EngineFactory = std::function<platform::HRESULT(platform::IActiveScript** engine)>;

struct ScriptRun {
    platform::HRESULT parsed = platform::S_OK;  // what ParseScriptText returned
    platform::HRESULT main = platform::S_OK;    // what calling "main" returned
    std::vector<std::string> output;
    std::vector<std::string> log;
    std::vector<ReportedError> errors;
};

ScriptRun RunScript(const EngineFactory& create, std::u16string_view text);

// Runs every case of a case file (script_cases.h) in engines the factory makes: one line
// per difference from what the case expects (none when all ran as written), each naming the
// file, the case's line and the case.
std::vector<std::string> CheckScriptCases(const std::string& path, const EngineFactory& create);

// An error as the case files write it: "11 line 2: Division by zero" (the language's numbers
// in decimal, other scodes as 0x80040005; lines from 1).
std::string DescribeError(const ReportedError& error);

}  // namespace scripting_testing
