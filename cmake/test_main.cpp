// The main function of every test binary: before any test runs, it pins what the tests
// must not take from the machine, then runs GoogleTest. The programs and servers that tests
// start inherit the same settings.
//
// - The ANSI code page is 1252 unless the caller names one in ONDREL_ACP (a test that
//   checks the choice by locale runs a child with ONDREL_ACP set empty).
// - fontconfig reads the tests' own configuration, which names only the fonts of the test
//   packages, so that pictures and metrics do not change with the fonts a machine has.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("ONDREL_ACP", "1252", 0);
    setenv("FONTCONFIG_FILE", ONDREL_TEST_FONTCONFIG_FILE, 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
