// The checks that belong to terminal settings, the user font map files and the emulation
// and key-map name lists.
#include <gtest/gtest.h>

#include <cstdlib>

#include "linkdesk/config/tests/terminal_config_test_support.h"
#include "linkdesk/messages.h"

namespace {

// Adds font map files to the terminal settings fixture. Errors that the code reports to the user
// are collected in router_.seen, which the tests check for both presence and absence of a report.
class TermConfigChecksTest : public TermConfigTest {
protected:
    // Writes the bytes to the same file name each time, so a second call replaces the file; maps
    // loaded before keep their own content.
    std::shared_ptr<const UserFontMap> LoadFontMap(const std::string& bytes) {
        WriteBytes("fontmap.txt", bytes);
        return TerminalConfig::LoadUserFontMap(Path("fontmap.txt"));
    }
};

// Joins name and keyboard number as "VT100:1", so one comparison covers names, numbers and order.
// The texts are copies and stay valid when BuildEmulationLists replaces the list.
std::vector<std::string> TermConfigEmulationNames() {
    std::vector<std::string> names;
    const YArray<EmulationListEntry>& list = GetEmulationList();
    for (int i = 0; i < list.GetSize(); ++i) {
        names.push_back(TermConfigText(list[i].name) + ":" + std::to_string(list[i].keyboard));
    }
    return names;
}

std::vector<std::string> TermConfigKeymapNames() {
    std::vector<std::string> names;
    const YStringArray& list = GetKeymapNameList();
    for (int i = 0; i < list.GetSize(); ++i) {
        names.push_back(TermConfigText(list[i]));
    }
    return names;
}

}  // namespace

// The minus sign is split off: "-10" gives the value 10 with fromFar set, and the value itself is
// never negative in an accepted row. A blank is allowed before the number but not after it.
TEST(TermConfigChecks, XtermPositionsAreWholeDecimalNumbersWithAnOptionalLeadingMinus) {
    // The limit applies to the number without its sign, so "-2147483648" is refused although an
    // int could hold it, while 2147483647 passes with either sign.
    const struct {
        const char16_t* text;
        bool valid;
        int value;
        bool fromFar;
    } cases[] = {
        {u"-10", true, 10, true},
        {u"10", true, 10, false},
        {u"0", true, 0, false},
        {u"+7", true, 7, false},
        {u" 12", true, 12, false},
        {u"2147483647", true, 2147483647, false},
        {u"-2147483647", true, 2147483647, true},
        {u"1-0", false, 0, false},
        {u"10x", false, 0, false},
        {u"-", false, 0, false},
        {u"", false, 0, false},
        {u"--5", false, 0, false},
        {u"12 ", false, 0, false},
        {u"2147483648", false, 0, false},
        {u"-2147483648", false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TermConfigText(YUnicodeString(c.text)));
        int value = -1;
        bool fromFar = false;
        EXPECT_EQ(TerminalConfig::ParseXtermPosition(c.text, value, fromFar), c.valid);
        if (c.valid) {
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(fromFar, c.fromFar);
        }
    }
}

