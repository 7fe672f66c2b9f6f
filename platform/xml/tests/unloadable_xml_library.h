// Shared by the tests of what follows when libxml2 cannot be loaded: runs tests of this test
// binary in a child whose loader finds, under libxml2's name, a file that is no library.
#pragma once

#include <fstream>
#include <string>

#include "platform/tests/child_test_run.h"
#include "platform/tests/temp_folder.h"

namespace xml_test {

// Leaves the mark when the running child test has no failure.
inline void MarkChildPassed() {
    child_test::MarkPassed();
}

// Runs the (disabled) tests the filter names in a child without a loadable libxml2; true
// when the child ran, passed and left its mark.
inline bool ChildPassesWithoutXmlLibrary(const std::string& filter) {
    TempFolder folder;
    if (folder.Path().empty()) {
        return false;
    }
    // An empty file: the loader finds it first and refuses it as too short.
    std::ofstream(folder.Path() + "/libxml2.so.2").close();
    return child_test::Passes(filter, {"LD_LIBRARY_PATH=" + folder.Path()});
}

}  // namespace xml_test
