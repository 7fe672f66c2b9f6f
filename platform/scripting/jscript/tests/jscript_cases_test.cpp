// The JavaScript engine against the small programs of the case files in cases/: each must
// write its output lines, make its calls and end with its error (or none).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/scripting/jscript/js_engine.h"
#include "platform/scripting/testing/script_cases.h"
#include "platform/scripting/testing/script_run.h"

namespace {

using namespace scripting_testing;

class JScriptCases : public testing::TestWithParam<std::string> {};

TEST_P(JScriptCases, RunAsWritten) {
    const std::vector<std::string> differences = CheckScriptCases(
        GetParam(),
        [](platform::IActiveScript** engine) { return platform::CreateJScriptEngine(engine); });
    for (const std::string& difference : differences) {
        ADD_FAILURE() << difference;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, JScriptCases,
                         testing::ValuesIn(ScriptCaseFiles(ONDREL_TEST_SOURCE_DIR "/cases")),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return std::filesystem::path(info.param).stem().string();
                         });

}  // namespace
