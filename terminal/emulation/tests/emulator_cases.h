// Runs a table of emulator fixture cases, each whole and (unless the case says otherwise)
// one byte per run, reporting every failed case by its name.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "terminal/emulation/testing/emulator_fixture.h"

inline void CheckEmulatorCases(std::span<const EmulatorCase> cases) {
    for (const EmulatorCase& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(RunEmulatorCase(c), "") << c.name;
        if (c.splitInvariant) {
            EXPECT_EQ(RunEmulatorCase(c, true), "") << c.name << " (one byte per run)";
        }
    }
}
