// Writes the VBScript fuzz targets' seed inputs from the engine's case files: one input per
// case, its script as UTF-8. Usage: case_seeds OUTPUT_FOLDER CASE_FILE...; a malformed case
// file fails it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/scripting/testing/script_cases.h"
#include "platform/text.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: case_seeds OUTPUT_FOLDER CASE_FILE...\n");
        return 2;
    }
    const std::filesystem::path output = argv[1];
    int count = 0;
    for (int i = 2; i < argc; ++i) {
        std::string problem;
        const auto cases = scripting_testing::ReadScriptCases(argv[i], &problem);
        if (!problem.empty()) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            return 1;
        }
        for (const auto& test : cases) {
            std::ofstream seed(output / ("case" + std::to_string(++count) + ".vbs"),
                               std::ios::binary);
            seed << platform::FromUtf16(test.script, platform::CP_UTF8);
        }
    }
    return 0;
}
