// The terminal options as a whole: a default configuration saved into an empty key writes
// every option in table order, compared with the reviewed file, and reads back unchanged.
#include <gtest/gtest.h>

#include "linkdesk/config/tests/terminal_config_test_support.h"

namespace {

class TermConfigGoldenTest : public TermConfigTest {};

}  // namespace

TEST_F(TermConfigGoldenTest, DefaultsSavedIntoAnEmptyKeyMatchTheReviewedFileAndReadBack) {
    auto defaults = LoadTerminal();
    // Loading an empty key takes every default without replacing anything.
    EXPECT_FALSE(defaults->IsModified());
    ASSERT_TRUE(SaveTerminal(*defaults, true));
    EXPECT_EQ(StoredTerminal(), Fixture("terminal_defaults.ini"));

    // The defaults a load fills in are no change: an unforced save of an empty key's load
    // writes nothing (a new session is stored with a forced save).
    StoreTerminal("");
    auto fresh = LoadTerminal();
    ASSERT_TRUE(SaveTerminal(*fresh, false));
    EXPECT_EQ(StoredTerminal(), "");

    // Read back: nothing is modified, and a forced save of the loaded values into an empty
    // key writes the reviewed file again; so does a configuration built without a key.
    auto reloaded = LoadTerminal();
    EXPECT_FALSE(reloaded->IsModified());
    StoreTerminal("");
    ASSERT_TRUE(SaveTerminal(*reloaded, true));
    EXPECT_EQ(StoredTerminal(), Fixture("terminal_defaults.ini"));
    StoreTerminal("");
    TerminalConfig keyless(nullptr);
    EXPECT_FALSE(keyless.IsModified());
    ASSERT_TRUE(SaveTerminal(keyless, true));
    EXPECT_EQ(StoredTerminal(), Fixture("terminal_defaults.ini"));
}