// Three names are refused, compared whole and with case: "terminal" and "Terminal Bold" both pass,
// and so does an empty face.
TEST(TermConfigChecks, FacesThatDrawTheirOwnLineGraphicsCannotShowUnicodeLineDrawing) {
    const struct {
        const char16_t* face;
        bool valid;
    } cases[] = {
        {u"vt100", false}, {u"vt100w", false},        {u"Terminal", false},     {u"terminal", true},
        {u"VT100", true},  {u"Lucida Console", true}, {u"Terminal Bold", true}, {u"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TermConfigText(YUnicodeString(c.face)));
        EXPECT_EQ(TerminalConfig::IsUnicodeLineDrawValid(YLogFont(13, c.face)), c.valid);
    }
    // A face name that fills all 32 units has no terminating zero.
    YLogFont full(13, u"vt100");
    // Overwrites the terminating zero too. The check has to stop at the end of the array, since a
    // plain search for the zero would run into the memory behind it.
    for (char16_t& unit : full.lfFaceName) {
        unit = u'x';
    }
    EXPECT_TRUE(TerminalConfig::IsUnicodeLineDrawValid(full));
}

TEST_F(TermConfigChecksTest, TermcapNamesAreTheSelectedEntriesExactly) {
    // With no entries selected, no name is valid.
    EXPECT_FALSE(TerminalConfig::IsValidTermcap(u"vt320-local"));
    StoreGlobal("Z:\"Selected Termcap Entries\"=00000002\r\n wy60-custom\r\n vt320-local\r\n");
    EXPECT_TRUE(TerminalConfig::IsValidTermcap(u"vt320-local"));
    // Case and length both count: neither another spelling of a selected name nor its beginning
    // "vt320" is accepted, and null is refused without a crash.
    EXPECT_FALSE(TerminalConfig::IsValidTermcap(u"VT320-LOCAL"));
    EXPECT_FALSE(TerminalConfig::IsValidTermcap(u"vt320"));
    EXPECT_FALSE(TerminalConfig::IsValidTermcap(nullptr));
}

TEST_F(TermConfigChecksTest, EachNonEmptyLineOfAFontMapGivesTheNextEntry) {
    // Numbers are hexadecimal with or without "0x". The blank line uses up no entry but the
    // unreadable "zz" does, so 263A, the third non-empty line, lands in entry 2.
    auto map = LoadFontMap("41\n\nzz\r\n  263A\n0x2502\n-1\n12345\n");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ((*map)[0], 0x41);
    EXPECT_EQ((*map)[1], 0);  // "zz": no number, its entry stays 0
    EXPECT_EQ((*map)[2], 0x263A);
    EXPECT_EQ((*map)[3], 0x2502);
    // A negative number is cut to 16 bits like a large one: -1 becomes 0xFFFF, just as 0x12345
    // becomes 0x2345.
    EXPECT_EQ((*map)[4], 0xFFFF);
    EXPECT_EQ((*map)[5], 0x2345);  // wider than 16 bits: the low 16 bits
    EXPECT_EQ((*map)[6], 0);
    // Lines that cannot be read are passed over silently; no report reaches the user for them.
    EXPECT_TRUE(router_.seen.empty());

    // Lines after the 256th non-empty one are not read.
    std::string lines;
    for (int i = 0; i < 300; ++i) {
        lines += std::to_string(i + 1) + "\n";
    }
    auto full = LoadFontMap(lines);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ((*full)[0], 0x1);
    EXPECT_EQ((*full)[255], 0x256);

    // An empty file still gives a map, with 0 in each entry. Null is kept for a file that cannot
    // be found, so callers can tell the two apart.
    auto empty = LoadFontMap("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(*empty, UserFontMap{});
}

TEST_F(TermConfigChecksTest, AMissingFontMapIsReportedToTheUserAndGivesNoMap) {
    EXPECT_EQ(TerminalConfig::LoadUserFontMap(Path("absent.txt")), nullptr);
    ASSERT_EQ(router_.seen.size(), 1u);
    EXPECT_EQ(router_.seen[0].code, static_cast<platform::DWORD>(LDK_E_USER_FONT_MAP_NOT_FOUND));
    // Checks the number behind the constant as well, so a change to its definition does not pass
    // unnoticed.
    EXPECT_EQ(router_.seen[0].code, 0xE1090006u);
    EXPECT_EQ(router_.seen[0].topic, 0);
    EXPECT_TRUE(router_.seen[0].firstInsert == std::u16string(Path("absent.txt")));
}

TEST_F(TermConfigChecksTest, ASessionReadsItsExpandedFontMapAndCopiesShareIt) {
    WriteBytes("fontmap.txt", "2500\n2502\n");
    // The stored path names this variable between percent signs, so it must be set before the
    // configuration loads. It can go right after, because the file has been read by then.
    ASSERT_EQ(setenv("TERM_CONFIG_TEST_DIR", folder_.c_str(), 1), 0);
    StoreTerminal("S:\"User Font Map\"=%TERM_CONFIG_TEST_DIR%/fontmap.txt\r\n");
    auto config = LoadTerminal();
    unsetenv("TERM_CONFIG_TEST_DIR");
    ASSERT_NE(config->GetUserFontMap(), nullptr);
    EXPECT_EQ((*config->GetUserFontMap())[1], 0x2502);

    TerminalConfig copy(*config);
    TerminalConfig assigned(nullptr);
    assigned = copy;
    config.reset();
    // The copies keep the map alive after the loaded configuration has gone.
    EXPECT_EQ(copy.GetUserFontMap(), assigned.GetUserFontMap());
    ASSERT_NE(copy.GetUserFontMap(), nullptr);
    EXPECT_EQ((*copy.GetUserFontMap())[0], 0x2500);

    // A session whose map is gone goes on without one, after a report.
    StoreTerminal("S:\"User Font Map\"=/nonexistent/fontmap.txt\r\n");
    EXPECT_EQ(LoadTerminal()->GetUserFontMap(), nullptr);
    // One report in total, so the earlier load with a good path and the copies made none.
    ASSERT_EQ(router_.seen.size(), 1u);
    EXPECT_TRUE(router_.seen[0].firstInsert == u"/nonexistent/fontmap.txt");
    EXPECT_EQ(TerminalConfig(nullptr).GetUserFontMap(), nullptr);
}

TEST_F(TermConfigChecksTest, TheNameListsDependOnTheProgramAndTheSelectedTermcapEntries) {
    StoreGlobal("Z:\"Selected Termcap Entries\"=00000002\r\n wy60-custom\r\n vt320-local\r\n");
    // The selected entries have to be stored before this call, because the lists are built from
    // the settings as they are now and stay as they are until the next build.
    BuildEmulationLists(u"Ondrel");
    // Selected termcap entries follow the built-in emulations in their stored order, not sorted,
    // and get keyboard 1, the same as VT100.
    EXPECT_EQ(TermConfigEmulationNames(),
              (std::vector<std::string>{"ANSI:4", "Linux:2", "SCOANSI:3", "VT100:1", "VT102:4",
                                        "VT220:5", "WYSE50:6", "WYSE60:7", "Xterm:8",
                                        "wy60-custom:1", "vt320-local:1"}));
    // Termcap entries add no key maps; they appear in the emulation list alone.
    EXPECT_EQ(TermConfigKeymapNames(),
              (std::vector<std::string>{"Custom", "Default", "Linux", "SCOANSI", "VT100", "VT220",
                                        "Wyse50", "Wyse60", "Xterm"}));
    EXPECT_FALSE(EmulationListOffers(u"Orbisk"));

    // Building again replaces the lists.
    StoreGlobal("");
    // Orbisk is offered to Quelltern and not to Ondrel. It stands after SCOANSI among the
    // emulations but last among the key maps, so a position in one list says nothing about the
    // other.
    BuildEmulationLists(u"Quelltern");
    EXPECT_EQ(TermConfigEmulationNames(),
              (std::vector<std::string>{"ANSI:4", "Linux:2", "SCOANSI:3", "Orbisk:9", "VT100:1",
                                        "VT102:4", "VT220:5", "WYSE50:6", "WYSE60:7", "Xterm:8"}));
    EXPECT_EQ(TermConfigKeymapNames(),
              (std::vector<std::string>{"Custom", "Default", "Linux", "SCOANSI", "VT100", "VT220",
                                        "Wyse50", "Wyse60", "Xterm", "Orbisk"}));
    EXPECT_TRUE(EmulationListOffers(u"Orbisk"));
    // Names are looked up with case, so a caller has to pass the spelling used in the list.
    EXPECT_FALSE(EmulationListOffers(u"orbisk"));
}
