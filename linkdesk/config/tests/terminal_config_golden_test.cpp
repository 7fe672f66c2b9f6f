// The terminal options as a whole: a default configuration saved into an empty key writes
// every option in table order, compared with the reviewed file, and reads back unchanged.
#include <gtest/gtest.h>

#include "linkdesk/config/tests/terminal_config_test_support.h"

namespace {

class TermConfigGoldenTest : public TermConfigTest {
protected:
    // The reviewed file without the session's key map: a map that was never stored is
    // written only by a forced save.
    static std::string TermConfigDefaultsWithoutKeymap() {
        std::string text = Fixture("terminal_defaults.ini");
        const std::string keymap = "B:\"Keymap v2\"=00000004\r\n 00 00 00 00\r\n";
        const std::size_t at = text.find(keymap);
        EXPECT_NE(at, std::string::npos);
        return at == std::string::npos ? text : text.erase(at, keymap.size());
    }
};

}  // namespace

TEST_F(TermConfigGoldenTest, DefaultsSavedIntoAnEmptyKeyMatchTheReviewedFileAndReadBack) {
    auto defaults = LoadTerminal();
    // Loading an empty key takes every default without replacing anything.
    EXPECT_FALSE(defaults->IsModified());
    ASSERT_TRUE(SaveTerminal(*defaults, true));
    EXPECT_EQ(StoredTerminal(), Fixture("terminal_defaults.ini"));

    // A new session's first save writes every value the key lacked.
    StoreTerminal("");
    auto fresh = LoadTerminal();
    ASSERT_TRUE(SaveTerminal(*fresh, false));
    EXPECT_EQ(StoredTerminal(), TermConfigDefaultsWithoutKeymap());

    // Read back: nothing is modified, a plain save writes nothing new, and a forced save of
    // the loaded values into an empty key writes the reviewed file again; so does a
    // configuration built without a key.
    auto reloaded = LoadTerminal();
    EXPECT_FALSE(reloaded->IsModified());
    ASSERT_TRUE(SaveTerminal(*reloaded, false));
    EXPECT_EQ(StoredTerminal(), TermConfigDefaultsWithoutKeymap());
    StoreTerminal("");
    ASSERT_TRUE(SaveTerminal(*reloaded, true));
    EXPECT_EQ(StoredTerminal(), Fixture("terminal_defaults.ini"));
    StoreTerminal("");
    TerminalConfig keyless(nullptr);
    EXPECT_FALSE(keyless.IsModified());
    ASSERT_TRUE(SaveTerminal(keyless, true));
    EXPECT_EQ(StoredTerminal(), Fixture("terminal_defaults.ini"));
}
