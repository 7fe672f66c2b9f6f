// Writes the emulator fuzz target's seed inputs from the emulator's case files: one input
// per case, the header that fuzz/emulator.cpp reads (emulation, rows and columns, encoding
// and scrollback; the options, the splits and the repeat left at 0) followed by the case's
// pushes. Usage: case_seeds OUTPUT_FOLDER CASE_FILE...; a malformed case file fails it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "terminal/emulation/fuzz/emulator_input.h"
#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/tests/emulator_case_file.h"

namespace {

// The fuzz target's header for the case: its emulation, size, encoding and scrollback;
// options, splits and repeat left at 0.
std::string SeedHeader(const CaseFileCase& c) {
    using namespace emulator_input;
    const std::span<const std::string_view> names = EmulationNames();
    const auto emulation = std::find(names.begin(), names.end(), c.emulation) - names.begin();
    std::string header(kHeaderSize, '\0');
    header[kEmulationByte] = static_cast<char>(emulation);
    header[kRowsByte] = static_cast<char>(std::min(c.rows, kMaxRows) - 1);
    header[kColumnsByte] = static_cast<char>(std::min(c.cols, kMaxColumns) - 1);
    header[kFlagsByte] = static_cast<char>((c.encoding == TestEncoding::Utf8 ? kUtf8 : 0) |
                                           (c.scrollback > 0 ? kScrollback : 0));
    return header;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: case_seeds OUTPUT_FOLDER CASE_FILE...\n");
        return 2;
    }
    const std::filesystem::path output = argv[1];
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path path = argv[i];
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
            status = 1;
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        const CaseFile file = ParseCaseFile(text.str());
        for (const CaseFileError& error : file.errors) {
            std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), error.line, error.message.c_str());
            status = 1;
        }
        for (const CaseFileCase& c : file.cases) {
            std::string seed = SeedHeader(c);
            for (const std::string& push : c.pushes) {
                seed += push;
            }
            const std::string name = path.stem().string() + "-" + std::to_string(c.line);
            std::ofstream(output / name, std::ios::binary) << seed;
        }
    }
    return status;
}
