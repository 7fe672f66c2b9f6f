// What the fuzz targets share: a check that ends the run with a crash report when a
// property of the code under test does not hold, and a private temporary folder for the
// targets that work on files.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

// Stops the run where `condition` is false, so that the fuzzer reports the input.
inline void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A folder of this process below the temporary folder ($TMPDIR, else /tmp), named after
// `name`, made at first use and removed when the process ends normally.
inline const std::string& TemporaryFolder(const char* name) {
    static std::string folder;
    if (folder.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / name).string() + ".XXXXXX";
        Check(mkdtemp(pattern.data()) != nullptr);
        folder = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
    }
    return folder;
}

}  // namespace fuzz
