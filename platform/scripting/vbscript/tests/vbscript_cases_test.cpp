// The VBScript engine against the small programs of the case files in cases/: each must
// write its output lines and end with its error (or none).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/scripting/testing/script_cases.h"
#include "platform/scripting/testing/script_run.h"
#include "platform/scripting/vbscript/vbs_engine.h"

namespace {

using namespace scripting_testing;

std::vector<std::string> CaseFiles() {
    std::vector<std::string> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ONDREL_TEST_SOURCE_DIR) + "/cases")) {
        if (entry.path().extension() == ".txt") {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class VBScriptCases : public testing::TestWithParam<std::string> {};

TEST_P(VBScriptCases, RunAsWritten) {
    std::string problem;
    const std::vector<ScriptCase> cases = ReadScriptCases(GetParam(), &problem);
    ASSERT_TRUE(problem.empty()) << problem;
    ASSERT_FALSE(cases.empty());
    for (const ScriptCase& test : cases) {
        SCOPED_TRACE(GetParam() + ":" + std::to_string(test.fileLine) + ": " + test.name);
        const ScriptRun run = RunScript(
            [](platform::IActiveScript** engine) { return platform::CreateVBScriptEngine(engine); },
            test.script);
        EXPECT_EQ(run.output, test.output);
        if (test.calls) {
            EXPECT_EQ(run.log, *test.calls);
        }
        std::optional<std::string> error;
        if (!run.errors.empty()) {
            error = DescribeError(run.errors.front());
        }
        EXPECT_EQ(error, test.error);
        EXPECT_LE(run.errors.size(), 1u);
    }
}

std::string CaseName(const testing::TestParamInfo<std::string>& info) {
    std::string name = std::filesystem::path(info.param).stem().string();
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, VBScriptCases, testing::ValuesIn(CaseFiles()), CaseName);

}  // namespace
