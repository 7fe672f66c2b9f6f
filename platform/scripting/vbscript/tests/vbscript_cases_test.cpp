// The VBScript engine against the small programs of the case files in cases/: each must
// write its output lines, make its calls and end with its error (or none).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/scripting/testing/script_cases.h"
#include "platform/scripting/testing/script_run.h"
#include "platform/scripting/vbscript/vbs_engine.h"

namespace {

using namespace scripting_testing;

class VBScriptCases : public testing::TestWithParam<std::string> {};

TEST_P(VBScriptCases, RunAsWritten) {
    const std::vector<std::string> differences = CheckScriptCases(
        GetParam(),
        [](platform::IActiveScript** engine) { return platform::CreateVBScriptEngine(engine); });
    for (const std::string& difference : differences) {
        ADD_FAILURE() << difference;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, VBScriptCases,
                         testing::ValuesIn(ScriptCaseFiles(ONDREL_TEST_SOURCE_DIR "/cases")),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return std::filesystem::path(info.param).stem().string();
                         });

}  // namespace
