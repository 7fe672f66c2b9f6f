// Runs the emulator's case files (cases/*.txt, format in emulator_case_file.h): every case
// whole and one byte per run, with the same expectations. A failing case is reported at its
// file and line, and a malformed line of a file at that line, so that no case is skipped
// without a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "terminal/emulation/tests/emulator_case_file.h"

namespace {

std::filesystem::path EmulatorCaseFolder() {
    return std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "cases";
}

std::vector<std::string> EmulatorCaseFileNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(EmulatorCaseFolder())) {
        if (entry.path().extension() == ".txt") {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(EmulatorCaseFilesTest, TheFolderHoldsCaseFiles) {
    EXPECT_FALSE(EmulatorCaseFileNames().empty()) << EmulatorCaseFolder();
}

class EmulatorCaseFileTest : public ::testing::TestWithParam<std::string> {};

TEST_P(EmulatorCaseFileTest, EveryCaseHoldsWholeAndOneBytePerRun) {
    const std::string path = (EmulatorCaseFolder() / GetParam()).string();
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    const CaseFile file = ParseCaseFile(text.str());
    for (const CaseFileError& error : file.errors) {
        ADD_FAILURE_AT(path.c_str(), error.line) << "malformed: " << error.message;
    }
    for (const CaseFileCase& c : file.cases) {
        const EmulatorCase fixture = ToEmulatorCase(c);
        const std::string whole = RunEmulatorCase(fixture);
        if (!whole.empty()) {
            ADD_FAILURE_AT(path.c_str(), c.line) << c.name << "\n" << whole;
        }
        if (c.wholeOnly) {
            continue;
        }
        const std::string split = RunEmulatorCase(fixture, true);
        if (!split.empty()) {
            ADD_FAILURE_AT(path.c_str(), c.line) << c.name << " (one byte per run)\n" << split;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EmulatorCaseFileTest, ::testing::ValuesIn(EmulatorCaseFileNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.rfind('.'));
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     return !std::isalnum(static_cast<unsigned char>(c));
                                 },
                                 '_');
                             return name;
                         });

}  // namespace
